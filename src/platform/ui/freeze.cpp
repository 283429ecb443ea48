/*
 * Locks the controls of a screen and later puts them back as they were. Both locking functions
 * walk the descendants of a root object, record each control's state just before changing it, and
 * return those records; the caller holds them and hands them to thawControls, as nothing is
 * remembered here. When locks overlap, undo them in reverse order, because the later records hold
 * the state the earlier lock set.
 */
#include "platform/ui/freeze.h"

#include <QWidget>

#include "platform/ui/dateedit.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/toolbar.h"

namespace ui {

// Goes by the object's type through qobject_cast, so subclasses get the name of the first type
// that matches. Other objects, null included, give an empty string.
QString hostClassName(const QObject* o) {
    if (qobject_cast<const ToolButton*>(o)) return QStringLiteral("TSpeedButton");
    if (qobject_cast<const MenuItem*>(o)) return QStringLiteral("TMenuItem");
    if (qobject_cast<const DBGrid*>(o)) return QStringLiteral("TDBGrid");
    if (qobject_cast<const DBEdit*>(o)) return QStringLiteral("TDBEdit");
    if (qobject_cast<const DBMemo*>(o)) return QStringLiteral("TDBMemo");
    if (qobject_cast<const DBText*>(o)) return QStringLiteral("TDBText");
    if (qobject_cast<const DBComboBox*>(o)) return QStringLiteral("TDBComboBox");
    if (qobject_cast<const DBLookupComboBox*>(o)) return QStringLiteral("TDBLookupComboBox");
    if (qobject_cast<const DateEdit*>(o)) return QStringLiteral("TcxDateEdit");
    return {};
}

// Buttons and menu items are disabled, while grids only become read-only and stay enabled. The
// search is recursive and lists every descendant on its own, so a name in keep spares that object
// but not its children. The screen itself is not touched.
std::vector<SavedControl> freezeControls(QObject* screen, const QStringList& keep) {
    std::vector<SavedControl> saved;
    if (!screen) return saved;
    const auto all = screen->findChildren<QObject*>();
    for (QObject* o : all) {
        if (keep.contains(o->objectName())) continue;
        if (auto* b = qobject_cast<ToolButton*>(o)) {
            // The state is read before the change: a button that was already disabled is saved as
            // such and stays disabled after the thaw. The last value is a filler, since
            // thawControls reads only the enabled state for buttons and menu items.
            saved.push_back({b, hostClassName(b), b->isEnabled(), false});
            b->setEnabled(false);
        } else if (auto* m = qobject_cast<MenuItem*>(o)) {
            saved.push_back({m, hostClassName(m), m->isEnabled(), false});
            m->setEnabled(false);
        } else if (auto* g = qobject_cast<DBGrid*>(o)) {
            saved.push_back({g, hostClassName(g), g->isEnabled(), g->isReadOnly()});
            g->setReadOnly(true);
        }
    }
    return saved;
}

// Works in both directions: with readOnly false it unlocks the controls, and the records still
// bring back the earlier state. Buttons, menu items and DBText controls are left alone.
std::vector<SavedControl> setDataControlsReadOnly(QWidget* container, bool readOnly) {
    std::vector<SavedControl> saved;
    if (!container) return saved;
    const auto all = container->findChildren<QWidget*>();
    for (QWidget* w : all) {
        const QString cls = hostClassName(w);
        if (auto* e = qobject_cast<DBEdit*>(w)) {
            saved.push_back({e, cls, e->isEnabled(), e->isControlReadOnly()});
            e->setReadOnly(readOnly);
        } else if (auto* m = qobject_cast<DBMemo*>(w)) {
            saved.push_back({m, cls, m->isEnabled(), m->isControlReadOnly()});
            m->setReadOnly(readOnly);
        } else if (auto* c = qobject_cast<DBComboBox*>(w)) {
            saved.push_back({c, cls, c->isEnabled(), c->isControlReadOnly()});
            c->setReadOnly(readOnly);
        } else if (auto* l = qobject_cast<DBLookupComboBox*>(w)) {
            saved.push_back({l, cls, l->isEnabled(), l->isControlReadOnly()});
            l->setReadOnly(readOnly);
        } else if (auto* g = qobject_cast<DBGrid*>(w)) {
            saved.push_back({g, cls, g->isEnabled(), g->isReadOnly()});
            g->setReadOnly(readOnly);
        } else if (auto* d = qobject_cast<DateEdit*>(w)) {
            saved.push_back({d, cls, d->isEnabled(), d->isReadOnly()});
            d->setReadOnly(readOnly);
        }
    }
    return saved;
}

// Each type gets back only the property that the locking functions change on it: the enabled state
// for buttons and menu items, the read-only flag for the rest. Records from either function can be
// passed, and the list is not altered.
void thawControls(const std::vector<SavedControl>& saved) {
    for (const SavedControl& s : saved) {
        QObject* o = s.object.data();
        // A record whose object is null is skipped, and the remaining ones are still restored.
        if (!o) continue;
        if (auto* b = qobject_cast<ToolButton*>(o)) b->setEnabled(s.enabled);
        else if (auto* m = qobject_cast<MenuItem*>(o)) m->setEnabled(s.enabled);
        else if (auto* g = qobject_cast<DBGrid*>(o)) g->setReadOnly(s.readOnly);
        else if (auto* e = qobject_cast<DBEdit*>(o)) e->setReadOnly(s.readOnly);
        else if (auto* me = qobject_cast<DBMemo*>(o)) me->setReadOnly(s.readOnly);
        else if (auto* c = qobject_cast<DBComboBox*>(o)) c->setReadOnly(s.readOnly);
        else if (auto* l = qobject_cast<DBLookupComboBox*>(o)) l->setReadOnly(s.readOnly);
        else if (auto* d = qobject_cast<DateEdit*>(o)) d->setReadOnly(s.readOnly);
    }
}

}  // namespace ui
