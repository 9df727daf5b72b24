// The self-test against the shipped tables (every published figure agrees) and against a
// user's copy that changes one (the group and the figure are named).
#include "calculators/selftest.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "recordingplatform.h"
#include "shell/dates.h"
#include "tempdir.h"

namespace kaltor {
namespace {

namespace fs = std::filesystem;

// The shipped tables are read from the data folder of the build's source directory, so the test
// checks the files in the tree rather than an installed copy.
const fs::path kShippedTables = fs::path(KALTOR_SOURCE_DIR) / "data";

// Each test gets the same fixed date settings and session date. With no user path, the user data
// directory stays empty, so only the shipped tables are read. A given path gets a trailing slash,
// as the program directory does.
SessionState SelfTestSession(const fs::path& user = {}) {
    SessionState session;
    session.dates = DateSettingsFor('d');
    session.sessionDate = "01/07/2024";
    session.programDirectory = kShippedTables.string() + "/";
    session.userDataDirectory = user.empty() ? std::string() : user.string() + "/";
    return session;
}

TEST(SelfTest, TheShippedTablesGiveEveryPublishedFigure) {
    RecordingPlatform platform;
    const SelfTestResult result = RunSelfTest(SelfTestSession(), platform);
    // Every later index into groups relies on exactly six groups being reported.
    ASSERT_EQ(result.groups.size(), 6u);
    for (const SelfTestGroup& group : result.groups) {
        SCOPED_TRACE(group.name);
        EXPECT_GT(group.checks, 0);
        // The streamed message is evaluated only when the assertion fails, so front() is reached
        // only when the list of disagreements is non-empty.
        EXPECT_TRUE(group.disagreements.empty()) << group.disagreements.front();
        EXPECT_FALSE(group.source.empty());
    }
    EXPECT_EQ(result.groups[0].checks, 76 + 144);  // every weekly sample
    EXPECT_TRUE(result.Passed());
    EXPECT_TRUE(result.ownCopies.empty());
    const std::string text = SelfTestText(result);
    EXPECT_NE(text.find("All 6 groups agree"), std::string::npos) << text;
}

TEST(SelfTest, AUsersCopyThatChangesAPublishedFigureIsNamed) {
    struct Case {
        const char* file;
        const char* from;
        const char* to;
        const char* group;
        const char* figure;
    };
    // Each case names a shipped file, a text in it, that text's replacement, the group expected to
    // disagree and the figure line the report must then show.
    const Case cases[] = {
        {"PPTAX.DAT", "865,0.3227,185.1935", "865,0.3300,185.1935", "PAYG withholding",
         "2027 865 a week, With tax-free threshold (scale 2): published 94, the tables give 101"},
        {"CARLIMIT.CSV", "2026,69674", "2026,70000", "Car limit",
         "the year ending 30 June 2026: published 69674, the tables give 70000"},
        {"DIV7ARATES.CSV", "2027,8.77,", "2027,8.50,", "Division 7A",
         "$100,000 lent in 2025-26, 7 years, 2026-27: published 19715.97"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TempDir user;
        std::string text = TempDir::Read(kShippedTables / c.file);
        // rfind takes the last occurrence. The ASSERT ends the whole test, not just this case,
        // when the text is missing from the shipped file.
        const std::size_t at = text.rfind(c.from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::string(c.from).size(), c.to);
        // The altered copy keeps the shipped file's name inside the user folder. The self-test
        // therefore reads it in place of the shipped one and must report it as the user's own.
        TempDir::Write(user / c.file, text);
        RecordingPlatform platform;
        // The folder and the platform are declared inside the loop, so each case starts without
        // the previous case's altered file.
        const SelfTestResult result = RunSelfTest(SelfTestSession(user.Path()), platform);
        EXPECT_FALSE(result.Passed());
        const std::string report = SelfTestText(result);
        EXPECT_NE(report.find(std::string("DISAGREE  ") + c.group), std::string::npos) << report;
        EXPECT_NE(report.find(c.figure), std::string::npos) << report;
        EXPECT_NE(report.find("Uses your own"), std::string::npos) << report;
        EXPECT_NE(report.find("groups disagree"), std::string::npos) << report;
    }
}

// The published figures shipped for the self-test are unaltered copies of the reference tables.
TEST(SelfTest, ItsFiguresAreTheReferenceTables) {
    const fs::path reference = fs::path(KALTOR_SOURCE_DIR) / "tools" / "reference";
    for (const char* file :
         {"payg/weekly_table_samples.csv", "payg/weekly_table_samples_2027.csv", "payg/stsl_worked_examples.csv",
          "refdata/car_limits.csv", "refdata/pvf_allocated_pension_schedules.csv"}) {
        SCOPED_TRACE(file);
        // Only the file name is kept from each reference path, so the copies under the selftest
        // folder must have distinct names even though they come from different reference folders.
        EXPECT_EQ(TempDir::Read(kShippedTables / "selftest" / fs::path(file).filename()),
                  TempDir::Read(reference / file));
    }
}

}  // namespace
}  // namespace kaltor
