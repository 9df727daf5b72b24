/*
 * Rounds numbers to steps, formats them into fixed-width fields and picture masks for reports,
 * reads typed numbers back, and provides small text helpers. Formatting rounds on decimal digits,
 * not on binary values. RoundedDigits takes fifteen significant digits, from the integer path
 * RoundedDigitsDirectly or else from ToDecimal's to_chars text, and rounds halves away from zero,
 * so 2.675 to two places gives 2.68. NumberMask parses a picture once into integer and fraction
 * tokens, and FormatPicture fills those tokens with the digits. FormatMasked wraps FormatPicture
 * with a dash for zero and parentheses for negatives. LeadingNumber, IsNumeric and ParseNumberText
 * read text, each with its own rules on what it accepts.
 */
#include "shell/numbers.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "shell/codepage.h"
#include "shell/numbermask.h"

namespace kaltor {

namespace {

constexpr int kMaxFieldWidth = 32767;  // widths are 16-bit in the reports

// Tests the six C whitespace characters directly, so the result does not depend on the locale or
// on char being signed.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A non-negative number as decimal digits: value = 0.<digits> x 10^pointPos.
// Fifteen significant digits, as the classic conversions give, so that 2.675
// reads as 2.675 and not as the binary 2.67499999...
struct Decimal {
    std::string digits;  // empty for zero
    int pointPos = 0;
};

// Precision 14 in scientific form prints one digit before the point and fourteen after it, fifteen
// in all, trailing zeros included. The loop keeps only the digits, and the exponent after 'e' plus
// one gives pointPos. Example: 2.675 prints as 2.67500000000000e+00, giving digits 267500000000000
// and pointPos 1. Infinity and NaN also give empty digits.
Decimal ToDecimal(double magnitude) {
    Decimal d;
    if (magnitude == 0 || !std::isfinite(magnitude)) return d;
    std::array<char, 64> buffer{};
    auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                std::chars_format::scientific, 14);
    std::string text(buffer.data(), result.ptr);
    const std::size_t e = text.find('e');
    for (std::size_t i = 0; i < e; ++i) {
        if (IsDigit(text[i])) d.digits += text[i];
    }
    d.pointPos = std::atoi(text.c_str() + e + 1) + 1;
    return d;
}

// RoundedDigits without the text conversion, for the figures reports print most: at
// least 1, below 10^15, at most 18 digits kept. The fifteen significant digits are the
// whole number nearest to magnitude x 10^(15 - integer digits). Rounded to a double the
// product keeps its side of every half (a double holds each half below 2^52, and
// rounding never crosses one), so only a product that lands on a half, a tie or too
// close to tell, is left to the conversion. False when it does not apply.
bool RoundedDigitsDirectly(double magnitude, int decimals, std::string& integerPart, std::string& fraction) {
    // Holds 10^0 to 10^18, all exact in uint64_t. The indexes used stay within 0..18 because
    // pointPos is 1..15, keep is at most 18 and dropped is at least -3.
    constexpr std::uint64_t kPowers[] = {1,
                                         10,
                                         100,
                                         1000,
                                         10000,
                                         100000,
                                         1000000,
                                         10000000,
                                         100000000,
                                         1000000000,
                                         10000000000,
                                         100000000000,
                                         1000000000000,
                                         10000000000000,
                                         100000000000000,
                                         1000000000000000,
                                         10000000000000000,
                                         100000000000000000,
                                         1000000000000000000};
    constexpr int kDigits = 15;
    if (!(magnitude >= 1 && magnitude < 1e15) || decimals < 0) return false;
    // Counting against exact powers of ten avoids log10's rounding: 999.5 gives 3 and 1000 gives
    // 4.
    int pointPos = 1;  // integer digits: magnitude < 10^pointPos, compared exactly
    while (magnitude >= static_cast<double>(kPowers[pointPos])) ++pointPos;
    const int keep = pointPos + decimals;
    if (keep > 18) return false;
    // Example: 2.675 times 10^14 rounds to a double just under 267500000000000. This gives whole
    // 267499999999999 and a part above 0.5, so digits becomes 267500000000000.
    const double scaled = magnitude * static_cast<double>(kPowers[kDigits - pointPos]);  // below 10^15
    const auto whole = static_cast<std::uint64_t>(scaled);
    const double part = scaled - static_cast<double>(whole);
    // A product exactly on a half cannot show which side the true value lies on, so the ToDecimal
    // path decides it.
    if (part == 0.5) return false;
    // 10^15 when the figure rounds up to the next power of ten: the same number.
    const std::uint64_t digits = whole + (part > 0.5 ? 1 : 0);
    // dropped counts the fifteen digits that fall below the requested decimals; when it is
    // negative, more digits are wanted than fifteen and zeros are added by multiplying. Example:
    // 2.675 at 2 decimals gives dropped 12 and kept 267, and the rest 500000000000 reaches 5 x
    // 10^11, so kept becomes 268: integer "2", fraction "68".
    const int dropped = kDigits - (pointPos + decimals);
    std::uint64_t kept = 0;
    if (dropped > 0) {
        kept = digits / kPowers[dropped];
        // Half up, on the fifteen digits as the conversion gives them.
        if (digits - kept * kPowers[dropped] >= 5 * kPowers[dropped - 1]) ++kept;
    } else {
        kept = digits * kPowers[-dropped];
    }
    char buffer[24];
    const std::uint64_t integer = kept / kPowers[decimals];
    integerPart.assign(buffer, std::to_chars(buffer, buffer + sizeof buffer, integer).ptr);
    fraction.assign(static_cast<std::size_t>(decimals), '0');
    // Fills the fraction from the right so its leading zeros stay: rest 5 at 2 decimals gives
    // "05", and 0 decimals leave it empty.
    for (std::uint64_t rest = kept - integer * kPowers[decimals], at = fraction.size(); rest > 0; rest /= 10)
        fraction[--at] = static_cast<char>('0' + rest % 10);
    return true;
}

// Rounds magnitude half away from zero to `decimals` places and splits it into
// the integer digits (no leading zeros, empty for 0) and exactly `decimals` digits.
void RoundedDigits(double magnitude, int decimals, std::string& integerPart, std::string& fraction) {
    // The direct path declines a magnitude below 1 or from 10^15 up, more than 18 kept digits, or
    // a product on a half. In those cases the digit string is rounded here instead.
    if (RoundedDigitsDirectly(magnitude, decimals, integerPart, fraction)) return;
    integerPart.clear();
    fraction.assign(static_cast<std::size_t>(decimals), '0');
    Decimal d = ToDecimal(magnitude);
    if (d.digits.empty()) return;
    const int keep = d.pointPos + decimals;
    // keep below 0 means the value is under a tenth of the last kept place, so it rounds to zero
    // and the cleared parts stand. At keep 0 the first digit alone decides: 0.004 at 2 places
    // gives "00", and 0.006 carries to "01".
    if (keep < 0) return;
    std::string digits = d.digits;
    int pointPos = d.pointPos;
    if (keep >= static_cast<int>(digits.size())) {
        digits.append(static_cast<std::size_t>(keep) - digits.size(), '0');
    } else {
        const bool up = digits[static_cast<std::size_t>(keep)] >= '5';
        digits.resize(static_cast<std::size_t>(keep));
        if (up) {
            int i = keep - 1;
            for (; i >= 0; --i) {
                char& c = digits[static_cast<std::size_t>(i)];
                if (c == '9') {
                    c = '0';
                } else {
                    ++c;
                    break;
                }
            }
            // Every kept digit was a nine, so a leading 1 is added and the point moves right by
            // one. Example: 9.996 at 2 places has keep 3, and "999" becomes "1000" with pointPos
            // 2, giving 10.00.
            if (i < 0) {
                digits.insert(digits.begin(), '1');
                ++pointPos;
            }
        }
    }
    // digits now holds pointPos + decimals digits.
    if (pointPos > 0) {
        integerPart = digits.substr(0, static_cast<std::size_t>(pointPos));
        fraction = digits.substr(static_cast<std::size_t>(pointPos));
    } else {
        fraction = std::string(static_cast<std::size_t>(-pointPos), '0') + digits;
    }
    // Strips any leading zeros, so a figure that rounds to zero has an empty integer part.
    const std::size_t first = integerPart.find_first_not_of('0');
    integerPart = first == std::string::npos ? std::string() : integerPart.substr(first);
}

// Rounds halves away from zero to a whole number. A value that rounds to zero prints "0" without a
// sign, even when it was negative.
std::string WholeNumberText(double value) {
    std::string integerPart, fraction;
    RoundedDigits(std::fabs(value), 0, integerPart, fraction);
    if (integerPart.empty()) return "0";
    return (value < 0 ? "-" : "") + integerPart;
}

// Number of decimals of a step that is a power of ten (0.01 -> 2); 0 for 1 and above.
int StepDecimals(double step) {
    // Multiplies by ten, at most 15 times, until the step is whole within a relative tolerance.
    // Example: 0.01 becomes whole after two steps, giving 2. A step that is not a power of ten
    // also works: 0.25 becomes 2.5 and then 25, giving 2.
    int d = 0;
    double scaled = step;
    while (d < 15 && std::fabs(scaled - std::round(scaled)) > 1e-9 * std::max(1.0, scaled)) {
        scaled *= 10;
        ++d;
    }
    return d;
}

}  // namespace

