// Spanish and English: every screen and dialog of the library, opened over a small ERP
// database, shows no text of its own still in Portuguese once the language is switched (as
// DBSync switches it), message boxes included; a screen opened in a language shows it at once;
// the PDF dialog offers a name made of the document, the bulletin and the company; the filter's
// operators show in the language while the statement stays the same; the database's messages
// follow the session's language.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QCollator>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QPrinter>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableView>

#include "bulletin_screens/boletimabate.h"
#include "bulletin_screens/boletimabatedetalhe.h"
#include "erpdb/erpdb.h"
#include "framework/detailgrid5.h"
#include "plugin/datamodule.h"
#include "plugin/erro.h"
#include "plugin/inconsistencia.h"
#include "plugin/library.h"
#include "session/services.h"
#include "framework/filtroglobal2.h"
#include "framework/listing.h"
#include "framework/pesquisaglobal.h"
#include "framework/inconsistencyreport.h"
#include "framework/preview.h"
#include "framework/reportoutput.h"
#include "framework/titlesort.h"
#include "bulletin_screens/documentoicms.h"
#include "platform/core/error.h"
#include "platform/core/numfmt.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/sqlite_driver.h"
#include "platform/report/document.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/form.h"
#include "platform/ui/guard.h"
#include "platform/ui/lang.h"
#include "platform/ui/testing.h"
#include "platform/ui/toolbar.h"
#include "support/erpfixture.h"

namespace {

// Words that are the same in Portuguese and in the language: official abbreviations and
// words the two languages share. Kept small on purpose.
const QStringList kSameInSpanish = {"Empresa", "Campo", "Operador", "Valor", "Documento", "Certificado",
                                    "U.F.",    "UF",    "a",        "Total:%1", "Zoom", "&PDF", "OK", "Cancela",
                                    "Filtro",  "&Filtro", "&Imprime", "Imprime", "Número", "Peso", "Página anterior",
                                    "Última página", "Página %1 de %1", "Subtotal (C) = A + B", "Entradas: ", "&Modifica", "Mi&núsculas",
                                    "IGUAL", "MENOR", "ENTRE"};
const QStringList kSameInEnglish = {"UF", "Zoom", "&PDF", "OK", "&OK", "Subtotal (C) = A + B", "Total:%1", "Rdprint Preview"};

bool mayStay(const QString& text, int language) {
    if (!text.contains(QRegularExpression(QStringLiteral("\\p{L}")))) return true;  // figures, dates, signs
    QString shape = text;  // a figure filled into a text stands for its placeholder
    shape.replace(QRegularExpression(QStringLiteral("\\d+")), QStringLiteral("%1"));
    const QStringList& same = language == ui::Spanish ? kSameInSpanish : kSameInEnglish;
    return same.contains(text) || same.contains(shape);
}

bool ownedBy(QObject* o, QWidget* screen) {
    for (QObject* p = o; p; p = p->parent()) {
        if (p == screen) return true;
        if (p != o && qobject_cast<ui::Form*>(p)) return false;  // inside another screen
    }
    return false;
}

QString where(QObject* o) {
    const QString name = o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className()) : o->objectName();
    return name + QStringLiteral("@") + QString::number(reinterpret_cast<quintptr>(o), 16);
}

