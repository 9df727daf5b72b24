// Random case files through the whole headless path in process: read, solve,
// print, read back, report. Runs under the sanitizer build too, so a read past
// a buffer or an overflow anywhere on the way fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <sstream>
#include <vector>

#include "calculators/casefile.h"
#include "casebench.h"
#include "loans/loancase.h"
#include "recordingplatform.h"

namespace kaltor {
namespace {

// Builds random case files from a seeded mt19937, so a given seed always yields the same sequence
// of files.
class CaseFuzzer {
public:
    explicit CaseFuzzer(unsigned seed) : random_(seed) {}

    std::string NextFile() {
        // Out of 20 shapes, shape 0 is raw bytes, shape 1 opens with a random section line, shape
        // 2 has no section line, and the other 17 open with [LoanCase].
        const int shape = Pick(0, 19);
        if (shape == 0) return RandomBytes(Pick(0, 300));
        std::string text = shape == 1 ? RandomSection() + "\n" : shape == 2 ? "" : "[LoanCase]\n";
        // Mostly plausible values, each key once, so that most files get through to the
        // solver and the report; now and then a broken line, a junk value or a repeat.
        std::vector<int> keys(kPlausibleKeys);
        // keys holds indices 0 to 27, one for each PlausibleLine case.
        for (int i = 0; i < kPlausibleKeys; ++i) keys[static_cast<std::size_t>(i)] = i;
        // Shuffling varies the key order while each key still appears at most once from this loop.
        std::shuffle(keys.begin(), keys.end(), random_);
        for (int key : keys) {
            const bool central = key < 7;  // kind, amounts, rate, count, unknown
            // Central keys are skipped only when Pick gives 9, which is 1 time in 10. Other keys
            // are skipped for 4 to 9, so they appear 4 times in 10.
            if (Pick(0, 9) >= (central ? 9 : 4)) continue;
            // Out of 150: 0 adds a line of random bytes, 1 adds a second section line, 2 to 4 add
            // a random key with a junk value, which may repeat a key, and the rest add a plausible
            // line.
            const int spoil = Pick(0, 149);
            if (spoil == 0) text += RandomBytes(Pick(0, 40)) + "\n";
            else if (spoil == 1) text += RandomSection() + "\n";
            else if (spoil < 5) text += Key() + "=" + JunkValue() + "\n";
            else text += PlausibleLine(key);
            // A comment with random bytes appears 1 time in 30, to check that comments are ignored
            // whatever they hold.
            if (Pick(0, 29) == 0) text += "; comment " + RandomBytes(5) + "\n";
        }
        return text;
    }

private:
    // Both bounds are inclusive. A fresh distribution per call draws from the one shared engine.
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    std::string RandomBytes(int count) {
        std::string out;
        // Every byte value from 0 to 255 can appear, including NUL and line breaks.
        for (int i = 0; i < count; ++i) out += static_cast<char>(Pick(0, 255));
        return out;
    }

    std::string RandomSection() {
        // Valid, lower-case, other-kind, empty and broken section lines.
        static const char* const names[] = {"[LoanCase]", "[loancase]", "[VariableLoan]", "[]", "[LoanCase", "[ x ]"};
        return names[Pick(0, 5)];
    }

    std::string Key() {
        // 32 names: real keys, the result key totalInterest, an unknown key, an empty key and an
        // upper-case repeat of principal. Pick(0, 31) below must match this count.
        static const char* const keys[] = {
            "loanKind", "principal", "annualRate", "paymentCount", "instalment", "residual", "paymentsPerYear",
            "advanceCount", "ruleOf78", "unknown", "balloon", "balloonAmount", "clientName", "contractKind", "gstOn",
            "gstFreeAmount", "gstMethod", "motorVehicle", "luxuryLimit", "privateUsePercent", "assetAcquired",
            "dateOfAcquisition", "lender", "contractNumber", "reportByYear", "firstYearPayments", "showDates",
            "firstPaymentDate", "totalInterest", "bogus", "", "PRINCIPAL"};
        return keys[Pick(0, 31)];
    }

