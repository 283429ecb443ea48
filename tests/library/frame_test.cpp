// The library frame inside a host session: DBSync, the clock check, the error dialog and
// the session services, on a real ERP database.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QClipboard>

#include "bulletin_screens/boletimabate.h"
#include "plugin/datamodule.h"
#include "plugin/erro.h"
#include "plugin/library.h"
#include "session/services.h"
#include "oradialect/dialect.h"
#include "platform/core/error.h"
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/sqlite_driver.h"
#include "platform/ui/lang.h"
#include "platform/ui/input.h"
#include "platform/ui/testing.h"
#include "support/erpfixture.h"

namespace {

// Gives each test its own ERP database with company 1 and a loaded library. The tests reach the
// library through globals such as DataModule_Library and F_Erro without creating them, so
// frame::load() has to run before a test body does.
class FrameTest : public testing::Test {
protected:
    void SetUp() override {
        ui::testing::reset();
        // What the UI test layer reports as a failure fails the running test instead of being
        // lost.
        ui::testing::setFailureHandler([](const QString& what) { ADD_FAILURE() << what.toStdString(); });
        erp.addCompany({.code = 1, .uf = "SP", .name = QStringLiteral("Frigorífico São José")});
        frame::load();
    }
    void TearDown() override {
        // erp is a member and is destroyed after TearDown, so the library is shut down while the
        // connection it was given still exists.
        frame::libExit();
        ui::testing::reset();
    }
    // Session rows as the host leaves them: name, value (null for an invalid QVariant), position.
    void sessionRow(const QString& name, const QVariant& value, int position) {
        // The quotes make the dotted name a single SQLite identifier, not a schema and a table.
        erp.exec("INSERT INTO \"KAVRO.KAVRO_SESSION\" (NAME, C_VALUE, N_VALUE) VALUES (?1, ?2, ?3)",
                 {name, value, position});
    }
    QStringList params() { return DataModule_Library->Database1->params(); }
    int language() { return DataModule_Library->siLangDispatcher_Main->activeLanguage(); }

    testsupport::ErpFixture erp;
};

TEST_F(FrameTest, DBSyncReadsAndConsumesTheSessionRows) {
    sessionRow("*BDE*SERVER NAME", "planta", 1);
    sessionRow("*BDE*LANGUAGE", "3", 2);
    // The marker is cut out wherever it stands in the name, so this row becomes XY=xy.
    sessionRow("*BDE*X*BDE*Y", "xy", 3);
    sessionRow("*BDE*EMPTY", QVariant(), 4);
    sessionRow("*BDE*LANGUAGE", "2", 5);  // same name again: the first read wins
    sessionRow("OTHER", "kept", 6);
    frame::dbSync(&erp.connection());
    // A null value leaves the right side empty, and the repeated LANGUAGE stays in the list twice.
    EXPECT_EQ(params(), QStringList({"SERVER NAME=planta", "LANGUAGE=3", "XY=xy", "EMPTY=", "LANGUAGE=2"}));
    // 3 comes from the row at position 2; the 2 at position 5 does not replace it.
    EXPECT_EQ(language(), 3);
    EXPECT_TRUE(DataModule_Library->Database1->isAttached());
    // The rows read are deleted, so they serve one call. OTHER lacks the marker and is the one row
    // left.
    EXPECT_EQ(erp.count("KAVRO.KAVRO_SESSION", "NAME LIKE '*BDE*%'"), 0);
    EXPECT_EQ(erp.count("KAVRO.KAVRO_SESSION"), 1);

    // A second call finds no rows: empty parameters, Portuguese.
    frame::dbSync(&erp.connection());
    EXPECT_TRUE(params().isEmpty());
    EXPECT_EQ(language(), 1);
}

TEST_F(FrameTest, LanguageFallsBackToPortuguese) {
    // Text that is no number, empty text and a number that is not accepted all give 1. dbSync
    // consumes the row, so no pass sees the value of the pass before.
    for (const char* value : {"abc", "", "7"}) {
        sessionRow("*BDE*LANGUAGE", QString::fromLatin1(value), 1);
        frame::dbSync(&erp.connection());
        EXPECT_EQ(language(), 1) << value;
    }
}

TEST_F(FrameTest, DBSyncRefusesAHandleThatIsNotAConnection) {
    int notAConnection = 0;
    // The call compiles with the address of an int, so dbSync has to find out at run time that it
    // is no connection, and throw.
    EXPECT_THROW(frame::dbSync(&notAConnection), core::Error);
    sessionRow("*BDE*LANGUAGE", "2", 1);
    frame::dbSync(&erp.connection());  // the library stays usable
    EXPECT_EQ(language(), 2);
}

TEST(ClockCheck, ThreeHoursEitherWayStillAgree) {
    const QDateTime server(QDate(2025, 3, 15), QTime(12, 0));
    struct Case {
        int seconds;
        bool agree;
    };
    // The limit is three hours, inclusive, in both directions: 10800 seconds agree with either
    // sign, while -10801 and 10860 do not.
    const Case cases[] = {{-(2 * 3600 + 59 * 60), true}, {3 * 3600 + 60, false}, {3 * 3600, true},
                          {-3 * 3600, true},              {-(3 * 3600 + 1), false}, {0, true}};
    for (const auto& c : cases)
        EXPECT_EQ(frame::clocksAgree(server, server.addSecs(c.seconds)), c.agree) << c.seconds;
}

TEST_F(FrameTest, ModalOpeningRefusesADistantServerClock) {
    frame::dbSync(&erp.connection());
    // The gap is 10860 seconds, a minute over the limit. It is added to the current time at each
    // reading, so the time the test takes does not close it.
    erp.driver().dialect().setClock([] { return QDateTime::currentDateTime().addSecs(3 * 3600 + 60); });
    ui::testing::queueAnswer(ui::ModalResult::Ok);
    int modals = 0;
    ui::testing::onNextModal([&](ui::Form& f) {
        ++modals;
        f.close();
    });
    frame::showBulletinScreen(true);
    const auto boxes = ui::testing::takeMessageBoxes();
    // ASSERT ends the test here if no box came, because boxes[0] would then read past the list.
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].text, QString("Data/hora do servidor é muito diferente do computador local."));
    EXPECT_EQ(modals, 0);                 // the screen was never shown
    EXPECT_EQ(F_BoletimAbate, nullptr);   // and is gone
    // The modal hook was not used and refers to the local counter, so it is dropped before the
    // test body ends. The reset in TearDown would come only after libExit.
    ui::testing::reset();
}

