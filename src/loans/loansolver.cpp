#include "loans/loansolver.h"

#include <cfloat>
#include <cmath>

#include "shell/messages.h"
#include "shell/numbers.h"
#include "shell/session.h"

namespace kaltor {

std::optional<double> RequiredInstalment(short kind, double principal, double periodicRate, double n,
                                         double residual, short advance) {
    const double i = periodicRate;
    double instalment = 0;
    if (kind == kSimpleLoan) {
        if (n == 0) return std::nullopt;
        instalment = (principal + principal * i * n) / n;
    } else if (kind == kLeaseLoan) {
        if (i == 0) return std::nullopt;
        const double k = advance;
        const double arrearsPart = std::pow(1 + i, -(n - k));
        const double discount = std::pow(1 + i, -n);
        // A power outside the range of doubles would make the result meaningless, not just large.
        if (!std::isfinite(arrearsPart) || !std::isfinite(discount)) return std::nullopt;
        const double denominator = k + (1 - arrearsPart) / i;
        if (denominator == 0) return std::nullopt;
        instalment = (principal - residual * discount) / denominator;
    } else {
        const double v = 1 / (1 + i);
        const double vn = std::pow(v, n);
        if (!std::isfinite(vn) || vn == 1) return std::nullopt;
        instalment = principal * i / (1 - vn);
    }
    if (!std::isfinite(instalment)) return std::nullopt;
    return instalment;
}

namespace {

// The five quantities of a loan as the search sees them: the count as a real number.
struct Terms {
    double principal = 0;
    double annualRate = 0;
    double count = 0;
    double instalment = 0;
    double residual = 0;
    short advance = 0;
    short perYear = 0;
};

double* UnknownSlot(Terms& terms, short unknown) {
    switch (unknown) {
    case kUnknownPrincipal: return &terms.principal;
    case kUnknownRate: return &terms.annualRate;
    case kUnknownCount: return &terms.count;
    case kUnknownInstalment: return &terms.instalment;
    case kUnknownResidual: return &terms.residual;
    default: return nullptr;
    }
}

enum class Probe { Failed, Overflow, Root, Positive, Negative };

Probe Evaluate(Terms terms, short kind, short unknown, double x) {
    *UnknownSlot(terms, unknown) = x;
    const double i = terms.annualRate * 0.01 / terms.perYear;
    const auto required = RequiredInstalment(kind, terms.principal, i, terms.count, terms.residual,
                                             terms.advance);
    if (!required) return Probe::Failed;
    const double g = terms.instalment - *required;
    // The stop test holds g to single precision; a g beyond that range is an overflow.
    if (!std::isfinite(g) || std::fabs(g) > FLT_MAX) return Probe::Overflow;
    if (std::fabs(static_cast<double>(static_cast<float>(g))) < 0.0001) return Probe::Root;
    return g > 0 ? Probe::Positive : Probe::Negative;
}

struct SearchOutcome {
    SolveStatus status = SolveStatus::NoSolution;
    double x = 0;
    int evaluations = 0;
};

SearchOutcome Bisect(const Terms& terms, short kind, short unknown, double low, double high) {
    SearchOutcome out;
    auto probe = [&](double x) {
        ++out.evaluations;
        return Evaluate(terms, kind, unknown, x);
    };
    auto finish = [&](Probe p, double x) {
        out.status = p == Probe::Overflow ? SolveStatus::Overflow
                     : p == Probe::Root   ? SolveStatus::Solved
                                          : SolveStatus::NoSolution;
        out.x = x;
        return out;
    };

    const Probe atLow = probe(low);
    if (atLow == Probe::Failed || atLow == Probe::Overflow || atLow == Probe::Root) return finish(atLow, low);
    const Probe atHigh = probe(high);
    if (atHigh == Probe::Failed || atHigh == Probe::Overflow || atHigh == Probe::Root)
        return finish(atHigh, high);
    if (atHigh == atLow) return finish(Probe::Failed, high);

    for (int step = 0; step < kMaxBisections; ++step) {
        const double mid = (low + high) / 2;
        if (!std::isfinite(mid)) return finish(Probe::Overflow, mid);
        // Nothing left to halve: g never came close enough to 0 (very large amounts).
        if (mid == low || mid == high) return finish(Probe::Failed, mid);
        const Probe atMid = probe(mid);
        if (atMid == Probe::Failed || atMid == Probe::Overflow || atMid == Probe::Root)
            return finish(atMid, mid);
        if (atMid == atLow)
            low = mid;
        else
            high = mid;
    }
    return finish(Probe::Failed, (low + high) / 2);
}

bool AllFinite(const LoanCase& loan) {
    for (double v : {loan.principal, loan.annualRate, loan.instalment, loan.residual, loan.balloonAmount})
        if (!std::isfinite(v)) return false;
    return true;
}


void ClearUnknown(LoanCase& loan, short unknown) {
    switch (unknown) {
    case kUnknownPrincipal: loan.principal = 0; break;
    case kUnknownRate: loan.annualRate = 0; break;
    case kUnknownCount: loan.paymentCount = 0; break;
    case kUnknownInstalment: loan.instalment = 0; break;
    case kUnknownResidual: loan.residual = 0; break;
    default: break;
    }
}

void StoreSolution(LoanCase& loan, short unknown, double x, bool balloon) {
    switch (unknown) {
    case kUnknownPrincipal: loan.principal = Cents(x) + loan.balloonAmount; break;
    case kUnknownRate: loan.annualRate = x; break;
    case kUnknownCount:
        // The bracket keeps x within 0.0001..2000, so the count fits 16 bits.
        loan.paymentCount = static_cast<short>(RoundedToStep(x, 1, 0) + (balloon ? 1 : 0));
        break;
    case kUnknownInstalment: loan.instalment = Cents(x); break;
    case kUnknownResidual: loan.residual = Cents(x); break;
    default: break;
    }
    loan.instalment = Cents(loan.instalment);
}

}  // namespace

LoanSolveResult SolveLoan(const LoanCase& loan, short loanKind, short unknown) {
    LoanSolveResult result;
    result.loan = loan;
    result.loan.noSolution = 0;
    if (!AllFinite(loan)) {
        result.status = SolveStatus::Overflow;
        return result;
    }

    // A balloon is the first payment, made at the start: the level payments are then
    // n - 1 payments in arrears on what the balloon leaves owing.
    const bool balloon = loan.balloon == "Y";
    Terms terms{loan.principal, loan.annualRate, static_cast<double>(loan.paymentCount), loan.instalment,
                loan.residual, loan.advanceCount, loan.paymentsPerYear};
    if (balloon) {
        terms.count -= 1;
        terms.principal -= loan.balloonAmount;
        terms.advance = 0;
    }

    double low = 0.0001;
    double high = 0;
    switch (unknown) {
    case kUnknownPrincipal: high = 5 * (terms.count * terms.instalment - terms.residual); break;
    case kUnknownRate: high = 1000; break;
    case kUnknownCount: high = 2000; break;
    case kUnknownInstalment: high = 5 * (terms.principal - terms.residual) / (terms.count + 0.1); break;
    case kUnknownResidual:
        low = 0;
        high = 5 * terms.count * terms.instalment;
        break;
    default:
        result.status = SolveStatus::NoSolution;
        result.loan.noSolution = 1;
        return result;
    }
    if (!std::isfinite(high)) {
        result.status = SolveStatus::Overflow;
        return result;
    }

    // The search works on its own copy, so principal, count and advance count stand
    // as they were unless the unknown is one of them.
    const SearchOutcome found = Bisect(terms, loanKind, unknown, low, high);
    result.status = found.status;
    result.evaluations = found.evaluations;
    switch (found.status) {
    case SolveStatus::Solved: StoreSolution(result.loan, unknown, found.x, balloon); break;
    case SolveStatus::NoSolution:
        ClearUnknown(result.loan, unknown);
        result.loan.noSolution = 1;
        break;
    case SolveStatus::Overflow: break;
    }
    return result;
}

bool LoanCanCalculate(const LoanCase& loan) {
    switch (loan.unknown) {
    case kUnknownPrincipal: return loan.paymentCount != 0 && loan.instalment != 0;
    case kUnknownCount: return loan.instalment != 0 && loan.principal != 0;
    case kUnknownInstalment: return loan.principal != 0 && loan.paymentCount != 0;
    default: return true;
    }
}

double LoanTotalInterest(const LoanCase& loan) {
    if (loan.loanKind != kLeaseLoan) return loan.paymentCount * loan.instalment - loan.principal;
    const int balloonPayment = loan.balloon == "Y" ? 1 : 0;
    return (loan.paymentCount - balloonPayment) * loan.instalment - loan.principal + loan.balloonAmount +
           loan.residual;
}

double ShownLoanTotalInterest(const LoanCase& loan) {
    const double total = std::round(LoanTotalInterest(loan) * 10000.0) / 10000.0;
    return total == 0 ? 0 : total;
}

void LoanSolver(SessionState& session, Platform& platform, short loanKind, short unknown) {
    const LoanSolveResult result = SolveLoan(session.loan, loanKind, unknown);
    session.loan = result.loan;
    switch (result.status) {
    case SolveStatus::Solved: break;
    case SolveStatus::NoSolution:
        platform.Beep();
        // Deliberately untitled: the platform shows the program's own default title.
        platform.ShowMessage(MessageKind::Warning, MessageButtons::Ok, std::string(), kNoSolutionText);
        break;
    case SolveStatus::Overflow: ReportUnexpectedError(platform, session, kOverflowError); break;
    }
}

}  // namespace kaltor
