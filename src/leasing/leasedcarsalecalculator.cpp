/*
 * Connects the leased car sale case to the calculator framework. A static field table describes
 * each input box and each result column. LuxuryLimitForLeaseStart looks up the car limit for the
 * income year of the lease start in the car limit file. Complete uses that lookup to fill
 * luxuryLimit only when it was not given. Calculate normalises the dates, runs the checks and
 * stores a fresh result. PrepareReport runs Calculate first and gives the report factory a copy of
 * the updated case.
 */
#include "leasing/leasedcarsalecalculator.h"

#include <algorithm>
#include <memory>

#include "leasing/leasedcarsalereport.h"
#include "shell/startup.h"

namespace kaltor {

namespace {

template <class Get>
std::string ResultText(const LeasedCarSaleCase& c, Get get) {
    // A result column shows empty text until a calculation has succeeded.
    return c.result ? get(*c.result) : std::string();
}

bool Given(const std::vector<std::string>& given, const char* key) {
    // A key counts as given only when it matches an entry exactly.
    return std::find(given.begin(), given.end(), key) != given.end();
}

}  // namespace

const FieldTable<LeasedCarSaleCase>& LeasedCarSaleCalculator::Fields() const {
    using F = LeasedCarSaleCase;
    using R = LeasedCarSaleResult;
    // The table is built once, on the first call, and shared after that.
    static const FieldTable<F> fields = [] {
        // A number box takes a new value only while its text is a number.
        const auto amount = [](const char* key, int width, const char* meaning) {
            // blankKeeps is set, so a blank number box leaves its value unchanged.
            return FieldSpec{.key = key, .type = FieldType::Number, .width = width, .keyKind = KeyKind::Decimal,
                             .defaultText = "0", .meaning = meaning, .blankKeeps = true};
        };
        const auto date = [](const char* key, int width, const char* meaning) {
            return FieldSpec{.key = key, .type = FieldType::Date, .width = width, .keyKind = KeyKind::Date,
                             .meaning = meaning};
        };
        return FieldTable<F>{
            MemberField({.key = "heading",
                         .type = FieldType::Text,
                         .width = 55,
                         .keyKind = KeyKind::Text,
                         .meaning = "report heading: the lease details printed in the report"},
                        &F::heading),
            MemberField(amount("originalCost", 10, "original cost price of the car, dollars"), &F::originalCost),
            MemberField(date("lessorAcquired", 10, "date the lessor acquired the car"), &F::lessorAcquired),
            MemberField(amount("costFromLessor", 10, "what the lessee paid the lessor for the car, dollars"),
                        &F::costFromLessor),
            MemberField(amount("salesPrice", 10, "final sales price, dollars"), &F::salesPrice),
            MemberField({.key = "paymentCount",
                         .type = FieldType::Count,
                         .width = 3,
                         .keyKind = KeyKind::Whole,
                         .defaultText = "0",
                         .meaning = "number of lease payments",
                         .blankKeeps = true},
                        &F::paymentCount),
            MemberField(amount("payment", 10, "each lease payment, dollars"), &F::payment),
            MemberField(date("leaseStart", 12, "lease start date"), &F::leaseStart),
            MemberField(date("leaseEnd", 12, "lease end date"), &F::leaseEnd),
            MemberField(amount("businessUse", 5, "business use, percent"), &F::businessUse),
            MemberField(amount("capitalExpenditure", 10, "capital expenditure on the car, dollars"),
                        &F::capitalExpenditure),
            MemberField({.key = "luxuryLimit",
                         .type = FieldType::Number,
                         .width = 10,
                         .keyKind = KeyKind::Decimal,
                         .defaultText = "by leaseStart",
                         .meaning = "car (luxury) limit that applies, dollars; default: the limit of the income year "
                                    "of leaseStart (CARLIMIT.CSV)",
                         .derived = true,
                         .blankKeeps = true},
                        &F::luxuryLimit),
            MemberField(date("transferDate", 12, "date of transfer to the lessee"), &F::transferDate),
            ResultField<F>(
                "actualProfit",
                "[B] actual profit: sales price - cost from lessor - capital expenditure, dollars "
                "(written by solve)",
                [](const F& c) { return ResultText(c, [](const R& r) { return FieldNumberText(r.actualProfit); }); }),
            ResultField<F>("notionalDepreciation",
                           "[A] notional depreciation over the lease, dollars (written by solve)",
                           [](const F& c) {
                               return ResultText(c, [](const R& r) { return FieldNumberText(r.notionalDepreciation); });
                           }),
            ResultField<F>("deductibleLeaseCharges",
                           "[C] deductible lease charges: payments x business use, whole dollars (written by solve)",
                           [](const F& c) {
                               return ResultText(c,
                                                 [](const R& r) { return FieldNumberText(r.deductibleLeaseCharges); });
                           }),
            NotApplicableWhen("the least of [A], [B] and [C] is below 0: there is no assessable profit",
                              ResultField<F>("assessableProfit",
                                             "the least of [A], [B] and [C], dollars; N/A when it is below 0 "
                                             "(written by solve)",
                                             [](const F& c) {
                                                 return ResultText(c, [](const R& r) {
                                                     return r.assessableProfit ? FieldNumberText(*r.assessableProfit)
                                                                               : std::string("N/A");
                                                 });
                                             })),
        };
    }();
    // Every call returns the same static table.
    return fields;
}

std::optional<CarLimitLookup> LeasedCarSaleCalculator::LuxuryLimitForLeaseStart(const Case& sale,
                                                                                const SessionState& session,
                                                                                std::string* why) const {
    // The reason is written only when the caller asked for one, and the result is always empty.
    const auto fail = [why](std::string reason) -> std::optional<CarLimitLookup> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    // The date is both checked and parsed, and either failure gives the same reason.
    if (!IsValidDate(sale.leaseStart, session.dates)) return fail("the lease start is not a date");
    const auto start = ParseDate(NormaliseDate(sale.leaseStart, session.dates), session.dates);
    if (!start) return fail("the lease start is not a date");
    std::string error;
    // The limit file is loaded again on every lookup.
    const auto table = CarLimitTable::Load(CarLimitFilePath(DataFoldersOf(session)), &error);
    if (!table) return fail("the car limits cannot be read: " + error);
    const auto found = table->LimitForDate(*start);
    if (!found) {
        // The message names the income year by the year its 30 June falls in.
        return fail("no car limit is known for the income year of the lease start (the year ending 30/06/" +
                    std::to_string(IncomeYearOf(*start)) + ")");
    }
    return found;
}

Outcome LeasedCarSaleCalculator::Complete(Case& sale, const std::vector<std::string>& given,
                                          const SessionState& session) const {
    // Without a lease start the calculation itself says what is wrong.
    if (Given(given, "luxuryLimit") || !IsValidDate(sale.leaseStart, session.dates)) return std::nullopt;
    std::string why;
    const auto found = LuxuryLimitForLeaseStart(sale, session, &why);
    // The refusal points at luxuryLimit and tells the user to give it.
    if (!found) return Problem::Refusal("luxuryLimit: " + why + "; give luxuryLimit", "luxuryLimit");
    // Only the limit found in the file is copied into the case.
    sale.luxuryLimit = found->limit;
    return std::nullopt;
}

Outcome LeasedCarSaleCalculator::Calculate(Case& sale, const SessionState& session) const {
    // Valid dates are rewritten first, so both the check and the stored case use the long form.
    NormaliseLeasedCarSaleDates(sale, session.dates);
    // The earlier results stay as they were when a check fails.
    if (const auto problem = CheckLeasedCarSale(sale, session.dates)) {
        return Problem::Refusal(problem->message, problem->field);
    }
    // The checks above have passed, so the case receives a new result.
    sale.result = CalculateLeasedCarSale(sale, session.dates);
    return std::nullopt;
}

Outcome LeasedCarSaleCalculator::PrepareReport(Case& sale, const SessionState& session,
                                               PreparedReport& report) const {
    // Calculating first means the report gets normalised dates and a current result, and a refused
    // case never reaches the report.
    if (Outcome outcome = Calculate(sale, session)) return outcome;
    report = {kLeasedCarSaleReportMode, kLeasedCarSaleReportWidth,
              [sale] { return std::make_unique<LeasedCarSaleReport>(sale); }};
    return std::nullopt;
}

const LeasedCarSaleCalculator& LeasedCarSaleRules() {
    // One shared instance, created on first use.
    static const LeasedCarSaleCalculator rules;
    return rules;
}

}  // namespace kaltor
