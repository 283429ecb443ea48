// RELATORIO_BOLETIM_ABATE and RELATORIO_DEMONST_ICMS against figures worked out by hand.
#include <gtest/gtest.h>

#include "erpdb/erpdb.h"
#include "platform/db/sqlite_driver.h"
#include "support/erpfixture.h"

using testsupport::ErpFixture;

namespace {

const QDate kDay(2025, 3, 5);

struct PrintedRow {
    QString locality, group, species;
    double heads, unit, value, weight, credit;
};

QList<PrintedRow> printedRows(ErpFixture& erp, qint64 bulletin) {
    QList<PrintedRow> out;
    for (const QVariantList& r : erp.rows(
             "SELECT LOCALIDADE_UF, DESCRICAO_ESPECIE_GRUPO, DESCRICAO_ESPECIE_GADO, QUANTIDADE, VALOR_UNITARIO,"
             " VALOR_TOTAL, PESO, VALOR_CREDITO FROM \"KAVRO_PEC.REL_BOLETIM_ABATE\" WHERE ID_BOLETIM_ABATE = ?1"
             " ORDER BY ID_REL_BOLETIM_ABATE",
             {bulletin}))
        out << PrintedRow{r[0].toString(), r[1].toString(), r[2].toString(), r[3].toDouble(), r[4].toDouble(),
                          r[5].toDouble(), r[6].toDouble(), r[7].toDouble()};
    return out;
}

void expectRows(const QList<PrintedRow>& got, const QList<PrintedRow>& expected) {
    ASSERT_EQ(got.size(), expected.size());
    for (int i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].locality, expected[i].locality) << i;
        EXPECT_EQ(got[i].group, expected[i].group) << i;
        EXPECT_EQ(got[i].species, expected[i].species) << i;
        EXPECT_DOUBLE_EQ(got[i].heads, expected[i].heads) << i;
        EXPECT_NEAR(got[i].unit, expected[i].unit, 1e-6) << i;
        EXPECT_NEAR(got[i].value, expected[i].value, 1e-6) << i;
        EXPECT_NEAR(got[i].weight, expected[i].weight, 1e-6) << i;
        EXPECT_NEAR(got[i].credit, expected[i].credit, 1e-6) << i << " " << qPrintable(got[i].species);
    }
}

using Purchase = ErpFixture::Purchase;

// The day of a plant in SP: entries from SP and from other states, and the entries no
// bulletin lists.
struct BulletinDay {
    ErpFixture erp;
    qint64 bulletin = 0;

