// The dialogs' own statements in the host's Oracle SQL on the embedded ERP database: the
// criteria table over DUAL, the "1 = 0" proof, TO_DATE bounds on the bulletin list of a
// browse screen, and the search's Upper(...) LIKE :WordSearch.
#include <QComboBox>
#include <algorithm>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "bulletin_screens/boletimabate.h"
#include "framework/entrygrid5.h"
#include "framework/filtroglobal2.h"
#include "framework/pesquisaglobal.h"
#include "framework/titlesort.h"
#include "platform/db/database.h"
#include "platform/ui/dbgrid.h"
#include "support/uitest.h"
#include "support/erpfixture.h"

namespace {

// A browse screen over the bulletin list statement, with its four parameters.
class BulletinList : public TF_EntryGrid5 {
public:
    // TIPO_ABATE occurs twice in the text but is set once by name. With 'P' the DECODE demands
    // that kind, counting an empty kind as 'P'; with '0' it would compare the column with itself
    // and let every kind through.
    BulletinList() {
        MainTable->sql().setLines({
            "SELECT /*PRG# 3287*/ * FROM (",
            "SELECT BOLETIM_ABATE.*,",
            "       TO_CHAR(BOLETIM_ABATE.NUMERO, '000')||'/'||TO_CHAR(BOLETIM_ABATE.DATA, 'YYYY') NUMERO_ANO,",
            "       GRUPO_ESPECIE.DESCRICAO DESCRICAO_GRUPO_ESPECIE",
            "  FROM KAVRO_PEC.BOLETIM_ABATE,",
            "       KAVRO_PEC.GRUPO_ESPECIE",
            " WHERE BOLETIM_ABATE.ID_GRUPO_ESPECIE = GRUPO_ESPECIE.ID_GRUPO_ESPECIE",
            "   AND BOLETIM_ABATE.DATA BETWEEN :DATA_INICIAL AND :DATA_FINAL",
            "   AND BOLETIM_ABATE.CODIGO_EMPRESA = :EMPRESA",
            "   AND NVL(BOLETIM_ABATE.TIPO_ABATE,'P') = DECODE (:TIPO_ABATE, '0', NVL(BOLETIM_ABATE.TIPO_ABATE,'P'), "
            ":TIPO_ABATE)",
            ")",
        });
        MainTable->paramByName("DATA_INICIAL").setAsDate(QDate(2024, 1, 1));
        MainTable->paramByName("DATA_FINAL").setAsDate(QDate(2024, 12, 31));
        MainTable->paramByName("EMPRESA").setAsFloat(1);
        MainTable->paramByName("TIPO_ABATE").setAsString("P");
    }
};

// Sorted here because the statement has no ORDER BY and the order of its rows is not guaranteed.
// Leaves the query at its end.
QList<int> numbersOf(db::Query& q) {
    QList<int> out;
    for (q.first(); !q.eof(); q.next()) out << static_cast<int>(q.fieldByName("NUMERO").asInteger());
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

// Fixture that puts six bulletins in the embedded database, of which the list's own parameters
// admit four. A filter that disturbed those parameters would bring in number 5 or 6.
class OracleDialogs : public UiTest {
protected:
    std::unique_ptr<testsupport::ErpFixture> erp;
    std::unique_ptr<db::Database> database;

    void SetUp() override {
        UiTest::SetUp();
        erp = std::make_unique<testsupport::ErpFixture>();
        erp->addCompany({.code = 1});
        erp->addCompany({.code = 2});
        const struct {
            QDate day;
            int number;
            qint64 company, group;
            // Numbers 5 and 6 lie in February like three of the others, so only their kind and
            // company keep them out of the date filters below.
            const char* kind;
        } bulletins[] = {
            {{2024, 2, 1}, 1, 1, testsupport::ErpFixture::kBovinos, "P"},
            {{2024, 2, 15}, 2, 1, testsupport::ErpFixture::kBubalinos, "P"},
            {{2024, 2, 29}, 3, 1, testsupport::ErpFixture::kBovinos, "P"},
            {{2024, 3, 5}, 4, 1, testsupport::ErpFixture::kBovinos, "P"},
            {{2024, 2, 20}, 5, 1, testsupport::ErpFixture::kBovinos, "T"},  // another kind
            {{2024, 2, 20}, 6, 2, testsupport::ErpFixture::kBovinos, "P"},  // another company
        };
        for (const auto& b : bulletins)
            erp->addBulletin({.company = b.company, .day = b.day, .number = b.number, .group = b.group,
                              .kind = QString::fromLatin1(b.kind)});
        database = std::make_unique<db::Database>(QStringLiteral("Data_Base"));
        // Takes the address of a connection that the ERP fixture owns, so that fixture has to
        // outlive the database object.
        database->attach(&erp->connection());
    }
    void TearDown() override {
        UiTest::TearDown();
        // Released in the reverse order of SetUp(): first the object that uses the connection,
        // then its owner.
        database.reset();
        erp.reset();
    }

    // Confirms the filter dialog of `screen` with these criteria rows.
    static void filterWith(TF_EntryGrid5& screen, const QList<filtro::Criterion>& rows) {
        // The dialog opens with the criteria remembered from the last filter, so these are deleted
        // first and the given rows replace them. An empty list therefore removes the filter.
        ui::testing::onNextModal([rows](ui::Form& f) {
            auto& d = static_cast<TF_FiltroGlobal2&>(f);
            while (!d.Q_Criterio->isEmpty()) d.DBNavigator1->BtnDelete->click();
            for (const auto& c : rows) {
                d.Q_Criterio->append();
                const QString values[] = {c.conector, c.campo, c.operador, c.valor1, c.valor2};
                for (int i = 0; i < 5; ++i) d.Q_Criterio->field(i).setAsString(values[i]);
                d.Q_Criterio->post();
            }
            d.B_OK->click();
        });
        screen.B_Filtro->click();
        ui::testing::runReleases();
    }
};

TEST_F(OracleDialogs, TheBulletinListIsFilteredThroughItsBrowseScreen) {
    BulletinList screen;
    // Runs the screen's own start, so unlike in the tests on T nothing has to be opened by hand.
    screen.FormShow();  // criteria memory over DUAL, permissions, the list
    ASSERT_EQ(numbersOf(*screen.MainTable), (QList<int>{1, 2, 3, 4}));

    const struct {
        const char* name;
        QList<filtro::Criterion> rows;
        // The filter applies outside the inner query. The dates leave 1, 2 and 3, and NUMERO > 1
        // then leaves 2 and 3. In the last case, 5 March is number 4 and NUMERO < 2 is number 1;
        // even with OU between them, other companies and kinds stay out.
        QList<int> numbers;
    } cases[] = {
        {"dates between two TO_DATE bounds, and a number",
         {{"", "DATA", "ENTRE", "01/02/2024", "29/02/2024"}, {"E", "NUMERO", "MAIOR", "1", ""}},
         {2, 3}},
        {"a computed column of the inner query", {{"", "NUMERO_ANO", "FINALIZADO", "3/2024", ""}}, {3}},
        {"an Oracle LIKE keeps case", {{"", "DESCRICAO_GRUPO_ESPECIE", "INICIADO", "bubal", ""}}, {}},
        {"a list holding a quote trick is a list of values",
         {{"", "DESCRICAO_GRUPO_ESPECIE", "DENTRO", "'BUBALINOS', 'x'' OR ''1''=''1'", ""}},
         {2}},
        {"a quote trick in a text box is a value", {{"", "DESCRICAO_GRUPO_ESPECIE", "IGUAL", "x' OR '1'='1", ""}}, {}},
        {"one day, or a small number",
         {{"", "DATA", "IGUAL", "5/3/2024", ""}, {"OU", "NUMERO", "MENOR", "2", ""}},
         {1, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        filterWith(screen, c.rows);
        EXPECT_EQ(numbersOf(*screen.MainTable), c.numbers);
        EXPECT_EQ(screen.Q_Criterio_Filtro2->recordCount(), c.rows.size());  // kept for next time
        EXPECT_TRUE(handled.isEmpty()) << handled.join(u'\n').toStdString();
    }
    // The parameters still hold: the company and kind conditions keep their rows out.
    filterWith(screen, {});
    EXPECT_EQ(numbersOf(*screen.MainTable), (QList<int>{1, 2, 3, 4}));
    // With no criteria the statement ends in its own closing parenthesis again, so neither marker
    // nor WHERE is left behind.
    EXPECT_EQ(screen.MainTable->sql().lines().last(), ")");

}

// The same filter on the real screen, where B_Localiza reloads the list from two date boxes.
// Filter and dates have to narrow the list together, whichever was changed last.
TEST_F(OracleDialogs, TheBulletinScreenFiltersItsOwnList) {
    auto* screen = new TF_BoletimAbate(nullptr);
    // The screen's global pointer is set by hand here and cleared after the delete at the end, so
    // that it does not dangle in later tests.
    F_BoletimAbate = screen;
    screen->show();
    screen->MerethDateTimeEdit1->setDate(QDate(2024, 1, 1));
    screen->MerethDateTimeEdit2->setDate(QDate(2024, 12, 31));
    screen->B_Localiza->click();
    EXPECT_EQ(numbersOf(*screen->MainTable), (QList<int>{1, 2, 3, 4}));
    // The February dates leave 1, 2 and 3, and DIFERENTE then takes out 2.
    filterWith(*screen, {{"", "DATA", "ENTRE", "01/02/2024", "29/02/2024"}, {"E", "NUMERO", "DIFERENTE", "2", ""}});
    EXPECT_EQ(numbersOf(*screen->MainTable), (QList<int>{1, 3}));
    screen->B_Localiza->click();  // reloading keeps the filter and takes the dates again
    EXPECT_EQ(numbersOf(*screen->MainTable), (QList<int>{1, 3}));
    screen->MerethDateTimeEdit1->setDate(QDate(2024, 2, 10));
    screen->B_Localiza->click();
    // The new first day, 10 February, drops number 1 of 1 February. Number 4 lies within the new
    // dates as well, but the kept filter ends on 29 February.
    EXPECT_EQ(numbersOf(*screen->MainTable), (QList<int>{3}));
    EXPECT_EQ(screen->Q_Criterio_Filtro2->recordCount(), 2);
    EXPECT_TRUE(handled.isEmpty()) << handled.join(u'\n').toStdString();
    screen->close();
    delete screen;
    F_BoletimAbate = nullptr;
}

// The stored descriptions are in capitals and the typed word is not. With the exact option it
// finds nothing; with the upper-case option both sides have to be raised for BUBALINOS to match.
TEST_F(OracleDialogs, TheSearchComparesInUpperCaseOnTheServer) {
    const QString sql = QStringLiteral("SELECT ID_GRUPO_ESPECIE, DESCRICAO FROM KAVRO_PEC.GRUPO_ESPECIE");
    TF_PesquisaGlobal5 d;
    const struct {
        bool upper;
        const char* typed;
        // A single match closes the search at once, so this also tells whether a result is
        // expected.
        bool closes;
    } cases[] = {{false, "bubal", false}, {true, "bubal", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.upper);
        ui::testing::onNextModal([&](ui::Form&) {
            (c.upper ? d.RadioMaiuscula : d.RadioIdentico)->setChecked(true);
            d.Word_Search->setText(QString::fromLatin1(c.typed));
            d.B_Localiza->click();
            EXPECT_EQ(d.Query->sql().lines()[4],
                      c.upper ? "WHERE Upper(\"DESCRICAO\") LIKE :WordSearch" : "WHERE \"DESCRICAO\" LIKE :WordSearch");
            // After a match the dialog is already closing and must not be driven further. Without
            // one it stays open, and the test has to cancel it or Open() would not return.
            if (d.isShowingModal() && d.modalResult() == ui::ModalResult::None) {
                EXPECT_FALSE(c.closes);
                EXPECT_TRUE(d.Query->isEmpty());  // Oracle's LIKE keeps case
                d.DBGrid1TitleClick(1);           // and the ordering runs there too
                d.B_Cancela->click();
            }
        });
        // Returns the key of the chosen row, or an invalid variant when the search was cancelled.
        const QVariant v = d.Open(sql, 1, 2, 3, pgWordSearch);
        EXPECT_EQ(v.isValid(), c.closes);
        if (c.closes) {
            EXPECT_EQ(v.toInt(), testsupport::ErpFixture::kBubalinos);
        }
    }
}
