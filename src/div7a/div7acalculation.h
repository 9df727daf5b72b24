#pragma once
#include <optional>
#include <string>

#include "div7a/div7acase.h"

namespace kaltor {

class BenchmarkRateTable;

struct Div7aCalculation {
    Div7aCase result;                     // the case as the calculation left it, also after a problem
    std::optional<Div7aProblem> problem;  // why it stopped short, if it did
    // Whether the note kNoInterestNote shows; nothing when the calculation stopped before
    // it decided, so the window leaves the note as it was.
    std::optional<bool> noInterestNote;
    // Why the plan to the end of the term stops short or leaves a typed repayment aside.
    std::string planProblem;
};

// The minimum yearly repayment of a case: the schedule of the previous income year with
// daily simple interest at the previous year's benchmark rate (none in the first income
// year after the loan's year), the balance at 30 June, the remaining term and the
// repayment at the current year's rate. Rows 0 to the highest dated row are used; the row
// after them closes the year on 30 June (counting that day) and is cleared again at the
// end. A remaining term of 0 gives RemainingTermZeroText as the problem, with every result
// but the repayment (left at 0) worked out. The shortfall of the previous income year and
// the plan to the end of the term are worked out with the results.
Div7aCalculation CalculateDiv7a(Div7aCase entity, const BenchmarkRateTable& rates);

// closingBalance x r / (1 - (1 / (1 + r)) ^ remainingTerm) with r = currentRate / 100,
// rounded to the cent with halves up; nothing when the term is not positive or the
// result is not a number.
std::optional<double> MinimumYearlyRepayment(double closingBalance, float currentRate, int remainingTerm);

// "The loan's remaining term is 0 years: " and the cause, from the case's years and term.
std::string RemainingTermZeroText(const Div7aCase& entity);

// "30 June 2027", and "2026/27" for the income year that ends then.
std::string Div7aYearEndText(int yearEnd);
std::string Div7aIncomeYearText(int yearEnd);

constexpr const char* kOriginalTermMessage = "You must enter a non Zero original Term.\n";
constexpr const char* kYearOrderMessage =
    "Please Ensure that Current Year end is 1 year or more ahead of Start Year end.\n";
constexpr const char* kFirstLineEmptyMessage = "Invalid Data - First Line Empty";

}  // namespace kaltor
