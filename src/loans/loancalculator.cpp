/*
 * Holds the rules of the loan calculators, one object for the compound, simple and lease/HP kinds.
 * The field table ties each case-file key to a LoanCase member. Complete checks a case read from a
 * file, Typed keeps dependent fields in step as boxes are typed, and Leave warns on an odd
 * GST-free amount. Calculate and PrepareReport share Solve, which asks CalculateRule whether the
 * needed figures are there, clears the lease-only settings for the other kinds and runs SolveLoan
 * on the case itself. Both then record the shown total interest, and PrepareReport also hands over
 * the report.
 */
#include "loans/loancalculator.h"

#include <algorithm>
#include <cmath>

#include "loans/loanreport.h"
#include "loans/loansolver.h"
#include "shell/messages.h"

namespace kaltor {

// Leave returns this as a warning, not a refusal, so the amount stays in the case; the text is
// broken into lines with CR LF pairs.
const char* const kGstFreeAmountWarning =
    "Please Check Amount in Case you have made an Error.\r\n\r\n"
    "You can enter a negative amount, if GST is to be applied\r\n"
    "to an Amount greater than the principal entered\r\n"
    "(ie) If the GST on a deposit is to be included";

// Calculate finds the solved field by this key, so each string must match a key in the field
// table. A value outside the five enumerators falls through to an empty key.
std::string UnknownKey(UnknownItem unknown) {
    switch (unknown) {
    case UnknownItem::Principal: return "principal";
    case UnknownItem::Rate: return "annualRate";
    case UnknownItem::Count: return "paymentCount";
    case UnknownItem::Instalment: return "instalment";
    case UnknownItem::Residual: return "residual";
    }
    return {};
}

namespace {

// Box widths in characters of the balloon amount, the private use percent and the first payment
// date.
constexpr int kBalloonWidth = 12;
constexpr int kPrivateUseWidth = 6;
constexpr int kDateWidth = 10;

}  // namespace

// The table is built once, on the first call, and then shared by every caller. Each entry ties a
// key to a member with its box width, rounding step, default text and, for choices, the values
// accepted.
const FieldTable<LoanCase>& LoanCalculator::Fields() const {
    using L = LoanCase;
    static const FieldTable<L> fields = [] {
        // What a case file accepts is what the box holds, apart from the private use,
        // whose six-character box was never the limit of a case file.
        const FieldRange amounts{-(std::pow(10.0, kLoanAmountWidth - 1) - 1), std::pow(10.0, kLoanAmountWidth) - 1};
        // The amounts range above spans one digit fewer on the negative side, leaving room for the
        // sign: if kLoanAmountWidth were 12, it would run from -99,999,999,999 to 999,999,999,999.
        // Only privateUsePercent uses it.
        return FieldTable<L>{
            MemberField({.key = "loanKind", .type = FieldType::Choice, .defaultText = "1", .choices = {1, 2, 3},
                         .meaning = "1 compound interest, 2 simple interest, 3 lease or hire purchase"},
                        &L::loanKind),
            MemberField({.key = "principal", .type = FieldType::Amount, .width = kLoanAmountWidth, .step = 0.01,
                         .keyKind = KeyKind::Decimal, .defaultText = "0",
                         .meaning = "amount lent, dollars (rounded to the cent)"},
                        &L::principal),
            MemberField({.key = "annualRate", .type = FieldType::Rate, .width = kLoanRateWidth, .step = 0.001,
                         .keyKind = KeyKind::Decimal, .defaultText = "0",
                         .meaning = "interest rate, percent a year (rounded to 0.001)"},
                        &L::annualRate),
            MemberField({.key = "paymentCount", .type = FieldType::Count, .width = kLoanCountWidth, .step = 1,
                         .keyKind = KeyKind::Whole, .defaultText = "0", .meaning = "number of payments"},
                        &L::paymentCount),
            MemberField({.key = "instalment", .type = FieldType::Amount, .width = kLoanAmountWidth, .step = 0.01,
                         .keyKind = KeyKind::Decimal, .defaultText = "0",
                         .meaning = "each level payment, dollars (rounded to the cent)"},
                        &L::instalment),
            MemberField({.key = "residual", .type = FieldType::Amount, .width = kLoanAmountWidth, .step = 0.01,
                         .keyKind = KeyKind::Decimal, .defaultText = "0",
                         .meaning = "amount owed after the last payment, dollars (loanKind 3; else 0)"},
                        &L::residual),
            MemberField({.key = "paymentsPerYear", .type = FieldType::Choice, .defaultText = "12",
                         .choices = {1, 2, 4, 12, 24, 26, 52, 365},
                         .meaning = "52 weekly, 26 fortnightly, 24 bi-monthly, 12 monthly, 4 quarterly, "
                                    "2 half-yearly, 1 yearly, 365 daily"},
                        &L::paymentsPerYear),
            MemberField({.key = "advanceCount", .type = FieldType::Choice, .defaultText = "1", .choices = {0, 1},
                         .meaning = "1 payments in advance, 0 in arrears (loanKind 3; else 0)"},
                        &L::advanceCount),
            MemberField({.key = "ruleOf78", .type = FieldType::YesNo, .defaultText = "N",
                         .meaning = "interest in the report: Y Rule of 78, N actuarial"},
                        &L::ruleOf78),
            MemberField({.key = "unknown", .type = FieldType::Choice, .defaultText = "4", .choices = {1, 2, 3, 4, 5},
                         .meaning = "what to solve: 1 principal, 2 interest rate, 3 number of payments, "
                                    "4 instalment, 5 residual (loanKind 3)"},
                        &L::unknown),
            MemberField({.key = "balloon", .type = FieldType::YesNo, .defaultText = "N",
                         .meaning = "Y: the first payment is a balloon payment (loanKind 3)"},
                        &L::balloon),
            // Kept as typed, and only when the box holds a number.
            MemberField({.key = "balloonAmount", .type = FieldType::Number, .width = kBalloonWidth,
                         .keyKind = KeyKind::Decimal, .defaultText = "0",
                         .meaning = "the balloon payment, dollars (0 unless balloon is Y)", .blankKeeps = true},
                        &L::balloonAmount),
            MemberField({.key = "clientName", .type = FieldType::Text, .width = 60, .keyKind = KeyKind::Text,
                         .meaning = "client name"},
                        &L::clientName),
            MemberField({.key = "contractKind", .type = FieldType::Choice, .defaultText = "2", .choices = {1, 2},
                         .meaning = "loanKind 3: 1 lease, 2 hire purchase"},
                        &L::contractKind),
            MemberField({.key = "gstOn", .type = FieldType::Flag, .defaultText = "0",
                         .meaning = "1: show the GST in each payment (loanKind 3; not with unknown 1)"},
                        &L::gstOn),
            MemberField({.key = "gstFreeAmount", .type = FieldType::Number, .width = kLoanAmountWidth,
                         .keyKind = KeyKind::Decimal, .defaultText = "0",
                         .meaning = "part of the principal that carries no GST, dollars", .blankKeeps = true},
                        &L::gstFreeAmount),
            MemberField({.key = "gstMethod", .type = FieldType::Choice, .defaultText = "1", .choices = {1, 2, 3},
                         .meaning = "1 GST on individual payments, 2 all GST on the 1st payment, 3 GST on "
                                    "interest spread over payments"},
                        &L::gstMethod),
            MemberField({.key = "motorVehicle", .type = FieldType::YesNo, .defaultText = "N",
                         .meaning = "Y: the car luxury limit and private use apply (gstOn 1)"},
                        &L::motorVehicle),
            // A case file keeps the limit it always started with; the lease window starts
            // with the limit of the session date's income year.
            MemberField({.key = "luxuryLimit", .type = FieldType::Number, .width = kLoanAmountWidth,
                         .keyKind = KeyKind::Decimal, .defaultText = "57466",
                         .meaning = "depreciation luxury limit for cars, dollars"},
                        &L::luxuryLimit),
            MemberField({.key = "privateUsePercent", .type = FieldType::Number, .width = kPrivateUseWidth,
                         .keyKind = KeyKind::Decimal, .defaultText = "0",
                         .meaning = "private use of the car, percent", .range = amounts},
                        &L::privateUsePercent),
            MemberField({.key = "assetAcquired", .type = FieldType::Text, .width = 60, .keyKind = KeyKind::Text,
                         .meaning = "asset acquired", .trimmed = true},
                        &L::assetAcquired),
            MemberField({.key = "dateOfAcquisition", .type = FieldType::Text, .width = 25, .keyKind = KeyKind::Text,
                         .meaning = "date of acquisition (free text)", .trimmed = true},
                        &L::dateOfAcquisition),
            MemberField({.key = "lender", .type = FieldType::Text, .width = 60, .keyKind = KeyKind::Text,
                         .meaning = "lender or finance corporation", .trimmed = true},
                        &L::lender),
            MemberField({.key = "contractNumber", .type = FieldType::Text, .width = 30, .keyKind = KeyKind::Text,
                         .meaning = "contract number", .trimmed = true},
                        &L::contractNumber),
            MemberField({.key = "reportByYear", .type = FieldType::Choice, .defaultText = "0", .choices = {0, 1},
                         .meaning = "report: 0 a line per payment, 1 a line per year"},
                        &L::reportByYear),
            MemberField({.key = "firstYearPayments", .type = FieldType::Count, .keyKind = KeyKind::Whole,
                         .defaultText = "paymentsPerYear",
                         .meaning = "payments in the report's first year (1 to paymentsPerYear)", .derived = true,
                         .range = FieldRange{1, 365}},
                        &L::firstYearPayments),
            MemberField({.key = "showDates", .type = FieldType::Flag, .defaultText = "0",
                         .meaning = "1: the report shows each payment's month (periodic, 12 or fewer payments a "
                                    "year)"},
                        &L::showDates),
            MemberField({.key = "firstPaymentDate", .type = FieldType::Date, .width = kDateWidth,
                         .keyKind = KeyKind::Date,
                         .meaning = "date of the first payment, dd/mm/yyyy (for showDates)"},
                        &L::firstPaymentDate),
            ResultField<L>("totalInterest",
                           "total interest as the loan window shows it (written by solve; ignored on input)",
                           [](const L& loan) {
                               // The field is output only: it shows the case's optional total, and
                               // empty text when the loan has no solved total.
                               return loan.totalInterest ? FieldNumberText(*loan.totalInterest) : std::string();
                           }),
        };
    }();
    return fields;
}

// Starts from the calculator's default case for the session and sets only its kind, so every other
// field keeps its table default.
LoanCase LoanCalculator::NewLoan(LoanKind kind, const SessionState& session) const {
    LoanCase loan = NewCase(session);
    loan.loanKind = kind;
    return loan;
}

// Runs after a case file is read, with given listing the keys the file actually held. It stops at
// the first refusal in the order below; fields already set, such as a defaulted firstYearPayments,
// stay as they are.
Outcome LoanCalculator::Complete(Case& loan, const std::vector<std::string>& given, const SessionState&) const {
    const auto has = [&](const char* name) { return std::find(given.begin(), given.end(), name) != given.end(); };
    const auto refuse = [](std::string message) { return Problem::Refusal(std::move(message)); };
    // An absent firstYearPayments follows the frequency, as Typed makes it do in the window:
    // paymentsPerYear 4 gives 4. A given value above the frequency is refused, so 6 with
    // paymentsPerYear 4 fails; the lower bound of 1 comes from the field's range.
    if (!has("firstYearPayments")) {
        loan.firstYearPayments = loan.paymentsPerYear;
    } else if (loan.firstYearPayments > loan.paymentsPerYear) {
        return refuse("firstYearPayments: " + FieldNumberText(loan.firstYearPayments) +
                      " is more than paymentsPerYear (" + FieldNumberText(loan.paymentsPerYear) + ")");
    }
    // The residual unknown, the balloon, GST and the car settings belong to leases alone. For the
    // compound and simple kinds any of them being set is refused rather than quietly cleared.
    if (loan.loanKind != LoanKind::Lease) {
        if (loan.unknown == UnknownItem::Residual) {
            return refuse("unknown: the residual (5) can be solved only for a lease or hire purchase (loanKind 3)");
        }
        if (loan.balloon) return refuse("balloon: only a lease or hire purchase (loanKind 3) has a balloon payment");
        if (loan.gstOn) return refuse("gstOn: the GST is shown only for a lease or hire purchase (loanKind 3)");
        if (loan.motorVehicle) {
            return refuse("motorVehicle: the car limits apply only to a lease or hire purchase (loanKind 3)");
        }
    }
    // These states cannot be reached in the window, because Typed clears them: a balloon amount
    // without a balloon, GST with the principal unknown, and the car setting without GST.
    if (!loan.balloon && loan.balloonAmount != 0) return refuse("balloonAmount: must be 0 unless balloon is Y");
    if (loan.gstOn && loan.unknown == UnknownItem::Principal) {
        return refuse("gstOn: the GST cannot be shown while the principal is the unknown (unknown 1)");
    }
    if (loan.motorVehicle && !loan.gstOn) return refuse("motorVehicle: Y needs gstOn 1");
    // The report steps dates by whole months, 12 / paymentsPerYear, so dates need 12 or fewer
    // payments a year, the per-payment report and a first date.
    if (loan.showDates) {
        if (loan.paymentsPerYear > 12) {
            return refuse("showDates: payment dates are shown only for 12 or fewer payments a year");
        }
        if (loan.reportByYear) return refuse("showDates: payment dates are shown only in the periodic report");
        if (loan.firstPaymentDate.empty()) return refuse("showDates: 1 needs firstPaymentDate");
    }
    return std::nullopt;
}

// Called with the key of the box just typed. The steps run in order, so choosing the principal as
// the unknown first clears gstOn and then, in the next step, the car setting too.
void LoanCalculator::Typed(Case& loan, const std::string& key, const SessionState&) const {
    if (key == "paymentsPerYear") loan.firstYearPayments = loan.paymentsPerYear;
    if (key == "unknown" && loan.unknown == UnknownItem::Principal) loan.gstOn = false;
    if ((key == "unknown" || key == "gstOn") && !loan.gstOn) loan.motorVehicle = false;
    if (key == "balloon" && !loan.balloon) loan.balloonAmount = 0;
}

// A GST-free amount below 0 or above the principal brings a warning that names the field. The
// value is kept; the warning text itself says a negative amount can be entered.
Outcome LoanCalculator::Leave(const Case& loan, const std::string& key, const SessionState&) const {
    if (key == "gstFreeAmount" && (loan.gstFreeAmount < 0 || loan.gstFreeAmount > loan.principal)) {
        return Problem::Warn(kGstFreeAmountWarning, key);
    }
    return std::nullopt;
}

// Returns nothing when LoanCanCalculate accepts the case; otherwise a NotReady problem naming the
// figures the unknown needs. The rate and residual unknowns fall to the default and share the
// instalment message.
Outcome LoanCalculator::CalculateRule(const Case& loan) const {
    if (LoanCanCalculate(loan)) return std::nullopt;
    const auto notReady = [](const char* message) { return Problem{ProblemKind::NotReady, message, {}, 0}; };
    switch (loan.unknown) {
    case UnknownItem::Principal:
        return notReady("nothing to calculate: with the principal unknown, paymentCount and instalment must not be 0");
    case UnknownItem::Count:
        return notReady(
            "nothing to calculate: with the number of payments unknown, instalment and principal must not be 0");
    default:
        return notReady("nothing to calculate: with the instalment unknown, principal and paymentCount must not be 0");
    }
}

// The readiness check comes first, so a refused case is left untouched. The compound and simple
// kinds are then forced to no residual and payment in arrears before solving, whatever those
// fields held.
Outcome LoanCalculator::Solve(Case& loan) const {
    if (Outcome notReady = CalculateRule(loan)) return notReady;
    if (loan.loanKind != LoanKind::Lease) {
        loan.residual = 0;
        loan.advanceCount = PaymentTiming::Arrears;
    }
    const LoanSolveOutcome result = SolveLoan(loan);
    // The figures stand as they were, and so do the results shown before.
    if (result.status == SolveStatus::Overflow) {
        return Problem{ProblemKind::Error, ErrorOccurredText(kOverflowError), {}, kOverflowError};
    }
    if (IsNoSolution(result.status)) {
        // The unknown is 0 now: a total worked from it would be neither shown nor true.
        loan.totalInterest.reset();
        return Problem{ProblemKind::NoSolution, kNoSolutionText, {}, 0};
    }
    return std::nullopt;
}

// The solved value is passed back through its own field's TypeField, so it is kept to that box's
// step. With a step of 0.001, a solved rate of 7.18349 is kept as 7.183. The total interest is
// then worked from the case as it now stands.
Outcome LoanCalculator::Calculate(Case& loan, const SessionState&) const {
    if (Outcome problem = Solve(loan)) return problem;
    // The solved value goes into its box, which keeps it as it keeps what is typed:
    // a rate to 0.001.
    const Field<LoanCase>& solved = FieldOf(UnknownKey(loan.unknown));
    TypeField(loan, solved, solved.get(loan));
    loan.totalInterest = ShownLoanTotalInterest(loan);
    return std::nullopt;
}

// Unlike Calculate, this does not pass the solved value through its box, so the report uses it in
// full. The report is built from a copy of the loan, so later edits to the case do not reach it.
Outcome LoanCalculator::PrepareReport(Case& loan, const SessionState&, PreparedReport& report) const {
    if (Outcome problem = Solve(loan)) return problem;
    loan.totalInterest = ShownLoanTotalInterest(loan);
    report = Report(loan);
    return std::nullopt;
}

PreparedReport LoanCalculator::Report(const Case& loan) const { return LoanReportOf(loan); }

// One shared instance, built on first use. Every method is const and works only on the case it is
// given.
const LoanCalculator& LoanRules() {
    static const LoanCalculator rules;
    return rules;
}

}  // namespace kaltor
