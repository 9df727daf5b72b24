/*
 * Defines the [LoanCase] case kind as a list of keys, each binding a case-file name to one field
 * of the session's loan, or contractKind to the session itself, with its type, default text,
 * meaning, bounds or allowed values, and get and set lambdas. The complete step fills
 * firstYearPayments and turns down combinations the loan windows cannot reach. The solve step
 * checks that Calculate would be enabled, zeroes the lease-only fields for other loan kinds, runs
 * LoanSolver and rounds the solved unknown as its box would. The report step solves the same way
 * under report mode 1 and hands back the report for the session's mode.
 */
#include "calculators/loancasefile.h"

#include <algorithm>

#include "loans/loansolver.h"
#include "shell/numbers.h"

namespace kaltor {

namespace {

// Ranges of the loan windows' boxes: 15 characters for amounts, 12 for the
// balloon, 6 for the rate, 4 for the number of payments.
constexpr double kAmountHigh = 999999999999999.0;
// Each low bound has one nine fewer than its high bound, so a negative value still fits the box's
// width with its minus sign: 15 nines against 14 for amounts, 4 against 3 for the count.
constexpr double kAmountLow = -99999999999999.0;
constexpr double kBalloonHigh = 999999999999.0;
constexpr double kBalloonLow = -99999999999.0;
constexpr double kRateHigh = 999999.0;
constexpr double kRateLow = -99999.0;
constexpr double kCountHigh = 9999.0;
constexpr double kCountLow = -999.0;

// Binds a key to one numeric LoanCase member through a member pointer, so one template serves
// short, long and double fields alike. The bounds and choices are only stored on the key; neither
// lambda checks them.
template <typename T>
CaseKey NumberKey(std::string name, CaseValueType type, std::string defaultText, std::string meaning,
                  T LoanCase::*field, double low, double high, std::vector<long> choices = {}) {
    CaseKey key;
    key.name = std::move(name);
    key.type = type;
    key.defaultText = std::move(defaultText);
    key.meaning = std::move(meaning);
    key.low = low;
    key.high = high;
    key.choices = std::move(choices);
    // The member is widened to double before CaseNumber formats it, so a short of 60 and a double
    // of 60.0 print alike.
    key.get = [field](CaseContext& cx) { return CaseNumber(static_cast<double>(cx.session.loan.*field)); };
    // The text argument is ignored and the parsed number is cast back to the member's type; for an
    // integral member this drops any fraction toward zero, so 12.9 becomes 12.
    key.set = [field](CaseContext& cx, const std::string&, double number) { cx.session.loan.*field = static_cast<T>(number); };
    return key;
}

// A choice key is a number key whose bounds are both 0; the allowed values travel in choices
// instead.
template <typename T>
CaseKey ChoiceKey(std::string name, std::string defaultText, std::string meaning, T LoanCase::*field,
                  std::vector<long> choices) {
    return NumberKey(std::move(name), CaseValueType::Choice, std::move(defaultText), std::move(meaning), field, 0, 0,
                     std::move(choices));
}

// Binds a key to a string member of LoanCase. Leading and trailing blanks are removed only for
// keys built with trimmed set, and only on set; the parsed number is ignored.
CaseKey TextKey(std::string name, CaseValueType type, std::string defaultText, std::string meaning,
                std::string LoanCase::*field, std::size_t maxLength = 0, bool trimmed = false) {
    CaseKey key;
    key.name = std::move(name);
    key.type = type;
    key.defaultText = std::move(defaultText);
    key.meaning = std::move(meaning);
    key.maxLength = maxLength;
    key.get = [field](CaseContext& cx) { return cx.session.loan.*field; };
    key.set = [field, trimmed](CaseContext& cx, const std::string& text, double) {
        cx.session.loan.*field = trimmed ? Trim(text) : text;
    };
    return key;
}

// Every broken rule is reported with the BadCase status, which keeps it apart from the NoSolution
// status of a solver failure.
CaseOutcome Bad(const std::string& message) { return CaseOutcome::Fail(CaseStatus::BadCase, message); }

// The windows keep their Calculate button disabled in these states.
CaseOutcome CalculateRule(const LoanCase& loan) {
    // LoanCanCalculate alone decides; the switch only chooses which message explains the refusal,
    // and every unknown other than the principal and the number of payments gets the instalment
    // message.
    if (LoanCanCalculate(loan)) return {};
    switch (loan.unknown) {
    case kUnknownPrincipal:
        return Bad("nothing to calculate: with the principal unknown, paymentCount and instalment must not be 0");
    case kUnknownCount:
        return Bad("nothing to calculate: with the number of payments unknown, instalment and principal must not be 0");
    default:
        return Bad("nothing to calculate: with the instalment unknown, principal and paymentCount must not be 0");
    }
}

// Only states the windows can reach are accepted, so that a case solves and
// reports as one of the windows would.
CaseOutcome CompleteLoanCase(SessionState& session, const std::vector<std::string>& given) {
    // given holds the key names the case text supplied, so a default can be told from a value set
    // explicitly. Rules are checked in order and the first broken one is returned; an empty
    // outcome accepts the case.
    LoanCase& loan = session.loan;
    // Names are matched exactly, letter case included.
    const auto has = [&](const char* name) { return std::find(given.begin(), given.end(), name) != given.end(); };
    // Not given, it follows paymentsPerYear, the name its key gives as default text: with 52
    // payments a year it becomes 52. Given, it may not exceed that rate, so 13 with 12 a year is
    // refused.
    if (!has("firstYearPayments")) {
        loan.firstYearPayments = loan.paymentsPerYear;
    } else if (loan.firstYearPayments > loan.paymentsPerYear) {
        return Bad("firstYearPayments: " + CaseNumber(loan.firstYearPayments) + " is more than paymentsPerYear (" +
                   CaseNumber(loan.paymentsPerYear) + ")");
    }
    // In the messages below kLeaseLoan is loanKind 3; residual solving, balloons, GST and the car
    // limits belong only to it.
    if (loan.loanKind != kLeaseLoan) {
        if (loan.unknown == kUnknownResidual) {
            return Bad("unknown: the residual (5) can be solved only for a lease or hire purchase (loanKind 3)");
        }
        // balloon and motorVehicle are compared with the exact text "Y".
        if (loan.balloon == "Y") return Bad("balloon: only a lease or hire purchase (loanKind 3) has a balloon payment");
        if (loan.gstOn) return Bad("gstOn: the GST is shown only for a lease or hire purchase (loanKind 3)");
        if (loan.motorVehicle == "Y") {
            return Bad("motorVehicle: the car limits apply only to a lease or hire purchase (loanKind 3)");
        }
    }
    // This holds for every loan kind, so with balloon N a nonzero balloonAmount is refused even
    // for a lease.
    if (loan.balloon != "Y" && loan.balloonAmount != 0) return Bad("balloonAmount: must be 0 unless balloon is Y");
    if (loan.gstOn && loan.unknown == kUnknownPrincipal) {
        return Bad("gstOn: the GST cannot be shown while the principal is the unknown (unknown 1)");
    }
    // With the gstOn check above, motorVehicle Y therefore also needs loanKind 3.
    if (loan.motorVehicle == "Y" && !loan.gstOn) return Bad("motorVehicle: Y needs gstOn 1");
    // The date rules apply only when showDates is exactly 1; firstPaymentDate must then be
    // non-empty, but its format is not checked here.
    if (loan.showDates == 1) {
        if (loan.paymentsPerYear > 12) {
            return Bad("showDates: payment dates are shown only for 12 or fewer payments a year");
        }
        if (loan.reportByYear == 1) return Bad("showDates: payment dates are shown only in the periodic report");
        if (loan.firstPaymentDate.empty()) return Bad("showDates: 1 needs firstPaymentDate");
    }
    return {};
}

// For loan kinds other than a lease these fields are zeroed before the solver runs, so a residual
// or advanceCount given in the case cannot reach it; the key meanings say 0 there.
void ClearWhatTheWindowClears(LoanCase& loan) {
    if (loan.loanKind != kLeaseLoan) {
        loan.residual = 0;
        loan.advanceCount = 0;
    }
}

// Calculate writes the solved value into its box, whose change handler reads the
// text back and rounds it as typed: a solved rate is kept to 0.001.
double Retyped(double value, double step) { return RoundedToStep(LeadingNumber(PlainNumber(value)), step, 0); }

// Only the field that was the unknown is rewritten, as its box's change handler would: Retyped
// prints the value with PlainNumber, reads it back with LeadingNumber and puts it on a multiple of
// the step, so amounts land on 0.01 and a rate on 0.001. The count has no step and is only read
// back and converted with ToInt16.
void WriteBackUnknown(LoanCase& loan) {
    switch (loan.unknown) {
    case kUnknownPrincipal: loan.principal = Retyped(loan.principal, 0.01); break;
    case kUnknownRate: loan.annualRate = Retyped(loan.annualRate, 0.001); break;
    case kUnknownCount: loan.paymentCount = ToInt16(LeadingNumber(PlainNumber(loan.paymentCount))); break;
    case kUnknownInstalment: loan.instalment = Retyped(loan.instalment, 0.01); break;
    case kUnknownResidual: loan.residual = Retyped(loan.residual, 0.01); break;
    default: break;
    }
}

// LoanSolver reports a failure only through loan.noSolution. The flag is cleared before returning,
// so a later solve on the same session does not see a stale failure.
CaseOutcome RunSolver(SessionState& session, Platform& platform) {
    LoanCase& loan = session.loan;
    LoanSolver(session, platform, loan.loanKind, loan.unknown);
    if (loan.noSolution != 0) {
        loan.noSolution = 0;
        return CaseOutcome::Fail(CaseStatus::NoSolution, kNoSolutionText);
    }
    return {};
}

// The steps follow the Calculate button: refuse when Calculate would be disabled, clear, solve,
// and round the unknown only after a good solve.
CaseOutcome SolveLoanCase(SessionState& session, Platform& platform) {
    LoanCase& loan = session.loan;
    if (CaseOutcome rule = CalculateRule(loan); !rule.Ok()) return rule;
    ClearWhatTheWindowClears(loan);
    if (CaseOutcome solved = RunSolver(session, platform); !solved.Ok()) return solved;
    WriteBackUnknown(loan);
    return {};
}

// Mode 1 is the loan repayments report. Unlike SolveLoanCase this does not round the unknown
// afterwards, and resultsValid is set only after a solve that found a solution.
CaseOutcome PrepareLoanReport(SessionState& session, Platform& platform) {
    LoanCase& loan = session.loan;
    if (CaseOutcome rule = CalculateRule(loan); !rule.Ok()) return rule;
    session.report.reportMode = 1;
    ClearWhatTheWindowClears(loan);
    if (CaseOutcome solved = RunSolver(session, platform); !solved.Ok()) return solved;
    session.resultsValid = true;  // the report options come from the case, as if OK was pressed
    return {};
}

}  // namespace

std::string LoanTotalInterestText(const LoanCase& loan) { return CaseNumber(ShownLoanTotalInterest(loan)); }

// The keys are appended in a fixed order: the first list, contractKind, the rest, then
// totalInterest.
CaseKind LoanCaseKind() {
    CaseKind kind;
    kind.section = "LoanCase";
    kind.summary = "a loan of the compound interest, simple interest or lease/HP calculator";
    const auto amount = CaseValueType::Amount;
    kind.keys = {
        ChoiceKey("loanKind", "1", "1 compound interest, 2 simple interest, 3 lease or hire purchase",
                  &LoanCase::loanKind, {1, 2, 3}),
        NumberKey("principal", amount, "0", "amount lent, dollars (rounded to the cent)", &LoanCase::principal,
                  kAmountLow, kAmountHigh),
        NumberKey("annualRate", CaseValueType::Rate, "0", "interest rate, percent a year (rounded to 0.001)",
                  &LoanCase::annualRate, kRateLow, kRateHigh),
        NumberKey("paymentCount", CaseValueType::Count, "0", "number of payments", &LoanCase::paymentCount,
                  kCountLow, kCountHigh),
        NumberKey("instalment", amount, "0", "each level payment, dollars (rounded to the cent)",
                  &LoanCase::instalment, kAmountLow, kAmountHigh),
        NumberKey("residual", amount, "0", "amount owed after the last payment, dollars (loanKind 3; else 0)",
                  &LoanCase::residual, kAmountLow, kAmountHigh),
        ChoiceKey("paymentsPerYear", "12",
                  "52 weekly, 26 fortnightly, 24 bi-monthly, 12 monthly, 4 quarterly, 2 half-yearly, 1 yearly, "
                  "365 daily",
                  &LoanCase::paymentsPerYear, {1, 2, 4, 12, 24, 26, 52, 365}),
        ChoiceKey("advanceCount", "1", "1 payments in advance, 0 in arrears (loanKind 3; else 0)",
                  &LoanCase::advanceCount, {0, 1}),
        TextKey("ruleOf78", CaseValueType::YesNo, "N", "interest in the report: Y Rule of 78, N actuarial",
                &LoanCase::ruleOf78),
        ChoiceKey("unknown", "4",
                  "what to solve: 1 principal, 2 interest rate, 3 number of payments, 4 instalment, "
                  "5 residual (loanKind 3)",
                  &LoanCase::unknown, {1, 2, 3, 4, 5}),
        TextKey("balloon", CaseValueType::YesNo, "N", "Y: the first payment is a balloon payment (loanKind 3)",
                &LoanCase::balloon),
        NumberKey("balloonAmount", CaseValueType::Number, "0", "the balloon payment, dollars (0 unless balloon is Y)",
                  &LoanCase::balloonAmount, kBalloonLow, kBalloonHigh),
        TextKey("clientName", CaseValueType::Text, "", "client name", &LoanCase::clientName, 60),
    };
    // contractKind lives on the session rather than on LoanCase, so the member-pointer helpers
    // cannot bind it and the key is built by hand; on set its number is cast to short.
    CaseKey contract;
    contract.name = "contractKind";
    contract.type = CaseValueType::Choice;
    contract.defaultText = "2";
    contract.meaning = "loanKind 3: 1 lease, 2 hire purchase";
    contract.choices = {1, 2};
    contract.get = [](CaseContext& cx) { return CaseNumber(cx.session.contractKind); };
    contract.set = [](CaseContext& cx, const std::string&, double number) { cx.session.contractKind = static_cast<short>(number); };
    kind.keys.push_back(std::move(contract));
    std::vector<CaseKey> rest = {
        NumberKey("gstOn", CaseValueType::Flag, "0", "1: show the GST in each payment (loanKind 3; not with unknown 1)",
                  &LoanCase::gstOn, 0, 1),
        NumberKey("gstFreeAmount", CaseValueType::Number, "0", "part of the principal that carries no GST, dollars",
                  &LoanCase::gstFreeAmount, kAmountLow, kAmountHigh),
        ChoiceKey("gstMethod", "1",
                  "1 GST on individual payments, 2 all GST on the 1st payment, 3 GST on interest spread over "
                  "payments",
                  &LoanCase::gstMethod, {1, 2, 3}),
        TextKey("motorVehicle", CaseValueType::YesNo, "N", "Y: the car luxury limit and private use apply (gstOn 1)",
                &LoanCase::motorVehicle),
        NumberKey("luxuryLimit", CaseValueType::Number, "57466", "depreciation luxury limit for cars, dollars",
                  &LoanCase::luxuryLimit, kAmountLow, kAmountHigh),
        NumberKey("privateUsePercent", CaseValueType::Number, "0", "private use of the car, percent",
                  &LoanCase::privateUsePercent, kAmountLow, kAmountHigh),
        TextKey("assetAcquired", CaseValueType::Text, "", "asset acquired", &LoanCase::assetAcquired, 60, true),
        TextKey("dateOfAcquisition", CaseValueType::Text, "", "date of acquisition (free text)",
                &LoanCase::dateOfAcquisition, 25, true),
        TextKey("lender", CaseValueType::Text, "", "lender or finance corporation", &LoanCase::lender, 60, true),
        TextKey("contractNumber", CaseValueType::Text, "", "contract number", &LoanCase::contractNumber, 30, true),
        ChoiceKey("reportByYear", "0", "report: 0 a line per payment, 1 a line per year", &LoanCase::reportByYear,
                  {0, 1}),
        NumberKey("firstYearPayments", CaseValueType::Count, "paymentsPerYear",
                  "payments in the report's first year (1 to paymentsPerYear)", &LoanCase::firstYearPayments, 1,
                  365),
        NumberKey("showDates", CaseValueType::Flag, "0",
                  "1: the report shows each payment's month (periodic, 12 or fewer payments a year)",
                  &LoanCase::showDates, 0, 1),
        TextKey("firstPaymentDate", CaseValueType::Date, "", "date of the first payment, dd/mm/yyyy (for showDates)",
                &LoanCase::firstPaymentDate),
    };
    // Only firstYearPayments is marked derived: its default text names another key, and
    // CompleteLoanCase computes it when the case leaves it out.
    for (CaseKey& key : rest) {
        key.derived = key.name == "firstYearPayments";
        kind.keys.push_back(std::move(key));
    }

    // totalInterest is an output: get recomputes it from the loan each time and set does nothing,
    // so a value read from a case is dropped.
    CaseKey total;
    total.name = "totalInterest";
    total.type = CaseValueType::Result;
    total.meaning = "total interest as the loan window shows it (written by solve; ignored on input)";
    total.get = [](CaseContext& cx) { return LoanTotalInterestText(cx.session.loan); };
    total.set = [](CaseContext&, const std::string&, double) {};
    kind.keys.push_back(std::move(total));

    kind.complete = [](CaseContext& cx, const std::vector<std::string>& given) {
        return CompleteLoanCase(cx.session, given);
    };
    kind.solve = [](CaseContext& cx, Platform& platform) { return SolveLoanCase(cx.session, platform); };
    // report is assigned from ReportForMode whatever the outcome, so only the outcome tells
    // whether the case solved; a case refused by CalculateRule leaves session.report.reportMode
    // unchanged.
    kind.prepareReport = [](CaseContext& cx, Platform& platform, PreparedReport& report) {
        CaseOutcome outcome = PrepareLoanReport(cx.session, platform);
        report = ReportForMode(cx.session);
        return outcome;
    };
    return kind;
}

}  // namespace kaltor
