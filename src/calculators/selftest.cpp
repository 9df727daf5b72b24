/*
 * Compares the figures the program's tables and calculators give with published ones, read from
 * CSV files in the program's selftest folder or written into the checks. Each check function opens
 * a GroupRun, which counts checks and collects disagreements, then appends its group to the
 * SelfTestResult when it goes out of scope, so an early return still records the group.
 * RunSelfTest runs the six groups in a fixed order. SelfTestText turns the result into text ending
 * in an overall verdict, and Passed decides that verdict.
 */
#include "calculators/selftest.h"

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "calculators/casefile.h"
#include "calculators/caserecords.h"
#include "cgt/cpitable.h"
#include "cgt/parcelfigures.h"
#include "general/pensionfactortable.h"
#include "leasing/carlimittable.h"
#include "shell/datafiles.h"
#include "shell/numbers.h"
#include "shell/platform.h"
#include "shell/startup.h"
#include "tax/periodtax.h"
#include "tax/taxscales.h"

namespace kaltor {

namespace {

namespace fs = std::filesystem;

// Reads the leading number of a field with strtod, which skips leading blanks and stops at the
// first character that cannot continue the number: "12.5" and "12.5 kg" both give 12.5. A field
// where no number starts, such as "" or "abc", gives NaN.
double Number(const std::string& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    return end != text.c_str() ? value : std::nan("");
}

// Non-finite values, such as the NaN from a missing table, print as "nothing".
std::string Shown(double value) { return std::isfinite(value) ? PlainNumber(value) : std::string("nothing"); }

// Each GroupRun adds exactly one group to the result, in its destructor, whichever way the
// function leaves. Copying is deleted so a group cannot be appended twice.
class GroupRun {
public:
    GroupRun(SelfTestResult& result, std::string name, std::string source) : result_(result) {
        group_.name = std::move(name);
        group_.source = std::move(source);
    }
    ~GroupRun() { result_.groups.push_back(std::move(group_)); }
    GroupRun(const GroupRun&) = delete;
    GroupRun& operator=(const GroupRun&) = delete;