// Rounds to a whole number q of steps. Mode 0 goes to the nearest step with halves up toward plus
// infinity, since floor is used: 2.5 at step 1 gives 3 and -2.5 gives -2. Mode 1 rounds down and
// mode 2 rounds up. Any other mode keeps q and only multiplies back. A value already on a step is
// returned untouched, and so is any value when the step is zero, negative or NaN.
void RoundToStep(double& value, double step, int mode) {
    if (!(step > 0)) return;
    double q = value / step;
    if (q == std::floor(q)) return;
    switch (mode) {
    case 0: {
        // The hundredths of the remainder at or past 50 (a whole number, so no floor is
        // needed to compare them).
        const double whole = std::floor(q);
        q = whole + ((q - whole) * 100 >= 50 ? 1 : 0);
        break;
    }
    case 1: q = std::floor(q); break;
    case 2: q = std::floor(q) + 1; break;
    default: break;
    }
    value = step * q;
}

double RoundedToStep(double value, double step, int mode) {
    RoundToStep(value, step, mode);
    return value;
}

// A result equal to zero, negative zero included, is returned as positive zero.
double Cents(double value) {
    const double rounded = RoundedToStep(value, 0.01, 0);
    return rounded == 0 ? 0 : rounded;
}

// Rounds to cents with RoundToStep's halves-up rule before the picture groups thousands and keeps
// both decimals.
std::string MoneyText(double value) { return FormatPicture(Cents(value), "#,##0.00"); }

