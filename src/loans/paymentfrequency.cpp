/*
 * Keeps the fixed list of payment frequencies, each a label with its payments per year, and finds
 * a count in it by a linear scan. The index found serves both the membership test and the report
 * word, which is empty for a count not in the list.
 */
#include "loans/paymentfrequency.h"

namespace kaltor {

const std::vector<PaymentFrequency>& PaymentFrequencies() {
    static const std::vector<PaymentFrequency> list = {
        {"Daily", 365},  {"Weekly", 52},   {"Fortnightly", 26}, {"Bi-Monthly", 24},
        {"Monthly", 12}, {"Quarterly", 4}, {"Half Yearly", 2},  {"Yearly", 1},
    };
    return list;
}

// -1 when no entry matches; for example, 12 gives 4.
int PaymentFrequencyIndex(short perYear) {
    const auto& list = PaymentFrequencies();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].perYear == perYear) return static_cast<int>(i);
    return -1;
}

bool IsPaymentFrequency(short perYear) { return PaymentFrequencyIndex(perYear) >= 0; }

std::string ReportFrequencyWord(short perYear) {
    if (perYear == 4) return "Quartery";
    const int index = PaymentFrequencyIndex(perYear);
    return index < 0 ? std::string() : PaymentFrequencies()[static_cast<std::size_t>(index)].listText;
}

}  // namespace kaltor
