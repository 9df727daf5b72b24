#pragma once
// A picture mask ("########0.00", "$###,###,##0.00") taken apart once, for a report that
// formats thousands of figures with the same few masks. FormatMasked and FormatPicture
// of a NumberMask give exactly what they give for the mask's text.
#include <cstddef>
#include <string>
#include <vector>

namespace kaltor {

class NumberMask {
public:
    explicit NumberMask(const std::string& mask);

    const std::string& Text() const { return text_; }

private:
    friend std::string FormatPicture(double value, const NumberMask& mask);
    friend std::string FormatMasked(double value, const NumberMask& mask);

    struct Token {
        enum Kind { Digit, Point, Comma, Percent, Literal } kind;
        char ch;  // '0' or '#' for Digit; the character of a Literal
    };

    std::string text_;
    std::size_t pointInText_;            // where FormatMasked shows a zero's "-"
    std::vector<Token> integerTokens_;   // before the first point; at least one digit place
    std::vector<Token> fractionTokens_;  // after it (later points and commas as plain characters)
    bool hasPoint_ = false;
    bool grouping_ = false;  // a comma before the point
    bool percent_ = false;
    int decimals_ = 0;       // digit places after the point
    int placeholders_ = 0;   // digit places before it
    int required_ = 0;       // integer digits always shown: from the first "0" on
    int lastRequired_ = -1;  // the last "0" among the decimals (-1 for none)
};

std::string FormatPicture(double value, const NumberMask& mask);
std::string FormatMasked(double value, const NumberMask& mask);

}  // namespace kaltor
