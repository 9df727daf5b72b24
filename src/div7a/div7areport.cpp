/*
 * Builds the Division 7A minimum yearly payment report of one calculated case, as text lines and,
 * when a table sink is given, as report tables. Div7aReportHeading makes three centred lines.
 * Div7aReportBody lists the case's figures, then the movement schedule of the previous income
 * year, then the note for a loan's first income year, the optional audit trail and the optional
 * plan. Each figure and schedule row that goes into a line also goes into a table, so the two
 * forms show the same values. Div7aReport keeps the case and the estimate flag. Its Generate
 * passes the heading and then the body to the engine.
 */
#include "div7a/div7areport.h"

#include <cmath>
#include <sstream>

#include "div7a/div7acalculation.h"
#include "div7a/div7aplan.h"
#include "report/reportline.h"
#include "report/reporttable.h"
#include "shell/busypointer.h"
#include "shell/numbers.h"
#include "shell/session.h"

namespace kaltor {

namespace {

// The line width of every text line built here; kDiv7aReportWidth is 95.
constexpr std::size_t kLineWidth = static_cast<std::size_t>(kDiv7aReportWidth);
// Columns (from 1) of the schedule lines.
constexpr std::size_t kAmountColumn = 39;
constexpr std::size_t kPrincipalColumn = 55;
constexpr std::size_t kInterestColumn = 69;
constexpr std::size_t kBalanceColumn = 81;

// The float and int overloads widen to double, so FormatPicture applies one mask the same way to
// rates, years and terms.
std::string Pic(double value, const char* mask) { return FormatPicture(value, mask); }
std::string Pic(float value, const char* mask) { return FormatPicture(static_cast<double>(value), mask); }
std::string Pic(int value, const char* mask) { return FormatPicture(static_cast<double>(value), mask); }

// A year as the plain signed-number form prints it: a blank in front of the digits.
std::string Year(int year) { return (year < 0 ? "" : " ") + std::to_string(year); }

// A value that is not finite prints as ten '#'. That is the width asked of FormatFixed, so the
// columns to its right still line up.
std::string F(double value) {
    if (!std::isfinite(value)) return std::string(10, '#');
    return FormatFixed(value, 10, 0.01);
}

// "for 2014/15": the income year that ends on 30 June of `yearEnd` (2015).
std::string IncomeYear(int yearEnd) { return "for " + Div7aIncomeYearText(yearEnd); }

// A long text in lines of at most the report width, broken between words.
std::vector<std::string> Wrapped(const std::string& text) {
    // Breaks the text greedily. A word longer than the width still gets a line of its own,
    // unbroken. Text that is empty or only blanks gives no lines.
    std::vector<std::string> lines;
    std::istringstream words(text);
    std::string word, line;
    while (words >> word) {
        // A word is moved to a new line only when the line already holds a word. For example, a
        // line of 90 characters and a word of 5 gives 90 + 1 + 5 = 96, which is more than 95, so
        // the line is pushed and the word starts the next one.
        if (!line.empty() && line.size() + 1 + word.size() > kLineWidth) {
            lines.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// An absent date prints as nothing, and only the label that follows it shows.
std::string DateText(const std::optional<long>& date, const DateSettings& dates) {
    return date ? Div7aDateText(*date, dates) : std::string();
}

ReportCell DateCell(const std::optional<long>& date) {
    return date ? ReportCell::Date(Div7aCivilDate(*date)) : ReportCell::Empty();
}

// A figure of the schedule as the line shows it: none when it is beyond the range of numbers.
ReportCell Money(double value) { return std::isfinite(value) ? ReportCell::Money(value) : ReportCell::Empty(); }

// Writes the schedule lines and, with `tables`, fills a "Loan Movement Schedule" table. Row 0 must
// exist, because it is read before anything is checked.
void AppendSchedule(std::vector<std::string>& lines, const Div7aCase& c, const DateSettings& dates,
                    ReportTables* tables) {
    ReportTable* table = tables ? &tables->Start("Loan Movement Schedule", {{"Date", CellKind::Date},
                                                                            {"Movement", CellKind::Text},
                                                                            {"Amount (+/-)", CellKind::Money},
                                                                            {"Principal", CellKind::Money},
                                                                            {"Interest", CellKind::Money},
                                                                            {"Balance", CellKind::Money}})
                                : nullptr;
    const MovementRow& opening = c.rows[0];
    const std::string openingDate = DateText(opening.date, dates);
    // A positive opening balance goes in the balance column only. A zero balance with a positive
    // first amount is a loan made during the year, so that amount shows as both the movement and
    // the balance. A negative balance, or a zero balance with no amount, prints no first line.
    if (c.openingBalance > 0) {
        std::string line(kLineWidth, ' ');
        PutText(line, 1, openingDate + " Opening Balance");
        PutText(line, kBalanceColumn, F(c.openingBalance));
        lines.push_back(line);
        if (table) {
            table->Add(
                {DateCell(opening.date), ReportCell::Text("Opening Balance"), {}, {}, {}, Money(c.openingBalance)});
        }
    } else if (c.openingBalance == 0 && opening.amount.value_or(0.0) > 0) {
        std::string line(kLineWidth, ' ');
        PutText(line, 1, openingDate + " Payment");
        PutText(line, kAmountColumn, F(*opening.amount));
        PutText(line, kBalanceColumn, F(*opening.amount));
        lines.push_back(line);
        if (table) {
            table->Add({DateCell(opening.date),
                        ReportCell::Text("Payment"),
                        Money(*opening.amount),
                        {},
                        {},
                        Money(*opening.amount)});
        }
    }

    // Prints rows 1 up to the row after the last movement, which holds the year's closing
    // interest, and never goes past the last row. For example, lastRowIndex 4 with 10 rows gives
    // 5, and lastRowIndex -1 gives 1. With only one row the result is 0, and the loop does not
    // run.
    const int closing = std::min(std::max(c.lastRowIndex, 0) + 1, static_cast<int>(c.rows.size()) - 1);
    for (int l = 1; l <= closing; ++l) {
        const MovementRow& row = c.rows[static_cast<std::size_t>(l)];
        const double amount = row.amount.value_or(0.0);
        const double interest = row.interest.value_or(0.0);
        // Rows with no amount and no interest are left out.
        if (std::fabs(amount) + std::fabs(interest) == 0) continue;
        std::optional<long> date = row.date;
        // The closing row is dated at the end of the income year. For example, an opening date of
        // 1 July 2014 gives 30 June 2015.
        if (l == closing && opening.date)
            date = Div7aDayNumber({Div7aCivilDate(*opening.date).year + 1, 6, 30});
        // The sign of the amount chooses the label: money lent is positive, a repayment is
        // negative, and a row with only interest has zero. The leading blank separates the label
        // from the date; the table gets it trimmed.
        const char* label = amount > 0 ? " Payment" : amount < 0 ? " Re-Payment" : " Interest";
        std::string line(kLineWidth, ' ');
        PutText(line, 1, DateText(date, dates) + label);
        PutText(line, kAmountColumn, F(amount));
        PutText(line, kPrincipalColumn, F(row.principal.value_or(0.0)));
        PutText(line, kInterestColumn, F(interest));
        PutText(line, kBalanceColumn, F(row.balance.value_or(0.0)));
        lines.push_back(line);
        if (table) {
            table->Add({DateCell(date), ReportCell::Text(Trim(label)), Money(amount),
                        Money(row.principal.value_or(0.0)), Money(interest), Money(row.balance.value_or(0.0))});
        }
    }
}

// Writes the fixed text of both formulas, then puts the case's own figures into the repayment
// formula.
void AppendAuditTrail(std::vector<std::string>& lines, const Div7aCase& c) {
    // The case holds the rate as a percentage. The formula needs the fraction, so 8.27 becomes
    // 0.0827.
    const double rate = static_cast<double>(c.currentRate) / 100;
    const std::vector<std::string> trail = {
        "CALCULATION AUDIT TRAIL",
        "=======================",
        " ",
        "Remaining Term of Loan Calculation",
        "==================================",
        " ",
        "Remaining Term of Loan = Original Term of Loan - ((Current Year End -1) - Start Year End)",
        "                       = " + Pic(c.originalTerm, "##") + " - ((" + Pic(c.CurrentYear(), "####") + " - 1) - " +
            Pic(c.StartYear(), "####") + ")",
        "                       = " + Pic(c.remainingTerm, "##"),
        " ",
        "Minimum yearly repayment due under Division 7A",
        "==============================================",
        " ",
        "          (Amt of loan not repaid by end of previous year) x (current benchmark interest rate)",
        "Min Pmt = ------------------------------------------------------------------------------------",
        "            (1 - (1/(1 + current bench mark interest rate)) ^ Remaining Term)",
        " ",
    };
    lines.insert(lines.end(), trail.begin(), trail.end());
    if (c.remainingTerm == 0) {
        // With no term left the formula has nothing to divide by: the trail says why instead.
        for (std::string& line : Wrapped(RemainingTermZeroText(c))) lines.push_back(std::move(line));
        return;
    }
    // The amount not repaid by the end of the previous year is the case's closingBalance. The 22
    // blanks place it over the fraction bar below.
    lines.push_back(std::string(22, ' ') + Pic(c.closingBalance, "$###,###,##0.00") + " x " + Pic(rate, "##0.0000"));
    lines.push_back("        = -----------------------------------------");
    lines.push_back("                     (1 - (1/(1 + " + Pic(rate, "##0.0000") + ")) ^ " + Pic(c.remainingTerm, "##") +
                    ")");
    lines.push_back(" ");
    lines.push_back("        = " + Pic(c.minimumRepayment, "$###,###,##0.00"));
}

}  // namespace

// `width` centres each line. The third line is an empty centred line that separates the heading
// from the body.
std::vector<std::string> Div7aReportHeading(const Div7aCase& entity, const std::string& sessionDate, int width) {
    // The repayment is due in the current income year: "for 2015/2016" when it ends in 2016.
    const int year = entity.CurrentYear();
    return {
        CentredLine(
            "Division 7A - MINIMUM YEARLY PAYMENT CALCULATION for " + Pic(year - 1, "####") + "/" + Pic(year, "####"),
            width),
        CentredLine("Printed on - " + sessionDate, width),
        CentredLine("", width),
    };
}

// `currentRateEstimated` adds " Estimated" after the current rate, in both the line and its table
// figure.
std::vector<std::string> Div7aReportBody(const Div7aCase& c, bool currentRateEstimated, const DateSettings& dates,
                                         ReportTables* tables) {
    const int cy = c.CurrentYear();
    // The schedule and its interest belong to the previous income year, the repayment is
    // due in the current one.
    const std::string period = IncomeYear(cy - 1);
    // The balance lines frame the previous income year. For example, with cy 2016 they show 1 July
    // 2014 and 30 June 2015, and `period` reads "for 2014/15".
    std::vector<std::string> lines = {
        "Client Name    : " + c.clientName,
        "Other Details  : " + c.otherDetails,
        " ",
        "Current Year End                      30th June" + Year(cy),
        "Benchmark Interest (Current Year)     " + Pic(c.currentRate, "###.##") + "%" +
            (currentRateEstimated ? " Estimated" : ""),
        " ",
        "Previous Income Year                  30th June" + Year(cy - 1),
        "Benchmark Interest (Previous Year)    " + Pic(c.previousRate, "###.##") + "%",
        " ",
        "Year End for Loan Start               30th June" + Year(c.StartYear()),
        "Original Term of Loan                 " + Pic(c.originalTerm, "###") + " years",
        "Remaining Term of Loan                " + Pic(c.remainingTerm, "###") + " years",
        "Balance of Loan as at  1st July" + Year(cy - 2) + "  $" + F(c.openingBalance),
        "Balance of Loan as at 30th June" + Year(cy - 1) + "  $" + F(c.closingBalance),
        "Total Interest " + period + "            $" + F(c.totalInterest),
        " ",
    };
    // With no term left there is no minimum to print, so the explanation takes its place. The
    // table figure at 293 is left empty for the same reason.
    if (c.remainingTerm == 0) {
        for (std::string& line : Wrapped(RemainingTermZeroText(c))) lines.push_back(std::move(line));
    } else {
        lines.push_back("MINIMUM DIV7A RE-PAYMENT " + IncomeYear(cy) + "  $" + F(c.minimumRepayment));
    }
    lines.push_back(" ");
    lines.push_back("LOAN MOVEMENT SCHEDULE for Previous Income Year " + period + "(Benchmark Interest Rate " +
                    Pic(c.previousRate, "###.##") + "%)");
    lines.push_back(std::string(90, '='));
    lines.push_back(" ");
    lines.push_back("DATE                                    AMOUNT (+/-)   PRINCIPAL      INTEREST     BALANCE");
    // Each figure goes under the "Minimum Yearly Payment" heading of the table sink. Rates are
    // passed as the percentage itself (8.27), not as the fraction.
    if (tables) {
        const auto figure = [tables](const std::string& label, ReportCell value) {
            tables->AddFigure(label, std::move(value), "Minimum Yearly Payment");
        };
        figure("Client Name", ReportCell::Text(c.clientName));
        figure("Other Details", ReportCell::Text(c.otherDetails));
        figure("Current Year End", ReportCell::Date(CivilDate{cy, 6, 30}));
        figure(std::string("Benchmark Interest (Current Year) (%)") + (currentRateEstimated ? " Estimated" : ""),
               ReportCell::Percent(static_cast<double>(c.currentRate)));
        figure("Previous Income Year", ReportCell::Date(CivilDate{cy - 1, 6, 30}));
        figure("Benchmark Interest (Previous Year) (%)", ReportCell::Percent(static_cast<double>(c.previousRate)));
        figure("Year End for Loan Start", ReportCell::Date(CivilDate{c.StartYear(), 6, 30}));
        figure("Original Term of Loan (years)", ReportCell::Count(c.originalTerm));
        figure("Remaining Term of Loan (years)", ReportCell::Count(c.remainingTerm));
        figure("Balance of Loan as at 1st July " + std::to_string(cy - 2), Money(c.openingBalance));
        figure("Balance of Loan as at 30th June " + std::to_string(cy - 1), Money(c.closingBalance));
        figure("Total Interest " + period, Money(c.totalInterest));
        figure("Minimum Div7A Re-Payment " + IncomeYear(cy),
               c.remainingTerm == 0 ? ReportCell::Empty() : Money(c.minimumRepayment));
    }
    // The schedule must come straight after its column heading, because its figures are placed at
    // the columns that heading shows.
    AppendSchedule(lines, c, dates, tables);
    lines.push_back(" ");
    lines.push_back(" ");
    // The note follows the first-income-year rule that left the interest out, as the
    // window's note does; a loan with no balance in a later year is charged nothing too.
    if (IsFirstIncomeYear(c)) {
        lines.push_back(std::string("** ") + kNoInterestNote);
        lines.push_back(" ");
    }
    // The audit trail comes before the plan. The blank line that separates them is added only when
    // both are printed.
    if (c.auditTrail) AppendAuditTrail(lines, c);
    if (c.plan) {
        if (c.auditTrail) lines.push_back(" ");
        for (std::string& line : Div7aPlanReportLines(c, tables)) lines.push_back(std::move(line));
    }
    return lines;
}

// The case is taken by value and moved in, so the report keeps its own copy.
Div7aReport::Div7aReport(Div7aCase calculated, bool currentRateEstimated)
    : case_(std::move(calculated)), estimated_(currentRateEstimated) {}

// The busy pointer stays for the whole of Generate. The heading must be built before any body line
// is appended. TableSink may be null, and then no tables are filled. SetGenerationDone comes last.
void Div7aReport::Generate(ReportEngine& engine) {
    BusyPointer busy(engine.GetPlatform());
    engine.BuildHeading(Div7aReportHeading(case_, engine.Session().sessionDate, engine.Width()));
    for (const std::string& line : Div7aReportBody(case_, estimated_, engine.Session().dates, engine.TableSink())) {
        engine.AppendReportLine(line);
    }
    engine.SetGenerationDone();
}

}  // namespace kaltor
