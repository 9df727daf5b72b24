/*
 * Builds the case kinds of four calculators: the Rule of 78, compound accrual, effective rate and
 * cumulative investment. Each kind pairs a section name and a key table with solve and report
 * steps, and all of them read and write that calculator's record in the session. Small factory
 * helpers fill the CaseKey entries. Getters print a field through CaseNumber, and setters store
 * the already-checked value, narrowing it to the field's own type. Solve runs the calculation on
 * the session record and turns a reported problem into NoSolution. The report step either sets the
 * session's report mode before ReportForMode or refuses as a bad case.
 */
#include "calculators/investmentcasefile.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "loans/compoundaccrual.h"
#include "loans/cumulativeinvestment.h"
#include "loans/effectiverate.h"
#include "loans/paymentfrequency.h"
#include "loans/ruleof78.h"
#include "shell/numbers.h"

namespace kaltor {

namespace {

using Getter = std::function<std::string(CaseContext&)>;
using Setter = std::function<void(CaseContext&, const std::string&, double)>;

// Fills the members every key shares. Range, length, choices and step stay at their zero defaults
// unless a wrapper below sets them.
CaseKey Key(std::string name, CaseValueType type, std::string defaultText, std::string meaning, Getter get,
            Setter set) {
    CaseKey key;
    key.name = std::move(name);
    key.type = type;
    key.defaultText = std::move(defaultText);
    key.meaning = std::move(meaning);
    key.get = std::move(get);
    key.set = std::move(set);
    return key;
}

// A number key whose allowed range is what its box of `width` characters can hold.
CaseKey NumberKey(std::string name, CaseValueType type, std::string defaultText, std::string meaning, int width,
                  Getter get, Setter set) {
    CaseKey key = Key(std::move(name), type, std::move(defaultText), std::move(meaning), std::move(get), std::move(set));
    // A box of width characters holds width digits, or a minus sign and width-1 digits. For
    // example, width 3 gives a high of 999 and a low of -99, and width 15 allows up to
    // 999999999999999.
    const double high = std::pow(10.0, width) - 1;
    key.low = -(std::pow(10.0, width - 1) - 1);
    key.high = high;
    return key;
}

CaseKey TextKey(std::string name, std::string meaning, Getter get, Setter set) {
    CaseKey key = Key(std::move(name), CaseValueType::Text, "", std::move(meaning), std::move(get), std::move(set));
    // Every text key takes up to 60 characters, the limit the key meanings state.
    key.maxLength = 60;
    return key;
}

CaseKey ChoiceKey(std::string name, std::string defaultText, std::string meaning, std::vector<long> choices,
                  Getter get, Setter set) {
    CaseKey key = Key(std::move(name), CaseValueType::Choice, std::move(defaultText), std::move(meaning),
                      std::move(get), std::move(set));
    key.choices = std::move(choices);
    return key;
}

// A result key is printed, not read. Its setter discards whatever value it is given, so storing
// through it leaves the record as it was, and the value comes from solve.
CaseKey ResultKey(std::string name, std::string meaning, Getter get) {
    return Key(std::move(name), CaseValueType::Result, "", std::move(meaning), std::move(get),
               [](CaseContext&, const std::string&, double) {});
}

// Collects perYear from each known payment frequency, in table order. Without withDaily, the
// frequency of 365 a year is left out, so compound accrual offers no daily compounding while
// cumulative investment does.
std::vector<long> Frequencies(bool withDaily) {
    std::vector<long> out;
    for (const PaymentFrequency& f : PaymentFrequencies())
        if (withDaily || f.perYear != 365) out.push_back(f.perYear);
    return out;
}

// Exact string comparison, so it depends on the given names being spelled as the key table spells
// them.
bool Given(const std::vector<std::string>& given, const char* name) {
    return std::find(given.begin(), given.end(), name) != given.end();
}

// A calculation that finds no answer fails with NoSolution, which is exit code 4.
CaseOutcome Refused(const std::string& message) { return CaseOutcome::Fail(CaseStatus::NoSolution, message); }

// A kind with no report is a bad case (exit code 3), for example "[EffectiveRate] has no report:
// the window shows its two results only".
CaseOutcome NoReport(const std::string& section, const std::string& why) {
    return CaseOutcome::Fail(CaseStatus::BadCase, "[" + section + "] has no report: " + why);
}

// Prints a float field through SingleValue before CaseNumber; ageYears and annualReturn use it.
std::string Single(float value) { return CaseNumber(SingleValue(value)); }

}  // namespace

// ---------------------------------------------------------------- Rule of 78

CaseKind RuleOf78CaseKind() {
    CaseKind kind;
    kind.section = "RuleOf78";
    kind.summary = "total charges spread over the payments by the Rule of 78 (report by year or by payment)";
    // A pointer to member lets one lambda make each text key of the Rule of 78 record. The getter
    // and setter capture the pointer by value and always work on the session's ruleOf78.
    const auto text = [](const char* name, const char* meaning, std::string RuleOf78Case::*field) {
        return TextKey(
            name, meaning, [field](CaseContext& cx) { return cx.session.ruleOf78.*field; },
            [field](CaseContext& cx, const std::string& t, double) { cx.session.ruleOf78.*field = t; });
    };
    // Counts are stored into short fields. The box width bounds them, so width 4 allows at most
    // 9999, well within a short.
    const auto count = [](const char* name, const char* defaultText, const char* meaning, int width,
                          short RuleOf78Case::*field) {
        return NumberKey(
            name, CaseValueType::Count, defaultText, meaning, width,
            [field](CaseContext& cx) { return CaseNumber(cx.session.ruleOf78.*field); },
            [field](CaseContext& cx, const std::string&, double n) { cx.session.ruleOf78.*field = static_cast<short>(n); });
    };
    kind.keys = {
        text("clientName", "client name (60 characters)", &RuleOf78Case::clientName),
        text("loanDetails", "loan details (60 characters)", &RuleOf78Case::loanDetails),
        text("notes", "other notes (60 characters)", &RuleOf78Case::notes),
        Key("firstPaymentDate", CaseValueType::Date, "", "date of the first payment",
            [](CaseContext& cx) { return cx.session.ruleOf78.firstPaymentDate; },
            [](CaseContext& cx, const std::string& t, double) { cx.session.ruleOf78.firstPaymentDate = t; }),
        count("paymentsPerYear", "12", "payments a year (m)", 3, &RuleOf78Case::paymentsPerYear),
        count("paymentsInYear1", "12", "payments in the first year (f), 1 to paymentsPerYear", 3,
              &RuleOf78Case::paymentsInYear1),
        NumberKey(
            "totalCharges", CaseValueType::Number, "0", "total charges (interest) to spread, dollars", 12,
            [](CaseContext& cx) { return CaseNumber(cx.session.ruleOf78.totalCharges); },
            [](CaseContext& cx, const std::string&, double n) { cx.session.ruleOf78.totalCharges = n; }),
        count("paymentCount", "48", "number of payments (n)", 4, &RuleOf78Case::paymentCount),
        Key("reportByYear", CaseValueType::YesNo, "Y", "Y one line a year, N one line a payment with year lines",
            [](CaseContext& cx) { return cx.session.ruleOf78.reportByYear; },
            [](CaseContext& cx, const std::string& t, double) { cx.session.ruleOf78.reportByYear = t; }),
    };
    // The table has no result keys, so solving checks the case against the session's dates with
    // CheckRuleOf78. Solve and prepareReport share this one check, and any problem it reports
    // becomes NoSolution.
    const auto check = [](CaseContext& cx) {
        if (auto problem = CheckRuleOf78(cx.session.ruleOf78, cx.session.dates)) return Refused(problem->message);
        return CaseOutcome{};
    };
    kind.solve = [check](CaseContext& cx, Platform&) { return check(cx); };
    kind.prepareReport = [check](CaseContext& cx, Platform&, PreparedReport& report) {
        // The mode is set first so that ReportForMode builds the Rule of 78 report.
        cx.session.report.reportMode = kRuleOf78ReportMode;
        CaseOutcome outcome = check(cx);
        // The report is handed over even when the check failed; the caller receives both the
        // failing outcome and the report.
        report = ReportForMode(cx.session);
        return outcome;
    };
    return kind;
}

// ---------------------------------------------------------------- compound accrual

CaseKind CompoundAccrualCaseKind() {
    CaseKind kind;
    kind.section = "CompoundAccrual";
    kind.summary = "a principal left to compound for a number of periods (fractions allowed)";
    // The number keys of this record all start at "0" and store the double unchanged.
    const auto number = [](const char* name, const char* meaning, int width, double CompoundAccrualCase::*field) {
        return NumberKey(
            name, CaseValueType::Number, "0", meaning, width,
            [field](CaseContext& cx) { return CaseNumber(cx.session.compoundAccrual.*field); },
            [field](CaseContext& cx, const std::string&, double n) { cx.session.compoundAccrual.*field = n; });
    };
    kind.keys = {
        TextKey(
            "clientName", "client name (60 characters)",
            [](CaseContext& cx) { return cx.session.compoundAccrual.clientName; },
            [](CaseContext& cx, const std::string& t, double) { cx.session.compoundAccrual.clientName = t; }),
        number("principal", "principal, dollars", 15, &CompoundAccrualCase::principal),
        number("annualRate", "interest rate, percent a year", 6, &CompoundAccrualCase::annualRate),
        number("periods", "number of compounding periods; may carry decimals", 4, &CompoundAccrualCase::periods),
        ChoiceKey(
            "paymentsPerYear", "12", "compounding periods a year", Frequencies(false),
            [](CaseContext& cx) { return CaseNumber(cx.session.compoundAccrual.paymentsPerYear); },
            [](CaseContext& cx, const std::string&, double n) {
                cx.session.compoundAccrual.paymentsPerYear = static_cast<short>(n);
            }),
        ResultKey("amount", "the accrued amount (written by solve)",
                  [](CaseContext& cx) { return CaseNumber(cx.session.compoundAccrual.amount); }),
        ResultKey("totalInterest", "the interest accrued (written by solve)",
                  [](CaseContext& cx) { return CaseNumber(cx.session.compoundAccrual.totalInterest); }),
    };
    // A problem returned by CalculateCompoundAccrual becomes NoSolution. Otherwise amount and
    // totalInterest hold what the two result keys print.
    kind.solve = [](CaseContext& cx, Platform&) {
        if (auto problem = CalculateCompoundAccrual(cx.session.compoundAccrual)) return Refused(problem->message);
        return CaseOutcome{};
    };
    // Refuses without calculating and leaves the report as it was.
    kind.prepareReport = [](CaseContext&, Platform&, PreparedReport&) {
        return NoReport("CompoundAccrual", "the window prints its one-page summary straight to the printer");
    };
    return kind;
}

// ---------------------------------------------------------------- effective rate

CaseKind EffectiveRateCaseKind() {
    CaseKind kind;
    kind.section = "EffectiveRate";
    kind.summary = "the yearly compound rate earned on an asset from its cost to its current value";
    // cost and currentValue are optional in the record. A missing value prints as 0, and storing
    // any number, 0 included, makes it present.
    const auto amount = [](const char* name, const char* meaning, std::optional<double> EffectiveRateCase::*field) {
        return NumberKey(
            name, CaseValueType::Number, "0", meaning, 15,
            [field](CaseContext& cx) { return CaseNumber((cx.session.effectiveRate.*field).value_or(0)); },
            [field](CaseContext& cx, const std::string&, double n) { cx.session.effectiveRate.*field = n; });
    };
    const auto date = [](const char* name, const char* meaning, std::string EffectiveRateCase::*field) {
        return Key(
            name, CaseValueType::Date, "", meaning, [field](CaseContext& cx) { return cx.session.effectiveRate.*field; },
            [field](CaseContext& cx, const std::string& t, double) { cx.session.effectiveRate.*field = t; });
    };
    // Marked derived because its default is not a fixed text: complete fills it from the session
    // date, and defaultText stays empty.
    CaseKey currentDate = date("currentDate", "date of the current value (default: today)", &EffectiveRateCase::currentDate);
    currentDate.derived = true;
    // The record keeps the effective rate as a fraction, and the result key prints it as a
    // percent, so 0.075 prints as 7.5.
    kind.keys = {
        amount("cost", "the asset's cost, dollars", &EffectiveRateCase::cost),
        amount("currentValue", "the asset's current value, dollars", &EffectiveRateCase::currentValue),
        date("acquisitionDate", "date the asset was acquired", &EffectiveRateCase::acquisitionDate),
        currentDate,
        ResultKey("ageYears", "age of the asset in years, to 0.01 (written by solve)",
                  [](CaseContext& cx) { return Single(cx.session.effectiveRate.ageYears); }),
        ResultKey("effectiveRate", "effective annual rate, percent (written by solve)",
                  [](CaseContext& cx) { return CaseNumber(cx.session.effectiveRate.effectiveRate * 100); }),
    };
    kind.complete = [](CaseContext& cx, const std::vector<std::string>& given) {
        // Runs after every given key is stored, so a currentDate the file gives is kept. For a
        // file giving only cost, currentValue and acquisitionDate, currentDate becomes the
        // session's date.
        if (!Given(given, "currentDate")) cx.session.effectiveRate.currentDate = cx.session.sessionDate;
        return CaseOutcome{};
    };
    kind.solve = [](CaseContext& cx, Platform&) {
        // Both dates are checked against the session's dates; any problem the calculation reports
        // becomes NoSolution.
        if (auto problem = CalculateEffectiveRate(cx.session.effectiveRate, cx.session.dates)) return Refused(problem->message);
        return CaseOutcome{};
    };
    // Refuses without calculating, whatever the case holds.
    kind.prepareReport = [](CaseContext&, Platform&, PreparedReport&) {
        return NoReport("EffectiveRate", "the window shows its two results only");
    };
    return kind;
}

// ---------------------------------------------------------------- cumulative investment

CaseKind CumulativeInvestmentCaseKind() {
    CaseKind kind;
    kind.section = "CumulativeInvestment";
    kind.summary = "an investment with regular contributions or reductions at a fixed earning rate";
    // The window rounds these to whole numbers, halves to even.
    const auto whole = [](const char* name, const char* meaning, int width, short CumulativeInvestmentCase::*field) {
        // These fields store through ToInt16, while the choice and flag keys below cast to short
        // directly.
        return NumberKey(
            name, CaseValueType::Number, "0", meaning, width,
            [field](CaseContext& cx) { return CaseNumber(cx.session.cumulativeInvestment.*field); },
            [field](CaseContext& cx, const std::string&, double n) { cx.session.cumulativeInvestment.*field = ToInt16(n); });
    };
    // Amounts take a 10-character box, so the highest is 9999999999 and the lowest is -999999999.
    const auto amount = [](const char* name, const char* meaning, double CumulativeInvestmentCase::*field) {
        return NumberKey(
            name, CaseValueType::Number, "0", meaning, 10,
            [field](CaseContext& cx) { return CaseNumber(cx.session.cumulativeInvestment.*field); },
            [field](CaseContext& cx, const std::string&, double n) { cx.session.cumulativeInvestment.*field = n; });
    };
    kind.keys = {
        amount("openingBalance", "opening balance, dollars", &CumulativeInvestmentCase::openingBalance),
        amount("periodicPayment", "each periodic payment, dollars", &CumulativeInvestmentCase::periodicPayment),
        whole("inflation", "yearly growth of the payment, percent (rounded to whole, halves to even)", 8, &CumulativeInvestmentCase::inflation),
        NumberKey(
            "annualReturn", CaseValueType::Number, "0", "annual return, percent", 6,
            [](CaseContext& cx) { return Single(cx.session.cumulativeInvestment.annualReturn); },
            [](CaseContext& cx, const std::string&, double n) {
                // Kept as a float, so a value read back prints at single precision through Single.
                cx.session.cumulativeInvestment.annualReturn = static_cast<float>(n);
            }),
        whole("paymentCount", "number of payments (rounded to whole, halves to even)", 4, &CumulativeInvestmentCase::paymentCount),
        ChoiceKey(
            "paymentsPerYear", "1", "payments a year", Frequencies(true),
            [](CaseContext& cx) { return CaseNumber(cx.session.cumulativeInvestment.paymentsPerYear); },
            [](CaseContext& cx, const std::string&, double n) {
                // The choices include daily, 365 a year, unlike compound accrual's list.
                cx.session.cumulativeInvestment.paymentsPerYear = static_cast<short>(n);
            }),
        Key("paymentAtEnd", CaseValueType::Flag, "1", "1 paid at the end of each period, 0 at the start",
            [](CaseContext& cx) { return CaseNumber(cx.session.cumulativeInvestment.paymentAtEnd); },
            [](CaseContext& cx, const std::string&, double n) {
                // A Flag key takes 0 or 1, so the cast to short is exact.
                cx.session.cumulativeInvestment.paymentAtEnd = static_cast<short>(n);
            }),
        ChoiceKey(
            "paymentType", "1", "1 contribution, -1 reduction", {1, -1},
            [](CaseContext& cx) { return CaseNumber(cx.session.cumulativeInvestment.paymentType); },
            [](CaseContext& cx, const std::string&, double n) {
                // The only choices are 1 and -1, so the sign of the payment is all this key
                // stores.
                cx.session.cumulativeInvestment.paymentType = static_cast<short>(n);
            }),
        ResultKey("balance", "the accumulated balance (written by solve)",
                  [](CaseContext& cx) { return CaseNumber(cx.session.cumulativeInvestment.balance); }),
    };
    // The calculation's outcome is judged only by its balance. A balance that is infinite or NaN
    // is reset to 0 so the printed result stays a number, and the case then fails with NoSolution.
    kind.solve = [](CaseContext& cx, Platform&) {
        CalculateCumulativeInvestment(cx.session.cumulativeInvestment);
        if (!std::isfinite(cx.session.cumulativeInvestment.balance)) {
            cx.session.cumulativeInvestment.balance = 0;
            return Refused("the accumulated balance is beyond the range of numbers");
        }
        return CaseOutcome{};
    };
    kind.prepareReport = [](CaseContext& cx, Platform&, PreparedReport& report) {
        // Recalculates from the current keys, so the figures are fresh even when solve was not run
        // first. The mode is set and the figures stored before ReportForMode builds the report,
        // and this step always returns Ok.
        CalculateCumulativeInvestment(cx.session.cumulativeInvestment);
        cx.session.report.reportMode = kCumulativeInvestmentReportMode;
        StoreCumulativeInvestmentFigures(cx.session.cumulativeInvestment, cx.session.report);
        report = ReportForMode(cx.session);
        return CaseOutcome{};
    };
    return kind;
}

}  // namespace kaltor
