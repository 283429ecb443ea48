#pragma once
// The bulletin's arithmetic, free of any screen or query.
#include <QList>
#include <QString>
#include <QStringList>

namespace bulletincore {

// The cattle movement statement of a bulletin, in heads.
struct Movement {
    double a = 0;        // balance brought forward
    double deste = 0;    // entries from this state
    double outro = 0;    // entries from other states
    double b = 0;        // entries
    double c = 0;        // A + B
    double abates = 0;   // slaughtered
    double emPe = 0;     // live exits
    double saida1 = 0;
    double saida2 = 0;
    double d = 0;        // exits
    double e = 0;        // C - D, carried to the next bulletin
};
// Fills b, c, d and e from the others.
Movement completeMovement(Movement m);

// Cuts a value to two decimals (toward zero).
double truncar(double value);

// The other-state credit: never above the entry rate applied to the taxed value.
double capCredit(double credit, double rateTimesValue);

// Rows of one block of the pre-printed bulletin (lines 29-44 above, 53-68 below).
inline constexpr int kRowsPerBlock = 16;
// Sheets that `rows` rows take, a block per sheet.
int sheetsFor(int rows);
// "A" for the first sheet; past "Z" the letters double ("AA", "AB", ...).
QString continuationLetter(int sheet);

// How many sheets the pre-printed bulletin takes and whether they carry continuation letters.
struct SheetPlan {
    int sheets = 1;
    bool letters = false;
};
// Same-state rows and certificates II share the upper block, the others the lower one.
SheetPlan planSheets(int sameState, int certificatesII, int otherStates, int certificatesIV);

// Producer-invoice numbers in ascending order compressed into runs of consecutive numbers:
// 101, 102, 103, 105 gives "101 a 103 e 105"; no number gives "0".
QString invoiceRuns(const QList<qint64>& numbers);

// The number text of a statement row cut into the pieces of the form's 13-character box, one
// per line: a number that does not fit whole moves to the next line.
QStringList numberPieces(const QString& text);

}  // namespace bulletincore
