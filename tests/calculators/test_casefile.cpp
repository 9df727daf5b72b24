/*
 * Tests the case-file reader, printer, solver and report writer of the headless path. Each test
 * turns INI-style text into a Loaded bench through Load, which runs ReadCase on a fresh CaseBench,
 * then checks the outcome status, the one-line message or the LoanCase fields. Printing tests
 * require that PrintCase output reads back and prints again to the same text. Solving and report
 * tests call SolveCase or WriteCaseReport with a RecordingPlatform after a successful read.
 * Because solving changes the case, a report is compared against a second, separately loaded copy.
 */
#include "calculators/casefile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "casebench.h"
#include "loancases.h"
#include "loans/loancalculator.h"
#include "loans/loanreport.h"
#include "recordingplatform.h"
#include "report/manualreport.h"
#include "report/textreport.h"
#include "shell/numbers.h"

namespace kaltor {
namespace {

// One loaded case with handles into its bench. bench is declared first so that it exists when the
// session and context references bind to its members. The shared_ptr keeps those references valid
// after Load returns a Loaded by value.
struct Loaded {
    std::shared_ptr<testing::CaseBench> bench = std::make_shared<testing::CaseBench>();
    SessionState& session = bench->session;
    CaseContext& context = bench->context;
    CaseOutcome outcome;
    // Set by ReadCase through its reference argument. It stays null when no section line was read.
    const CaseKind* kind = nullptr;

