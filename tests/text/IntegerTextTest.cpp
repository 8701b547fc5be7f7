/*
 * Checks ParseInteger against a table of texts: which spellings of a decimal or hexadecimal number
 * it takes, where blanks and signs may stand, and the edges of the 32-bit range. StrToInt is
 * checked to accept the same form and to throw a QuarvelError that quotes the rejected text whole.
 */
#include "text/IntegerText.h"
#include "support/NamedCases.h"

#include "base/QuarvelError.h"
#include "support/QtPrinters.h"

#include <QString>

#include <gtest/gtest.h>

namespace quarvel {
namespace {

using test::PrintTo;

struct IntegerCase {
    const char* name;
    const char* text;
    // Empty where the text must be rejected.
    std::optional<qint32> value;
};

class IntegerText : public ::testing::TestWithParam<IntegerCase> { };

TEST_P(IntegerText, ConvertsTheWholeText)
{
    EXPECT_EQ(ParseInteger(QString::fromLatin1(GetParam().text)), GetParam().value);
}

// Hex needs a prefix (0x, 0X, $ or x), spaces may come only before the sign, and a tab is not
// taken as a space. The lowest value is written -2147483647 - 1 since 2147483648 does not fit an
// int. In hex, -0x80000000 reaches the lowest value, but $80000000 is refused as above the
// highest.
INSTANTIATE_TEST_SUITE_P(
    Cases, IntegerText,
    ::testing::Values(
        IntegerCase{"Decimal", "12", 12}, IntegerCase{"LeadingZeros", "007", 7}, IntegerCase{"PlusSign", "+5", 5},
        IntegerCase{"MinusSign", "-5", -5}, IntegerCase{"LeadingSpaces", "  42", 42},
        IntegerCase{"SpacesBeforeTheSign", " -3", -3}, IntegerCase{"HexAfterZeroX", "0x1F", 31},
        IntegerCase{"HexAfterUpperZeroX", "0X1f", 31}, IntegerCase{"HexAfterDollar", "$ff", 255},
        IntegerCase{"HexAfterX", "x10", 16}, IntegerCase{"NegativeHex", "-$10", -16},
        IntegerCase{"Highest", "2147483647", 2147483647}, IntegerCase{"Lowest", "-2147483648", -2147483647 - 1},
        IntegerCase{"HighestHex", "$7FFFFFFF", 2147483647}, IntegerCase{"LowestHex", "-0x80000000", -2147483647 - 1},
        IntegerCase{"LongRunOfZeros", "000000000000000000001", 1}, IntegerCase{"Empty", "", std::nullopt},
        IntegerCase{"OnlySpaces", "   ", std::nullopt}, IntegerCase{"LoneMinus", "-", std::nullopt},
        IntegerCase{"LoneDollar", "$", std::nullopt}, IntegerCase{"ZeroXWithoutDigits", "0x", std::nullopt},
        IntegerCase{"TrailingSpace", "5 ", std::nullopt}, IntegerCase{"SpaceAfterTheSign", "- 5", std::nullopt},
        IntegerCase{"TwoSigns", "--5", std::nullopt}, IntegerCase{"Letters", "12a", std::nullopt},
        IntegerCase{"HexDigitsWithoutPrefix", "1F", std::nullopt}, IntegerCase{"DecimalPoint", "1.0", std::nullopt},
        IntegerCase{"LeadingTab", "\t5", std::nullopt}, IntegerCase{"AboveTheHighest", "2147483648", std::nullopt},
        IntegerCase{"BelowTheLowest", "-2147483649", std::nullopt},
        IntegerCase{"HexAboveTheHighest", "$80000000", std::nullopt},
        IntegerCase{"FarOutOfRange", "99999999999999999999999", std::nullopt}),
    test::CaseName());

TEST(IntegerText, NonAsciiDigitsDoNotConvert)
{
    // Only ASCII digits count, even where Unicode calls a character a digit.
    EXPECT_EQ(ParseInteger(QString::fromUtf8("\xD9\xA3")), std::nullopt); // Arabic-Indic three
    EXPECT_EQ(ParseInteger(QString::fromUtf8("\xEF\xBC\x95")), std::nullopt); // full-width five
}

TEST(IntegerText, StrToIntNamesTheWholeTextWhenItFails)
{
    EXPECT_EQ(StrToInt(QStringLiteral("  -12")), -12);
    try {
        StrToInt(QStringLiteral("6\r\n"));
        FAIL() << "converted a text with a line end";
    } catch (const QuarvelError& error) {
        // The message keeps the raw CR LF inside the quotes.
        EXPECT_EQ(error.Message(), QStringLiteral("'6\r\n' is not a valid integer value"));
    }
}

} // namespace
} // namespace quarvel