std::string WholeDollarsText(double value) {
    const double dollars = RoundedToStep(value, 1, 0);
    return FormatPicture(dollars == 0 ? 0 : dollars, "#,##0");
}

// A non-finite value gives a row of '#' as wide as the absolute width; any other value goes to
// FormatFixed with a step of one cent.
std::string FormatCents(double value, int width) {
    if (!std::isfinite(value)) return std::string(static_cast<std::size_t>(std::abs(width)), '#');
    return FormatFixed(value, width, 0.01);
}

// Right-aligns the rounded value in a field of the absolute width, capped at kMaxFieldWidth, with
// no thousands separators. A negative width forces whole numbers. Zero shows as "-" in whole form
// and as "-" plus two spaces otherwise, and text longer than the field becomes all '#'. Example: 3
// at width 6 and step 0.01 gives "  3.00".
std::string FormatFixed(double value, int width, double step) {
    const long long absWidth = std::min<long long>(std::llabs(static_cast<long long>(width)), kMaxFieldWidth);
    // A step of 1 or more, or none at all, has no decimals to show.
    const bool wholeForm = width < 0 || step >= 1 || !(step > 0);
    const auto w = static_cast<std::size_t>(absWidth);

    double v = value;
    RoundToStep(v, step, 0);
    std::string text;
    if (!std::isfinite(v)) {
        text.assign(w + 1, '#');
    } else if (v == 0) {
        text = wholeForm ? "-" : "-  ";
    } else if (wholeForm) {
        // Rounds a second time to the unit, after the step rounding above, so a step below 1 is
        // applied first and the unit then.
        RoundToStep(v, 1, 0);
        text = WholeNumberText(v);
    } else {
        const int decimals = StepDecimals(step);
        const double magnitude = std::fabs(v);
        double integerPart = std::floor(magnitude);
        double steps = std::floor((magnitude - integerPart) / step + 0.5);
        const double perUnit = std::pow(10.0, decimals);
        if (steps >= perUnit) {  // 2.9999999 at 0.01 is 3.00, not 2.100
            integerPart += 1;
            steps -= perUnit;
        }
        std::string fraction = std::to_string(static_cast<long long>(steps));
        if (fraction.size() < static_cast<std::size_t>(decimals))
            fraction.insert(0, static_cast<std::size_t>(decimals) - fraction.size(), '0');
        // Appended piece by piece: GCC 12 sees a false overlap (-Wrestrict) in a chain
        // of + that starts from a literal, and Release builds stop on it.
        if (v < 0) text += '-';
        text += WholeNumberText(integerPart);
        text += '.';
        text += fraction;
    }
    if (text.size() > w) return std::string(w, '#');
    return std::string(w - text.size(), ' ') + text;
}

