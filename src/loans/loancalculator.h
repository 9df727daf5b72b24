#pragma once
// The rules of the compound interest, simple interest and lease/HP calculators, one
// object for the three: the loan's kind is a field of the case. The windows and the
// [LoanCase] case kind both run them.
#include <string>
#include <vector>

#include "loans/loancase.h"
#include "report/calculator.h"

namespace kaltor {

// The warning when the GST-free amount lies outside 0 to the principal (the amount is kept).
extern const char* const kGstFreeAmountWarning;

// The field that holds an unknown.
std::string UnknownKey(UnknownItem unknown);

class LoanCalculator : public Calculator<LoanCase> {
public:
    std::string Section() const override { return "LoanCase"; }
    std::string Summary() const override {
        return "a loan of the compound interest, simple interest or lease/HP calculator";
    }
    const FieldTable<Case>& Fields() const override;

    // A loan as the window of its kind opens.
    LoanCase NewLoan(LoanKind kind, const SessionState& session) const;

    // The payments in the report's first year follow the frequency; only states the
    // windows can reach are accepted.
    Outcome Complete(Case& loan, const std::vector<std::string>& given, const SessionState&) const override;
    // What a choice takes with it: the principal as the unknown or GST unticked drop the
    // GST and car settings, an unticked balloon its amount; the report's first year
    // follows the frequency.
    void Typed(Case& loan, const std::string& key, const SessionState&) const override;
    // The GST-free amount outside 0 to the principal is told, and kept.
    Outcome Leave(const Case& loan, const std::string& key, const SessionState&) const override;

    // Calculate is offered once the figures the unknown is found from are there.
    Outcome CalculateRule(const Case& loan) const;
    // Solves for the unknown and keeps it as its box keeps it; the compound and simple
    // loans carry no residual and no payment in advance.
    Outcome Calculate(Case& loan, const SessionState& session) const override;
    // What Display, Print and File do before the report selection: solve afresh (the
    // solved value kept in full, as the report then uses it) and hand over the report.
    Outcome PrepareReport(Case& loan, const SessionState& session, PreparedReport& report) const override;
    // The report of the loan as it stands, with its own copy of it: for the report
    // options chosen after PrepareReport.
    PreparedReport Report(const Case& loan) const;

private:
    // The common part of Calculate and PrepareReport.
    Outcome Solve(Case& loan) const;
};

const LoanCalculator& LoanRules();

}  // namespace kaltor
