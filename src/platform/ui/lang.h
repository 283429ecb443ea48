#pragma once
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <vector>

#include "platform/ui/types.h"

class QComboBox;
class QTranslator;
class QWidget;

// A caption's Portuguese source text where the control is made. lupdate reads UI_TEXT as
// QT_TR_NOOP (the enclosing class is the context); the screen's translator shows it in the
// active language.
#define UI_TEXT(text) QString::fromUtf8(QT_TR_NOOP(text))

namespace ui {

// Languages of the user interface: 1 Portuguese, 2 Spanish, 3 English.
enum Language { Portuguese = 1, Spanish = 2, English = 3 };

// One text in the three languages. An empty cell takes the message catalog's translation of
// the Portuguese text (the Portuguese text itself when the catalog has none).
struct LangText {
    QString pt, es, en;
    QString in(int language) const;
};

class Translator;

// The language dispatcher: holds the active language and re-captions every registered
// translator when it changes. Screens register with the main dispatcher (the data module's);
// before one is made main, a default dispatcher owned by the application object serves.
// It also holds the texts of message boxes (captions by kind, button texts) and the message
// catalogs of the languages: every "<name>_<code>.qm" embedded under ":/i18n" and Qt's own
// "qtbase_<code>.qm" from Qt's translations folder (a missing one is no error). The main
// dispatcher installs the active language's catalogs in the application, so tr() in code
// follows the language too.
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

    // The language's code in catalog file names: "pt_BR", "es", "en".
    static QString languageCode(int language);
    // The translation of `source` in the active language under the first of `contexts` whose
    // catalog has it; `source` itself when none has it (Portuguese is the source language).
    QString translate(const QStringList& contexts, const QString& source) const;
    void setCaption(MsgType type, const LangText& text) { captions_[static_cast<int>(type)] = text; }
    void setButtonText(MsgButton button, const LangText& text) { buttons_[static_cast<int>(button)] = text; }

signals:
    void languageChanged(int language);
    // The main dispatcher installed its catalogs anew (texts installed before now lie below).
    void catalogsInstalled();

private:
    QList<QTranslator*> catalogsOf(int language);
    void installCatalogs();

    int active_ = Portuguese;
    std::map<int, QList<QTranslator*>> loaded_;
    QList<QPointer<QTranslator>> installed_;
    QList<QPointer<Translator>> translators_;
    QHash<int, LangText> captions_;
    QHash<int, LangText> buttons_;
};

// The translator of one screen: captions and hints of its controls by object name, and keyed
// texts that its code shows. Registered with a dispatcher for its whole life; an item is
// applied at once when its object exists, and again by translate() (the dispatcher calls it
// on every language change, the screen on every showing).
//
// The first translator of a screen also translates every text its controls show (window
// title, captions, group titles, tool tips, menu items, tab and grid column titles) through
// the message catalogs, with the screen's class and its base classes as contexts. It keeps
// each control's source text; a text that code has set since is taken as the new source (a
// data value finds no translation and stays as it is). Controls inside another screen with
// its own translator are left to that one.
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
    // `source` in the active language, looked up under the screen's contexts.
    QString translated(const QString& source) const;
    // The contexts: extra ones first, then the screen's class and its bases.
    QStringList contexts() const;
    void addContext(const QString& context) { extraContexts_.push_back(context); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class LangDispatcher;
    struct Source {
        QPointer<QObject> object;
        QString source, applied;
    };
    void translateControls();
    void translateText(QObject* o, int slot, const QString& current, const std::function<void(const QString&)>& set,
                       const QStringList& contexts);
    QString resolve(const LangText& text) const;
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
    bool walks_ = false;
    QStringList extraContexts_;
    std::map<std::pair<const QObject*, int>, Source> sources_;
};

// Sets the caption of a control the way the translator does (exposed for the screens).
void setCaptionOf(QObject* object, const QString& caption);

// A list box whose items are texts of the screen (not data): the screen's translator shows them
// in the active language (sorted: in that language's alphabetical order); code reads an item's
// source text with itemSource().
void translateItems(QComboBox* box, bool sorted = false);
QString itemSource(const QComboBox* box, int index);
// The index of the item whose source text is `source`; -1 when none is.
int findItemSource(const QComboBox* box, const QString& source);

}  // namespace ui