// A backslash takes the next character literally, and a backslash at the end is dropped. A
// double-quoted run is literal up to its closing quote, or to the end. Example: "$###,##0.00"
// gives integer tokens $ # # # , # # 0, grouping on, 6 placeholders, 2 decimals, required 1 and
// lastRequired 1.
NumberMask::NumberMask(const std::string& mask) : text_(mask), pointInText_(mask.find('.')) {
    std::vector<Token> tokens;
    for (std::size_t i = 0; i < mask.size(); ++i) {
        const char c = mask[i];
        if (c == '\\') {
            if (i + 1 < mask.size()) tokens.push_back({Token::Literal, mask[++i]});
        } else if (c == '"') {
            for (++i; i < mask.size() && mask[i] != '"'; ++i) tokens.push_back({Token::Literal, mask[i]});
        } else if (c == '0' || c == '#') {
            tokens.push_back({Token::Digit, c});
        } else if (c == '.') {
            tokens.push_back({Token::Point, c});
        } else if (c == ',') {
            tokens.push_back({Token::Comma, c});
        } else if (c == '%') {
            tokens.push_back({Token::Percent, c});
        } else {
            tokens.push_back({Token::Literal, c});
        }
    }

    std::size_t pointAt = tokens.size();
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        // Only the first point splits the mask. Digits after it count as decimals, a comma
        // anywhere before it turns grouping on, and a percent anywhere multiplies the value by
        // 100.
        if (t.kind == Token::Point && pointAt == tokens.size()) {
            pointAt = i;
        } else if (t.kind == Token::Digit && pointAt < i) {
            ++decimals_;
        } else if (t.kind == Token::Comma && pointAt > i) {
            grouping_ = true;
        } else if (t.kind == Token::Percent) {
            percent_ = true;
        }
    }
    hasPoint_ = pointAt < tokens.size();
    // Later points are plain characters.
    integerTokens_.assign(tokens.begin(), tokens.begin() + static_cast<std::ptrdiff_t>(pointAt));
    if (hasPoint_) fractionTokens_.assign(tokens.begin() + static_cast<std::ptrdiff_t>(pointAt) + 1, tokens.end());
    for (Token& t : fractionTokens_) {
        if (t.kind == Token::Point || t.kind == Token::Comma) t.kind = Token::Literal;
    }

    // Digits required by the integer picture: from its first "0" to its end.
    for (const Token& t : integerTokens_) {
        if (t.kind != Token::Digit) continue;
        ++placeholders_;
        // '#' places after the first '0' count as required too: "#0##" requires 3 digits.
        if (t.ch == '0' && required_ == 0)
            required_ = 1;
        else if (required_ > 0)
            ++required_;
    }
    if (placeholders_ == 0) {
        // A picture with no integer placeholders still shows the integer digits.
        integerTokens_.push_back({Token::Digit, '#'});
        placeholders_ = 1;
    }
    // Optional digits at the end drop their zeros; a "0" keeps all before it.
    int index = 0;
    // Example: "0##" after the point gives lastRequired 0, so 1.500 shows as 1.5 and 1.000 as 1.0.
    for (const Token& t : fractionTokens_) {
        if (t.kind != Token::Digit) continue;
        if (t.ch == '0') lastRequired_ = index;
        ++index;
    }
}

