#pragma once
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

#include "platform/ui/types.h"

class QWidget;

namespace ui {

// Languages of the user interface: 1 Portuguese, 2 Spanish, 3 English.
enum Language { Portuguese = 1, Spanish = 2, English = 3 };

// One text in the three languages. An empty cell keeps the Portuguese text.
struct LangText {
    QString pt, es, en;
    QString in(int language) const;
};

class Translator;

// The language dispatcher: holds the active language and re-captions every registered
// translator when it changes. Screens register with the main dispatcher (the data module's);
// before one is made main, a default dispatcher owned by the application object serves.
// It also holds the texts of message boxes (captions by kind, button texts).
class LangDispatcher : public QObject {
    Q_OBJECT
public:
    explicit LangDispatcher(QObject* parent = nullptr);
    ~LangDispatcher() override;

    static LangDispatcher* main();
    // Makes this the main dispatcher; translators registered with the previous main one move
    // here and take this one's language.
    void makeMain();

    int languageCount() const { return 3; }
    QString languageName(int language) const;  // "Portuguese", "Spanish", "English"
    int activeLanguage() const { return active_; }
    // A number outside 1..3 selects Portuguese. Every registered screen is re-captioned.
    void setActiveLanguage(int language);

    void registerTranslator(Translator* t);
    void unregisterTranslator(Translator* t);
    int translatorCount() const;

    QString caption(MsgType type) const;
    QString buttonText(MsgButton button) const;
    void setCaption(MsgType type, const LangText& text) { captions_[static_cast<int>(type)] = text; }
    void setButtonText(MsgButton button, const LangText& text) { buttons_[static_cast<int>(button)] = text; }

signals:
    void languageChanged(int language);

private:
    int active_ = Portuguese;
    QList<QPointer<Translator>> translators_;
    QHash<int, LangText> captions_;
    QHash<int, LangText> buttons_;
};

// The translator of one screen: captions and hints of its controls by object name, and keyed
// texts that its code shows. Registered with a dispatcher for its whole life; an item is
// applied at once when its object exists, and again by translate() (the dispatcher calls it
// on every language change).
class Translator : public QObject {
    Q_OBJECT
public:
    // A child of `screen`; nullptr dispatcher: the main one.
    explicit Translator(QWidget* screen, LangDispatcher* dispatcher = nullptr);
    ~Translator() override;

    // The caption of the object named `objectName` under the screen, or of the screen itself
    // (its window title): a button's or label's text, a group box's title, a menu item's or
    // action's text, a tool button's caption.
    void setCaption(const QString& objectName, const LangText& text);
    // The hint (tool tip).
    void setHint(const QString& objectName, const LangText& text);
    // Anything else (grid column titles, radio items ...): `apply` receives the text.
    void setItem(const QString& id, const LangText& text, std::function<void(const QString&)> apply);
    // A keyed text that code shows.
    void setString(const QString& key, const LangText& text);

    // The keyed text in the active language (empty cell: Portuguese; unknown key: empty).
    QString text(const QString& key) const;
    // The text of any item (caption, hint, custom or keyed) in the active language.
    QString textOf(const QString& id) const;

    int language() const;
    LangDispatcher* dispatcher() const { return dispatcher_; }
    void translate();

private:
    friend class LangDispatcher;
    enum class Kind { Caption, Hint, Custom, String };
    struct Item {
        QString id;
        Kind kind;
        LangText text;
        std::function<void(const QString&)> apply;
    };
    void apply(const Item& item) const;
    QObject* find(const QString& objectName) const;
    void put(Item item);

    QPointer<QWidget> screen_;
    QPointer<LangDispatcher> dispatcher_;
    std::vector<Item> items_;
};

// Sets the caption of a control the way the translator does (exposed for the screens).
void setCaptionOf(QObject* object, const QString& caption);

}  // namespace ui
