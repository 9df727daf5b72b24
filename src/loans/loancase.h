#pragma once
// The loan of the compound interest, simple interest and lease/HP calculators: the
// five quantities (one of them the unknown), how the loan is paid, the lease's GST and
// car settings, the other loan details and the options of its report. The members are
// named as the case file's keys.
#include <optional>
#include <string>

namespace kaltor {

enum class LoanKind : short { Compound = 1, Simple = 2, Lease = 3 };
enum class UnknownItem : short { Principal = 1, Rate = 2, Count = 3, Instalment = 4, Residual = 5 };
// When the first payment falls: at the end of the first period, or at its start.
enum class PaymentTiming : short { Arrears = 0, Advance = 1 };
enum class GstMethod : short { IndividualPayments = 1, AllOnFirstPayment = 2, InterestSpread = 3 };
enum class ContractKind : short { Lease = 1, HirePurchase = 2 };

struct LoanCase {
    LoanKind loanKind = LoanKind::Compound;
    double principal = 0;
    double annualRate = 0;  // percent a year
    short paymentCount = 0;
    double instalment = 0;
    double residual = 0;  // owed one period after the last payment (leases)
    short paymentsPerYear = 12;
    PaymentTiming advanceCount = PaymentTiming::Advance;  // leases; the other kinds pay in arrears
    bool ruleOf78 = false;                                // interest in the report: Rule of 78, not actuarial
    UnknownItem unknown = UnknownItem::Instalment;
    bool balloon = false;  // the first payment is a balloon payment (leases)
    double balloonAmount = 0;
    std::string clientName;

    // Leases and hire purchase.
    ContractKind contractKind = ContractKind::HirePurchase;
    bool gstOn = false;
    double gstFreeAmount = 0;
    GstMethod gstMethod = GstMethod::IndividualPayments;
    bool motorVehicle = false;
    double luxuryLimit = 57466;
    double privateUsePercent = 0;

    // Other loan details, printed in the report's heading.
    std::string assetAcquired;
    std::string dateOfAcquisition;
    std::string lender;
    std::string contractNumber;

    // The report's options.
    bool reportByYear = false;
    short firstYearPayments = 12;
    bool showDates = false;  // the first column shows each payment's month
    std::string firstPaymentDate;

    // Written by the calculation: the total interest as the windows show it; nothing
    // when the loan has not been solved or has no solution.
    std::optional<double> totalInterest;
};

// Payments made in advance, as the instalment equation counts them.
inline short AdvancePayments(const LoanCase& loan) { return loan.advanceCount == PaymentTiming::Advance ? 1 : 0; }

}  // namespace kaltor
