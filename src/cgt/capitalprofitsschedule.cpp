/*
 * Prints the capital profits schedule as fixed-width text lines and, when the engine gives a
 * table, as matching 15-column table rows. A schedule holds a prepared, read-only register. Begin
 * resets the run state and builds the heading, and Generate walks the rows a batch per call: it
 * opens a group at each change of code, prints each parcel's detail line and closes groups with
 * their totals. Group totals in group_ and grand totals in grand_ persist across calls, indexed 1
 * to 8 in column order from original cost to best result. Codes starting with '*' form pooled
 * groups, whose profits are worked out once at the group's end from its summed figures rather than
 * row by row.
 */
#include "cgt/capitalprofitsschedule.h"

#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "cgt/parcelfigures.h"
#include "cgt/schedulesort.h"
#include "report/reportline.h"
#include "report/reporttable.h"
#include "shell/busypointer.h"
#include "shell/dates.h"
#include "shell/numbermask.h"
#include "shell/numbers.h"
#include "shell/session.h"

namespace kaltor {

namespace {

// The column of the first heading line where "\p" is written.
constexpr int kPagePlaceColumn = 134;
// A pooled row whose cost or sale price is under half a cent in size counts as having none, and
// prints no profit figures.
constexpr double kNoAmount = 0.005;

// Taken apart once, not at each of the schedule's figures.
const NumberMask kQuantityMask("########0");
const NumberMask kMoney12("########0.00");
const NumberMask kMoney11("#######0.00");
const NumberMask kMoney10("######0.00");
const NumberMask kCpiPurchaseMask("####0.00");
const NumberMask kCpiSaleMask("###0.00");

// Underlines the eight total columns before a total line; kEqualsLine closes the total.
const std::string kDashLine =
    "                         ----------                         ----------   ---------  ----------  ----------  "
    "----------  ---------  ---------";
const std::string kEqualsLine =
    "                         ==========                         ==========   =========  ==========  ==========  "
    "==========  =========  =========";
const std::string kHeadingLine6Left = "   Purch";
const std::string kHeadingLine6Right =
    "Orig   Date of |   CPI at  |    Indexed       Sales        Book    Tax Free  |  Indexed      Ralph       Best";
const std::string kHeadingLine7 =
    "   Date             Qty        Cost      Sale |Purch  Sale|       Cost       Price      Profit      Profit  "
    "|   Profit     Profit     Result";
const std::string kInvalidDates = "Invalid Dates - edit input data";
// Both labels are 23 characters, so the first total lines up under the original cost column of the
// detail lines.
const std::string kTotalLabel = "Total                  ";
const std::string kGrandTotalLabel = "GRAND TOTAL            ";

// Whether FormatMasked shows a value as negative (in parentheses, one column wider). The
// choice of the next column's mask follows this, so that a total a hair below zero, which
// prints as "-", does not shift the columns after it.
bool ShowsNegative(double value) { return value < 0 && std::fabs(value) >= 0.000001; }

std::string Masked(double value, const NumberMask& mask) { return FormatMasked(value, mask); }

std::string WithoutLast(std::string text) {
    if (!text.empty()) text.pop_back();
    return text;
}

std::string WithoutFirst(std::string text) {
    if (!text.empty()) text.erase(0, 1);
    return text;
}

// Writes text into line from a 1-based column, widening the line when needed.
void PutAt(std::string& line, int column, const std::string& text) {
    // For example, writing at column 32 on "   Purch" (8 characters) pads the line with blanks to
    // 31 characters and puts the text after them.
    const auto at = static_cast<std::size_t>(column - 1);
    if (line.size() < at + text.size()) line.resize(at + text.size(), ' ');
    line.replace(at, text.size(), text);
}

// The heading's name of each total column, for a figure printed on a continuation line.
const std::array<const char*, 9> kTotalNames = {"",
                                                "Orig Cost",
                                                "Indexed Cost",
                                                "Sales Price",
                                                "Book Profit",
                                                "Tax Free Profit",
                                                "Indexed Profit",
                                                "Ralph Profit",
                                                "Best Result"};
// Blanks between two figures of a continuation line.
const std::string kContinuationGap = "   ";

// FormatMasked fills a mask too narrow for the value with "#".
bool Overflows(const std::string& masked) {
    // An empty string never counts as overflowing.
    return !masked.empty() && masked.find_first_not_of('#') == std::string::npos;
}

// The value in the money mask, widened until the whole figure fits (a double has at most
// 309 digits before the point).
std::string FullFigure(double value) {
    // Starts from the 12-character money mask and puts one more '#' in front on each pass,
    // stopping when the figure fits or the mask reaches 320 characters.
    std::string mask = kMoney12.Text();
    std::string text = FormatMasked(value, mask);
    while (Overflows(text) && mask.size() < 320) {
        mask.insert(0, 1, '#');
        text = FormatMasked(value, mask);
    }
    return Trim(text);
}

// A CPI figure as the schedule prints it: its mask's last decimal cut off, not rounded.
ReportCell CpiCell(double cpi, const NumberMask& mask) {
    // "####0.00" gives "123.45" for 123.45; dropping the last character leaves "123.4", which
    // becomes the cell's number.
    return ReportCell::Number(LeadingNumber(Trim(WithoutLast(Masked(cpi, mask)))), 1);
}

// The smaller of the indexed and the discounted figure; the discounted one when equal.
double Best(double indexed, double discounted) { return indexed < discounted ? indexed : discounted; }

}  // namespace

// -1 while the session's results are not valid, and the schedule's full width otherwise.
int CgtReportWidth(const SessionState& session) { return session.resultsValid ? kCgtReportWidth : -1; }

std::string EntityFactorText(EntityType type) {
    switch (type) {
    case EntityType::Individual: return "Individual - Factor .5";
    case EntityType::SuperFund: return "Super Fund - Factor .66";
    case EntityType::Company: return "Company - Factor 1.0";
    case EntityType::Trust: return "Trust - Factor .5";
    }
    // Reached only for a value outside the four listed types, which gets an empty label.
    return {};
}

namespace {

// Prepares the rows once, then holds the register as const, so schedules that share it never
// prepare it again.
std::shared_ptr<const CgtRegister> Prepared(CgtRegister reg) {
    PrepareScheduleRows(reg);
    return std::make_shared<const CgtRegister>(std::move(reg));
}

}  // namespace

CapitalProfitsSchedule::CapitalProfitsSchedule(CgtRegister reg) : reg_(Prepared(std::move(reg))) {}

// A shared register is kept as is only when it is already prepared. Otherwise a copy is prepared,
// and a null pointer gives an empty register, so reg_ is never null and the caller's register is
// never changed.
CapitalProfitsSchedule::CapitalProfitsSchedule(std::shared_ptr<const CgtRegister> reg)
    : reg_(reg && IsPreparedForSchedule(*reg) ? std::move(reg) : Prepared(reg ? *reg : CgtRegister{})) {}

std::string CapitalProfitsSchedule::ShortDate(long day) const {
    // A missing date prints as eight blanks, so the columns after it stay in place; a real date is
    // fitted to the same eight characters.
    if (day == kNoDate) return std::string(8, ' ');
    return FitText(FormatDate(ParcelCivilDate(day), shortMask_), 8);
}

void CapitalProfitsSchedule::Begin(ReportEngine& engine) {
    const SessionState& session = engine.Session();
    shortMask_ = session.dates.shortMask.empty() ? "dd/mm/yy" : session.dates.shortMask;
    next_ = 0;
    // Holds one NUL character rather than nothing, so that even a first row with an empty code
    // differs from it and opens a group.
    previousCode_ = std::string(1, '\0');
    groupsStarted_ = 0;
    groupDetailLines_ = 0;
    groupKind_ = Kind::Single;
    lastExempt_ = false;
    lastDiscount_ = false;
    group_ = {};
    grand_ = {};

    // An engine width of zero or less falls back to the schedule's own width.
    const int width = engine.Width() > 0 ? engine.Width() : kCgtReportWidth;
    std::string printedOn = session.sessionDate;
    // The session date is shown in the long date form when it parses, and as stored otherwise.
    if (const auto date = ParseDate(session.sessionDate, session.dates))
        printedOn = FormatDate(*date, session.dates.longMask.empty() ? "dd/mm/yyyy" : session.dates.longMask);

    std::vector<std::string> heading;
    std::string first = CentredLine(reg_->clientName, width);
    PutAt(first, kPagePlaceColumn, "\\p");
    heading.push_back(std::move(first));
    heading.push_back(CentredLine(reg_->otherDetails, width));
    heading.push_back(CentredLine(
        "Capital Profits Schedule (" + EntityFactorText(reg_->entityType) + ") for the Year End " + reg_->yearEnd,
        width));
    heading.push_back(CentredLine("Printed on " + printedOn, width));
    heading.push_back(std::string(static_cast<std::size_t>(width), ' '));
    std::string columns = kHeadingLine6Left;
    PutAt(columns, 32, kHeadingLine6Right);
    heading.push_back(std::move(columns));
    heading.push_back(kHeadingLine7);
    heading.push_back(std::string(140, '='));
    // The table gets the four title lines as its heading; the text report gets all eight, down to
    // the rule of 140 '='.
    SetTableHeading(engine, {heading.begin(), heading.begin() + 4});
    engine.BuildHeading(std::move(heading));
    // Fifteen columns, the count every cells vector built by DetailLine, TotalRow and the
    // invalid-date row matches.
    table_ = StartTable(engine, "Capital Profits Schedule",
                        {{"Code", CellKind::Text},
                         {"Description", CellKind::Text},
                         {"Purch Date", CellKind::Date},
                         {"Qty", CellKind::Count},
                         {"Orig Cost", CellKind::Money},
                         {"Date of Sale", CellKind::Date},
                         {"CPI at Purch", CellKind::Number},
                         {"CPI at Sale", CellKind::Number},
                         {"Indexed Cost", CellKind::Money},
                         {"Sales Price", CellKind::Money},
                         {"Book Profit", CellKind::Money},
                         {"Tax Free Profit", CellKind::Money},
                         {"Indexed Profit", CellKind::Money},
                         {"Ralph Profit", CellKind::Money},
                         {"Best Result", CellKind::Money}});
}

void CapitalProfitsSchedule::Generate(ReportEngine& engine) {
    if (engine.Session().report.abortRequested) {
        engine.SetGenerationDone();
        return;
    }
    BusyPointer busy(engine.GetPlatform());
    // Begin runs only while the engine's heading code is below 1. Later calls resume from next_,
    // keeping the open group and both sets of totals.
    if (engine.CurrentHeadingCode() < 1) Begin(engine);

    int handled = 0;
    while (next_ < reg_->rows.size()) {
        const ParcelRow& row = reg_->rows[next_++];
        ++handled;
        const Kind kind = !row.code.empty() && row.code[0] == '*' ? Kind::Pooled : Kind::Single;
        if (row.code == previousCode_) {
            // A repeated pooled code prints that row's own description before its figures. A
            // single group shows its description only once, in its header line.
            if (kind == Kind::Pooled && !Trim(row.description).empty()) engine.AppendReportLine(row.description);
        } else {
            // The previous group is closed before group_ is reset, so its totals can still be
            // printed.
            if (groupsStarted_ > 0) GroupEnd(engine, false);
            previousCode_ = row.code;
            group_ = {};
            groupDetailLines_ = 0;
            ++groupsStarted_;
            groupKind_ = kind;
            // A pooled group is completed with the flags of its own rows only.
            lastExempt_ = false;
            lastDiscount_ = false;
            engine.AppendReportLine(row.code + " - " + row.description);
            groupDescription_ = row.description;
        }
        // A row with bad dates adds nothing and does not end the batch. Once kCgtRowsPerCall rows
        // have been handled, the call returns after the next printed detail line, and the next
        // call resumes at next_.
        if (!DetailLine(engine, row, kind)) continue;
        if (handled >= kCgtRowsPerCall) return;
    }
    // Reached only after every row has been handled. Apart from an abort, this is the only place
    // generation is marked done.
    EndOfData(engine);
    engine.SetGenerationDone();
}

bool CapitalProfitsSchedule::DetailLine(ReportEngine& engine, const ParcelRow& row, Kind kind) {
    // A row lacking either date prints a notice and a table row with its code. It adds to no total
    // and does not count as a detail line.
    if (row.purchaseDate == kNoDate || row.saleDate == kNoDate) {
        engine.AppendReportLine(kInvalidDates);
        if (table_) {
            std::vector<ReportCell> cells(15);
            cells[0] = ReportCell::Text(row.code);
            cells[1] = ReportCell::Text(kInvalidDates);
            table_->Add(std::move(cells));
        }
        return false;
    }
    ++groupDetailLines_;
    const bool held = HeldOverAYear(row);
    const double indexedCost = IndexedCost(row, held);
    double indexedProfit = 0;
    // With cost 1000 and indexed cost 1200: a sale of 1300 gives 100, a sale of 900 gives -100 (a
    // loss against cost), and a sale of 1100 falls between and stays 0.
    if (row.salePrice >= indexedCost) indexedProfit = row.salePrice - indexedCost;
    if (row.salePrice < row.cost) indexedProfit = row.salePrice - row.cost;
    double bookProfit = row.salePrice - row.cost;
    double ralphProfit = 0;
    std::vector<ReportCell> cells;
    if (table_) {
        cells = {ReportCell::Text(row.code),
                 ReportCell::Text(groupDescription_),
                 ReportCell::Date(ParcelCivilDate(row.purchaseDate)),
                 ReportCell::Count(row.quantity),
                 ReportCell::Money(row.cost),
                 ReportCell::Date(ParcelCivilDate(row.saleDate)),
                 CpiCell(row.cpiPurchase, kCpiPurchaseMask),
                 CpiCell(row.cpiSale, kCpiSaleMask),
                 ReportCell::Money(indexedCost),
                 ReportCell::Money(row.salePrice)};
        cells.resize(15);
    }

    std::string line;
    line.reserve(kCgtReportWidth);
    line += "  ";
    line += ShortDate(row.purchaseDate);
    line += "    ";
    line += Masked(row.quantity, kQuantityMask);
    line += Masked(row.cost, kMoney12);
    line += "  " + ShortDate(row.saleDate);
    line += WithoutLast(Masked(row.cpiPurchase, kCpiPurchaseMask));
    line += WithoutLast(Masked(row.cpiSale, kCpiSaleMask));
    line += Masked(indexedCost, kMoney12);
    line += Masked(row.salePrice, kMoney12);

    // An empty pooled row prints only up to the sale price; its profits are zeroed, and it leaves
    // the group's exempt and discount flags as they were.
    if (kind == Kind::Pooled && (std::fabs(row.cost) < kNoAmount || std::fabs(row.salePrice) < kNoAmount)) {
        bookProfit = 0;
        indexedProfit = 0;
    } else {
        line += Masked(bookProfit, kMoney12);
        if (table_) cells[10] = ReportCell::Money(bookProfit);
        // The group's flags follow the last row that printed profit figures, and a pooled group's
        // end uses them.
        lastExempt_ = row.exempt;
        if (row.exempt) {
            std::string taxFree = Masked(bookProfit, kMoney12);
            // A negative book profit prints one column wider in parentheses; dropping its first
            // character keeps the columns after it in place.
            line += ShowsNegative(bookProfit) ? WithoutFirst(taxFree) : taxFree;
            if (table_) cells[11] = ReportCell::Money(bookProfit);
            indexedProfit = 0;
            group_[5] += bookProfit;
            if (kind == Kind::Single) grand_[5] += bookProfit;
        } else {
            // Blanks over the tax-free column, one fewer when the book profit took the extra
            // column of a negative figure.
            line += std::string(ShowsNegative(bookProfit) ? 11 : 12, ' ');
            line += Masked(indexedProfit, kMoney12);
            ralphProfit = bookProfit;
            lastDiscount_ = false;
            // The discount applies only to a gain on a parcel held over a year and sold on or
            // after DiscountStartDay.
            if (held && ralphProfit > 0 && row.saleDate >= DiscountStartDay()) {
                lastDiscount_ = true;
                ralphProfit = DiscountedProfit(bookProfit, reg_->entityType);
            }
            // A negative figure takes the narrower mask, so with its parentheses it fills the same
            // width as a positive one.
            line += Masked(ralphProfit, ShowsNegative(ralphProfit) ? kMoney10 : kMoney11);
            const double best = Best(indexedProfit, ralphProfit);
            line += Masked(best, ShowsNegative(best) ? kMoney10 : kMoney11);
            if (table_) cells[12] = ReportCell::Money(indexedProfit);
            if (table_) cells[13] = ReportCell::Money(ralphProfit);
            if (table_) cells[14] = ReportCell::Money(best);
        }
    }
    engine.AppendReportLine(line);
    if (table_) table_->Add(std::move(cells));

    // Cost, indexed cost and sale price add up for every printed row. Profits add up here only for
    // single rows; a pooled group's profits are added at its end.
    group_[1] += row.cost;
    grand_[1] += row.cost;
    group_[2] += indexedCost;
    grand_[2] += indexedCost;
    group_[3] += row.salePrice;
    grand_[3] += row.salePrice;
    if (kind == Kind::Single) {
        group_[4] += bookProfit;
        grand_[4] += bookProfit;
        group_[6] += indexedProfit;
        grand_[6] += indexedProfit;
        group_[7] += ralphProfit;
        grand_[7] += ralphProfit;
        // Best is taken over the summed columns, not summed row by row: bests of 50 (indexed 100,
        // Ralph 50) and -20 (indexed -20, Ralph 10) add to 30, but Best(80, 60) gives 60.
        group_[8] = Best(group_[6], group_[7]);
        grand_[8] = Best(grand_[6], grand_[7]);
    }
    return true;
}

void CapitalProfitsSchedule::GroupEnd(ReportEngine& engine, bool endOfData) {
    // A pooled group's profits come from its totals. For example, cost 1000, indexed cost 1100 and
    // sale 1050 give a book profit of 50 and an indexed profit of 0; Ralph is 50 unless the last
    // row was flagged for the discount, so best is 0.
    if (groupKind_ == Kind::Pooled) {
        Totals& t = group_;
        t[4] = t[3] - t[1];
        // A sale between cost and indexed cost leaves t[6] at the 0 it started the group with,
        // since pooled rows add nothing to it.
        if (t[3] >= t[2]) t[6] = t[3] - t[2];
        else if (t[3] < t[1]) t[6] = t[3] - t[1];
        t[7] = lastDiscount_ ? DiscountedProfit(t[4], reg_->entityType) : t[4];
        t[8] = Best(t[6], t[7]);
        // If the group's last row was exempt, only the book and tax-free figures stand.
        if (lastExempt_) t[6] = t[7] = t[8] = 0;
        // Pooled profits reach the grand totals only here; DetailLine added them for single rows.
        for (std::size_t i = 4; i <= 8; ++i) grand_[i] += t[i];
    }
    // A group of fewer than two detail lines prints no total, only a blank line, which is left out
    // at the end of the data.
    if (groupDetailLines_ < 2) {
        if (!endOfData) engine.AppendReportLine(" ");
        return;
    }
    engine.AppendReportLine(kDashLine);
    for (const std::string& line : TotalLines(kTotalLabel, group_)) engine.AppendReportLine(line);
    TotalRow(previousCode_, "Total", group_);
    engine.AppendReportLine(kEqualsLine);
}

void CapitalProfitsSchedule::EndOfData(ReportEngine& engine) {
    if (groupsStarted_ > 0) GroupEnd(engine, true);
    // A grand total is printed only when at least two groups were opened.
    if (groupsStarted_ < 2) return;
    // A last group of exactly one detail line printed no dash line, so the grand total draws its
    // own.
    if (groupDetailLines_ == 1) engine.AppendReportLine(kDashLine);
    for (const std::string& line : TotalLines(kGrandTotalLabel, grand_)) engine.AppendReportLine(line);
    TotalRow("", "GRAND TOTAL", grand_);
    engine.AppendReportLine(kEqualsLine);
}

void CapitalProfitsSchedule::TotalRow(const std::string& code, const std::string& label, const Totals& t) {
    if (!table_) return;
    std::vector<ReportCell> cells(15);
    cells[0] = ReportCell::Text(code);
    cells[1] = ReportCell::Text(label);
    cells[4] = ReportCell::Money(t[1]);
    // Totals 2 to 8 fill table columns 8 to 14, indexed cost through best result; the sale date
    // and CPI columns stay empty.
    for (std::size_t i = 2; i <= 8; ++i) cells[6 + i] = ReportCell::Money(t[i]);
    table_->AddTotal(std::move(cells));
}

std::vector<std::string> CapitalProfitsSchedule::TotalLines(const std::string& label, const Totals& t) const {
    std::string line = label;
    std::vector<std::string> named;  // "name figure" of each total too wide for its column
    std::size_t namedEnd = 0;        // where the last of them would have ended
    // A total too wide for its mask is blanked in place and listed by name with its full figure;
    // namedEnd records where its blanked column ends.
    const auto put = [&](std::size_t column, const NumberMask& mask) {
        std::string text = Masked(t[column], mask);
        if (Overflows(text)) {
            named.push_back(std::string(kTotalNames[column]) + " " + FullFigure(t[column]));
            text.assign(text.size(), ' ');
            namedEnd = line.size() + text.size();
        }
        line += text;
    };
    put(1, kMoney12);
    // Skips the sale date and CPI columns, so the indexed cost total lines up under its figures.
    line += std::string(23, ' ');
    put(2, kMoney12);
    put(3, kMoney12);
    put(4, kMoney12);
    put(5, ShowsNegative(t[4]) ? kMoney11 : kMoney12);
    put(6, ShowsNegative(t[5]) ? kMoney11 : kMoney12);
    put(7, ShowsNegative(t[6]) ? kMoney10 : kMoney11);
    put(8, ShowsNegative(t[7]) ? kMoney10 : kMoney11);
    if (named.empty()) return {line};

    // The figures that did not fit, in column order, as many to a line as the report's width
    // holds, each line ending where the last of them would have ended (or at the right margin).
    line.erase(line.find_last_not_of(' ') + 1);
    std::vector<std::string> lines{line};
    const auto width = static_cast<std::size_t>(kCgtReportWidth);
    const auto addContinuation = [&](const std::string& text) {
        // Each continuation line is right-aligned to namedEnd: a 30-character text with namedEnd
        // 70 starts at position 40. When that would pass the report width, it ends at the right
        // margin instead, and text wider than the report starts at 0.
        std::size_t start = namedEnd > text.size() ? namedEnd - text.size() : 0;
        if (start + text.size() > width) start = width > text.size() ? width - text.size() : 0;
        lines.push_back(std::string(start, ' ') + text);
    };
    std::string pending;
    for (const std::string& figure : named) {
        // Figures are packed three blanks apart and a line is flushed before one would pass the
        // width, so a single figure wider than the report still gets its own line.
        if (!pending.empty() && pending.size() + kContinuationGap.size() + figure.size() > width) {
            addContinuation(pending);
            pending.clear();
        }
        pending += (pending.empty() ? "" : kContinuationGap) + figure;
    }
    addContinuation(pending);
    return lines;
}

// The register is prepared by the constructor, so each schedule made from a plain register gets
// its own prepared copy.
std::unique_ptr<ReportGenerator> MakeCapitalProfitsSchedule(CgtRegister reg) {
    return std::make_unique<CapitalProfitsSchedule>(std::move(reg));
}

std::unique_ptr<ReportGenerator> MakeCapitalProfitsSchedule(std::shared_ptr<const CgtRegister> reg) {
    return std::make_unique<CapitalProfitsSchedule>(std::move(reg));
}

}  // namespace kaltor