    // A figure agrees when got is finite and within tolerance of the published value. The default
    // 0.005 is half a cent, so 100.004 against 100 agrees and 100.006 does not; a NaN result
    // always disagrees.
    void Check(const std::string& what, double published, double got, double tolerance = 0.005) {
        ++group_.checks;
        if (!std::isfinite(got) || std::fabs(published - got) > tolerance)
            group_.disagreements.push_back(what + ": published " + Shown(published) + ", the tables give " +
                                           Shown(got));
    }
    // Records why figures could not be checked, as a disagreement that does not add to the check
    // count.
    void Missing(const std::string& why) { group_.disagreements.push_back(why); }

private:
    SelfTestResult& result_;
    SelfTestGroup group_;
};

fs::path SelfTestFile(const SessionState& session, const std::string& name) {
    return fs::path(session.programDirectory) / "selftest" / name;
}

// ---- PAYG withholding -----------------------------------------------------------

const TaxScaleTables* Tables(const SessionState& session, std::map<std::pair<int, int>, TaxScaleLoad>& loads,
                             TaxFileKind kind, int year) {
    // Tables are cached per file kind and year in the caller's map; try_emplace adds an entry only
    // the first time, so each pair is loaded once. A failed load is cached as well, and every
    // later lookup of that pair gives nullptr without trying again.
    auto [at, added] = loads.try_emplace({static_cast<int>(kind), year});
    if (added) at->second = LoadTaxScales(DataFoldersOf(session), kind, year, session.dataFiles.get());
    return at->second.status == TaxFileStatus::Good ? &at->second.tables : nullptr;
}

// Each row holds the year, the weekly income, a description and the published amount withheld;
// rows with fewer than four fields are skipped. "(scale 1)" in the description turns the tax-free
// threshold off and "(scale 3)" makes the taxpayer a non-resident; any other text leaves the
// TaxCase defaults.
void WeeklySamples(const SessionState& session, SelfTestResult& result) {
    GroupRun group(result, "PAYG withholding: the ATO's weekly sample amounts",
                   "selftest/weekly_table_samples.csv, weekly_table_samples_2027.csv (ATO sample data; 2026-27 a "
                   "secondary quote)");
    // One cache serves both files, so a year that appears in both is loaded once.
    std::map<std::pair<int, int>, TaxScaleLoad> loads;
    for (const char* file : {"weekly_table_samples.csv", "weekly_table_samples_2027.csv"}) {
        const auto rows = ReadCsvRows(SelfTestFile(session, file));
        if (!rows) {
            // An unreadable file is recorded and the other file is still checked.
            group.Missing(std::string("the published figures ") + file + " cannot be read");
            continue;
        }
        for (const auto& row : *rows) {
            if (row.size() < 4) continue;
            const int year = static_cast<int>(Number(row[0]));
            TaxCase taxCase;
            taxCase.taxYear = static_cast<short>(year);
            taxCase.periodIncome = Number(row[1]);
            taxCase.frequencyCode = PayFrequency::Weekly;
            if (row[2].find("(scale 1)") != std::string::npos) taxCase.generalExemption = false;
            if (row[2].find("(scale 3)") != std::string::npos) taxCase.residentTaxpayer = false;
            const std::string what = std::to_string(year) + " " + row[1] + " a week, " + row[2];
            const TaxScaleTables* tables = Tables(session, loads, TaxFileKind::Plain, year);
            // With no tables for the year the result is NaN, so the row disagrees.
            group.Check(what, Number(row[3]),
                        tables ? CalculatePeriodTax(taxCase, *tables).netTaxPayable : std::nan(""));
        }
    }
}

// The study-loan component is what the debt adds to the amount withheld.
void StudyLoanExamples(const SessionState& session, SelfTestResult& result) {
    GroupRun group(result, "Study loans: the ATO's worked examples of the loan component",
                   "selftest/stsl_worked_examples.csv (ATO Schedule 8 examples, secondary quotes)");
    const auto rows = ReadCsvRows(SelfTestFile(session, "stsl_worked_examples.csv"));
    if (!rows) return group.Missing("the published figures stsl_worked_examples.csv cannot be read");
    std::map<std::pair<int, int>, TaxScaleLoad> loads;
    for (const auto& row : *rows) {
        if (row.size() < 5) continue;
        // Only the first four characters of the year field are read, so a field beginning 2024
        // gives the year 2024.
        const int year = static_cast<int>(Number(row[0].substr(0, 4)));
        TaxCase taxCase;
        taxCase.taxYear = static_cast<short>(year);
        taxCase.periodIncome = Number(row[2]);
        // Any frequency text other than weekly or fortnightly is taken as monthly.
        taxCase.frequencyCode = row[1] == "weekly"        ? PayFrequency::Weekly
                                : row[1] == "fortnightly" ? PayFrequency::Fortnightly
                                                          : PayFrequency::Monthly;
        // The threshold counts as claimed only for this exact text.
        taxCase.generalExemption = row[3] == "tax-free threshold claimed";
        const TaxScaleTables* plain = Tables(session, loads, TaxFileKind::Plain, year);
        // hecsDebt is set before TaxFileKindFor so that it picks the study-loan table kind. The
        // component is the amount withheld with the debt less the amount without it, so 300
        // against 270 gives 30; if either table is missing it stays NaN.
        taxCase.hecsDebt = true;
        const TaxScaleTables* loan = Tables(session, loads, TaxFileKindFor(taxCase), year);
        double component = std::nan("");
        if (plain && loan) {
            component = CalculatePeriodTax(taxCase, *loan).netTaxPayable;
            taxCase.hecsDebt = false;
            component -= CalculatePeriodTax(taxCase, *plain).netTaxPayable;
        }
        group.Check(row[0] + " " + row[1] + " " + row[2] + ", " + row[3], Number(row[4]), component);
    }
}

// ---- Division 7A ------------------------------------------------------------------

// A result of a case solved as kaltor-cli solves it; nothing when it cannot be solved.
double SolvedResult(const SessionState& session, Platform& platform, const std::string& caseText,
                    const std::string& key) {
    // The solve runs on a copy of the session with fresh case records, so the caller's session is
    // not changed.
    SessionState copy = session;
    CaseRecords cases;
    CaseContext context{copy, cases};
    const CaseKind* kind = nullptr;
    if (!ReadCase(context, caseText, kind).Ok() || kind == nullptr) return std::nan("");
    if (!SolveCase(context, platform, *kind).Ok()) return std::nan("");
    // A newline is put in front so the search for "\nkey=" also finds the first line and never
    // matches a key whose name only ends in key. The number starts after the newline, the name and
    // the "=": in "\nminimumRepayment=24193.4" that is 1 + 16 + 1 characters in.
    const std::string printed = "\n" + PrintCase(context, *kind, true);
    const std::size_t at = printed.find("\n" + key + "=");
    return at == std::string::npos ? std::nan("") : Number(printed.substr(at + key.size() + 2));
}

void Div7aFigures(const SessionState& session, Platform& platform, SelfTestResult& result) {
    GroupRun group(result, "Division 7A: published minimum yearly repayments",
                   "ATO TD 98/22 (as amended by TD 98/22A) para 6: 24,193; the ATO's Division 7A calculator for "
                   "2026-27: 19,715.97 (secondary record)");
    // The older figure is published in whole dollars, so the solved value is rounded and allowed
    // 0.5; the 2026-27 figure must match to half a cent.
    group.Check("$100,000, 5 years remaining, 1998-99", 24193,
                std::round(SolvedResult(session, platform,
                                        "[Div7aCase]\nstartYear=1998\ncurrentYear=1999\noriginalTerm=5\n"
                                        "openingBalance=100000\n",
                                        "minimumRepayment")),
                0.5);
    group.Check("$100,000 lent in 2025-26, 7 years, 2026-27", 19715.97,
                SolvedResult(session, platform,
                             "[Div7aCase]\nstartYear=2026\ncurrentYear=2027\noriginalTerm=7\nopeningBalance=100000\n",
                             "minimumRepayment"));
}

// ---- capital gains ------------------------------------------------------------------

// ATO Guide to CGT 2000, "Val": the cost base indexed by the CPI of the quarters paid in,
// frozen at the September 1999 quarter.
void CapitalGainsExample(const SessionState& session, SelfTestResult& result) {
    GroupRun group(result, "Capital gains: the ATO's Guide to CGT 2000 example \"Val\"",
                   "ATO Guide to capital gains tax 2000, Val's property; the CPI figures of VUCON.DAT");
    CpiTable cpi{};
    const fs::path file = CpiFileToRead(session.programDirectory, session.userDataDirectory);
    if (!LoadCpiTable(file, cpi).Ok()) return group.Missing("the CPI table " + file.string() + " cannot be read");
    // Every payment is indexed to the CPI of the sale, dated 15 October 1999.
    const double sale = CpiForDate(cpi, CivilDate{1999, 10, 15});
    group.Check("CPI of the June 1991 quarter", 106.0, CpiForDate(cpi, CivilDate{1991, 6, 24}), 0.0001);
    group.Check("CPI of the September 1991 quarter", 106.6, CpiForDate(cpi, CivilDate{1991, 8, 5}), 0.0001);
    group.Check("CPI of a sale in the December 1999 quarter", 123.4, sale, 0.0001);
    struct Payment {
        const char* what;
        double cost;
        CivilDate paid;
        double published;
    };
    const Payment payments[] = {{"deposit", 15000, {1991, 6, 24}, 17460},
                                {"balance", 135000, {1991, 8, 5}, 156330},
                                {"stamp duty", 5000, {1991, 7, 20}, 5790},
                                {"solicitor", 2000, {1991, 8, 5}, 2316}};
    // The four published indexed amounts, 17460 + 156330 + 5790 + 2316 = 181896, plus these 5500
    // give the published cost base 187396, and 215000 less that is the gain of 27604.
    double costBase = 1500 + 4000;  // the costs of the sale are not indexed
    for (const Payment& payment : payments) {
        // Each indexed cost is rounded to the cent before it is checked and added.
        const double indexed = std::round(payment.cost * IndexationRatio(CpiForDate(cpi, payment.paid), sale) * 100) /
                               100;
        group.Check(std::string("indexed ") + payment.what, payment.published, indexed);
        costBase += indexed;
    }
    group.Check("cost base", 187396, costBase);
    group.Check("capital gain", 27604, 215000 - costBase);
}

// ---- car limit ------------------------------------------------------------------

void CarLimits(const SessionState& session, SelfTestResult& result) {
    // Each row gives a year ending 30 June and its limit; the table under test comes from the data
    // folders.
    GroupRun group(result, "Car limit by income year",
                   "selftest/car_limits.csv (ITAA 1997 s 40-230; each year's source in data/SOURCES.md)");
    const auto rows = ReadCsvRows(SelfTestFile(session, "car_limits.csv"));
    if (!rows) return group.Missing("the published figures car_limits.csv cannot be read");
    std::string error;
    const auto table = CarLimitTable::Load(CarLimitFilePath(DataFoldersOf(session)), &error);
    if (!table) return group.Missing("the car limits cannot be read: " + error);
    // The years the program ships a limit for (a figure seen only in unnamed code is not one).
    const auto shipped = CarLimitTable::Load(fs::path(session.programDirectory) / kCarLimitFileName);
    for (const auto& row : *rows) {
        if (row.size() < 2) continue;
        const int year = static_cast<int>(Number(row[0]));
        if (shipped && !shipped->LimitOfYear(year)) continue;
        // A year missing from the table under test gives NaN and disagrees.
        group.Check("the year ending 30 June " + row[0], Number(row[1]),
                    table->LimitOfYear(year).value_or(std::nan("")));
    }
}

// ---- pension factors --------------------------------------------------------------

void PensionValuationFactors(const SessionState& session, SelfTestResult& result) {
    GroupRun group(result, "Allocated pension valuation factors",
                   "selftest/pvf_allocated_pension_schedules.csv (SIS Regulations 1994, Schedules 1A and 1AAB)");
    const auto rows = ReadCsvRows(SelfTestFile(session, "pvf_allocated_pension_schedules.csv"));
    if (!rows) return group.Missing("the published figures pvf_allocated_pension_schedules.csv cannot be read");
    for (const auto& row : *rows) {
        if (row.size() < 5) continue;
        // The trailing space keeps a label such as "Sch1AAB" from counting as Schedule 1A; any row
        // without "Sch1A " is checked against the 2006 schedule.
        const bool before = row[0].find("Sch1A ") != std::string::npos;
        const PensionFactorRow factors = PensionFactors(
            before ? PensionSchedule::Before2006 : PensionSchedule::From2006, static_cast<long>(Number(row[2])));
        const std::string what = (before ? "before 2006, age " : "from 2006, age ") + row[1];
        group.Check(what + " maximum", Number(row[3]), factors.maximum, 0.00001);
        group.Check(what + " minimum", Number(row[4]), factors.minimum, 0.00001);
    }
}

}  // namespace

// Reads the file in binary mode and removes a trailing carriage return from each line, so CRLF
// files read like LF ones. The first line is always skipped as a header and empty lines are
// dropped. Quotes only switch off comma splitting and are themselves dropped, so 2024,"1,000",x
// gives the three fields 2024, then 1,000, then x. nullopt means only that the file could not be
// opened; an empty file gives no rows.
std::optional<CsvRows> ReadCsvRows(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    CsvRows rows;
    std::string line;
    bool header = true;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (header) {
            header = false;
            continue;
        }
        if (line.empty()) continue;
        std::vector<std::string> fields(1);
        bool quoted = false;
        for (char c : line) {
            if (c == '"')
                quoted = !quoted;
            else if (c == ',' && !quoted)
                fields.emplace_back();
            else
                fields.back() += c;
        }
        rows.push_back(fields);
    }
    return rows;
}