    BulletinDay() {
        erp.addCompany({.code = 1, .uf = "SP"});
        erp.addCompany({.code = 2, .uf = "SP"});
        bulletin = erp.addBulletin({.day = kDay});
        erp.setSchedule(ErpFixture::kBoi, "MS", 10);
        erp.setSchedule(ErpFixture::kVaca, "GO", 20);
        erp.setSchedule(ErpFixture::kBoi, "MT", 10);

        // Same state.
        erp.addPurchase({.day = kDay, .items = {{.species = ErpFixture::kBoi, .heads = 10, .unitValue = 1000}}});
        erp.addPurchase({.day = kDay,
                         .items = {{.species = ErpFixture::kBoi, .heads = 5, .unitValue = 1200, .weight = 1300},
                                   {.species = ErpFixture::kVaca, .heads = 4, .unitValue = 800, .weight = 900}},
                         .entryRate = 7});
        erp.addPurchase({.day = kDay, .items = {{.species = ErpFixture::kBufalo, .heads = 3, .unitValue = 900}}});
        // Other states: an ordinary producer, whose invoices' ICMS less the schedule's
        // discount is the credit ...
        erp.addPurchase({.day = kDay, .farmUf = "MS",
                         .items = {{.species = ErpFixture::kBoi, .heads = 8, .unitValue = 1500}}});
        // ... a producer under special regime, whose undiscounted ICMS (150) is capped by
        // the entry rate on the taxed value (12% of 850 + 150) ...
        auto special = erp.addPurchase({.day = kDay, .farmUf = "GO", .specialRegime = true,
                                        .items = {{.species = ErpFixture::kVaca, .heads = 1, .unitValue = 850}}});
        erp.exec("UPDATE \"KAVRO_PEC.ITEM_NOTA_FISCAL_PRODUTOR\" SET VALOR = 1250 WHERE ID_NOTA_FISCAL_PRODUTOR = ?1",
                 {special.producerInvoices[0]});
        erp.exec("UPDATE \"KAVRO_PEC.NOTA_FISCAL_PRODUTOR\" SET VALOR_TOTAL = 1250, VALOR_ICMS = 150"
                 " WHERE ID_NOTA_FISCAL_PRODUTOR = ?1",
                 {special.producerInvoices[0]});
        // ... an item without producer invoices keeps the entry item's own credit ...
        auto bare = erp.addPurchase({.day = kDay, .farmUf = "MT",
                                     .items = {{.species = ErpFixture::kBoi, .heads = 2, .unitValue = 2000}}});
        erp.exec("DELETE FROM \"KAVRO_PEC.ITEM_NOTA_FISCAL_PRODUTOR\" WHERE ID_NOTA_FISCAL_PRODUTOR = ?1",
                 {bare.producerInvoices[0]});
        erp.exec("DELETE FROM \"KAVRO_PEC.NOTA_FISCAL_PRODUTOR\" WHERE ID_NOTA_FISCAL_PRODUTOR = ?1",
                 {bare.producerInvoices[0]});
        // ... and so does one settled through a credit note.
        erp.addPurchase({.day = kDay, .farmUf = "MS",
                         .items = {{.species = ErpFixture::kBoi, .heads = 3, .unitValue = 1000}}, .noteKind = "C"});

        // Not listed: cancelled settlements (null counts as cancelled), another invoice
        // type, another company, another kind, another day, a farm without a postal code,
        // and from another state a supplier that is no entity.
        erp.addPurchase({.day = kDay, .cancelled = 1});
        erp.addPurchase({.day = kDay, .farmUf = "MS", .cancelled = QVariant()});
        erp.addPurchase({.day = kDay, .entryType = "D"});
        erp.addPurchase({.company = 2, .day = kDay});
        erp.addPurchase({.day = kDay, .kind = "T", .farmUf = "MS"});
        erp.addPurchase({.day = kDay.addDays(-1)});
        auto noPostalCode = erp.addPurchase({.day = kDay});
        erp.exec("UPDATE \"KAVRO_PEC.PROPRIEDADE_RURAL\" SET CEP = NULL WHERE ID_PROPRIEDADE_RURAL = ?1",
                 {noPostalCode.farm});
        auto noEntity = erp.addPurchase({.day = kDay, .farmUf = "MS"});
        erp.exec("UPDATE \"KAVRO_MAT.FORNECEDOR\" SET ID_ENTIDADE = NULL WHERE CODIGO_FORNECEDOR = ?1",
                 {noEntity.supplier});
    }
};

}  // namespace

TEST(ErpPrintedRows, SameAndOtherStateRowsPerSpecies) {
    BulletinDay d;
    ErpFixture& erp = d.erp;
    EXPECT_EQ(erp.session().relatorioBoletimAbate(d.bulletin, kDay, 1, ErpFixture::kBovinos, 1, "P"), 4);
    const QString bov = QStringLiteral("BOVINOS");
    // FE BOI: 12000 + 1440 ICMS taxed, credit 1296 (1440 less 10%); 4000 with its own
    // credit 480; 3000 with its own credit 360.
    expectRows(printedRows(erp, d.bulletin),
               {{"DE", bov, "BOI", 15, 16000.0 / 15, 16000, 3800, 1200 + 420},
                {"DE", bov, "VACA", 4, 800, 3200, 900, 224},
                {"FE", bov, "BOI", 13, 20440.0 / 13, 13440 + 4000 + 3000, 2000 + 500 + 750, 1296 + 480 + 360},
                {"FE", bov, "VACA", 1, 1000, 1000, 250, 120}});

    // Regenerating replaces the rows; without grouping every species is listed.
    EXPECT_EQ(erp.session().relatorioBoletimAbate(d.bulletin, kDay, 1, ErpFixture::kBovinos, 0, "P"), 5);
    const auto all = printedRows(erp, d.bulletin);
    ASSERT_EQ(all.size(), 5);
    EXPECT_EQ(all[0].species, QStringLiteral("BOI"));
    EXPECT_EQ(all[1].species, QStringLiteral("BÚFALO"));
    EXPECT_DOUBLE_EQ(all[1].value, 2700);
    EXPECT_EQ(erp.count("KAVRO_PEC.REL_BOLETIM_ABATE"), 5);
}

