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
#include "loans/sinkingfund.h"
#include "shell/numbers.h"

namespace kaltor {

namespace {

using Getter = std::function<std::string(const SessionState&)>;
using Setter = std::function<void(SessionState&, const std::string&, double)>;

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
    const double high = std::pow(10.0, width) - 1;
    key.low = -(std::pow(10.0, width - 1) - 1);
    key.high = high;
    return key;
}

CaseKey TextKey(std::string name, std::string meaning, Getter get, Setter set) {
    CaseKey key = Key(std::move(name), CaseValueType::Text, "", std::move(meaning), std::move(get), std::move(set));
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

CaseKey ResultKey(std::string name, std::string meaning, Getter get) {
    return Key(std::move(name), CaseValueType::Result, "", std::move(meaning), std::move(get),
               [](SessionState&, const std::string&, double) {});
}

std::vector<long> Frequencies(bool withDaily) {
    std::vector<long> out;
    for (const PaymentFrequency& f : PaymentFrequencies())
        if (withDaily || f.perYear != 365) out.push_back(f.perYear);
    return out;
}

bool Given(const std::vector<std::string>& given, const char* name) {
    return std::find(given.begin(), given.end(), name) != given.end();
}

CaseOutcome Refused(const std::string& message) { return CaseOutcome::Fail(CaseStatus::NoSolution, message); }

CaseOutcome NoReport(const std::string& section, const std::string& why) {
    return CaseOutcome::Fail(CaseStatus::BadCase, "[" + section + "] has no report: " + why);
}

std::string Single(float value) { return CaseNumber(SingleValue(value)); }

}  // namespace

// ---------------------------------------------------------------- Rule of 78

CaseKind RuleOf78CaseKind() {
    CaseKind kind;
    kind.section = "RuleOf78";
    kind.summary = "total charges spread over the payments by the Rule of 78 (report by year or by payment)";
    const auto text = [](const char* name, const char* meaning, std::string RuleOf78Case::*field) {
        return TextKey(
            name, meaning, [field](const SessionState& s) { return s.ruleOf78.*field; },
            [field](SessionState& s, const std::string& t, double) { s.ruleOf78.*field = t; });
    };
    const auto count = [](const char* name, const char* defaultText, const char* meaning, int width,
                          short RuleOf78Case::*field) {
        return NumberKey(
            name, CaseValueType::Count, defaultText, meaning, width,
            [field](const SessionState& s) { return CaseNumber(s.ruleOf78.*field); },
            [field](SessionState& s, const std::string&, double n) { s.ruleOf78.*field = static_cast<short>(n); });
    };
    kind.keys = {
        text("clientName", "client name (60 characters)", &RuleOf78Case::clientName),
        text("loanDetails", "loan details (60 characters)", &RuleOf78Case::loanDetails),
        text("notes", "other notes (60 characters)", &RuleOf78Case::notes),
        Key("firstPaymentDate", CaseValueType::Date, "", "date of the first payment",
            [](const SessionState& s) { return s.ruleOf78.firstPaymentDate; },
            [](SessionState& s, const std::string& t, double) { s.ruleOf78.firstPaymentDate = t; }),
        count("paymentsPerYear", "12", "payments a year (m)", 3, &RuleOf78Case::paymentsPerYear),
        count("paymentsInYear1", "12", "payments in the first year (f), 1 to paymentsPerYear", 3,
              &RuleOf78Case::paymentsInYear1),
        NumberKey(
            "totalCharges", CaseValueType::Number, "0", "total charges (interest) to spread, dollars", 12,
            [](const SessionState& s) { return CaseNumber(s.ruleOf78.totalCharges); },
            [](SessionState& s, const std::string&, double n) { s.ruleOf78.totalCharges = n; }),
        count("paymentCount", "48", "number of payments (n)", 4, &RuleOf78Case::paymentCount),
        Key("reportByYear", CaseValueType::YesNo, "Y", "Y one line a year, N one line a payment with year lines",
            [](const SessionState& s) { return s.ruleOf78.reportByYear; },
            [](SessionState& s, const std::string& t, double) { s.ruleOf78.reportByYear = t; }),
    };
    const auto check = [](SessionState& s) {
        if (auto problem = CheckRuleOf78(s.ruleOf78, s.dates)) return Refused(problem->message);
        return CaseOutcome{};
    };
    kind.solve = [check](SessionState& s, Platform&) { return check(s); };
    kind.prepareReport = [check](SessionState& s, Platform&) {
        s.report.reportMode = kRuleOf78ReportMode;
        return check(s);
    };
    return kind;
}

// ---------------------------------------------------------------- compound accrual

CaseKind CompoundAccrualCaseKind() {
    CaseKind kind;
    kind.section = "CompoundAccrual";
    kind.summary = "a principal left to compound for a number of periods (fractions allowed)";
    const auto number = [](const char* name, const char* meaning, int width, double CompoundAccrualCase::*field) {
        return NumberKey(
            name, CaseValueType::Number, "0", meaning, width,
            [field](const SessionState& s) { return CaseNumber(s.compoundAccrual.*field); },
            [field](SessionState& s, const std::string&, double n) { s.compoundAccrual.*field = n; });
    };
    kind.keys = {
        TextKey(
            "clientName", "client name (60 characters)",
            [](const SessionState& s) { return s.compoundAccrual.clientName; },
            [](SessionState& s, const std::string& t, double) { s.compoundAccrual.clientName = t; }),
        number("principal", "principal, dollars", 15, &CompoundAccrualCase::principal),
        number("annualRate", "interest rate, percent a year", 6, &CompoundAccrualCase::annualRate),
        number("periods", "number of compounding periods; may carry decimals", 4, &CompoundAccrualCase::periods),
        ChoiceKey(
            "paymentsPerYear", "12", "compounding periods a year", Frequencies(false),
            [](const SessionState& s) { return CaseNumber(s.compoundAccrual.paymentsPerYear); },
            [](SessionState& s, const std::string&, double n) {
                s.compoundAccrual.paymentsPerYear = static_cast<short>(n);
            }),
        ResultKey("amount", "the accrued amount (written by solve)",
                  [](const SessionState& s) { return CaseNumber(s.compoundAccrual.amount); }),
        ResultKey("totalInterest", "the interest accrued (written by solve)",
                  [](const SessionState& s) { return CaseNumber(s.compoundAccrual.totalInterest); }),
    };
    kind.solve = [](SessionState& s, Platform&) {
        if (auto problem = CalculateCompoundAccrual(s.compoundAccrual)) return Refused(problem->message);
        return CaseOutcome{};
    };
    kind.prepareReport = [](SessionState&, Platform&) {
        return NoReport("CompoundAccrual", "the window prints its one-page summary straight to the printer");
    };
    return kind;
}

// ---------------------------------------------------------------- effective rate

CaseKind EffectiveRateCaseKind() {
    CaseKind kind;
    kind.section = "EffectiveRate";
    kind.summary = "the yearly compound rate earned on an asset from its cost to its current value";
    const auto amount = [](const char* name, const char* meaning, std::optional<double> EffectiveRateCase::*field) {
        return NumberKey(
            name, CaseValueType::Number, "0", meaning, 15,
            [field](const SessionState& s) { return CaseNumber((s.effectiveRate.*field).value_or(0)); },
            [field](SessionState& s, const std::string&, double n) { s.effectiveRate.*field = n; });
    };
    const auto date = [](const char* name, const char* meaning, std::string EffectiveRateCase::*field) {
        return Key(
            name, CaseValueType::Date, "", meaning, [field](const SessionState& s) { return s.effectiveRate.*field; },
            [field](SessionState& s, const std::string& t, double) { s.effectiveRate.*field = t; });
    };
    CaseKey currentDate = date("currentDate", "date of the current value (default: today)", &EffectiveRateCase::currentDate);
    currentDate.derived = true;
    kind.keys = {
        amount("cost", "the asset's cost, dollars", &EffectiveRateCase::cost),
        amount("currentValue", "the asset's current value, dollars", &EffectiveRateCase::currentValue),
        date("acquisitionDate", "date the asset was acquired", &EffectiveRateCase::acquisitionDate),
        currentDate,
        ResultKey("ageYears", "age of the asset in years, to 0.01 (written by solve)",
                  [](const SessionState& s) { return Single(s.effectiveRate.ageYears); }),
        ResultKey("effectiveRate", "effective annual rate, percent (written by solve)",
                  [](const SessionState& s) { return CaseNumber(s.effectiveRate.effectiveRate * 100); }),
    };
    kind.complete = [](SessionState& s, const std::vector<std::string>& given) {
        if (!Given(given, "currentDate")) s.effectiveRate.currentDate = s.sessionDate;
        return CaseOutcome{};
    };
    kind.solve = [](SessionState& s, Platform&) {
        if (auto problem = CalculateEffectiveRate(s.effectiveRate, s.dates)) return Refused(problem->message);
        return CaseOutcome{};
    };
    kind.prepareReport = [](SessionState&, Platform&) {
        return NoReport("EffectiveRate", "the window shows its two results only");
    };
    return kind;
}

// ---------------------------------------------------------------- sinking fund

namespace {

CaseOutcome RecalculateSinkingFund(SessionState& s) {
    SinkingFundCase& fund = s.sinkingFund;
    if (SinkingFundRateOutOfRange(fund.annualRate)) return Refused(kSinkingFundRateWarning);
    if (TooManyPaymentsCounted(fund)) return Refused(TooManyPaymentsText(SinkingFundPayments(fund)));
    CalculateSinkingFund(fund);
    return {};
}

}  // namespace

CaseKind SinkingFundCaseKind() {
    CaseKind kind;
    kind.section = "SinkingFund";
    kind.summary = "the level payment that builds a fund up to an amount, and its present value";
    CaseKey counted = NumberKey(
        "paymentsCounted", CaseValueType::Count, "all",
        "payments counted for the fund total; default and most: paymentsPerYear x termYears", 5,
        [](const SessionState& s) { return CaseNumber(s.sinkingFund.paymentsCounted); },
        [](SessionState& s, const std::string&, double n) { s.sinkingFund.paymentsCounted = static_cast<int>(n); });
    counted.derived = true;
    kind.keys = {
        NumberKey(
            "amount", CaseValueType::Number, "0", "amount to accumulate, dollars", 10,
            [](const SessionState& s) { return CaseNumber(s.sinkingFund.amount); },
            [](SessionState& s, const std::string&, double n) { s.sinkingFund.amount = n; }),
        NumberKey(
            "annualRate", CaseValueType::Number, "0", "annual interest, percent (0 to 100)", 6,
            [](const SessionState& s) { return Single(s.sinkingFund.annualRate); },
            [](SessionState& s, const std::string&, double n) { s.sinkingFund.annualRate = static_cast<float>(n); }),
        NumberKey(
            "termYears", CaseValueType::Count, "5", "term in years", 2,
            [](const SessionState& s) { return CaseNumber(s.sinkingFund.termYears); },
            [](SessionState& s, const std::string&, double n) { s.sinkingFund.termYears = static_cast<short>(n); }),
        ChoiceKey(
            "paymentsPerYear", "12", "payments a year", Frequencies(true),
            [](const SessionState& s) { return CaseNumber(s.sinkingFund.paymentsPerYear); },
            [](SessionState& s, const std::string&, double n) {
                s.sinkingFund.paymentsPerYear = static_cast<short>(n);
            }),
        counted,
        ResultKey("payment", "the periodic payment (written by solve)",
                  [](const SessionState& s) { return CaseNumber(s.sinkingFund.payment); }),
        ResultKey("fundAfterPayments", "the fund after paymentsCounted payments (written by solve)",
                  [](const SessionState& s) { return CaseNumber(s.sinkingFund.fundAfterPayments); }),
        ResultKey("presentValue", "present value of the amount (written by solve)",
                  [](const SessionState& s) { return CaseNumber(s.sinkingFund.presentValue); }),
    };
    kind.complete = [](SessionState& s, const std::vector<std::string>& given) {
        if (!Given(given, "paymentsCounted")) s.sinkingFund.paymentsCounted = SinkingFundPayments(s.sinkingFund);
        return CaseOutcome{};
    };
    kind.solve = [](SessionState& s, Platform&) { return RecalculateSinkingFund(s); };
    kind.prepareReport = [](SessionState& s, Platform&) {
        CaseOutcome outcome = RecalculateSinkingFund(s);
        if (!outcome.Ok()) return outcome;
        s.report.reportMode = kSinkingFundReportMode;
        StoreSinkingFundFigures(s.sinkingFund, s.report);
        return CaseOutcome{};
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
        return NumberKey(
            name, CaseValueType::Number, "0", meaning, width,
            [field](const SessionState& s) { return CaseNumber(s.cumulativeInvestment.*field); },
            [field](SessionState& s, const std::string&, double n) { s.cumulativeInvestment.*field = ToInt16(n); });
    };
    const auto amount = [](const char* name, const char* meaning, double CumulativeInvestmentCase::*field) {
        return NumberKey(
            name, CaseValueType::Number, "0", meaning, 10,
            [field](const SessionState& s) { return CaseNumber(s.cumulativeInvestment.*field); },
            [field](SessionState& s, const std::string&, double n) { s.cumulativeInvestment.*field = n; });
    };
    kind.keys = {
        amount("openingBalance", "opening balance, dollars", &CumulativeInvestmentCase::openingBalance),
        amount("periodicPayment", "each periodic payment, dollars", &CumulativeInvestmentCase::periodicPayment),
        whole("inflation", "yearly growth of the payment, percent (rounded to whole, halves to even)", 8, &CumulativeInvestmentCase::inflation),
        NumberKey(
            "annualReturn", CaseValueType::Number, "0", "annual return, percent", 6,
            [](const SessionState& s) { return Single(s.cumulativeInvestment.annualReturn); },
            [](SessionState& s, const std::string&, double n) {
                s.cumulativeInvestment.annualReturn = static_cast<float>(n);
            }),
        whole("paymentCount", "number of payments (rounded to whole, halves to even)", 4, &CumulativeInvestmentCase::paymentCount),
        ChoiceKey(
            "paymentsPerYear", "1", "payments a year", Frequencies(true),
            [](const SessionState& s) { return CaseNumber(s.cumulativeInvestment.paymentsPerYear); },
            [](SessionState& s, const std::string&, double n) {
                s.cumulativeInvestment.paymentsPerYear = static_cast<short>(n);
            }),
        Key("paymentAtEnd", CaseValueType::Flag, "1", "1 paid at the end of each period, 0 at the start",
            [](const SessionState& s) { return CaseNumber(s.cumulativeInvestment.paymentAtEnd); },
            [](SessionState& s, const std::string&, double n) {
                s.cumulativeInvestment.paymentAtEnd = static_cast<short>(n);
            }),
        ChoiceKey(
            "paymentType", "1", "1 contribution, -1 reduction", {1, -1},
            [](const SessionState& s) { return CaseNumber(s.cumulativeInvestment.paymentType); },
            [](SessionState& s, const std::string&, double n) {
                s.cumulativeInvestment.paymentType = static_cast<short>(n);
            }),
        ResultKey("balance", "the accumulated balance (written by solve)",
                  [](const SessionState& s) { return CaseNumber(s.cumulativeInvestment.balance); }),
    };
    kind.solve = [](SessionState& s, Platform&) {
        CalculateCumulativeInvestment(s.cumulativeInvestment);
        if (!std::isfinite(s.cumulativeInvestment.balance)) {
            s.cumulativeInvestment.balance = 0;
            return Refused("the accumulated balance is beyond the range of numbers");
        }
        return CaseOutcome{};
    };
    kind.prepareReport = [](SessionState& s, Platform&) {
        CalculateCumulativeInvestment(s.cumulativeInvestment);
        s.report.reportMode = kCumulativeInvestmentReportMode;
        StoreCumulativeInvestmentFigures(s.cumulativeInvestment, s.report);
        return CaseOutcome{};
    };
    return kind;
}

}  // namespace kaltor
