#include "loans/loansolver.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "shell/numbers.h"

namespace kaltor {

std::optional<double> RequiredInstalment(LoanKind kind, double principal, double periodicRate, double n,
                                         double residual, short advance) {
    const double i = periodicRate;
    double instalment = 0;
    if (kind == LoanKind::Simple) {
        if (n == 0) return std::nullopt;
        instalment = (principal + principal * i * n) / n;
    } else if (kind == LoanKind::Lease) {
        if (i == 0) return std::nullopt;
        const double k = advance;
        const double discount = std::pow(1 + i, -n);
        // In arrears the two powers are one.
        const double arrearsPart = advance == 0 ? discount : std::pow(1 + i, -(n - k));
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

double* UnknownSlot(Terms& terms, UnknownItem unknown) {
    switch (unknown) {
    case UnknownItem::Principal: return &terms.principal;
    case UnknownItem::Rate: return &terms.annualRate;
    case UnknownItem::Count: return &terms.count;
    case UnknownItem::Instalment: return &terms.instalment;
    case UnknownItem::Residual: return &terms.residual;
    }
    return nullptr;
}

double PeriodicRate(const Terms& terms) { return terms.annualRate * 0.01 / terms.perYear; }

// The stop test holds the difference to single precision; a difference beyond that
// range is an overflow.
bool BeyondSingle(double value) { return !std::isfinite(value) || std::fabs(value) > FLT_MAX; }

enum class Probe { Failed, Overflow, Root, Positive, Negative };

struct Trial {
    Probe probe = Probe::Failed;
    double x = 0;
    double g = 0;  // the instalment given, less the instalment the loan needs
};

// Where the bisection may stop on an interval it can no longer halve: the loan needs an
// instalment that rounds to the one given, so the box could not show a difference.
constexpr double kHalfCent = 0.005;

struct SearchOutcome {
    SolveStatus status = SolveStatus::NoSolution;
    double x = 0;
};

class Search {
public:
    Search(const Terms& terms, LoanKind kind, UnknownItem unknown) : terms_(terms), kind_(kind), unknown_(unknown) {}

    // The designed range [low, high] first, so that an answer it holds is found exactly
    // as before; without a change of sign there the range widens up to `highest` and
    // then, for figures that may be negative, down to `lowest`.
    SearchOutcome Run(double low, double high, double highest, double lowest) {
        const Trial atLow = At(low);
        if (const auto end = Ends(atLow)) return *end;
        const Trial atHigh = At(high);
        if (const auto end = Ends(atHigh)) return *end;
        if (atHigh.probe != atLow.probe) return Bisect(atLow, atHigh);

        int widenings = 0;
        const auto widen = [&](Trial from, double end, auto next) -> std::optional<SearchOutcome> {
            while (widenings < kMaxRangeWidenings && from.x != end) {
                ++widenings;
                const Trial to = At(next(from.x));
                // The equation ends before the sign changes: nothing further can balance the loan.
                if (to.probe == Probe::Failed || to.probe == Probe::Overflow) break;
                if (to.probe == Probe::Root) return SearchOutcome{SolveStatus::Solved, to.x};
                if (to.probe != atLow.probe) return Bisect(from, to);
                from = to;
            }
            return std::nullopt;
        };
        const Trial upFrom = high > low ? atHigh : atLow;
        if (upFrom.x < highest) {
            const auto up = widen(upFrom, highest, [highest](double x) { return std::min(highest, std::max(x * 4, 1.0)); });
            if (up) return *up;
        }
        if (lowest < low) {
            const auto down = widen(atLow, lowest, [lowest](double x) { return std::max(lowest, std::min(x * 4, -1.0)); });
            if (down) return *down;
        }
        return {SolveStatus::NoBracket, low};
    }

    int Evaluations() const { return evaluations_; }

private:
    Trial At(double x) {
        ++evaluations_;
        Terms terms = terms_;
        *UnknownSlot(terms, unknown_) = x;
        const auto required =
            RequiredInstalment(kind_, terms.principal, PeriodicRate(terms), terms.count, terms.residual, terms.advance);
        if (!required) return {Probe::Failed, x, 0};
        const double g = terms.instalment - *required;
        if (BeyondSingle(g)) return {Probe::Overflow, x, g};
        if (std::fabs(static_cast<double>(static_cast<float>(g))) < 0.0001) return {Probe::Root, x, g};
        return {g > 0 ? Probe::Positive : Probe::Negative, x, g};
    }

    // What a trial at an end of the designed range settles on its own.
    static std::optional<SearchOutcome> Ends(const Trial& trial) {
        switch (trial.probe) {
        case Probe::Failed: return SearchOutcome{SolveStatus::NoSolution, trial.x};
        case Probe::Overflow: return SearchOutcome{SolveStatus::Overflow, trial.x};
        case Probe::Root: return SearchOutcome{SolveStatus::Solved, trial.x};
        default: return std::nullopt;
        }
    }

    // `low` and `high` have differences of opposite signs.
    SearchOutcome Bisect(Trial low, Trial high) {
        const Probe lowSign = low.probe;
        for (int step = 0; step < kMaxBisections; ++step) {
            const double mid = (low.x + high.x) / 2;
            if (!std::isfinite(mid)) return {SolveStatus::Overflow, mid};
            if (mid == low.x || mid == high.x) {
                // No number lies between the ends: the answer is the closer of them, if the
                // instalment it needs cannot be told apart from the one given.
                const Trial& closer = std::fabs(low.g) <= std::fabs(high.g) ? low : high;
                return {std::fabs(closer.g) < kHalfCent ? SolveStatus::Solved : SolveStatus::BudgetSpent, closer.x};
            }
            const Trial atMid = At(mid);
            if (const auto end = Ends(atMid)) return *end;
            if (atMid.probe == lowSign)
                low = atMid;
            else
                high = atMid;
        }
        return {SolveStatus::BudgetSpent, (low.x + high.x) / 2};
    }

    Terms terms_;
    LoanKind kind_;
    UnknownItem unknown_;
    int evaluations_ = 0;
};

bool AllFinite(const LoanCase& loan) {
    for (double v : {loan.principal, loan.annualRate, loan.instalment, loan.residual, loan.balloonAmount})
        if (!std::isfinite(v)) return false;
    return true;
}

void ClearUnknown(LoanCase& loan) {
    switch (loan.unknown) {
    case UnknownItem::Principal: loan.principal = 0; break;
    case UnknownItem::Rate: loan.annualRate = 0; break;
    case UnknownItem::Count: loan.paymentCount = 0; break;
    case UnknownItem::Instalment: loan.instalment = 0; break;
    case UnknownItem::Residual: loan.residual = 0; break;
    }
}

constexpr double kCentsStableBelow = 1e12;

double LargestInBox(int width) { return std::pow(10.0, width) - 1; }

// Stores the value found; false when it is no loan at all (no level payment left).
bool StoreSolution(LoanCase& loan, double x, bool balloon) {
    switch (loan.unknown) {
    case UnknownItem::Principal: loan.principal = Cents(x) + loan.balloonAmount; break;
    case UnknownItem::Rate: loan.annualRate = x; break;
    case UnknownItem::Count: {
        const double whole = RoundedToStep(x, 1, 0);
        if (whole < 1) return false;
        // The search stays within the count box, so the count fits 16 bits.
        loan.paymentCount = static_cast<short>(whole + (balloon ? 1 : 0));
        break;
    }
    case UnknownItem::Instalment:
        loan.instalment = Cents(x);
        // Cents of a figure Cents gave is that figure while the cents count is far below
        // 2^52 (the two roundings between them move it by less than 0.03 of a cent), so
        // only a larger one is rounded again.
        if (std::fabs(loan.instalment) < kCentsStableBelow) return true;
        break;
    case UnknownItem::Residual: loan.residual = Cents(x); break;
    }
    loan.instalment = Cents(loan.instalment);
    return true;
}

}  // namespace

LoanSolveOutcome SolveLoan(LoanCase& loan) {
    LoanSolveOutcome outcome;
    if (!AllFinite(loan)) {
        outcome.status = SolveStatus::Overflow;
        return outcome;
    }
    const auto noSolution = [&outcome, &loan](SolveStatus status) {
        outcome.status = status;
        ClearUnknown(loan);
        return outcome;
    };

    // A balloon is the first payment, made at the start: the level payments are then
    // n - 1 payments in arrears on what the balloon leaves owing.
    const bool balloon = loan.balloon;
    Terms terms{loan.principal, loan.annualRate, static_cast<double>(loan.paymentCount), loan.instalment,
                loan.residual, AdvancePayments(loan), loan.paymentsPerYear};
    if (balloon) {
        terms.count -= 1;
        terms.principal -= loan.balloonAmount;
        terms.advance = 0;
    }

    double x = 0;
    if (loan.unknown == UnknownItem::Instalment) {
        // With the rate known the instalment needs no search.
        outcome.evaluations = 1;
        const auto required = RequiredInstalment(loan.loanKind, terms.principal, PeriodicRate(terms), terms.count,
                                                 terms.residual, terms.advance);
        if (!required) return noSolution(SolveStatus::NoSolution);
        if (BeyondSingle(*required)) {
            outcome.status = SolveStatus::Overflow;
            return outcome;
        }
        x = *required;
    } else {
        // The designed range, then as far as the unknown's box reaches: amounts either way
        // (a box takes a minus sign and one digit fewer), positive rates and counts.
        double low = 0.0001;
        double high = 0;
        double highest = LargestInBox(kLoanAmountWidth);
        double lowest = -LargestInBox(kLoanAmountWidth - 1);
        switch (loan.unknown) {
        case UnknownItem::Principal: high = 5 * (terms.count * terms.instalment - terms.residual); break;
        case UnknownItem::Rate:
            high = 1000;
            highest = LargestInBox(kLoanRateWidth);
            lowest = low;
            break;
        case UnknownItem::Count:
            high = 2000;
            highest = LargestInBox(kLoanCountWidth) - (balloon ? 1 : 0);
            lowest = low;
            break;
        case UnknownItem::Residual:
            low = 0;
            high = 5 * terms.count * terms.instalment;
            break;
        default: return noSolution(SolveStatus::NoSolution);  // not one of the five
        }
        if (!std::isfinite(high)) {
            outcome.status = SolveStatus::Overflow;
            return outcome;
        }
        // The search works on its own terms, so principal, count and advance payments
        // stand as they were unless the unknown is one of them.
        Search search(terms, loan.loanKind, loan.unknown);
        const SearchOutcome found = search.Run(low, high, highest, lowest);
        outcome.evaluations = search.Evaluations();
        if (found.status == SolveStatus::Overflow) {
            outcome.status = SolveStatus::Overflow;
            return outcome;
        }
        if (found.status != SolveStatus::Solved) return noSolution(found.status);
        x = found.x;
    }
    if (!StoreSolution(loan, x, balloon)) return noSolution(SolveStatus::NoSolution);
    outcome.status = SolveStatus::Solved;
    return outcome;
}

LoanSolveResult LoanSolver(const LoanCase& loan) {
    LoanSolveResult result;
    result.loan = loan;
    const LoanSolveOutcome outcome = SolveLoan(result.loan);
    result.status = outcome.status;
    result.evaluations = outcome.evaluations;
    return result;
}

bool LoanCanCalculate(const LoanCase& loan) {
    switch (loan.unknown) {
    case UnknownItem::Principal: return loan.paymentCount != 0 && loan.instalment != 0;
    case UnknownItem::Count: return loan.instalment != 0 && loan.principal != 0;
    case UnknownItem::Instalment: return loan.principal != 0 && loan.paymentCount != 0;
    default: return true;
    }
}

double LoanTotalInterest(const LoanCase& loan) {
    if (loan.loanKind != LoanKind::Lease) return loan.paymentCount * loan.instalment - loan.principal;
    const int balloonPayment = loan.balloon ? 1 : 0;
    return (loan.paymentCount - balloonPayment) * loan.instalment - loan.principal + loan.balloonAmount +
           loan.residual;
}

double ShownLoanTotalInterest(const LoanCase& loan) {
    const double total = std::round(LoanTotalInterest(loan) * 10000.0) / 10000.0;
    return total == 0 ? 0 : total;
}

}  // namespace kaltor
