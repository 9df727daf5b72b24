#pragma once
// The Division 7A case: a private company's loan to a shareholder, the movements of the
// previous income year and the results of the minimum yearly repayment.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "shell/dates.h"
#include "shell/platform.h"

namespace kaltor {

class BenchmarkRateTable;

// Year lists and stored files count years from the one ending 30 June 1997.
constexpr int kFirstDiv7aYearEnd = 1997;
constexpr int YearEndOfIndex(int index) { return kFirstDiv7aYearEnd + index; }
constexpr int IndexOfYearEnd(int yearEnd) { return yearEnd - kFirstDiv7aYearEnd; }

// Rows 0..500 hold the schedule and are stored; the row after the last dated one is the
// closing row during a calculation, so the schedule keeps two rows more.
constexpr int kDiv7aLastRow = 500;
constexpr int kDiv7aRowCount = kDiv7aLastRow + 3;
constexpr std::size_t kDiv7aTextLimit = 60;
constexpr int kDefaultOriginalTerm = 7;

// Schedule dates are day numbers: whole days after 31/12/1911, as DayNumber counts them.
long Div7aDayNumber(const CivilDate& date);
CivilDate Div7aCivilDate(long dayNumber);
// A day number in the long form of the date settings.
std::string Div7aDateText(long dayNumber, const DateSettings& dates);

// One row of the movement schedule; every field may be empty.
struct MovementRow {
    std::optional<long> date;
    std::optional<double> amount;     // above 0 money lent ("Payment"), below 0 repaid ("Re-Payment")
    std::optional<double> principal;  // the row above's principal plus this row's amount
    std::optional<double> interest;   // interest of the interval ending on this row's date
    std::optional<double> balance;    // principal plus all interest so far

    friend bool operator==(const MovementRow&, const MovementRow&) = default;
};

std::vector<MovementRow> EmptyDiv7aSchedule();

// One income year of the plan to the end of the term: the minimum repayment paid on
// 30 June (or the repayment the user typed for the year), after a whole year's interest.
struct Div7aPlanYear {
    int yearEnd = 0;
    float rate = 0;          // percent
    bool estimated = false;  // no published rate: the rate file's newest, carried forward
    double opening = 0;
    double interest = 0;
    double minimum = 0;    // the minimum yearly repayment of the year
    double repayment = 0;  // the minimum, or what the user typed
    bool typed = false;
    double closing = 0;
    double shortfall = 0;  // minimum less a smaller typed repayment

    friend bool operator==(const Div7aPlanYear&, const Div7aPlanYear&) = default;
};

struct Div7aCase {
    std::string clientName;    // Windows-1252, up to 60 characters
    std::string otherDetails;  // Windows-1252, up to 60 characters
    int startYearIndex = 18;   // year end in which the loan started: 1997 + index
    int currentYearIndex = 19;
    int originalTerm = kDefaultOriginalTerm;  // whole years
    double openingBalance = 0;                // at 1 July of the previous income year
    int lastRowIndex = 0;                     // the last row that holds a date
    std::vector<MovementRow> rows = EmptyDiv7aSchedule();
    float previousRate = 0;  // percent, benchmark rate of the previous income year
    float currentRate = 0;   // percent, benchmark rate of the current income year
    double totalInterest = 0;
    double closingBalance = 0;
    double minimumRepayment = 0;
    int remainingTerm = 0;
    bool auditTrail = false;

    // The plan to the end of the term: whether the report and solve give it, the
    // repayments typed for planned years (by year end) and the years worked out.
    bool plan = false;
    std::map<int, double> plannedRepayments;
    std::vector<Div7aPlanYear> planYears;
    // The shortfall of the previous income year against its minimum repayment; the
    // deemed dividend is capped by the company's distributable surplus when it is typed.
    std::optional<double> distributableSurplus;
    std::optional<double> previousMinimum;  // none in the year after the loan's year
    double previousRepayments = 0;
    double shortfall = 0;
    double deemedDividend = 0;

    int StartYear() const { return YearEndOfIndex(startYearIndex); }
    int CurrentYear() const { return YearEndOfIndex(currentYearIndex); }