// Builds a NumberMask for this one call, parsing the mask each time.
std::string FormatPicture(double value, const std::string& mask) { return FormatPicture(value, NumberMask(mask)); }

std::string FormatPicture(double value, const NumberMask& mask) {
    using Token = NumberMask::Token;
    if (!std::isfinite(value)) return std::string(mask.text_.size(), '#');

    // The sign is kept apart: the magnitude is rounded to the mask's decimals, and a minus is
    // written only when that rounded figure is not zero. Example: -0.004 under "0.00" shows 0.00.
    const double magnitude = std::fabs(value) * (mask.percent_ ? 100 : 1);
    std::string integerDigits, fractionDigits;
    RoundedDigits(magnitude, mask.decimals_, integerDigits, fractionDigits);
    const bool isZero = integerDigits.empty() && fractionDigits.find_first_not_of('0') == std::string::npos;
    // Zeros fill up to the required count: under "000" the figure 7 prints as 007.
    if (integerDigits.size() < static_cast<std::size_t>(mask.required_))
        integerDigits.insert(0, static_cast<std::size_t>(mask.required_) - integerDigits.size(), '0');

    // The text is written into room enough for it: the integer part right to left, one
    // digit a placeholder and the leftmost taking the rest, then the point and decimals.
    const std::size_t integerRoom = 1 + integerDigits.size() + integerDigits.size() / 3 + mask.integerTokens_.size();
    // The room holds a sign, every digit, one comma per three digits and one character per integer
    // token, so writing leftwards from integerRoom stays within the string.
    std::string text(integerRoom + 1 + mask.fractionTokens_.size(), ' ');
    std::size_t first = integerRoom;
    std::size_t remaining = integerDigits.size();
    int seen = 0;
    // Takes digits from the right of integerDigits. With grouping, a comma goes before every third
    // digit counted from the units, so 1234567 gives 1,234,567.
    const auto emitDigit = [&] {
        --remaining;
        const std::size_t fromRight = integerDigits.size() - 1 - remaining;
        if (mask.grouping_ && fromRight > 0 && fromRight % 3 == 0) text[--first] = ',';
        text[--first] = integerDigits[remaining];
    };
    for (auto it = mask.integerTokens_.rbegin(); it != mask.integerTokens_.rend(); ++it) {
        switch (it->kind) {
        case Token::Digit:
            ++seen;
            // The leftmost placeholder takes every digit still left, so a figure wider than its
            // picture is never cut: 12345 under "#0" prints 12345. A placeholder with no digit
            // left writes nothing, while literals are still written.
            if (seen == mask.placeholders_) {
                while (remaining > 0) emitDigit();
            } else if (remaining > 0) {
                emitDigit();
            }
            break;
        // A picture's comma writes nothing at its own place; grouping_ alone decides where commas
        // go in emitDigit.
        case Token::Comma: break;
        case Token::Percent: text[--first] = '%'; break;
        default: text[--first] = it->ch; break;
        }
    }
    if (value < 0 && !isZero) text[--first] = '-';

    std::size_t end = integerRoom;
    if (mask.hasPoint_) {
        text[end++] = '.';
        // shown ends at the last nonzero decimal, but never before lastRequired + 1, so a '#'
        // decimal in front of a required '0' keeps its digit.
        int shown = mask.decimals_;
        while (shown > mask.lastRequired_ + 1 && fractionDigits[static_cast<std::size_t>(shown - 1)] == '0') --shown;
        int index = 0;
        for (const Token& t : mask.fractionTokens_) {
            if (t.kind == Token::Digit) {
                if (index < shown) text[end++] = fractionDigits[static_cast<std::size_t>(index)];
                ++index;
            } else {
                text[end++] = t.ch;
            }
        }
    }
    // Drops the unused room on the right, and then everything left of the sign or leftmost
    // character.
    text.resize(end);
    text.erase(0, first);
    return text;
}

