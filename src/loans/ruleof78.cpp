/*
 * Checks a Rule of 78 case, spreads its total charges over the payments by sum-of-the-digits
 * weights, and prints the result either one line a year or one line a payment with year subtotals.
 * RuleOf78Calculator checks the boxes and, through PrepareReport, hands a copy of the case to
 * RuleOf78Report. Generate resets the report's running totals and year counter, writes the
 * heading, then walks payments 1 to n. Settle rounds each printed share and YearLine prints each
 * year line; both work on the totals, charges and optional table kept on the report object.
 */
#include "loans/ruleof78.h"

#include <cstdint>
#include <vector>

#include "report/reportengine.h"
#include "report/reporttable.h"
#include "shell/numbers.h"
#include "shell/session.h"

namespace kaltor {

// Returns only the first failing check, in the order date, payments per year, payments in year
// one, number of payments. Payments in year one must lie in 1 to paymentsPerYear, so f = 13 with m
// = 12 is refused.
Outcome CheckRuleOf78(const RuleOf78Case& rule, const DateSettings& dates) {
    if (!IsValidDate(rule.firstPaymentDate, dates)) return Problem::Refusal("Invalid Date", "firstPaymentDate");
    if (rule.paymentsPerYear <= 0) return Problem::Refusal("Invalid Payments per year", "paymentsPerYear");
    if (rule.paymentsInYear1 <= 0 || rule.paymentsInYear1 > rule.paymentsPerYear)
        return Problem::Refusal("Invalid Payments in year one", "paymentsInYear1");
    if (rule.paymentCount <= 0) return Problem::Refusal("Invalid Number of payments", "paymentCount");
    return std::nullopt;
}

// Payment j's share is its reverse position over the sum 1 + 2 + ... + n, in percent. For n = 12
// the sum is 78, so payment 1 gets 1200 / 78 = 15.38... and payment 12 gets 100 / 78 = 1.28...;
// before rounding, the n weights add to 100.
float RuleOf78Weight(int paymentCount, int payment) {
    const std::int64_t n = paymentCount;
    const std::int64_t digitSum = n * (n + 1) / 2;
    // A count of zero or less gives a sum of zero or less, which yields a weight of 0 instead of a
    // division by zero.
    if (digitSum <= 0) return 0.0f;
    const std::int64_t numerator = (n - payment + 1) * 100;
    return static_cast<float>(static_cast<double>(numerator) / static_cast<double>(digitSum));
}

namespace {

const char* const kDashes = "                ----------              -------------";
const char* const kDoubles = "                ==========              =============";


// One report line: the label, then the percentage and the interest, each preceded by 15 spaces.
std::string Line(const std::string& label, double percent, double interest) {
    return label + std::string(15, ' ') + FormatCents(percent, 7) + std::string(15, ' ') + FormatCents(interest, 12);
}

class RuleOf78Report : public ReportGenerator {
public:
    explicit RuleOf78Report(const RuleOf78Case& rule) : rule_(rule) {}
    void Generate(ReportEngine& engine) override;

private:
    // Rounds a line's share, adds it to the totals and, on the last payment's line,
    // takes up the rounding so that the percentages add to 100.
    void Settle(double& percent, double& interest, bool lastLine);
    void YearLine(double percent, double interest);

