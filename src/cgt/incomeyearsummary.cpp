#include "cgt/incomeyearsummary.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <map>
#include <utility>

#include "cgt/parcelfigures.h"
#include "shell/numbers.h"

namespace kaltor {

namespace {

// Below half a cent a figure is nothing, and one choice of methods is no better than another.
constexpr double kUnderHalfACent = 0.005;
// Choices between indexation and the discount tried one by one up to this many parcels;
// past it, parcel by parcel from the best single choices (a register of that many parcels
// bought before 21 September 1999 and sold in one year is rare).
constexpr std::size_t kExhaustiveChoices = 20;

// An element of an asset's cost base indexed to the sale, or to the September 1999 quarter
// for a sale after it; never below the element's cost, and not indexed without a purchase
// CPI figure (a cost incurred at the sale).
double IndexedElement(const ParcelRow& row, long saleDate, double frozenCpi) {
    if (row.cpiPurchase <= 0) return row.cost;
    const double cpiSale = frozenCpi > 0 && saleDate > FrozenCpiDay() ? frozenCpi : row.cpiSale;
    const double indexed = Cents(row.cost * IndexationRatio(row.cpiPurchase, cpiSale));
    return indexed < row.cost ? row.cost : indexed;
}

// The assets of the register: each row with a code, except that the rows of a pooled code
// ("*" first) make one asset together.
std::vector<AssetOutcome> AssetsOf(const CgtRegister& reg) {
    std::vector<AssetOutcome> assets;
    std::map<std::string, std::size_t> pooled;
    for (std::size_t r = 0; r < reg.rows.size(); ++r) {
        const ParcelRow& row = reg.rows[r];
        if (row.code.empty()) continue;
        std::size_t at = assets.size();
        if (row.code.front() == '*') {
            const auto [found, added] = pooled.emplace(row.code, assets.size());
            at = found->second;
            if (added) assets.emplace_back();
        } else {
            assets.emplace_back();
        }
        AssetOutcome& asset = assets[at];
        if (asset.rows.empty()) {
            asset.code = row.code;
            asset.description = row.description;
        }
        asset.rows.push_back(r);
        if (row.purchaseDate != kNoDate && (asset.purchaseDate == kNoDate || row.purchaseDate < asset.purchaseDate))
            asset.purchaseDate = row.purchaseDate;
        asset.saleDate = std::max(asset.saleDate, row.saleDate);
        asset.cost += row.cost;
        asset.proceeds += row.salePrice;
    }
    return assets;
}

// What the losses make of the year: the net capital gain with nd gains outside the
// discount and dg discount gains before it, against losses of l in all.
double NetGain(double nd, double dg, double l, EntityType entity) {
    if (nd >= l) return nd - l + DiscountedProfit(dg, entity);
    const double left = dg - (l - nd);
    return left > 0 ? DiscountedProfit(left, entity) : 0;
}

// A parcel that may take indexation or the discount: x its indexed gain, y its gain on
// the cost before the discount (x < y).
struct Choice {
    std::size_t asset = 0;
    double x = 0;
    double y = 0;
};

// Which of the choices take indexation, so that the year's net capital gain is smallest;
// nd and dg are the gains the other parcels give.
std::vector<bool> BestChoices(const std::vector<Choice>& choices, double nd, double dg, double losses,
                              EntityType entity) {
    const std::size_t n = choices.size();
    std::vector<bool> indexed(n, false);
    double allDiscount = dg;
    for (const Choice& c : choices) allDiscount += c.y;
    if (n <= kExhaustiveChoices) {
        // Gray code: each step moves one parcel from one method to the other.
        double bestNet = NetGain(nd, allDiscount, losses, entity);
        std::uint32_t bestMask = 0;
        double ndNow = nd;
        double dgNow = allDiscount;
        std::uint32_t mask = 0;
        for (std::uint32_t step = 1; step < (std::uint32_t{1} << n); ++step) {
            const auto bit = static_cast<std::size_t>(std::countr_zero(step));
            mask ^= std::uint32_t{1} << bit;
            const Choice& c = choices[bit];
            if (mask & (std::uint32_t{1} << bit)) {
                ndNow += c.x;
                dgNow -= c.y;
            } else {
                ndNow -= c.x;
                dgNow += c.y;
            }
            const double net = NetGain(ndNow, dgNow, losses, entity);
            if (net < bestNet - kUnderHalfACent) {
                bestNet = net;
                bestMask = mask;
            }
        }
        for (std::size_t i = 0; i < n; ++i) indexed[i] = (bestMask >> i) & 1U;
        return indexed;
    }
    // Each parcel by itself first (indexation where it beats the discounted gain), then
    // the others in the order of what indexation takes off, each kept when it helps.
    double ndNow = nd;
    double dgNow = allDiscount;
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < n; ++i) {
        if (choices[i].x < DiscountedProfit(choices[i].y, entity) - kUnderHalfACent) {
            indexed[i] = true;
            ndNow += choices[i].x;
            dgNow -= choices[i].y;
        } else {
            order.push_back(i);
        }
    }
    std::stable_sort(order.begin(), order.end(), [&choices](std::size_t a, std::size_t b) {
        return choices[a].y - choices[a].x > choices[b].y - choices[b].x;
    });
    double net = NetGain(ndNow, dgNow, losses, entity);
    for (std::size_t i : order) {
        const double tried = NetGain(ndNow + choices[i].x, dgNow - choices[i].y, losses, entity);
        if (tried < net - kUnderHalfACent) {
            indexed[i] = true;
            ndNow += choices[i].x;
            dgNow -= choices[i].y;
            net = tried;
        }
    }
    return indexed;
}

// Takes up to amount from the gains in order; what each gain gave is added to its asset's
// lossApplied. Returns what was taken.
double TakeFrom(std::vector<AssetOutcome>& assets, const std::vector<std::size_t>& order,
                std::vector<double>& remaining, double amount) {
    double taken = 0;
    for (std::size_t i = 0; i < order.size() && amount - taken > kUnderHalfACent; ++i) {
        const std::size_t a = order[i];
        const double part = std::min(remaining[a], amount - taken);
        if (part <= 0) continue;
        remaining[a] = Cents(remaining[a] - part);
        assets[a].lossApplied = Cents(assets[a].lossApplied + part);
        taken = Cents(taken + part);
    }
    return taken;
}

}  // namespace

