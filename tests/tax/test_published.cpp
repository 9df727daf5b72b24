// The shipped tax-scale files against the ATO's published figures: the sample amounts
// withheld, the study-loan worked examples, every whole weekly dollar of the published
// coefficient tables (worked out here in exact integer arithmetic), and the Medicare
// parameters.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tax/medicareadjustment.h"
#include "tax/periodtax.h"
#include "tax/taxscales.h"
#include "taxtestkit.h"

namespace kaltor {
namespace {

using testing::ReadCsv;
using testing::ReferencePaygDir;
using testing::ShippedDataDir;

TaxScaleTables Shipped(TaxFileKind kind, int year) {
    const TaxScaleLoad load = LoadTaxScales(ShippedDataDir(), kind, year);
    EXPECT_EQ(load.status, TaxFileStatus::Good) << load.problem;
    return load.tables;
}

// "No tax-free threshold (scale 1)", "With tax-free threshold (scale 2)", "Foreign resident (scale 3)".
TaxCase SampleCase(int year, double weekly, const std::string& column) {
    TaxCase taxCase = testing::WeeklyCase(year, weekly);
    if (column.find("(scale 1)") != std::string::npos) taxCase.generalExemption = false;
    else if (column.find("(scale 3)") != std::string::npos) taxCase.residentTaxpayer = false;
    else EXPECT_NE(column.find("(scale 2)"), std::string::npos) << column;
    return taxCase;
}

TEST(PublishedTest, WeeklySamplesComeOutExactly) {
    int checked = 0;
    std::map<int, TaxScaleTables> tables;
    for (const char* file : {"weekly_table_samples.csv", "weekly_table_samples_2027.csv"}) {
        for (const auto& row : ReadCsv(ReferencePaygDir() + "/" + file)) {
            const int year = std::stoi(row.at(0));
            const double weekly = std::stod(row.at(1));
            SCOPED_TRACE(std::string(file) + ": " + row.at(0) + " " + row.at(1) + " " + row.at(2));
            if (!tables.count(year)) tables[year] = Shipped(TaxFileKind::Plain, year);
            const TaxResult result = CalculatePeriodTax(SampleCase(year, weekly, row.at(2)), tables[year]);
            EXPECT_EQ(result.netTaxPayable, std::stod(row.at(3)));
            ++checked;
        }
    }
    EXPECT_EQ(checked, 76 + 144);
}

// The study-loan component of a worked example is what the debt adds to the amount
// withheld: the combined table's amount less the plain table's.
TEST(PublishedTest, StudyLoanWorkedExamples) {
    int checked = 0;
    for (const auto& row : ReadCsv(ReferencePaygDir() + "/stsl_worked_examples.csv")) {
        SCOPED_TRACE(row.at(0) + " " + row.at(1) + " " + row.at(2) + " " + row.at(3));
        const int year = std::stoi(row.at(0).substr(0, 4));
        TaxCase taxCase = testing::WeeklyCase(year, std::stod(row.at(2)));
        const std::string period = row.at(1);
        taxCase.frequencyCode = period == "weekly"        ? PayFrequency::Weekly
                                : period == "fortnightly" ? PayFrequency::Fortnightly
                                                          : PayFrequency::Monthly;
        ASSERT_TRUE(period == "weekly" || period == "fortnightly" || period == "monthly");
        taxCase.generalExemption = row.at(3) == "tax-free threshold claimed";
        const double plain = CalculatePeriodTax(taxCase, Shipped(TaxFileKind::Plain, year)).netTaxPayable;
        taxCase.hecsDebt = true;
        ASSERT_EQ(TaxFileKindFor(taxCase), TaxFileKind::Hecs);
        const double withLoan = CalculatePeriodTax(taxCase, Shipped(TaxFileKind::Hecs, year)).netTaxPayable;
        EXPECT_EQ(withLoan - plain, std::stod(row.at(4)));
        ++checked;
    }
    EXPECT_EQ(checked, 6);
}

std::int64_t PublishedWeekly(const testing::PublishedSchedule& schedule, int scale, std::int64_t weekly) {
    return testing::HalfUpDollars(testing::PublishedMillionths(schedule.at(scale), weekly));
}

TEST(PublishedTest, TwentySevenWeeklyThousandWithTheThreshold) {
    // Scale 2 of 2026-27: the band of 1,000.99 and y = a x - b, whole dollars half up.
    const testing::PublishedSchedule schedule = testing::ReadSchedule(ReferencePaygDir() + "/schedule1_2027.csv");
    const std::int64_t expected = PublishedWeekly(schedule, 2, 1000);
    EXPECT_EQ(expected, 138);  // 0.3227 x 1000.99 - 185.1935 = 137.826
    EXPECT_EQ(CalculatePeriodTax(testing::WeeklyCase(2027, 1000), Shipped(TaxFileKind::Plain, 2027)).netTaxPayable,
              static_cast<double>(expected));
}

// Every whole weekly dollar up to 4,000 of every ATO-sourced table we ship, for each
// scale: the engine's income tax equals the published formula worked out exactly.
TEST(PublishedTest, EveryWeeklyDollarOfTheAtoTables) {
    struct Shipment {
        TaxFileKind kind;
        int year;
        const char* file;
    };
    const Shipment shipments[] = {
        {TaxFileKind::Plain, 2009, "schedule1_2009.csv"},
        {TaxFileKind::Plain, 2013, "schedule1_2013.csv"},
        {TaxFileKind::Plain, 2014, "schedule1_2014.csv"},
        {TaxFileKind::Plain, 2016, "schedule1_2016.csv"},
        {TaxFileKind::Plain, 2017, "schedule1_2017_to_2016-09-30.csv"},
        {TaxFileKind::Plain, 2018, "schedule1_2018.csv"},
        {TaxFileKind::Plain, 2019, "schedule1_2019.csv"},
        {TaxFileKind::Plain, 2020, "schedule1_2020.csv"},
        {TaxFileKind::Plain, 2021, "schedule1_2021_from_2020-10-13.csv"},
        {TaxFileKind::Plain, 2022, "schedule1_2022.csv"},
        {TaxFileKind::Plain, 2023, "schedule1_2023.csv"},
        {TaxFileKind::Plain, 2024, "schedule1_2024.csv"},
        {TaxFileKind::Plain, 2025, "schedule1_2025.csv"},
        {TaxFileKind::Plain, 2026, "schedule1_2026.csv"},
        {TaxFileKind::Plain, 2027, "schedule1_2027.csv"},
        {TaxFileKind::Hecs, 2016, "schedule8_2016_help.csv"},
        {TaxFileKind::Sfss, 2016, "schedule8_2016_sfss.csv"},
        {TaxFileKind::HecsAndSfss, 2016, "schedule8_2016_help_sfss.csv"},
        {TaxFileKind::Hecs, 2018, "schedule8_2018_help.csv"},
        {TaxFileKind::Sfss, 2018, "schedule8_2018_sfss.csv"},
        {TaxFileKind::Hecs, 2019, "schedule8_2019_help.csv"},
        {TaxFileKind::Sfss, 2019, "schedule8_2019_sfss.csv"},
        {TaxFileKind::HecsAndSfss, 2019, "schedule8_2019_help_sfss.csv"},
    };
    long checked = 0;
    for (const Shipment& shipment : shipments) {
        SCOPED_TRACE(shipment.file);
        const testing::PublishedSchedule schedule = testing::ReadSchedule(ReferencePaygDir() + "/" + shipment.file);
        const TaxScaleTables tables = Shipped(shipment.kind, shipment.year);
        const double levy = MedicareAdjustmentParameters(shipment.year, 2)->L / 100;
        for (const auto& [scale, bands] : schedule) {
            SCOPED_TRACE("scale " + std::to_string(scale));
            EXPECT_EQ(tables.Scale(scale).rowCount, TaxScaleRowCount(shipment.kind, shipment.year, scale));
            for (std::int64_t weekly = 0; weekly <= 4000; ++weekly) {
                TaxCase taxCase = testing::WeeklyCase(shipment.year, static_cast<double>(weekly));
                taxCase.hecsDebt = shipment.kind == TaxFileKind::Hecs || shipment.kind == TaxFileKind::HecsAndSfss;
                taxCase.sfssDebt = shipment.kind == TaxFileKind::Sfss || shipment.kind == TaxFileKind::HecsAndSfss;
                std::int64_t expected = 0;
                switch (scale) {
                case 1: taxCase.generalExemption = false; break;
                case 3: taxCase.residentTaxpayer = false; break;
                case 4: {
                    // No TFN: the resident rate, cut to whole dollars; the foreign resident's
                    // published rate is the resident rate less the levy, with the levy
                    // also taken off b.
                    taxCase.tfnProvided = false;
                    const std::int64_t x100 = weekly * 100 + 99;
                    const std::int64_t resident = bands.at(0).a * x100 / 1000000;
                    const std::int64_t foreign =
                        (bands.at(1).a * x100 + std::llround(levy * 1e6)) / 1000000;
                    EXPECT_EQ(CalculatePeriodTax(taxCase, tables).incomeTaxForPeriod, static_cast<double>(resident));
                    taxCase.residentTaxpayer = false;
                    EXPECT_EQ(CalculatePeriodTax(taxCase, tables).incomeTaxForPeriod, static_cast<double>(foreign));
                    ++checked;
                    continue;
                }
                case 5: taxCase.variationScale = MedicareVariation::Scale5; break;
                case 6: taxCase.variationScale = MedicareVariation::Scale6; break;
                case 7: taxCase.variationScale = MedicareVariation::Scale7; break;
                default: break;
                }
                expected = PublishedWeekly(schedule, scale, weekly);
                ASSERT_EQ(CalculatePeriodTax(taxCase, tables).incomeTaxForPeriod, static_cast<double>(expected))
                    << "weekly " << weekly;
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 300000);
}

// The engine's Medicare parameters are the published ones: E wla_factor, U shade-in
// threshold, F family threshold, D additional child, S SOP divisor, C SOP multiplier,
// L levy rate in percent. Each table covers the years whose 30 June it is in force on.
TEST(PublishedTest, MedicareParametersAreThePublishedOnes) {
    const std::map<std::string, std::vector<int>> yearsOf = {
        {"2008", {2008}},
        {"2009", {2009}},
        {"2010", {2010}},
        {"2011", {2011}},
        {"2012", {2012}},
        {"2013", {2013, 2014}},
        {"2016", {2015, 2016, 2017, 2018}},  // the program's 2015 to 2018 row
        {"2019", {2019, 2020}},
        {"2021_from_2020-10-13", {2021, 2022, 2023, 2024}},
        {"2025", {2025, 2026}},
        {"2027", {2027}},
    };
    int checked = 0;
    for (const char* file : {"medicare_levy_parameters.csv", "unverified/medicare_levy_parameters_sql.csv"}) {
        for (const auto& row : ReadCsv(ReferencePaygDir() + "/" + file)) {
            const auto years = yearsOf.find(row.at(0));
            if (years == yearsOf.end()) {
                EXPECT_EQ(row.at(0), "2017_from_2016-10-01");  // incomplete; in force on no 30 June
                continue;
            }
            const int scale = std::stoi(row.at(2));
            for (int year : years->second) {
                SCOPED_TRACE(std::string(file) + " " + row.at(0) + " scale " + row.at(2) + " year " +
                             std::to_string(year));
                const auto p = MedicareAdjustmentParameters(year, scale);
                ASSERT_TRUE(p.has_value());
                EXPECT_EQ(p->G(), std::stod(row.at(3)));
                EXPECT_EQ(p->U, std::stod(row.at(4)));
                EXPECT_EQ(p->E, std::stod(row.at(5)));
                EXPECT_EQ(p->F, std::stod(row.at(6)));
                EXPECT_EQ(p->D, std::stod(row.at(7)));
                EXPECT_EQ(p->C, std::stod(row.at(8)));
                EXPECT_EQ(p->S, std::stod(row.at(9)));
                EXPECT_NEAR(p->L, std::stod(row.at(10)) * 100, 1e-12);
                ++checked;
            }
        }
    }
    EXPECT_EQ(checked, 15 + 2 * (2 + 4 + 2 + 4 + 2 + 1));
    EXPECT_FALSE(MedicareAdjustmentParameters(1995, 2).has_value());
    EXPECT_FALSE(MedicareAdjustmentParameters(2028, 2).has_value());
}

// The year's own block from 2018: 2018 (scales 1 and 2 only) is not 2017's.
TEST(PublishedTest, EachYearReadsItsOwnBlock) {
    const TaxScaleTables t2017 = Shipped(TaxFileKind::Plain, 2017);
    const TaxScaleTables t2018 = Shipped(TaxFileKind::Plain, 2018);
    EXPECT_EQ(t2017.Scale(1).rowCount, 6);
    EXPECT_EQ(t2018.Scale(1).rowCount, 40);
    EXPECT_EQ(t2017.Scale(1).rows[0].lowerBound, 0);
    EXPECT_EQ(t2017.Scale(1).rows[1].lowerBound, 45);
    EXPECT_EQ(t2018.Scale(1).rows[1].lowerBound, 66);
    // Scale 4 has no published 2018 figures: its rows are zero, not 2017's.
    EXPECT_EQ(t2018.Scale(4).rows[1].a, 0);
    EXPECT_EQ(t2017.Scale(4).rows[1].a, 0.49);
    // Padding repeats the top band to the end of the group.
    EXPECT_EQ(t2018.Scale(1).rows[39].a, 0.47);
    EXPECT_EQ(t2018.Scale(1).rows[39].lowerBound, 3111);
}

}  // namespace
}  // namespace kaltor
