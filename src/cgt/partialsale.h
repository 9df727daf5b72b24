#pragma once
// Selling part of a holding: N shares of a code sold on a date are taken from the
// holding's unsold parcels by a chosen method; a parcel sold in part is split into a sold
// row and an unsold row whose cost adds back to the parcel's to the cent.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "cgt/cgtregister.h"
#include "cgt/cpitable.h"

namespace kaltor {

enum class SaleMethod {
    FirstInFirstOut = 0,
    LastInFirstOut = 1,
    HighestCostFirst = 2,
    SmallestGain = 3,  // the parcels that give the smallest net capital gain
    Chosen = 4,        // the parcels the user picks, in the order picked
};

// "First in, first out", ... in SaleMethod order; the window's list shows these.
const char* SaleMethodName(SaleMethod method);
// The method of kaltor-cli's --method word (fifo, lifo, highest, minimise); none for
// another word. Chosen has no word: a file of trades cannot pick parcels.
std::optional<SaleMethod> SaleMethodOfWord(const std::string& word);

struct PartSale {
    std::string code;
    long saleDate = kNoDate;
    double quantity = 0;
    // What the shares sold bring in, brokerage already taken off. For a sale given as a
    // price a share: quantity x price - brokerage.
    double proceeds = 0;
    SaleMethod method = SaleMethod::FirstInFirstOut;
    // For Chosen: the 0-based register rows to take from, in order.
    std::vector<std::size_t> chosenRows;
};

// One parcel the sale took shares from, as the register holds it afterwards.
struct SoldPiece {
    std::size_t row = 0;    // the sold row's 0-based index after the sale
    double quantity = 0;    // shares taken from it
    double heldBefore = 0;  // shares the parcel held before
    bool split = false;     // an unsold row for the rest follows it
};

struct PartSaleOutcome {
    std::string problem;  // empty when the sale was made
    std::vector<SoldPiece> pieces;
    bool Ok() const { return problem.empty(); }
};

// The parcels of `code` that are held, unsold, on `saleDate` (bought on or before it), in
// register order.
std::vector<std::size_t> UnsoldParcels(const CgtRegister& reg, const std::string& code, long saleDate);
// The shares of those parcels.
double SharesHeld(const CgtRegister& reg, const std::string& code, long saleDate);

// A sale or purchase date as the messages and previews give it: "01/06/2024".
std::string TradeDateText(long day);

// Makes the sale in reg. On a problem (no such holding, more shares than are held, a
// chosen row that is not an unsold parcel of the code, a register that would pass
// kMaxParcelRows) reg is left as it was. With a CPI table, each sold row takes the CPI
// of its sale quarter, as the data entry looks it up.
PartSaleOutcome SellPartOfHolding(CgtRegister& reg, const PartSale& sale, const CpiTable* cpi = nullptr);

// Cost (or proceeds) in cents apportioned to `part` of `whole` shares, halves up; the rest
// is the original less this, so the two add back exactly.
long long ApportionedCents(long long cents, double part, double whole);

}  // namespace kaltor
