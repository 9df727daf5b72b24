#pragma once
#include <string>

namespace kaltor {

// Rounds value to a multiple of step. Mode 0 rounds halves towards positive
// infinity, 1 rounds down, 2 rounds up; a step that is not positive changes nothing.
void RoundToStep(double& value, double step, int mode);
double RoundedToStep(double value, double step, int mode = 0);

// Rounded to the cent, halves up, with no "-0".
double Cents(double value);

// Fixed-width number text, exactly |width| characters (see the house rules for money).
std::string FormatFixed(double value, int width, double step);
// An amount to the cent in a column of |width| characters; one beyond the range of
// numbers fills its column with "#", as any amount too wide for it does.
std::string FormatCents(double value, int width);
// Picture-mask formatting: "#", "0", ",", "." and literal characters.
std::string FormatMasked(double value, const std::string& mask);
// The usual picture rules without FormatMasked's zero and negative handling.
std::string FormatPicture(double value, const std::string& mask);

// Figures as a window shows them beside one another (never in the user's locale): an
// amount to the cent with thousands separators ("-1,234.50"), and a figure kept in whole
// dollars, grouped the same way ("12,600"). Both round halves up, as RoundToStep does.
std::string MoneyText(double value);
std::string WholeDollarsText(double value);

// What an input box lets through as it is typed: any text, a whole number, a
// decimal number or a date. Digits, Backspace and Tab pass every kind.
enum class KeyKind { Text = 0, Whole = 1, Decimal = 2, Date = 3 };

// Key filter of input boxes. A refused key is set to 0; the caller beeps (see FilterKeyAccepts).
void FilterKey(int& key, KeyKind kind);
bool FilterKeyAccepts(int key, KeyKind kind);
constexpr int kKeyBackspace = 8;
constexpr int kKeyTab = 9;
constexpr int kKeyEnter = 13;
constexpr int kKeyEscape = 27;

// The leading numeric value of a text ("12.5abc" gives 12.5; empty gives 0).
double LeadingNumber(const std::string& text);
// Whether the whole text (blanks around it allowed) is a number.
bool IsNumeric(const std::string& text);
// Plain decimal text of a number: no exponent, no trailing zeros, "." separator.
std::string PlainNumber(double value);
// The number syntax of the files the program writes and reads back (case files): a
// sign, digits with at most one ".", an optional exponent; no blanks inside, no "inf",
// "nan", hexadecimal or thousands separators.
// NumberText writes PlainNumber's 15 significant digits, as plain decimals from 1e-7
// up to 1e21 and in exponent form beyond ("1e-300", "2.5e+21"), so that a text never
// grows to hundreds of digits; a number below the smallest normal double is "0".
// Whatever it writes, ParseNumberText reads back.
std::string NumberText(double value);
// False for anything outside the syntax, and for a number beyond the range of doubles.
bool ParseNumberText(const std::string& text, double& value);
// The decimal a single-precision number stands for (9.99f is 9.99, not 9.98999977).
double SingleValue(float value);
// Rounds to a whole number, halves to even, clamped to the 16-bit range.
short ToInt16(double value);

std::string CharOfCode(int code);
int CodeOfChar(const std::string& text);
std::string QuotesToApostrophes(std::string text);
std::string FileExtension(const std::string& fileName);
std::string Trim(const std::string& text);
std::string ToUpper(std::string text);
std::string ToLower(std::string text);
// Text read from a file, echoed in a message: control characters (a terminal's escapes)
// and bytes that stand for no character as "?", and a text longer than 40 characters cut with "...".
std::string PrintableText(const std::string& value);
// The same without the cut: control characters as "?".
std::string ControlsShown(const std::string& value);

}  // namespace kaltor
