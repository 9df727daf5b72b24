/*
 * Describes the property-versus-shares calculator to the generic Calculator: a field table mapping
 * boxes and case-file keys to PropertySharesCase members and results, and hooks run when a case is
 * completed, typed into, left and calculated. Calculate reads the session's tax scale coverage,
 * checks the case, loads the plain file's scales for the year and hands them to
 * CalculatePropertyShares. The dividendTypedByUser flag links Complete, Typed and the calculation.
 * Percentage ranges only ever produce warnings.
 */
#include "tax/propertysharescalculator.h"

#include <algorithm>

#include "shell/startup.h"
#include "tax/taxscales.h"

namespace kaltor {

namespace {

// Lets Leave find the range check for a box key by a linear search.
struct PercentKey {
    const char* key;
    PropertySharesPercent percent;
};
// In the order the window's boxes come.
constexpr PercentKey kPercentKeys[] = {
    {"interestRate", PropertySharesPercent::InterestRate},
    {"yield", PropertySharesPercent::Yield},
    {"frankingTaxRate", PropertySharesPercent::FrankingTaxRate},
    {"percentFranked", PropertySharesPercent::PercentFranked},
};

// A read-only field for one member of the case's last result; the pointer-to-member is captured by
// value, so one helper serves every result field.
Field<PropertySharesCase> Result(const char* key, const char* meaning, double PropertySharesResult::*member) {
    return ResultField<PropertySharesCase>(
        key, meaning, [member](const PropertySharesCase& c) { return FieldNumberText(c.result.*member); });
}

}  // namespace

const FieldTable<PropertySharesCase>& PropertySharesCalculator::Fields() const {
    using F = PropertySharesCase;
    // Built once, on first call, and shared by every caller.
    static const FieldTable<F> fields = [] {
        // Every box takes its value only while it holds a number.
        const auto number = [](const char* key, int width, const char* defaultText, const char* meaning,
                               double F::*member) {
            return MemberField({.key = key, .type = FieldType::Number, .width = width, .keyKind = KeyKind::Decimal,
                                .defaultText = defaultText, .meaning = meaning, .blankKeeps = true},
                               member);
        };
        // taxYear is derived with default text "newest": Complete fills in the newest covered year
        // unless the case gives one.
        return FieldTable<F>{
            number("taxableIncome", 12, "0", "taxable income before the investment, dollars a year", &F::taxableIncome),
            number("amountBorrowed", 12, "0", "amount borrowed and invested, dollars", &F::amountBorrowed),
            number("interestRate", 7, "0", "interest rate on the loan, percent a year", &F::interestRate),
            MemberField({.key = "taxYear", .type = FieldType::Count, .width = 4, .keyKind = KeyKind::Whole,
                         .defaultText = "newest",
                         .meaning = "tax year ending 30 June, four digits; default: the newest year PPTAX.DAT covers",
                         .derived = true},
                        &F::taxYear),
            number("propertyIncome", 12, "0", "property income (rent received), dollars", &F::propertyIncome),
            number("expenses", 12, "0", "property expenses, dollars", &F::expenses),
            number("depreciation", 12, "0", "depreciation claimed (not a cash cost), dollars", &F::depreciation),
            number("yield", 7, "5", "dividend yield on the amount, percent", &F::yield),
            number("frankingTaxRate", 7, "30", "company tax rate behind the franking, percent", &F::frankingTaxRate),
            number("percentFranked", 7, "100", "percentage of the dividend franked", &F::percentFranked),
            number("dividendIncome", 12, "0",
                   "dividend received, dollars; 0 works it out from the yield (solve writes it)", &F::dividendIncome),
            Result("taxOnTaxableIncome", "tax on the taxable income alone (written by solve)",
                   &PropertySharesResult::taxOnTaxableIncome),
            Result("interest", "interest on the loan for the year (written by solve)", &PropertySharesResult::interest),
            Result("frankingCredits", "franking credits of the dividend (written by solve)",
                   &PropertySharesResult::frankingCredits),
            Result("propertyCashResult", "property income less expenses and interest; below 0 a cash loss "
                   "(written by solve)", &PropertySharesResult::propertyCashResult),
            Result("sharesCashResult", "dividend less interest; below 0 a loss (written by solve)",
                   &PropertySharesResult::sharesCashResult),
            Result("propertyAdjustedTax", "tax with the property (written by solve)",
                   &PropertySharesResult::propertyAdjustedTax),
            Result("sharesAdjustedTax", "tax with the shares, franking credits taken off (written by solve)",
                   &PropertySharesResult::sharesAdjustedTax),
            Result("propertyTaxSaving", "tax saved by the property; below 0 more tax (written by solve)",
                   &PropertySharesResult::propertyTaxSaving),
            Result("sharesTaxSaving", "tax saved by the shares; below 0 more tax (written by solve)",
                   &PropertySharesResult::sharesTaxSaving),
            Result("propertyAfterTax", "property profit after tax; below 0 a loss (written by solve)",
                   &PropertySharesResult::propertyAfterTax),
            Result("sharesAfterTax", "shares profit after tax; below 0 a loss (written by solve)",
                   &PropertySharesResult::sharesAfterTax),
        };
    }();
    return fields;
}

// Only years whose plain file has real figures for scale 2, the scale the annual tax uses;
// Complete takes the last as the newest.
std::vector<int> PropertySharesCalculator::Years(const TaxScaleCoverage& coverage) const {
    return CoveredTaxYears(coverage, TaxFileKind::Plain, TaxScaleBit(2));
}

Outcome PropertySharesCalculator::Complete(Case& shares, const std::vector<std::string>& given,
                                           const SessionState& session) const {
    // A nonzero dividend from a case file counts as typed, so the calculation keeps it instead of
    // deriving it from the yield.
    shares.dividendTypedByUser = shares.dividendIncome != 0;
    const TaxScaleCoverage coverage = ReadTaxScaleCoverage(DataFoldersOf(session), session.dataFiles.get());
    // With no covered years the default year stays and the check below refuses it.
    if (std::find(given.begin(), given.end(), "taxYear") == given.end()) {
        const std::vector<int> years = Years(coverage);
        if (!years.empty()) shares.taxYear = static_cast<short>(years.back());
    }
    if (std::optional<TaxProblem> problem = CheckPropertyShares(shares, coverage))
        return Problem::Refusal(problem->message, problem->field);
    return std::nullopt;
}

// Typing 0 in the dividend box clears the flag, so the next calculation derives the dividend from
// the yield again.
void PropertySharesCalculator::Typed(Case& shares, const std::string& key, const SessionState&) const {
    if (key == "dividendIncome") shares.dividendTypedByUser = shares.dividendIncome != 0;
}

// Other keys give no outcome; a problem comes back as a warning, not a refusal.
Outcome PropertySharesCalculator::Leave(const Case& shares, const std::string& key, const SessionState&) const {
    for (const PercentKey& percent : kPercentKeys) {
        if (key != percent.key) continue;
        if (std::optional<TaxProblem> problem = PropertySharesRangeProblem(shares, percent.percent))
            return Problem::Warn(problem->message, problem->field);
    }
    return std::nullopt;
}

Outcome PropertySharesCalculator::Calculate(Case& shares, const SessionState& session) const {
    // Coverage is read afresh on every call.
    return Calculate(shares, session, ReadTaxScaleCoverage(DataFoldersOf(session), session.dataFiles.get()));
}

Outcome PropertySharesCalculator::Calculate(Case& shares, const SessionState& session,
                                            const TaxScaleCoverage& coverage) const {
    // Cleared first, so any refusal below leaves a zero result instead of the previous one.
    shares.result = PropertySharesResult{};
    if (std::optional<TaxProblem> problem = CheckPropertyShares(shares, coverage))
        return Problem::Refusal(problem->message, problem->field);
    const TaxScaleLoad load = LoadTaxScales(DataFoldersOf(session), TaxFileKind::Plain, shares.taxYear,
                                            session.dataFiles.get());
    // The load can still fail after the check passed if the file changes between the two reads;
    // the problem is put on the year.
    if (load.status != TaxFileStatus::Good) return Problem::Refusal(load.problem, "taxYear");
    const PropertySharesCalculation calculation = CalculatePropertyShares(shares, load.tables);
    if (calculation.problem) return Problem::Refusal(calculation.problem->message, calculation.problem->field);
    shares.result = calculation.result;
    // The dividend used is written back into its box, while the flag is left alone, so a derived
    // value is derived again next time.
    shares.dividendIncome = calculation.result.dividend;
    // Told, and used as typed.
    for (const PercentKey& percent : kPercentKeys) {
        // The result is already stored, so this only tells: the first out-of-range percentage in
        // kPercentKeys order is returned and the rest go unreported.
        if (Outcome told = Leave(shares, percent.key, session)) return told;
    }
    return std::nullopt;
}

const PropertySharesCalculator& PropertySharesRules() {
    static const PropertySharesCalculator rules;
    return rules;
}

}  // namespace kaltor
