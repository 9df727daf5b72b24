#pragma once
#include <string>

namespace kaltor {

enum LoanKind : short { kCompoundLoan = 1, kSimpleLoan = 2, kLeaseLoan = 3 };
enum UnknownItem : short {
    kUnknownPrincipal = 1, kUnknownRate = 2, kUnknownCount = 3, kUnknownInstalment = 4, kUnknownResidual = 5
};

// The loan record shared by the three loan windows, the solver and the loan report.
struct LoanCase {
    std::string clientName;
    double principal = 0;
    double annualRate = 0;
    short paymentCount = 0;
    double instalment = 0;
    double residual = 0;
    short paymentsPerYear = 12;
    short advanceCount = 0;
    std::string ruleOf78 = "N";
    short loanKind = kCompoundLoan;
    short unknown = kUnknownInstalment;
    std::string balloon = "N";
    double balloonAmount = 0;
    short noSolution = 0;

    // GST and motor vehicle (lease window).
    bool gstOn = false;
    double gstFreeAmount = 0;
    short gstMethod = 1;
    std::string motorVehicle = "N";
    double luxuryLimit = 57466;
    double privateUsePercent = 0;

    // Other loan details.
    std::string assetAcquired;
    std::string dateOfAcquisition;
    std::string lender;
    std::string contractNumber;

    // Report options.
    short reportByYear = 0;
    short firstYearPayments = 12;
    short showDates = 0;
    std::string firstPaymentDate;
};

}  // namespace kaltor