std::string FormatMasked(double value, const std::string& mask) { return FormatMasked(value, NumberMask(mask)); }

// A value smaller than 0.000001 in size counts as zero. Anything under 0.00001 shows a lone "-" in
// spaces as wide as the mask's text: at the point's place in that text, or at its last character
// when it has no point. A negative figure is formatted as positive and put in parentheses, and the
// field grows by one for them. Example: -5 under "##0.00" gives " (5.00)".
std::string FormatMasked(double value, const NumberMask& mask) {
    if (std::fabs(value) < 0.000001) value = 0;
    std::size_t w = mask.text_.size();
    const bool negative = value < 0;
    value = std::fabs(value);
    std::string text;
    if (value >= 0.00001) {
        text = FormatPicture(value, mask);
    } else {
        text.assign(w, ' ');
        if (w > 0) text[mask.pointInText_ == std::string::npos ? w - 1 : mask.pointInText_] = '-';
    }
    if (negative) {
        text = "(" + text + ")";
        ++w;
    }
    if (text.size() > w) return std::string(w, '#');
    if (text.empty()) return text;
    text.insert(0, w - text.size(), ' ');
    return text;
}

// Backspace, tab and digits pass for every kind. Whole adds the minus, Decimal adds the minus and
// the point, Date adds the slash, and Text takes any key. FilterKey sets a refused key to 0.
bool FilterKeyAccepts(int key, KeyKind kind) {
    if (key == kKeyBackspace || key == kKeyTab || (key >= '0' && key <= '9')) return true;
    switch (kind) {
    case KeyKind::Whole: return key == '-';
    case KeyKind::Decimal: return key == '-' || key == '.';
    case KeyKind::Date: return key == '/';
    case KeyKind::Text: return true;
    }
    // Reached only for a kind outside the enumerators, and such a key is accepted.
    return true;
}

void FilterKey(int& key, KeyKind kind) {
    if (!FilterKeyAccepts(key, kind)) key = 0;
}

// Reads the number at the start of the text as far as it goes and ignores the rest. It takes
// blanks, one sign, digits, a point with digits, and an exponent only when the exponent has
// digits. "  -12.5kg" gives -12.5, "abc" and "." give 0, and "3e" gives 3.
double LeadingNumber(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    std::string number;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        if (text[i] == '-') number += '-';
        ++i;
    }
    // Counts the integer digits after any leading zeros. On overflow, this count plus the exponent
    // tells a huge number from a tiny one: "12e400" gives 2 + 400 > 0, so DBL_MAX, and "0.1e-400"
    // gives 0.
    int significantBeforePoint = 0;
    bool anyDigit = false, leadingZeros = true;
    while (i < text.size() && IsDigit(text[i])) {
        if (text[i] != '0') leadingZeros = false;
        if (!leadingZeros) ++significantBeforePoint;
        number += text[i++];
        anyDigit = true;
    }
    if (i < text.size() && text[i] == '.') {
        number += text[i++];
        while (i < text.size() && IsDigit(text[i])) {
            number += text[i++];
            anyDigit = true;
        }
    }
    if (!anyDigit) return 0;
    long long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        std::string exponentText = "e";
        if (j < text.size() && (text[j] == '-' || text[j] == '+')) exponentText += text[j++];
        if (j < text.size() && IsDigit(text[j])) {
            while (j < text.size() && IsDigit(text[j])) {
                exponentText += text[j];
                // The cap keeps a long run of exponent digits from overflowing; the exponent is
                // used only to pick the side of an out-of-range result.
                exponent = std::min<long long>(exponent * 10 + (text[j] - '0'), 1000000);
                ++j;
            }
            if (exponentText[1] == '-') exponent = -exponent;
            number += exponentText;
        }
    }
    double result = 0;
    const char* first = number.data();
    const char* last = number.data() + number.size();
    auto [ptr, ec] = std::from_chars(first, last, result);
    if (ec == std::errc::result_out_of_range) {
        // Too large clamps to the largest double; too small is 0.
        const bool tooLarge = significantBeforePoint + exponent > 0;
        const double magnitude = tooLarge ? DBL_MAX : 0.0;
        return number[0] == '-' ? -magnitude : magnitude;
    }
    if (ec != std::errc() || ptr != last) return 0;
    return result;
}

