#pragma once
// "Column Adder" as one calculator: the field table of ColumnAdder (amount1 .. amount500,
// one per grid row) and the rules its window and its case files share.
#include <string>

#include "general/columnadder.h"
#include "report/calculator.h"

namespace kaltor {

class ColumnAdderCalculator : public Calculator<ColumnAdder> {
public:
    std::string Section() const override { return "ColumnAdder"; }
    std::string Summary() const override {
        return "an adding-machine tape: up to 500 amounts and their total";
    }
    const FieldTable<Case>& Fields() const override;
    // The total of the amounts (a hundredth of it with the implied decimal point).
    Outcome Calculate(Case& adder, const SessionState& session) const override;
    // Report mode 9 with its own copy of the tape.
    Outcome PrepareReport(Case& adder, const SessionState& session, PreparedReport& report) const override;
};

const ColumnAdderCalculator& ColumnAdderRules();

}  // namespace kaltor
