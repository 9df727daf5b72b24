/*
 * Binds AllocatedPension to the calculator framework. The field table tells the window and case
 * files how each member is read and shown, and Complete supplies the commencement date a case
 * leaves out. Calculate runs CalculateAllocatedPension, and PrepareReport calculates before
 * handing over a report factory. All state lives in the case passed in; the calculator object
 * holds none.
 */
#include "general/allocatedpensioncalculator.h"

#include <algorithm>
#include <memory>

namespace kaltor {

namespace {

// The commencement date a new case starts with.
constexpr CivilDate kDefaultCommencement{2001, 7, 1};

}  // namespace

const FieldTable<AllocatedPension>& AllocatedPensionCalculator::Fields() const {
    using F = AllocatedPension;
    // Built once, on the first call, and returned to every caller after that.
    static const FieldTable<F> fields = [] {
        const auto plain = [](double value) { return FieldNumberText(value); };
        return FieldTable<F>{
            // A number box takes a new value only while its whole text is a number.
            MemberField({.key = "balance", .type = FieldType::Number, .width = 10, .keyKind = KeyKind::Decimal,
                         .defaultText = "0", .meaning = "account balance, dollars", .blankKeeps = true},
                        &F::balance),
            MemberField({.key = "age", .type = FieldType::Count, .width = 3, .step = 1, .keyKind = KeyKind::Whole,
                         .defaultText = "65",
                         .meaning = "age of the pensioner in whole years (20 and under share a row, so do 100 and "
                                    "over)",
                         .blankKeeps = true},
                        &F::age),
            MemberField({.key = "commencementDate", .type = FieldType::Date, .width = 12, .keyKind = KeyKind::Date,
                         .defaultText = "01/07/2001",
                         .meaning = "date of the first payment: picks the table (before 2006 or from 2006) and "
                                    "pro-rates the first tax year's limits",
                         .derived = true},
                        &F::commencementDate),
            ResultField<F>("minFactor", "minimum pension valuation factor of the age, to 0.1 (written by solve)",
                           [plain](const F& c) { return plain(c.minFactor); }),
            ResultField<F>("maxFactor", "maximum pension valuation factor of the age, to 0.1 (written by solve)",
                           [plain](const F& c) { return plain(c.maxFactor); }),
            ResultField<F>("minPayment",
                           "date factor x balance / minFactor, to the nearest 10 dollars (written by solve)",
                           [plain](const F& c) { return plain(c.minPayment); }),
            ResultField<F>("maxPayment",
                           "date factor x balance / maxFactor, to the nearest 10 dollars (written by solve)",
                           [plain](const F& c) { return plain(c.maxPayment); }),
        };
    }();
    return fields;
}

Outcome AllocatedPensionCalculator::Complete(Case& pension, const std::vector<std::string>& given,
                                             const SessionState& session) const {
    // A fixed "01/07/2001" would read as 7 January in a month-first session.
    if (std::find(given.begin(), given.end(), "commencementDate") == given.end()) {
        // With no long mask set, the default is written day first, as 01/07/2001.
        const std::string& mask = session.dates.longMask;
        pension.commencementDate = FormatDate(kDefaultCommencement, mask.empty() ? "dd/mm/yyyy" : mask);
    }
    // Completion has no failing step, so it never returns a problem.
    return std::nullopt;
}

Outcome AllocatedPensionCalculator::Calculate(Case& pension, const SessionState& session) const {
    return OutcomeOf(CalculateAllocatedPension(pension, session.dates));
}

Outcome AllocatedPensionCalculator::PrepareReport(Case& pension, const SessionState& session,
                                                  PreparedReport& report) const {
    // Calculating first means the report shows results for the case as it now stands, and a
    // refused case yields no report.
    if (Outcome outcome = Calculate(pension, session)) return outcome;
    // The factory captures the calculated case by value, so later edits to the caller's case do
    // not reach a report built from it.
    report = {kAllocatedPensionReportMode, kAllocatedPensionReportWidth,
              [pension] { return std::make_unique<AllocatedPensionReport>(pension); }};
    return std::nullopt;
}

const AllocatedPensionCalculator& AllocatedPensionRules() {
    // One shared instance, created on first use; the class has no data members of its own.
    static const AllocatedPensionCalculator rules;
    return rules;
}

}  // namespace kaltor