// The whole trimmed text must match: an optional sign, digits with an optional point and fraction
// (at least one digit in all), then an optional exponent that must have digits. "1.", ".5" and "
// 2e3 " pass, while "1e", "." and "1,000" do not.
bool IsNumeric(const std::string& text) {
    const std::string t = Trim(text);
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
    bool anyDigit = false;
    while (i < t.size() && IsDigit(t[i])) ++i, anyDigit = true;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && IsDigit(t[i])) ++i, anyDigit = true;
    }
    if (!anyDigit) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
        if (i >= t.size() || !IsDigit(t[i])) return false;
        while (i < t.size() && IsDigit(t[i])) ++i;
    }
    return i == t.size();
}

// Writes the fifteen significant digits without trailing zeros and without an exponent. 1e20 gives
// 1 followed by twenty zeros, and 0.00123 gives "0.00123".
std::string PlainNumber(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    Decimal d = ToDecimal(std::fabs(value));
    if (d.digits.empty()) return "0";
    const std::size_t last = d.digits.find_last_not_of('0');
    std::string digits = d.digits.substr(0, last + 1);
    const int n = static_cast<int>(digits.size());
    std::string text = value < 0 ? "-" : "";
    if (d.pointPos <= 0) {
        text += "0." + std::string(static_cast<std::size_t>(-d.pointPos), '0') + digits;
    } else if (d.pointPos >= n) {
        text += digits + std::string(static_cast<std::size_t>(d.pointPos - n), '0');
    } else {
        text += digits.substr(0, static_cast<std::size_t>(d.pointPos)) + "." +
                digits.substr(static_cast<std::size_t>(d.pointPos));
    }
    return text;
}

// Plain form for magnitudes from 1e-7 up to below 1e21, and exponent form outside that range with
// at most fifteen significant digits. 1.5e21 gives "1.5e+21" and 2e-8 gives "2e-8". Magnitudes
// below DBL_MIN, subnormals included, print "0".
std::string NumberText(double value) {
    const double magnitude = std::fabs(value);
    if (!std::isfinite(value)) return PlainNumber(value);
    if (magnitude < DBL_MIN) return "0";
    if (magnitude >= 1e-7 && magnitude < 1e21) return PlainNumber(value);
    const Decimal d = ToDecimal(magnitude);
    const std::string digits = d.digits.substr(0, d.digits.find_last_not_of('0') + 1);
    std::string text;
    if (value < 0) text += '-';
    text += digits[0];
    if (digits.size() > 1) {
        text += '.';
        text.append(digits, 1, std::string::npos);
    }
    const int exponent = d.pointPos - 1;
    text += exponent < 0 ? "e-" : "e+";
    text += std::to_string(std::abs(exponent));
    // Near the largest double 15 digits can round past it; the shortest exact text
    // (up to 17 digits) always reads back.
    double back = 0;
    if (!ParseNumberText(text, back)) {
        std::array<char, 64> buffer{};
        const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
        text.assign(buffer.data(), written.ptr);
    }
    return text;
}