// Every text a person sees on the screen: its title, the captions of its visible controls,
// the tool tips of its tool bar buttons, the column titles of its grids, the items of its
// menus and of its lists of fixed choices.
QMap<QString, QString> visibleTexts(QWidget* screen) {
    QMap<QString, QString> out;
    const auto put = [&](QObject* o, const QString& kind, const QString& text) {
        if (!text.trimmed().isEmpty()) out.insert(where(o) + u'|' + kind, text);
    };
    put(screen, QStringLiteral("title"), screen->windowTitle());
    for (QWidget* w : screen->findChildren<QWidget*>()) {
        if (!ownedBy(w, screen) || qobject_cast<QMenu*>(w)) continue;
        if (!w->isVisibleTo(screen)) continue;
        if (auto* b = qobject_cast<QAbstractButton*>(w)) put(b, QStringLiteral("caption"), b->text());
        if (auto* l = qobject_cast<QLabel*>(w)) put(l, QStringLiteral("label"), l->text());
        if (auto* g = qobject_cast<QGroupBox*>(w)) put(g, QStringLiteral("group"), g->title());
        if (qobject_cast<ui::ToolButton*>(w)) put(w, QStringLiteral("hint"), w->toolTip());
        // A column without a title of the screen's shows its field's name: data of the caller.
        if (auto* grid = qobject_cast<ui::DBGrid*>(w); grid && grid->model())
            for (int c = 0; c < grid->model()->columnCount(); ++c) {
                const QString title = grid->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
                if (!grid->isColumnHidden(c) && title != grid->fieldNameOf(c)) put(grid, QStringLiteral("column %1").arg(c), title);
            }
        if (auto* box = qobject_cast<QComboBox*>(w); box && !box->isEditable() && box->property("uiTranslatedItems").toBool())
            for (int i = 0; i < box->count(); ++i) put(box, QStringLiteral("item %1").arg(i), box->itemText(i));
    }
    for (QAction* a : screen->findChildren<QAction*>())
        if (ownedBy(a, screen) && a->isVisible() && !a->isSeparator()) put(a, QStringLiteral("menu"), a->text());
    return out;
}

}  // namespace

class Languages : public ::testing::TestWithParam<int> {
protected:
    testsupport::ErpFixture erp;
    QStringList failures;  // windows that would have waited for a person
    QStringList handled;   // errors that reached the application handler
    QStringList untranslated;
    qint64 bulletin = 0;

    void SetUp() override {
        ui::testing::reset();
        ui::testing::setHeadless(true);
        ui::testing::setModalTimeout(5000);
        ui::testing::setFailureHandler([this](const QString& what) { failures << what; });
        core::FormatSettings::setLibrary(core::FormatSettings::brazil());
        erp.addCompany({.code = 1, .uf = QStringLiteral("SP"), .name = QStringLiteral("FRIGORÍFICO UM")});
        erp.session().setCurrentCompany(1);
        bulletin = erp.addBulletin({.day = QDate(2025, 3, 5)});
        frame::load();
        ui::setExceptionHandler([this](const std::exception& e) {
            auto* err = dynamic_cast<const core::Error*>(&e);
            handled << (err ? err->message() : QString::fromUtf8(e.what()));
        });
        DataModule_Library->Database1->attach(&erp.connection());
        language(ui::Portuguese);
    }

    void TearDown() override {
        reportout::setPreviewSink({});
        if (F_BoletimAbate) {
            F_BoletimAbate->close();
            delete F_BoletimAbate;
            F_BoletimAbate = nullptr;
        }
        ui::testing::runReleases();
        frame::libExit();
        EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
        EXPECT_TRUE(handled.isEmpty()) << handled.join(u'\n').toStdString();
        EXPECT_EQ(ui::testing::pendingAnswers(), 0);
        EXPECT_EQ(ui::testing::pendingModalHooks(), 0);
        ui::setExceptionHandler({});
        ui::testing::reset();
    }

    // What DBSync does with the session's "LANGUAGE", and the language-change events that the
    // event loop then delivers to the windows.
    static void language(int l) {
        DataModule_Library->siLangDispatcher_Main->setActiveLanguage(l);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    }

    TF_BoletimAbate& openBrowse() {
        F_BoletimAbate = new TF_BoletimAbate(nullptr);
        F_BoletimAbate->show();
        F_BoletimAbate->MerethDateTimeEdit1->setDate(QDate(2025, 3, 1));
        F_BoletimAbate->MerethDateTimeEdit2->setDate(QDate(2025, 3, 31));
        F_BoletimAbate->B_Localiza->click();
        return *F_BoletimAbate;
    }

