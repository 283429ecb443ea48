/*
 * Builds the tool-bar band, its buttons and the pop-up menus, and routes key presses to menu
 * items. A menu owns its items, each wrapping a QAction; choosing one ends in click(), which emits
 * the signal and then presses the linked button. A shared table maps controls to the menus
 * attached to them. Right clicks open a menu through a connection made on attaching, while
 * shortcuts go through dispatchShortcut(), which searches the table from the focused widget
 * outwards.
 */
#include "platform/ui/toolbar.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QMultiHash>
#include <QPainter>
#include <QStyle>

#include "platform/ui/guard.h"

namespace ui {

// ---------------------------------------------------------------------------------------
// ToolButton

ToolButton::ToolButton(QWidget* parent) : QToolButton(parent) {
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setFocusPolicy(Qt::NoFocus);  // a speed button never takes the focus
    setIconSize(QSize(16, 16));
    // The Fixed policy holds the button at its size hint and this raises smaller hints, so a long
    // caption can still make it wider than 65.
    setMinimumSize(65, 34);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    QFont f = font();
    f.setBold(true);
    setFont(f);
    QPalette p = palette();
    // The Disabled group is left out, so a disabled button keeps the style's own text colour.
    for (auto group : {QPalette::Active, QPalette::Inactive}) p.setColor(group, QPalette::ButtonText, QColor(0, 0, 128));
    setPalette(p);
}

ToolButton::ToolButton(const QString& objectName, const QString& caption, QWidget* parent) : ToolButton(parent) {
    setObjectName(objectName);
    setText(caption);
}

bool ToolButton::event(QEvent* e) {
    // Returning true marks the event as handled; otherwise Qt would offer it to the parent
    // widgets, and their tip could show instead.
    if (e->type() == QEvent::ToolTip && !showHint_) return true;
    return QToolButton::event(e);
}

QIcon standardPicture(const QString& kind) {
    static const QHash<QString, QStyle::StandardPixmap> map = {
        {QStringLiteral("new"), QStyle::SP_FileIcon},
        {QStringLiteral("insert"), QStyle::SP_FileIcon},
        {QStringLiteral("edit"), QStyle::SP_FileDialogDetailedView},
        {QStringLiteral("delete"), QStyle::SP_TrashIcon},
        {QStringLiteral("remove"), QStyle::SP_TrashIcon},
        {QStringLiteral("find"), QStyle::SP_BrowserReload},
        {QStringLiteral("search"), QStyle::SP_FileDialogContentsView},
        {QStringLiteral("filter"), QStyle::SP_FileDialogListView},
        {QStringLiteral("print"), QStyle::SP_DriveFDIcon},
        {QStringLiteral("exit"), QStyle::SP_DialogCloseButton},
        {QStringLiteral("save"), QStyle::SP_DialogSaveButton},
        {QStringLiteral("ok"), QStyle::SP_DialogOkButton},
        {QStringLiteral("cancel"), QStyle::SP_DialogCancelButton},
    };
    auto it = map.find(kind);
    // An unknown kind, or one in other letter case, gives a null icon.
    if (it == map.end()) return {};
    QStyle* style = QApplication::style();
    return style ? style->standardIcon(*it) : QIcon();
}

// ---------------------------------------------------------------------------------------
// ToolBar

ToolBar::ToolBar(QWidget* parent) : QFrame(parent) {
    setFixedHeight(37);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    layout_ = new QHBoxLayout(this);
    // Of the 37 pixels, 1 above and 2 below leave 34, just the minimum height of a ToolButton; the
    // lower 2 are the rows that paintEvent() draws its lines on.
    layout_->setContentsMargins(2, 1, 2, 2);
    layout_->setSpacing(0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

ToolButton* ToolBar::addButton(ToolButton* button) {
    button->setParent(this);
    layout_->addWidget(button);
    return button;
}

ToolButton* ToolBar::addButton(const QString& objectName, const QString& caption, const QIcon& picture) {
    auto* b = new ToolButton(objectName, caption, this);
    b->setPicture(picture);
    return addButton(b);
}

QWidget* ToolBar::addSeparator(const QString& objectName, bool divider) {
    QFrame* s = new QFrame(this);
    s->setObjectName(objectName);
    if (divider) {
        s->setFrameShape(QFrame::VLine);
        s->setFrameShadow(QFrame::Sunken);
        s->setFixedWidth(8);
    } else {
        s->setFixedWidth(8);
    }
    layout_->addWidget(s);
    return s;
}

void ToolBar::addStretch() { layout_->addStretch(1); }

void ToolBar::paintEvent(QPaintEvent* e) {
    QFrame::paintEvent(e);
    QPainter p(this);
    p.setPen(QColor(160, 160, 160));
    p.drawLine(0, height() - 2, width(), height() - 2);
    p.setPen(Qt::white);
    p.drawLine(0, height() - 1, width(), height() - 1);
}

// ---------------------------------------------------------------------------------------
// MenuItem

MenuItem::MenuItem(const QString& objectName, QMenu* menu) : QObject(menu), action_(new QAction(this)) {
    setObjectName(objectName);
    // Limits the action's own shortcut to the menu widget, so it does not compete with
    // dispatchShortcut() while the focus is elsewhere.
    action_->setShortcutContext(Qt::WidgetShortcut);
    menu->addAction(action_);
    on(action_, &QAction::triggered, this, [this] { click(); });
}

QString MenuItem::caption() const { return action_->text(); }

void MenuItem::setCaption(const QString& c) { action_->setText(c); }

void MenuItem::setShortcut(const QKeySequence& s) {
    shortcut_ = s;
    action_->setShortcut(s);
}

void MenuItem::setEnabled(bool on) {
    enabled_ = on;
    sync();
}

void MenuItem::setVisible(bool on) {
    visible_ = on;
    sync();
}

void MenuItem::sync() {
    // Qt disables an invisible action; the item keeps its own enabled state for its shortcut.
    action_->setEnabled(enabled_);
    action_->setVisible(visible_);
}

bool MenuItem::isSeparator() const { return action_->isSeparator(); }

void MenuItem::click() {
    if (!enabled_ || isSeparator()) return;
    // A clicked handler may destroy the menu and this item with it, so the item is checked before
    // button_ is read; button_ itself turns null when its button is deleted.
    QPointer<MenuItem> self(this);
    emit clicked();
    if (self && button_) button_->click();
}

// ---------------------------------------------------------------------------------------
// PopupMenu

namespace {

QMultiHash<QWidget*, QPointer<PopupMenu>>& registry() {
    static QMultiHash<QWidget*, QPointer<PopupMenu>> r;
    return r;
}

// Makes keypad and main keys compare equal: Ctrl with the keypad Enter becomes Ctrl+Return. Only
// the first key combination is kept, so a shortcut of several strokes is compared by its first.
QKeySequence normalized(const QKeySequence& s) {
    if (s.isEmpty()) return s;
    QKeyCombination c = s[0];
    Qt::Key k = c.key();
    if (k == Qt::Key_Enter) k = Qt::Key_Return;
    return QKeySequence(QKeyCombination(c.keyboardModifiers() & ~Qt::KeypadModifier, k));
}

}  // namespace

PopupMenu::PopupMenu(QWidget* parent) : QMenu(parent) {}

PopupMenu::~PopupMenu() {
    auto& r = registry();
    // The menu may be listed under several controls, so the whole table is walked, and entries of
    // menus already gone are dropped too. erase() returns the next entry, so the iterator advances
    // only when nothing is erased.
    for (auto it = r.begin(); it != r.end();) {
        if (it.value() == this || !it.value())
            it = r.erase(it);
        else
            ++it;
    }
}

MenuItem* PopupMenu::addItem(const QString& objectName, const QString& caption, const QKeySequence& shortcut,
                             QAbstractButton* button) {
    auto* item = new MenuItem(objectName, this);
    item->setCaption(caption);
    item->setShortcut(shortcut);
    item->setButton(button);
    items_.push_back(item);
    return item;
}

MenuItem* PopupMenu::addSeparatorItem(const QString& objectName) {
    auto* item = new MenuItem(objectName, this);
    item->action()->setSeparator(true);
    items_.push_back(item);
    return item;
}

QList<MenuItem*> PopupMenu::items() const { return items_; }

MenuItem* PopupMenu::item(const QString& objectName) const {
    for (MenuItem* i : items_)
        if (i->objectName() == objectName) return i;
    return nullptr;
}

void PopupMenu::attachTo(QWidget* control) {
    if (!control) return;
    auto& r = registry();
    // Equal keys lie next to each other in the hash, so the loop can end at the first other key.
    // Attaching twice is ignored, as a second connection would ask for the menu twice per click.
    for (auto it = r.constFind(control); it != r.cend() && it.key() == control; ++it)
        if (it.value() == this) return;
    r.insert(control, this);
    // The signal connected below is emitted only under this policy.
    control->setContextMenuPolicy(Qt::CustomContextMenu);
    on(control, &QWidget::customContextMenuRequested, this,
       [this, control](const QPoint& pos) { popup(control->mapToGlobal(pos)); });
    // The key is a bare address, so it must go when the control does; a later widget at the same
    // address would otherwise inherit the menus.
    QObject::connect(control, &QObject::destroyed, this, [control] { registry().remove(control); });
}

void PopupMenu::detachFrom(QWidget* control) {
    registry().remove(control, this);
    // Drops the connections from attachTo(); other menus of the control stay registered and
    // connected.
    disconnect(control, nullptr, this, nullptr);
}

bool PopupMenu::dispatchShortcut(QWidget* focus, const QKeySequence& keys) {
    const QKeySequence wanted = normalized(keys);
    if (wanted.isEmpty()) return false;
    auto& r = registry();
    for (QWidget* w = focus; w; w = w->parentWidget()) {
        // This is a copy, so a handler may attach or detach menus without upsetting the loop.
        // values() lists the newest entry first, so the menu attached last wins when two use the
        // same key.
        const auto menus = r.values(w);
        for (const auto& m : menus) {
            if (!m) continue;
            for (MenuItem* item : m->items_) {
                if (item->isEnabled() && !item->isSeparator() && normalized(item->shortcut()) == wanted) {
                    item->click();
                    return true;
                }
            }
        }
        // Tested after the window's own menus were searched, so those count, but the menus of a
        // dialog's parent do not.
        if (w->isWindow()) break;
    }
    return false;
}

}  // namespace ui