    friend bool operator==(const Div7aCase&, const Div7aCase&) = default;
};

// Whether two cases hold the same figures typed or chosen by the user (names, years, term,
// opening balance, each row's date and amount, the report options, the planned repayments
// and the surplus), whatever a calculation worked out from them.
bool SameTypedCase(const Div7aCase& a, const Div7aCase& b);

// What a check or a calculation tells the user, and where the focus goes.
struct Div7aProblem {
    std::string message;
    std::string field;  // the record field to put the focus in
    MessageKind kind = MessageKind::Warning;
    bool productNameTitle = false;  // titled ProductName rather than MessageTitle
    bool beep = true;
    int errorNumber = 0;  // an "An Error Has Occurred" box: its error number
    // False when every result but the one the message names was still worked out (a
    // remaining term of 0): the report and the case file go on.
    bool stops = true;

    friend bool operator==(const Div7aProblem&, const Div7aProblem&) = default;
};

struct Div7aYears {
    int startYearIndex = 0;
    int currentYearIndex = 0;
};

// The current year end is the 30 June that ends the income year of the session date, the
// start year the one before; both are kept within the years the rate table offers.
Div7aYears DefaultDiv7aYears(const CivilDate& sessionDate, const BenchmarkRateTable& rates);

// The case as the window opens it and as Open and Delete reset it: no names, term 7,
// opening balance 0, the years of the session date with their rates and the opening
// row dated 1 July of the previous income year.
Div7aCase DefaultDiv7aCase(const CivilDate& sessionDate, const BenchmarkRateTable& rates);

// A choice in the current year list: the rates of the year and the year before (1997 has
// no year before and uses its own) and the opening row's date. A year the table has no
// rate for leaves its rate at 0.
void SelectCurrentYear(Div7aCase& entity, int currentYearIndex, const BenchmarkRateTable& rates);

// SY + originalTerm - CY + 1, which may be negative.
int RemainingTermOf(int startYearIndex, int originalTerm, int currentYearIndex);
// The remaining term the window shows as it is typed: nothing when it is negative.
std::optional<int> RemainingTermPreview(const Div7aCase& entity);
// True when the current year is the first income year after the loan's year: no interest.
bool IsFirstIncomeYear(const Div7aCase& entity);

// The highest row of 0..500 that holds a date; 0 when none does.
int HighestDatedRow(const Div7aCase& entity);

// Grid editing, as the window commits its cells.
// Leaving the opening balance box: row 0's principal and balance become the balance.
void CommitOpeningBalance(Div7aCase& entity, double openingBalance);
// A committed amount and the principal it gives its row (row 0 adds the opening balance
// when that is above 0, takes the amount alone when it is 0 and keeps its principal when
// it is negative).
void CommitAmount(Div7aCase& entity, int row, double amount);
// Enter in the amount column: the schedule grows by a row when the row is its last.
void AdvanceAfterAmount(Div7aCase& entity, int row);
// A committed date text: empty changes nothing, a date is stored, anything else is
// refused with "Invalid Date".
std::optional<Div7aProblem> CommitDate(Div7aCase& entity, int row, const std::string& text,
                                       const DateSettings& dates);
// "&Insert Row" and "&Delete Row" at a row; false when nothing changed.
bool InsertMovementRow(Div7aCase& entity, int row);
bool DeleteMovementRow(Div7aCase& entity, int row);
// "C&lear": rows 0..500 emptied, results 0.
void ClearSchedule(Div7aCase& entity);

// Texts the window shows.
// "5.45%": the current rate in "#0.00" and a percent sign.
std::string BenchmarkRateText(float rate);
// "157,323.70": a result in dollars and cents, grouped as the grid's balance column is.
std::string Div7aMoneyText(double amount);
// "Balance of Loan as at 01/07/2014".
std::string OpeningBalanceCaption(const Div7aCase& entity, const DateSettings& dates);
// "Loan Movement Schedule 2014/2015  (BMI 5.95%)".
std::string MovementScheduleCaption(const Div7aCase& entity);

constexpr const char* kNoInterestNote =
    "No interest has been calculated as this is the first income year after the loan started";
constexpr const char* kSaveNote =
    "Calculation Data can be SAVED and then RE-USED at a later date (or DELETED) using options on the FILE Menu at "
    "the top of the screen";
constexpr const char* kEnterNote = "You must press ENTER at each field to accept";

}  // namespace kaltor
