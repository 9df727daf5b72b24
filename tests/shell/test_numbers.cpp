/*
 * Checks the shell's number and text helpers: rounding to a step in three modes; fixed, masked and
 * picture formatting; money text; key filtering by field kind; reading numbers from text; printing
 * and parsing the case-file number syntax; 16-bit conversion; and small character and file-name
 * helpers. Most tests are tables of inputs and expected text run through one loop. The picture
 * test also compares FormatPicture with FifteenDigitsHalfUp, a reference built from snprintf and
 * 128-bit integers, over fixed values and 40,000 values drawn from a fixed seed.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "shell/numbers.h"

namespace kaltor {
namespace {

// One RoundToStep row holds the value, the step, the mode and the expected result. The table's own
// comments give the modes: 0 halves up, 1 floors and 2 ceils.
struct RoundCase {
    double value, step;
    int mode;
    double expected;
};

TEST(RoundToStep, ModesAndSteps) {
    const RoundCase cases[] = {
        {0.005, 0.01, 0, 0.01},  // halves go up
        {-0.005, 0.01, 0, 0.0},  // ... towards positive infinity
        {0.0049, 0.01, 0, 0.0},   {234.567, 0.01, 0, 234.57}, {-234.567, 0.01, 0, -234.57},
        {1.25, 0.1, 0, 1.3},      {1.234, 0.01, 1, 1.23},  // mode 1 floors
        {-1.234, 0.01, 1, -1.24}, {1.231, 0.01, 2, 1.24},  // mode 2 ceils
        {-1.239, 0.01, 2, -1.23}, {2.0, 0.01, 2, 2.0},     // a whole multiple is left alone, even in mode 2
        {5.55, 0.0, 0, 5.55},                              // no step
        {5.55, -1.0, 0, 5.55},    {9.87, 0.1, 1, 9.8},     // the printer font size rounding
    };
    // Each row is checked both in place through RoundToStep and by value through RoundedToStep, so
    // the two must agree. The 1e-12 tolerance absorbs binary error in steps such as 0.01.
    for (const RoundCase& c : cases) {
        double v = c.value;
        RoundToStep(v, c.step, c.mode);
        EXPECT_NEAR(v, c.expected, 1e-12) << c.value << " step " << c.step << " mode " << c.mode;
        EXPECT_NEAR(RoundedToStep(c.value, c.step, c.mode), c.expected, 1e-12);
    }
}

// 7 is outside modes 0 to 2, and the value must come back unchanged.
TEST(RoundToStep, UnknownModeKeepsTheValue) {
    double v = 1.234;
    RoundToStep(v, 0.01, 7);
    EXPECT_NEAR(v, 1.234, 1e-12);
}

// -0.005 rounds up to zero, and std::signbit must be false, so the zero has to be +0.0 rather than
// -0.0.
TEST(RoundToStep, NegativeHalfGivesPositiveZero) {
    double v = -0.005;
    RoundToStep(v, 0.01, 0);
    EXPECT_FALSE(std::signbit(v));
}

// A negative width asks for the whole-number form, right-aligned in the absolute width; 234.5 at
// -8 gives "     235". The step sets the number of decimals.
struct FixedCase {
    double value;
    int width;
    double step;
    const char* expected;
};

TEST(FormatFixed, DesignExamples) {
    const FixedCase cases[] = {
        {234.567, 10, 0.01, "    234.57"},
        {-0.5, 10, 0.01, "     -0.50"},
        {-234.5, 10, 0.01, "   -234.50"},
        {0.004, 10, 0.01, "       -  "},
        {123.456, 5, 0.01, "#####"},
        {0.05, 10, 0.1, "       0.1"},
        {234.5, -8, 0.01, "     235"},
        {0.3, -8, 0.01, "       0"},
        {0.3, 6, 1, "     -"},
        {7, 5, 1, "    7"},
    };
    for (const FixedCase& c : cases) {
        EXPECT_EQ(FormatFixed(c.value, c.width, c.step), c.expected)
            << c.value << " width " << c.width << " step " << c.step;
    }
}

// A width of 0 gives empty text. 1234567 fills width 7 exactly but overflows width 6.
TEST(FormatFixed, OtherForms) {
    const FixedCase cases[] = {
        {-234.5, -8, 0, "    -234"},                                             // whole form with no step: halves up
        {1234.5678, 10, 0.0001, " 1234.5678"}, {0.07, 10, 0.001, "     0.070"},  // leading zeros of the fraction
        {-0.004, 10, 0.01, "       -  "},                                        // rounds to zero: no sign
        {0.999, 8, 0.01, "    1.00"},          {1e20, 10, 0.01, "##########"},
        {1234567.0, 7, 1, "1234567"},  // exactly the width still fits
        {1234567.0, 6, 1, "######"},           {12.5, 0, 0.01, ""},
    };
    for (const FixedCase& c : cases) {
        EXPECT_EQ(FormatFixed(c.value, c.width, c.step), c.expected)
            << c.value << " width " << c.width << " step " << c.step;
    }
}

// NaN and infinity fill the field with '#'. A negative width counts by its absolute size, so -4
// gives four hashes.
TEST(FormatFixed, NumbersThatAreNotFiniteFillTheFieldWithHashes) {
    EXPECT_EQ(FormatFixed(std::numeric_limits<double>::quiet_NaN(), 6, 0.01), "######");
    EXPECT_EQ(FormatFixed(std::numeric_limits<double>::infinity(), -4, 0), "####");
}

struct MaskCase {
    double value;
    const char* mask;
    const char* expected;
};

// FormatMasked puts negatives in parentheses, which take one more character than the mask, so
// -1234.5 overflows to eight hashes. Zero prints a dash where the point sits, or last when the
// mask has no point. '%' scales by 100, so 0.0595 shows 5.95%. An empty mask gives empty text.
TEST(FormatMasked, ZeroNegativeAndOverflow) {
    const MaskCase cases[] = {
        {-12.5, "###0.00", " (12.50)"},
        {0, "###0.00", "    -  "},
        {12.5, "###0.00", "  12.50"},
        {0.0000005, "###0.00", "    -  "},  // below a millionth counts as zero
        {-0.0000005, "###0.00", "    -  "},
        {0.000005, "###0.00", "    -  "},  // below 0.00001 shows the dash
        {12345.5, "###0.00", "#######"},
        {-123.5, "###0.00", "(123.50)"},  // one wider when negative
        {-1234.5, "###0.00", "########"},
        {0, "####", "   -"},  // no point: the dash goes last
        {1234567.891, "$#,###,###,###.#0", "    $1,234,567.89"},
        {7, "###.##", "    7."},  // the point always prints
        {0, "###", "  -"},
        {0.5, "#.00", " .50"},
        {0.0595, "#0.00%", " 5.95%"},
        {5, "", ""},
    };
    for (const MaskCase& c : cases) {
        EXPECT_EQ(FormatMasked(c.value, c.mask), c.expected) << c.value << " mask " << c.mask;
    }
}

// In a picture, a backslash quotes the next character, double quotes quote a run, ',' groups
// thousands, '0' forces a digit and '#' drops a leading zero. Separators such as '/' take the
// digits from the right, so 10100 in "00/00/00" is "01/01/00". Negatives get a leading '-' rather
// than parentheses.
TEST(FormatPicture, PictureRules) {
    const MaskCase cases[] = {
        {5, "\\P\\a\\g\\e ###0", "Page 5"},
        {123, "\\P\\a\\g\\e ###0", "Page 123"},
        {1234.5, "#,##0.00", "1,234.50"},
        {-1234.5, "#,##0.00", "-1,234.50"},
        {123456789, "#,##0", "123,456,789"},
        {123, "#,##0", "123"},
        {2.675, "0.00", "2.68"},   // decimal halves, not binary ones
        {-2.5, "0", "-3"},         // halves away from zero
        {-0.004, "0.00", "0.00"},  // no sign on a zero
        {5.1, "0.#0", "5.10"},
        {1.25, "0.0#", "1.25"},
        {1.5, "0.0#", "1.5"},
        {1, "#.##", "1."},
        {5, "000", "005"},
        {5, "0##", "005"},
        {12345, "##0", "12345"},  // extra digits go to the leftmost place
        {10100, "00/00/00", "01/01/00"},
        {31122999, "00/00/0000", "31/12/2999"},
        {19991231, "0000/00/00", "1999/12/31"},
        {12.5, "\"$\"0.00", "$12.50"},
        {0.0595, "#0.00%", "5.95%"},
        {1e20, "0", "100000000000000000000"},
    };
    for (const MaskCase& c : cases) {
        EXPECT_EQ(FormatPicture(c.value, c.mask), c.expected) << c.value << " mask " << c.mask;
    }
}

// A figure to `decimals` places worked out plainly: the fifteen significant digits the
// C library's %.14e gives, then halves up, in 128-bit whole numbers.
__extension__ using Wide = __int128;

// %.14e writes one digit, a point and fourteen more, so text[0] and text[2..15] are the fifteen
// digits, and the exponent after 'e' sets the shift. For example, 2.675 prints as
// 2.67500000000000e+00. With two decimals the shift is 0 - 14 + 2 = -12, so 267500000000000 plus
// half of 10^12, divided by 10^12, gives 268, which prints as "2.68".
std::string FifteenDigitsHalfUp(double magnitude, int decimals) {
    char text[48];
    std::snprintf(text, sizeof text, "%.14e", magnitude);
    Wide digits = text[0] - '0';
    for (int i = 2; i < 16; ++i) digits = digits * 10 + (text[i] - '0');
    const int shift = std::atoi(std::strchr(text, 'e') + 1) - 14 + decimals;  // value = digits x 10^(shift - decimals)
    Wide scaled = digits;
    if (shift >= 0) {
        for (int i = 0; i < shift; ++i) scaled *= 10;
    } else if (shift < -30) {
        scaled = 0;  // fifteen digits far below the last place
    } else {
        // Adding half the divisor before the integer division rounds halves up on the decimal
        // digits. Capping the shift at -30 keeps the divisor within 10^30, which __int128 holds.
        Wide divisor = 1;
        for (int i = 0; i < -shift; ++i) divisor *= 10;
        scaled = (digits + divisor / 2) / divisor;
    }
    std::string all;
    // Digits are built from the right. A zero result leaves the string empty, and the next line
    // supplies the zeros.
    for (Wide rest = scaled; rest > 0; rest /= 10) all.insert(all.begin(), static_cast<char>('0' + rest % 10));
    // Padding to decimals + 1 characters leaves one digit before the point. For example, 0.000049
    // at four decimals scales to 0, is padded to "00000" and prints as "0.0000".
    if (all.size() <= static_cast<std::size_t>(decimals)) all.insert(0, decimals + 1 - all.size(), '0');
    if (decimals == 0) return all;
    return all.substr(0, all.size() - decimals) + "." + all.substr(all.size() - decimals);
}

// Pictures print what the figure's fifteen significant digits say, rounded half up:
// the halves that binary figures only come near (2.675, 1234.565), figures of more than
// fifteen digits, and those that round up to another power of ten.
TEST(FormatPicture, DigitsAreTheFifteenSignificantOnesRoundedHalfUp) {
    // masks[i] has i decimals, so the index matches the decimals passed to the reference.
    const char* masks[] = {"0", "0.0", "0.00", "0.000", "0.0000"};
    std::vector<double> values = {1,
                                  9.995,
                                  99.995,
                                  2.675,
                                  1.005,
                                  1234.565,
                                  0.125,
                                  999999999999999.9,
                                  99999999999999.95,
                                  123456789012.345678,
                                  5e-324,
                                  0.000049,
                                  1e15,
                                  1e15 - 0.5,
                                  4503599627370495.5};
    // The fixed seed makes the random values the same on every run, so any failing value repeats.
    std::mt19937_64 random(15);
    std::uniform_real_distribution<double> mantissa(1, 10);
    // Each round adds two values, both meant for the mask with i % 5 decimals.
    for (int i = 0; i < 20'000; ++i) {
        const int decimals = i % 5;
        // random() % 17 - 2 runs from -2 to 14, so the values run from 10^-2 up to just below
        // 10^15.
        const double power = std::pow(10.0, static_cast<int>(random() % 17) - 2);
        values.push_back(mantissa(random) * power);
        // A decimal half at the mask's places, as near as a double comes to it.
        const double half = (static_cast<double>(random() % 100'000'000'000ULL) + 0.5) / std::pow(10.0, decimals);
        values.push_back(half);
    }
    const std::size_t fixed = 15;  // the values above, each with every mask; the random ones with their own
    for (std::size_t i = 0; i < values.size(); ++i) {
        for (int decimals = 0; decimals < 5; ++decimals) {
            // The random values at index i came from round (i - fixed) / 2, and that round's
            // decimals were its index modulo 5. Only that mask is tried for them.
            if (i >= fixed && decimals != static_cast<int>((i - fixed) / 2 % 5)) continue;
            const double value = values[i];
            ASSERT_EQ(FormatPicture(value, masks[decimals]), FifteenDigitsHalfUp(value, decimals))
                << std::setprecision(17) << value << " mask " << masks[decimals];
            // The negative must print the same digits after a '-'. When the result has no digit
            // other than 0, find_first_not_of finds nothing and no sign is expected.
            ASSERT_EQ(FormatPicture(-value, masks[decimals]),
                      (FifteenDigitsHalfUp(value, decimals).find_first_not_of("0.") == std::string::npos ? "" : "-") +
                          FifteenDigitsHalfUp(value, decimals));
        }
    }
}

// MoneyText rounds to cents and groups thousands with commas. WholeDollarsText rounds to whole
// dollars, so 1234567.5 gives 1,234,568.
TEST(MoneyText, CentsAndWholeDollarsGrouped) {
    struct Case {
        double value;
        const char* money;
        const char* dollars;
    };
    const Case cases[] = {
        {8665.48, "8,665.48", "8,665"},
        {11004, "11,004.00", "11,004"},
        {506.285, "506.29", "506"},
        {1234567.5, "1,234,567.50", "1,234,568"},
        {-1168.004, "-1,168.00", "-1,168"},
        {-2.5, "-2.50", "-2"},  // halves up, as RoundToStep rounds them
        {0.5, "0.50", "1"},
        {-0.004, "0.00", "0"},  // no sign on a zero
        {0, "0.00", "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MoneyText(c.value), c.money) << c.value;
        EXPECT_EQ(WholeDollarsText(c.value), c.dollars) << c.value;
    }
}

// Each key is tried under all four kinds. FilterKeyAccepts must return the flag, and FilterKey
// must leave an accepted key as it is and set a refused one to 0. '-' is refused only for Date,
// '.' is accepted only for Text and Decimal, '/' only for Text and Date, and letters, blanks,
// commas and 0xE9 only for Text.
TEST(FilterKey, TableOfKeysAndKinds) {
    struct Case {
        int key;
        bool text, whole, decimal, date;
    };
    const Case cases[] = {
        {kKeyBackspace, true, true, true, true}, {kKeyTab, true, true, true, true}, {'0', true, true, true, true},
        {'9', true, true, true, true},           {'-', true, true, true, false},    {'.', true, false, true, false},
        {'/', true, false, false, true},         {'a', true, false, false, false},  {' ', true, false, false, false},
        {',', true, false, false, false},        {0xE9, true, false, false, false},
    };
    for (const Case& c : cases) {
        const std::pair<KeyKind, bool> kinds[] = {
            {KeyKind::Text, c.text}, {KeyKind::Whole, c.whole}, {KeyKind::Decimal, c.decimal}, {KeyKind::Date, c.date}};
        for (const auto& [kind, accepted] : kinds) {
            // The kind is cast to int so the failure message can print it.
            const int k = static_cast<int>(kind);
            EXPECT_EQ(FilterKeyAccepts(c.key, kind), accepted) << "key " << c.key << " kind " << k;
            int key = c.key;
            FilterKey(key, kind);
            EXPECT_EQ(key, accepted ? c.key : 0) << "key " << c.key << " kind " << k;
        }
    }
}

// Leading blanks, a sign, digits, a point and an exponent are read from the start, and reading
// stops at the first character that cannot continue the number. An exponent with no digits is
// dropped, so "1e+" gives 1. Text with no digits gives 0, and so does an underflow such as
// "1e-400".
TEST(LeadingNumber, ReadsTheLeadingNumericPart) {
    struct Case {
        const char* text;
        double expected;
    };
    const Case cases[] = {
        {"12.5abc", 12.5}, {"", 0},        {"  -3.25", -3.25}, {"+4", 4},     {".5", 0.5},  {"-.5", -0.5}, {"5.", 5},
        {"1e3", 1000},     {"2E-2", 0.02}, {"1e", 1},          {"1e+", 1},    {"7e+x", 7},  {"abc", 0},    {"-", 0},
        {".", 0},          {"1.2.3", 1.2}, {"\t 42 ", 42},     {"1e-400", 0}, {"0012", 12},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(LeadingNumber(c.text), c.expected) << '"' << c.text << '"';
}

// Overflow clamps to plus or minus DBL_MAX, even for 400 nines or an exponent too large for a
// 64-bit integer. A huge negative exponent gives 0.
TEST(LeadingNumber, HugeTextsClampInsteadOfGivingInfinity) {
    EXPECT_EQ(LeadingNumber("1e400"), DBL_MAX);
    EXPECT_EQ(LeadingNumber("-1e400"), -DBL_MAX);
    EXPECT_EQ(LeadingNumber(std::string(400, '9')), DBL_MAX);
    EXPECT_EQ(LeadingNumber("1e999999999999999999999"), DBL_MAX);
    EXPECT_EQ(LeadingNumber("0.5e-999999999999999999999"), 0);
}

// Blanks may surround the number, but nothing else may follow it. "12a" and "1e5.5" fail here,
// even though LeadingNumber reads a number from their start.
TEST(IsNumeric, WholeTextMustBeANumber) {
    for (const char* text : {"12", " 12 ", "-1.5", "1.", ".5", "1e5", "+3", "2E-3"})
        EXPECT_TRUE(IsNumeric(text)) << '"' << text << '"';
    for (const char* text : {"", " ", "-", ".", "1e", "12a", "1 2", "1.2.3", "e5", "--1", "1e5.5"})
        EXPECT_FALSE(IsNumeric(text)) << '"' << text << '"';
}

// At most fifteen significant digits are printed, with no exponent, trailing zeros dropped and no
// sign on -0.0. 123456789012345678 keeps its first fifteen digits and pads with zeros, and
// 234.57000000000002 loses its binary tail.
TEST(PlainNumber, DecimalTextWithoutExponent) {
    struct Case {
        double value;
        const char* expected;
    };
    const Case cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {61, "61"},
        {-12.5, "-12.5"},
        {0.1, "0.1"},
        {234.57000000000002, "234.57"},
        {1e20, "100000000000000000000"},
        {-1.5e-7, "-0.00000015"},
        {123456789012345678.0, "123456789012346000"},
        {1.0 / 3, "0.333333333333333"},
    };
    for (const Case& c : cases) EXPECT_EQ(PlainNumber(c.value), c.expected) << c.value;
}

// Whatever NumberText prints, ParseNumberText must accept, and printing the value read back must
// give the same text.
TEST(NumberText, PlainInTheUsualRangeExponentFormBeyondAndAlwaysReadBack) {
    struct Case {
        double value;
        const char* expected;
    };
    const Case cases[] = {
        {0, "0"},
        {-12.5, "-12.5"},
        {1.0 / 3, "0.333333333333333"},
        {1e20, "100000000000000000000"},  // still plain below 1e21
        {1.5e-7, "0.00000015"},           // still plain from 1e-7
        {1e-300, "1e-300"},               // not 300 digits
        {-2.5e21, "-2.5e+21"},
        {1.0 / 3 * 1e-9, "3.33333333333333e-10"},  // 15 significant digits, as PlainNumber
        {DBL_MAX, "1.7976931348623157e+308"},      // 15 digits would round past the largest double
        {4.9e-324, "0"},                           // below the smallest normal double: no text reads it back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        const std::string text = NumberText(c.value);
        EXPECT_EQ(text, c.expected);
        // back starts at -1, so a parse that returned true without writing would show as a wrong
        // number.
        double back = -1;
        ASSERT_TRUE(ParseNumberText(text, back)) << text;
        EXPECT_EQ(NumberText(back), text) << "printing what was read changes nothing";
    }
}

// Only a sign, digits with an optional point, and an exponent that has digits are accepted.
// Blanks, commas, hex, inf, nan and values beyond the double range are refused. value is compared
// only on accepted rows.
TEST(ParseNumberText, TakesTheCaseFileSyntaxOnly) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    const Case cases[] = {
        {"12.5", true, 12.5},      {"+3", true, 3},     {"-.5", true, -0.5}, {"1e-300", true, 1e-300},
        {"2.5e+21", true, 2.5e21}, {"7.", true, 7},     {"1E3", true, 1000}, {"", false, 0},
        {".", false, 0},           {"1e", false, 0},    {"1e+", false, 0},   {" 1", false, 0},
        {"1 ", false, 0},          {"1,000", false, 0}, {"0x10", false, 0},  {"inf", false, 0},
        {"nan", false, 0},         {"1e400", false, 0}, {"--1", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        double value = 0;
        EXPECT_EQ(ParseNumberText(c.text, value), c.ok);
        if (c.ok) {
            EXPECT_EQ(value, c.value);
        }
    }
}

// Halves round to even, so 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. Values past the range clamp
// to -32768 or 32767, and NaN gives 0.
TEST(ToInt16, RoundsHalvesToEvenAndClamps) {
    struct Case {
        double value;
        short expected;
    };
    const Case cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {2.6, 3}, {40000, 32767}, {-40000, -32768}, {1e300, 32767}};
    for (const Case& c : cases) EXPECT_EQ(ToInt16(c.value), c.expected) << c.value;
    EXPECT_EQ(ToInt16(std::numeric_limits<double>::quiet_NaN()), 0);
}

// CharOfCode gives one byte for codes 0 to 255 and empty text outside that range. CodeOfChar reads
// the first byte as unsigned, so 0xE9 gives 233, and empty text gives 0. The loop checks the two
// undo each other for all 256 codes.
TEST(TextHelpers, CodesAndCharacters) {
    EXPECT_EQ(CharOfCode(65), "A");
    EXPECT_EQ(CharOfCode(0x80), "\x80");
    EXPECT_EQ(CharOfCode(0), std::string(1, '\0'));
    EXPECT_EQ(CharOfCode(256), "");
    EXPECT_EQ(CharOfCode(-1), "");
    EXPECT_EQ(CodeOfChar("\xE9t\xE9"), 233);
    EXPECT_EQ(CodeOfChar(""), 0);
    for (int code = 0; code < 256; ++code) EXPECT_EQ(CodeOfChar(CharOfCode(code)), code);
}

// The extension is the text after the last '.', unless a '/' follows it. A leading dot still
// counts. ToUpper and ToLower change ASCII letters only, so 0xE9 and 0xC9 pass through unchanged.
TEST(TextHelpers, QuotesExtensionsTrimAndCase) {
    EXPECT_EQ(QuotesToApostrophes("say \"hi\" \"\""), "say 'hi' ''");
    struct Case {
        const char* name;
        const char* extension;
    };
    const Case extensions[] = {{"SMITH.D7M", "D7M"}, {"a.b.DCM", "DCM"},    {"a.", ""},
                               {"noext", ""},        {".hidden", "hidden"}, {"dir.d/file", ""}};
    for (const Case& c : extensions) EXPECT_EQ(FileExtension(c.name), c.extension) << c.name;
    EXPECT_EQ(Trim("  a b \t\r\n"), "a b");
    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(ToUpper("abc\xE9-z"), "ABC\xE9-Z");
    EXPECT_EQ(ToLower("ABC\xC9-Z"), "abc\xC9-z");
}

}  // namespace
}  // namespace kaltor
