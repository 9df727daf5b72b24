#pragma once
// "Lease/Buy Comparison" as one calculator: the field table of LeaseBuyCase and the
// rules its window and its case files share. The window recalculates at every change;
// a case file and the report buttons take the case whole, with every range check.
#include <string>
#include <vector>

#include "leasing/leasebuy.h"
#include "report/calculator.h"

namespace kaltor {

class LeaseBuyCalculator : public Calculator<LeaseBuyCase> {
public:
    std::string Section() const override { return "LeaseBuy"; }
    std::string Summary() const override {
        return "paying cash, leasing and hire purchase compared after tax: present values and rates of return";
    }
    const FieldTable<Case>& Fields() const override;

    // No payments a year are taken as one, and the box shows it.
    void Typed(Case& leaseBuy, const std::string& key, const SessionState&) const override;
    // The range of a term, of the payments a year and of the five rates, as a box is left.
    Outcome Leave(const Case& leaseBuy, const std::string& key, const SessionState&) const override;
    // The check made while a box is typed: a term above 50 years stops the recalculation.
    Outcome CheckTyped(const Case& leaseBuy, const std::string& key) const;
    // What every change in the window runs: the schedules from the figures as they stand,
    // rates outside their range included (they are told when their box is left). No
    // results while the term or the payments a year cannot be calculated.
    void Recalculate(Case& leaseBuy) const;
    // Every range check in the order of the boxes, then the schedules.
    Outcome Calculate(Case& leaseBuy, const SessionState&) const override;
    // Report mode 10 with its own copy of the case.
    Outcome PrepareReport(Case& leaseBuy, const SessionState& session, PreparedReport& report) const override;
};

const LeaseBuyCalculator& LeaseBuyRules();

// The text the window shows and a case file prints for a result: a plain number, "N/A"
// for a rate of return that cannot be worked out.
std::string LeaseBuyAmountText(double value);

}  // namespace kaltor
