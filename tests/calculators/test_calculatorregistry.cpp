// The registration of the calculators: every list built from it stays consistent, and
// every calculator names a parity test that really covers it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "calculators/calculatorregistry.h"
#include "report/manualreport.h"
#include "report/reportmodes.h"
#include "shell/numbers.h"

namespace kaltor {
namespace {

std::string SourceText(const std::string& relative) {
    std::ifstream in(std::string(KALTOR_SOURCE_DIR) + "/tests/" + relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(CalculatorRegistryTest, CaseKindsAreTheRegisteredCalculatorsInOrder) {
    const auto& calculators = Calculators();
    const auto& kinds = CaseKinds();
    ASSERT_EQ(kinds.size(), calculators.size());
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        EXPECT_EQ(&kinds[i].get(), &calculators[i].kind);
        EXPECT_EQ(FindCalculator(ToLower(calculators[i].Id())), &calculators[i]);
        // A case file's section finds its kind, made on its own, once.
        const CaseKind* found = FindCaseKind(ToLower(calculators[i].Id()));
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->section, calculators[i].Id());
        EXPECT_EQ(found->keys.size(), calculators[i].kind.keys.size());
        EXPECT_EQ(FindCaseKind(calculators[i].Id()), found);
    }
    EXPECT_EQ(FindCalculator("NoSuchCalculator"), nullptr);
    EXPECT_EQ(FindCaseKind("NoSuchCalculator"), nullptr);
}

// The list's name of a calculator is the section of the kind its own file defines: a
// KindOf_ that hands over another calculator's rules is caught here.
TEST(CalculatorRegistryTest, EveryListedNameIsTheSectionOfItsKind) {
    for (const CalculatorRegistration& calculator : Calculators()) EXPECT_EQ(calculator.listedName, calculator.Id());
}

TEST(CalculatorRegistryTest, EveryReportHasANumberOfItsOwn) {
    std::map<int, std::string> owner = {{kManualReportMode, "the manual"}};
    for (const CalculatorRegistration& calculator : Calculators()) {
        for (int mode : calculator.reportModes) {
            SCOPED_TRACE(calculator.Id() + " mode " + std::to_string(mode));
            EXPECT_GE(mode, kFirstReportMode);
            EXPECT_LE(mode, kLastReportMode);
            const auto [at, added] = owner.emplace(mode, calculator.Id());
            EXPECT_TRUE(added) << "already the mode of " << at->second;
        }
    }
}

TEST(CalculatorRegistryTest, EveryCalculatorHasAParityTestThatNamesIt) {
    for (const CalculatorRegistration& calculator : Calculators()) {
        SCOPED_TRACE(calculator.Id() + ": " + calculator.parityTest);
        const std::string text = SourceText(calculator.parityTest);
        ASSERT_FALSE(text.empty()) << "no such test file";
        EXPECT_NE(text.find(calculator.Id()), std::string::npos) << "the parity test never names the calculator";
    }
}

// The case section of a golden report's case (as tests/cli/run-cli-tests.sh finds the
// case: cases/NAME.ini, else golden/NAME.ini, else golden/NAME.DCM, a stored register).
std::string GoldenSection(const std::string& name) {
    for (const std::string& file : {"cli/cases/" + name + ".ini", "cli/golden/" + name + ".ini"}) {
        std::istringstream text(SourceText(file));
        std::string line;
        while (std::getline(text, line)) {
            if (line.size() > 2 && line.front() == '[') return line.substr(1, line.find(']') - 1);
        }
    }
    return std::filesystem::exists(std::string(KALTOR_SOURCE_DIR) + "/tests/cli/golden/" + name + ".DCM")
               ? "CgtRegister"
               : "";
}

// kaltor-cli's end-to-end test compares every golden report byte for byte; a calculator
// that prints a report has at least one of them.
TEST(CalculatorRegistryTest, EveryCalculatorWithAReportHasAGoldenReport) {
    std::set<std::string> covered;
    const std::filesystem::path golden = std::string(KALTOR_SOURCE_DIR) + "/tests/cli/golden";
    for (const auto& entry : std::filesystem::directory_iterator(golden)) {
        const std::string file = entry.path().filename().string();
        const std::string suffix = ".report.txt";
        if (file.size() <= suffix.size() || file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        covered.insert(GoldenSection(file.substr(0, file.size() - suffix.size())));
    }
    ASSERT_GT(covered.size(), 10u);
    for (const CalculatorRegistration& calculator : Calculators()) {
        if (calculator.reportModes.empty()) continue;
        EXPECT_TRUE(covered.count(calculator.Id()))
            << calculator.Id() << " has no golden report in tests/cli/golden (a case and NAME.report.txt)";
    }
}

}  // namespace
}  // namespace kaltor