    // The screen's texts in Portuguese, then in the language under test while it stays open;
    // every text left in Portuguese is noted. Portuguese is active again afterwards.
    void compare(QWidget* screen, const QString& name) {
        language(ui::Portuguese);
        const auto portuguese = visibleTexts(screen);
        EXPECT_FALSE(portuguese.isEmpty()) << name.toStdString();
        language(GetParam());
        const auto translated = visibleTexts(screen);
        for (auto it = portuguese.cbegin(); it != portuguese.cend(); ++it) {
            const QString now = translated.value(it.key());
            if (now == it.value() && !mayStay(now, GetParam()))
                untranslated << name + QStringLiteral(": ") + it.key().section(u'|', 1) + QStringLiteral(" \"") + now +
                                    QStringLiteral("\" (") + it.key().section(u'@', 0, 0) + u')';
        }
        language(ui::Portuguese);
    }

    // The same for a screen shown modally by `open`; `close` ends it (inside its modal loop).
    // `prepare` runs before the texts are read (to show controls that need a row, say).
    void compareModal(const QString& name, const std::function<void()>& open,
                      const std::function<void(ui::Form&)>& inside = {},
                      const std::function<void(ui::Form&)>& prepare = {}) {
        bool shown = false;
        ui::testing::onNextModal([&](ui::Form& form) {
            shown = true;
            if (prepare) prepare(form);
            compare(&form, name);
            if (inside) inside(form);
            form.close();
        });
        open();
        EXPECT_TRUE(shown) << name.toStdString();
    }

    // A message box's caption, text and buttons in Portuguese and in the language.
    void compareMessageBox(const QString& name, const std::function<void()>& ask, ui::ModalResult answer) {
        QList<ui::testing::MessageBoxRecord> boxes;
        for (int l : {int(ui::Portuguese), GetParam()}) {
            language(l);
            ui::testing::takeMessageBoxes();
            ui::testing::queueAnswer(answer);
            ask();
            const auto shown = ui::testing::takeMessageBoxes();
            ASSERT_EQ(shown.size(), 1) << name.toStdString();
            boxes << shown[0];
        }
        language(ui::Portuguese);
        const auto check = [&](const QString& part, const QString& pt, const QString& now) {
            if (pt == now && !mayStay(now, GetParam())) untranslated << name + u' ' + part + QStringLiteral(" \"") + now + u'"';
        };
        check(QStringLiteral("caption"), boxes[0].caption, boxes[1].caption);
        check(QStringLiteral("text"), boxes[0].text, boxes[1].text);
        for (int i = 0; i < boxes[0].buttonTexts.size(); ++i)
            check(QStringLiteral("button"), boxes[0].buttonTexts[i], boxes[1].buttonTexts.value(i));
    }
};

