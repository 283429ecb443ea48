#include "platform/ui/lang.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QVariant>
#include <QWidget>

#include "platform/ui/application.h"

namespace ui {

QString LangText::in(int language) const {
    if (language == Spanish && !es.isEmpty()) return es;
    if (language == English && !en.isEmpty()) return en;
    return pt;
}

namespace {

QPointer<LangDispatcher>& mainSlot() {
    static QPointer<LangDispatcher> d;
    return d;
}

}  // namespace

LangDispatcher::LangDispatcher(QObject* parent) : QObject(parent) {
    using T = MsgType;
    captions_[static_cast<int>(T::Confirmation)] = {QStringLiteral("Confirmação"), QString(), QStringLiteral("Confirm")};
    captions_[static_cast<int>(T::Error)] = {QStringLiteral("Erro"), QStringLiteral("Error"), QStringLiteral("Error")};
    captions_[static_cast<int>(T::Information)] = {QStringLiteral("Informação"), QStringLiteral("Informacíon"),
                                                   QStringLiteral("Information")};
    captions_[static_cast<int>(T::Warning)] = {QStringLiteral("Advertência"), QString(), QStringLiteral("Warning")};
    using B = MsgButton;
    auto set = [this](B b, const char* pt, const char* es, const char* en) {
        buttons_[static_cast<int>(b)] = {QString::fromUtf8(pt), QString::fromUtf8(es), QString::fromUtf8(en)};
    };
    set(B::Yes, "&Sim", "&Si", "&Yes");
    set(B::No, "&Não", "&No", "&No");
    set(B::Cancel, "Cancela", "Cancela", "Cancel");
    set(B::Ok, "OK", "OK", "OK");
    set(B::Abort, "&Anula", "&Aborta", "&Abort");
    set(B::Retry, "&Repete", "&Reintenta", "&Retry");
    set(B::Ignore, "&Ignora", "&Ignora", "&Ignore");
    set(B::All, "&Todos", "&Todos", "&All");
    set(B::NoToAll, "N&ão para Todos", "N&o a Todos", "N&o to All");
    set(B::YesToAll, "Sim para T&odos", "Si a T&odos", "Yes to &All");
}

LangDispatcher::~LangDispatcher() = default;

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
    mainSlot() = this;
    if (!old || old == this) return;
    // Screens made before (the global dialogs are created ahead of the data module) follow
    // the new main dispatcher.
    const auto moved = old->translators_;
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

void LangDispatcher::setActiveLanguage(int language) {
    if (language < 1 || language > languageCount()) language = Portuguese;
    active_ = language;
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
    translators_.removeAll(nullptr);
}

int LangDispatcher::translatorCount() const {
    int n = 0;
    for (const auto& t : translators_)
        if (t) ++n;
    return n;
}

QString LangDispatcher::caption(MsgType type) const {
    auto it = captions_.find(static_cast<int>(type));
    return it == captions_.end() ? QString() : it->in(active_);
}

QString LangDispatcher::buttonText(MsgButton button) const {
    auto it = buttons_.find(static_cast<int>(button));
    return it == buttons_.end() ? QString() : it->in(active_);
}

// ---------------------------------------------------------------------------------------

void setCaptionOf(QObject* o, const QString& caption) {
    if (!o) return;
    if (o->isWidgetType() && static_cast<QWidget*>(o)->isWindow()) {
        static_cast<QWidget*>(o)->setWindowTitle(caption);
        return;
    }
    if (auto* b = qobject_cast<QAbstractButton*>(o)) return b->setText(caption);
    if (auto* l = qobject_cast<QLabel*>(o)) return l->setText(caption);
    if (auto* g = qobject_cast<QGroupBox*>(o)) return g->setTitle(caption);
    if (auto* a = qobject_cast<QAction*>(o)) return a->setText(caption);
    for (const char* p : {"caption", "text", "title"}) {
        if (o->metaObject()->indexOfProperty(p) >= 0) {
            o->setProperty(p, caption);
            return;
        }
    }
}

Translator::Translator(QWidget* screen, LangDispatcher* dispatcher)
    : QObject(screen), screen_(screen), dispatcher_(dispatcher ? dispatcher : LangDispatcher::main()) {
    dispatcher_->registerTranslator(this);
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

QString Translator::text(const QString& key) const {
    for (const auto& i : items_)
        if (i.kind == Kind::String && i.id == key) return i.text.in(language());
    return {};
}

QString Translator::textOf(const QString& id) const {
    for (const auto& i : items_)
        if (i.id == id) return i.text.in(language());
    return {};
}

void Translator::apply(const Item& item) const {
    const QString t = item.text.in(language());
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
    case Kind::String:
        break;
    }
}

void Translator::translate() {
    for (const auto& i : items_) apply(i);
}

}  // namespace ui
