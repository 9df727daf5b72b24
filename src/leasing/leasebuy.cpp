/*
 * Works out the lease-versus-buy comparison. CalculateLeaseBuy checks the term and payments a
 * year, then builds a cash, a lease and a hire purchase schedule of yearly rows in whole dollars,
 * and picks the option with the lowest positive total present value. Each schedule lists its
 * yearly payments and deductions, with each year's tax benefit taken from the previous year's
 * deduction. A closing row carries the last deduction's benefit, then Finish sums the columns and
 * derives a rate of return. The range checks are separate functions, so rates out of range still
 * give schedules when only the calculation is run.
 */
#include "leasing/leasebuy.h"

#include <cmath>

#include "shell/numbers.h"

namespace kaltor {

namespace {

// Every amount in a row passes through this, so column totals are sums of already rounded values.
double WholeDollars(double value) { return RoundedToStep(value, 1, 0); }

// Written as a negated range test so that a NaN rate counts as out of range too.
bool RateOutOfRange(double rate) { return !(rate >= 0 && rate <= 100); }

LeasingProblem Refused(const char* message, const char* field) { return {message, field}; }

// Only 0 is replaced; a negative count passes through and is left to the range checks to refuse.
short PaymentsPerYearUsed(short paymentsPerYear) { return paymentsPerYear == 0 ? short{1} : paymentsPerYear; }

// The discount factor of year k.
double Discount(double pvRate, int year) { return std::pow(1 + pvRate / 100, -year); }

// The payments of the first year: the initial payment takes the place of one periodic one.
double FirstYearPayment(double initial, double payment, int m) {
    // Example: m 12, payment 500 and initial 1000 give 11 x 500 + 1000 = 6500; with no initial
    // payment, 12 x 500 = 6000.
    return WholeDollars((initial > 0 ? m - 1 : m) * payment + initial);
}

// The residual flag is not summed, so the totals row stays an ordinary row.
void AddTo(LeaseBuyRow& sum, const LeaseBuyRow& row) {
    sum.payment += row.payment;
    sum.interest += row.interest;
    sum.depreciation += row.depreciation;
    sum.taxDeduction += row.taxDeduction;
    sum.taxBenefit += row.taxBenefit;
    sum.netCashEffect += row.netCashEffect;
    sum.presentValue += row.presentValue;
}

// The closing row: the tax benefit of the last year's deductions, received a year late.
LeaseBuyRow ClosingRow(double lastDeduction, double taxRate, double pvRate, int term) {
    LeaseBuyRow row;
    // Example: a last deduction of 10000 at 47% gives 4700, entered as a negative net cash effect
    // because it lowers the cost, and discounted over T + 1 years.
    row.taxBenefit = WholeDollars(lastDeduction * taxRate / 100);
    row.netCashEffect = -row.taxBenefit;
    row.presentValue = WholeDollars(row.netCashEffect * Discount(pvRate, term + 1));
    return row;
}

// Must run after every row, the closing row included, has been pushed; the rate compares the price
// with the summed present value over term x m periods.
void Finish(LeaseBuySchedule& schedule, double price, int payments, int m) {
    for (const LeaseBuyRow& row : schedule.rows) AddTo(schedule.totals, row);
    schedule.rateOfReturn = LeaseBuyRateOfReturn(price, schedule.totals.presentValue, payments, m);
}

LeaseBuySchedule CashSchedule(const LeaseBuyCase& c, int term, int m) {
    const double t = c.taxRate;
    const double price = c.purchasePrice;
    // The after-tax return lost on the cash each year, to the cent: price 30000, tax 47 and
    // opportunityCost 10 give 0.53 x 30000 x 0.10 = 1590. It is already after tax, so taxDeduction
    // holds only depreciation.
    const double forgone = Cents((1 - t / 100) * price * c.opportunityCost / 100);
    const std::vector<double> depreciation =
        LeaseBuyDepreciation(price, c.depreciationLimit, c.cashDepRate, c.cashDepType, term);

    LeaseBuySchedule schedule;
    // Year 0: the price is paid at once, so its present value is the price undiscounted.
    LeaseBuyRow first;
    first.payment = price;
    first.netCashEffect = price;
    first.presentValue = price;
    schedule.rows.push_back(first);
    double previousDeduction = 0;
    for (int year = 1; year <= term; ++year) {
        LeaseBuyRow row;
        row.interest = forgone;
        // depreciation has exactly term entries, so year - 1 is always a valid index.
        row.depreciation = depreciation[static_cast<std::size_t>(year - 1)];
        row.taxDeduction = row.depreciation;
        // Tax lags a year: year 1 gets no benefit, and year k gets the tax on year k - 1's
        // deduction; the last year's deduction goes to the closing row.
        row.taxBenefit = year == 1 ? 0 : WholeDollars(previousDeduction * t / 100);
        row.netCashEffect = forgone - row.taxBenefit;
        // Example: pvRate 10 in year 2 multiplies the net cash effect by 1/1.21, about 0.8264.
        row.presentValue = WholeDollars(row.netCashEffect * Discount(c.pvRate, year));
        previousDeduction = row.taxDeduction;
        schedule.rows.push_back(row);
    }
    schedule.rows.push_back(ClosingRow(previousDeduction, t, c.pvRate, term));
    Finish(schedule, price, term * m, m);
    return schedule;
}

LeaseBuySchedule LeaseSchedule(const LeaseBuyCase& c, int term, int m) {
    const double t = c.taxRate;
    const double residual = c.leaseResidual;
    LeaseBuySchedule schedule;
    schedule.periodicPayment = LeaseBuyPeriodicPayment(c.purchasePrice, c.leaseInitial, residual, c.leaseRate, m,
                                                       term, c.paymentType);
    const double p = schedule.periodicPayment;
    double previousDeduction = 0;
    for (int year = 1; year <= term; ++year) {
        LeaseBuyRow row;
        row.payment = year == 1 ? FirstYearPayment(c.leaseInitial, p, m) : WholeDollars(m * p);
        // Rentals are deductible in full; the lease rows have no interest or depreciation.
        row.taxDeduction = row.payment;
        row.taxBenefit = year == 1 ? 0 : WholeDollars(previousDeduction * t / 100);
        row.netCashEffect = row.payment - row.taxBenefit;
        row.presentValue = WholeDollars(row.netCashEffect * Discount(c.pvRate, year));
        previousDeduction = row.taxDeduction;
        schedule.rows.push_back(row);
    }
    if (residual > 0) {
        LeaseBuyRow row;
        row.residual = true;
        row.payment = residual;
        row.netCashEffect = residual;
        // The residual falls at the end of the term, discounted over T years, and is not
        // deductible, so its tax columns stay 0.
        row.presentValue = WholeDollars(residual * Discount(c.pvRate, term));
        schedule.rows.push_back(row);
    }
    // The last year's rentals are deductible like every other year's, so their benefit
    // follows a year later (a one-year lease would otherwise never get one).
    schedule.rows.push_back(ClosingRow(previousDeduction, t, c.pvRate, term));
    Finish(schedule, c.purchasePrice, term * m, m);
    return schedule;
}

LeaseBuySchedule HirePurchaseSchedule(const LeaseBuyCase& c, int term, int m) {
    const double t = c.taxRate;
    const double residual = c.hpResidual;
    LeaseBuySchedule schedule;
    schedule.periodicPayment =
        LeaseBuyPeriodicPayment(c.purchasePrice, c.hpInitial, residual, c.hpRate, m, term, c.paymentType);
    const double p = schedule.periodicPayment;
    // Needs the periodic payment just worked out, so it must follow LeaseBuyPeriodicPayment.
    const std::vector<double> interest = HirePurchaseInterestByYear(
        c.purchasePrice, c.hpInitial, residual, p, c.hpRate, m, term, c.paymentType, c.hpRuleOf78);
    const std::vector<double> depreciation =
        LeaseBuyDepreciation(c.purchasePrice, c.depreciationLimit, c.hpDepRate, c.hpDepType, term);
    double previousDeduction = 0;
    for (int year = 1; year <= term; ++year) {
        const auto index = static_cast<std::size_t>(year - 1);
        LeaseBuyRow row;
        row.payment = year == 1 ? FirstYearPayment(c.hpInitial, p, m) : WholeDollars(m * p);
        row.interest = interest[index];
        row.depreciation = depreciation[index];
        // Depreciation and the interest part of the instalments are deductible; the capital part
        // is not.
        row.taxDeduction = row.depreciation + row.interest;
        row.taxBenefit = year == 1 ? 0 : WholeDollars(previousDeduction * t / 100);
        row.netCashEffect = row.payment - row.taxBenefit;
        row.presentValue = WholeDollars(row.netCashEffect * Discount(c.pvRate, year));
        previousDeduction = row.taxDeduction;
        schedule.rows.push_back(row);
    }
    if (residual > 0) {
        LeaseBuyRow row;
        row.residual = true;
        row.payment = residual;
        row.netCashEffect = residual;
        // Discounted over T + 1 years here, one year more than the lease residual.
        row.presentValue = WholeDollars(residual * Discount(c.pvRate, term + 1));
        schedule.rows.push_back(row);
    }
    schedule.rows.push_back(ClosingRow(previousDeduction, t, c.pvRate, term));
    Finish(schedule, c.purchasePrice, term * m, m);
    return schedule;
}

}  // namespace

void NormaliseLeaseBuy(LeaseBuyCase& leaseBuy) {
    leaseBuy.title = Trim(leaseBuy.title);
    // The cut comes after trimming, so leading blanks do not use up any of the 80 characters.
    if (leaseBuy.title.size() > kLeaseBuyTitleLength) leaseBuy.title.resize(kLeaseBuyTitleLength);
    leaseBuy.paymentsPerYear = PaymentsPerYearUsed(leaseBuy.paymentsPerYear);
}

std::optional<LeasingProblem> CheckLeaseBuyTermTyped(short termYears) {
    // Only the upper bound is tested; a term below 1 is left to the check made on leaving the box.
    if (termYears > kLeaseBuyMaxTerm) return Refused(kLeaseBuyTermTooLongText, "termYears");
    return std::nullopt;
}

std::optional<LeasingProblem> CheckLeaseBuyField(const LeaseBuyCase& leaseBuy, std::string_view field) {
    // The problem is reported under the field name that was asked for.
    const auto rate = [&field](double value) -> std::optional<LeasingProblem> {
        if (RateOutOfRange(value)) return LeasingProblem{kLeaseBuyRateRangeText, std::string(field)};
        return std::nullopt;
    };
    if (field == "termYears") {
        // Any term outside 1 to 50 gives the too-short text here; CheckLeaseBuy runs
        // CheckLeaseBuyTermTyped first, so a term above 50 gets the too-long text instead.
        if (leaseBuy.termYears < 1 || leaseBuy.termYears > kLeaseBuyMaxTerm)
            return Refused(kLeaseBuyTermTooShortText, "termYears");
        return std::nullopt;
    }
    if (field == "paymentsPerYear") {
        // Tested as used, so 0 passes as 1 and only negatives and values above 52 are refused.
        const short m = PaymentsPerYearUsed(leaseBuy.paymentsPerYear);
        if (m < 1 || m > kLeaseBuyMaxPaymentsPerYear) return Refused(kLeaseBuyPaymentsPerYearText, "paymentsPerYear");
        return std::nullopt;
    }
    if (field == "taxRate") return rate(leaseBuy.taxRate);
    if (field == "cashDepRate") return rate(leaseBuy.cashDepRate);
    if (field == "hpDepRate") return rate(leaseBuy.hpDepRate);
    if (field == "pvRate") return rate(leaseBuy.pvRate);
    if (field == "opportunityCost") return rate(leaseBuy.opportunityCost);
    // leaseRate, hpRate and the dollar amounts have no check, so they are never refused.
    return std::nullopt;
}

std::optional<LeasingProblem> CheckLeaseBuy(const LeaseBuyCase& leaseBuy) {
    // This order decides which problem is reported when several are wrong: the rates first, then
    // the term, payments a year and depreciation rates.
    for (const char* field : {"pvRate", "taxRate", "opportunityCost"}) {
        if (auto problem = CheckLeaseBuyField(leaseBuy, field)) return problem;
    }
    if (auto problem = CheckLeaseBuyTermTyped(leaseBuy.termYears)) return problem;
    for (const char* field : {"termYears", "paymentsPerYear", "cashDepRate", "hpDepRate"}) {
        if (auto problem = CheckLeaseBuyField(leaseBuy, field)) return problem;
    }
    return std::nullopt;
}

std::vector<double> LeaseBuyDepreciation(double price, double limit, double ratePercent, DepreciationType type,
                                         int years) {
    std::vector<double> byYear;
    double writtenDown = price;
    double sofar = 0;
    for (int year = 1; year <= years; ++year) {
        // With a limit set, the base is the written-down value capped at the limit. Example: price
        // 60000, limit 57466, 25% diminishing value: year 1 takes 25% of 57466, 14366.50, leaving
        // 45633.50; that is below the limit, so year 2 takes 25% of it.
        const double base = limit != 0 && writtenDown > limit ? limit : writtenDown;
        double depreciation = base * ratePercent / 100;
        // The cap compares the unrounded running total with the price: prime cost at 25% of 10000
        // over 5 years gives 2500 four times and 0 in year 5.
        if (sofar + depreciation > price) depreciation = price - sofar;
        sofar += depreciation;
        // Prime cost leaves writtenDown at the price, so every year takes the same base.
        if (type == DepreciationType::DiminishingValue) writtenDown -= depreciation;
        byYear.push_back(WholeDollars(depreciation));
    }
    return byYear;
}

double LeaseBuyPeriodicPayment(double price, double initial, double residual, double ratePercent,
                               int paymentsPerYear, int termYears, LeaseBuyPaymentType type) {
    // i is the rate per period and n the number of periods; an initial payment replaces one
    // periodic payment, so count is then n - 1.
    const double i = ratePercent / (paymentsPerYear * 100.0);
    const int n = termYears * paymentsPerYear;
    const int count = initial > 0 ? n - 1 : n;
    const int s = type == LeaseBuyPaymentType::Advance ? 1 : 0;
    // With no payment left after the initial one the annuity factor is 0 in exact
    // arithmetic; in floating point it would be a tiny remainder that blows up the division.
    if (!(i > 0) || count <= 0) return 0;
    // The amount to finance: the price less the initial payment, less the residual discounted over
    // count periods.
    const double amount = (price - initial) - residual * std::pow(1 + i, -count);
    // The annuity factor: for arrears (s 0), the present value of count payments; for advance (s
    // 1), one payment now plus count - 1 discounted ones. Example: 12000 at 12% a year in 12
    // arrears payments: i 0.01, factor (1 - 1.01^-12)/0.01 = 11.2551, payment 1066.19.
    const double factor = s + (1 - std::pow(1 + i, s - count)) / i;
    if (!(factor > 0)) return 0;
    const double payment = Cents(amount / factor);
    // A non-finite payment is given as 0, like the other cases with no payment.
    return std::isfinite(payment) ? payment : 0;
}

std::vector<double> HirePurchaseInterestByYear(double price, double initial, double residual, double payment,
                                               double ratePercent, int paymentsPerYear, int termYears,
                                               LeaseBuyPaymentType type, bool ruleOf78) {
    // One zero entry a year, returned unchanged whenever there is no interest to spread.
    std::vector<double> byYear(static_cast<std::size_t>(termYears > 0 ? termYears : 0), 0.0);
    const int m = paymentsPerYear;
    const int n = termYears * m;
    const int count = initial > 0 ? n - 1 : n;
    const double i = ratePercent / (m * 100.0);
    // Without a rate there is no periodic payment and so no interest: the charges
    // p x N - P + F + B would otherwise come out negative under the Rule of 78.
    if (!(i > 0)) return byYear;

    if (ruleOf78) {
        if (count <= 0) return byYear;
        // The total finance charge: everything paid (count instalments, the initial payment and
        // the residual) less the price.
        const double charges = payment * count - price + residual + initial;
        // The sum of the digits 1 to count, 78 for 12 instalments. Instalment k takes (count - k +
        // 1)/digits of the charges, so the first of 12 takes 12/78 and the last 1/78.
        const double digits = static_cast<double>(count) * (count + 1) / 2;
        int instalment = 1;
        for (int year = 1; year <= termYears; ++year) {
            // In year 1 the initial payment stands in for one instalment, so that year holds m - 1
            // of them.
            const int inYear = year == 1 && initial > 0 ? m - 1 : m;
            double sum = 0;
            for (int k = 0; k < inYear && instalment <= count; ++k, ++instalment)
                sum += charges * (count - instalment + 1) / digits;
            byYear[static_cast<std::size_t>(year - 1)] = WholeDollars(sum);
        }
        return byYear;
    }

    const bool advance = type == LeaseBuyPaymentType::Advance;
    double balance = price - initial;
    for (int year = 1; year <= termYears; ++year) {
        double sum = 0;
        for (int period = 0; period < m; ++period) {
            // Paid in advance, the first payment falls before any interest has run. Every other
            // period charges interest on the balance, and the payment less that interest reduces
            // the balance.
            const double interest = year == 1 && period == 0 && advance ? 0 : balance * i;
            sum += interest;
            balance -= payment - interest;
        }
        // In advance the last payment falls a period before the end, so the balance left earns one
        // more period's interest, counted in the last year.
        if (year == termYears && advance) sum += balance * i;
        byYear[static_cast<std::size_t>(year - 1)] = WholeDollars(sum);
    }
    return byYear;
}

std::optional<double> LeaseBuyRateOfReturn(double price, double totalPresentValue, int payments,
                                           int paymentsPerYear) {
    if (!std::isfinite(totalPresentValue) || !std::isfinite(price)) return std::nullopt;
    // No logarithm of a total that is not positive.
    if (totalPresentValue <= 0) return std::nullopt;
    // The test on the total comes first, so a price of 0 with a total of 0 gives nothing rather
    // than 0.
    if (price == 0 || payments == 0) return 0.0;
    if (price < 0) return std::nullopt;
    // The per-period growth (price / total)^(1/payments), taken through logarithms. Example: price
    // 30000, total 27000, 60 payments, m 12: (30000/27000)^(1/60) - 1 = 0.0017576, x 1200 = 2.11
    // percent.
    const double growth = std::exp((std::log(price) - std::log(totalPresentValue)) / payments);
    const double rate = Cents((growth - 1) * 100 * paymentsPerYear);
    if (!std::isfinite(rate)) return std::nullopt;
    return rate;
}

LeaseBuyOption BestLeaseBuyOption(double cashTotal, double leaseTotal, double hirePurchaseTotal) {
    // A total beyond the range of numbers is no candidate either.
    const auto positive = [](double total) { return std::isfinite(total) && total > 0; };
    // A cash total that is not positive leaves no option marked, whatever the other totals are.
    if (!positive(cashTotal)) return LeaseBuyOption::None;
    LeaseBuyOption best = LeaseBuyOption::Cash;
    double lowest = cashTotal;
    // Strict comparisons keep the earlier option on a tie: cash before lease before hire purchase.
    if (positive(leaseTotal) && leaseTotal < lowest) {
        best = LeaseBuyOption::Lease;
        lowest = leaseTotal;
    }
    if (positive(hirePurchaseTotal) && hirePurchaseTotal < lowest) best = LeaseBuyOption::HirePurchase;
    return best;
}

std::optional<LeaseBuyResult> CalculateLeaseBuy(const LeaseBuyCase& leaseBuy) {
    const short m = PaymentsPerYearUsed(leaseBuy.paymentsPerYear);
    const short term = leaseBuy.termYears;
    // The schedules index depreciation and interest by year, so the term and m are checked here
    // even without CheckLeaseBuy; the rates are not.
    if (term < 1 || term > kLeaseBuyMaxTerm || m < 1 || m > kLeaseBuyMaxPaymentsPerYear) return std::nullopt;
    LeaseBuyResult result;
    result.paymentsPerYear = m;
    result.cash = CashSchedule(leaseBuy, term, m);
    result.lease = LeaseSchedule(leaseBuy, term, m);
    result.hirePurchase = HirePurchaseSchedule(leaseBuy, term, m);
    result.best = BestLeaseBuyOption(result.cash.totals.presentValue, result.lease.totals.presentValue,
                                     result.hirePurchase.totals.presentValue);
    return result;
}

std::string LeaseBuyOptionKey(LeaseBuyOption option) {
    switch (option) {
    case LeaseBuyOption::Cash: return "cash";
    case LeaseBuyOption::Lease: return "lease";
    case LeaseBuyOption::HirePurchase: return "hp";
    // Goes on to the text after the switch, which any value outside the enumerators also reaches.
    case LeaseBuyOption::None: break;
    }
    return "none";
}

std::string LeaseBuyRateText(const std::optional<double>& rate) { return rate ? PlainNumber(*rate) : "N/A"; }

}  // namespace kaltor
