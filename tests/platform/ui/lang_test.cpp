// Languages: the dispatcher re-captions registered screens; the component translation file.
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/ui/localizer.h"
#include "platform/ui/toolbar.h"
#include "support/tempdir.h"
#include "support/uitest.h"

namespace {

// A screen with the browse base's texts.
struct Screen {
    QWidget widget;
    // These objects get widget as their parent and are released with it; Screen itself deletes
    // nothing.
    ui::ToolButton* novo;
    ui::ToolButton* grava;
    QLabel* label;
    ui::PopupMenu* menu;
    ui::Translator* tr;
    // Written by the setItem callback below; it takes the place of a radio group's item text.
    QString radio;

    Screen() {
        // Object names are the keys the translator matches, so this one must equal the "F_Screen"
        // key below.
        widget.setObjectName(QStringLiteral("F_Screen"));
        widget.setWindowTitle(QStringLiteral("Boletim Abate"));
        novo = new ui::ToolButton(QStringLiteral("B_Novo"), QStringLiteral("&Novo"), &widget);
        grava = new ui::ToolButton(QStringLiteral("B_Grava"), QStringLiteral("&Grava"), &widget);
        label = new QLabel(QStringLiteral("Data"), &widget);
        label->setObjectName(QStringLiteral("lblData"));
        menu = new ui::PopupMenu(&widget);
        menu->addItem(QStringLiteral("Sair1"), QStringLiteral("&Sair"), QKeySequence(Qt::Key_Escape));
        tr = new ui::Translator(&widget);
        // The cells are languages 1, 2 and 3: Portuguese, Spanish, English. An empty cell falls
        // back to the first, so B_Grava reads "&Grava" in each of them.
        tr->setCaption("B_Novo", {"&Novo", "&Nuevo", "&New"});
        tr->setCaption("B_Grava", {"&Grava", "", ""});
        tr->setCaption("Sair1", {"&Sair", "&Salir", "E&xit"});
        tr->setCaption("F_Screen", {"Boletim Abate", "", "Slaughter Bulletin"});
        tr->setHint("B_Novo", {"Cria um novo registro", "", ""});
        // The callback keeps this, so a Screen must stay at its address; its QWidget member
        // already rules out copying.
        tr->setItem("RadioGroup1.Items", {"Próprio", "Propio", ""}, [this](const QString& t) { radio = t; });
        tr->setString("IDS_0", {"Listagem", "Listado", "Report"});
    }
};

}  // namespace

class Languages : public UiTest {};

TEST_F(Languages, SwitchingRecaptionsEveryScreenAndEmptyCellsKeepPortuguese) {
    Screen a, b;
    struct Case {
        int language;
        QString novo, grava, sair, title, radio, ids0;
    };
    // The order matters: going from 3 to 2 the title must return from "Slaughter Bulletin" to
    // "Boletim Abate", which shows that an empty cell restores Portuguese and does not merely
    // leave the old text.
    const std::vector<Case> cases = {
        {3, "&New", "&Grava", "E&xit", "Slaughter Bulletin", "Próprio", "Report"},
        {2, "&Nuevo", "&Grava", "&Salir", "Boletim Abate", "Propio", "Listado"},
        {1, "&Novo", "&Grava", "&Sair", "Boletim Abate", "Próprio", "Listagem"},
        {7, "&Novo", "&Grava", "&Sair", "Boletim Abate", "Próprio", "Listagem"},  // unknown: Portuguese
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        ui::LangDispatcher::main()->setActiveLanguage(c.language);
        for (Screen* s : {&a, &b}) {
            EXPECT_EQ(s->novo->text(), c.novo);
            EXPECT_EQ(s->grava->text(), c.grava);
            EXPECT_EQ(s->menu->item("Sair1")->caption(), c.sair);
            EXPECT_EQ(s->widget.windowTitle(), c.title);
            EXPECT_EQ(s->radio, c.radio);
            EXPECT_EQ(s->tr->text("IDS_0"), c.ids0);
            EXPECT_EQ(s->novo->toolTip(), QStringLiteral("Cria um novo registro"));
        }
    }
    EXPECT_EQ(a.tr->text("unknown"), QString());
}

TEST_F(Languages, AScreenMadeWhileAnotherLanguageIsActiveShowsItAtOnce) {
    const int before = ui::LangDispatcher::main()->translatorCount();
    ui::LangDispatcher::main()->setActiveLanguage(ui::English);
    {
        Screen s;
        // The language was set before the screen existed and is not set again, so the text must
        // come from the translator's own set-up.
        EXPECT_EQ(s.novo->text(), QStringLiteral("&New"));
        EXPECT_EQ(ui::LangDispatcher::main()->translatorCount(), before + 1);
    }
    EXPECT_EQ(ui::LangDispatcher::main()->translatorCount(), before);
    ui::LangDispatcher::main()->setActiveLanguage(ui::Spanish);  // the destroyed screen is gone
}

