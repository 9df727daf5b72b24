#pragma once
// "Sale of Leased Motor Vehicle" as one calculator: the field table of
// LeasedCarSaleCase and the rules its window and its case files share.
#include <optional>
#include <string>
#include <vector>

#include "leasing/carlimittable.h"
#include "leasing/leasedcarsale.h"
#include "report/calculator.h"

namespace kaltor {

class LeasedCarSaleCalculator : public Calculator<LeasedCarSaleCase> {
public:
    std::string Section() const override { return "LeasedCarSale"; }
    std::string Summary() const override {
        return "the assessable profit on the sale of a car bought from its lessor (least of actual profit, "
               "notional depreciation and deductible lease charges)";
    }
    const FieldTable<Case>& Fields() const override;

    // A case file that gives no luxury limit takes the limit of the income year of the
    // lease start, as the window fills its untouched box. Refused when no limit is known
    // for that year.
    Outcome Complete(Case& sale, const std::vector<std::string>& given, const SessionState& session) const override;
    // The dates checked, each valid one rewritten in the long form, then the four amounts.
    Outcome Calculate(Case& sale, const SessionState& session) const override;
    // Report mode 5 with its own copy of the case.
    Outcome PrepareReport(Case& sale, const SessionState& session, PreparedReport& report) const override;

    // The car limit of the income year of the lease start, from the program's table (the
    // latest published past its end). Nothing, with the reason in *why, when the lease
    // start is not a date, the table cannot be read or has no limit for that year.
    std::optional<CarLimitLookup> LuxuryLimitForLeaseStart(const Case& sale, const SessionState& session,
                                                           std::string* why = nullptr) const;
};

const LeasedCarSaleCalculator& LeasedCarSaleRules();

}  // namespace kaltor
