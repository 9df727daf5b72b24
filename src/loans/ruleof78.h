#pragma once
// Rule of 78 apportionment: total charges spread over the payments by the sum of
// the digits, reported by payment or by year (report mode 8).
#include <memory>
#include <string>
#include <vector>

#include "report/calculator.h"
#include "shell/dates.h"

namespace kaltor {

struct RuleOf78Case {
    std::string clientName;
    std::string loanDetails;
    std::string notes;
    std::string firstPaymentDate;  // as typed; in the long form once it is a date
    short paymentsPerYear = 12;    // m
    short paymentsInYear1 = 12;    // f
    double totalCharges = 0;       // C
    short paymentCount = 48;       // n
    bool reportByYear = true;      // one line a year; else one a payment with year lines
};

// The checks of Display, Print and File, in their order, each naming the field whose box
// takes the focus; nothing when the case can be reported.
Outcome CheckRuleOf78(const RuleOf78Case& rule, const DateSettings& dates);

// Percentage of the charges falling in payment j of n, to single precision. Worked in
// 64-bit integers: (n - j + 1) * 100 and n * (n + 1) / 2 pass 16 bits from n = 328 on.
float RuleOf78Weight(int paymentCount, int payment);

constexpr int kRuleOf78ReportMode = 8;
constexpr int kRuleOf78ReportWidth = 85;

// The report of a case, printing its own copy of it. A case that fails the checks
// ends the report with the error box.
std::unique_ptr<ReportGenerator> MakeRuleOf78Report(const RuleOf78Case& rule);

// "Rule of 78 Interest Apportionment": the boxes are checked as Display, Print or File
// is pressed (the date also as its box is left); there is nothing to calculate but the report.
class RuleOf78Calculator : public Calculator<RuleOf78Case> {
public:
    std::string Section() const override { return "RuleOf78"; }
    std::string Summary() const override {
        return "total charges spread over the payments by the Rule of 78 (report by year or by payment)";
    }
    const FieldTable<Case>& Fields() const override;
    Outcome Leave(const Case& rule, const std::string& key, const SessionState& session) const override;
    // The checks; a valid date is put in its long form.
    Outcome Calculate(Case& rule, const SessionState& session) const override;
    Outcome PrepareReport(Case& rule, const SessionState& session, PreparedReport& report) const override;
};

const RuleOf78Calculator& RuleOf78Rules();

}  // namespace kaltor