TEST(ErpPrintedRows, NothingMatchesNothingIsWritten) {
    BulletinDay d;
    ErpFixture& erp = d.erp;
    struct Case {
        QVariant bulletin, day, company, kind;
    };
    const Case cases[] = {
        {d.bulletin, kDay.addDays(1), 1, "P"},                       // no entries that day
        {d.bulletin, QDateTime(kDay, QTime(8, 0)), 1, "P"},          // a date with a time is no day
        {d.bulletin, QVariant(), 1, "P"},
        {d.bulletin, kDay, 99, "P"},                                 // no such company
        {12345, kDay, 1, "P"},                                       // no such bulletin
        {0, QVariant(), 0, "T"},                                     // an empty bulletin list
    };
    for (const Case& c : cases)
        EXPECT_EQ(erp.session().relatorioBoletimAbate(c.bulletin, c.day, c.company, 1, 1, c.kind), 0);
    EXPECT_EQ(erp.count("KAVRO_PEC.REL_BOLETIM_ABATE"), 0);
}

namespace {

struct StatementRow {
    QString dataIcms, especie, serieIcms, documento, cidade, uf;
    double base, rate, paid;
    qint64 nfe;
    QString serie;
    double operation, incident, credit;
};

QList<StatementRow> statementRows(ErpFixture& erp, qint64 bulletin) {
    QList<StatementRow> out;
    for (const QVariantList& r : erp.rows(
             "SELECT DATA_ICMS, ESPECIE_ICMS, SERIE_ICMS, DOCUMENTO_ICMS, CIDADE_ICMS, UF, BASE_CALCULO,"
             " ALIQUOTA_ICMS, ICMS_PAGO, NUMERO_NFE, SERIE, VALOR_OPERACAO, ICMS_INCIDENTE, CONTA_GRAFICA"
             " FROM \"KAVRO_PEC.REL_DEMONSTRATIVO_ICMS\" WHERE ID_BOLETIM_ABATE = ?1 ORDER BY NUMERO_NFE",
             {bulletin}))
        out << StatementRow{r[0].toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), r[1].toString(), r[2].toString(), r[3].toString(), r[4].toString(),
                            r[5].toString(), r[6].toDouble(), r[7].toDouble(), r[8].toDouble(), r[9].toLongLong(),
                            r[10].toString(), r[11].toDouble(), r[12].toDouble(), r[13].toDouble()};
    return out;
}

void expectStatement(const StatementRow& got, const StatementRow& e) {
    EXPECT_EQ(got.dataIcms, e.dataIcms) << e.nfe;
    EXPECT_EQ(got.especie, e.especie) << e.nfe;
    EXPECT_EQ(got.serieIcms, e.serieIcms) << e.nfe;
    EXPECT_EQ(got.documento, e.documento) << e.nfe;
    EXPECT_EQ(got.cidade, e.cidade) << e.nfe;
    EXPECT_EQ(got.uf, e.uf) << e.nfe;
    EXPECT_NEAR(got.base, e.base, 1e-9) << e.nfe;
    EXPECT_NEAR(got.rate, e.rate, 1e-9) << e.nfe;
    EXPECT_NEAR(got.paid, e.paid, 1e-9) << e.nfe;
    EXPECT_EQ(got.nfe, e.nfe);
    EXPECT_EQ(got.serie, e.serie) << e.nfe;
    EXPECT_NEAR(got.operation, e.operation, 1e-9) << e.nfe;
    EXPECT_NEAR(got.incident, e.incident, 1e-9) << e.nfe;
    EXPECT_NEAR(got.credit, e.credit, 1e-9) << e.nfe;
}

