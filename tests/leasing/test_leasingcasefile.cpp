// The [LeaseBuy] and [LeasedCarSale] case files of kaltor-cli: their keys, what solve
// prints, the refusals, and the report they write.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "calculators/casefile.h"
#include "casebench.h"
#include "leasing/leasebuyreport.h"
#include "leasing/leasedcarsalereport.h"
#include "recordingplatform.h"
#include "reportrun.h"
#include "shell/numbers.h"
#include "tempdir.h"

namespace kaltor {
namespace {

// The tests read case text through one bench and one platform. kind is handed to ReadCase and is
// dereferenced only after a read succeeds.
class LeasingCaseTest : public ::testing::Test {
protected:
    // A sale case with no luxuryLimit has its car limit read from under this directory; a test
    // that points it elsewhere sees that lookup fail.
    LeasingCaseTest() { bench.session.programDirectory = KALTOR_SOURCE_DIR "/data/"; }

    // Reads and solves; the printed case with its results, or the failure's step, status and message.
    std::string Solved(const std::string& text) {
        const CaseOutcome read = ReadCase(bench.context, text, kind);
        // The status is printed as its number, so expected failures read like "read 3: ..." or
        // "solve 4: ...".
        if (!read.Ok()) return "read " + std::to_string(static_cast<int>(read.status)) + ": " + read.message;
        const CaseOutcome solved = SolveCase(bench.context, platform, *kind);
        if (!solved.Ok()) return "solve " + std::to_string(static_cast<int>(solved.status)) + ": " + solved.message;
        return PrintCase(bench.context, *kind, true);
    }

    // Works like Solved but writes the report into a string. A read failure gives its message
    // without the status, while a refused report keeps its status number.
    std::string Report(const std::string& text) {
        const CaseOutcome read = ReadCase(bench.context, text, kind);
        if (!read.Ok()) return "read: " + read.message;
        std::ostringstream out;
        const CaseOutcome written = WriteCaseReport(bench.context, platform, *kind, out);
        if (!written.Ok()) return "report " + std::to_string(static_cast<int>(written.status)) + ": " + written.message;
        return out.str();
    }