TEST_P(Languages, EveryScreenAndDialogShowsTheLanguage) {
    TF_BoletimAbate& s = openBrowse();
    ASSERT_EQ(s.MainTable->recordCount(), 1);
    compare(&s, QStringLiteral("browse"));

    compareModal(QStringLiteral("detail"), [&] { s.B_Altera->click(); }, [&](ui::Form& form) {
        auto* detail = static_cast<TF_BoletimAbateDetalhe*>(&form);
        // A new certificate is left without saving it.
        const auto discard = [](ui::Form& certificate) { static_cast<TF_DetailGrid5&>(certificate).Cancela(); };
        compareModal(QStringLiteral("certificate II"), [&] { detail->SpeedButton4->click(); }, discard);
        compareModal(QStringLiteral("certificate IV"), [&] { detail->SpeedButton2->click(); }, discard);
    });
    // The bulletin has no printed rows yet: each grid first offers to fill them (declined here).
    compareModal(QStringLiteral("bulletin maintenance"), [&] {
        ui::testing::queueAnswer(ui::ModalResult::No);
        s.SpeedButton1->click();
    });
    compareModal(QStringLiteral("statement maintenance"), [&] {
        ui::testing::queueAnswer(ui::ModalResult::No);
        s.SpeedButton2->click();
    });
    compareModal(QStringLiteral("observation"), [&] { s.SpeedButton3->click(); });
    // Two criteria, so that the operator and connector lists show.
    compareModal(QStringLiteral("filter"), [&] { s.B_Filtro->click(); }, {}, [](ui::Form& form) {
        auto& filter = static_cast<TF_FiltroGlobal2&>(form);
        filter.DBNavigator1->BtnInsert->click();
        filter.Q_Criterio->post();
        filter.DBNavigator1->BtnInsert->click();
        EXPECT_TRUE(filter.DBComboBox2->isVisibleTo(&filter));
        EXPECT_TRUE(filter.DBComboBox3->isVisibleTo(&filter));
    });
    compareModal(QStringLiteral("graphical bulletin preview"), [&] { s.B_ImprimeBoletim->click(); });
    compareModal(QStringLiteral("listing preview"), [&] { printGridListing(s.DBGrid1, s.windowTitle()); });
    compareModal(QStringLiteral("search 5"), [&] {
        F_PesquisaGlobal5->Open(QStringLiteral("select CODIGO_EMPRESA, RAZAO_SOCIAL from KAVRO_FIS.EMPRESA"), 1, 1, 1,
                                pgWordSearch, QString());
    });
    compareModal(QStringLiteral("search 2"), [&] {
        F_PesquisaGlobal2->Open(QStringLiteral("select CODIGO_EMPRESA, RAZAO_SOCIAL from KAVRO_FIS.EMPRESA"), 1, 1, 1,
                                pgWordSearch);
    });
    compareModal(QStringLiteral("error"),
                 [&] { F_Erro->Translate(nullptr, core::Error(QStringLiteral("ORA-20001: recusado"))); });

    TF_DocumentoICMS document(nullptr);
    document.show();
    compare(&document, QStringLiteral("document"));
    TF_ProcessarContabilizacaoInconsistencia inconsistencies(nullptr);
    inconsistencies.show();
    compare(&inconsistencies, QStringLiteral("inconsistencies"));

    compareMessageBox(QStringLiteral("delete question"), [&] { s.B_Exclui->click(); }, ui::ModalResult::No);

    EXPECT_TRUE(untranslated.isEmpty()) << untranslated.join(u'\n').toStdString();
}

TEST_P(Languages, AScreenOpenedInTheLanguageShowsItAtOnce) {
    language(GetParam());
    TF_BoletimAbate& s = openBrowse();
    const bool spanish = GetParam() == ui::Spanish;
    EXPECT_EQ(s.windowTitle(), spanish ? QStringLiteral("Boletín de faena") : QStringLiteral("Slaughter bulletin"));
    EXPECT_EQ(s.B_Novo->text(), spanish ? QStringLiteral("&Generar") : QStringLiteral("&Generate"));
    EXPECT_EQ(s.B_Altera->text(), spanish ? QStringLiteral("&Edita") : QStringLiteral("&Edit"));
    EXPECT_EQ(s.RadioGroup1->button(1)->text(), spanish ? QStringLiteral("De terceros") : QStringLiteral("Third-party"));
    EXPECT_EQ(s.DBGrid1->model()->headerData(1, Qt::Horizontal).toString(),
              spanish ? QStringLiteral("Fecha") : QStringLiteral("Date"));
    // Qt's own texts follow too (the standard buttons of Qt's dialogs).
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"),
              spanish ? QStringLiteral("Cancelar") : QStringLiteral("Cancel"));
    language(ui::Portuguese);
    EXPECT_EQ(s.windowTitle(), QStringLiteral("Boletim Abate"));
    EXPECT_EQ(s.B_Novo->text(), QStringLiteral("&Gerar"));
}

TEST_P(Languages, ThePdfDialogOffersTheDocumentBulletinAndCompany) {
    language(GetParam());
    TF_BoletimAbate& s = openBrowse();
    QStringList names;
    reportout::setPreviewSink([&](const report::Document&, const QString& pdfName) { names << pdfName; });
    s.B_ImprimeBoletim->click();
    const QString number = s.MainTable->fieldByName(QStringLiteral("NUMERO")).asString().rightJustified(3, u'0');
    const QString expected = GetParam() == ui::Spanish ? QStringLiteral("Boletín %1-2025 empresa 01.pdf")
                                                       : QStringLiteral("Bulletin %1-2025 company 01.pdf");
    EXPECT_EQ(names, QStringList{expected.arg(number)});
    language(ui::Portuguese);
    names.clear();
    s.B_ImprimeBoletim->click();
    EXPECT_EQ(names, QStringList{QStringLiteral("Boletim %1-2025 empresa 01.pdf").arg(number)});
}

