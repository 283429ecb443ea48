// The bulletin's arithmetic without any screen or database.
#include <gtest/gtest.h>

#include "bulletin_core/request.h"
#include "bulletin_core/rules.h"
#include "platform/core/numfmt.h"

namespace {

using namespace bulletincore;

// Entries are deste plus outro, exits are abates, emPe, saida1 and saida2. The first case gives b
// = 14 + 5 = 19, c = 12 + 19 = 31, d = 19 + 1 + 2 + 3 = 25 and e = 31 - 25 = 6.
TEST(BulletinRules, TheMovementAddsEntriesAndSubtractsExits) {
    const struct {
        Movement in;
        double b, c, d, e;
    } cases[] = {
        {{.a = 12, .deste = 14, .outro = 5, .abates = 19, .emPe = 1, .saida1 = 2, .saida2 = 3}, 19, 31, 25, 6},
        {{.emPe = 2}, 0, 0, 2, -2},  // no previous bulletin, only a live exit: a negative balance
        {{.a = 7}, 0, 7, 0, 7},
        // Given b, c, d or e are worked out again from their parts.
        {{.a = 1, .deste = 1, .outro = 1, .b = 99, .c = 99, .abates = 1, .d = 99, .e = 99}, 2, 3, 1, 2},
    };
    for (const auto& c : cases) {
        const Movement m = completeMovement(c.in);
        // Exact comparison is fine here because small whole numbers have exact double values.
        EXPECT_EQ(m.b, c.b);
        EXPECT_EQ(m.c, c.c);
        EXPECT_EQ(m.d, c.d);
        EXPECT_EQ(m.e, c.e);
        EXPECT_EQ(m.a, c.in.a);  // the parts stay as given
        EXPECT_EQ(m.abates, c.in.abates);
    }
}

TEST(BulletinRules, TruncarCutsToTwoDecimalsTowardZero) {
    const struct {
        double value, cut;
    } cases[] = {
        {12.349, 12.34}, {0.29, 0.29}, {-1.237, -1.23}, {1234.5678, 1234.56}, {-0.29, -0.29}, {7, 7}, {0.999, 0.99},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(truncar(c.value), c.cut) << c.value;
    // Printed through the total's mask with Brazilian separators.
    core::FormatSettings::setLibrary(core::FormatSettings::brazil());
    // Rounding would print 1.234,57 here, so the text also proves that the mask gets an already
    // cut value.
    EXPECT_EQ(core::formatFloat(u"###,###,##0.00", truncar(1234.5678)), QStringLiteral("1.234,56"));
}

// The result is the smaller of the two, with no floor at zero: a cap of -1 gives -1.
TEST(BulletinRules, TheCreditNeverExceedsTheRateAppliedToTheValue) {
    const struct {
        double credit, cap, result;
    } cases[] = {{960, 1200, 960}, {1200, 840, 840}, {840, 840, 840}, {0, 10, 0}, {5, -1, -1}};
    for (const auto& c : cases) EXPECT_EQ(capCredit(c.credit, c.cap), c.result) << c.credit << " " << c.cap;
}

// Same-state rows and certificates II share one block of 16 lines, so 10 + 6 fit on one sheet and
// 10 + 7 need two. The other-state block is counted apart and the fuller block decides: 40 and 17
// rows give max(3, 2) = 3. Letters appear only from two sheets on.
TEST(BulletinRules, SheetsAndContinuationLetters) {
    const struct {
        int same, certII, other, certIV;
        int sheets;
        bool letters;
    } plans[] = {
        {0, 0, 0, 0, 1, false},   {16, 0, 0, 0, 1, false}, {10, 6, 16, 0, 1, false}, {17, 0, 0, 0, 2, true},
        {10, 7, 0, 0, 2, true},   {0, 0, 0, 17, 2, true},  {40, 0, 17, 0, 3, true},   {1, 0, 33, 0, 3, true},
    };
    for (const auto& p : plans) {
        const SheetPlan plan = planSheets(p.same, p.certII, p.other, p.certIV);
        EXPECT_EQ(plan.sheets, p.sheets) << p.same << "/" << p.certII << "/" << p.other << "/" << p.certIV;
        EXPECT_EQ(plan.letters, p.letters) << p.same << "/" << p.certII << "/" << p.other << "/" << p.certIV;
    }
    // Zero rows need zero sheets here, whereas the plan of an empty bulletin above still has one.
    const struct {
        int rows, sheets;
    } counts[] = {{0, 0}, {1, 1}, {16, 1}, {17, 2}, {32, 2}, {33, 3}};
    for (const auto& c : counts) EXPECT_EQ(sheetsFor(c.rows), c.sheets) << c.rows;
    // Letters count like spreadsheet columns, without a zero digit: Z is followed by AA, and AZ by
    // BA. Sheet 0 has no letter.
    const struct {
        int sheet;
        const char* letter;
    } letters[] = {{1, "A"}, {2, "B"}, {26, "Z"}, {27, "AA"}, {28, "AB"}, {52, "AZ"}, {53, "BA"}, {0, ""}};
    for (const auto& l : letters) EXPECT_EQ(continuationLetter(l.sheet), QString::fromLatin1(l.letter)) << l.sheet;
}

// Two neighbouring numbers already form a run, "5 a 6". A repeated number does not extend a run,
// so 7, 7 stays "7 e 7", and an empty list gives "0".
TEST(BulletinRules, ProducerInvoiceNumbersRunTogether) {
    const struct {
        QList<qint64> numbers;
        const char* text;
    } cases[] = {
        {{101, 102, 103}, "101 a 103"}, {{5, 7}, "5 e 7"}, {{5, 6, 8, 9, 11}, "5 a 6 e 8 a 9 e 11"},
        {{40}, "40"},                   {{7, 7}, "7 e 7"}, {{}, "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(invoiceRuns(c.numbers), QString::fromUtf8(c.text));
}

// A longer text is cut at the last blank among its first 13 characters, and that blank is dropped.
// So "1234 a 1240 e 1250..." yields "1234 a 1240", although the "e" would still fit.
TEST(BulletinRules, NumberTextsAreCutIntoPiecesOfTheThirteenCharacterBox) {
    const struct {
        const char* text;
        QStringList pieces;
    } cases[] = {
        {"1234 a 1240 e 1250 a 1260 e 99", {"1234 a 1240", "e 1250 a", "1260 e 99"}},
        {"1234 a 1240 e", {"1234 a 1240 e"}},                   // exactly 13: one piece
        {"12345678901234567", {"1234567890123", "4567"}},        // no blank: cut after the 13th
        {"5 a 6 e 8 a 9 e 11", {"5 a 6 e 8 a", "9 e 11"}},       // a blank at the 12th
        {"1234567890123 45", {"1234567890123", " 45"}},          // the rest printed unchanged
        {"123456789012 1234567890123456", {"123456789012", "1234567890123", "456"}},  // no empty piece
        {"40", {"40"}},
        {"", {""}},
    };
    for (const auto& c : cases) EXPECT_EQ(numberPieces(QString::fromUtf8(c.text)), c.pieces) << c.text;
}

// Third and All share the code "T"; only the list code, "T" against "0", tells them apart.
TEST(BulletinRules, TheKindChoiceGivesTheCodes) {
    const struct {
        KindChoice kind;
        const char* code;
        const char* listCode;
    } cases[] = {{KindChoice::Own, "P", "P"}, {KindChoice::Third, "T", "T"}, {KindChoice::All, "T", "0"}};
    for (const auto& c : cases) {
        PrintRequest r;
        r.kind = c.kind;
        EXPECT_EQ(r.kindCode(), QString::fromLatin1(c.code));
        EXPECT_EQ(r.listKindCode(), QString::fromLatin1(c.listCode));
    }
}

}  // namespace