    testing::CaseBench bench;
    RecordingPlatform platform;
    const CaseKind* kind = nullptr;
};

struct SolveRow {
    const char* name;
    std::string text;
    std::vector<std::string> lines;  // lines of the printed case, or the one failure line
};

// A row line that begins with "solve " or "read " is a failure, and it must be the entire output;
// any other line must appear as a whole line of the printed case.
void ExpectSolved(const SolveRow& row, const std::string& printed) {
    for (const std::string& line : row.lines) {
        if (line.rfind("solve ", 0) == 0 || line.rfind("read ", 0) == 0) {
            EXPECT_EQ(printed, line);
        } else {
            // The newlines on both sides stop "taxRate=30" from matching inside a longer line such
            // as "taxRate=300", so a line checked this way cannot be the very first line of the
            // output.
            EXPECT_NE(printed.find("\n" + line + "\n"), std::string::npos) << line << "\n" << printed;
        }
    }
}

// The case with one key set to a value: its line replaced, or added when it has none.
std::string With(const std::string& text, const std::string& key, const std::string& value) {
    // With the newline in front, only a key at the start of a line matches, so "Rate" is not found
    // at the end of "leaseRate".
    const std::size_t at = text.find("\n" + key + "=");
    // The key is appended at the end, which relies on the text ending in a newline, as every case
    // text here does.
    if (at == std::string::npos) return text + key + "=" + value + "\n";
    const std::size_t end = text.find('\n', at + 1);
    // Keeps everything up to and including the newline before the key, then everything from the
    // newline that ended its old line.
    return text.substr(0, at + 1) + key + "=" + value + text.substr(end);
}

// The section must be a known kind, since the result of FindCaseKind is dereferenced.
std::vector<std::string> KeyNames(const char* section) {
    std::vector<std::string> names;
    for (const CaseKey& key : FindCaseKind(section)->keys) names.push_back(key.name);
    return names;
}

// Scripts rely on these names and their order in the printed case.
TEST(LeasingCaseKindTest, KeysAreTheContract) {
    EXPECT_EQ(KeyNames("LeaseBuy"),
              (std::vector<std::string>{"title", "purchasePrice", "pvRate", "depreciationLimit", "taxRate",
                                        "opportunityCost", "termYears", "paymentsPerYear", "paymentType",
                                        "hpRuleOf78", "cashDepRate", "cashDepType", "leaseInitial", "leaseRate",
                                        "leaseResidual", "hpInitial", "hpRate", "hpDepRate", "hpResidual",
                                        "hpDepType", "cashPresentValue", "leasePresentValue", "hpPresentValue",
                                        "cashRateOfReturn", "leaseRateOfReturn", "hpRateOfReturn", "best"}));
    EXPECT_EQ(KeyNames("LeasedCarSale"),
              (std::vector<std::string>{"heading", "originalCost", "lessorAcquired", "costFromLessor", "salesPrice",
                                        "paymentCount", "payment", "leaseStart", "leaseEnd", "businessUse",
                                        "capitalExpenditure", "luxuryLimit", "transferDate", "actualProfit",
                                        "notionalDepreciation", "deductibleLeaseCharges", "assessableProfit"}));
    // The help text must spell out the coded values of the enumerated keys and the N/A a result
    // can show.
    const std::string help = CaseKeysHelp(*FindCaseKind("LeaseBuy"));
    for (const char* part : {"paymentType", "0 arrears, 1 advance", "hpRuleOf78", "Y|N", "cashDepType",
                             "0 diminishing value, 1 prime cost", "best", "N/A"}) {
        EXPECT_NE(help.find(part), std::string::npos) << part << "\n" << help;
    }
}

// The delivery van of the schedule tests, whose three schedules were worked through by hand.
const std::string kVan =
    "[LeaseBuy]\ntitle=Delivery van\npurchasePrice=12000\npvRate=8\ntaxRate=30\nopportunityCost=6\ntermYears=3\n"
    "paymentsPerYear=2\npaymentType=0\ncashDepRate=25\nleaseRate=10\nleaseResidual=3000\nhpInitial=2000\n"
    "hpRate=12\nhpDepRate=20\nhpDepType=1\n";

// Each row reads, solves and prints its own case after a Reset. Status 3 marks a value refused
// while reading, and status 4 marks a case refused while solving.
TEST_F(LeasingCaseTest, LeaseBuySolve) {
    const SolveRow rows[] = {
        {"van", kVan,
         {"taxRate=30", "hpRuleOf78=N", "cashPresentValue=11619", "leasePresentValue=9539", "hpPresentValue=9707",
          "cashRateOfReturn=1.08", "leaseRateOfReturn=7.8", "hpRateOfReturn=7.2", "best=lease"}},
        {"the defaults: nothing to compare", "[LeaseBuy]\n",
         {"taxRate=47", "termYears=5", "paymentsPerYear=12", "paymentType=1", "cashPresentValue=0",
          "cashRateOfReturn=N/A", "leaseRateOfReturn=N/A", "best=none"}},
        // P = 10000 with no tax, no interest and no depreciation over one year: cash costs
        // exactly the price, at a rate of return of 0.
        {"price alone", "[LeaseBuy]\npurchasePrice=10000\ntaxRate=0\ntermYears=1\n",
         {"cashPresentValue=10000", "cashRateOfReturn=0", "best=cash"}},
        // A negative cost makes every total present value negative: no logarithm, "N/A".
        {"negative present values", "[LeaseBuy]\npurchasePrice=-12000\ntaxRate=30\nleaseRate=10\nhpRate=12\n",
         {"cashRateOfReturn=N/A", "leaseRateOfReturn=N/A", "hpRateOfReturn=N/A", "best=none"}},
        {"term typed above 50", "[LeaseBuy]\ntermYears=51\n", {"solve 4: Term must not be more than 50 years"}},
        {"no term", "[LeaseBuy]\ntermYears=0\n", {"solve 4: Term must be at least one year"}},
        {"payments a year", "[LeaseBuy]\npaymentsPerYear=53\n",
         {"solve 4: There must be at least one payment per year"}},
        {"tax rate", "[LeaseBuy]\ntaxRate=100.5\n",
         {"solve 4: Rate must be not be less than 0% or greater then 100%"}},
        {"hire purchase depreciation", "[LeaseBuy]\nhpDepRate=-1\n",
         {"solve 4: Rate must be not be less than 0% or greater then 100%"}},
        {"payment type", "[LeaseBuy]\npaymentType=2\n", {"read 3: line 2: paymentType: \"2\" is not one of 0, 1"}},
    };
    for (const SolveRow& row : rows) {
        SCOPED_TRACE(row.name);
        bench.Reset();
        ExpectSolved(row, Solved(row.text));
    }

    // A count of 0 payments a year is not refused: the printed case shows it raised to 1, while 53
    // is refused.
    bench.Reset();
    const std::string printed = Solved("[LeaseBuy]\npurchasePrice=1000\npaymentsPerYear=0\n");
    EXPECT_NE(printed.find("\npaymentsPerYear=1\n"), std::string::npos) << printed;
}

TEST_F(LeasingCaseTest, LeaseBuyPrintedCaseSolvesToTheSameResults) {
    // kVan has a title line, so that line is replaced; it has no hpRuleOf78, so that key is
    // appended.
    const std::string printed = Solved(With(With(kVan, "hpRuleOf78", "Y"), "title", "\" Van \""));
    // A failure would give a one-line "read" or "solve" text instead of a case that starts with
    // its section.
    ASSERT_EQ(printed.rfind("[LeaseBuy]", 0), 0u) << printed;
    bench.Reset();
    // Reading back the printed case and solving it again must give the same text, including the
    // quoted title with its spaces and the hpRuleOf78=Y.
    EXPECT_EQ(Solved(printed), printed);
}

// The van is built twice, once as case text and once as a LeaseBuyCase, and the report written
// through the case file must match, byte for byte, the one rendered straight from the struct.
TEST_F(LeasingCaseTest, LeaseBuyReportIsTheModeTenReport) {
    LeaseBuyCase van;
    van.title = "Delivery van";
    van.purchasePrice = 12000;
    van.pvRate = 8;
    van.taxRate = 30;
    van.opportunityCost = 6;
    van.termYears = 3;
    van.paymentsPerYear = 2;
    van.paymentType = LeaseBuyPaymentType::Arrears;
    van.cashDepRate = 25;
    van.leaseRate = 10;
    van.leaseResidual = 3000;
    van.hpInitial = 2000;
    van.hpRate = 12;
    van.hpDepRate = 20;
    van.hpDepType = DepreciationType::PrimeCost;
    bench.session.sessionDate = "13/12/2026";
    const std::string text = Report(kVan);
    const testing::ReportRun direct = testing::RenderReport(kLeaseBuyReportMode, kLeaseBuyReportWidth,
                                                            [van] { return std::make_unique<LeaseBuyReport>(van); });
    EXPECT_EQ(text, direct.text);
    // Report lines end in a carriage return and a line feed; 7.80 % is the lease rate of return
    // that the solve test prints as 7.8.
    EXPECT_NE(text.find("Lease (Internal Rate of Return -   7.80%)\r\n"), std::string::npos) << text;

    // The negative case: "N/A" in the report, and no byte of it a NaN or an infinity.
    bench.Reset();
    const std::string negative = Report("[LeaseBuy]\npurchasePrice=-12000\ntaxRate=30\nleaseRate=10\nhpRate=12\n");
    ASSERT_NE(negative.find("Cash Purchase  (Internal Rate of Return -     N/A)\r\n"), std::string::npos) << negative;
    std::string lower = ToLower(negative);
    // The label "pv infl/disc rate" (17 characters) rightly contains "inf", so it is cut out
    // before the search.
    lower.erase(lower.find("pv infl/disc rate"), 17);
    EXPECT_EQ(lower.find("nan"), std::string::npos);
    EXPECT_EQ(lower.find("inf"), std::string::npos);

    bench.Reset();
    // A refusal found while writing the report carries the same status 4 and message as when
    // solving.
    EXPECT_EQ(Report("[LeaseBuy]\ntermYears=51\n"), "report 4: Term must not be more than 50 years");
}

// The worked example of the sale: a $60,000 car, leased for three years, bought from the lessor for $20,000 and sold for $25,000.
const std::string kSale =
    "[LeasedCarSale]\nheading=Sedan ABC-123\noriginalCost=60000\nlessorAcquired=1/7/10\ncostFromLessor=20000\n"
    "salesPrice=25000\npaymentCount=36\npayment=1500\nleaseStart=01/07/2010\nleaseEnd=30/06/2013\n"
    "businessUse=80\ntransferDate=30/06/2013\n";

// Rows with no luxuryLimit have it looked up from the table by the income year of the lease start;
// a limit that is given, even 0, is kept.
TEST_F(LeasingCaseTest, LeasedCarSaleSolve) {
    const SolveRow rows[] = {
        // TLP 54000; DLC 54000 x 80 % = 43200; TV 20000 x 57009 / 60000 = 19003; DL = DO;
        // ND = 57009 - 19003 = 38006; the least is the actual profit, 5000.
        {"worked example", With(kSale, "luxuryLimit", "57009"),
         {"lessorAcquired=01/07/2010", "luxuryLimit=57009", "actualProfit=5000", "notionalDepreciation=38006",
          "deductibleLeaseCharges=43200", "assessableProfit=5000"}},
        // 18500 - 20000 = -1500: the actual profit is printed as the window shows it, and the
        // assessable profit, the least of the three, is "N/A".
        {"sold below the lessor's cost", With(With(kSale, "luxuryLimit", "57009"), "salesPrice", "18500"),
         {"actualProfit=-1500", "assessableProfit=N/A"}},
        // ATO, car limit 2010-11 $57,466: TV = 20000 x 57466 / 60000 = 19155.33;
        // ND = (57466 - 19155.33) = 38310.67.
        {"limit of the lease start's year", kSale,
         {"luxuryLimit=57466", "notionalDepreciation=38310.67", "assessableProfit=5000"}},
        // ATO: the car limit for 2024-25 is $69,674; for 2012-13 (TD 2012/16) $57,466.
        {"lease from 1 July 2024",
         "[LeasedCarSale]\nlessorAcquired=01/07/2024\nleaseStart=01/07/2024\nleaseEnd=30/06/2027\n"
         "transferDate=30/06/2027\n",
         {"luxuryLimit=69674"}},
        {"lease from 1 July 2012",
         "[LeasedCarSale]\nlessorAcquired=01/07/2012\nleaseStart=01/07/2012\nleaseEnd=30/06/2015\n"
         "transferDate=30/06/2015\n",
         {"luxuryLimit=57466"}},
        {"a limit given is kept", With(kSale, "luxuryLimit", "0"), {"luxuryLimit=0", "notionalDepreciation=0"}},
        {"lease before the first year of the table",
         "[LeasedCarSale]\nlessorAcquired=01/07/1999\nleaseStart=01/07/1999\nleaseEnd=30/06/2002\n"
         "transferDate=30/06/2002\n",
         {"read 3: luxuryLimit: no car limit is known for the income year of the lease start (the year ending "
          "30/06/2000); give luxuryLimit"}},
        {"no lease start", "[LeasedCarSale]\n", {"solve 4: Invalid Lease Start Date"}},
        {"no lessor date", "[LeasedCarSale]\nleaseStart=01/07/2010\nluxuryLimit=1\n",
         {"solve 4: Invalid Lessor Acquisition Date"}},
        {"end before start", With(kSale, "leaseEnd", "30/06/2010"), {"solve 4: Lease End Date before Start"}},
        {"lessor after the start", With(kSale, "lessorAcquired", "02/07/2010"),
         {"solve 4: Lease Start Date before Lessor Acquistion DAte"}},
        {"transfer the day before the end", With(kSale, "transferDate", "29/06/2013"),
         {"solve 4: Lease Transfer Date before End Date"}},
        {"a date that is none", With(kSale, "leaseEnd", "31/02/2013"),
         {"read 3: line 10: leaseEnd: \"31/02/2013\" is not a date (dd/mm/yyyy)"}},
    };
    for (const SolveRow& row : rows) {
        SCOPED_TRACE(row.name);
        bench.Reset();
        // Set again after each Reset, as the constructor does, so each lookup reads the table
        // under data/.
        bench.session.programDirectory = KALTOR_SOURCE_DIR "/data/";
        ExpectSolved(row, Solved(row.text));
    }
}

TEST_F(LeasingCaseTest, LeasedCarSaleWithoutTheCarLimits) {
    // In an empty directory the table cannot be opened, so the read fails with status 3 on the
    // luxuryLimit key.
    const TempDir empty;
    bench.session.programDirectory = empty.Path().string() + "/";
    const std::string failed = Solved(kSale);
    // Only the start of the message is compared, because the message goes on to name the file that
    // could not be opened.
    EXPECT_EQ(failed.rfind("read 3: luxuryLimit: the car limits cannot be read: cannot open ", 0), 0u) << failed;
    // A limit given needs no table.
    bench.Reset();
    // Set again after the Reset, so the second solve also runs with no table.
    bench.session.programDirectory = empty.Path().string() + "/";
    EXPECT_NE(Solved(With(kSale, "luxuryLimit", "57009")).find("\nassessableProfit=5000\n"), std::string::npos);
}

TEST_F(LeasingCaseTest, LeasedCarSaleReportIsTheModeFiveReport) {
    bench.session.sessionDate = "13/12/2026";
    // A sale below the lessor's cost, written through the case file: N/A, no line naming the
    // minimum, and the short lessor date rewritten in full.
    const std::string text = Report(With(With(kSale, "luxuryLimit", "57009"), "salesPrice", "18500"));
    EXPECT_NE(text.find("[B] Actual Profit on Sale............... $     -1500\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("     Assessable Profit.................. $       N/A\r\n"), std::string::npos);
    EXPECT_EQ(text.find("(Being the minimum"), std::string::npos);
    EXPECT_NE(text.find("Date Lessor Acquired Car   - 01/07/2010\r\n"), std::string::npos);

    bench.Reset();
    // A case that fails its checks gives a status-4 refusal instead of a report.
    EXPECT_EQ(Report(With(With(kSale, "luxuryLimit", "57009"), "transferDate", "29/06/2013")),
              "report 4: Lease Transfer Date before End Date");
}

}  // namespace
}  // namespace kaltor