    std::string JunkValue() {
        // 37 entries, matching Pick(0, 36). They include edge numbers, signed zero, subnormal and
        // huge values, dates, malformed numbers, and bytes that may not form valid text.
        static const char* const fixed[] = {
            "0", "1", "2", "3", "4", "5", "12", "52", "365", "-1", "Y", "N", "y", "", "\"\"", "1e308", "1e-320",
            "-0", "0.005", "999999999999999", "-99999999999999", "9999", "-999", "31/12/2024", "29/02/2000",
            "1/1/49", "311299", "NaN", "inf", "1,5", "..", "+", "-", "e5", "1e", "\xC3\xA9", "\xFF\xFE"};
        switch (Pick(0, 3)) {
        case 0: return fixed[Pick(0, 36)];
        case 1: return std::to_string(Pick(-1000, 100000));
        // std::to_string prints six decimals, so these values also go through the reader's
        // rounding.
        case 2: return std::to_string(std::uniform_real_distribution<double>(-1e6, 1e6)(random_));
        default: return RandomBytes(Pick(0, 70));
        }
    }

    // A value from 0 up to high, printed with six decimals.
    std::string Amount(double high) {
        return std::to_string(std::uniform_real_distribution<double>(0, high)(random_));
    }

    // Must equal the number of cases in PlausibleLine: 0 to 26 plus the default.
    static constexpr int kPlausibleKeys = 28;

    std::string PlausibleLine(int which) {
        static const char* const frequencies[] = {"1", "2", "4", "12", "24", "26", "52", "365"};
        static const char* const dates[] = {"1/8/2024", "31/12/2024", "29/02/2000", "010125", ""};
        std::string key, value;
        switch (which) {
        case 0: key = "loanKind"; value = std::to_string(Pick(1, 3)); break;
        // One time in ten the principal may reach 1e14, to test the upper edge of the amount box.
        case 1: key = "principal"; value = Amount(Pick(0, 9) == 0 ? 1e14 : 200000); break;
        case 2: key = "annualRate"; value = Amount(Pick(0, 9) == 0 ? 2000 : 25); break;
        // One time in ten the count is drawn from the whole -999 to 9999 box instead of 0 to 120.
        case 3: key = "paymentCount"; value = std::to_string(Pick(0, 9) == 0 ? Pick(-999, 9999) : Pick(0, 120)); break;
        case 4: key = "instalment"; value = Amount(5000); break;
        case 5: key = "residual"; value = Amount(20000); break;
        case 6: key = "unknown"; value = std::to_string(Pick(1, 5)); break;
        case 7: key = "paymentsPerYear"; value = frequencies[Pick(0, 7)]; break;
        case 8: key = "advanceCount"; value = std::to_string(Pick(0, 1)); break;
        case 9: key = "ruleOf78"; value = Pick(0, 1) ? "Y" : "N"; break;
        case 10: key = "totalInterest"; value = Amount(1000); break;
        case 11: key = "dateOfAcquisition"; value = "last week"; break;
        case 12: key = "assetAcquired"; value = "\"  Truck  \""; break;
        case 13: key = "luxuryLimit"; value = Amount(90000); break;
        case 14: key = "balloon"; value = Pick(0, 3) ? "N" : "Y"; break;
        case 15: key = "balloonAmount"; value = Pick(0, 1) ? "0" : Amount(10000); break;
        case 16: key = "clientName"; value = "Client \xC3\xA9 " + std::to_string(Pick(0, 99)); break;
        case 17: key = "contractKind"; value = std::to_string(Pick(1, 2)); break;
        case 18: key = "gstOn"; value = std::to_string(Pick(0, 1)); break;
        case 19: key = "gstFreeAmount"; value = Amount(50000); break;
        case 20: key = "gstMethod"; value = std::to_string(Pick(1, 3)); break;
        case 21: key = "motorVehicle"; value = Pick(0, 1) ? "Y" : "N"; break;
        case 22: key = "privateUsePercent"; value = Amount(100); break;
        case 23: key = "lender"; value = "Bank " + std::to_string(Pick(0, 9)); break;
        case 24: key = "reportByYear"; value = std::to_string(Pick(0, 1)); break;
        case 25: key = "firstYearPayments"; value = std::to_string(Pick(1, 12)); break;
        case 26: key = "showDates"; value = std::to_string(Pick(0, 1)); break;
        default: key = "firstPaymentDate"; value = dates[Pick(0, 4)]; break;
        }
        // One line in five ends with CRLF.
        return key + "=" + value + (Pick(0, 4) == 0 ? "\r\n" : "\n");
    }

