// The Division 7A year-end run over the entity files of a work folder.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "calculators/casefile.h"
#include "div7a/d7mfile.h"
#include "div7a/div7ayearend.h"
#include "div7atestsupport.h"
#include "recordingplatform.h"
#include "report/csvreport.h"
#include "report/reportengine.h"
#include "report/reporttable.h"
#include "shell/session.h"

namespace kaltor {
namespace {

using testing::ShippedRates;
using testing::TypedCase;

// Storing and reading share these date settings, so the date text written into each entity file
// parses the same way in the run.
const DateSettings kRunDates = DateSettingsFor('d');

// Puts the client name on this copy of the case and stores it under the code. A failing ASSERT_EQ
// ends only this helper, not the calling test.
void Store(const TempDir& folder, const std::string& code, Div7aCase entity, const std::string& client) {
    entity.clientName = client;
    ASSERT_EQ(StoreD7mFile(folder.Path(), code, entity, kRunDates).outcome, D7mOutcome::Done);
}

// Three loans of two clients for 2025-26 and three files that cannot be used.
// ALPHA1: $100,000 from 2023-24, 7 years; 2024-25's minimum at 8.77 % is the ATO's
// $19,715.97 and $15,000 was repaid: short by $4,715.97. BETA: $20,000 alike, minimum
// 20000 x 0.0877 / (1 - 1.0877^-7) = 3,943.19, $3,000 repaid: short by $943.19. ALPHA2 was
// made in 2024-25, so nothing was due in it.
struct Folder {
    TempDir dir;
    Folder() {
        // The files are stored out of order, and one code is lower case. The expected ALPHA1,
        // ALPHA2, BETA order therefore shows the run both sorts the loans and upper-cases their
        // codes.
        Store(dir, "BETA", TypedCase(2024, 2026, 7, 20000, {{{2025, 6, 30}, -3000}}), "Beta Trust");
        Store(dir, "alpha2", TypedCase(2025, 2026, 7, 50000), "Alpha Pty Ltd");
        Store(dir, "ALPHA1", TypedCase(2024, 2026, 7, 100000, {{{2025, 6, 30}, -15000}}), "Alpha Pty Ltd");
        // OLD's year ends a year before the run's, so it is listed among the errors, with a
        // message naming both year ends.
        Store(dir, "OLD", TypedCase(2023, 2025, 7, 1000), "Old Pty Ltd");
        TempDir::Write(dir / "BAD1.D7M", "not an entity file\r\n");
        std::string bytes = D7mText(TypedCase(2024, 2026, 7, 1000), kRunDates);
        // Swaps the quoted start date (12 characters with its quotes) for a day that does not
        // exist. If the text were absent, find would give npos and replace would throw
        // std::out_of_range.
        bytes.replace(bytes.find("\"01/07/2024\""), 12, "\"31/02/2024\"");
        TempDir::Write(dir / "BAD3.D7M", bytes);
        // A file without the entity extension is not a loan, not an error and not a progress step.
        TempDir::Write(dir / "notes.txt", "not listed");
    }
};

TEST(Div7aYearEnd, EveryFileIsALoanGroupedByClientAndTheUnreadableAreListed) {
    Folder folder;
    const Div7aYearEndRun run = RunDiv7aYearEnd(folder.dir.Path(), 2026, ShippedRates(), kRunDates);
    EXPECT_TRUE(run.folderProblem.empty());
    EXPECT_FALSE(run.cancelled);
    ASSERT_EQ(run.loans.size(), 3u);
    EXPECT_EQ(run.loans[0].code, "ALPHA1");
    EXPECT_EQ(run.loans[1].code, "ALPHA2");
    EXPECT_EQ(run.loans[2].code, "BETA");
    EXPECT_EQ(run.loans[0].startYear, 2024);
    EXPECT_EQ(run.loans[0].remainingTerm, 6);
    EXPECT_FLOAT_EQ(run.loans[0].rate, 8.37f);
    EXPECT_DOUBLE_EQ(run.loans[0].previousRepayments, 15000);
    EXPECT_DOUBLE_EQ(run.loans[0].shortfall, 4715.97);
    EXPECT_DOUBLE_EQ(run.loans[1].shortfall, 0);
    EXPECT_DOUBLE_EQ(run.loans[1].opening, 50000);  // no interest in the year after the loan's
    EXPECT_DOUBLE_EQ(run.loans[2].shortfall, 943.19);

    const auto clients = run.ClientTotals();
    ASSERT_EQ(clients.size(), 2u);
    EXPECT_EQ(clients[0].first, "Alpha Pty Ltd");
    EXPECT_EQ(clients[0].second.loans, 2);
    // The client's minimum is compared with the sum of its two loans' minimums after Cents rounds
    // that sum.
    EXPECT_DOUBLE_EQ(clients[0].second.minimum, Cents(run.loans[0].minimum + run.loans[1].minimum));
    EXPECT_DOUBLE_EQ(clients[0].second.shortfall, 4715.97);
    const Div7aYearEndTotals total = run.Total();
    EXPECT_EQ(total.loans, 3);
    EXPECT_DOUBLE_EQ(total.previousRepayments, 18000);
    // Grand totals add every loan: repayments 15,000 + 3,000 = 18,000, and shortfall 4,715.97 + 0
    // + 943.19 = 5,659.16.
    EXPECT_DOUBLE_EQ(total.shortfall, 5659.16);

    // The three unusable files also come back in code order, each with a message: BAD1, BAD3, OLD.
    ASSERT_EQ(run.errors.size(), 3u);
    EXPECT_EQ(run.errors[0].code, "BAD1");
    EXPECT_NE(run.errors[0].message.find("BAD1.D7M"), std::string::npos) << run.errors[0].message;
    EXPECT_EQ(run.errors[1].code, "BAD3");
    EXPECT_NE(run.errors[1].message.find("line 2"), std::string::npos) << run.errors[1].message;
    EXPECT_EQ(run.errors[2].code, "OLD");
    EXPECT_NE(run.errors[2].message.find("30 June 2025, not 30 June 2026"), std::string::npos);
}

TEST(Div7aYearEnd, TheReportAndItsCsvCarryTheTotalsAndTheErrors) {
    Folder folder;
    const Div7aYearEndRun run = RunDiv7aYearEnd(folder.dir.Path(), 2026, ShippedRates(), kRunDates);
    SessionState session;
    session.dates = kRunDates;
    session.sessionDate = "01/07/2026";
    RecordingPlatform platform;
    const PreparedReport report = PrepareDiv7aYearEndReport(run);
    std::ostringstream text;
    ASSERT_TRUE(WriteModeReport(session, platform, report, text).Ok());
    const std::string t = text.str();
    EXPECT_NE(t.find("Division 7A - YEAR END RUN for the year ending 30 June 2026"), std::string::npos);
    EXPECT_NE(t.find("GRAND TOTAL: 3 loans, 2 clients"), std::string::npos) << t;
    EXPECT_NE(t.find("FILES THAT COULD NOT BE READ: 3"), std::string::npos);
    // The code is padded to 11 columns before the client name. Client totals are indented by the
    // same 11 columns, so they line up under the names.
    EXPECT_NE(t.find("ALPHA1     Alpha Pty Ltd"), std::string::npos);
    EXPECT_NE(t.find("           Total Alpha Pty Ltd"), std::string::npos);
    // Alpha's subtotal is printed before Beta's first loan, so each client group closes with its
    // own subtotal.
    EXPECT_LT(t.find("Total Alpha Pty Ltd"), t.find("BETA       Beta Trust"));

    ReportEngine engine(session, platform, report);
    ReportTables tables;
    std::string error;
    ASSERT_TRUE(CollectReportTables(engine, tables, &error)) << error;
    std::ostringstream csv;
    WriteReportCsv(tables, csv);
    // Read back: the loans table's rows by code, its total rows by label.
    std::istringstream in(csv.str());
    std::string line;
    std::vector<std::vector<std::string>> rows;
    while (std::getline(in, line)) {
        // The CSV writer ends lines with CR LF and getline keeps the CR, so it is dropped before
        // fields are compared.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> fields;
        std::stringstream split(line);
        std::string field;
        while (std::getline(split, field, ',')) fields.push_back(field);
        rows.push_back(fields);
    }
    // Returns the first row whose first two fields match, or an empty row, so the size assertions
    // below fail and print the CSV.
    const auto find = [&rows](const std::string& first, const std::string& second) -> std::vector<std::string> {
        for (const auto& row : rows) {
            if (row.size() > 1 && row[0] == first && row[1] == second) return row;
        }
        return {};
    };
    const std::vector<std::string> alpha = find("ALPHA1", "Alpha Pty Ltd");
    // A loan row has ten columns: index 2 is the start year, 8 the earlier repayments and 9 the
    // shortfall, with money at two decimals.
    ASSERT_EQ(alpha.size(), 10u) << csv.str();
    EXPECT_EQ(alpha[2], "2024");
    EXPECT_EQ(alpha[8], "15000.00");
    EXPECT_EQ(alpha[9], "4715.97");
    // Total rows leave the code column empty and put their label where the client name goes.
    const std::vector<std::string> grand = find("", "Grand Total");
    ASSERT_EQ(grand.size(), 10u) << csv.str();
    EXPECT_EQ(grand[8], "18000.00");
    EXPECT_EQ(grand[9], "5659.16");
    EXPECT_GE(find("OLD", "OLD.D7M").size(), 3u) << csv.str();
    EXPECT_GE(find("BAD1", "BAD1.D7M").size(), 3u);
}

TEST(Div7aYearEnd, ProgressIsToldAndCancelStopsTheRun) {
    Folder folder;
    std::vector<std::size_t> told;
    // The reported total is six because notes.txt is not counted. The callback is told once before
    // any file and once after each one.
    const Div7aYearEndRun all = RunDiv7aYearEnd(folder.dir.Path(), 2026, ShippedRates(), kRunDates,
                                                [&told](std::size_t done, std::size_t total) {
                                                    EXPECT_EQ(total, 6u);
                                                    told.push_back(done);
                                                    return true;
                                                });
    EXPECT_EQ(told, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5, 6}));
    const Div7aYearEndRun stopped = RunDiv7aYearEnd(folder.dir.Path(), 2026, ShippedRates(), kRunDates,
                                                    [](std::size_t done, std::size_t) { return done < 2; });
    EXPECT_TRUE(stopped.cancelled);
    EXPECT_EQ(stopped.loans.size() + stopped.errors.size(), 2u);

    // A folder that does not exist is reported through folderProblem.
    const Div7aYearEndRun missing = RunDiv7aYearEnd(folder.dir / "nowhere", 2026, ShippedRates(), kRunDates);
    EXPECT_FALSE(missing.folderProblem.empty());
}

}  // namespace
}  // namespace kaltor