const QString kLongDocument = [] {
    QString s = QStringLiteral("900100");
    for (int n = 900102; s.size() <= 300; n += 2) s += QStringLiteral(" e %1").arg(n);
    return s;
}();

struct StatementDay {
    ErpFixture erp;
    qint64 bulletin = 0;
    ErpFixture::PurchaseKeys ordinary;

    StatementDay() {
        erp.addCompany({.code = 1, .uf = "SP"});
        bulletin = erp.addBulletin({.day = kDay});
        erp.setSchedule(ErpFixture::kBoi, "MS", 10);
        erp.setSchedule(ErpFixture::kVaca, "GO", 20);
        erp.setSchedule(ErpFixture::kBoi, "PA", 0);
        // Items worth 10000 at 12% give 1200, 1080 after the 10% discount; the entry rate
        // of 7% on the settlement's 12000 gives 840, the credit.
        ordinary = erp.addPurchase({.day = kDay, .farmUf = "MS",
                                    .items = {{.species = ErpFixture::kBoi, .heads = 10, .unitValue = 1000}},
                                    .entryRate = 7, .producerInvoices = 2, .firstInvoiceNumber = 101,
                                    .icmsOrigem = 700, .grossValue = 12000, .entryNumber = 10,
                                    .scheduleValue = 900});
        // Special regime: the undiscounted 150 is paid, the credit capped at 12% of 1000.
        auto special = erp.addPurchase({.day = kDay, .farmUf = "GO", .specialRegime = true,
                                        .items = {{.species = ErpFixture::kVaca, .heads = 1, .unitValue = 850}},
                                        .firstInvoiceNumber = 40, .grossValue = 1000, .entryNumber = 20});
        erp.exec("UPDATE \"KAVRO_PEC.ITEM_NOTA_FISCAL_PRODUTOR\" SET VALOR = 1250 WHERE ID_NOTA_FISCAL_PRODUTOR = ?1",
                 {special.producerInvoices[0]});
        erp.exec("UPDATE \"KAVRO_PEC.NOTA_FISCAL_PRODUTOR\" SET VALOR_TOTAL = 1250 WHERE ID_NOTA_FISCAL_PRODUTOR = ?1",
                 {special.producerInvoices[0]});
        erp.addComplement({.day = kDay, .farmUf = "MT", .base = 1000, .rate = 12, .credited = 120, .entryNumber = 30});
        // ICMS paid by collection documents, listed at length.
        auto gnre = erp.addPurchase({.day = kDay, .farmUf = "PA",
                                     .items = {{.species = ErpFixture::kBoi, .heads = 2, .unitValue = 1000}},
                                     .entryNumber = 40});
        erp.exec("UPDATE \"KAVRO_PEC.ACERTO\" SET DATA_ICMS = ?2, ESPECIE_ICMS = 'GNRE', DOCUMENTO_ICMS = ?3,"
                 " SERIE_ICMS = 'UNICA', CIDADE_ICMS = 'BELÉM' WHERE ID_ACERTO = ?1",
                 {gnre.settlement, kDay.addDays(-2), kLongDocument});
        // Not on the statement: same state, cancelled, a same-state complement.
        erp.addPurchase({.day = kDay, .entryNumber = 50});
        erp.addPurchase({.day = kDay, .farmUf = "MS", .cancelled = 1, .entryNumber = 60});
        erp.addComplement({.day = kDay, .farmUf = "SP", .entryNumber = 70});
    }
};

}  // namespace