// The save dialog's own texts (title, file type, the kinds of its list) follow the language,
// and printing to a file from the preview offers the same name as the PDF button.
TEST_P(Languages, TheSaveAndPrintDialogsOfferTheLanguage) {
    const bool spanish = GetParam() == ui::Spanish;
    language(GetParam());
    std::unique_ptr<QFileDialog> save(reportout::createPdfFileDialog(nullptr, QDir::temp().filePath(QStringLiteral("x.pdf"))));
    EXPECT_EQ(save->windowTitle(), spanish ? QStringLiteral("Guardar como PDF") : QStringLiteral("Save as PDF"));
    EXPECT_EQ(save->nameFilters(), QStringList{spanish ? QStringLiteral("Documento PDF (*.pdf)") : QStringLiteral("PDF document (*.pdf)")});
    ASSERT_TRUE(save->iconProvider());
    EXPECT_EQ(save->iconProvider()->type(QFileInfo(QDir::tempPath())), spanish ? QStringLiteral("Carpeta") : QStringLiteral("Folder"));
    EXPECT_EQ(save->iconProvider()->type(QFileInfo(QStringLiteral("/nonexistent/a.pdf"))),
              spanish ? QStringLiteral("Archivo PDF") : QStringLiteral("PDF file"));

    TF_BoletimAbate& s = openBrowse();
    const QString number = s.MainTable->fieldByName(QStringLiteral("NUMERO")).asString().rightJustified(3, u'0');
    QString offered;
    reportout::setPrinterHook([&](QPrinter& printer) {
        offered = printer.docName();
        return false;
    });
    bool shown = false;
    ui::testing::onNextModal([&](ui::Form& form) {
        shown = true;
        static_cast<TF_Preview&>(form).B_Imprime->click();
        form.close();
    });
    s.B_ImprimeBoletim->click();
    reportout::setPrinterHook({});
    EXPECT_TRUE(shown);
    EXPECT_EQ(offered, (spanish ? QStringLiteral("Boletín %1-2025 empresa 01") : QStringLiteral("Bulletin %1-2025 company 01")).arg(number));
}

// The accounting-inconsistency report is no official form: its captions, the "all companies"
// name and the period follow the language.
TEST_P(Languages, TheInconsistencyReportShowsTheLanguage) {
    const bool spanish = GetParam() == ui::Spanish;
    language(GetParam());
    db::Query rows;
    rows.setDatabaseName(QStringLiteral("Data_Base"));
    rows.sql().add(QStringLiteral("select i.*, substr(i.descricao_erro, 1, 250) descricao"));
    rows.sql().add(QStringLiteral("from kavro_fis.inconsistencia_contabilizacao i"));
    rows.open();
    const report::Document doc = makeInconsistencyReport(&rows, CompanyName(0), QStringLiteral("01/03/2025"))->generate();
    QStringList texts;
    for (const report::Page& page : doc.pages)
        for (const report::Item& item : page.items)
            if (const auto* t = std::get_if<report::TextItem>(&item)) texts << t->text;
    const QStringList expected =
        spanish ? QStringList{"Relación de inconsistencias de contabilización", "Período:", "Tipo", "Emisión:", "<Todas>"}
                : QStringList{"Accounting inconsistencies list", "Company:", "Period:", "Type", "Issued:", "Page:", "<All>",
                              "Kavro ERP - Agribusiness management"};
    for (const QString& e : expected) EXPECT_TRUE(texts.contains(e)) << e.toStdString() << " in " << texts.join(u'|').toStdString();
    for (const char* pt : {"Relação Inconsistências Contabilização", "Chave", "Descrição", "Emissão:"})
        EXPECT_FALSE(texts.contains(QString::fromUtf8(pt))) << pt;
}

