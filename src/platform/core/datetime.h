#pragma once
#include <QDate>
#include <QDateTime>

#include "platform/core/export.h"

namespace core {

// Date-time values as the host counts them: days since 30 December 1899, the time of day
// as the fraction (0.125 is three hours). Local time, no zone arithmetic.
using DateTimeValue = double;

inline constexpr double kOneHour = 1.0 / 24.0;
inline constexpr double kOneMinute = 1.0 / (24.0 * 60.0);
inline constexpr double kOneSecond = 1.0 / (24.0 * 60.0 * 60.0);

KAVRO_EXPORT DateTimeValue toDateTimeValue(const QDateTime& dt);
KAVRO_EXPORT DateTimeValue toDateTimeValue(const QDate& d);
// Rounds to the nearest millisecond so that 0.125 gives exactly 03:00:00.000.
KAVRO_EXPORT QDateTime fromDateTimeValue(DateTimeValue v);
// The whole day of a value (the time cut off).
KAVRO_EXPORT DateTimeValue dateOf(DateTimeValue v);
KAVRO_EXPORT QDate epochDate();

}  // namespace core

namespace core {
// Formats with a picture in the host's notation: d dd ddd dddd, m mm mmm mmmm (minutes
// after h), yy yyyy, h hh, n nn, s ss, z zzz, ampm, quoted literals; "/" and ":" as written.
KAVRO_EXPORT QString formatDateTime(QStringView format, const QDateTime& dt);
// The library-wide short date format ("dd/mm/yyyy").
KAVRO_EXPORT QString shortDateFormat();
}  // namespace core
