/*
 * Connects the lease-versus-buy case to the calculator framework. A field table binds each input
 * key to a LeaseBuyCase member and shows the last results under read-only keys. Hooks for typing,
 * leaving a box, solving and preparing the report use the check and calculation functions of
 * leasebuy.h. Solving normalises the payments a year, runs every range check and only then
 * replaces the stored result. PrepareReport solves first and hands out a factory that builds the
 * report from a copy of the case, and LeaseBuyRules returns one shared instance of the rules.
 */
#include "leasing/leasebuycalculator.h"

#include <memory>

#include "leasing/leasebuyreport.h"

namespace kaltor {

namespace {

// Carries the check's message and field name over unchanged into a Problem refusal.
Problem Refusal(const LeasingProblem& problem) { return Problem::Refusal(problem.message, problem.field); }

// A result of the last calculation, or nothing before there is one.
template <class Get>
std::string ResultText(const LeaseBuyCase& c, Get get) {
    // The text stays empty before the first solve, and also after a recalculation cleared the
    // result because the term or payments a year were out of range.
    return c.result ? get(*c.result) : std::string();
}

}  // namespace

// Result amounts use the same number text as the field boxes.
std::string LeaseBuyAmountText(double value) { return FieldNumberText(value); }

const FieldTable<LeaseBuyCase>& LeaseBuyCalculator::Fields() const {
    using F = LeaseBuyCase;
    using R = LeaseBuyResult;
    // Built once, on the first call, then shared by every later call.
    static const FieldTable<F> fields = [] {
        // A number box takes a new value only while its text is a number.
        const auto number = [](const char* key, int width, const char* defaultText, const char* meaning) {
            return FieldSpec{.key = key, .type = FieldType::Number, .width = width, .keyKind = KeyKind::Decimal,
                             .defaultText = defaultText, .meaning = meaning, .blankKeeps = true};
        };
        const auto count = [](const char* key, const char* defaultText, const char* meaning) {
            // Width 2 holds the largest term (50) and the largest payments a year (52).
            return FieldSpec{.key = key, .type = FieldType::Count, .width = 2, .keyKind = KeyKind::Whole,
                             .defaultText = defaultText, .meaning = meaning, .blankKeeps = true};
        };
        const auto choice = [](const char* key, const char* defaultText, const char* meaning) {
            // Choices 0 and 1 are the underlying values of the two-valued enums these fields fill:
            // arrears/advance and diminishing value/prime cost.
            return FieldSpec{.key = key, .type = FieldType::Choice, .defaultText = defaultText, .choices = {0, 1},
                             .meaning = meaning};
        };
        // The default texts match the member initialisers of LeaseBuyCase: taxRate 47, termYears
        // 5, paymentsPerYear 12, advance payments, no Rule of 78, and 0 elsewhere.
        return FieldTable<F>{
            MemberField({.key = "title",
                         .type = FieldType::Text,
                         .width = static_cast<int>(kLeaseBuyTitleLength),
                         .keyKind = KeyKind::Text,
                         .meaning = "report title (blanks around it are dropped)"},
                        &F::title),
            MemberField(number("purchasePrice", 10, "0", "purchase price of the asset, dollars"), &F::purchasePrice),
            MemberField(number("pvRate", 6, "0",
                               "estimated inflation, the discount rate of the present values, "
                               "percent (0 to 100)"),
                        &F::pvRate),
            MemberField(number("depreciationLimit", 10, "0",
                               "tax depreciation limit, the largest depreciable base, dollars; 0 = no limit"),
                        &F::depreciationLimit),
            MemberField(number("taxRate", 6, "47", "effective tax rate, percent (0 to 100)"), &F::taxRate),
            MemberField(number("opportunityCost", 6, "0", "return forgone on the cash paid, percent a year (0 to 100)"),
                        &F::opportunityCost),
            MemberField(count("termYears", "5", "term in years (1 to 50)"), &F::termYears),
            MemberField(count("paymentsPerYear", "12", "payments per year (1 to 52; 0 is taken as 1)"),
                        &F::paymentsPerYear),
            MemberField(choice("paymentType", "1", "lease and hire purchase payments: 0 arrears, 1 advance"),
                        &F::paymentType),
            MemberField({.key = "hpRuleOf78",
                         .type = FieldType::YesNo,
                         .defaultText = "N",
                         .meaning = "hire purchase interest by the Rule of 78 (Y) or actuarially (N)"},
                        &F::hpRuleOf78),
            MemberField(number("cashDepRate", 6, "0", "cash purchase: depreciation rate, percent (0 to 100)"),
                        &F::cashDepRate),
            MemberField(choice("cashDepType", "0", "cash purchase: 0 diminishing value, 1 prime cost"),
                        &F::cashDepType),
            MemberField(number("leaseInitial", 10, "0", "lease: balloon/initial payment, dollars"), &F::leaseInitial),
            MemberField(number("leaseRate", 6, "0", "lease: interest rate, percent a year (0: no payments)"),
                        &F::leaseRate),
            MemberField(number("leaseResidual", 10, "0", "lease: residual/final payment, dollars"), &F::leaseResidual),
            MemberField(number("hpInitial", 10, "0", "hire purchase: balloon/initial payment, dollars"), &F::hpInitial),
            MemberField(number("hpRate", 6, "0", "hire purchase: interest rate, percent a year (0: no payments)"),
                        &F::hpRate),
            MemberField(number("hpDepRate", 6, "0", "hire purchase: depreciation rate, percent (0 to 100)"),
                        &F::hpDepRate),
            MemberField(number("hpResidual", 10, "0", "hire purchase: residual/final payment, dollars"),
                        &F::hpResidual),
            MemberField(choice("hpDepType", "0", "hire purchase: 0 diminishing value, 1 prime cost"), &F::hpDepType),
            ResultField<F>("cashPresentValue", "cash purchase: total present value, dollars (written by solve)",
                           [](const F& c) {
                               // Each result key reads one value of the last calculation and
                               // formats amounts, rates (or N/A) and the best option key for
                               // display.
                               return ResultText(c, [](const R& r) { return LeaseBuyAmountText(r.cashPresentValue()); });
                           }),
            ResultField<F>("leasePresentValue", "lease: total present value, dollars (written by solve)",
                           [](const F& c) {
                               return ResultText(c,
                                                 [](const R& r) { return LeaseBuyAmountText(r.leasePresentValue()); });
                           }),
            ResultField<F>("hpPresentValue", "hire purchase: total present value, dollars (written by solve)",
                           [](const F& c) {
                               return ResultText(c, [](const R& r) { return LeaseBuyAmountText(r.hpPresentValue()); });
                           }),
            ResultField<F>("cashRateOfReturn",
                           "cash purchase: rate of return, percent a year; N/A when the total present value is not "
                           "positive (written by solve)",
                           [](const F& c) {
                               return ResultText(c, [](const R& r) { return LeaseBuyRateText(r.cashRateOfReturn()); });
                           }),
            ResultField<F>("leaseRateOfReturn", "lease: rate of return, percent a year, or N/A (written by solve)",
                           [](const F& c) {
                               return ResultText(c, [](const R& r) { return LeaseBuyRateText(r.leaseRateOfReturn()); });
                           }),
            ResultField<F>("hpRateOfReturn", "hire purchase: rate of return, percent a year, or N/A (written by solve)",
                           [](const F& c) {
                               return ResultText(c, [](const R& r) { return LeaseBuyRateText(r.hpRateOfReturn()); });
                           }),
            ResultField<F>(
                "best",
                "the option marked \"*\", the lowest positive total present value: cash, lease or hp; "
                "none when the cash total is not positive (written by solve)",
                [](const F& c) { return ResultText(c, [](const R& r) { return LeaseBuyOptionKey(r.best); }); }),
        };
    }();
    return fields;
}

void LeaseBuyCalculator::Typed(Case& leaseBuy, const std::string& key, const SessionState&) const {
    // Stores 0 as 1 at once, so the box holds the count the calculation will use; other keys are
    // left alone.
    if (key == "paymentsPerYear" && leaseBuy.paymentsPerYear == 0) leaseBuy.paymentsPerYear = 1;
}

Outcome LeaseBuyCalculator::Leave(const Case& leaseBuy, const std::string& key, const SessionState&) const {
    // Keys that have no check give no problem, so leaving their box always passes.
    if (const auto problem = CheckLeaseBuyField(leaseBuy, key)) return Refusal(*problem);
    return std::nullopt;
}

Outcome LeaseBuyCalculator::CheckTyped(const Case& leaseBuy, const std::string& key) const {
    // Only the term is checked while it is typed, and only against its upper bound.
    if (key != "termYears") return std::nullopt;
    if (const auto problem = CheckLeaseBuyTermTyped(leaseBuy.termYears)) return Refusal(*problem);
    return std::nullopt;
}

// No range checks here: CalculateLeaseBuy clears the result itself when the term or payments a
// year are out of range, and rates out of range still give schedules.
void LeaseBuyCalculator::Recalculate(Case& leaseBuy) const { leaseBuy.result = CalculateLeaseBuy(leaseBuy); }

Outcome LeaseBuyCalculator::Calculate(Case& leaseBuy, const SessionState& session) const {
    // Runs first so that a stored 0 payments a year is checked and calculated as 1.
    Typed(leaseBuy, "paymentsPerYear", session);
    // The earlier results stay as they were when a check fails.
    if (const auto problem = CheckLeaseBuy(leaseBuy)) return Refusal(*problem);
    // The checks leave a term and payments a year the schedules can be worked out for.
    Recalculate(leaseBuy);
    return std::nullopt;
}

Outcome LeaseBuyCalculator::PrepareReport(Case& leaseBuy, const SessionState& session,
                                          PreparedReport& report) const {
    // A refused check returns before report is touched, leaving it as it was.
    if (Outcome outcome = Calculate(leaseBuy, session)) return outcome;
    // The lambda captures a copy of the case, results included, so edits made after this call do
    // not change the report built from it.
    report = {kLeaseBuyReportMode, kLeaseBuyReportWidth,
              [leaseBuy] { return std::make_unique<LeaseBuyReport>(leaseBuy); }};
    return std::nullopt;
}

const LeaseBuyCalculator& LeaseBuyRules() {
    // A function-local static: created on first use, then the same instance is returned by
    // reference to every caller.
    static const LeaseBuyCalculator rules;
    return rules;
}

}  // namespace kaltor
