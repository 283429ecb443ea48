// Reports reached from screens on an ERP database: the browse base's print button lists a
// grid wider than a portrait page, and the inconsistency dialog prints its rows. Both run
// without any window: the listing's preview goes to the preview sink, printing to a PDF.
#include "plugin/inconsistencia.h"
#include "plugin/library.h"
#include "framework/entrygrid5.h"
#include "framework/listing.h"
#include "platform/report/render.h"
#include "reportstest.h"
#include "support/erpfixture.h"

namespace {

constexpr double kMargin = 10;

// A browse screen whose grid is wider than a portrait page: with the 10 pixels between
// columns, the observation column ends at 991 (landscape), the second quantity would end at
// 1301 (past even the landscape band, 1047) and is left out, the year after it fits at 1041.
class WideBrowse : public TF_EntryGrid5 {
public:
    explicit WideBrowse(TF_Listagem5::GridKind kind) {
        setWindowTitle(QStringLiteral("Boletins Teste"));
        MainTable->sql().setLines({"SELECT ID_BOLETIM_ABATE, NUMERO, DATA, DESCRICAO_SAIDA1, OBSERVACAO,",
                                   "QUANTIDADE_SAIDA1, ANO FROM KAVRO_PEC.BOLETIM_ABATE ORDER BY NUMERO"});
        grid = new ui::DBGrid(ClientArea);
        grid->setDataSource(DS_MainTable);
        grid->setColumns({gridColumn("ID_BOLETIM_ABATE", "Id", 100), gridColumn("NUMERO", "Número", 80), gridColumn("DATA", "Data", 120),
                          gridColumn("DESCRICAO_SAIDA1", "Saída", 300), gridColumn("OBSERVACAO", "Observação", 350),
                          gridColumn("QUANTIDADE_SAIDA1", "Quantidade", 300), gridColumn("ANO", "Ano", 40)});
        clientLayout()->addWidget(grid);
        (kind == TF_Listagem5::GridKind::Grid ? Grid : cxGridTV) = grid;
    }
    ui::DBGrid* grid;
};

class ScreenReportsTest : public ReportsTest {
protected:
    testsupport::ErpFixture erp;

    void SetUp() override {
        ReportsTest::SetUp();
        reportout::setProductNameLine(QStringLiteral("Produto Teste"));
        erp.addCompany({.code = 1, .name = QStringLiteral("Frigorífico Modelo")});
        frame::load();
        frame::dbSync(&erp.connection());
    }
    void TearDown() override {
        reportout::setPreviewSink({});
        reportout::setProductNameLine({});
        frame::libExit();
        ReportsTest::TearDown();
    }
};

TEST_F(ScreenReportsTest, BrowsePrintListsAGridWiderThanAPortraitPage) {
    const qint64 id = erp.addBulletin({.day = QDate(2025, 3, 5), .number = 7});
    erp.exec("UPDATE \"KAVRO_PEC.BOLETIM_ABATE\" SET DESCRICAO_SAIDA1 = 'MORTE', QUANTIDADE_SAIDA1 = 3,"
             " OBSERVACAO = 'obs' WHERE ID_BOLETIM_ABATE = ?1",
             {id});
    struct Case {
        TF_Listagem5::GridKind kind;
        const char* name;
        bool textRight;  // the table views right-justify texts as well
    };
    const Case cases[] = {{TF_Listagem5::GridKind::Grid, "grid", false},
                          {TF_Listagem5::GridKind::TableView, "table view", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString pdfName;
        const QString path = tmp.path(QStringLiteral("browse.pdf"));
        reportout::setPreviewSink([&](const report::Document& doc, const QString& name) {
            pdfName = name;
            report::writePdf(doc, path);
        });
        WideBrowse b(c.kind);
        b.show();
        ASSERT_TRUE(b.B_Print->isEnabled());
        b.B_Print->click();
        EXPECT_EQ(pdfName, QStringLiteral("Listagem Boletins Teste.pdf"));
        EXPECT_TRUE(qApp->findChildren<TF_Listagem5*>().isEmpty());  // destroyed afterwards
        const auto pdf = read(path);
        ASSERT_EQ(pdf.pages.size(), 1u);
        EXPECT_NEAR(pdf.pages[0].width(), 297, 0.5);
        EXPECT_NEAR(pdf.find(QStringLiteral("Teste")).xMax, 297 - kMargin, kTol);
        EXPECT_EQ(pdf.count(QStringLiteral("Quantidade")), 0);
        EXPECT_NEAR(pdf.find(QStringLiteral("Ano")).xMax, kMargin + px(1041), kTol);  // numbers right
        EXPECT_NEAR(pdf.find(QStringLiteral("2025")).xMax, kMargin + px(1041), kTol);
        const auto morte = pdf.find(QStringLiteral("MORTE"));
        if (c.textRight) {
            EXPECT_NEAR(morte.xMax, kMargin + px(631), kTol);
        } else {
            EXPECT_NEAR(morte.xMin, kMargin + px(331), kTol);
        }
        EXPECT_NEAR(pdf.find(QStringLiteral("Emissão:")).xMin, kMargin + px(393 + 328), kTol);
        b.close();
    }
}

TEST_F(ScreenReportsTest, InconsistencyDialogPrintsTheWholeDescriptions) {
    QString longText;
    for (int i = 0; i < 40; ++i) longText += QStringLiteral("lançamento%1 ").arg(i);
    longText += QStringLiteral("FIM");
    ASSERT_GT(longText.size(), 250);
    erp.insert("KAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO",
               {{"CODIGO_EMPRESA", 1}, {"DATA", QDate(2025, 3, 15)}, {"CHAVE", 4711}, {"ESPECIE", "NFE"},
                {"DOCUMENTO", "123"}, {"DESCRICAO_ERRO", longText}});
    TF_ProcessarContabilizacaoInconsistencia dialog;
    ASSERT_TRUE(dialog.Q_Inconsistencia->isActive());
    EXPECT_EQ(dialog.Q_Inconsistencia->fieldByName("DESCRICAO").asString(), longText.left(250));  // the grid's
    const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(dialog.sPeriodoContabil, today + QStringLiteral(" a ") + today);

    const QString path = tmp.path(QStringLiteral("inconsistencias.pdf"));
    int dialogs = 0;
    printToPdf(path, &dialogs);
    dialog.B_Imprime->click();
    EXPECT_EQ(dialogs, 1);
    const auto pdf = read(path);
    ASSERT_EQ(pdf.pages.size(), 1u);
    const QString text = pdf.pageText(1);
    EXPECT_TRUE(text.contains(QStringLiteral("Empresa: FRIGORÍFICO MODELO"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Período: ") + today + QStringLiteral(" a ") + today));
    EXPECT_TRUE(text.contains(QStringLiteral("lançamento39 FIM")));  // past the grid's 250 characters
    EXPECT_GT(pdf.find(QStringLiteral("FIM")).yMin, pdf.find(QStringLiteral("NFE")).yMin + 3);  // the row grew
}

}  // namespace