TEST_F(FrameTest, ErrorDialogShowsTheServerMessageAndCopiesBoth) {
    frame::dbSync(&erp.connection());
    int shown = 0;
    ui::testing::onNextModal([&](ui::Form& f) {
        ++shown;
        f.setModalResult(ui::ModalResult::Ok);
    });
    // Translate shows the dialog and returns once it is closed, so the hook that closes it must be
    // in place first. A hook serves one window, hence another one for the second error below.
    F_Erro->Translate(nullptr, core::Error("ORA-00001: unique constraint (KAVRO_PEC.PK_X) violated"));
    EXPECT_EQ(shown, 1);
    const QString user = F_Erro->Memo1->toPlainText();
    EXPECT_FALSE(user.isEmpty());
    EXPECT_FALSE(user.contains("ORA-00001"));  // the user reads the server's words
    EXPECT_EQ(F_Erro->sMensagemTecnica, QString("ORA-00001: unique constraint (KAVRO_PEC.PK_X) violated"));

    ui::testing::onNextModal([](ui::Form& f) { f.setModalResult(ui::ModalResult::Ok); });
    F_Erro->Translate(nullptr, core::Error("something unknown\nsecond line"));
    F_Erro->Copiarinformaestcnicas1Click();
    const QString copied = QApplication::clipboard()->text();
    QString memo;
    // The copy ends each memo line with CR LF, the last one included, and then adds two more line
    // ends. The technical text goes in as it is, so the line feed inside it stays a bare one.
    for (const QString& l : F_Erro->Memo1->toPlainText().split('\n')) memo += l + "\r\n";
    EXPECT_EQ(copied, "****** Mensagem Exibida ******\r\n" + memo + "\r\n\r\n" +
                          "****** Mensagem Técnica ******\r\nsomething unknown\nsecond line\r\n");
}

// A refused input is shown as it names the field; its technical text stays for support.
TEST_F(FrameTest, ErrorDialogShowsAnInputRefusalAsItIs) {
    frame::dbSync(&erp.connection());
    ui::testing::onNextModal([](ui::Form& f) { f.setModalResult(ui::ModalResult::Ok); });
    // The first text is for the user and reaches Memo1 unchanged; the second is the technical one.
    F_Erro->Translate(nullptr, ui::InputError(QStringLiteral("Quantidade: \"abc\" não é um número."),
                                              QStringLiteral("'abc' is not a valid floating point value for field 'QUANTIDADE'")));
    EXPECT_EQ(F_Erro->Memo1->toPlainText(), QStringLiteral("Quantidade: \"abc\" não é um número."));
    EXPECT_EQ(F_Erro->sMensagemTecnica, QStringLiteral("'abc' is not a valid floating point value for field 'QUANTIDADE'"));
}

TEST_F(FrameTest, AccountingErrorsListTheInconsistenciesInstead) {
    frame::dbSync(&erp.connection());
    // Nothing recorded: no dialog at all, and the clean-up still runs.
    int shown = 0;
    ui::testing::onNextModal([&](ui::Form& f) {
        ++shown;
        f.close();
    });
    // This kind of error leaves the stored technical text alone, so the old value is kept to
    // compare with rather than assumed empty.
    const QString before = F_Erro->sMensagemTecnica;
    F_Erro->Translate(nullptr, core::Error("ORA-20001: período contábil fechado CTB_ONLINE"));
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(F_Erro->sMensagemTecnica, before);
    EXPECT_EQ(erp.count("KAVRO_FIS.INCONSISTENCIA_CONTABILIZACAO"), 0);
    // Drops the hook that found no dialog, so that the one set next is the only one waiting.
    ui::testing::reset();

    // The marker is case-sensitive: a lower-case one is an ordinary error.
    ui::testing::onNextModal([&](ui::Form& f) {
        ++shown;
        f.setModalResult(ui::ModalResult::Ok);
    });
    F_Erro->Translate(nullptr, core::Error("ctb_online is not the marker"));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(F_Erro->sMensagemTecnica, QString("ctb_online is not the marker"));
}

