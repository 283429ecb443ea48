#include <gtest/gtest.h>

#include "platform/core/numfmt.h"
#include "platform/core/text.h"

using core::formatFloat;
using core::FormatSettings;

namespace {

struct MaskCase {
    const char* mask;
    double value;
    const char* expected;
};

void PrintTo(const MaskCase& c, std::ostream* os) { *os << '"' << c.mask << "\" " << c.value; }

class MaskTest : public testing::TestWithParam<MaskCase> {};

TEST_P(MaskTest, FormatsUnderBrazilianSeparators) {
    const auto& c = GetParam();
    EXPECT_EQ(formatFloat(QString::fromUtf8(c.mask), c.value, FormatSettings::brazil()),
              QString::fromUtf8(c.expected))
        << c.mask << " " << c.value;
}

INSTANTIATE_TEST_SUITE_P(
    Masks, MaskTest,
    testing::Values(
        MaskCase{"#,0.00", 1234567.5, "1.234.567,50"},
        MaskCase{"###,##0.00", 0, "0,00"},
        MaskCase{"###,##0.00", 999.995, "1.000,00"},
        MaskCase{"###,##0.00", 2.345, "2,35"},  // decimal, not binary, rounding
        MaskCase{"###,##0.00", 1.005, "1,01"},
        MaskCase{"###,##0.00", -1.237, "-1,24"},
        MaskCase{"##,###,##0.00", 12345678.9, "12.345.678,90"},
        MaskCase{"###,###,##0.0", 1234.56, "1.234,6"},
        MaskCase{"##0.00", 12345.678, "12345,68"},  // no grouping without a comma
        MaskCase{"000", 5, "005"},
        MaskCase{"000", 1234, "1234"},
        MaskCase{"0", 7.5, "8"},
        MaskCase{"0", -7.5, "-8"},
        MaskCase{"0", 0.4, "0"},
        MaskCase{"#,0;-#,0", -1234567, "-1.234.567"},
        MaskCase{"#,0;-#,0", 1234.5, "1.235"},
        MaskCase{"#,0.00;-#,0.00", -1.237, "-1,24"},
        MaskCase{"#,0.00;(#,0.00)", -1234.5, "(1.234,50)"},
        MaskCase{"#,0.00;(#,0.00)", 1234.5, "1.234,50"},
        MaskCase{"#,0.00;(#,0.00)", -0.001, "0,00"},  // rounds to zero: no sign section
        MaskCase{"###,##0.00", -0.004, "0,00"},
        MaskCase{"0 %", 7.5, "8 %"},
        MaskCase{"0.00;-0.00;'zero'", 0, "zero"},
        MaskCase{"#.##", 0.5, ",5"},
        MaskCase{"#", 0, ""},
        MaskCase{"0.0#", 1.25, "1,25"},
        MaskCase{"0.0#", 1.2, "1,2"},
        MaskCase{"#,##0.00", 1e15, "1.000.000.000.000.000,00"}));

TEST(FormatFloat, UsesTheGivenSeparators) {
    const FormatSettings us{u'.', u','};
    EXPECT_EQ(formatFloat(u"#,0.00", 1234567.5, us), QStringLiteral("1,234,567.50"));
}

TEST(FormatFloat, DefaultsToBrazilOnTheCLocale) {
    const auto s = FormatSettings::fromLocale(QLocale::c());
    EXPECT_EQ(s.decimalSeparator, u',');
    EXPECT_EQ(s.thousandSeparator, u'.');
}

TEST(RoundHalfAway, RoundsDecimalHalvesOutward) {
    EXPECT_DOUBLE_EQ(core::roundHalfAway(2.345, 2), 2.35);
    EXPECT_DOUBLE_EQ(core::roundHalfAway(-2.345, 2), -2.35);
    EXPECT_DOUBLE_EQ(core::roundHalfAway(0.125, 2), 0.13);
    EXPECT_DOUBLE_EQ(core::roundHalfAway(1234.5, 0), 1235);
}

// Rounding a number and formatting it with as many decimals give the same value, to the
// last bit: exact halves in thousandths, products such as a tax on an amount, large and
// negative values.
TEST(RoundHalfAway, AgreesWithTheMaskFormatter) {
    const FormatSettings plain{u'.', u','};
    QList<double> values;
    for (int i = -20000; i <= 20000; i += 7) values << i / 1000.0 << i / 8.0;
    for (int i = 1; i <= 3000; ++i) values << i * 123.47 * 12 / 100.0 << i * 0.01 * 17 / 100.0 << -i * 35.15 / 3;
    values << 12345678.905 << 99999999.995 << 1e-9 << 0.0049999999999 << 0.005 << 1e15 + 0.5;
    for (int decimals = 0; decimals <= 4; ++decimals) {
        const QString mask = decimals == 0 ? QStringLiteral("0") : QStringLiteral("0.") + QString(decimals, u'0');
        for (double v : values) {
            const double formatted = formatFloat(mask, v, plain).toDouble();
            ASSERT_EQ(core::roundHalfAway(v, decimals), formatted) << v << " to " << decimals;
        }
    }
}

TEST(EditMask, PutsLiteralsBackIntoStoredDigits) {
    EXPECT_EQ(core::formatMaskText(u"00.000.000/0000-00;0;", u"12345678000190"),
              QStringLiteral("12.345.678/0001-90"));
    // A short value leaves the remaining places blank.
    EXPECT_EQ(core::formatMaskText(u"00.000.000/0000-00;0;", u"1234"),
              QStringLiteral("12.34_.___/____-__"));
    // With literals saved, the value already carries them.
    EXPECT_EQ(core::formatMaskText(u"00/00;1;_", u"12/34"), QStringLiteral("12/34"));
}

TEST(Text, UpperCaseFoldsAccents) {
    EXPECT_EQ(core::upperCase(QStringLiteral("ação é boa")), QStringLiteral("AÇÃO É BOA"));
    EXPECT_EQ(core::lowerCase(QStringLiteral("ÉÇ")), QStringLiteral("éç"));
}

}  // namespace
