#include "bulletin_core/rules.h"

#include <algorithm>
#include <cmath>

namespace bulletincore {

Movement completeMovement(Movement m) {
    m.b = m.deste + m.outro;
    m.c = m.a + m.b;
    m.d = m.abates + m.emPe + m.saida1 + m.saida2;
    m.e = m.c - m.d;
    return m;
}

double truncar(double value) {
    const double whole = std::trunc(value);
    const double f = value - whole;
    // The nudge goes away from zero, so that a cent held a hair short survives on either sign.
    const auto cents = static_cast<qint16>(std::trunc(f * 100 + std::copysign(0.0001, f)));
    return whole + cents / 100.0;
}

double capCredit(double credit, double rateTimesValue) { return rateTimesValue < credit ? rateTimesValue : credit; }

int sheetsFor(int rows) { return (rows + kRowsPerBlock - 1) / kRowsPerBlock; }

QString continuationLetter(int sheet) {
    QString s;
    for (int n = sheet; n > 0; n = (n - 1) / 26) s.prepend(QChar(u'A' + (n - 1) % 26));
    return s;
}

SheetPlan planSheets(int sameState, int certificatesII, int otherStates, int certificatesIV) {
    const int upper = sameState + certificatesII;
    const int lower = otherStates + certificatesIV;
    if (upper > kRowsPerBlock || lower > kRowsPerBlock) return {std::max(sheetsFor(upper), sheetsFor(lower)), true};
    return {1, false};
}

QString invoiceRuns(const QList<qint64>& numbers) {
    if (numbers.isEmpty()) return QStringLiteral("0");
    QStringList runs;
    qsizetype start = 0;
    for (qsizetype i = 1; i <= numbers.size(); ++i) {
        if (i < numbers.size() && numbers[i] == numbers[i - 1] + 1) continue;
        const qint64 first = numbers[start], last = numbers[i - 1];
        runs << (start == i - 1 ? QString::number(first) : QStringLiteral("%1 a %2").arg(first).arg(last));
        start = i;
    }
    return runs.join(QStringLiteral(" e "));
}

QStringList numberPieces(const QString& text) {
    constexpr int kBoxWidth = 13;
    if (text.size() <= kBoxWidth) return {text};
    QStringList pieces;
    qsizetype start = 0;
    while (text.size() - start > kBoxWidth) {
        const QString window = text.mid(start, kBoxWidth);
        // The cut falls on the last blank, or right after it, scanning from the window's end.
        qsizetype cut = 0;
        for (qsizetype k = kBoxWidth; k >= 1; --k) {
            const QChar c = window[k - 1];
            const QChar before = k == 1 ? c : window[k - 2];
            if (c == u' ' || before == u' ') {
                cut = k;
                break;
            }
        }
        if (cut > 0) {
            // A window that starts with the blank before a word gives no piece of its own:
            // an empty line in the box would only push the figures down.
            const QString piece = window.left(cut - 1).trimmed();
            if (!piece.isEmpty()) pieces << piece;
            start += cut - 1;
        } else {
            pieces << window;
            start += kBoxWidth;
        }
    }
    pieces << text.mid(start);
    return pieces;
}

}  // namespace bulletincore
