#pragma once
// "Division 7A Loan Calculation" as one calculator: the field table of Div7aCase, the
// cell rules of its movement grid, the calculation over the program's rate file and the
// report. The window frmdiv7, the case kind [Div7aCase] and `kaltor-cli report FILE.D7M`
// all go through it, so a case typed, read from a case file or retrieved from an entity
// file is worked out alike.
#include <optional>
#include <string>
#include <vector>

#include "div7a/benchmarkrates.h"
#include "div7a/d7mfile.h"
#include "div7a/div7acalculation.h"
#include "div7a/div7acase.h"
#include "report/calculator.h"

namespace kaltor {

// The rate file of the session: the user's copy in the user data folder when there is
// one, else the one the program ships.
BenchmarkRatesLoad LoadSessionRates(const SessionState& session);
// The session date as a calendar date; today when the text is not a date.
CivilDate SessionCivilDate(const SessionState& session);
// The rates of the case's current year and the year before, as the current year list
// sets them; the schedule is left as it is.
void ApplyYearRates(Div7aCase& entity, const BenchmarkRateTable& rates);

// A calculation's problem for the framework: an error number gives the "An Error Has
// Occurred" error, a problem after which the results stand (a remaining term of 0) a
// warning, any other a refusal. The field is the case-file key of the box to fix.
Problem ProblemOf(const Div7aProblem& problem);

class Div7aCalculator : public Calculator<Div7aCase> {
public:
    Div7aCalculator();

    std::string Section() const override { return "Div7aCase"; }
    std::string Summary() const override {
        return "the minimum yearly repayment of a private company's loan to a shareholder (Division 7A)";
    }
    const FieldTable<Case>& Fields() const override { return fields_; }

    // After a case file: the years must be years of the rate file, the opening row is dated
    // 1 July of the previous income year unless row0 gives its own date, and the opening
    // balance and the amounts are committed in row order as the window commits them.
    Outcome Complete(Case& entity, const std::vector<std::string>& given, const SessionState& session) const override;
    Outcome Calculate(Case& entity, const SessionState& session) const override;
    // Calculates and hands over the report of the case as it then stands, also after a
    // problem (the problem is returned all the same).
    Outcome PrepareReport(Case& entity, const SessionState& session, PreparedReport& report) const override;

    // The calculation as the window runs it over its rate table: the case becomes what the
    // calculation left, and the outcome says whether the first-year note shows.
    Div7aCalculation Run(Case& entity, const BenchmarkRateTable& rates) const;
    // Report mode 14 of a calculated case, printing its own copy; " Estimated" follows the
    // rate file's marker of the current year.
    PreparedReport Report(const Case& calculated, const BenchmarkRateTable& rates) const;

    // The bytes of a stored entity file read into the case a new window starts from (what
    // "&Open/Restore File" does before it calculates). The problem names what cannot be read.
    D7mParse ReadEntityFile(const std::string& bytes, const std::string& fileLabel, const SessionState& session) const;

    // ---- the movement grid
    // The cells of a row in the grid's order: "date", "amount", and the calculated
    // "principal", "interest" and "balance"; `meaning` is the name messages give them.
    const std::vector<FieldSpec>& Cells() const { return cells_; }
    const FieldSpec& Cell(const std::string& key) const;
    // A cell as the grid shows it: the date in the long form, the amount and the principal
    // as plain numbers, the interest and the balance in "###,###,##0.00".
    std::string CellText(const MovementRow& row, const std::string& key, const DateSettings& dates) const;
    // A text typed into a cell of row `row` (GridRangeError outside the rows). A date other
    // than an empty text must be a date, else "Invalid Date" refuses it; an empty one changes
    // nothing. Enter in the date moves to the amount. The amount is the text's leading number
    // (empty gives 0) and sets the row's principal; Enter there grows the schedule from its
    // last row and moves to the date of the next row. Rows past 500 take nothing.
    CellOutcome TypeCell(Case& entity, int row, const std::string& key, const std::string& text, CellEntry entry,
                         const DateSettings& dates) const;

    // ---- the plan to the end of the term
    // A repayment typed into row `row` of the calculated case's plan: kept for the year in
    // plannedRepayments (an empty text gives the year its minimum again) and the plan
    // worked out again from there. A text that is no amount of 0 or more, or that the plan
    // cannot hold (more than the balance with its interest), is refused and the plan stays
    // as it was. Enter moves down the column.
    CellOutcome TypePlanRepayment(Case& entity, int row, const std::string& text,
                                  const BenchmarkRateTable& rates) const;

protected:
    // A new case is the window's: the years of the session date with their rates.
    Case Blank(const SessionState& session) const override;

private:
    FieldTable<Case> fields_;
    std::vector<FieldSpec> cells_;
};

const Div7aCalculator& Div7aRules();

constexpr const char* kDiv7aExampleFileName = "div7ex.pdf";

}  // namespace kaltor
