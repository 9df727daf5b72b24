#pragma once
// What a check of one of the general calculators found wrong: the message the window
// shows, the record field whose box takes the focus, and which box it goes in.
#include <optional>
#include <string>

#include "report/calculator.h"

namespace kaltor {

struct GeneralProblem {
    enum class Box {
        Warning,  // the usual validation failure: beep, exclamation icon
        Error,    // the "An Error Has Occurred" box: beep, red cross
    };
    std::string message;
    std::string field;  // the record's field name, which is also its case-file key
    Box box = Box::Warning;
    int errorNumber = 0;  // Box::Error: the number its "Error Message" line shows

    // The numbers of a calculation that would divide by zero and of one whose result is
    // beyond the range of numbers.
    static constexpr int kDivisionByZero = 11;
    static constexpr int kOverflow = 6;

    friend bool operator==(const GeneralProblem&, const GeneralProblem&) = default;
};

// The "An Error Has Occurred" box with its error number.
GeneralProblem ErrorProblem(int errorNumber, const std::string& field);
// The "An Error Has Occurred" box for a result beyond the range of numbers.
GeneralProblem OverflowProblem(const std::string& field);

// The problem as the calculator framework hands it to a window or a case file: a
// warning box refuses the action, an error box carries its number.
Outcome OutcomeOf(const std::optional<GeneralProblem>& problem);

}  // namespace kaltor