    // The LoanCase held in the bench's case store. Reading a [LoanCase] file fills it.
    LoanCase& Loan() { return bench->cases.Get<LoanCase>(); }
};

Loaded Load(const std::string& text) {
    Loaded loaded;
    // Points the session's program directory at the source tree's data folder, with a trailing
    // slash, before anything is read.
    loaded.session.programDirectory = std::string(KALTOR_SOURCE_DIR) + "/data/";
    // ReadCase fills the bench's context and reports success or the fault as a CaseOutcome.
    loaded.outcome = ReadCase(loaded.context, text, loaded.kind);
    return loaded;
}

std::string Case(const std::string& keys) { return "[LoanCase]\n" + keys; }

// ---------------------------------------------------------------- refused files

struct RefusedCase {
    const char* name;
    std::string text;
    CaseStatus status;
    // Matched as a substring of the outcome message, so a row can pin only the part that matters.
    const char* message;  // a part of the one-line message
};

TEST(CaseFileTest, RefusesBadFilesNamingTheFault) {
    const RefusedCase cases[] = {
        {"unknown section", "[LoanKase]\nprincipal=1\n", CaseStatus::BadCase, "line 1: unknown section [LoanKase]"},
        {"unknown key", Case("principle=1000\n"), CaseStatus::BadCase, "line 2: unknown key \"principle\" in [LoanCase]"},
        {"not a number", Case("loanKind=1\nprincipal=12,5\n"), CaseStatus::BadCase,
         "line 3: principal: \"12,5\" is not a number"},
        {"words for a number", Case("annualRate=ten\n"), CaseStatus::BadCase, "annualRate: \"ten\" is not a number"},
        {"trailing text", Case("principal=100abc\n"), CaseStatus::BadCase, "principal: \"100abc\" is not a number"},
        {"infinity", Case("principal=inf\n"), CaseStatus::BadCase, "principal: \"inf\" is not a number"},
        {"not a number at all", Case("principal=nan\n"), CaseStatus::BadCase, "\"nan\" is not a number"},
        {"beyond doubles", Case("principal=1e999\n"), CaseStatus::BadCase, "\"1e999\" is not a number"},
        {"hexadecimal", Case("principal=0x10\n"), CaseStatus::BadCase, "\"0x10\" is not a number"},
        {"blank inside", Case("principal=1 000\n"), CaseStatus::BadCase, "\"1 000\" is not a number"},
        {"amount wider than its box", Case("principal=1e15\n"), CaseStatus::BadCase, "principal: \"1e15\" is outside"},
        {"count with decimals", Case("paymentCount=12.5\n"), CaseStatus::BadCase, "is not a whole number"},
        {"count wider than its box", Case("paymentCount=10000\n"), CaseStatus::BadCase, "is outside -999 to 9999"},
        {"frequency not offered", Case("paymentsPerYear=13\n"), CaseStatus::BadCase,
         "paymentsPerYear: \"13\" is not one of 1, 2, 4, 12, 24, 26, 52, 365"},
        {"loan kind", Case("loanKind=4\n"), CaseStatus::BadCase, "loanKind: \"4\" is not one of 1, 2, 3"},
        {"unknown item", Case("unknown=0\n"), CaseStatus::BadCase, "unknown: \"0\" is not one of"},
        {"yes or no", Case("ruleOf78=yes\n"), CaseStatus::BadCase, "ruleOf78: \"yes\" is not Y or N"},
        {"flag", Case("gstOn=2\n"), CaseStatus::BadCase, "gstOn: \"2\" is not 0 or 1"},
        {"name too long", Case("clientName=" + std::string(61, 'x') + "\n"), CaseStatus::BadCase,
         "is longer than 60 characters"},
        {"contract number too long", Case("contractNumber=" + std::string(31, '9') + "\n"), CaseStatus::BadCase,
         "contractNumber: "},
        {"control character", Case("clientName=a\tb\n"), CaseStatus::BadCase, "holds a control character"},
        {"impossible date", Case("firstPaymentDate=31/02/2024\n"), CaseStatus::BadCase,
         "firstPaymentDate: \"31/02/2024\" is not a date"},
        {"two sections", Case("principal=1\n[LoanCase]\n"), CaseStatus::BadCase, "line 3: a second section [LoanCase]"},
        {"no section", "principal=1\n", CaseStatus::BadCase, "line 1: a key before the section line"},
        {"empty file", "", CaseStatus::BadCase, "has no section line"},
        {"only comments", "; nothing\n# here\n", CaseStatus::BadCase, "has no section line"},
        {"broken section line", "[LoanCase\n", CaseStatus::BadCase, "line 1: a section line must look like"},
        {"line without equals", Case("principal 1000\n"), CaseStatus::BadCase, "line 2: not a key=value line"},
        {"key given twice", Case("principal=1\nPRINCIPAL=2\n"), CaseStatus::BadCase,
         "line 3: key principal is given twice"},
        {"binary file", std::string("[LoanCase]\n\0\0", 13), CaseStatus::BadCase, "NUL byte"},
        // States none of the loan windows can reach.
        {"residual unknown outside leases", Case("unknown=5\n"), CaseStatus::BadCase,
         "unknown: the residual (5) can be solved only for a lease"},
        {"balloon outside leases", Case("loanKind=2\nballoon=Y\nballoonAmount=5\n"), CaseStatus::BadCase,
         "balloon: only a lease"},
        {"GST outside leases", Case("gstOn=1\n"), CaseStatus::BadCase, "gstOn: the GST is shown only for a lease"},
        {"balloon amount without balloon", Case("loanKind=3\nballoonAmount=500\n"), CaseStatus::BadCase,
         "balloonAmount: must be 0 unless balloon is Y"},
        {"GST with principal unknown", Case("loanKind=3\nunknown=1\ngstOn=1\n"), CaseStatus::BadCase,
         "gstOn: the GST cannot be shown while the principal is the unknown"},
        {"car without GST", Case("loanKind=3\nmotorVehicle=Y\n"), CaseStatus::BadCase, "motorVehicle: Y needs gstOn 1"},
        {"dates for weekly payments", Case("paymentsPerYear=52\nshowDates=1\nfirstPaymentDate=1/1/2025\n"),
         CaseStatus::BadCase, "showDates: payment dates are shown only for 12 or fewer"},
        {"dates in the annual report", Case("reportByYear=1\nshowDates=1\nfirstPaymentDate=1/1/2025\n"),
         CaseStatus::BadCase, "only in the periodic report"},
        {"dates without a first date", Case("showDates=1\n"), CaseStatus::BadCase, "showDates: 1 needs firstPaymentDate"},
        {"first year longer than a year", Case("paymentsPerYear=4\nfirstYearPayments=5\n"), CaseStatus::BadCase,
         "firstYearPayments: 5 is more than paymentsPerYear (4)"},
    };
    // SCOPED_TRACE labels any failure with the row's name, because the loop body is shared by
    // every row.
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        Loaded loaded = Load(c.text);
        EXPECT_EQ(loaded.outcome.status, c.status);
        // The full message is streamed on failure so a changed wording is visible at once.
        EXPECT_NE(loaded.outcome.message.find(c.message), std::string::npos) << loaded.outcome.message;
        // Every refusal message must fit on one line.
        EXPECT_EQ(loaded.outcome.message.find('\n'), std::string::npos);
    }
}

// ---------------------------------------------------------------- accepted files

TEST(CaseFileTest, ReadsTheUsualIniForms) {
    // The input mixes the common INI variations: a leading UTF-8 byte-order mark, CRLF endings, a
    // padded and lower-case section line, both comment marks, spaces around "=", a plus sign, a
    // lower-case y, an empty value, a quoted value, a padded unquoted value and a six-digit date.
    Loaded loaded = Load(
        "\xEF\xBB\xBF; a loan\r\n"
        "  [loancase]  \r\n"
        "# comment\r\n"
        "Principal = 1200 \r\n"
        "annualrate=+10\r\n"
        "paymentCount=12\r\n"
        "ruleOf78=y\r\n"
        "instalment=\r\n"
        "clientName=\"  Smith & Co  \"\r\n"
        "lender=  Big Bank  \r\n"
        "firstPaymentDate=150125\r\n");
    // ASSERT rather than EXPECT, because the lines below dereference kind and read the loan.
    ASSERT_TRUE(loaded.outcome.Ok()) << loaded.outcome.message;
    ASSERT_NE(loaded.kind, nullptr);
    // The kind carries the section as the table spells it, not as typed in the file.
    EXPECT_EQ(loaded.kind->section, "LoanCase");
    const LoanCase& loan = loaded.Loan();
    EXPECT_EQ(loan.principal, 1200);
    EXPECT_EQ(loan.annualRate, 10);
    EXPECT_EQ(loan.paymentCount, 12);
    EXPECT_TRUE(loan.ruleOf78);
    EXPECT_EQ(loan.instalment, 0);  // an empty value is 0, as an empty box is
    // Quotes keep the inner spaces exactly.
    EXPECT_EQ(loan.clientName, "  Smith & Co  ");
    // Without quotes the surrounding spaces are trimmed.
    EXPECT_EQ(loan.lender, "Big Bank");
    EXPECT_EQ(loan.firstPaymentDate, "15/01/2025");  // stored in the long form, as the date box leaves it
}

// A file with only the section line must come out with every field at its window default.
TEST(CaseFileTest, StartsFromTheWindowDefaults) {
    Loaded loaded = Load("[LoanCase]\n");
    ASSERT_TRUE(loaded.outcome.Ok()) << loaded.outcome.message;
    const LoanCase& loan = loaded.Loan();
    EXPECT_EQ(loan.loanKind, LoanKind::Compound);
    EXPECT_EQ(loan.unknown, UnknownItem::Instalment);
    EXPECT_EQ(loan.paymentsPerYear, 12);
    EXPECT_EQ(loan.firstYearPayments, 12);
    EXPECT_EQ(loan.advanceCount, PaymentTiming::Advance);
    EXPECT_EQ(loan.luxuryLimit, 57466);  // the documented default, whatever the session date
    EXPECT_EQ(loan.gstMethod, GstMethod::IndividualPayments);
    EXPECT_EQ(loan.contractKind, ContractKind::HirePurchase);

    // firstYearPayments follows the payment frequency when the file does not set it:
    // paymentsPerYear=4 leaves it at 4, not the monthly 12.
    Loaded quarterly = Load(Case("paymentsPerYear=4\n"));
    ASSERT_TRUE(quarterly.outcome.Ok());
    EXPECT_EQ(quarterly.Loan().firstYearPayments, 4);  // the report selection's first entry
}

TEST(CaseFileTest, RoundsTypedFiguresAsTheBoxesDo) {
    struct Rounding {
        const char* key;
        const char* value;
        // A pointer to member lets each row name the field it checks, read back through .* in the
        // loop.
        double LoanCase::*field;
        double expected;
    };
    // Amounts round to cents and the rate to three decimals. For example, 1000.005 becomes
    // 1000.01, -0.005 becomes 0 and 7.1235 becomes 7.124. Exponent notation is accepted.
    const Rounding cases[] = {
        {"principal", "1000.005", &LoanCase::principal, 1000.01},
        {"principal", "-0.005", &LoanCase::principal, 0},
        {"instalment", "99.994", &LoanCase::instalment, 99.99},
        {"residual", "0.125", &LoanCase::residual, 0.13},
        {"annualRate", "7.1235", &LoanCase::annualRate, 7.124},
        {"annualRate", "1e1", &LoanCase::annualRate, 10},
        // Kept as typed, as their boxes keep them.
        {"balloonAmount", "123.456", &LoanCase::balloonAmount, 123.456},
        {"gstFreeAmount", "0.125", &LoanCase::gstFreeAmount, 0.125},
    };
    for (const Rounding& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        // balloonAmount needs loanKind=3 and balloon=Y before it. Without them the cross-key rules
        // in the refused table reject it, and the rounding would never be reached.
        std::string extra = std::string(c.key) == "balloonAmount" ? "loanKind=3\nballoon=Y\n" : "";
        Loaded loaded = Load(Case(extra + c.key + "=" + c.value + "\n"));
        ASSERT_TRUE(loaded.outcome.Ok()) << loaded.outcome.message;
        // The 1e-9 margin absorbs binary representation error, since values like 1000.01 are not
        // exact in a double.
        EXPECT_NEAR(loaded.Loan().*c.field, c.expected, 1e-9);
    }
}

TEST(CaseFileTest, TakesUtf8AndWindows1252Alike) {
    struct Encoding {
        const char* name;
        std::string clientName;
        std::string stored;
    };
    // Both spellings of the same name must be stored as the same single-byte text. UTF-8 input is
    // converted, and input already in single bytes is kept as it is.
    const Encoding cases[] = {
        {"UTF-8", "Caf\xC3\xA9 \xE2\x82\xAC", "Caf\xE9 \x80"},
        {"Windows-1252", "Caf\xE9 \x80", "Caf\xE9 \x80"},
    };
    for (const Encoding& c : cases) {
        SCOPED_TRACE(c.name);
        Loaded loaded = Load(Case("clientName=" + c.clientName + "\n"));
        ASSERT_TRUE(loaded.outcome.Ok()) << loaded.outcome.message;
        EXPECT_EQ(loaded.Loan().clientName, c.stored);
    }
}

TEST(CaseFileTest, RefusesTextThatWindows1252CannotHoldNamingTheKey) {
    struct Outside {
        const char* name;
        std::string text;
        const char* message;
    };
    // Each message names the line, the key and the code point of the first character that cannot
    // be held. The check covers numbers, quoted values and sections other than [LoanCase].
    const Outside cases[] = {
        {"CJK in a client name", Case("principal=100\nclientName=Wang \xE4\xB8\xAD\n"),
         "line 3: clientName: holds the character U+4E2D, which Windows-1252 text cannot hold"},
        {"emoji after a Windows-1252 letter", Case("lender=Caf\xC3\xA9 \xF0\x9F\x98\x80\n"),
         "line 2: lender: holds the character U+1F600"},
        {"quoted value", Case("assetAcquired=\"\xE2\x88\x9A 2\"\n"),
         "line 2: assetAcquired: holds the character U+221A"},
        {"in a number", Case("principal=1\xE4\xB8\xAD\n"), "line 2: principal: holds the character U+4E2D"},
        {"another kind", "[SinkingFund]\namount=\xE4\xB8\xAD\n", "line 2: amount: holds the character U+4E2D"},
    };
    for (const Outside& c : cases) {
        SCOPED_TRACE(c.name);
        Loaded loaded = Load(c.text);
        // Only part of each message is pinned, as in the refused table.
        EXPECT_EQ(loaded.outcome.status, CaseStatus::BadCase);
        EXPECT_NE(loaded.outcome.message.find(c.message), std::string::npos) << loaded.outcome.message;
    }
    // A comment may say anything; only what the case keeps must fit.
    Loaded commented = Load("; \xE4\xB8\xAD \xF0\x9F\x98\x80\n" + Case("clientName=Zo\xC3\xAB \xE2\x82\xAC\n"));
    ASSERT_TRUE(commented.outcome.Ok()) << commented.outcome.message;
    EXPECT_EQ(commented.Loan().clientName, "Zo\xEB \x80");
}

// ---------------------------------------------------------------- printing

TEST(CaseFileTest, PrintedCaseReadsBackToTheSameCase) {
    // The values test the printer's quoting: edge spaces, doubled quotes, and ;, # and = inside a
    // value. Lease, GST, motor vehicle and date settings are combined so that every cross-key rule
    // is met.
    Loaded loaded = Load(Case(
        "loanKind=3\nprincipal=30000\nannualRate=8.25\npaymentCount=36\nresidual=5000\nunknown=4\n"
        "clientName=\" Lead and trail \"\nlender=\"\"quoted\"\"\ncontractNumber=A;B#C=D\ngstOn=1\ngstMethod=3\n"
        "motorVehicle=Y\nprivateUsePercent=12.5\nshowDates=1\nfirstPaymentDate=1/8/24\nfirstYearPayments=5\n"));
    ASSERT_TRUE(loaded.outcome.Ok()) << loaded.outcome.message;
    // Both print modes must round-trip, with and without the result lines.
    for (bool withResults : {false, true}) {
        SCOPED_TRACE(withResults ? "with results" : "inputs only");
        const std::string printed = PrintCase(loaded.context, *loaded.kind, withResults);
        // rfind at position 0 tests the prefix. Keys print in table order starting with loanKind,
        // principal and annualRate, whatever order the file used.
        EXPECT_EQ(printed.rfind("[LoanCase]\nloanKind=3\nprincipal=30000\nannualRate=8.25\n", 0), 0u) << printed;
        // A value with edge spaces is printed in quotes so that reading it back does not trim
        // them.
        EXPECT_NE(printed.find("clientName=\" Lead and trail \"\n"), std::string::npos);
        EXPECT_NE(printed.find("lender=\"\"quoted\"\"\n"), std::string::npos);
        // Result keys such as totalInterest appear only in the with-results print.
        EXPECT_EQ(printed.find("totalInterest=") != std::string::npos, withResults);
        Loaded again = Load(printed);
        ASSERT_TRUE(again.outcome.Ok()) << again.outcome.message << "\n" << printed;
        // Printing the reread case must give identical text, so printing is a fixed point after
        // one read.
        EXPECT_EQ(PrintCase(again.context, *again.kind, withResults), printed);
    }
}

// Covers every kind in CaseKinds, so a new key without a default, a meaning or a help line fails
// here.
TEST(CaseFileTest, EveryKeyHasAWorkingDefaultAndAHelpLine) {
    for (const CaseKind& kind : CaseKinds()) {
        SCOPED_TRACE(kind.section);
        // An empty section must read successfully for every kind.
        Loaded loaded = Load("[" + kind.section + "]\n");
        ASSERT_TRUE(loaded.outcome.Ok()) << loaded.outcome.message;
        const std::string help = CaseKeysHelp(kind);
        const std::string printed = PrintCase(loaded.context, kind, true);
        for (const CaseKey& key : kind.keys) {
            SCOPED_TRACE(key.HelpName());
            EXPECT_FALSE(key.meaning.empty());
            // The help text lists each key on its own line: two spaces, the help name, then a
            // space.
            EXPECT_NE(help.find("\n  " + key.HelpName() + " "), std::string::npos);
            if (key.Numbered()) {
                // Every member is reachable by its name and starts at the default; a member
                // prints only when it holds something.
                ASSERT_LE(key.numbers->first, key.numbers->last);
                // Only the two ends of each range are probed through FindKey; every member is
                // checked against the default further down.
                for (int number : {key.numbers->first, key.numbers->last}) {
                    // The member's name must resolve back to the same table key and the same
                    // number.
                    const CaseKeyMatch match = kind.FindKey(key.MemberName(number));
                    EXPECT_EQ(match.key, &key) << match.error;
                    EXPECT_EQ(match.number, number);
                    const std::string value = key.getNumbered(loaded.context, number);
                    EXPECT_EQ(printed.find("\n" + key.MemberName(number) + "=") != std::string::npos,
                              !value.empty());
                }
                if (!key.derived && key.type != CaseValueType::Result) {
                    // An empty member is left out of the printed case, which reads back only
                    // if members start empty.
                    EXPECT_EQ(key.defaultText, "");
                    for (int number = key.numbers->first; number <= key.numbers->last; ++number) {
                        EXPECT_EQ(key.getNumbered(loaded.context, number), key.defaultText) << number;
                    }
                }
                // Numbered keys skip the plain-key checks below, which look the key up by its bare
                // name.
                continue;
            }
            // A plain key must be found by its own name.
            EXPECT_EQ(kind.FindKey(key.name).key, &key);
            // Unlike numbered members, every plain key prints even at its default.
            EXPECT_NE(printed.find("\n" + key.name + "="), std::string::npos);
            if (!key.derived && key.type != CaseValueType::Result) {
                // Derived and result keys are exempt, because their value comes from other fields
                // or from solving.
                EXPECT_EQ(key.get(loaded.context), key.defaultText);
            }
        }
    }
}

// ---------------------------------------------------------------- numbered keys

struct NumberedKeyCase {
    const char* name;
    std::string text;
    // Empty means the row must be accepted.
    std::string message;      // empty: accepted
    std::string printedLine;  // when accepted: a line of the printed inputs
};

TEST(CaseFileTest, NumberedKeysTakeEachMemberOnceWithinTheRange) {
    const std::string rows = "[VariableLoan]\n";
    // Messages here must match exactly. rowN takes 0 to 200, and the interest families start at 1.
    // Numbers with leading zeros are refused, and too-large numbers are reported out of range
    // rather than unknown. When family names share a prefix, the longest prefix decides.
    const NumberedKeyCase cases[] = {
        {"first member", rows + "row0=01/07/2010, 100000, 8\n", "", "row0=01/07/2010, 100000, 8"},
        {"last member", rows + "row200=01/07/2010, 1, 2\n", "", "row200=01/07/2010, 1, 2"},
        {"any case, printed as the table spells it", rows + "ROW7 = 01/07/2010\n", "", "row7=01/07/2010"},
        {"past the last member", rows + "row201=01/07/2010\n",
         "line 2: key \"row201\" in [VariableLoan] is out of range (rowN takes N = 0..200)", ""},
        {"a number no int holds", rows + "row99999999999999999999=1\n",
         "line 2: key \"row99999999999999999999\" in [VariableLoan] is out of range (rowN takes N = 0..200)", ""},
        {"leading zero", rows + "row01=01/07/2010\n",
         "line 2: key \"row01\" in [VariableLoan]: write the number without leading zeros (rowN takes N = 0..200)",
         ""},
        {"zero written twice", rows + "row00=01/07/2010\n",
         "line 2: key \"row00\" in [VariableLoan]: write the number without leading zeros (rowN takes N = 0..200)",
         ""},
        {"not a number", rows + "rowx=01/07/2010\n",
         "line 2: unknown key \"rowx\" in [VariableLoan] (rowN takes N = 0..200)", ""},
        {"no number", rows + "row=01/07/2010\n", "line 2: unknown key \"row\" in [VariableLoan] (rowN takes N = 0..200)",
         ""},
        {"signed number", rows + "row+1=01/07/2010\n",
         "line 2: unknown key \"row+1\" in [VariableLoan] (rowN takes N = 0..200)", ""},
        {"blank inside", rows + "row 1=01/07/2010\n",
         "line 2: unknown key \"row 1\" in [VariableLoan] (rowN takes N = 0..200)", ""},
        {"member given twice", rows + "row5=01/07/2010\nRow5=02/07/2010\n", "line 3: key row5 is given twice", ""},
        {"members of one number in two families", rows + "row1=01/07/2010\ninterest1=5\n", "", "row1=01/07/2010"},
        {"a result family starts at 1", rows + "interest0=5\n",
         "line 2: key \"interest0\" in [VariableLoan] is out of range (interestN takes N = 1..200)", ""},
        {"the longest prefix judges", "[SplitLoan]\ninterestA0=5\n",
         "line 2: key \"interestA0\" in [SplitLoan] is out of range (interestAN takes N = 1..200)", ""},
        {"a prefix of no family", "[SplitLoan]\ninterestC1=5\n", "line 2: unknown key \"interestC1\" in [SplitLoan]",
         ""},
        {"plain keys have no members", Case("principal1=5\n"), "line 2: unknown key \"principal1\" in [LoanCase]",
         ""},
    };
    for (const NumberedKeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        Loaded loaded = Load(c.text);
        if (!c.message.empty()) {
            EXPECT_EQ(loaded.outcome.status, CaseStatus::BadCase);
            // The whole message is compared, unlike the substring match in the refused table.
            EXPECT_EQ(loaded.outcome.message, c.message);
            continue;
        }
        ASSERT_TRUE(loaded.outcome.Ok()) << loaded.outcome.message;
        const std::string printed = PrintCase(loaded.context, *loaded.kind, false);
        // The surrounding newlines make the search match a whole printed line, so row0 cannot
        // match inside row0x.
        EXPECT_NE(printed.find("\n" + c.printedLine + "\n"), std::string::npos) << printed;
    }
}

// Members print in numeric order, so row2 comes before row10, whereas text order would put row10
// first. Members given as empty, like row100= and row1="", are dropped.
TEST(CaseFileTest, PrintsNumberedKeysInNumericOrderAndOnlyThoseInUse) {
    Loaded loaded = Load(
        "[VariableLoan]\nrow11=01/12/2010\nrow10=01/11/2010, 5, 1\nrow2=01/03/2010, 5, 1\nrow100=\n"
        "row0=01/01/2010, 5, 1\nrow1=\"\"\n");
    ASSERT_TRUE(loaded.outcome.Ok()) << loaded.outcome.message;
    const std::string printed = PrintCase(loaded.context, *loaded.kind, true);
    // Apart from the rows, the print holds only defaults: description empty, method=simple, and
    // totalInterest=0 as the unsolved result.
    EXPECT_EQ(printed,
              "[VariableLoan]\ndescription=\nmethod=simple\nrow0=01/01/2010, 5, 1\nrow2=01/03/2010, 5, 1\n"
              "row10=01/11/2010, 5, 1\nrow11=01/12/2010\ntotalInterest=0\n");
    // The printed text must read back and print again unchanged.
    Loaded again = Load(printed);
    ASSERT_TRUE(again.outcome.Ok()) << again.outcome.message;
    EXPECT_EQ(PrintCase(again.context, *again.kind, true), printed);
}

// ---------------------------------------------------------------- solving

std::string CaseText(const LoanTestCase& c) {
    std::ostringstream text;
    text << "[LoanCase]\nloanKind=" << static_cast<int>(c.loanKind) << "\ncontractKind="
         << static_cast<int>(c.contractKind) << "\nprincipal=" << PlainNumber(c.principal)
         << "\nannualRate=" << PlainNumber(c.annualRate) << "\npaymentCount=" << c.paymentCount
         << "\ninstalment=" << PlainNumber(c.instalment) << "\nresidual=" << PlainNumber(c.residual)
         << "\npaymentsPerYear=" << c.paymentsPerYear << "\nadvanceCount=" << static_cast<int>(c.advanceCount)
         << "\nunknown=" << static_cast<int>(c.unknown) << "\n";
    // The balloon lines are added only for a nonzero amount, because balloonAmount must be 0
    // unless balloon is Y.
    if (c.balloonAmount != 0) text << "balloon=Y\nballoonAmount=" << PlainNumber(c.balloonAmount) << "\n";
    return text.str();
}

// Runs the table shared with the loan window tests, so the file path must reach the same answers.
TEST(CaseFileTest, SolvesTheSharedLoanCasesAsTheWindowsDo) {
    for (const LoanTestCase& c : kLoanTestCases) {
        SCOPED_TRACE(c.name);
        Loaded loaded = Load(CaseText(c));
        ASSERT_TRUE(loaded.outcome.Ok()) << loaded.outcome.message;
        // RecordingPlatform collects messages instead of showing them, so the test can require
        // that none were raised.
        RecordingPlatform platform;
        CaseOutcome solved = SolveCase(loaded.context, platform, *loaded.kind);
        ASSERT_TRUE(solved.Ok()) << solved.message;
        EXPECT_TRUE(platform.messages.empty());
        // SolvedValue reads whichever field the case's unknown names.
        const double value = SolvedValue(loaded.Loan(), c.unknown);
        // Adding 1e-9 lets rows with zero tolerance pass despite floating-point noise.
        EXPECT_NEAR(value, c.expected, c.tolerance + 1e-9);
        if (c.unknown == UnknownItem::Rate) {
            // Calculate writes the rate into its box, which keeps it to 0.001.
            EXPECT_NEAR(value * 1000, std::round(value * 1000), 1e-6);
        }
        // The printed case carries the solved value and reads back as a case of its own.
        const std::string printed = PrintCase(loaded.context, *loaded.kind, true);
        // The solved value must survive printing exactly; the comparison below uses EXPECT_EQ, not
        // a tolerance.
        Loaded again = Load(printed);
        ASSERT_TRUE(again.outcome.Ok()) << again.outcome.message;
        EXPECT_EQ(SolvedValue(again.Loan(), c.unknown), value);
    }
}

struct SolveCaseRow {
    const char* name;
    std::string text;
    CaseStatus status;
    // On success, a substring of the printed case; otherwise, a substring of the message.
    std::string printedPart;  // a line of the printed case, or the message
};

TEST(CaseFileTest, SolveFollowsCalculate) {
    // Worked example: 1200 at 10% over 12 payments solves to an instalment of 105.5, and 12 ×
    // 105.5 − 1200 = 66 total interest. The compound row also shows that residual and advanceCount
    // are printed back as 0.
    const SolveCaseRow cases[] = {
        {"total interest as the window shows it", Case("principal=1200\nannualRate=10\npaymentCount=12\n"),
         CaseStatus::Ok, "\ninstalment=105.5\n"},
        {"total interest line", Case("principal=1200\nannualRate=10\npaymentCount=12\n"), CaseStatus::Ok,
         "\ntotalInterest=66\n"},
        {"compound ignores a residual and advance payments",
         Case("principal=1200\nannualRate=10\npaymentCount=12\nresidual=500\nadvanceCount=1\n"), CaseStatus::Ok,
         "\ninstalment=105.5\nresidual=0\npaymentsPerYear=12\nadvanceCount=0\n"},
        {"lease total interest counts balloon and residual",
         Case("loanKind=3\nprincipal=10000\nannualRate=8\npaymentCount=37\nballoon=Y\nballoonAmount=2000\n"),
         CaseStatus::Ok, "\ntotalInterest=1024.84\n"},
        {"rate 0 compound", Case("principal=1200\nannualRate=0\npaymentCount=12\n"), CaseStatus::NoSolution,
         "No Solution Possible - Check Input Data"},
        {"rate unknown without a fitting rate", Case("principal=1200\npaymentCount=12\ninstalment=50\nunknown=2\n"),
         CaseStatus::NoSolution, "No Solution Possible - Check Input Data"},
        {"calculate disabled: instalment unknown", Case("principal=0\npaymentCount=12\nannualRate=5\n"),
         CaseStatus::BadCase, "with the instalment unknown, principal and paymentCount must not be 0"},
        {"calculate disabled: principal unknown", Case("unknown=1\npaymentCount=12\n"), CaseStatus::BadCase,
         "with the principal unknown, paymentCount and instalment must not be 0"},
        {"calculate disabled: count unknown", Case("unknown=3\nprincipal=100\n"), CaseStatus::BadCase,
         "with the number of payments unknown, instalment and principal must not be 0"},
    };
    // Every row must read successfully; only SolveCase may refuse.
    for (const SolveCaseRow& c : cases) {
        SCOPED_TRACE(c.name);
        Loaded loaded = Load(c.text);
        ASSERT_TRUE(loaded.outcome.Ok()) << loaded.outcome.message;
        RecordingPlatform platform;
        CaseOutcome solved = SolveCase(loaded.context, platform, *loaded.kind);
        EXPECT_EQ(solved.status, c.status);
        // A successful solve is checked in the printed case, and a failed one in its message.
        if (solved.Ok()) {
            const std::string printed = PrintCase(loaded.context, *loaded.kind, true);
            EXPECT_NE(printed.find(c.printedPart), std::string::npos) << printed;
        } else {
            EXPECT_NE(solved.message.find(c.printedPart), std::string::npos) << solved.message;
            // A failed solve must leave the result unset rather than holding a stale or partial
            // total.
            EXPECT_FALSE(loaded.Loan().totalInterest.has_value());
        }
    }
}

// ---------------------------------------------------------------- reports

class CaseReportTest : public ::testing::Test {
protected:
};

// The report of the loan as Calculate leaves it: Display, Print and File solve the loan
// as Calculate does, and the report prints the loan as solved with the options given.
std::string ReportOfTheSolvedLoan(Loaded& loaded) {
    // Each call records into its own platform.
    RecordingPlatform platform;
    // The loan must solve first; the report prints the solved fields.
    EXPECT_TRUE(SolveCase(loaded.context, platform, *loaded.kind).Ok());
    // The expected text is built with the screen target off, and the test below relies on
    // WriteCaseReport producing exactly that text.
    loaded.session.report.screenTarget = false;
    std::ostringstream out;
    // LoanReportOf prepares the report from the solved LoanCase, and WriteModeReport writes it to
    // the stream.
    EXPECT_TRUE(WriteModeReport(loaded.session, platform, LoanReportOf(loaded.Loan()), out).Ok());
    return out.str();
}

TEST_F(CaseReportTest, ReportIsTheSolvedLoansReport) {
    // Four loans spread over the report's line kinds: text needing conversion in the client name,
    // the report by year, a lease with GST, a motor vehicle and payment dates, and a lease with a
    // balloon under the rule of 78.
    const std::string cases[] = {
        Case("principal=1200\nannualRate=10\npaymentCount=12\nclientName=Caf\xC3\xA9\n"),
        Case("loanKind=2\nprincipal=1000\nannualRate=12\npaymentCount=12\nreportByYear=1\n"),
        Case("loanKind=3\ncontractKind=1\nprincipal=30000\nannualRate=8\npaymentCount=36\nresidual=5000\n"
             "gstOn=1\ngstMethod=2\nmotorVehicle=Y\nluxuryLimit=20000\nprivateUsePercent=25\n"
             "showDates=1\nfirstPaymentDate=1/8/2024\nfirstYearPayments=11\nlender=Big Bank\n"),
        Case("loanKind=3\nprincipal=10000\nannualRate=8\npaymentCount=37\nballoon=Y\nballoonAmount=2000\n"
             "ruleOf78=Y\n"),
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        Loaded loaded = Load(text);
        ASSERT_TRUE(loaded.outcome.Ok()) << loaded.outcome.message;

        RecordingPlatform platform;
        std::ostringstream out;
        // WriteCaseReport solves and writes in one call, on the first copy.
        CaseOutcome written = WriteCaseReport(loaded.context, platform, *loaded.kind, out);
        ASSERT_TRUE(written.Ok()) << written.message;

        // A second, separate load gives the expected text, so the two paths share no state.
        Loaded solved = Load(text);
        const std::string expected = ReportOfTheSolvedLoan(solved);
        EXPECT_EQ(out.str(), expected);
        EXPECT_NE(out.str().find("Calculated on 01/07/2024"), std::string::npos);
        EXPECT_NE(out.str().find("TOTAL"), std::string::npos);
        // The report is written with CRLF line endings.
        EXPECT_NE(out.str().find("\r\n"), std::string::npos);
        EXPECT_TRUE(platform.messages.empty());
    }
}

// When solving fails, the report call must return the same kind of failure and write nothing.
TEST_F(CaseReportTest, ReportStopsWhereDisplayStops) {
    const SolveCaseRow cases[] = {
        {"no solution", Case("principal=1200\npaymentCount=12\n"), CaseStatus::NoSolution,
         "No Solution Possible - Check Input Data"},
        {"calculate disabled", Case("paymentCount=12\nannualRate=5\n"), CaseStatus::BadCase, "nothing to calculate"},
    };
    for (const SolveCaseRow& c : cases) {
        SCOPED_TRACE(c.name);
        Loaded loaded = Load(c.text);
        ASSERT_TRUE(loaded.outcome.Ok());
        RecordingPlatform platform;
        std::ostringstream out;
        CaseOutcome written = WriteCaseReport(loaded.context, platform, *loaded.kind, out);
        EXPECT_EQ(written.status, c.status);
        EXPECT_NE(written.message.find(c.printedPart), std::string::npos) << written.message;
        // Nothing at all may reach the stream before the failure is known.
        EXPECT_TRUE(out.str().empty());
    }
}

TEST_F(CaseReportTest, ManualReportAndItsMissingFile) {
    // A private folder under the system temp directory holds the manual file for this test.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "kaltor-casefile-manual";
    std::filesystem::create_directories(dir);
    // Binary mode keeps the CRLF endings and the form feed byte for byte on any platform.
    std::ofstream(dir / "KLW.MAN", std::ios::binary) << "Getting started\r\n\fReports\r\nFile button\r\n";
    testing::CaseBench bench;
    SessionState& session = bench.session;
    // The directory ends in a slash, as in Load.
    session.programDirectory = dir.string() + "/";
    RecordingPlatform platform;
    std::ostringstream out;
    CaseOutcome written = WriteModeReport(session, platform, PrepareManualReport(), out);
    ASSERT_TRUE(written.Ok()) << written.message;
    EXPECT_NE(out.str().find("KALTOR MANUAL"), std::string::npos);
    // Form feeds are dropped from the output, and the pages join with CRLF.
    EXPECT_EQ(out.str().find('\f'), std::string::npos);
    EXPECT_NE(out.str().find("\r\nGetting started\r\nReports\r\nFile button\r\n"), std::string::npos) << out.str();
    // Removed before the second half, which needs the file to be missing.
    std::filesystem::remove_all(dir);

    // A directory that does not exist makes the manual unreadable.
    session.programDirectory = "/nonexistent/kaltor/";
    std::ostringstream none;
    written = WriteModeReport(session, platform, PrepareManualReport(), none);
    EXPECT_EQ(written.status, CaseStatus::FileError);
    // Only the number 53 is pinned in the message, not its wording.
    EXPECT_NE(written.message.find("53"), std::string::npos) << written.message;
    // File errors also stay on one line.
    EXPECT_EQ(written.message.find('\n'), std::string::npos);
}

TEST_F(CaseReportTest, ModeWithoutReportIsRefused) {
    testing::CaseBench bench;
    SessionState& session = bench.session;
    RecordingPlatform platform;
    std::ostringstream out;
    // A default-built PreparedReport stands for a mode with no report; it is refused with this
    // exact text.
    CaseOutcome written = WriteModeReport(session, platform, PreparedReport{}, out);
    EXPECT_EQ(written.status, CaseStatus::BadCase);
    EXPECT_EQ(written.message, "Report not available");
}

}  // namespace
}  // namespace kaltor