TEST(ErpStatementRows, OneRowPerEntryInvoiceFromOtherStates) {
    StatementDay d;
    ErpFixture& erp = d.erp;
    EXPECT_EQ(erp.session().relatorioDemonstIcms(d.bulletin, kDay, 1, ErpFixture::kBovinos, "SP", 1, "P"), 4);
    const auto rows = statementRows(erp, d.bulletin);
    ASSERT_EQ(rows.size(), 4);
    const QString before = QStringLiteral("2025-03-04 00:00:00");
    expectStatement(rows[0], {before, "NFP", "A", "101 a 102", "CIDADE MS", "MS", 10000, 12, 1080, 10, "2", 12000,
                              840, 840});
    expectStatement(rows[1], {before, "NFP", "A", "40", "CIDADE GO", "GO", 1250, 12, 150, 20, "2", 1000, 120, 120});
    expectStatement(rows[2], {"2025-03-05 00:00:00", "NFC", "", "30", "CIDADE MT", "MT", 1000, 12, 120, 30, "2", 0,
                              120, 120});
    expectStatement(rows[3], {"2025-03-03 00:00:00", "GNRE", "UNI", kLongDocument, "BELÉM", "PA", 2000, 12, 240, 40,
                              "2", 2000, 240, 240});
    EXPECT_GT(rows[3].documento.size(), 255);
}

// With more than one bulletin of the company that day, the base comes from the tax
// schedule and an ordinary producer's credit from the settlement's ICMS of origin.
TEST(ErpStatementRows, SeveralBulletinsADayUseScheduleAndIcmsOfOrigin) {
    StatementDay d;
    ErpFixture& erp = d.erp;
    erp.addBulletin({.day = kDay, .group = ErpFixture::kBubalinos});
    erp.session().relatorioDemonstIcms(d.bulletin, kDay, 1, ErpFixture::kBovinos, "SP", 1, "P");
    const auto rows = statementRows(erp, d.bulletin);
    ASSERT_EQ(rows.size(), 4);
    // 900 a head for 10 head; the credit is the 700 of origin (below the 840 ceiling).
    EXPECT_DOUBLE_EQ(rows[0].base, 9000);
    EXPECT_DOUBLE_EQ(rows[0].paid, 700);
    EXPECT_DOUBLE_EQ(rows[0].credit, 700);
    // Special regime keeps the producer invoices' ICMS.
    EXPECT_DOUBLE_EQ(rows[1].paid, 150);
    EXPECT_DOUBLE_EQ(rows[1].credit, 120);
}

TEST(ErpStatementRows, EmptyStateOrBulletinGivesNoRows) {
    StatementDay d;
    ErpFixture& erp = d.erp;
    EXPECT_EQ(erp.session().relatorioDemonstIcms(d.bulletin, kDay, 1, 1, QVariant(), 1, "P"), 0);
    EXPECT_EQ(erp.session().relatorioDemonstIcms(0, QVariant(), 1, QVariant(), "SP", 1, "P"), 0);
    EXPECT_EQ(erp.count("KAVRO_PEC.REL_DEMONSTRATIVO_ICMS"), 0);
}