TEST_F(FrameTest, SessionServices) {
    frame::dbSync(&erp.connection());
    EXPECT_EQ(CurrentCompany().toInt(), 1);
    // Zero and negative codes stand for all companies; a positive code that no company has, such
    // as 99, gives an empty name.
    EXPECT_EQ(CompanyName(0), QString("<Todas>"));
    EXPECT_EQ(CompanyName(-1), QString("<Todas>"));
    // SetUp stored the name in mixed case; it comes back in capitals, accented letters included.
    EXPECT_EQ(CompanyName(1), QString("FRIGORÍFICO SÃO JOSÉ"));
    EXPECT_EQ(CompanyName(99), QString());
    EXPECT_FALSE(CompanyLogo().has_value());  // no logo, and no error either
    // Only a bitmap is a logo; other pictures and broken data give nothing, without an error.
    const auto stored = [](const char* format) {
        QImage img(4, 3, QImage::Format_RGB32);
        img.fill(Qt::red);
        QBuffer buf;
        buf.open(QIODevice::WriteOnly);
        img.save(&buf, format);
        return buf.data();
    };
    // The last entry begins with BM, the signature of a BMP file, but cannot be decoded, so a
    // check of the first two bytes would not be enough.
    const struct {
        QByteArray data;
        bool logo;
    } logos[] = {{stored("BMP"), true}, {stored("PNG"), false}, {QByteArray("BM not a picture"), false}};
    for (const auto& l : logos) {
        // The logo changes between calls within one session, so CompanyLogo has to read it afresh
        // each time.
        erp.exec("UPDATE \"KAVRO_FIS.EMPRESA\" SET LOGOTIPO = ?1 WHERE CODIGO_EMPRESA = 1", {l.data});
        const auto logo = CompanyLogo();
        ASSERT_EQ(logo.has_value(), l.logo) << l.data.left(8).toHex().toStdString();
        if (logo) {
            EXPECT_EQ(logo->size(), QSize(4, 3));
        }
    }

    // Blanks around the name are ignored: both spellings draw from the same sequence, so the
    // second value is one higher.
    const double a = NextSequenceValue("  KAVRO_PEC.SQ_REL_BOLETIM_ABATE ");
    EXPECT_EQ(NextSequenceValue("KAVRO_PEC.SQ_REL_BOLETIM_ABATE"), a + 1);
    try {
        // The call has to throw, with the trimmed name in its message; the next line is reached
        // only if it did not.
        NextSequenceValue("  KAVRO_PEC.SQ_NAO_EXISTE ");
        ADD_FAILURE() << "a missing sequence gave a value";
    } catch (const core::Error& e) {
        EXPECT_EQ(e.message(), QString("Sequence KAVRO_PEC.SQ_NAO_EXISTE não existe!"));
    }
    const QDateTime server = ServerDateTime();
    EXPECT_LT(std::abs(server.secsTo(QDateTime::currentDateTime())), 5);
    EXPECT_EQ(IfThenVariant(true, 1, 2).toInt(), 1);
    EXPECT_EQ(IfThenVariant(false, 1, 2).toInt(), 2);
}

TEST_F(FrameTest, QueryHasChangesComparesTextForms) {
    frame::dbSync(&erp.connection());
    erp.addBulletin({.day = QDate(2025, 3, 5)});
    db::Query q;
    q.setCachedUpdates(true);
    q.sql().add("SELECT ID_BOLETIM_ABATE, DESCRICAO_SAIDA1, OBSERVACAO FROM KAVRO_PEC.BOLETIM_ABATE");
    q.open();
    // A null query counts as unchanged, and so does an open one that is not being edited.
    EXPECT_FALSE(QueryHasChanges(nullptr));
    EXPECT_FALSE(QueryHasChanges(&q));
    q.edit();
    q.fieldByName("DESCRICAO_SAIDA1").setAsString("");  // null to empty text: no change
    EXPECT_FALSE(QueryHasChanges(&q));
    q.fieldByName("DESCRICAO_SAIDA1").setAsString("MORTE");
    EXPECT_TRUE(QueryHasChanges(&q));
    // Puts the stored record back, so that the appended one is judged by its own values.
    q.cancel();
    q.append();
    EXPECT_FALSE(QueryHasChanges(&q));  // a new record with nothing filled
    q.fieldByName("DESCRICAO_SAIDA1").setAsString("X");
    EXPECT_TRUE(QueryHasChanges(&q));
    q.cancel();
    q.edit();
    q.fieldByName("OBSERVACAO").setAsString("memo");  // a large object shows its modified flag
    EXPECT_TRUE(QueryHasChanges(&q));
}

}  // namespace
