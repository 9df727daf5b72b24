#pragma once
#include <string>
#include <vector>

namespace kaltor {

// A payment frequency as the small calculators' lists offer it.
struct PaymentFrequency {
    std::string listText;  // as the list shows it
    short perYear = 12;
};

// "Daily" 365 down to "Yearly" 1, in list order.
const std::vector<PaymentFrequency>& PaymentFrequencies();
// Position of perYear in PaymentFrequencies(), -1 when it is not there.
int PaymentFrequencyIndex(short perYear);
bool IsPaymentFrequency(short perYear);

// The word the sinking fund and cumulative investment reports print for a frequency,
// with the quarterly word as those reports have always spelt it.
std::string ReportFrequencyWord(short perYear);

}  // namespace kaltor
