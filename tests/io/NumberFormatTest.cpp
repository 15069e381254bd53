/*
 * Checks the exact text that numbers take on output and the rules that text must pass on input.
 * The formatters are compared with fixed strings, including NaN, infinities and negative zero.
 * ParseInteger and ParseReal give a result that tests false on rejection. The field converters
 * instead throw FieldError with a message quoting the rejected text. One test switches the numeric
 * locale to a comma locale and restores the saved locale at its end, so later tests run unchanged.
 */
#include "io/NumberFormat.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

#include "io/Errors.h"

namespace vellamy {
namespace {

// One value and its expected text, shared by the FormatReal and FormatGeneral4 tables.
struct RealCase {
    double value;
    const char* text;
};

TEST(FormatReal, DefaultFormIsWidth23WithFourExponentDigits) {
    const double inf = std::numeric_limits<double>::infinity();
    // Fourteen decimals after the leading digit and a signed four-digit exponent; a blank stands
    // where a plus sign would, so -0.0 prints as 0.0. Special values are right-aligned in the same
    // 23 columns.
    for (auto [value, text] : std::initializer_list<RealCase>{
             {1.5, " 1.50000000000000E+0000"},
             {-1.5, "-1.50000000000000E+0000"},
             {0.0, " 0.00000000000000E+0000"},
             {-0.0, " 0.00000000000000E+0000"},
             {123456.789, " 1.23456789000000E+0005"},
             {0.001, " 1.00000000000000E-0003"},
             {1.0 / 3.0, " 3.33333333333333E-0001"},
             {9.999999999999999, " 1.00000000000000E+0001"},  // rounding carries into the exponent
             {1e-300, " 1.00000000000000E-0300"},
             {std::nan(""), "                    Nan"},
             {inf, "                   +Inf"},
             {-inf, "                   -Inf"},
         }) {
        EXPECT_EQ(FormatReal(value), text) << value;
        // Every case, Nan and Inf included, keeps 23 characters, so columns of such values line
        // up.
        EXPECT_EQ(FormatReal(value).size(), 23u);
    }
}

TEST(FormatFixed, RightAlignedAndWrittenInFullWhenWider) {
    EXPECT_EQ(FormatFixed(3.14159, 6, 2), "  3.14");
    EXPECT_EQ(FormatFixed(-0.5, 6, 2), " -0.50");
    // -0.001 rounds to zero at two decimals and loses its minus sign, unlike -0.5.
    EXPECT_EQ(FormatFixed(-0.001, 6, 2), "  0.00");
    // The width is a minimum: 123456.50 takes 9 characters and is not cut to 6.
    EXPECT_EQ(FormatFixed(123456.5, 6, 2), "123456.50");
    EXPECT_EQ(FormatFixed(2.0, 0, 0), "2");
    EXPECT_EQ(FormatFixed(std::nan(""), 6, 2), "   Nan");
}

// Four significant digits with trailing zeros dropped. An exponent appears once rounding reaches
// 10^4 (9999.6 gives 1E4) or the value is below 10^-4 (0.00001234 gives 1.234E-5).
TEST(FormatGeneral4, ElapsedTimeForms) {
    for (auto [value, text] : std::initializer_list<RealCase>{
             {12.345678, "12.35"},
             {0.5, "0.5"},
             {312, "312"},
             {12345, "1.235E4"},
             {10000, "1E4"},
             {9999.4, "9999"},
             {9999.6, "1E4"},
             {0.000123456, "0.0001235"},
             {0.00001234, "1.234E-5"},
             {0, "0"},
             {1, "1"},
         })
        EXPECT_EQ(FormatGeneral4(value), text) << value;
    // The second argument sets the decimal separator.
    EXPECT_EQ(FormatGeneral4(12.345678, ','), "12,35");
    EXPECT_EQ(DoneMessage(12.345678), "Done in 12.35 seconds");
}

TEST(ParseNumbers, IntegersAndReals) {
    EXPECT_EQ(ParseInteger("42"), 42);
    EXPECT_EQ(ParseInteger("+7"), 7);
    EXPECT_EQ(ParseInteger("-2147483648"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(ParseInteger("2147483647"), std::numeric_limits<std::int32_t>::max());
    // Values one past either int32 bound are refused, as are a leading blank, hex, a fraction or
    // an exponent.
    for (const char* bad : {"", "+", "2147483648", "-2147483649", "1.0", "1e3", "12a", "0x10", " 1"})
        EXPECT_FALSE(ParseInteger(bad)) << bad;

    EXPECT_EQ(ParseReal("2"), 2.0);
    EXPECT_EQ(ParseReal("-0.5"), -0.5);
    EXPECT_EQ(ParseReal("1.5E-3"), 1.5e-3);
    EXPECT_EQ(ParseReal("+.25"), 0.25);
    EXPECT_EQ(ParseReal("3."), 3.0);
    // Overflow gives infinity and underflow gives zero rather than a rejection.
    EXPECT_EQ(ParseReal("1e400"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(ParseReal("1e-400"), 0.0);
    // Only an optionally signed decimal with an optional exponent is read; inf, nan, hex floats
    // and a comma are refused.
    for (const char* bad : {"", ".", "-", "e5", "1e", "1.5.2", "inf", "nan", "0x1p3", "1,5", "1e+"})
        EXPECT_FALSE(ParseReal(bad)) << bad;
}

TEST(ParseNumbers, IgnoreACommaLocale) {
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // The name is copied because the next setlocale call may overwrite the string it returned.
    std::string saved = previous ? previous : "C";
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no comma locale installed";
    // The point is still read and written under a comma locale.
    EXPECT_EQ(ParseReal("0.5"), 0.5);
    EXPECT_EQ(FormatReal(1.5), " 1.50000000000000E+0000");
    EXPECT_EQ(FormatFixed(0.25, 5, 2), " 0.25");
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(ConvertIntegerField, AcceptsLeadingBlanksOnly) {
    EXPECT_EQ(ConvertIntegerField("200"), 200);
    EXPECT_EQ(ConvertIntegerField("  -3"), -3);
    EXPECT_EQ(ConvertIntegerField("\t+5"), 5);
    EXPECT_EQ(ConvertIntegerField("2147483647"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(ConvertIntegerField(" -2147483648"), std::numeric_limits<std::int32_t>::min());
    // Trailing blanks, blank-only text and values beyond int32 all throw.
    for (const char* bad : {"", "2.5", "3 ", "abc", "  ", "99999999999", "2147483648", "-2147483649"}) {
        try {
            ConvertIntegerField(bad);
            ADD_FAILURE() << bad;
        } catch (const FieldError& error) {
            EXPECT_EQ(error.Message(), std::string("'") + bad + "' is not a valid integer value");
        }
    }
}

TEST(ConvertSeedField, TakesEvery64BitUnsignedValueAndNothingElse) {
    const std::pair<const char*, std::uint64_t> good[] = {
        {"0", 0}, {"  42", 42}, {"+7", 7}, {"007", 7}, {"4294967296", 4294967296ULL},
        {"18446744073709551615", 18446744073709551615ULL},
    };
    // Leading zeros, a plus sign and leading blanks are accepted; the range is the full uint64.
    for (auto [text, value] : good) EXPECT_EQ(ConvertSeedField(text), value) << text;
    // Just past 2^64 - 1 by its last digit and by its length; a sign; the forms C would take.
    for (const char* bad : {"", " ", "18446744073709551616", "184467440737095516150", "-1", "-0", "1 ", "0x10",
                            "1e3", "2.5", "++1"}) {
        try {
            ConvertSeedField(bad);
            ADD_FAILURE() << bad;
        } catch (const FieldError& error) {
            // The message matches the integer field's word for word.
            EXPECT_EQ(error.Message(), std::string("'") + bad + "' is not a valid integer value");
        }
    }
}

}  // namespace
}  // namespace vellamy