// The routines read a day's rows once for all its bulletins; a change made in between,
// on this connection or by another, is seen by the next call.
TEST(ErpPrintedRows, ChangesBetweenCallsAreSeen) {
    ErpFixture erp;
    erp.addCompany({.code = 1, .uf = "SP"});
    const qint64 b = erp.addBulletin({.day = kDay});
    auto p = erp.addPurchase({.day = kDay, .items = {{.species = ErpFixture::kBoi, .heads = 10, .unitValue = 1000}}});
    const auto heads = [&] {
        erp.session().relatorioBoletimAbate(b, kDay, 1, ErpFixture::kBovinos, 1, "P");
        return erp.scalar("SELECT SUM(QUANTIDADE) FROM \"KAVRO_PEC.REL_BOLETIM_ABATE\" WHERE ID_BOLETIM_ABATE = ?1", {b})
            .toDouble();
    };
    EXPECT_EQ(heads(), 10);
    EXPECT_EQ(heads(), 10);
    erp.exec("UPDATE \"KAVRO_PEC.ITEM_ESPECIE_NOTA\" SET QUANTIDADE = 12 WHERE SEQUENCIAL_NOTA_ENTRADA = ?1",
             {p.entryInvoice});
    EXPECT_EQ(heads(), 12);
    {
        auto other = db::SqliteDriver::open(erp.path());
        other->executeScript(QStringLiteral("UPDATE \"KAVRO_PEC.ITEM_ESPECIE_NOTA\" SET QUANTIDADE = 7"
                                            " WHERE SEQUENCIAL_NOTA_ENTRADA = %1").arg(p.entryInvoice));
    }
    EXPECT_EQ(heads(), 7);
    // A second purchase of the day is generated and printed too.
    erp.addPurchase({.day = kDay, .items = {{.species = ErpFixture::kVaca, .heads = 3}}});
    EXPECT_EQ(heads(), 10);
}


// A producer invoice counts for the entry invoices of its own farm: one issued from a farm
// that no entry invoice of the day names lends them neither its ICMS nor its numbers.
TEST(ErpStatementRows, AProducerInvoiceOfAnotherFarmIsNotTheEntryInvoices) {
    ErpFixture erp;
    erp.addCompany({.code = 1, .uf = "SP"});
    const qint64 b = erp.addBulletin({.day = kDay});
    erp.setSchedule(ErpFixture::kBoi, "MS", 10);
    auto p = erp.addPurchase({.day = kDay, .farmUf = "MS",
                              .items = {{.species = ErpFixture::kBoi, .heads = 10, .unitValue = 1000}},
                              .entryNumber = 10});
    const auto matched = [&] {
        EXPECT_EQ(erp.session().relatorioBoletimAbate(b, kDay, 1, ErpFixture::kBovinos, 1, "P"), 1);
        EXPECT_EQ(erp.session().relatorioDemonstIcms(b, kDay, 1, ErpFixture::kBovinos, "SP", 1, "P"), 1);
        return std::make_pair(printedRows(erp, b), statementRows(erp, b));
    };
    // Its own farm: 10000 + 1200 ICMS taxed, 1080 after the schedule's 10%.
    auto [printed, statement] = matched();
    expectRows(printed, {{"FE", "BOVINOS", "BOI", 10, 1120, 11200, 2500, 1080}});
    const QString number = erp.scalar("SELECT NUMERO_NOTA_FISCAL_PRODUTOR FROM \"KAVRO_PEC.NOTA_FISCAL_PRODUTOR\""
                                      " WHERE ID_NOTA_FISCAL_PRODUTOR = ?1",
                                      {p.producerInvoices[0]})
                               .toString();
    EXPECT_EQ(statement[0].documento, number);
    EXPECT_EQ(statement[0].uf, QStringLiteral("MS"));
    EXPECT_DOUBLE_EQ(statement[0].paid, 1080);

    auto elsewhere = erp.addPurchase({.day = kDay.addDays(-1), .farmUf = "MS"});
    erp.exec("UPDATE \"KAVRO_PEC.NOTA_FISCAL_PRODUTOR\" SET ID_PROPRIEDADE_RURAL = ?2 WHERE ID_NOTA_FISCAL_PRODUTOR = ?1",
             {p.producerInvoices[0], elsewhere.farm});
    std::tie(printed, statement) = matched();
    // The item keeps its own value and credit (12% of 10000) ...
    expectRows(printed, {{"FE", "BOVINOS", "BOI", 10, 1000, 10000, 2500, 1200}});
    // ... and the statement row has no producer invoice to show.
    EXPECT_EQ(statement[0].documento, QStringLiteral("0"));
    EXPECT_EQ(statement[0].uf, QString());
    EXPECT_DOUBLE_EQ(statement[0].paid, 0);
    EXPECT_DOUBLE_EQ(statement[0].operation, 10000);
}
