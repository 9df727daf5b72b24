/*
 * Builds the income year summary report from an IncomeYearReportData: a heading of client lines, a
 * title and column titles, then one line per asset sold with its method, gain, loss applied and
 * what remains, then the loss and discount figures ending in labels H, A and V, and the sources.
 * WriteBody writes that body as report lines and, when StartTable yields a table, also as table
 * rows and figures. IncomeYearReport sets its heading, then writes the body.
 * ScheduleWithIncomeYear first runs the capital profits schedule and adds the summary only if that
 * run finished without an abort, under a second heading set after a page break.
 */
#include "cgt/incomeyearreport.h"

#include <cmath>
#include <utility>

#include "cgt/capitalprofitsschedule.h"
#include "report/reportline.h"
#include "report/reporttable.h"
#include "shell/busypointer.h"
#include "shell/dates.h"
#include "shell/numbermask.h"
#include "shell/numbers.h"
#include "shell/session.h"

namespace kaltor {

namespace {

// The 1-based column of the "\p" marker in the first heading line, pulled left on a narrow page so
// both of its characters fit: width 80 puts it at 0-based 77-78.
constexpr int kSummaryPagePlaceColumn = 96;
// Each figure column is 14 wide, as wide as kMoney, so three of them after the 60 characters of
// code, description, dates and method make the report's 102.
constexpr std::size_t kFigureWidth = 14;
// Labels are cut or padded to 72, so every figure starts in the same column whatever the label's
// length.
constexpr std::size_t kLabelWidth = 72;

const NumberMask kMoney("##########0.00");
const NumberMask kNegativeMoney("#########0.00");  // in parentheses: as wide as kMoney
const NumberMask kDollars("##########0");

// Code, description, the two dates and the method from the left; three figures of
// kFigureWidth after them.
std::string ColumnTitles() {
    // 9 + 21 + 10 + 10 + 10 = 60 characters, matching the widths WriteBody gives each asset line
    // before its figures.
    std::string line = "Code     Description          Bought    Sold      Method    ";
    for (const char* title : {"Gain/Loss", "Loss Applied", "Remaining"}) {
        const std::string text(title);
        // Titles are right-aligned in their column: "Loss Applied" has 12 characters, so 2 spaces
        // go before it.
        line += std::string(kFigureWidth - text.size(), ' ') + text;
    }
    return line;
}

// Where each rule comes from; the report's foot.
const char* const kSources[] = {
    "Sources: ITAA 1997 s 100-50, the method statement: this year's capital losses, then",
    "earlier years' net capital losses (s 102-15: in the order they were made), then the",
    "discount; losses are taken from \"other\" gains, then indexed gains, then discount gains",
    "(ATO, Guide to capital gains tax). The discount percentage: s 115-100 (50 % for an",
    "individual or a trust, 33 1/3 % for a complying super fund; none for a company). The",
    "12-month rule: s 115-25 and TD 2002/10, a clear 12 months between the day of acquisition",
    "and the day of the CGT event. Indexation: s 114-10, frozen at the September 1999",
    "quarter, for assets acquired before 21 September 1999; for each such asset the method",
    "that gives the smaller net capital gain for the year as a whole is used.",
    "Figures for the return's labels are whole dollars, the cents dropped.",
};

// Only a value below -0.005 takes the negative mask, so a rounding residue such as -0.001 prints
// as an unsigned zero.
std::string Money(double value) { return FormatMasked(value, value < -0.005 ? kNegativeMoney : kMoney); }
// An amount inside a sentence: to the cent, 0.00 for none.
std::string Amount(double value) { return std::fabs(value) < 0.005 ? "0.00" : Trim(Money(value)); }
// A label's figure; a return's box holds 0 rather than a dash.
std::string Dollars(double value) {
    // WholeDollars truncates toward zero: 1234.99 gives 1234, and -0.40 gives 0, printed as 10
    // spaces and "0" to fill the 11 characters of kDollars.
    const double whole = WholeDollars(value);
    return whole == 0 ? std::string(kFigureWidth - 4, ' ') + "0" : FormatMasked(whole, kDollars);
}

std::string DateText(long day, const std::string& mask) {
    // A missing date still takes 8 blanks so the columns after it stay aligned.
    return day == kNoDate ? std::string(8, ' ') : FitText(FormatDate(ParcelCivilDate(day), mask), 8);
}

std::string FigureLine(const std::string& label, const std::string& figure) {
    return FitText(label, kLabelWidth) + figure;
}

std::string EntityText(const IncomeYearSummary& summary) {
    switch (summary.entityType) {
    case EntityType::Individual: return "Individual - discount 50 %";
    case EntityType::Trust: return "Trust - discount 50 %";
    case EntityType::SuperFund: return "Super Fund - discount 33 1/3 %";
    case EntityType::Company: break;
    }
    // Company and any other value fall through to here.
    return "Company - no discount";
}

std::vector<std::string> HeadingLines(const IncomeYearReportData& data, const SessionState& session, int width) {
    std::string printedOn = session.sessionDate;
    // An unparseable session date is printed as it stands; a parsed one is reformatted with the
    // long mask, or dd/mm/yyyy when that mask is empty.
    if (const auto date = ParseDate(session.sessionDate, session.dates))
        printedOn = FormatDate(*date, session.dates.longMask.empty() ? "dd/mm/yyyy" : session.dates.longMask);
    std::vector<std::string> heading;
    std::string first = CentredLine(data.clientName, width);
    // With the default width of 102, place is 95.
    const auto place = static_cast<std::size_t>(std::min(kSummaryPagePlaceColumn, width - 2) - 1);
    // Padding first ensures replace overwrites the two characters at place rather than appending
    // them to a short centred line.
    if (first.size() < place + 2) first.resize(place + 2, ' ');
    first.replace(place, 2, "\\p");
    heading.push_back(std::move(first));
    heading.push_back(CentredLine(data.otherDetails, width));
    heading.push_back(CentredLine(
        "Income Year Summary " + IncomeYearText(data.summary.incomeYear) + " (" + EntityText(data.summary) + ")",
        width));
    heading.push_back(CentredLine("Printed on " + printedOn, width));
    heading.push_back(std::string(static_cast<std::size_t>(width), ' '));
    heading.push_back(ColumnTitles());
    // The rule is always the report's full 102, even when the engine's width differs.
    heading.push_back(std::string(kIncomeYearReportWidth, '='));
    return heading;
}

// The body, with its rows also in the report's tables when they are collected.
void WriteBody(ReportEngine& engine, const IncomeYearSummary& summary) {
    const SessionState& session = engine.Session();
    const std::string mask = session.dates.shortMask.empty() ? "dd/mm/yy" : session.dates.shortMask;
    ReportTable* table = StartTable(engine, "Income Year Summary",
                                    {{"Code", CellKind::Text},
                                     {"Description", CellKind::Text},
                                     {"Bought", CellKind::Date},
                                     {"Sold", CellKind::Date},
                                     {"Method", CellKind::Text},
                                     {"Cost", CellKind::Money},
                                     {"Indexed Cost", CellKind::Money},
                                     {"Proceeds", CellKind::Money},
                                     {"Gain/Loss", CellKind::Money},
                                     {"Loss Applied", CellKind::Money},
                                     {"Remaining", CellKind::Money}});
    // With no asset the figures below are still written, all of them zero.
    if (summary.assets.empty()) engine.AppendReportLine("No asset was sold in the income year.");
    for (const AssetOutcome& asset : summary.assets) {
        const bool gain = asset.method != GainMethod::Loss && asset.method != GainMethod::Exempt;
        // Only a gain has a remainder: a gain of 1000.00 with 300.00 of losses taken leaves
        // 700.00, while a loss or an exempt asset shows 0.
        const double remaining = gain ? Cents(asset.gain - asset.lossApplied) : 0;
        std::string line = FitText(asset.code, 8) + " " + FitText(asset.description, 20) + " " +
                           DateText(asset.purchaseDate, mask) + "  " + DateText(asset.saleDate, mask) + "  " +
                           FitText(GainMethodName(asset.method), 10);
        line += Money(asset.gain) + Money(asset.lossApplied) + Money(remaining);
        engine.AppendReportLine(line);
        if (table) {
            // The purchase date may be kNoDate and becomes an empty cell; the sale date is always
            // real, since the summary holds only assets whose sale falls in the year.
            table->Add(
                {ReportCell::Text(asset.code), ReportCell::Text(asset.description),
                 asset.purchaseDate == kNoDate ? ReportCell::Empty()
                                               : ReportCell::Date(ParcelCivilDate(asset.purchaseDate)),
                 ReportCell::Date(ParcelCivilDate(asset.saleDate)), ReportCell::Text(GainMethodName(asset.method)),
                 ReportCell::Money(asset.cost), ReportCell::Money(asset.indexedCost), ReportCell::Money(asset.proceeds),
                 ReportCell::Money(asset.gain), ReportCell::Money(asset.lossApplied), ReportCell::Money(remaining)});
        }
        // Where indexation could apply, the figure it gives beside the one chosen.
        if (asset.method == GainMethod::Indexation || (asset.method == GainMethod::Discount && asset.indexedGain > 0)) {
            engine.AppendReportLine("         Cost " + Amount(asset.cost) + ", indexed " + Amount(asset.indexedCost) +
                                    ": indexed gain " + Amount(asset.indexedGain) + ", gain on the cost " +
                                    Amount(asset.otherGain));
        }
    }
    engine.AppendReportLine(" ");
    // A label figure prints in whole dollars plus three spaces, so its units digit lines up with
    // the units of a Money figure; its table cell gets 0 decimal places instead of 2.
    const auto figure = [&engine](const std::string& label, double value, bool dollars = false) {
        engine.AppendReportLine(FigureLine(label, dollars ? Dollars(value) + "   " : Money(value)));
        AddFigure(engine, label, ReportCell::Money(dollars ? WholeDollars(value) : value, dollars ? 0 : 2));
    };
    figure("Total current year capital gains (label H)", summary.currentYearGains, true);
    figure("Capital losses of this year", summary.currentYearLosses);
    figure("  taken from this year's gains", summary.currentLossApplied);
    for (const PriorLossUse& prior : summary.priorLosses) {
        // An earlier loss recorded with year 0 is shown as "earlier years".
        const std::string year = prior.incomeYear == 0 ? "earlier years" : IncomeYearText(prior.incomeYear);
        // The label carries what was available and what is carried on; the figure column holds
        // what this year applied.
        engine.AppendReportLine(FigureLine(
            "Net capital loss of " + year + ": " + Amount(prior.available) + ", carried on " + Amount(prior.carried),
            Money(prior.applied)));
        AddFigure(engine, "Net capital loss of " + year + " applied", ReportCell::Money(prior.applied));
    }
    figure("Non-discount gains after the losses", summary.otherAfterLosses);
    figure("Discount gains after the losses", summary.discountAfterLosses);
    figure("  less the discount", summary.discountAmount);
    figure("Net capital gain (label A)", summary.netCapitalGain, true);
    figure("Net capital losses carried forward to later income years (label V)", summary.netLossCarriedForward, true);
    engine.AppendReportLine(" ");
    for (const char* line : kSources) engine.AppendReportLine(line);
}

class IncomeYearReport : public ReportGenerator {
public:
    explicit IncomeYearReport(std::shared_ptr<const IncomeYearReportData> data) : data_(std::move(data)) {}