TEST_F(Languages, ScreensMadeBeforeTheDataModulesDispatcherFollowIt) {
    ui::LangDispatcher* before = ui::LangDispatcher::main();
    Screen early;  // registered with the dispatcher that was main then
    {
        ui::LangDispatcher dataModule;
        // Becoming main takes over translators already registered, so early follows this
        // dispatcher without being built again.
        dataModule.makeMain();
        EXPECT_EQ(ui::LangDispatcher::main(), &dataModule);
        EXPECT_EQ(early.tr->dispatcher(), &dataModule);
        dataModule.setActiveLanguage(ui::English);
        EXPECT_EQ(early.novo->text(), QStringLiteral("&New"));
        // Must come before the closing brace: early's translator would otherwise still be attached
        // to dataModule when that is destroyed.
        before->makeMain();  // back to the default one before this one goes
        EXPECT_EQ(early.tr->dispatcher(), before);
    }
    // English was set on dataModule only, so going back must also re-caption early.
    EXPECT_EQ(early.novo->text(), QStringLiteral("&Novo"));  // the default one speaks Portuguese
}

class ComponentTexts : public UiTest {
protected:
    testsupport::TempDir dir;
    // Replaces the one file in the directory and returns its path, so calls can be nested in
    // load().
    QString write(const QByteArray& content) {
        const QString p = dir.path(ui::ComponentLocalizer::fileName());
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // QFile closes, and so flushes, when f goes out of scope, before the caller can load the
        // path.
        f.write(content);
        return p;
    }
};

TEST_F(ComponentTexts, TheSecondLanguageOfTheFileIsActive) {
    // What the application shows without the file (Qt's own texts of the active language).
    const QString copyBefore = QCoreApplication::translate("QLineEdit", "&Copy");
    const QString pasteBefore = QCoreApplication::translate("QLineEdit", "&Paste");
    ui::ComponentLocalizer loc;
    // A missing file is reported by false; a malformed one throws, as the next test shows.
    EXPECT_FALSE(loc.load(dir.path("missing.ini")));
    EXPECT_FALSE(loc.isActive());

    // Besides the language choice, the text covers spaces around "=", which are dropped, and "\="
    // in a value, which stands for a plain "=".
    const QString p = write(
        "; component texts\n"
        "[Languages]\n0=English\n1=Português (Brasil)\n\n"
        "[English]\nQLineEdit|&Copy=&Copy\n"
        "[Português (Brasil)]\nQLineEdit|&Copy = &Copiar\nui::DateEdit|Calendar=Calendário\n"
        "QLineEdit|Select All=Selecionar \\= tudo\n");
    ASSERT_TRUE(loc.load(p));
    EXPECT_TRUE(loc.isActive());
    EXPECT_EQ(loc.languages(), (QStringList{"English", "Português (Brasil)"}));
    EXPECT_EQ(loc.activeLanguage(), QStringLiteral("Português (Brasil)"));
    EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Copy"), QStringLiteral("&Copiar"));
    EXPECT_EQ(QCoreApplication::translate("QLineEdit", "Select All"), QStringLiteral("Selecionar = tudo"));
    EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Paste"), pasteBefore);  // not in the file
    loc.deactivate();
    EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Copy"), copyBefore);

    // A file with one language uses it; with none, nothing is active.
    ASSERT_TRUE(loc.load(write("[Languages]\n0=Español\n[Español]\nQLineEdit|&Copy=&Copiar (es)\n")));
    EXPECT_EQ(loc.activeLanguage(), QStringLiteral("Español"));
    EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Copy"), QStringLiteral("&Copiar (es)"));
    // A file with only a comment loads successfully, yet it must also switch off the Spanish texts
    // left by the load before.
    ASSERT_TRUE(loc.load(write("; nothing yet\n")));
    EXPECT_FALSE(loc.isActive());
}

TEST_F(ComponentTexts, ABrokenFileIsAnErrorNamingTheLine) {
    struct Case {
        QByteArray content;
        QString expected;
    };
    const std::vector<Case> cases = {
        {"QLineEdit|&Copy=x\n", "line 1: text outside a section"},
        {"[Languages]\n0=A\n[A]\nQLineEdit|&Copy\n", "line 4: expected KEY=VALUE"},
        {"[Languages\n", "line 1: section header"},
        {"[Languages]\n1=A\n", "numbered 0, 1, 2"},
        {"[Languages]\n0=A\n[B]\nQLineEdit|x=y\n", "line 3: section [B] is not a listed language"},
        {"[Languages]\n0=A\n[A]\nnocontext=y\n", "line 4: expected Context|Text"},
        {"[Languages]\n0=A\n0=B\n", "line 3: language 0 appears twice"},
        {"[Languages]\n0=A\n[A]\nQLineEdit|x=\xff\xfe\n", "not UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content.toStdString());
        ui::ComponentLocalizer loc;
        try {
            loc.load(write(c.content));
            // ADD_FAILURE does not leave the test, so the remaining rows still run.
            ADD_FAILURE() << "no error";
        } catch (const core::Error& e) {
            EXPECT_TRUE(e.message().contains(c.expected)) << e.message().toStdString();
        }
        // Some rows list language A before the faulty line; even then nothing may stay active.
        EXPECT_FALSE(loc.isActive());
    }
}