    // A copy taken at construction; Generate reads only this copy.
    RuleOf78Case rule_;
    // Set at the start of Generate; YearLine writes through it, so YearLine must not run before
    // Generate.
    ReportEngine* engine_ = nullptr;
    // Null when StartTable gives no table; every write to the table checks for this first.
    ReportTable* table_ = nullptr;
    bool byYear_ = false;
    double charges_ = 0;
    // Generate resets these and charges_, so a second run starts from zero totals.
    double totalPercent_ = 0;
    double totalInterest_ = 0;
    int year_ = 0;
};

// The interest is taken from the unrounded percentage, and only then is the percentage itself
// rounded; both are rounded to the cent.
void RuleOf78Report::Settle(double& percent, double& interest, bool lastLine) {
    interest = RoundedToStep(percent * charges_ / 100, 0.01);
    percent = RoundedToStep(percent, 0.01);
    totalPercent_ += percent;
    totalInterest_ += interest;
    // The last line takes up whatever the rounded lines leave short of or above 100. If the total
    // reaches 99.99 with a last line of 1.28, that line becomes 1.28 - 99.99 + 100 = 1.29. The
    // interest total is not adjusted.
    if (lastLine && totalPercent_ != 100) {
        percent = percent - totalPercent_ + 100;
        totalPercent_ = 100;
    }
}

// The year label is advanced before printing, so the first year line shows one more than the value
// Generate stored.
void RuleOf78Report::YearLine(double percent, double interest) {
    ++year_;
    engine_->AppendReportLine(Line(std::to_string(year_), percent, interest));
    if (table_) {
        // By year, the year lines are the table's rows. By payment, the payments are the rows and
        // each year line goes in as a total row labelled "Year N".
        if (byYear_) {
            table_->Add({ReportCell::Count(year_), ReportCell::Percent(percent), ReportCell::Money(interest)});
        } else {
            table_->AddTotal({ReportCell::Text("Year " + std::to_string(year_)), ReportCell::Percent(percent),
                              ReportCell::Money(interest)});
        }
    }
}

void RuleOf78Report::Generate(ReportEngine& engine) {
    engine_ = &engine;
    const SessionState& session = engine.Session();
    const RuleOf78Case& rule = rule_;
    // The report repeats the window's checks because it works from its own copy.
    if (const Outcome problem = CheckRuleOf78(rule, session.dates)) throw ReportError(5, problem->message);

    const int n = rule.paymentCount;
    const int m = rule.paymentsPerYear;
    const int f = rule.paymentsInYear1;
    const bool byYear = rule.reportByYear;
    charges_ = rule.totalCharges;
    totalPercent_ = 0;
    totalInterest_ = 0;

    const auto first = ParseDate(NormaliseDate(rule.firstPaymentDate, session.dates), session.dates);
    if (!first) throw ReportError(5, "Invalid Date");
    // Year lines are labelled from the calendar year of the date f months after the first payment,
    // counting up by one per year line.
    year_ = AddMonths(*first, f).year - 1;

    // An engine that reports no positive width falls back to this report's width of 85.
    const int width = engine.Width() > 0 ? engine.Width() : kRuleOf78ReportWidth;
    std::vector<std::string> heading{
        engine.Centred("Interest Apportionment by Rule of 78s"),
        std::string(static_cast<std::size_t>(width), ' '),
        "Client Name       : " + rule.clientName,
        "Loan Details      : " + rule.loanDetails,
        "Other Notes       : " + rule.notes,
        "First Payment     : " + rule.firstPaymentDate,
        "Number of Payments: " + FormatPicture(n, "####"),
        "Payments in Year 1: " + FormatPicture(f, "###"),
        "Payments per Year : " + FormatPicture(m, "###"),
        "Total Charges     : " + FormatPicture(charges_, "#######0.00"),
        std::string(80, ' '),
        byYear ? "Date               Rate (%)            Interest Amount ($)"
               : "Date/Payment Number    Rate (%)            Interest Amount ($)",
        std::string(60, '='),
    };
    engine.BuildHeading(heading);
    // The engine gets the full heading. The table heading drops the last two entries, the column
    // titles and the rule of equals signs, because StartTable is given its own column titles.
    heading.resize(heading.size() - 2);
    SetTableHeading(engine, heading);
    // Set before any YearLine call, which reads it to choose between a row and a total row.
    byYear_ = byYear;
    table_ = StartTable(engine, "Rule of 78s",
                        {{byYear ? "Year" : "Payment Number", CellKind::Count},
                         {"Rate (%)", CellKind::Percent},
                         {"Interest Amount ($)", CellKind::Money}});

    double yearPercent = 0;   // weights (by year) or settled lines (by payment) of the open year
    double yearInterest = 0;
    bool yearOpen = false;    // payments since the last year end
    for (int j = 1; j <= n; ++j) {
        const double weight = RuleOf78Weight(n, j);
        const bool last = j == n;
        // Years end at payment f, then every m payments after it. Because f is at most m, j - f
        // stays above -m, so no earlier payment gives a zero remainder. With f = 3, m = 12 and n =
        // 20, years end at payments 3 and 15, and payments 16 to 20 form the closing short year.
        const bool yearEnds = (j - f) % m == 0;
        yearOpen = true;
        // By year, the year's unrounded weights are summed and rounded once, at the year end. The
        // last-line flag reaches Settle here only when the last payment also ends a year;
        // otherwise the closing short year takes it.
        if (byYear) {
            yearPercent += weight;
            if (yearEnds) {
                double interest = 0;
                Settle(yearPercent, interest, last);
                YearLine(yearPercent, interest);
                yearPercent = 0;
                yearOpen = false;
            }
            continue;
        }
        // By payment, each payment is rounded on its own, and the year line adds the already
        // rounded lines, including the last line's correction.
        double percent = weight;
        double interest = 0;
        Settle(percent, interest, last);
        engine.AppendReportLine(Line(FormatFixed(j, -4, 0), percent, interest));
        if (table_) table_->Add({ReportCell::Count(j), ReportCell::Percent(percent), ReportCell::Money(interest)});
        yearPercent += percent;
        yearInterest += interest;
        if (yearEnds) {
            engine.AppendReportLine(kDashes);
            YearLine(yearPercent, yearInterest);
            engine.AppendReportLine(kDashes);
            yearPercent = 0;
            yearInterest = 0;
            yearOpen = false;
        }
    }
    // The payments after the last year end make a short closing year.
    if (yearOpen) {
        // This is always the final line, so it takes the rounding correction.
        if (byYear) {
            double interest = 0;
            Settle(yearPercent, interest, true);
            YearLine(yearPercent, interest);
        } else {
            engine.AppendReportLine(kDashes);
            YearLine(yearPercent, yearInterest);
            engine.AppendReportLine(kDashes);
        }
    }
    // The percentage total printed here is 100 whenever there is at least one payment, because the
    // last settled line forces it.
    engine.AppendReportLine(kDashes);
    engine.AppendReportLine("Total" + std::string(14, ' ') + FormatCents(totalPercent_, 7) + std::string(15, ' ') +
                            FormatCents(totalInterest_, 12));
    if (table_) {
        table_->AddTotal(
            {ReportCell::Text("Total"), ReportCell::Percent(totalPercent_), ReportCell::Money(totalInterest_)});
    }
    engine.AppendReportLine(kDoubles);
    engine.SetGenerationDone();
}

}  // namespace

// The report keeps its own copy of the case.
std::unique_ptr<ReportGenerator> MakeRuleOf78Report(const RuleOf78Case& rule) {
    return std::make_unique<RuleOf78Report>(rule);
}

// ---- the rules --------------------------------------------------------------------

const FieldTable<RuleOf78Case>& RuleOf78Calculator::Fields() const {
    using F = RuleOf78Case;
    // Built once, on the first call, and shared by every later call.
    static const FieldTable<F> fields = [] {
        const auto text = [](const char* key, const char* meaning, std::string F::*member) {
            return MemberField({.key = key, .type = FieldType::Text, .width = 60, .keyKind = KeyKind::Text,
                                .meaning = meaning},
                               member);
        };
        // A count or amount box takes a new value only while its text is a number.
        const auto count = [](const char* key, const char* defaultText, const char* meaning, int width,
                              short F::*member) {
            return MemberField({.key = key, .type = FieldType::Count, .width = width, .keyKind = KeyKind::Whole,
                                .defaultText = defaultText, .meaning = meaning, .blankKeeps = true},
                               member);
        };
        // The defaults m = 12, f = 12, n = 48, charges 0 and a report by year match the case's own
        // initial values.
        return FieldTable<F>{
            text("clientName", "client name (60 characters)", &F::clientName),
            text("loanDetails", "loan details (60 characters)", &F::loanDetails),
            text("notes", "other notes (60 characters)", &F::notes),
            MemberField({.key = "firstPaymentDate", .type = FieldType::Date, .width = 12, .keyKind = KeyKind::Date,
                         .meaning = "date of the first payment"},
                        &F::firstPaymentDate),
            count("paymentsPerYear", "12", "payments a year (m)", 3, &F::paymentsPerYear),
            count("paymentsInYear1", "12", "payments in the first year (f), 1 to paymentsPerYear", 3,
                  &F::paymentsInYear1),
            MemberField({.key = "totalCharges", .type = FieldType::Number, .width = 12, .keyKind = KeyKind::Decimal,
                         .defaultText = "0", .meaning = "total charges (interest) to spread, dollars",
                         .blankKeeps = true},
                        &F::totalCharges),
            count("paymentCount", "48", "number of payments (n)", 4, &F::paymentCount),
            MemberField({.key = "reportByYear", .type = FieldType::YesNo, .defaultText = "Y",
                         .meaning = "Y one line a year, N one line a payment with year lines"},
                        &F::reportByYear),
        };
    }();
    return fields;
}

// Only leaving the date box is checked; every other box is accepted when it is left, and the
// remaining checks wait for Calculate.
Outcome RuleOf78Calculator::Leave(const Case& rule, const std::string& key, const SessionState& session) const {
    if (key == "firstPaymentDate" && !IsValidDate(rule.firstPaymentDate, session.dates)) {
        return Problem::Refusal("Invalid Date", "firstPaymentDate");
    }
    return std::nullopt;
}

Outcome RuleOf78Calculator::Calculate(Case& rule, const SessionState& session) const {
    // The box as it stands: a button pressed by its access key leaves the focus in the date box.
    if (IsValidDate(rule.firstPaymentDate, session.dates)) {
        // An invalid date stays as typed, so that CheckRuleOf78 refuses it and names the date box.
        rule.firstPaymentDate = NormaliseDate(rule.firstPaymentDate, session.dates);
    }
    return CheckRuleOf78(rule, session.dates);
}

Outcome RuleOf78Calculator::PrepareReport(Case& rule, const SessionState& session, PreparedReport& report) const {
    // Calculate runs first, so the captured case carries the long-form date.
    Outcome outcome = Calculate(rule, session);
    // A stopping outcome leaves report untouched; any other outcome is returned together with the
    // prepared report.
    if (outcome && outcome->Stops()) return outcome;
    // The lambda captures the case by value, so the report is built from the case as it stood at
    // this point.
    report = {kRuleOf78ReportMode, kRuleOf78ReportWidth, [rule] { return MakeRuleOf78Report(rule); }};
    return outcome;
}

const RuleOf78Calculator& RuleOf78Rules() {
    // One shared instance, created on first use.
    static const RuleOf78Calculator rules;
    return rules;
}

}  // namespace kaltor
