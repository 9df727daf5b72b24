#pragma once
// Property versus shares as one definition: the fields of PropertySharesCase as its
// window and its case files ([PropertyShares]) take them, and its rules.
#include <string>
#include <vector>

#include "report/calculator.h"
#include "tax/propertyshares.h"
#include "tax/taxcoverage.h"

namespace kaltor {

// Calculated when a box is left, the year is chosen or Calculate is pressed. A
// percentage outside 0 to 100 is told (when its box is left, and by solve as a
// warning) and used as typed; the tax year must have annual tax scale 2 figures.
class PropertySharesCalculator : public Calculator<PropertySharesCase> {
public:
    std::string Section() const override { return "PropertyShares"; }
    std::string Summary() const override {
        return "a borrowed amount invested for a year in property or in franked shares, before and after tax";
    }
    const FieldTable<Case>& Fields() const override;

    // The years the window offers: those with annual tax figures, ascending.
    std::vector<int> Years(const TaxScaleCoverage& coverage) const;

    // A year not given is the newest covered; a dividend given is the user's own.
    Outcome Complete(Case& shares, const std::vector<std::string>& given, const SessionState& session) const override;
    // A dividend typed keeps its value when the yield or the amount changes; 0 makes it
    // follow the yield again.
    void Typed(Case& shares, const std::string& key, const SessionState&) const override;
    // The range of the four percentages, as a warning.
    Outcome Leave(const Case& shares, const std::string& key, const SessionState&) const override;
    Outcome Calculate(Case& shares, const SessionState& session) const override;
    // With the coverage the window read when it opened.
    Outcome Calculate(Case& shares, const SessionState& session, const TaxScaleCoverage& coverage) const;
};

const PropertySharesCalculator& PropertySharesRules();

}  // namespace kaltor
