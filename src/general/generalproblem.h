#pragma once
// What a check of one of the general calculators found wrong: the message the window
// shows, the record field whose box takes the focus, and which box it goes in.
#include <string>

namespace kaltor {

struct GeneralProblem {
    enum class Box {
        Warning,  // the usual validation failure: beep, exclamation icon
        Error,    // the "An Error Has Occurred" box: beep, red cross
    };
    std::string message;
    std::string field;  // the record's field name, which is also its case-file key
    Box box = Box::Warning;

    friend bool operator==(const GeneralProblem&, const GeneralProblem&) = default;
};

// The numbers the "Error Message" line shows for a calculation that would divide by zero
// and for one whose result is beyond the range of numbers.
constexpr int kDivisionByZeroErrorNumber = 11;
constexpr int kOverflowErrorNumber = 6;

// The "An Error Has Occurred" box for a result beyond the range of numbers.
GeneralProblem OverflowProblem(const std::string& field);

}  // namespace kaltor
