#pragma once
// The income year's summary of a register: the capital gain or loss of every parcel sold
// in the year (1 July to 30 June), this year's and earlier years' losses taken from the
// gains, the discount by entity, and the figures the return takes: total current year
// capital gains (label H), the net capital gain (label A) and the net capital loss carried
// forward to later income years (label V).
//
// The order of the method statement: this year's capital losses, then earlier years' net
// capital losses in the order they were made, are taken from the gains that keep the net
// capital gain smallest (gains of the "other" method first, then indexed gains, then
// discount gains before their discount); then the remaining discount gains are reduced by
// the entity's discount percentage. For every parcel bought before 21 September 1999 and
// held 12 months, indexation or the discount is chosen so that the year's net capital gain
// as a whole is the smallest.
#include <cstddef>
#include <string>
#include <vector>

#include "cgt/cgtregister.h"

namespace kaltor {

enum class GainMethod { Indexation, Discount, Other, Loss, Exempt, Outside };

// "indexation", "discount", "other", "loss", "exempt", "outside".
const char* GainMethodName(GainMethod method);

// An asset sold in the year: one parcel, or the rows of a pooled code ("*" first), whose
// costs and proceeds are added together as the elements of one asset's cost base.
struct AssetOutcome {
    std::vector<std::size_t> rows;  // register rows, 0-based
    std::string code;
    std::string description;
    long purchaseDate = kNoDate;  // the earliest of its rows
    long saleDate = kNoDate;      // the latest of its rows
    double cost = 0;              // cost base, and reduced cost base (never indexed)
    double indexedCost = 0;       // with indexation frozen at the September 1999 quarter
    double proceeds = 0;
    bool held = false;  // a clear 12 months between its purchase and its sale
    GainMethod method = GainMethod::Outside;
    double gain = 0;         // the gain by its method before losses and the discount; a loss is negative
    double otherGain = 0;    // the gain on the plain cost (before any discount)
    double indexedGain = 0;  // the gain on the indexed cost; 0 when indexation does not apply
    double lossApplied = 0;  // this year's and earlier years' losses taken from its gain
};

// An earlier year's loss and what the year made of it.
struct PriorLossUse {
    int incomeYear = 0;
    double available = 0;
    double applied = 0;
    double carried = 0;
};

struct IncomeYearSummary {
    int incomeYear = 0;  // the year ending 30 June of incomeYear
    EntityType entityType = EntityType::Individual;
    double discountPercent = 0;        // 50, 33.33..., or 0 for a company
    std::vector<AssetOutcome> assets;  // sold in the year, in register order
    // Each register row's method; Outside for a row not sold in the year. A pooled
    // asset's rows all carry its method, and its gain is on its first row alone.
    std::vector<GainMethod> rowMethods;
    std::vector<double> rowGains;
    double currentYearGains = 0;   // label H: gains before losses and the discount
    double currentYearLosses = 0;  // this year's capital losses
    double currentLossApplied = 0;
    std::vector<PriorLossUse> priorLosses;  // earlier years, oldest first
    double otherAfterLosses = 0;            // non-discount gains left after the losses
    double discountAfterLosses = 0;         // discount gains left after the losses, before the discount
    double discountAmount = 0;              // taken off by the discount
    double netCapitalGain = 0;              // label A
    double netLossCarriedForward = 0;       // label V: this year's net capital loss and earlier losses left
};

// Income years run 1 July to 30 June; the year ending 30 June of incomeYear.
bool InIncomeYear(long day, int incomeYear);
// The income years a summary can be asked for, by the year they end in.
constexpr int kFirstIncomeYear = 1986;
constexpr int kLastIncomeYear = 2100;

// The last day of the September 1999 quarter: indexation stops at that quarter's CPI.
long FrozenCpiDay();

// The discount percentage of an entity: 50 for an individual or a trust, 33 1/3 for a
// complying super fund, 0 for a company.
double DiscountPercent(EntityType type);

// The summary of reg's income year. Earlier years' losses are reg.priorLosses of the years
// before incomeYear; later ones are left out. frozenCpi is the CPI figure of the September
// 1999 quarter, which takes the place of a later sale's CPI figure in the indexation; 0
// when it is not known, and the rows' own sale figures are used.
IncomeYearSummary SummariseIncomeYear(const CgtRegister& reg, int incomeYear, double frozenCpi);

// A figure as the return takes it: whole dollars, the cents dropped.
double WholeDollars(double amount);

}  // namespace kaltor