const char* GainMethodName(GainMethod method) {
    switch (method) {
    case GainMethod::Indexation: return "indexation";
    case GainMethod::Discount: return "discount";
    case GainMethod::Other: return "other";
    case GainMethod::Loss: return "loss";
    case GainMethod::Exempt: return "exempt";
    case GainMethod::Outside: break;
    }
    return "outside";
}

bool InIncomeYear(long day, int incomeYear) {
    if (day == kNoDate) return false;
    return day >= ParcelDayNumber({incomeYear - 1, 7, 1}) && day <= ParcelDayNumber({incomeYear, 6, 30});
}

long FrozenCpiDay() {
    static const long day = ParcelDayNumber({1999, 9, 30});
    return day;
}

double DiscountPercent(EntityType type) {
    switch (type) {
    case EntityType::Individual:
    case EntityType::Trust: return 50;
    case EntityType::SuperFund: return 100.0 / 3;
    case EntityType::Company: break;
    }
    return 0;
}

double WholeDollars(double amount) { return std::trunc(amount + (amount >= 0 ? 1e-7 : -1e-7)); }

IncomeYearSummary SummariseIncomeYear(const CgtRegister& reg, int incomeYear, double frozenCpi) {
    IncomeYearSummary summary;
    summary.incomeYear = incomeYear;
    summary.entityType = reg.entityType;
    summary.discountPercent = DiscountPercent(reg.entityType);
    summary.rowMethods.assign(reg.rows.size(), GainMethod::Outside);
    summary.rowGains.assign(reg.rows.size(), 0);

    std::vector<AssetOutcome>& assets = summary.assets;
    for (AssetOutcome& asset : AssetsOf(reg)) {
        if (InIncomeYear(asset.saleDate, incomeYear)) assets.push_back(std::move(asset));
    }

    std::vector<Choice> choices;
    double nd = 0;  // gains outside the discount
    double dg = 0;  // discount gains before the discount
    for (std::size_t a = 0; a < assets.size(); ++a) {
        AssetOutcome& asset = assets[a];
        asset.cost = Cents(asset.cost);
        asset.proceeds = Cents(asset.proceeds);
        asset.held = HeldTwelveMonths(asset.purchaseDate, asset.saleDate);
        const bool indexable = asset.held && asset.purchaseDate < DiscountStartDay();
        asset.indexedCost = 0;
        bool exempt = false;
        for (std::size_t r : asset.rows) {
            const ParcelRow& row = reg.rows[r];
            exempt = exempt || row.exempt;
            asset.indexedCost += indexable ? IndexedElement(row, asset.saleDate, frozenCpi) : row.cost;
        }
        asset.indexedCost = Cents(asset.indexedCost);
        asset.otherGain = Cents(asset.proceeds - asset.cost);
        if (exempt) {
            asset.method = GainMethod::Exempt;
            continue;
        }
        if (asset.proceeds < asset.cost) {
            asset.method = GainMethod::Loss;
            asset.gain = asset.otherGain;
            summary.currentYearLosses = Cents(summary.currentYearLosses - asset.gain);
            continue;
        }
        const bool discount = asset.held && summary.discountPercent > 0 && asset.saleDate >= DiscountStartDay();
        const bool indexed = indexable && asset.indexedCost > asset.cost;
        asset.indexedGain = indexed ? std::max(0.0, Cents(asset.proceeds - asset.indexedCost)) : 0;
        asset.gain = asset.otherGain;
        if (indexed && discount && asset.indexedGain < asset.otherGain) {
            choices.push_back({a, asset.indexedGain, asset.otherGain});
            continue;
        }
        if (indexed && asset.indexedGain < asset.otherGain) {
            asset.method = GainMethod::Indexation;
            asset.gain = asset.indexedGain;
        } else {
            asset.method = discount ? GainMethod::Discount : GainMethod::Other;
        }
        (asset.method == GainMethod::Discount ? dg : nd) += asset.gain;
    }

    double losses = summary.currentYearLosses;
    for (const PriorLoss& prior : reg.priorLosses) {
        if (prior.incomeYear < incomeYear && prior.amount > 0) {
            summary.priorLosses.push_back({prior.incomeYear, Cents(prior.amount), 0, Cents(prior.amount)});
            losses += Cents(prior.amount);
        }
    }
    const std::vector<bool> indexedChoice = BestChoices(choices, nd, dg, losses, reg.entityType);
    for (std::size_t i = 0; i < choices.size(); ++i) {
        AssetOutcome& asset = assets[choices[i].asset];
        asset.method = indexedChoice[i] ? GainMethod::Indexation : GainMethod::Discount;
        asset.gain = indexedChoice[i] ? choices[i].x : choices[i].y;
    }

    // The losses go against the "other" gains, then the indexed ones, then the discount
    // gains, each in register order.
    std::vector<std::size_t> order;
    std::vector<double> remaining(assets.size(), 0);
    for (GainMethod method : {GainMethod::Other, GainMethod::Indexation, GainMethod::Discount}) {
        for (std::size_t a = 0; a < assets.size(); ++a) {
            if (assets[a].method != method) continue;
            order.push_back(a);
            remaining[a] = assets[a].gain;
            summary.currentYearGains = Cents(summary.currentYearGains + assets[a].gain);
        }
    }
    summary.currentLossApplied = TakeFrom(assets, order, remaining, summary.currentYearLosses);
    for (PriorLossUse& prior : summary.priorLosses) {
        prior.applied = TakeFrom(assets, order, remaining, prior.available);
        prior.carried = Cents(prior.available - prior.applied);
    }
    for (std::size_t a : order) {
        (assets[a].method == GainMethod::Discount ? summary.discountAfterLosses
                                                  : summary.otherAfterLosses) += remaining[a];
    }
    summary.otherAfterLosses = Cents(summary.otherAfterLosses);
    summary.discountAfterLosses = Cents(summary.discountAfterLosses);
    const double discounted = DiscountedProfit(summary.discountAfterLosses, reg.entityType);
    summary.discountAmount = Cents(summary.discountAfterLosses - discounted);
    summary.netCapitalGain = Cents(summary.otherAfterLosses + discounted);
    double carried = summary.currentYearLosses - summary.currentLossApplied;
    for (const PriorLossUse& prior : summary.priorLosses) carried += prior.carried;
    summary.netLossCarriedForward = Cents(carried);

    for (const AssetOutcome& asset : assets) {
        for (std::size_t r : asset.rows) summary.rowMethods[r] = asset.method;
        summary.rowGains[asset.rows.front()] = asset.gain;
    }
    return summary;
}

}  // namespace kaltor
