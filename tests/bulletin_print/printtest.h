#pragma once
// Common ground of the bulletin-print tests: the browse screen over a small ERP database,
// the pre-printed document caught on its way to the preview, the graphical report caught
// in its preview and written to a PDF.
#include <QDir>

#include "support/bulletintest.h"
#include "framework/preview.h"
#include "framework/textpreview.h"
#include "platform/report/render.h"
#include "support/tempdir.h"

class PrintTest : public BulletinTest {
protected:
    testsupport::TempDir tmp;

    void SetUp() override {
        BulletinTest::SetUp();
        erp->exec(QStringLiteral(
            "UPDATE \"KAVRO_FIS.EMPRESA\" SET ENDERECO = 'RUA DAS ACÁCIAS', NUMERO = '120', CIDADE = ' BARRETOS ',"
            " CAE = '151', CNAE = '1011-2/01', CGC = '12345678000190', INSCRICAO_ESTADUAL = '123.456.789.110',"
            " PORTARIA_CAT = 42, ANO_PORTARIA_CAT = 2003 WHERE CODIGO_EMPRESA = 1"));
    }

    void TearDown() override {
        setTextDocumentSink({});
        BulletinTest::TearDown();
    }

    void setExits(qint64 bulletin, double emPe, const QString& d1, double q1, const QString& d2, double q2) {
        erp->exec(QStringLiteral("UPDATE \"KAVRO_PEC.BOLETIM_ABATE\" SET QTDE_SAIDA_EMPE = ?1, DESCRICAO_SAIDA1 = ?2,"
                                 " QUANTIDADE_SAIDA1 = ?3, DESCRICAO_SAIDA2 = ?4, QUANTIDADE_SAIDA2 = ?5"
                                 " WHERE ID_BOLETIM_ABATE = ?6"),
                  {emPe, d1, q1, d2, q2, bulletin});
    }

    // Puts the list on `bulletin` of `day` and presses "Imprimir &Boletim".
    void pressPrint(qint64 bulletin) {
        load(day);
        ASSERT_TRUE(screen->MainTable->locate(QStringLiteral("ID_BOLETIM_ABATE"), {bulletin}));
        screen->B_ImprimeBoletim->click();
    }

    // The pre-printed pages of `bulletin` ("Imprime Layout Formulário" cleared).
    std::vector<textprint::Page> printPreprinted(qint64 bulletin) {
        std::vector<textprint::Page> pages;
        int closed = 0;
        setTextDocumentSink([&](const textprint::TextDocument& d) {
            ++closed;
            EXPECT_FALSE(d.isOpen());
            pages = d.pages();
            const QString dir = qEnvironmentVariable("KAVRO_SCREENSHOT_DIR");
            if (!dir.isEmpty()) {
                QDir().mkpath(dir);
                report::writePdf(textprint::toReportDocument(d, TextPrintSettings().paper),
                                 QStringLiteral("%1/formulario_%2.pdf").arg(dir).arg(bulletin));
            }
        });
        screen->CheckBox1->setChecked(false);
        pressPrint(bulletin);
        EXPECT_EQ(closed, 1);
        return pages;
    }

    struct Graphical {
        QString report;  // the layout shown
        QString pdf;     // its pages written by the preview
        int pages = 0;
    };
    // The graphical bulletin as the preview shows it ("Imprime Layout Formulário" ticked).
    Graphical printGraphical(qint64 bulletin, const QString& name = QStringLiteral("boletim")) {
        Graphical g;
        ui::testing::onNextModal([&](ui::Form& f) {
            auto* preview = qobject_cast<TF_Preview*>(&f);
            EXPECT_EQ(preview, F_Preview);
            if (preview) {
                preview->generateOnce();
                g.report = preview->document()->title;
                g.pages = preview->document()->pageCount();
                g.pdf = tmp.path(name + QStringLiteral(".pdf"));
                preview->savePdf(g.pdf);
            }
            f.close();
        });
        screen->CheckBox1->setChecked(true);
        pressPrint(bulletin);
        EXPECT_EQ(F_Preview, nullptr);  // released with the print
        keepPicture(g.pdf, name);
        return g;
    }

    // KAVRO_SCREENSHOT_DIR=<folder> keeps the PDFs the tests print.
    static void keepPicture(const QString& pdf, const QString& name) {
        const QString dir = qEnvironmentVariable("KAVRO_SCREENSHOT_DIR");
        if (dir.isEmpty() || pdf.isEmpty()) return;
        QDir().mkpath(dir);
        QFile::remove(dir + QLatin1Char('/') + name + QStringLiteral(".pdf"));
        QFile::copy(pdf, dir + QLatin1Char('/') + name + QStringLiteral(".pdf"));
    }
};
