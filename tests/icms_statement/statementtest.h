#pragma once
// Common ground of the ICMS statement tests: the bulletin browse screen over a small ERP
// database (bulletintest.h) and its statement print, the pre-printed documents
// caught by the text sink and the report caught in its preview.
#include <QFile>
#include <memory>
#include <vector>

#include "support/bulletintest.h"
#include "framework/preview.h"
#include "framework/textpreview.h"
#include "bulletin_core/readers.h"
#include "bulletin_print/prints.h"
#include "platform/report/document.h"
#include "platform/report/render.h"
#include "platform/textprint/pagepicture.h"
#include "support/tempdir.h"

class StatementTest : public BulletinTest {
protected:
    testsupport::TempDir tmp;
    std::vector<textprint::TextDocument> printed;  // documents closed since the last print

    void SetUp() override {
        BulletinTest::SetUp();
        erp->exec(QStringLiteral("UPDATE \"KAVRO_FIS.EMPRESA\" SET ENDERECO = ?1, NUMERO = ?2, CNAE = ?3, CGC = ?4,"
                                 " INSCRICAO_ESTADUAL = ?5 WHERE CODIGO_EMPRESA = 1"),
                  {QStringLiteral("RUA DAS PALMEIRAS"), QStringLiteral("100"), QStringLiteral("1011-2/01"),
                   QStringLiteral("12345678000190"), QStringLiteral("123.456.789.110")});
        setTextDocumentSink([this](const textprint::TextDocument& d) { printed.push_back(d); });
    }

    void TearDown() override {
        setTextDocumentSink({});
        BulletinTest::TearDown();
    }

    // The screen shown and loaded on `from`..`to`.
    TF_BoletimAbate& openOn(const QDate& from, const QDate& to) {
        openScreen();
        load(from, to);
        return *screen;
    }
    TF_BoletimAbate& openOn(const QDate& d) { return openOn(d, d); }

    // "Imprimir &Demonstrativo" on the pre-printed form: the text lines of its first page.
    QStringList printPreprinted() {
        screen->CheckBox1->setChecked(false);
        printed.clear();
        screen->B_ImprimeDemonstrativoClick();
        if (printed.size() != 1u) {
            ADD_FAILURE() << "documents printed: " << printed.size();
            return {};
        }
        keepPdf(printed.front());
        return textprint::textLines(printed.front().pages().front());
    }

    // "Imprimir &Demonstrativo" on the form layout: the report as its preview generated it,
    // also written to `pdfPath` when given.
    report::Document printFormLayout(const QString& pdfPath = {}) {
        screen->CheckBox1->setChecked(true);
        report::Document doc;
        bool shown = false;
        ui::testing::onNextModal([&](ui::Form& f) {
            auto* preview = qobject_cast<TF_Preview*>(&f);
            if (!preview) {
                ADD_FAILURE() << "not the report preview";
                f.close();
                return;
            }
            shown = true;
            EXPECT_EQ(F_Preview, preview);
            EXPECT_EQ(preview->owner(), screen);
            preview->generateOnce();
            doc = *preview->document();
            if (!pdfPath.isEmpty()) preview->savePdf(pdfPath);
            f.close();
        });
        screen->B_ImprimeDemonstrativoClick();
        EXPECT_TRUE(shown);
        EXPECT_EQ(F_Preview, nullptr);
        return doc;
    }

    // Every text the report's pages show, in order.
    static QStringList texts(const report::Document& doc) {
        QStringList out;
        for (const auto& page : doc.pages)
            for (const auto& item : page.items)
                if (const auto* t = std::get_if<report::TextItem>(&item)) out << t->text;
        return out;
    }

    // KAVRO_REPORT_KEEP=<folder> keeps the pre-printed pages as a PDF named after the test.
    static void keepPdf(const textprint::TextDocument& doc) {
        const QString keep = qEnvironmentVariable("KAVRO_REPORT_KEEP");
        if (keep.isEmpty()) return;
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        report::writePdf(textprint::toReportDocument(doc, TextPrintSettings().paper), keep + QLatin1Char('/') +
                                                               QString::fromLatin1(info->test_suite_name()) +
                                                               QLatin1Char('_') + QString::fromLatin1(info->name()) +
                                                               QStringLiteral("_preimpresso.pdf"));
    }

    // The number of statement rows stored for a bulletin.
    qint64 storedRows(qint64 bulletin) {
        return erp->count(QStringLiteral("KAVRO_PEC.REL_DEMONSTRATIVO_ICMS"), QStringLiteral("ID_BOLETIM_ABATE = ?1"),
                          {bulletin});
    }
};

// A line of the pre-printed form as expected: texts starting at a column (left) or ending on
// it (right, condensed: a one-character text one column before it).
class FormLine {
public:
    FormLine& left(int column, const QString& text) { return put(column, text); }
    FormLine& right(int column, const QString& text) {
        const int n = static_cast<int>(text.size());
        return put(n == 1 ? column - 1 : column - n + 1, text);
    }
    QString text() const {
        QString s = line_;
        while (s.endsWith(u' ')) s.chop(1);
        return s;
    }

private:
    FormLine& put(int start, const QString& text) {
        const int end = start - 1 + static_cast<int>(text.size());
        if (line_.size() < end) line_ += QString(end - line_.size(), u' ');
        line_.replace(start - 1, text.size(), text);
        return *this;
    }
    QString line_;
};
