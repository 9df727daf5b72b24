#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "cgt/schedulesort.h"
#include "cgttestdata.h"
#include "shell/codepage.h"

namespace kaltor {
namespace {

using testing::Day;

ParcelRow Row(const std::string& code, const std::string& id, const std::string& purchase = "") {
    ParcelRow row;
    row.code = code;
    row.description = id;
    row.purchaseDate = Day(purchase);
    return row;
}

std::vector<std::string> Ids(const std::vector<ParcelRow>& rows) {
    std::vector<std::string> ids;
    for (const ParcelRow& row : rows) ids.push_back(row.description);
    return ids;
}

// The key as text of Unicode characters: the code cut or padded with blanks to 8, then the
// purchase date as yyyymmdd when there is one.
std::u32string TextKey(const ParcelRow& row) {
    std::string code = row.code.substr(0, std::min<std::size_t>(row.code.size(), 8));
    code.resize(8, ' ');
    std::u32string key;
    const std::string utf8 = Cp1252ToUtf8(code);
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b0 = static_cast<unsigned char>(utf8[i]);
        if (b0 < 0x80) {
            key += b0;
            i += 1;
        } else if (b0 < 0xE0) {
            key += static_cast<char32_t>(((b0 & 0x1F) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F));
            i += 2;
        } else {
            key += static_cast<char32_t>(((b0 & 0x0F) << 12) | ((static_cast<unsigned char>(utf8[i + 1]) & 0x3F) << 6) |
                                         (static_cast<unsigned char>(utf8[i + 2]) & 0x3F));
            i += 3;
        }
    }
    if (row.purchaseDate != kNoDate) {
        for (char c : FormatDate(ParcelCivilDate(row.purchaseDate), "yyyymmdd")) key += static_cast<char32_t>(c);
    }
    return key;
}

// The Shell sort step by step as described, 1-based, on the key texts.
void ReferenceShellSort(std::vector<ParcelRow>& rows) {
    std::vector<std::pair<std::u32string, ParcelRow>> keyed;
    for (const ParcelRow& row : rows) keyed.emplace_back(TextKey(row), row);
    const auto at = [&](long position) -> std::pair<std::u32string, ParcelRow>& {
        return keyed[static_cast<std::size_t>(position - 1)];
    };
    const long n = static_cast<long>(keyed.size());
    for (long gap = n / 2; gap >= 1; gap /= 2) {
        for (long i = gap + 1; i <= n; ++i) {
            for (long j = i; j > gap && at(j - gap).first > at(j).first; j -= gap) std::swap(at(j - gap), at(j));
        }
    }
    rows.clear();
    for (auto& entry : keyed) rows.push_back(std::move(entry.second));
}

// Worked by hand: gap 2 moves A3 back past B2 and B1; gap 1 moves B1 past A2. Equal keys do
// not keep their first order.
TEST(ScheduleSort, TiesEndInTheShellSortsOrder) {
    std::vector<ParcelRow> rows = {Row("B", "B1"), Row("A", "A1"), Row("B", "B2"), Row("A", "A2"), Row("A", "A3")};
    SortParcelsForSchedule(rows);
    EXPECT_EQ(Ids(rows), (std::vector<std::string>{"A3", "A1", "A2", "B1", "B2"}));
}

TEST(ScheduleSort, KeyOrder) {
    struct Case {
        const char* name;
        std::vector<ParcelRow> rows;  // in the expected order; sorted from the reverse
    };
    const Case cases[] = {
        {"by code, then purchase date", {Row("AAA", "1", "02/01/1990"), Row("AAA", "2", "01/02/1990"), Row("AAB", "3", "01/01/1980")}},
        {"no date before the same code with one", {Row("AAA", "1"), Row("AAA", "2", "01/01/1990")}},
        {"a shorter code is padded with blanks, above a tab", {Row("AB\t", "1"), Row("AB", "2"), Row("AB!", "3")}},
        {"capitals before small letters", {Row("Z", "1"), Row("a", "2")}},
        {"the euro sign sorts by its Unicode value, after y with diaeresis",
         {Row("\xFF", "1"), Row("\x80", "2")}},
        {"only the first 8 characters count", {Row("ABCDEFGHZ", "1", "01/01/1990"), Row("ABCDEFGHA", "2", "01/01/1991")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ParcelRow> rows(c.rows.rbegin(), c.rows.rend());
        SortParcelsForSchedule(rows);
        EXPECT_EQ(Ids(rows), Ids(c.rows));
    }
}

// Random registers full of equal keys: the sort gives exactly the order of the Shell sort
// worked step by step on the key texts.
TEST(ScheduleSort, SameOrderAsTheStepByStepShellSort) {
    const std::vector<std::string> codes = {"A", "A ", "B", "*P", "AB", "ab", "ABCDEFGH1", "ABCDEFGH2",
                                            "\x80X", "\xFFX", "A\t", "ZZZZZZZZ"};
    const std::vector<std::string> dates = {"", "01/07/1990", "01/07/1990", "02/07/1990", "31/12/1999", "01/01/2000"};
    std::mt19937 random(20240701);
    for (int trial = 0; trial < 300; ++trial) {
        const std::size_t n = random() % 200;
        std::vector<ParcelRow> rows;
        for (std::size_t i = 0; i < n; ++i)
            rows.push_back(Row(codes[random() % codes.size()], std::to_string(i), dates[random() % dates.size()]));
        std::vector<ParcelRow> expected = rows;
        ReferenceShellSort(expected);
        SortParcelsForSchedule(rows);
        ASSERT_EQ(Ids(rows), Ids(expected)) << "trial " << trial << ", " << n << " rows";
    }
}

TEST(ScheduleSort, PrepareRemovesEmptyCodesAndLeavesASortedRegisterAlone) {
    CgtRegister reg;
    reg.rows = {Row("B", "1"), Row("", "2"), Row("A", "3"), Row("A", "4"), Row("", "5"), Row("A", "6")};
    EXPECT_FALSE(IsPreparedForSchedule(reg));
    PrepareScheduleRows(reg);
    EXPECT_TRUE(IsPreparedForSchedule(reg));
    const std::vector<std::string> once = Ids(reg.rows);
    EXPECT_EQ(once.size(), 4u);
    for (const ParcelRow& row : reg.rows) EXPECT_FALSE(row.code.empty());
    PrepareScheduleRows(reg);
    EXPECT_EQ(Ids(reg.rows), once);  // a sorted register stays as it is

    // Sorted but for an empty code, or in order but for one date: not prepared.
    CgtRegister withEmpty = reg;
    withEmpty.rows.back().code.clear();
    EXPECT_FALSE(IsPreparedForSchedule(withEmpty));
    CgtRegister byDate;
    byDate.rows = {Row("A", "1", "02/01/1990"), Row("A", "2", "01/01/1990")};
    EXPECT_FALSE(IsPreparedForSchedule(byDate));
}

}  // namespace
}  // namespace kaltor