// The whole text must be one number: an optional sign, at least one mantissa digit, and exponent
// digits after any 'e', with no blanks. This is checked before from_chars because from_chars stops
// early and accepts a leading part. A result that is out of range or not finite fails and leaves
// value unchanged.
bool ParseNumberText(const std::string& text, double& value) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < n && IsDigit(text[i])) ++i, ++digits;
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && IsDigit(text[i])) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
        std::size_t exponentDigits = 0;
        while (i < n && IsDigit(text[i])) ++i, ++exponentDigits;
        if (exponentDigits == 0) return false;
    }
    if (i != n) return false;
    // from_chars takes no "+" in front of the number, only in the exponent.
    std::string plain = text[0] == '+' ? text.substr(1) : text;
    const std::size_t e = plain.find_first_of("eE");
    if (e != std::string::npos && e + 1 < plain.size() && plain[e + 1] == '+') plain.erase(e + 1, 1);
    double parsed = 0;
    const auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), parsed);
    if (ec != std::errc() || end != plain.data() + plain.size() || !std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}

// Widens a float through its shortest decimal text, so 0.1f becomes the double nearest 0.1 rather
// than the float's exact binary value.
double SingleValue(float value) {
    if (!std::isfinite(value)) return value;
    std::array<char, 32> buffer{};
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    double decimal = 0;
    std::from_chars(buffer.data(), written.ptr, decimal);
    return decimal;
}

// Clamps before rounding, so values out of range and infinities saturate and NaN gives 0. Inside
// the range, 2.5 gives 2 and 3.5 gives 4.
short ToInt16(double value) {
    if (std::isnan(value)) return 0;
    if (value >= SHRT_MAX) return SHRT_MAX;
    if (value <= SHRT_MIN) return SHRT_MIN;
    return static_cast<short>(std::nearbyint(value));  // the default mode rounds halves to even
}

// Codes 0 to 255 give one byte, and any other code gives an empty string, which CodeOfChar reads
// back as 0.
std::string CharOfCode(int code) {
    if (code < 0 || code > 255) return {};
    return std::string(1, static_cast<char>(static_cast<unsigned char>(code)));
}

int CodeOfChar(const std::string& text) {
    return text.empty() ? 0 : static_cast<unsigned char>(text[0]);
}

std::string QuotesToApostrophes(std::string text) {
    std::replace(text.begin(), text.end(), '"', '\'');
    return text;
}

// Gives the text after the last dot; a dot at the very end, or none at all, gives empty. "a.b/c"
// gives empty and "c.tar.gz" gives "gz".
std::string FileExtension(const std::string& fileName) {
    const std::size_t dot = fileName.rfind('.');
    if (dot == std::string::npos || dot + 1 == fileName.size()) return {};
    // A dot in a folder name is not the file's extension.
    const std::size_t slash = fileName.find_last_of("/\\");
    if (slash != std::string::npos && slash > dot) return {};
    return fileName.substr(dot + 1);
}

std::string Trim(const std::string& text) {
    std::size_t first = 0, last = text.size();
    while (first < last && IsBlank(text[first])) ++first;
    while (last > first && IsBlank(text[last - 1])) --last;
    return text.substr(first, last - first);
}

// Keeps at most the first 40 bytes and adds "..." when more was cut. Control bytes, and bytes that
// IsCp1252Character refuses, show as '?'.
std::string PrintableText(const std::string& value) {
    std::string out = ControlsShown(value.substr(0, 40));
    if (value.size() > 40) out += "...";
    return out;
}

std::string ControlsShown(const std::string& value) {
    std::string out;
    for (char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        out += (byte < 32 || byte == 127 || !IsCp1252Character(byte)) ? '?' : c;
    }
    return out;
}

// Changes only the ASCII letters; bytes above 127 stay as they are.
std::string ToUpper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

std::string ToLower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

}  // namespace kaltor
