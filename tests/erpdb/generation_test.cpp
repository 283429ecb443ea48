// GERAR_BOLETIM_ABATE: which bulletins a day gets, how they are numbered, and that a
// second generation creates nothing.
#include <gtest/gtest.h>

#include "erpdb/erpdb.h"
#include "platform/core/error.h"
#include "platform/db/sqlite_driver.h"
#include "support/erpfixture.h"

using testsupport::ErpFixture;

namespace {

struct Made {
    QString day;
    qint64 group;
    int number, year;
    QVariant grouped;
    QString kind;
};

QList<Made> bulletins(ErpFixture& erp) {
    QList<Made> out;
    for (const QVariantList& r : erp.rows("SELECT DATA, ID_GRUPO_ESPECIE, NUMERO, ANO,"
                                          " AGRUPADO_GRUPO_ESPECIE, TIPO_ABATE FROM \"KAVRO_PEC.BOLETIM_ABATE\""
                                          " ORDER BY ID_BOLETIM_ABATE"))
        out << Made{r[0].toDateTime().toString(QStringLiteral("yyyy-MM-dd")), r[1].toLongLong(), r[2].toInt(), r[3].toInt(), r[4], r[5].toString()};
    return out;
}

void buy(ErpFixture& erp, const QDate& day, qint64 species, const QString& kind = "P", qint64 company = 1) {
    erp.addPurchase({.company = company, .day = day, .kind = kind, .items = {{.species = species}}});
}

}  // namespace

// Grouped: one bulletin per species group slaughtered that day, each group numbered on
// from its own last bulletin of the year, back to 1 in a new year.
TEST(ErpGeneration, NumbersPerGroupAcrossTheYearBoundary) {
    ErpFixture erp;
    erp.addCompany({});
    erp.addBulletin({.day = QDate(2024, 12, 20), .number = 57, .group = ErpFixture::kBovinos});
    // Another company's and another kind's series do not count.
    erp.addCompany({.code = 2});
    erp.addBulletin({.company = 2, .day = QDate(2024, 12, 20), .number = 80});
    erp.addBulletin({.day = QDate(2024, 12, 20), .number = 90, .kind = "T"});
    buy(erp, QDate(2024, 12, 30), ErpFixture::kBoi);
    buy(erp, QDate(2024, 12, 30), ErpFixture::kBufalo);
    buy(erp, QDate(2024, 12, 31), ErpFixture::kVaca);
    buy(erp, QDate(2025, 1, 2), ErpFixture::kBufalo);
    buy(erp, QDate(2025, 1, 2), ErpFixture::kBoi);
    buy(erp, QDate(2025, 1, 3), ErpFixture::kBufalo);
    for (const QDate& d : {QDate(2024, 12, 30), QDate(2024, 12, 31), QDate(2025, 1, 2), QDate(2025, 1, 3)})
        erp.session().gerarBoletimAbate(d, 1, 1, "P");

    const QList<Made> got = bulletins(erp).mid(3);
    const QList<Made> expected = {
        {"2024-12-30", ErpFixture::kBovinos, 58, 2024, 1, "P"},
        {"2024-12-30", ErpFixture::kBubalinos, 1, 2024, 1, "P"},
        {"2024-12-31", ErpFixture::kBovinos, 59, 2024, 1, "P"},
        {"2025-01-02", ErpFixture::kBovinos, 1, 2025, 1, "P"},
        {"2025-01-02", ErpFixture::kBubalinos, 1, 2025, 1, "P"},
        {"2025-01-03", ErpFixture::kBubalinos, 2, 2025, 1, "P"},
    };
    ASSERT_EQ(got.size(), expected.size());
    for (int i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].day, expected[i].day) << i;
        EXPECT_EQ(got[i].group, expected[i].group) << i;
        EXPECT_EQ(got[i].number, expected[i].number) << i;
        EXPECT_EQ(got[i].year, expected[i].year) << i;
        EXPECT_EQ(got[i].grouped.toInt(), 1) << i;
        EXPECT_EQ(got[i].kind, expected[i].kind) << i;
    }
}

// Not grouped: one bulletin for the whole day, numbered across groups.
TEST(ErpGeneration, OneBulletinPerDayWithoutGrouping) {
    ErpFixture erp;
    erp.addCompany({});
    buy(erp, QDate(2025, 3, 5), ErpFixture::kBufalo);
    buy(erp, QDate(2025, 3, 5), ErpFixture::kVaca);
    buy(erp, QDate(2025, 3, 6), ErpFixture::kBufalo);
    EXPECT_EQ(erp.session().gerarBoletimAbate(QDate(2025, 3, 5), 1, 0, "P"), 1);
    EXPECT_EQ(erp.session().gerarBoletimAbate(QDate(2025, 3, 6), 1, 0, "P"), 1);
    const QList<Made> got = bulletins(erp);
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got[0].group, ErpFixture::kBovinos);  // the lowest group slaughtered
    EXPECT_EQ(got[0].number, 1);
    EXPECT_EQ(got[0].grouped.toInt(), 0);
    EXPECT_EQ(got[1].group, ErpFixture::kBubalinos);
    EXPECT_EQ(got[1].number, 2);
}

