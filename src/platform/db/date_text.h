#pragma once
// Date-times as the engines give them in text: 'YYYY-MM-DD HH:MM:SS' or 'YYYY-MM-DD'.
#include <QDateTime>
#include <cstring>

#include "oradialect/oraformat.h"

namespace db::datetext {

inline int digit(const unsigned char* p) { return *p - '0'; }
inline bool isDigit(unsigned char c) { return static_cast<unsigned>(c - '0') <= 9; }
inline bool digits2(const unsigned char* p) { return isDigit(p[0]) && isDigit(p[1]); }

inline int number2(const unsigned char* p) { return digit(p) * 10 + digit(p + 1); }

// A stored date, 'YYYY-MM-DD HH:MM:SS' or 'YYYY-MM-DD', as its numbers in one key
// (YYYYMMDDHHMMSS); false for any other text.
inline bool storedDateKey(const unsigned char* s, int n, quint64* key) {
    if (n != 10 && n != 19) return false;
    if (!digits2(s) || !digits2(s + 2) || s[4] != '-' || !digits2(s + 5) || s[7] != '-' || !digits2(s + 8))
        return false;
    if (n == 19 && (s[10] != ' ' || !digits2(s + 11) || s[13] != ':' || !digits2(s + 14) || s[16] != ':' ||
                    !digits2(s + 17)))
        return false;
    quint64 k = (number2(s) * 100 + number2(s + 2)) * 10000ULL + number2(s + 5) * 100 + number2(s + 8);
    k *= 1000000;
    if (n == 19) k += number2(s + 11) * 10000 + number2(s + 14) * 100 + number2(s + 17);
    *key = k;
    return true;
}

// The local date-time of a key; false when its date or time does not exist.
inline bool dateTimeOfKey(quint64 key, QDateTime* out) {
    const int time = static_cast<int>(key % 1000000);
    const quint64 day = key / 1000000;
    const QDate date(static_cast<int>(day / 10000), static_cast<int>(day / 100 % 100), static_cast<int>(day % 100));
    if (!date.isValid()) return false;
    const QTime t(time / 10000, time / 100 % 100, time % 100);
    if (!t.isValid()) return false;
    *out = QDateTime(date, t);
    return true;
}

// A date and time as 'YYYY-MM-DD HH:MM:SS' into out[0..19), for years 1 to 9999 (false
// otherwise): formatting through the locale cost more than the insert it was for.
inline bool storedText(const QDate& date, const QTime& t, char* out) {
    if (!date.isValid() || !t.isValid() || date.year() < 1 || date.year() > 9999) return false;
    char text[32];
    ora::isoChars({date.year(), date.month(), date.day(), t.hour(), t.minute(), t.second()}, text);
    std::memcpy(out, text, 19);
    return true;
}

inline bool storedText(const QDateTime& dt, char* out) { return dt.isValid() && storedText(dt.date(), dt.time(), out); }

// The same as a string; empty for an invalid date-time.
inline QString storedText(const QDateTime& dt) {
    char text[19];
    if (storedText(dt, text)) return QString::fromLatin1(text, 19);
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// A day at midnight, whether or not midnight exists in the local zone that day.
inline QString storedText(const QDate& day) {
    char text[19];
    if (storedText(day, QTime(0, 0), text)) return QString::fromLatin1(text, 19);
    return day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
}

}  // namespace db::datetext
