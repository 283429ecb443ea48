#pragma once
#include <QChar>
#include <QLocale>
#include <QString>
#include <QStringView>

#include "platform/core/export.h"

namespace core {

// Separators used when numbers are shown and printed.
struct KAVRO_EXPORT FormatSettings {
    QChar decimalSeparator = u',';
    QChar thousandSeparator = u'.';

    static FormatSettings brazil();
    static FormatSettings fromLocale(const QLocale& locale);
    // The library's settings: the workstation's locale, or pt-BR when the workstation
    // names none (the "C" locale).
    static const FormatSettings& library();
    static void setLibrary(const FormatSettings& settings);
};

// Formats a number with a picture mask: '0' forced digit, '#' optional digit, '.' the
// decimal point, ',' anywhere in the integer part turns grouping on, quoted text and any
// other character are literals; up to three sections "positive;negative;zero". Decimals
// are rounded half away from zero on the number's 15 significant digits, so 2.345 with
// two decimals gives 2.35. An empty mask gives the general format.
KAVRO_EXPORT QString formatFloat(QStringView mask, double value,
                                 const FormatSettings& settings = FormatSettings::library());

// Applies an edit mask ("00.000.000/0000-00;0;") to a stored value. When the mask's second
// field is 0 the stored value holds only the typed characters and the mask's literals are
// put back; otherwise the value is laid over the mask as it stands.
KAVRO_EXPORT QString formatMaskText(QStringView editMask, QStringView value);

// Rounds half away from zero to the given decimals, on 15 significant digits.
KAVRO_EXPORT double roundHalfAway(double value, int decimals);

}  // namespace core