    void Generate(ReportEngine& engine) override {
        const BusyPointer busy(engine.GetPlatform());
        // A width of 0 or less from the engine means the report's own 102.
        const int width = engine.Width() > 0 ? engine.Width() : kIncomeYearReportWidth;
        std::vector<std::string> heading = HeadingLines(*data_, engine.Session(), width);
        // The tables take only the client, details, title and printed-on lines, not the blank
        // line, column titles or rule; this must come before the heading is moved away.
        SetTableHeading(engine, {heading.begin(), heading.begin() + 4});
        engine.BuildHeading(std::move(heading));
        WriteBody(engine, data_->summary);
        engine.SetGenerationDone();
    }

private:
    std::shared_ptr<const IncomeYearReportData> data_;
};

// The schedule as it always runs, and when it is done the summary in the same call, under
// a heading set of its own from a new page.
class ScheduleWithIncomeYear : public ReportGenerator {
public:
    ScheduleWithIncomeYear(std::shared_ptr<const CgtRegister> reg, std::shared_ptr<const IncomeYearReportData> data)
        : schedule_(MakeCapitalProfitsSchedule(std::move(reg))), data_(std::move(data)) {}

    void Generate(ReportEngine& engine) override {
        schedule_->Generate(engine);
        // An unfinished or aborted schedule leaves the summary out, so no half report gets a
        // summary page.
        if (!engine.GenerationDone() || engine.Session().report.abortRequested) return;
        const BusyPointer busy(engine.GetPlatform());
        const int width = engine.Width() > 0 ? engine.Width() : kCgtReportWidth;
        PageHeading& headings = engine.Heading();
        // The schedule's lines are read out before the heading is resized to two sets and are then
        // written back as set 1.
        std::vector<std::string> schedule = headings.Lines(1);
        headings.Size(2);
        headings.SetLines(1, std::move(schedule));
        headings.SetLines(2, HeadingLines(*data_, engine.Session(), width));
        // Heading code 2 and the page break record start the summary on a new page under its own
        // heading, not the schedule's.
        engine.SetHeadingCode(2);
        engine.AppendReportLine(PageBreakRecord(2));
        WriteBody(engine, data_->summary);
    }

    // Only the schedule has anything to finish; the summary part adds nothing here.
    void Finish(ReportEngine& engine) override { schedule_->Finish(engine); }

private:
    std::unique_ptr<ReportGenerator> schedule_;
    std::shared_ptr<const IncomeYearReportData> data_;
};

}  // namespace

std::string IncomeYearText(int incomeYear) {
    // The last two digits stay non-negative even for a negative year: 2024 gives "2023-24", 2009
    // gives "2008-09" and 2100 gives "2099-00".
    const int end = ((incomeYear % 100) + 100) % 100;
    return std::to_string(incomeYear - 1) + "-" + (end < 10 ? "0" : "") + std::to_string(end);
}

std::unique_ptr<ReportGenerator> MakeIncomeYearReport(std::shared_ptr<const IncomeYearReportData> data) {
    return std::make_unique<IncomeYearReport>(std::move(data));
}

std::unique_ptr<ReportGenerator> MakeScheduleWithIncomeYear(std::shared_ptr<const CgtRegister> reg,
                                                            std::shared_ptr<const IncomeYearReportData> data) {
    return std::make_unique<ScheduleWithIncomeYear>(std::move(reg), std::move(data));
}

}  // namespace kaltor
