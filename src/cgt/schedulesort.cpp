/*
 * Builds a two-number sort key for each parcel row and orders the rows by those keys. A 256-entry
 * table, built once, ranks each Windows-1252 byte by its Unicode value, so the packed numbers
 * compare as the texts do. The Shell sort moves keys and row indexes together and rebuilds the
 * rows only if something moved. PrepareScheduleRows drops rows with no code before sorting, and
 * IsPreparedForSchedule checks the same two conditions without changing anything.
 */
#include "cgt/schedulesort.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <utility>

#include "shell/codepage.h"

namespace kaltor {

namespace {

constexpr std::size_t kCodeWidth = 8;

// Unicode value of a Windows-1252 byte.
char32_t CodePointOfByte(unsigned char byte) {
    // The byte is round-tripped through UTF-8 and the 1- to 3-byte sequence is decoded by hand.
    // Any other length leaves the byte value itself.
    const std::string utf8 = Cp1252ToUtf8(std::string(1, static_cast<char>(byte)));
    const auto b = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(utf8[i])); };
    if (utf8.size() == 1) return b(0);
    if (utf8.size() == 2) return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
    if (utf8.size() == 3) return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    return byte;
}

// Rank of each byte among the 256 Unicode values, so that comparing ranks compares the
// characters as the ordinal text comparison does (the euro sign after "ÿ", for one).
std::array<std::uint8_t, 256> MakeRanks() {
    // Each value is paired with its byte, so equal Unicode values still order by byte. That makes
    // the ranks 0 to 255 unique, and they fit in a byte.
    std::array<std::pair<char32_t, int>, 256> order{};
    for (int b = 0; b < 256; ++b) order[static_cast<std::size_t>(b)] = {CodePointOfByte(static_cast<unsigned char>(b)), b};
    std::sort(order.begin(), order.end());
    std::array<std::uint8_t, 256> ranks{};
    for (std::size_t i = 0; i < order.size(); ++i)
        ranks[static_cast<std::size_t>(order[i].second)] = static_cast<std::uint8_t>(i);
    return ranks;
}

const std::array<std::uint8_t, 256>& Ranks() {
    // Built on the first call only; every key after that reuses the table.
    static const std::array<std::uint8_t, 256> ranks = MakeRanks();
    return ranks;
}

bool Greater(const ScheduleSortKey& a, const ScheduleSortKey& b) {
    // The code part decides the order, and the date part breaks ties.
    return a[0] != b[0] ? a[0] > b[0] : a[1] > b[1];
}

}  // namespace

ScheduleSortKey ScheduleKeyOf(const ParcelRow& row) {
    const auto& ranks = Ranks();
    std::uint64_t code = 0;
    // Eight ranks of 8 bits fill the 64 bits, with the first character most significant. "BHP"
    // packs B, H, P and then five blank ranks, so it sorts before "BHPX".
    for (std::size_t i = 0; i < kCodeWidth; ++i) {
        const unsigned char c = i < row.code.size() ? static_cast<unsigned char>(row.code[i]) : ' ';
        code = (code << 8) | ranks[c];
    }
    // The date digits sort above 0, which stands for "no date" (a shorter key).
    std::uint64_t date = 0;
    if (row.purchaseDate != kNoDate) {
        const CivilDate d = ParcelCivilDate(row.purchaseDate);
        char digits[9] = {};
        // The year is clamped to four digits. Month and day are written as two digits each.
        const int year = std::clamp(d.year, 0, 9999);
        digits[0] = static_cast<char>('0' + year / 1000);
        digits[1] = static_cast<char>('0' + year / 100 % 10);
        digits[2] = static_cast<char>('0' + year / 10 % 10);
        digits[3] = static_cast<char>('0' + year % 10);
        digits[4] = static_cast<char>('0' + d.month / 10);
        digits[5] = static_cast<char>('0' + d.month % 10);
        digits[6] = static_cast<char>('0' + d.day / 10);
        digits[7] = static_cast<char>('0' + d.day % 10);
        for (std::size_t i = 0; i < 8; ++i) date = (date << 8) | ranks[static_cast<unsigned char>(digits[i])];
    }
    return {code, date};
}

void SortParcelsForSchedule(std::vector<ParcelRow>& rows) {
    const std::size_t n = rows.size();
    if (n < 2) return;
    std::vector<ScheduleSortKey> keys(n);
    for (std::size_t i = 0; i < n; ++i) keys[i] = ScheduleKeyOf(rows[i]);
    // The rows move as indexes; keys travel with them.
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    bool moved = false;
    // The gap halves down to 1; 1 / 2 gives 0, which ends the loop.
    for (std::size_t gap = n / 2; gap >= 1; gap /= 2) {
        for (std::size_t i = gap; i < n; ++i) {
            // The j >= gap test comes first, so the unsigned j - gap never wraps below zero.
            for (std::size_t j = i; j >= gap && Greater(keys[j - gap], keys[j]); j -= gap) {
                std::swap(keys[j - gap], keys[j]);
                std::swap(order[j - gap], order[j]);
                moved = true;
            }
        }
    }
    // If no swap happened, the rows were already in key order and are left untouched.
    if (!moved) return;
    std::vector<ParcelRow> sorted;
    sorted.reserve(n);
    // The rows are moved out in sorted index order, and the new vector then replaces the old one.
    for (std::size_t i : order) sorted.push_back(std::move(rows[i]));
    rows = std::move(sorted);
}

void PrepareScheduleRows(CgtRegister& reg) {
    std::erase_if(reg.rows, [](const ParcelRow& row) { return row.code.empty(); });
    SortParcelsForSchedule(reg.rows);
}

bool IsPreparedForSchedule(const CgtRegister& reg) {
    // Starting from {0, 0}, the lowest possible key, means the first row always passes the order
    // check.
    ScheduleSortKey previous{};
    for (const ParcelRow& row : reg.rows) {
        if (row.code.empty()) return false;
        const ScheduleSortKey key = ScheduleKeyOf(row);
        if (Greater(previous, key)) return false;
        previous = key;
    }
    return true;
}

}  // namespace kaltor