// The operators and connectors show in the language; what the user picks stays the Portuguese
// name the clause is built from, so the statement is the same Oracle text in every language.
TEST_P(Languages, TheFilterShowsItsOperatorsInTheLanguageAndWritesTheSameStatement) {
    const bool spanish = GetParam() == ui::Spanish;
    const QHash<QString, QString> shown =
        spanish ? QHash<QString, QString>{{"IGUAL", "IGUAL"}, {"CONTENDO", "CONTIENE"}, {"NULO", "VACÍO"}, {"E", "Y"}, {"OU", "O"}}
                : QHash<QString, QString>{{"IGUAL", "EQUAL"}, {"CONTENDO", "CONTAINS"}, {"NULO", "EMPTY"}, {"E", "AND"}, {"OU", "OR"}};
    language(GetParam());
    const QStringList statement = {QStringLiteral("select CODIGO_EMPRESA, RAZAO_SOCIAL from KAVRO_FIS.EMPRESA")};
    db::Query companies;
    companies.setDatabaseName(QStringLiteral("Data_Base"));
    companies.sql().setLines(statement);
    companies.open();
    TF_FiltroGlobal2 filter;
    bool shownModal = false;
    ui::testing::onNextModal([&](ui::Form&) {
        shownModal = true;
        db::Query& q = *filter.Q_Criterio;
        filter.DBNavigator1->BtnInsert->click();
        EXPECT_EQ(filter.DBComboBox2->currentText(), shown["IGUAL"]);
        EXPECT_EQ(filter.DBComboBox3->currentText(), shown["E"]);
        QStringList operators;
        for (int i = 0; i < filter.DBComboBox2->count(); ++i) operators << filter.DBComboBox2->itemText(i);
        EXPECT_TRUE(operators.contains(shown["CONTENDO"])) << operators.join(u',').toStdString();
        EXPECT_TRUE(operators.contains(shown["NULO"])) << operators.join(u',').toStdString();
        // In the language's alphabetical order, as the Portuguese list is in its own.
        QStringList sorted = operators;
        QCollator order;
        std::sort(sorted.begin(), sorted.end(), [&order](const QString& a, const QString& b) { return order.compare(a, b) < 0; });
        EXPECT_EQ(operators, sorted);
        for (const QString& pt : filtro::operatorNames())
            EXPECT_TRUE(mayStay(pt, GetParam()) || !operators.contains(pt)) << pt.toStdString();
        q.fieldByName(QStringLiteral("CAMPO")).setAsString(QStringLiteral("RAZAO_SOCIAL"));
        filter.DBComboBox2->setCurrentIndex(filter.DBComboBox2->findText(shown["CONTENDO"]));
        EXPECT_EQ(q.fieldByName(QStringLiteral("OPERADOR")).asString(), QStringLiteral("CONTENDO"));
        q.fieldByName(QStringLiteral("VALOR1")).setAsString(QStringLiteral("UM"));
        q.post();
        q.append();
        EXPECT_EQ(filter.DBComboBox3->currentText(), shown["E"]);
        q.fieldByName(QStringLiteral("CAMPO")).setAsString(QStringLiteral("CODIGO_EMPRESA"));
        filter.DBComboBox3->setCurrentIndex(filter.DBComboBox3->findText(shown["OU"]));
        EXPECT_EQ(q.fieldByName(QStringLiteral("CONECTOR")).asString(), QStringLiteral("OU"));
        q.fieldByName(QStringLiteral("VALOR1")).setAsString(QStringLiteral("1"));
        q.post();
        // The row not being edited is painted with its operator in the language too.
        EXPECT_EQ(filter.DBCtrlGrid1->shownText(0, QStringLiteral("OPERADOR")), shown["CONTENDO"]);
        EXPECT_EQ(filter.DBCtrlGrid1->shownText(1, QStringLiteral("CONECTOR")), shown["OU"]);
        EXPECT_EQ(filter.DBCtrlGrid1->shownText(0, QStringLiteral("VALOR1")), QStringLiteral("UM"));
        filter.B_OK->click();
    });
    filter.Filtro(&companies);
    ASSERT_TRUE(shownModal);
    ASSERT_TRUE(filter.OK);
    const QStringList filtered = statement + QStringList{kWhereMarker, QStringLiteral("WHERE "),
                                                         QStringLiteral("  \"RAZAO_SOCIAL\" LIKE '%UM%'"),
                                                         QStringLiteral("OR  \"CODIGO_EMPRESA\" = 1")};
    EXPECT_EQ(companies.sql().lines(), filtered);
    EXPECT_EQ(companies.recordCount(), 1);
}