    std::mt19937 random_;
};

// Usage counts as unexpected here, because reading, solving or reporting a file should never
// produce it. The return after the switch catches values outside the enumerators.
bool KnownStatus(CaseStatus status) {
    switch (status) {
    case CaseStatus::Ok:
    case CaseStatus::BadCase:
    case CaseStatus::NoSolution:
    case CaseStatus::FileError: return true;
    case CaseStatus::Usage: return false;
    }
    return false;
}

TEST(CaseFileFuzzTest, RandomFilesNeverBreakTheHeadlessPath) {
    // KALTOR_FUZZ_ROUNDS and KALTOR_FUZZ_SEED make a longer or different run by hand;
    // the test run keeps the fixed seed so a failure is repeatable.
    const char* roundsText = std::getenv("KALTOR_FUZZ_ROUNDS");
    const char* seedText = std::getenv("KALTOR_FUZZ_SEED");
    // A non-numeric setting parses as 0, and max raises it to 1 round.
    const long rounds = roundsText ? std::max(1L, std::strtol(roundsText, nullptr, 10)) : 10000L;
    CaseFuzzer fuzzer(seedText ? static_cast<unsigned>(std::strtoul(seedText, nullptr, 10)) : 20240701u);
    int solvedCases = 0, reports = 0;
    for (long round = 0; round < rounds; ++round) {
        const std::string file = fuzzer.NextFile();
        // The trace holds the whole file, so a failure shows the input that caused it.
        SCOPED_TRACE(::testing::Message() << "round " << round << ":\n" << file);
        // Each round starts from a fresh bench, so no state carries over between files.
        testing::CaseBench bench;
        const CaseKind* kind = nullptr;
        CaseOutcome loaded = ReadCase(bench.context, file, kind);
        // Any refusal is acceptable, but it must be a known status with a one-line message.
        ASSERT_TRUE(KnownStatus(loaded.status));
        ASSERT_EQ(loaded.message.find('\n'), std::string::npos);
        if (!loaded.Ok()) continue;

        // What a case holds prints and reads back unchanged.
        const std::string inputs = PrintCase(bench.context, *kind, false);
        testing::CaseBench reread;
        const CaseKind* again = nullptr;
        ASSERT_TRUE(ReadCase(reread.context, inputs, again).Ok()) << inputs;
        ASSERT_EQ(PrintCase(reread.context, *again, false), inputs);

        // The report is made from the case as read, before solve changed it.
        testing::CaseBench forReport;
        // Reading the same file again gives the same kind as the first read, which is why kind is
        // reused below.
        ASSERT_TRUE(ReadCase(forReport.context, file, again).Ok());
        RecordingPlatform platform;
        // Solving works on the first bench, which no longer matches the file afterwards.
        CaseOutcome solved = SolveCase(bench.context, platform, *kind);
        ASSERT_TRUE(KnownStatus(solved.status));
        ASSERT_EQ(solved.message.find('\n'), std::string::npos);
        if (solved.Ok()) {
            ++solvedCases;
            const std::string printed = PrintCase(bench.context, *kind, true);
            testing::CaseBench solvedAgain;
            // The solved print must read back; its text is not compared, only accepted.
            ASSERT_TRUE(ReadCase(solvedAgain.context, printed, again).Ok()) << printed;
        }
        // Reports are the slow part; a sample of small loans is enough to reach every line kind.
        if (round % 4 == 0 && forReport.cases.Get<LoanCase>().paymentCount <= 400) {
            std::ostringstream out;
            // Uses the unsolved forReport copy, with the same platform as the solve.
            CaseOutcome written = WriteCaseReport(forReport.context, platform, *kind, out);
            ASSERT_TRUE(KnownStatus(written.status));
            ASSERT_EQ(written.message.find('\n'), std::string::npos);
            if (written.Ok()) ++reports;
        }
    }
    // The generator must reach the solver and the report, or the test proves little.
    EXPECT_GT(solvedCases, 100);
    EXPECT_GT(reports, 20);
}

}  // namespace
}  // namespace kaltor