bool SelfTestResult::Passed() const {
    // A result with no groups does not pass.
    if (groups.empty()) return false;
    for (const SelfTestGroup& group : groups) {
        if (!group.Agrees()) return false;
    }
    return true;
}

SelfTestResult RunSelfTest(const SessionState& session, Platform& platform) {
    SelfTestResult result;
    // uses is built before the six groups run, and its footer lines and refusals are read only
    // after all of them have run.
    const DataFileUses uses;
    WeeklySamples(session, result);
    StudyLoanExamples(session, result);
    Div7aFigures(session, platform, result);
    CapitalGainsExample(session, result);
    CarLimits(session, result);
    PensionValuationFactors(session, result);
    result.ownCopies = uses.FooterLines();
    result.refusals = uses.Refusals();
    return result;
}

// An agreeing group takes one line with its count of figures; a disagreeing one lists each
// disagreement under it, and every group ends with its source. With six groups of which five
// agree, the text ends in "1 of 6 groups disagree".
std::string SelfTestText(const SelfTestResult& result) {
    std::string text;
    int agreeing = 0;
    for (const SelfTestGroup& group : result.groups) {
        if (group.Agrees()) {
            ++agreeing;
            text += "agree     " + group.name + ": " + std::to_string(group.checks) + " figures\n";
        } else {
            text += "DISAGREE  " + group.name + ": " + std::to_string(group.disagreements.size()) + " of " +
                    std::to_string(group.checks) + " figures\n";
            for (const std::string& disagreement : group.disagreements) text += "          " + disagreement + "\n";
        }
        text += "          source: " + group.source + "\n";
    }
    for (const std::string& own : result.ownCopies) text += own + "\n";
    for (const std::string& refusal : result.refusals) text += refusal + "\n";
    if (result.Passed()) {
        text += "All " + std::to_string(result.groups.size()) +
                " groups agree: the tables in use give every published figure.\n";
    } else {
        // The size is cast to int before the subtraction so the difference is signed.
        text += std::to_string(static_cast<int>(result.groups.size()) - agreeing) + " of " +
                std::to_string(result.groups.size()) +
                " groups disagree: the tables in use do not give the published figures named above.\n";
    }
    return text;
}

}  // namespace kaltor