TEST(ErpGeneration, GeneratingADayTwiceCreatesNothingTwice) {
    ErpFixture erp;
    erp.addCompany({});
    buy(erp, QDate(2025, 3, 5), ErpFixture::kBoi);
    EXPECT_EQ(erp.session().gerarBoletimAbate(QDate(2025, 3, 5), 1, 1, "P"), 1);
    EXPECT_EQ(erp.session().gerarBoletimAbate(QDate(2025, 3, 5), 1, 1, "P"), 0);
    // The whole day is covered: an ungrouped request adds nothing either.
    EXPECT_EQ(erp.session().gerarBoletimAbate(QDate(2025, 3, 5), 1, 0, "P"), 0);
    // A group slaughtered after the first generation gets its bulletin.
    buy(erp, QDate(2025, 3, 5), ErpFixture::kBufalo);
    EXPECT_EQ(erp.session().gerarBoletimAbate(QDate(2025, 3, 5), 1, 1, "P"), 1);
    EXPECT_EQ(erp.count("KAVRO_PEC.BOLETIM_ABATE"), 2);
    // A day generated without grouping takes no grouped bulletins later.
    buy(erp, QDate(2025, 3, 6), ErpFixture::kBoi);
    EXPECT_EQ(erp.session().gerarBoletimAbate(QDate(2025, 3, 6), 1, 0, "P"), 1);
    buy(erp, QDate(2025, 3, 6), ErpFixture::kBufalo);
    EXPECT_EQ(erp.session().gerarBoletimAbate(QDate(2025, 3, 6), 1, 1, "P"), 0);
    EXPECT_EQ(erp.count("KAVRO_PEC.BOLETIM_ABATE"), 3);
}

TEST(ErpGeneration, KindsAreSeparateAndADayWithoutSlaughterIsRefused) {
    ErpFixture erp;
    erp.addCompany({});
    erp.addCompany({.code = 2});
    buy(erp, QDate(2025, 3, 5), ErpFixture::kBoi, "T");
    buy(erp, QDate(2025, 3, 6), ErpFixture::kBoi, "P", 2);
    EXPECT_EQ(erp.session().gerarBoletimAbate(QDate(2025, 3, 5), 1, 1, "T"), 1);
    struct Case {
        QVariant day, company, kind;
        const char* code;
    };
    const Case cases[] = {
        {QDate(2025, 3, 5), 1, "P", "ORA-20001"},   // only others' cattle that day
        {QDate(2025, 3, 6), 1, "P", "ORA-20001"},   // another company's slaughter
        {QDate(2025, 3, 7), 1, "T", "ORA-20001"},   // nothing at all
        {QDate(2025, 3, 5), 0, "P", "ORA-20001"},   // empty company list
        {QVariant(), 1, "P", "ORA-20002"},
        {QDate(2025, 3, 5), 1, "X", "ORA-20003"},
    };
    for (const Case& c : cases) {
        try {
            erp.session().gerarBoletimAbate(c.day, c.company, 1, c.kind);
            ADD_FAILURE() << "generated " << qPrintable(c.day.toString());
        } catch (const core::Error& e) {
            EXPECT_TRUE(e.message().startsWith(QLatin1String(c.code))) << qPrintable(e.message());
        }
    }
    EXPECT_EQ(erp.count("KAVRO_PEC.BOLETIM_ABATE"), 1);
    try {
        erp.session().gerarBoletimAbate(QDate(2025, 3, 7), 1, 1, "P");
    } catch (const core::Error& e) {
        // The user sees the routine's own Portuguese text.
        EXPECT_EQ(erp.session().mensagemErro(e.message()),
                  QStringLiteral("Não há abate próprio da empresa 1 em 07/03/2025 para gerar o boletim de abate."));
    }
}

// Entries that the bulletin does not list (cancelled settlement, another invoice type)
// still make a slaughter day when their purchase order was received and slaughtered.
TEST(ErpGeneration, SlaughterComesFromReceivedOrdersOrListedInvoices) {
    ErpFixture erp;
    erp.addCompany({});
    erp.addPurchase({.day = QDate(2025, 3, 5), .cancelled = 1, .entryType = "D"});
    erp.addPurchase({.day = QDate(2025, 3, 6), .items = {{.species = ErpFixture::kBufalo}}, .received = false});
    erp.addPurchase({.day = QDate(2025, 3, 7), .items = {{.species = ErpFixture::kBufalo}}, .cancelled = 1, .received = false});
    EXPECT_EQ(erp.session().gerarBoletimAbate(QDate(2025, 3, 5), 1, 1, "P"), 1);
    EXPECT_EQ(erp.session().gerarBoletimAbate(QDate(2025, 3, 6), 1, 1, "P"), 1);
    EXPECT_THROW(erp.session().gerarBoletimAbate(QDate(2025, 3, 7), 1, 1, "P"), core::Error);
}

// What a routine read inside a transaction that is then rolled back is not used later.
TEST(ErpGeneration, RowsReadInARolledBackTransactionAreNotKept) {
    ErpFixture erp;
    erp.addCompany({});
    buy(erp, QDate(2025, 3, 5), ErpFixture::kBoi);
    erp.driver().startTransaction();
    erp.exec("DELETE FROM \"KAVRO_PEC.RECEBIMENTO_GADO\"");
    erp.exec("UPDATE \"KAVRO_MAT.NOTA_ENTRADA\" SET TIPO = 'D'");
    // As far as this transaction sees, nothing was slaughtered that day.
    EXPECT_THROW(erp.session().gerarBoletimAbate(QDate(2025, 3, 5), 1, 1, "P"), core::Error);
    erp.driver().rollback();
    EXPECT_EQ(erp.session().gerarBoletimAbate(QDate(2025, 3, 5), 1, 1, "P"), 1);
}
