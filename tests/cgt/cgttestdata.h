#pragma once
// Small builders for registers in the capital gains tests (day-first dates).
#include <gtest/gtest.h>

#include <string>

#include "cgt/cgtregister.h"
#include "shell/dates.h"

namespace kaltor::testing {

inline const DateSettings& DayFirst() {
    static const DateSettings settings = DateSettingsFor('d');
    return settings;
}

// The day number of a dd/mm/yyyy text; "" gives no date.
inline long Day(const std::string& text) {
    if (text.empty()) return kNoDate;
    const auto date = ParseDate(text, DayFirst());
    EXPECT_TRUE(date.has_value()) << text;
    return date ? ParcelDayNumber(*date) : kNoDate;
}

struct ParcelFields {
    std::string code;
    std::string description;
    std::string purchase;
    std::string sale;
    double quantity = 0;
    double cost = 0;
    double cpiPurchase = 0;
    double cpiSale = 0;
    double salePrice = 0;
    bool exempt = false;
};

inline ParcelRow Parcel(const ParcelFields& fields) {
    ParcelRow row;
    row.code = fields.code;
    row.description = fields.description;
    row.exempt = fields.exempt;
    row.purchaseDate = Day(fields.purchase);
    row.saleDate = Day(fields.sale);
    row.quantity = fields.quantity;
    row.cost = fields.cost;
    row.cpiPurchase = fields.cpiPurchase;
    row.cpiSale = fields.cpiSale;
    row.salePrice = fields.salePrice;
    return row;
}

// Columns first..last (counted from 1) of a report line; blanks where the line is shorter.
inline std::string Columns(const std::string& line, int first, int last) {
    std::string padded = line;
    if (padded.size() < static_cast<std::size_t>(last)) padded.resize(static_cast<std::size_t>(last), ' ');
    return padded.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1));
}

}  // namespace kaltor::testing