// The error dialog's own caption, a database error that the engine reports (another session
// holds the write lock past the busy timeout) and the "all companies" name follow the
// language; the technical text keeps the engine's code for support.
TEST_P(Languages, TheErrorDialogAndTheDatabasesMessagesShowTheLanguage) {
    const bool spanish = GetParam() == ui::Spanish;
    language(GetParam());
    EXPECT_EQ(CompanyName(0), spanish ? QStringLiteral("<Todas>") : QStringLiteral("<All>"));
    TF_BoletimAbate& s = openBrowse();
    ASSERT_EQ(s.MainTable->recordCount(), 1);

    auto other = db::SqliteDriver::open(erp.path());
    other->startTransaction();
    erp.driver().setBusyTimeout(200);
    ui::setExceptionHandler([](const std::exception& e) { F_Erro->Translate(nullptr, e); });
    QString message, caption;
    ui::testing::onNextModal([&](ui::Form& form) {
        message = F_Erro->Memo1->toPlainText();
        if (auto* label = F_Erro->findChild<QLabel*>(QStringLiteral("pictureCaption"))) caption = label->text();
        form.close();
    });
    ui::testing::queueAnswer(ui::ModalResult::Yes);
    s.B_Exclui->click();
    other->rollback();
    erp.driver().setBusyTimeout(10000);

    EXPECT_TRUE(F_Erro->sMensagemTecnica.startsWith(QLatin1String("ORA-00054"))) << F_Erro->sMensagemTecnica.toStdString();
    EXPECT_EQ(message, spanish ? QStringLiteral("La base de datos está ocupada con la grabación de otro usuario. "
                                                "Espere unos instantes e inténtelo de nuevo.")
                               : QStringLiteral("The database is busy saving another user's changes. Wait a moment and "
                                                "try again."));
    EXPECT_EQ(caption, spanish ? QStringLiteral("Mensaje") : QStringLiteral("Message"));
    EXPECT_EQ(s.MainTable->recordCount(), 1);

    // An error the server does not know: the general sentence in the language, the engine's
    // first line under it as it came.
    ui::testing::onNextModal([&](ui::Form& form) {
        message = F_Erro->Memo1->toPlainText();
        form.close();
    });
    const QString busy = F_Erro->sMensagemTecnica;
    F_Erro->Translate(nullptr, core::Error(QStringLiteral("ORA-04091: table T is mutating\nORA-06512: at line 3")));
    EXPECT_EQ(message, (spanish ? QStringLiteral("Se produjo un error no previsto. Informe al soporte técnico el mensaje siguiente:")
                                : QStringLiteral("An unexpected error occurred. Report the message below to technical support:")) +
                           QStringLiteral("\nORA-04091: table T is mutating"));

    // Portuguese again: the same error reads as the table holds it.
    language(ui::Portuguese);
    EXPECT_EQ(CompanyName(0), QStringLiteral("<Todas>"));
    ui::testing::onNextModal([&](ui::Form& form) {
        message = F_Erro->Memo1->toPlainText();
        form.close();
    });
    F_Erro->Translate(nullptr, core::Error(busy));
    EXPECT_EQ(message, QStringLiteral("O banco de dados está ocupado com a gravação de outro usuário. Aguarde alguns "
                                      "instantes e tente novamente."));
}

INSTANTIATE_TEST_SUITE_P(SpanishAndEnglish, Languages, ::testing::Values(int(ui::Spanish), int(ui::English)),
                         [](const auto& info) { return info.param == ui::Spanish ? "Spanish" : "English"; });
