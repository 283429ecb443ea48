/*
 * Converts between Qt dates and the host's day-count doubles, and prints a QDateTime through a
 * picture string. Both directions treat the fraction as a distance from midnight whatever the sign
 * of the day, so they have to change together. formatDateTime walks the picture once, one run of
 * equal letters at a time, and carries a single flag between runs to tell minutes from months.
 */
#include "platform/core/datetime.h"

#include <cmath>

namespace core {

QDate epochDate() { return QDate(1899, 12, 30); }

DateTimeValue toDateTimeValue(const QDate& d) {
    return static_cast<double>(epochDate().daysTo(d));
}

DateTimeValue toDateTimeValue(const QDateTime& dt) {
    const double days = toDateTimeValue(dt.date());
    const double frac = dt.time().msecsSinceStartOfDay() / 86400000.0;
    // Before the epoch the fraction still counts forward from midnight, as the host does:
    // -1.25 is 29/12/1899 06:00.
    return days >= 0 ? days + frac : days - frac;
}

QDateTime fromDateTimeValue(DateTimeValue v) {
    // Truncation, not floor, undoes the negative encoding: -1.25 splits into day -1 and 0.25,
    // which is 06:00 on 29/12/1899. Floor would give day -2.
    double whole = std::trunc(v);
    double frac = std::fabs(v - whole);
    qint64 ms = std::llround(frac * 86400000.0);
    if (ms >= 86400000) {  // rounding reached the next midnight
        // QTime holds 0 to 86399999 ms, so a full day cannot stay in ms. For 1.9999999999 the
        // product rounds to 86400000 and the result is day 2 at 00:00.
        ms -= 86400000;
        whole += v >= 0 ? 1 : -1;
    }
    return QDateTime(epochDate().addDays(static_cast<qint64>(whole)),
                     QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
}

DateTimeValue dateOf(DateTimeValue v) { return std::trunc(v); }

}  // namespace core

#include <QLocale>

namespace core {

QString shortDateFormat() { return QStringLiteral("dd/mm/yyyy"); }

QString formatDateTime(QStringView f, const QDateTime& dt) {
    if (!dt.isValid()) return {};
    const QDate d = dt.date();
    const QTime t = dt.time();
    // Day and month names come from this fixed locale, so the system's language does not change
    // them.
    const QLocale pt(QLocale::Portuguese, QLocale::Brazil);
    QString out;
    bool lastWasHour = false;
    // Length of the run of c from i, in either case. The caller passes the lower-cased character
    // at i, so the result is at least 1 and the main loop always advances.
    auto run = [&](qsizetype i, QChar c) {
        qsizetype j = i;
        while (j < f.size() && f[j].toLower() == c) ++j;
        return j - i;
    };
    for (qsizetype i = 0; i < f.size();) {
        const QChar c = f[i];
        const QChar lc = c.toLower();
        if (c == u'\'' || c == u'"') {
            // A quote closes only on the same quote character. Without a closing one the rest of
            // the picture is copied and the loop ends.
            qsizetype j = i + 1;
            while (j < f.size() && f[j] != c) out.append(f[j++]);
            i = j + 1;
            continue;
        }
        // Has to come before the run logic, which would copy the "a" and read the following "m" as
        // a month.
        if (f.mid(i, 4).compare(u"ampm", Qt::CaseInsensitive) == 0) {
            out.append(t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
            i += 4;
            continue;
        }
        const qsizetype n = run(i, lc);
        switch (lc.unicode()) {
        case 'd':
            if (n == 1) out += QString::number(d.day());
            else if (n == 2) out += QString::asprintf("%02d", d.day());
            else if (n == 3) out += pt.dayName(d.dayOfWeek(), QLocale::ShortFormat);
            else out += pt.dayName(d.dayOfWeek(), QLocale::LongFormat);
            lastWasHour = false;
            break;
        case 'm':
            // Separators and quoted text leave the flag set, so in "dd/mm/yyyy hh:mm" the first mm
            // is the month and the second the minutes. Three or more m's name the month even after
            // an hour.
            if (lastWasHour && n <= 2) {
                out += n == 1 ? QString::number(t.minute()) : QString::asprintf("%02d", t.minute());
            } else if (n == 1) out += QString::number(d.month());
            else if (n == 2) out += QString::asprintf("%02d", d.month());
            else if (n == 3) out += pt.monthName(d.month(), QLocale::ShortFormat);
            else out += pt.monthName(d.month(), QLocale::LongFormat);
            lastWasHour = false;
            break;
        case 'y':
            out += n <= 2 ? QString::asprintf("%02d", d.year() % 100) : QString::asprintf("%04d", d.year());
            lastWasHour = false;
            break;
        case 'h':
            out += n == 1 ? QString::number(t.hour()) : QString::asprintf("%02d", t.hour());
            lastWasHour = true;
            break;
        case 'n':
            out += n == 1 ? QString::number(t.minute()) : QString::asprintf("%02d", t.minute());
            lastWasHour = false;
            break;
        case 's':
            out += n == 1 ? QString::number(t.second()) : QString::asprintf("%02d", t.second());
            lastWasHour = false;
            break;
        case 'z':
            out += n < 3 ? QString::number(t.msec()) : QString::asprintf("%03d", t.msec());
            lastWasHour = false;
            break;
        default:
            // Copies from the picture itself, not from lc, so other letters keep their case.
            out.append(f.mid(i, n));
            break;
        }
        i += n;
    }
    return out;
}

}  // namespace core
