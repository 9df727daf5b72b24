#pragma once
// The quick tax calculator's one definition: the fields of TaxCase as its window and
// its case files ([TaxCase]) take them, and its rules.
#include <string>
#include <vector>

#include "report/calculator.h"
#include "tax/quicktax.h"
#include "tax/taxcase.h"
#include "tax/taxcoverage.h"

namespace kaltor {

// Whether the frequency is one of the seven of the frequency list.
bool KnownPayFrequency(PayFrequency frequency);

// The tax-scale file of the case's study debts, whatever its year (the year list of
// the window follows the debts ticked).
TaxFileKind QuickTaxFileKind(const TaxCase& taxCase);

// The withholding from one pay, recalculated at every change. The tax year must be
// one the installed files hold real figures for (the message lists those that do);
// Print Details prints the one-page summary.
class QuickTaxCalculator : public Calculator<TaxCase> {
public:
    std::string Section() const override { return "TaxCase"; }
    std::string Summary() const override {
        return "the PAYG tax to withhold from one pay (quick tax calculator); report: the printed summary";
    }
    const FieldTable<Case>& Fields() const override;

    // The years the window offers for the case's debts: covered for every scale it can
    // choose, ascending.
    std::vector<int> Years(const Case& taxCase, const TaxScaleCoverage& coverage) const;

    // A year not given is the newest the files cover; then every check of a case.
    Outcome Complete(Case& taxCase, const std::vector<std::string>& given, const SessionState& session) const override;
    // Without a Medicare variation no dependants count.
    void Typed(Case& taxCase, const std::string& key, const SessionState&) const override;
    // Reads what the installed files cover, then calculates as below.
    Outcome Calculate(Case& taxCase, const SessionState& session) const override;
    // With the coverage the window read when it opened (the years it offers).
    Outcome Calculate(Case& taxCase, const SessionState& session, const TaxScaleCoverage& coverage) const;
    // Calculates, then hands over the printed summary with its own copy of the figures.
    Outcome PrepareReport(Case& taxCase, const SessionState& session, PreparedReport& report) const override;

    // "Reverse Tax Calc": the income, to the whole dollar, whose pay after tax is within
    // a dollar of the target, put into periodIncome. A target the tables cannot reach
    // leaves the income as it was and says so.
    Outcome Reverse(Case& taxCase, double target, const SessionState& session, const TaxScaleCoverage& coverage) const;
};

const QuickTaxCalculator& QuickTaxRules();

}  // namespace kaltor
