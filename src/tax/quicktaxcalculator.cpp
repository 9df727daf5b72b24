/*
 * The quick tax calculator's rules over a TaxCase: a field table that maps each key to a case
 * member or result figure, then the steps the window and case files call. Complete picks a default
 * year from the installed files' coverage and runs every check. Calculate clears the result,
 * checks the frequency and hands the case to CalculateTaxCase. PrepareReport runs Calculate and
 * keeps a copy of the case for the summary. Reverse checks the case, loads the year's tables once
 * and writes the settled income into periodIncome. QuickTaxRules hands out one shared instance.
 */
#include "tax/quicktaxcalculator.h"

#include <algorithm>

#include "shell/numbers.h"
#include "shell/startup.h"
#include "tax/periodtax.h"
#include "tax/taxscales.h"

namespace kaltor {

namespace {

// A letter that names no frequency is kept as a value outside the list, so that the
// case's checks can refuse it (a field's store cannot).
constexpr PayFrequency kUnknownFrequency = static_cast<PayFrequency>(-1);

// The letter is trimmed and upper-cased before lookup, so " b" stores Fortnightly. "X", "WB" or an
// empty box store kUnknownFrequency, which Complete and Calculate then refuse. The number argument
// is ignored.
Field<TaxCase> FrequencyField() {
    Field<TaxCase> field;
    field.key = "frequencyCode";
    field.type = FieldType::Text;
    field.width = 1;
    field.defaultText = "W";
    field.meaning = "pay frequency: W weekly, B fortnightly, H twice a month, F four-weekly, M monthly, "
                    "Q quarterly, A annual";
    // FrequencyLetter falls back to 'W' for a value outside the enum, so a case holding
    // kUnknownFrequency reads back as "W".
    field.get = [](const TaxCase& c) { return std::string(1, FrequencyLetter(c.frequencyCode)); };
    field.set = [](TaxCase& c, double, const std::string& text) {
        const std::string letter = ToUpper(Trim(text));
        const std::optional<PayFrequency> frequency =
            letter.size() == 1 ? FrequencyOfLetter(letter[0]) : std::nullopt;
        c.frequencyCode = frequency.value_or(kUnknownFrequency);
    };
    return field;
}

// A read-only field whose text is one figure of the case's last result, picked by the member
// pointer. For example, &TaxResult::floodLevy shows c.result.floodLevy through FieldNumberText.
Field<TaxCase> Result(const char* key, const char* meaning, double TaxResult::*member) {
    return ResultField<TaxCase>(key, meaning, [member](const TaxCase& c) { return FieldNumberText(c.result.*member); });
}

// Exact, case-sensitive match against the keys the caller supplied.
bool Given(const std::vector<std::string>& given, const char* key) {
    return std::find(given.begin(), given.end(), key) != given.end();
}

}  // namespace

// A linear search of the seven listed frequencies; kUnknownFrequency (-1) is not among them.
bool KnownPayFrequency(PayFrequency frequency) {
    return std::find(kQuickTaxFrequencies.begin(), kQuickTaxFrequencies.end(), frequency) != kQuickTaxFrequencies.end();
}

// Only the debt ticks decide the file. HECS and SFSS together give HecsAndSfss (3), HECS alone
// Hecs (1), SFSS alone Sfss (2), neither Plain (0).
TaxFileKind QuickTaxFileKind(const TaxCase& taxCase) {
    if (taxCase.hecsDebt && taxCase.sfssDebt) return TaxFileKind::HecsAndSfss;
    if (taxCase.hecsDebt) return TaxFileKind::Hecs;
    if (taxCase.sfssDebt) return TaxFileKind::Sfss;
    return TaxFileKind::Plain;
}

// The table is built once, on the first call, as a function-local static, and every later call
// returns the same object. The order of the entries is the order of the table.
const FieldTable<TaxCase>& QuickTaxCalculator::Fields() const {
    using F = TaxCase;
    static const FieldTable<F> fields = [] {
        const auto yesNo = [](const char* key, const char* defaultText, const char* meaning, bool F::*member) {
            return MemberField({.key = key, .type = FieldType::YesNo, .defaultText = defaultText, .meaning = meaning},
                               member);
        };
        // An amount box holding no number leaves the amount as it was.
        return FieldTable<F>{
            MemberField({.key = "clientName", .type = FieldType::Text, .width = 60, .meaning = "client name"},
                        &F::clientName),
            MemberField({.key = "periodIncome", .type = FieldType::Number, .width = 12, .keyKind = KeyKind::Decimal,
                         .defaultText = "0", .meaning = "taxable income for the pay period, dollars",
                         .blankKeeps = true},
                        &F::periodIncome),
            FrequencyField(),
            MemberField({.key = "taxYear", .type = FieldType::Count, .width = 4, .keyKind = KeyKind::Whole,
                         .defaultText = "newest",
                         .meaning = "tax year ending 30 June, four digits; default: the newest year the tax-scale "
                                    "files cover (a year they do not cover is refused with the list of those they do)",
                         .derived = true},
                        &F::taxYear),
            yesNo("generalExemption", "Y", "general exemption (tax-free threshold) claimed", &F::generalExemption),
            yesNo("tfnProvided", "Y", "tax file number provided", &F::tfnProvided),
            yesNo("residentTaxpayer", "Y", "resident taxpayer", &F::residentTaxpayer),
            yesNo("hecsDebt", "N", "HECS (study loan) debt", &F::hecsDebt),
            yesNo("sfssDebt", "N", "SFSS debt", &F::sfssDebt),
            MemberField({.key = "variationScale", .type = FieldType::Choice, .defaultText = "0",
                         .choices = {0, 1, 2, 3, 4},
                         .meaning = "Medicare variation: 0 none, 1 with tax scale 2, 2 tax scale 5, 3 tax scale 6, "
                                    "4 tax scale 7 (to 2012)"},
                        &F::variationScale),
            MemberField({.key = "dependants", .type = FieldType::Count, .width = 2, .step = 1,
                         .keyKind = KeyKind::Whole, .defaultText = "0",
                         .meaning = "dependants for the Medicare variation, 0 to 99", .range = FieldRange{0, 99},
                         .blankKeeps = true},
                        &F::dependants),
            MemberField({.key = "annualRebates", .type = FieldType::Number, .width = 12, .keyKind = KeyKind::Decimal,
                         .defaultText = "0", .meaning = "total rebates (tax offsets) claimed for the year, dollars",
                         .blankKeeps = true},
                        &F::annualRebates),
            Result("netTaxPayable", "net tax to withhold for the period (written by solve)", &TaxResult::netTaxPayable),
            Result("incomeTaxForPeriod", "income tax for the period before rebates and variation, without the HECS "
                   "component (written by solve)", &TaxResult::incomeTaxForPeriod),
            Result("rebatesForPeriod", "rebates allowed for the period (written by solve)", &TaxResult::rebatesForPeriod),
            Result("medicareVariationForPeriod", "Medicare variation for the period (written by solve)",
                   &TaxResult::medicareVariationForPeriod),
            Result("hecsForPeriod", "HECS component, tax years before 2003 only (written by solve)",
                   &TaxResult::hecsForPeriod),
            Result("floodLevy", "flood levy for the period, tax year 2012 only; not in netTaxPayable (written by solve)",
                   &TaxResult::floodLevy),
        };
    }();
    return fields;
}

// The list depends on the debt ticks, so ticking HECS or SFSS can change the years offered.
std::vector<int> QuickTaxCalculator::Years(const Case& taxCase, const TaxScaleCoverage& coverage) const {
    return QuickTaxYears(coverage, QuickTaxFileKind(taxCase));
}

// The frequency is checked first, so an unknown letter is refused before any file is read.
Outcome QuickTaxCalculator::Complete(Case& taxCase, const std::vector<std::string>& given,
                                     const SessionState& session) const {
    if (!KnownPayFrequency(taxCase.frequencyCode))
        return Problem::Refusal("frequencyCode must be one of W, B, H, F, M, Q or A", "frequencyCode");
    const TaxScaleCoverage coverage = ReadTaxScaleCoverage(DataFoldersOf(session), session.dataFiles.get());
    // A year the caller supplied is kept as given. Otherwise it is replaced by the newest covered
    // year before CheckTaxCase runs. When no year is covered, taxYear keeps its value for the
    // check to judge.
    if (!Given(given, "taxYear")) {
        const std::vector<int> years = Years(taxCase, coverage);
        // The list is ascending, so back() is the newest year.
        if (!years.empty()) taxCase.taxYear = static_cast<short>(years.back());
    }
    if (std::optional<TaxProblem> problem = CheckTaxCase(taxCase, coverage))
        return Problem::Refusal(problem->message, problem->field);
    return std::nullopt;
}

void QuickTaxCalculator::Typed(Case& taxCase, const std::string& key, const SessionState&) const {
    // Only a change to variationScale matters, and only when it is set to None. Dependants are
    // then zeroed; typing any other key leaves the case unchanged.
    if (key == "variationScale" && taxCase.variationScale == MedicareVariation::None) taxCase.dependants = 0;
}

// Reads the coverage on every call; the session's dataFiles cache is passed along to the reads.
Outcome QuickTaxCalculator::Calculate(Case& taxCase, const SessionState& session) const {
    return Calculate(taxCase, session, ReadTaxScaleCoverage(DataFoldersOf(session), session.dataFiles.get()));
}

Outcome QuickTaxCalculator::Calculate(Case& taxCase, const SessionState& session,
                                      const TaxScaleCoverage& coverage) const {
    // The result is cleared before any check, so a refused case shows zeros rather than the
    // figures of an earlier calculation.
    taxCase.result = TaxResult{};
    if (!KnownPayFrequency(taxCase.frequencyCode))
        return Problem::Refusal("frequencyCode must be one of W, B, H, F, M, Q or A", "frequencyCode");
    const TaxCalculation calculation = CalculateTaxCase(taxCase, coverage, DataFoldersOf(session),
                                                        session.dataFiles.get());
    if (calculation.problem) return Problem::Refusal(calculation.problem->message, calculation.problem->field);
    taxCase.result = calculation.result;
    return std::nullopt;
}

Outcome QuickTaxCalculator::PrepareReport(Case& taxCase, const SessionState& session, PreparedReport& report) const {
    // Only an outcome that stops ends here. An outcome that does not stop is dropped, and the
    // report is still prepared.
    if (Outcome outcome = Calculate(taxCase, session); outcome && outcome->Stops()) return outcome;
    report = PreparedReport{};
    // The lambda captures the case and session date by value. Edits made after this call do not
    // change the printed figures.
    report.summary = [taxCase, sessionDate = session.sessionDate](int leftColumns) {
        return QuickTaxSummary(taxCase, taxCase.result, sessionDate, leftColumns);
    };
    return std::nullopt;
}

Outcome QuickTaxCalculator::Reverse(Case& taxCase, double target, const SessionState& session,
                                    const TaxScaleCoverage& coverage) const {
    // The tables are loaded once here and passed to every round of ReverseTaxCalculation. A load
    // that is not Good is refused with the focus on taxYear.
    if (std::optional<TaxProblem> problem = CheckTaxCase(taxCase, coverage))
        return Problem::Refusal(problem->message, problem->field);
    const TaxScaleLoad load = LoadTaxScales(DataFoldersOf(session), TaxFileKindFor(taxCase), taxCase.taxYear,
                                            session.dataFiles.get());
    if (load.status != TaxFileStatus::Good) return Problem::Refusal(load.problem, "taxYear");
    const ReverseTaxResult reverse = ReverseTaxCalculation(taxCase, load.tables, target);
    if (reverse.status != ReverseTaxStatus::Settled) {
        // A NotSettled result without a problem still reports NoSolution, with an empty message
        // and the focus on periodIncome.
        const TaxProblem problem = reverse.problem.value_or(TaxProblem{"", "periodIncome"});
        return Problem{ProblemKind::NoSolution, problem.message, problem.field, 0};
    }
    // periodIncome is written only when the search settles, and it receives the whole-dollar
    // income. Any refusal above leaves the income as it was.
    taxCase.periodIncome = reverse.income;
    return std::nullopt;
}

// Constructed on the first call and shared by every caller afterwards.
const QuickTaxCalculator& QuickTaxRules() {
    static const QuickTaxCalculator rules;
    return rules;
}

}  // namespace kaltor
