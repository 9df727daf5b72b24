#pragma once
// Rule of 78 apportionment: total charges spread over the payments by the sum of
// the digits, reported by payment or by year (report mode 8).
#include <memory>
#include <optional>
#include <string>

#include "shell/dates.h"

namespace kaltor {

class ReportGenerator;

struct RuleOf78Case {
    std::string clientName;
    std::string loanDetails;
    std::string notes;
    std::string firstPaymentDate;
    short paymentsPerYear = 12;   // m
    short paymentsInYear1 = 12;   // f
    double totalCharges = 0;      // C
    short paymentCount = 48;      // n
    std::string reportByYear = "Y";
};

enum class RuleOf78Box { FirstPaymentDate, PaymentsPerYear, PaymentsInYear1, PaymentCount };

struct RuleOf78Problem {
    RuleOf78Box box;
    std::string message;
};

// The checks of Display, Print and File, in their order; nothing when the case can be reported.
std::optional<RuleOf78Problem> CheckRuleOf78(const RuleOf78Case& rule, const DateSettings& dates);

// Percentage of the charges falling in payment j of n, to single precision. Worked in
// 64-bit integers: (n - j + 1) * 100 and n * (n + 1) / 2 pass 16 bits from n = 328 on.
float RuleOf78Weight(int paymentCount, int payment);

constexpr int kRuleOf78ReportMode = 8;
constexpr int kRuleOf78ReportWidth = 85;

// The generator of report mode 8; it reads the session's RuleOf78Case.
std::unique_ptr<ReportGenerator> MakeRuleOf78Report();

}  // namespace kaltor
