/*
 * Keeps screens in the active language. A LangDispatcher holds the language number, the loaded
 * catalogs and the list of registered Translators; a Translator belongs to one screen and rewrites
 * its texts. A language change installs the catalogs first, then has the registered Translators
 * translate again, and then signals the change. Portuguese is the source language: a text is
 * looked up in the catalogs by its Portuguese wording, and one that is not found stays Portuguese.
 * One dispatcher at a time is the main one, and only that one installs its catalogs into the
 * application.
 */
#include "platform/ui/lang.h"

#include <QAbstractButton>
#include <QAction>
#include <QCollator>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QSignalBlocker>
#include <QMenu>
#include <QTabWidget>
#include <QTranslator>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/ui/application.h"
#include "platform/ui/dbgrid.h"

namespace ui {

// Chooses among the texts given in code without asking the catalogs; an empty Spanish or English
// text gives the Portuguese one.
QString LangText::in(int language) const {
    if (language == Spanish && !es.isEmpty()) return es;
    if (language == English && !en.isEmpty()) return en;
    return pt;
}

namespace {

// The guarded pointer goes null when the main dispatcher is destroyed, so the next call of main()
// makes a new one.
QPointer<LangDispatcher>& mainSlot() {
    static QPointer<LangDispatcher> d;
    return d;
}

}  // namespace

LangDispatcher::LangDispatcher(QObject* parent) : QObject(parent) {
    // Portuguese here; Spanish and English come from the message catalogs.
    using T = MsgType;
    // Spanish and English stay empty on purpose: that is what sends resolved() to the catalogs.
    // The context in the macros must equal the one caption() and buttonText() pass, or the lookup
    // misses.
    const auto caption = [this](T type, const char* pt) { captions_[static_cast<int>(type)] = {QString::fromUtf8(pt), {}, {}}; };
    caption(T::Confirmation, QT_TRANSLATE_NOOP("ui::LangDispatcher", "Confirmação"));
    caption(T::Error, QT_TRANSLATE_NOOP("ui::LangDispatcher", "Erro"));
    caption(T::Information, QT_TRANSLATE_NOOP("ui::LangDispatcher", "Informação"));
    caption(T::Warning, QT_TRANSLATE_NOOP("ui::LangDispatcher", "Advertência"));
    using B = MsgButton;
    const auto set = [this](B b, const char* pt) { buttons_[static_cast<int>(b)] = {QString::fromUtf8(pt), {}, {}}; };
    set(B::Yes, QT_TRANSLATE_NOOP("ui::LangDispatcher", "&Sim"));
    set(B::No, QT_TRANSLATE_NOOP("ui::LangDispatcher", "&Não"));
    set(B::Cancel, QT_TRANSLATE_NOOP("ui::LangDispatcher", "Cancela"));
    set(B::Ok, QT_TRANSLATE_NOOP("ui::LangDispatcher", "OK"));
    set(B::Abort, QT_TRANSLATE_NOOP("ui::LangDispatcher", "&Anula"));
    set(B::Retry, QT_TRANSLATE_NOOP("ui::LangDispatcher", "&Repete"));
    set(B::Ignore, QT_TRANSLATE_NOOP("ui::LangDispatcher", "&Ignora"));
    set(B::All, QT_TRANSLATE_NOOP("ui::LangDispatcher", "&Todos"));
    set(B::NoToAll, QT_TRANSLATE_NOOP("ui::LangDispatcher", "N&ão para Todos"));
    set(B::YesToAll, QT_TRANSLATE_NOOP("ui::LangDispatcher", "Sim para T&odos"));
}

// The catalogs are children of this object and are deleted after this body, by the QObject base.
// They are taken out of the application first, unless the application object is already gone.
LangDispatcher::~LangDispatcher() {
    for (const auto& t : installed_)
        if (t && QCoreApplication::instance()) QCoreApplication::removeTranslator(t);
}

// Creates the dispatcher on first use, as a child of the application. No catalog is installed at
// this point; that waits for makeMain() or setActiveLanguage().
LangDispatcher* LangDispatcher::main() {
    if (!mainSlot()) {
        auto* d = new LangDispatcher(Application::instance());
        d->setObjectName(QStringLiteral("siLangDispatcher_Main"));
        mainSlot() = d;
    }
    return mainSlot();
}

void LangDispatcher::makeMain() {
    LangDispatcher* old = mainSlot();
    // The slot must change before installCatalogs() runs, because that returns at once for a
    // dispatcher that is not the main one.
    mainSlot() = this;
    if (old && old != this) {
        for (const auto& t : old->installed_)
            if (t) QCoreApplication::removeTranslator(t);
        old->installed_.clear();
    }
    installCatalogs();
    if (!old || old == this) return;
    // Screens made before (the global dialogs are created ahead of the data module) follow
    // the new main dispatcher.
    const auto moved = old->translators_;
    // The old list is emptied before the move, so a later language change of the old dispatcher no
    // longer reaches these screens. Resetting dispatcher_ also makes each Translator unregister
    // from the new dispatcher when it is destroyed.
    old->translators_.clear();
    for (const auto& t : moved) {
        if (!t) continue;
        t->dispatcher_ = this;
        registerTranslator(t);
        t->translate();
    }
}

QString LangDispatcher::languageName(int language) const {
    switch (language) {
    case Portuguese:
        return QStringLiteral("Portuguese");
    case Spanish:
        return QStringLiteral("Spanish");
    case English:
        return QStringLiteral("English");
    default:
        return {};
    }
}

// Gives the suffix of the catalog file names. An unknown number counts as Portuguese here, whereas
// languageName() returns an empty name for it.
QString LangDispatcher::languageCode(int language) {
    switch (language) {
    case Spanish:
        return QStringLiteral("es");
    case English:
        return QStringLiteral("en");
    default:
        return QStringLiteral("pt_BR");
    }
}

// Loads the catalogs of a language once and keeps them for the life of the dispatcher. An empty
// list is cached too, so files that could not be loaded are not tried again.
QList<QTranslator*> LangDispatcher::catalogsOf(int language) {
    auto it = loaded_.find(language);
    if (it != loaded_.end()) return it->second;
    QList<QTranslator*> list;
    const QString code = languageCode(language);
    // Qt's own dialogs (file, print, colour ...) first, so that ours are searched before them.
    QStringList files{QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_") + code +
                      QStringLiteral(".qm")};
    const QDir embedded(QStringLiteral(":/i18n"));
    for (const QString& name : embedded.entryList({QStringLiteral("*_") + code + QStringLiteral(".qm")}, QDir::Files, QDir::Name))
        files << embedded.filePath(name);
    for (const QString& file : files) {
        auto* t = new QTranslator(this);
        if (t->load(file))
            list.push_back(t);
        else
            delete t;
    }
    loaded_[language] = list;
    return list;
}

// Swaps the application's catalogs for those of the active language. The old ones are only
// removed, not deleted, since loaded_ still holds them for a switch back. Qt searches the
// translator installed last first, so the list order decides which catalog wins.
void LangDispatcher::installCatalogs() {
    if (mainSlot() != this || !QCoreApplication::instance()) return;
    for (const auto& t : installed_)
        if (t) QCoreApplication::removeTranslator(t);
    installed_.clear();
    for (QTranslator* t : catalogsOf(active_)) {
        QCoreApplication::installTranslator(t);
        installed_.push_back(t);
    }
    emit catalogsInstalled();
}

// Looks a text up without going through the application, so it also works for a dispatcher that is
// not the main one. The context order ranks above the catalog order: a hit for the first context
// in any catalog beats a hit for the second.
QString LangDispatcher::translate(const QStringList& contexts, const QString& source) const {
    if (source.isEmpty() || active_ == Portuguese) return source;  // the code's own language
    auto it = loaded_.find(active_);
    // The const_cast only fills the cache when this language has not been loaded yet.
    const QList<QTranslator*> list =
        it != loaded_.end() ? it->second : const_cast<LangDispatcher*>(this)->catalogsOf(active_);
    if (list.isEmpty()) return source;
    const QByteArray text = source.toUtf8();
    for (const QString& context : contexts) {
        const QByteArray c = context.toUtf8();
        // Backwards, to match Qt's own order, where the catalog installed last is asked first.
        for (auto t = list.crbegin(); t != list.crend(); ++t) {
            const QString found = (*t)->translate(c.constData(), text.constData());
            if (!found.isEmpty()) return found;
        }
    }
    return source;
}

void LangDispatcher::setActiveLanguage(int language) {
    // Languages are numbered from 1 to languageCount(); a number outside that range falls back to
    // Portuguese instead of failing.
    if (language < 1 || language > languageCount()) language = Portuguese;
    active_ = language;
    installCatalogs();
    // A copy, because a custom item's callback may create or destroy a Translator and so change
    // translators_ during the loop. The null check covers those destroyed meanwhile.
    const auto list = translators_;
    for (const auto& t : list)
        if (t) t->translate();
    emit languageChanged(active_);
}

void LangDispatcher::registerTranslator(Translator* t) {
    if (!translators_.contains(t)) translators_.push_back(t);
}

void LangDispatcher::unregisterTranslator(Translator* t) {
    translators_.removeAll(t);
    // Entries whose Translator is already destroyed read as null and are swept out on the same
    // occasion.
    translators_.removeAll(nullptr);
}

int LangDispatcher::translatorCount() const {
    int n = 0;
    for (const auto& t : translators_)
        if (t) ++n;
    return n;
}

namespace {

// A text given in code for the active language wins over the catalogs. With Spanish active, an
// entry holding only "Erro" is looked up in the Spanish catalogs under "Erro", and stays "Erro" if
// they lack it.
QString resolved(const LangDispatcher& d, const QStringList& contexts, const LangText& text) {
    const int language = d.activeLanguage();
    if (language == Spanish && !text.es.isEmpty()) return text.es;
    if (language == English && !text.en.isEmpty()) return text.en;
    if (language == Portuguese) return text.pt;
    return d.translate(contexts, text.pt);
}

}  // namespace

QString LangDispatcher::caption(MsgType type) const {
    auto it = captions_.find(static_cast<int>(type));
    return it == captions_.end() ? QString() : resolved(*this, {QStringLiteral("ui::LangDispatcher")}, *it);
}

QString LangDispatcher::buttonText(MsgButton button) const {
    auto it = buttons_.find(static_cast<int>(button));
    return it == buttons_.end() ? QString() : resolved(*this, {QStringLiteral("ui::LangDispatcher")}, *it);
}

// ---------------------------------------------------------------------------------------

void setCaptionOf(QObject* o, const QString& caption) {
    if (!o) return;
    // Windows are tested first because their caption belongs in the title bar, whatever class the
    // widget has.
    if (o->isWidgetType() && static_cast<QWidget*>(o)->isWindow()) {
        static_cast<QWidget*>(o)->setWindowTitle(caption);
        return;
    }
    if (auto* b = qobject_cast<QAbstractButton*>(o)) return b->setText(caption);
    if (auto* l = qobject_cast<QLabel*>(o)) return l->setText(caption);
    if (auto* g = qobject_cast<QGroupBox*>(o)) return g->setTitle(caption);
    if (auto* a = qobject_cast<QAction*>(o)) return a->setText(caption);
    // For other classes the first declared property of the three is set, and just that one. Asking
    // the meta-object first matters: setProperty() with an undeclared name would quietly add a
    // dynamic property.
    for (const char* p : {"caption", "text", "title"}) {
        if (o->metaObject()->indexOfProperty(p) >= 0) {
            o->setProperty(p, caption);
            return;
        }
    }
}

namespace {
// Dynamic property on a screen that points to the Translator walking its controls. It prevents a
// second walk of the same screen and marks where the walk of an outer screen must stop.
const char* const kWalker = "uiControlsTranslator";
}

namespace {
// Item data role that keeps the Portuguese source of a combo box item once its shown text has been
// translated.
constexpr int kSourceRole = Qt::UserRole + 0x5e;
const char* const kTranslatedItems = "uiTranslatedItems";
const char* const kSortedItems = "uiSortedItems";
}  // namespace

// Only marks the box; its items change at the next walk of a Translator over the screen. Boxes
// without the mark keep their items untouched, which suits lists holding data.
void translateItems(QComboBox* box, bool sorted) {
    box->setProperty(kTranslatedItems, true);
    box->setProperty(kSortedItems, sorted);
}

// Before the first walk an item has no stored source, so its shown text is the source.
QString itemSource(const QComboBox* box, int index) {
    const QVariant v = box->itemData(index, kSourceRole);
    return v.isValid() ? v.toString() : box->itemText(index);
}

// Lets code select an item by its Portuguese text whatever language is shown. Among duplicates the
// first wins; -1 means not found.
int findItemSource(const QComboBox* box, const QString& source) {
    for (int i = 0; i < box->count(); ++i)
        if (itemSource(box, i) == source) return i;
    return -1;
}

// The screen owns the Translator as its parent. Several may serve one screen, but only the first
// one walks the controls; the others apply just the items put into them. Without a given
// dispatcher it joins the main one.
Translator::Translator(QWidget* screen, LangDispatcher* dispatcher)
    : QObject(screen), screen_(screen), dispatcher_(dispatcher ? dispatcher : LangDispatcher::main()) {
    dispatcher_->registerTranslator(this);
    if (screen && !screen->property(kWalker).value<QObject*>()) {
        walks_ = true;
        screen->setProperty(kWalker, QVariant::fromValue<QObject*>(this));
        screen->installEventFilter(this);
    }
}

Translator::~Translator() {
    if (dispatcher_) dispatcher_->unregisterTranslator(this);
}

int Translator::language() const { return dispatcher_ ? dispatcher_->activeLanguage() : Portuguese; }

QObject* Translator::find(const QString& objectName) const {
    if (!screen_) return nullptr;
    if (screen_->objectName() == objectName) return screen_;
    return screen_->findChild<QObject*>(objectName);
}

// Kind and id together are the key: setting the same one again replaces the item, while a caption
// and a hint for one control stand side by side. The text is applied at once, without waiting for
// the next translate().
void Translator::put(Item item) {
    for (auto& i : items_) {
        if (i.kind == item.kind && i.id == item.id) {
            i = std::move(item);
            apply(i);
            return;
        }
    }
    items_.push_back(std::move(item));
    apply(items_.back());
}

void Translator::setCaption(const QString& objectName, const LangText& text) {
    put({objectName, Kind::Caption, text, {}});
}

void Translator::setHint(const QString& objectName, const LangText& text) {
    put({objectName, Kind::Hint, text, {}});
}

void Translator::setItem(const QString& id, const LangText& text, std::function<void(const QString&)> fn) {
    put({id, Kind::Custom, text, std::move(fn)});
}

void Translator::setString(const QString& key, const LangText& text) { put({key, Kind::String, text, {}}); }

QString Translator::resolve(const LangText& text) const {
    if (!dispatcher_) return text.pt;
    return resolved(*dispatcher_, contexts(), text);
}

QString Translator::translated(const QString& source) const { return resolve({source, {}, {}}); }

// Extra contexts come first, then the screen's classes from the most derived upwards, ending at
// the first name that begins with Q. A screen class A derived from B derived from QWidget gives A,
// B.
QStringList Translator::contexts() const {
    QStringList out = extraContexts_;
    if (!screen_) return out;
    for (const QMetaObject* m = screen_->metaObject(); m && m->className()[0] != 'Q'; m = m->superClass())
        out.push_back(QString::fromLatin1(m->className()));
    return out;
}

QString Translator::text(const QString& key) const {
    for (const auto& i : items_)
        if (i.kind == Kind::String && i.id == key) return resolve(i.text);
    return {};
}

// Searches by id alone, so where a caption and a hint share an id, the one put first is returned.
QString Translator::textOf(const QString& id) const {
    for (const auto& i : items_)
        if (i.id == id) return resolve(i.text);
    return {};
}

void Translator::apply(const Item& item) const {
    const QString t = resolve(item.text);
    switch (item.kind) {
    case Kind::Caption:
        setCaptionOf(find(item.id), t);
        break;
    case Kind::Hint:
        if (QObject* o = find(item.id)) o->setProperty("toolTip", t);
        break;
    case Kind::Custom:
        if (item.apply) item.apply(t);
        break;
    // Strings have no control to go to; code fetches them through text(), which resolves them at
    // the time of the call.
    case Kind::String:
        break;
    }
}

void Translator::translate() {
    // The walk goes first so that the explicitly set items overwrite what it found for the same
    // control.
    if (walks_) translateControls();
    for (const auto& i : items_) apply(i);
}

// Translating on show catches controls and texts added since the last pass. The event is passed
// on, not consumed.
bool Translator::eventFilter(QObject* watched, QEvent* event) {
    if (watched == screen_ && event->type() == QEvent::Show) translate();
    return QObject::eventFilter(watched, event);
}

// Translates one text of one control while remembering its source, so that switching languages
// does not start from a translation. If source "Erro" was shown as "Error" and the control still
// reads "Error", the source stays "Erro"; if it now reads "Aviso", that becomes the new source.
void Translator::translateText(QObject* o, int slot, const QString& current,
                               const std::function<void(const QString&)>& set, const QStringList& contexts) {
    if (current.isEmpty()) return;
    Source& s = sources_[{o, slot}];
    // A new control, or a text that code has set since: that text is the source now.
    if (!s.object || current != s.applied) {
        s.object = o;
        s.source = current;
    }
    const QString t = dispatcher_ ? dispatcher_->translate(contexts, s.source) : s.source;
    s.applied = t;
    // An unchanged text is not set again, which spares the control needless updates.
    if (t != current) set(t);
}

void Translator::translateControls() {
    if (!screen_ || !dispatcher_) return;
    // Forgets the sources of controls destroyed since the last walk.
    for (auto it = sources_.begin(); it != sources_.end();)
        it = it->second.object ? std::next(it) : sources_.erase(it);
    // Slots tell apart the texts of one control. Tabs count up from 100, so tab 2 uses slot 102
    // and cannot meet the three fixed slots.
    enum { Text, ToolTip, Title, Column = 100 };
    const auto visit = [&](QObject* o, const QStringList& ctx) {
        if (auto* w = qobject_cast<QWidget*>(o)) {
            if (w == screen_)
                translateText(w, Title, w->windowTitle(), [w](const QString& t) { w->setWindowTitle(t); }, ctx);
            translateText(w, ToolTip, w->toolTip(), [w](const QString& t) { w->setToolTip(t); }, ctx);
        }
        if (auto* b = qobject_cast<QAbstractButton*>(o))
            translateText(b, Text, b->text(), [b](const QString& t) { b->setText(t); }, ctx);
        else if (auto* l = qobject_cast<QLabel*>(o))
            translateText(l, Text, l->text(), [l](const QString& t) { l->setText(t); }, ctx);
        else if (auto* g = qobject_cast<QGroupBox*>(o))
            translateText(g, Text, g->title(), [g](const QString& t) { g->setTitle(t); }, ctx);
        else if (auto* m = qobject_cast<QMenu*>(o))
            translateText(m, Text, m->title(), [m](const QString& t) { m->setTitle(t); }, ctx);
        else if (auto* a = qobject_cast<QAction*>(o))
            translateText(a, Text, a->text(), [a](const QString& t) { a->setText(t); }, ctx);
        else if (auto* tabs = qobject_cast<QTabWidget*>(o)) {
            for (int i = 0; i < tabs->count(); ++i)
                translateText(tabs, Column + i, tabs->tabText(i), [tabs, i](const QString& t) { tabs->setTabText(i, t); }, ctx);
        } else if (auto* box = qobject_cast<QComboBox*>(o); box && box->property(kTranslatedItems).toBool()) {
            // The shown and source texts are gathered for the whole box before anything is
            // written, because sorting may put them at other positions.
            std::vector<std::pair<QString, QString>> items;  // shown, source
            for (int i = 0; i < box->count(); ++i) {
                const QString source = itemSource(box, i);
                items.emplace_back(dispatcher_->translate(ctx, source), source);
            }
            const bool sorted = box->property(kSortedItems).toBool();
            const int current = box->currentIndex();
            // The selection is remembered by source, since both its index and its shown text may
            // change.
            const QString currentSource = current >= 0 ? itemSource(box, current) : QString();
            if (sorted) {
                QCollator order;
                std::stable_sort(items.begin(), items.end(),
                                 [&order](const auto& a, const auto& b) { return order.compare(a.first, b.first) < 0; });
            }
            // Reordering moves no value: the box still shows the same source item.
            const QSignalBlocker quiet(sorted ? box : nullptr);
            for (int i = 0; i < box->count(); ++i) {
                // The source is written even where the shown text stays the same: after sorting,
                // this position may hold a different item.
                box->setItemData(i, items[i].second, kSourceRole);
                if (items[i].first != box->itemText(i)) box->setItemText(i, items[i].first);
            }
            // With sources "Amarelo" and "Vermelho" shown as "Yellow" and "Red", sorting gives
            // Red, Yellow. A selected "Amarelo" therefore moves from index 0 to 1.
            if (sorted && current >= 0) box->setCurrentIndex(findItemSource(box, currentSource));
        } else if (auto* grid = qobject_cast<DBGrid*>(o)) {
            // The grid keeps this function beyond the walk, so it holds a guarded pointer and
            // returns the title unchanged once the dispatcher is gone.
            QPointer<LangDispatcher> d = dispatcher_;
            grid->setTitleText([d, ctx](const QString& title) { return d ? d->translate(ctx, title) : title; });
        }
    };
    // Depth first, not into another screen that translates its own controls. A composite
    // control of the screens' own (not Qt's) adds its classes to the contexts of what it holds.
    std::vector<std::pair<QObject*, QStringList>> stack{{screen_.data(), contexts()}};
    while (!stack.empty()) {
        auto [o, ctx] = std::move(stack.back());
        stack.pop_back();
        visit(o, ctx);
        for (QObject* c : o->children()) {
            const QObject* owner = c->property(kWalker).value<QObject*>();
            // Skipping the child leaves out everything below it as well, since its children are
            // not pushed.
            if (owner && owner != this) continue;
            QStringList inner = ctx;
            for (const QMetaObject* m = c->metaObject(); m && m->className()[0] != 'Q'; m = m->superClass()) {
                const QString name = QString::fromLatin1(m->className());
                // Added behind the inherited contexts, so a translation given for the screen wins
                // over one given for the composite control.
                if (!inner.contains(name)) inner.push_back(name);
            }
            stack.emplace_back(c, std::move(inner));
        }
    }
}

}  // namespace ui
