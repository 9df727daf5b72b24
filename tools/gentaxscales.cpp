// Writes the four tax-scale files PPTAX.DAT, PPTAXH.DAT, PPTAXS.DAT and PPTAXHS.DAT
// from the published PAYG withholding coefficients (schedule1_*.csv, schedule8_*.csv)
// of the reference folder, or checks that the files in a data folder are exactly what
// it would write.
//
//   gentaxscales REFERENCE_PAYG_DIR DATA_DIR          write the four files
//   gentaxscales --check REFERENCE_PAYG_DIR DATA_DIR  exit 1 unless they are identical
//
// Standard library only; it builds on its own too:
//   c++ -std=c++20 -O2 tools/gentaxscales.cpp -o gentaxscales
//
// File layout, as the program reads it: one row "X,a,b" a line (CRLF), X the lowest
// whole weekly earnings of a band, y = a*x - b. Year blocks in ascending order from the
// file's first year (1993 for PPTAX.DAT, 2003 for the others) to kLastYear, each of
// seven scale groups (only scales 1 to 4 in the 1993 and 1994 blocks of PPTAX.DAT).
// Up to 2017 a group has the fixed row count of its file and year; from 2018 on every
// group has 40 rows. A scale with fewer bands repeats its top band to fill the group;
// a scale with no published figures for the year is written as rows of zeros.
//
// Which published table each year and scale takes is the plan below; data/SOURCES.md
// names the source of every entry and why the gaps are gaps.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kLastYear = 2027;
constexpr int kRowsFrom2018 = 40;

enum Kind { Plain = 0, Hecs = 1, Sfss = 2, HecsAndSfss = 3 };

// The rows a scale group holds in the fixed layout of the years up to 2017.
int RowCount(Kind kind, int year, int scale) {
    if (year >= 2018) return kRowsFrom2018;
    static const int counts[4][2][7] = {
        {{4, 7, 4, 2, 5, 7, 7}, {6, 9, 4, 2, 7, 9, 9}},              // PPTAX.DAT
        {{13, 16, 13, 2, 14, 16, 16}, {15, 18, 13, 2, 16, 18, 18}},  // PPTAXH.DAT
        {{7, 10, 7, 2, 8, 10, 10}, {9, 12, 7, 2, 10, 12, 12}},       // PPTAXS.DAT
        {{16, 19, 16, 2, 17, 19, 19}, {15, 18, 13, 2, 16, 18, 18}},  // PPTAXHS.DAT
    };
    return counts[kind][year >= 2009 ? 1 : 0][scale - 1];
}

int ScaleGroups(Kind kind, int year) { return kind == Plain && year <= 1994 ? 4 : 7; }

struct Take {
    const char* file;         // relative to the reference folder
    std::vector<int> scales;  // the scales taken from it
};

struct FilePlan {
    const char* name;
    Kind kind;
    int firstYear;
    std::map<int, std::vector<Take>> years;  // a year not listed has no published figures
};

const std::vector<int> kScales1To6 = {1, 2, 3, 4, 5, 6};
const std::vector<int> kScales1To7 = {1, 2, 3, 4, 5, 6, 7};
// A study-loan table has no scale 4: without a tax file number no loan component is
// withheld, so scale 4 of a debt file is scale 4 of the same year's Schedule 1.
const std::vector<int> kLoanScales = {1, 2, 3, 5, 6};
const std::vector<int> kLoanScalesWith7 = {1, 2, 3, 5, 6, 7};

// A year whose table changed during it takes the one in force on 30 June (2020-21 from
// 13 October 2020, 2025-26 study loans from 24 September 2025), except 2016-17, which
// takes the table to 30 September 2016: the one the Medicare parameters of that year
// go with. 2011-12 (2012) is left out of every file: its published tables carry the
// flood levy as extra bands and need more rows than the layout of that year holds.
// 2010-11 scale 5 of Schedule 1 and scale 2 of the HELP table have recorded typos.
FilePlan PlainPlan() {
    FilePlan plan{"PPTAX.DAT", Plain, 1993, {}};
    plan.years[2008] = {{"unverified/schedule1_2008.csv", kScales1To7}};
    plan.years[2009] = {{"schedule1_2009.csv", kScales1To7}};
    plan.years[2010] = {{"unverified/schedule1_2010.csv", kScales1To7}};
    plan.years[2011] = {{"unverified/schedule1_2011.csv", {1, 2, 3, 4, 6, 7}}};
    plan.years[2013] = {{"schedule1_2013.csv", kScales1To6}};
    plan.years[2014] = {{"schedule1_2014.csv", kScales1To6}};
    plan.years[2016] = {{"schedule1_2016.csv", kScales1To6}};
    plan.years[2017] = {{"schedule1_2017_to_2016-09-30.csv", kScales1To6}};
    plan.years[2018] = {{"schedule1_2018.csv", {1, 2}}, {"unverified/schedule1_2018.csv", {3}}};
    plan.years[2019] = {{"schedule1_2019.csv", kScales1To6}};
    plan.years[2020] = {{"schedule1_2020.csv", kScales1To6}};
    plan.years[2021] = {{"schedule1_2021_from_2020-10-13.csv", kScales1To6}};
    plan.years[2022] = {{"schedule1_2022.csv", kScales1To6}};
    plan.years[2023] = {{"schedule1_2023.csv", kScales1To6}};
    plan.years[2024] = {{"schedule1_2024.csv", kScales1To6}};
    plan.years[2025] = {{"schedule1_2025.csv", kScales1To6}};
    plan.years[2026] = {{"schedule1_2026.csv", kScales1To6}};
    plan.years[2027] = {{"schedule1_2027.csv", kScales1To6}};
    return plan;
}

// From 2019-20 one study and training support loans table covers HELP, SFSS and the
// other loans alike, so the same table goes into all three debt files.
void AddStudyLoanYears(FilePlan& plan) {
    plan.years[2021] = {{"unverified/schedule8_2021_from_2020-10-13_help.csv", kLoanScales},
                        {"schedule1_2021_from_2020-10-13.csv", {4}}};
    plan.years[2023] = {{"unverified/schedule8_2023_help.csv", kLoanScales}, {"schedule1_2023.csv", {4}}};
    plan.years[2024] = {{"unverified/schedule8_2024_help.csv", kLoanScales}, {"schedule1_2024.csv", {4}}};
    plan.years[2025] = {{"unverified/schedule8_2025_help.csv", kLoanScales}, {"schedule1_2025.csv", {4}}};
    plan.years[2026] = {{"unverified/schedule8_2026_from_2025-09-24_help.csv", kLoanScales},
                        {"schedule1_2026.csv", {4}}};
    plan.years[2027] = {{"unverified/schedule8_2027_help.csv", kLoanScales}, {"schedule1_2027.csv", {4}}};
}

FilePlan HecsPlan() {
    FilePlan plan{"PPTAXH.DAT", Hecs, 2003, {}};
    plan.years[2010] = {{"unverified/schedule8_2010_help.csv", kLoanScalesWith7},
                        {"unverified/schedule1_2010.csv", {4}}};
    plan.years[2011] = {{"unverified/schedule8_2011_help.csv", {1, 3, 5, 6, 7}},
                        {"unverified/schedule1_2011.csv", {4}}};
    plan.years[2013] = {{"unverified/schedule8_2013_help.csv", kLoanScales}, {"schedule1_2013.csv", {4}}};
    plan.years[2014] = {{"unverified/schedule8_2014_help.csv", kLoanScales}, {"schedule1_2014.csv", {4}}};
    plan.years[2016] = {{"schedule8_2016_help.csv", kLoanScales}, {"schedule1_2016.csv", {4}}};
    plan.years[2018] = {{"schedule8_2018_help.csv", {1}}};
    plan.years[2019] = {{"schedule8_2019_help.csv", kLoanScales}, {"schedule1_2019.csv", {4}}};
    AddStudyLoanYears(plan);
    return plan;
}

FilePlan SfssPlan() {
    FilePlan plan{"PPTAXS.DAT", Sfss, 2003, {}};
    plan.years[2013] = {{"unverified/schedule8_2013_sfss.csv", kLoanScales}, {"schedule1_2013.csv", {4}}};
    plan.years[2014] = {{"unverified/schedule8_2014_sfss.csv", kLoanScales}, {"schedule1_2014.csv", {4}}};
    plan.years[2016] = {{"schedule8_2016_sfss.csv", kLoanScales}, {"schedule1_2016.csv", {4}}};
    plan.years[2018] = {{"schedule8_2018_sfss.csv", {1}}};
    plan.years[2019] = {{"schedule8_2019_sfss.csv", kLoanScales}, {"schedule1_2019.csv", {4}}};
    AddStudyLoanYears(plan);
    return plan;
}

FilePlan HecsAndSfssPlan() {
    FilePlan plan{"PPTAXHS.DAT", HecsAndSfss, 2003, {}};
    plan.years[2013] = {{"unverified/schedule8_2013_help_sfss.csv", kLoanScales}, {"schedule1_2013.csv", {4}}};
    plan.years[2014] = {{"unverified/schedule8_2014_help_sfss.csv", kLoanScales}, {"schedule1_2014.csv", {4}}};
    plan.years[2016] = {{"schedule8_2016_help_sfss.csv", kLoanScales}, {"schedule1_2016.csv", {4}}};
    plan.years[2019] = {{"schedule8_2019_help_sfss.csv", kLoanScales}, {"schedule1_2019.csv", {4}}};
    AddStudyLoanYears(plan);
    return plan;
}

// ---- reading the published tables ------------------------------------------

struct Band {
    std::string lowerBound;  // X, whole dollars
    std::string a, b;        // as printed, four decimals
    std::string upperBound;  // "less than"; empty for the open top band
};

[[noreturn]] void Fail(const std::string& message) {
    std::cerr << "gentaxscales: " << message << "\n";
    std::exit(2);
}

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

std::vector<std::string> SplitCommas(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, ',')) fields.push_back(Trimmed(field));
    if (!line.empty() && line.back() == ',') fields.emplace_back();
    return fields;
}

// A plain decimal number: optional minus, digits, optional point and digits.
bool IsPlainNumber(const std::string& text, bool wholeOnly) {
    std::size_t i = text.size() > 0 && text[0] == '-' ? 1 : 0;
    std::size_t digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    if (i < text.size() && text[i] == '.' && !wholeOnly) {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
    }
    return digits > 0 && i == text.size();
}

struct Scale {
    std::vector<Band> bands;
    std::string flaw;  // why the scale cannot be used; empty when it can
    bool closed = false;
};

// The bands of every scale of one published table ("scale,less_than,a,b"). Scale 4
// ("4,resident,<rate>," and "4,foreign,<rate>,") becomes one band of the resident rate
// from nil up; the program derives the foreign-resident rate from the Medicare levy.
// A flaw in one scale (limits that do not ascend) only stops the use of that scale.
std::map<int, Scale> ReadTable(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) Fail("cannot read " + file.string());
    std::map<int, Scale> table;
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        line = Trimmed(line);
        if (lineNumber == 1) {
            if (line != "scale,less_than,a,b") Fail(file.string() + ": unexpected header \"" + line + "\"");
            continue;
        }
        if (line.empty()) continue;
        const std::vector<std::string> f = SplitCommas(line);
        const std::string where = file.string() + " line " + std::to_string(lineNumber);
        if (f.size() != 4) Fail(where + ": expected 4 fields");
        if (!IsPlainNumber(f[0], true)) Fail(where + ": bad scale");
        const int number = std::atoi(f[0].c_str());
        if (number < 1 || number > 7) Fail(where + ": scale out of range");
        Scale& scale = table[number];
        if (number == 4) {
            if (!IsPlainNumber(f[2], false)) Fail(where + ": bad scale 4 rate");
            if (f[1] == "resident") {
                scale.bands = {{"0", f[2], "0.0000", ""}};
                scale.closed = true;
            } else if (f[1] != "foreign") {
                Fail(where + ": scale 4 row is neither resident nor foreign");
            }
            continue;
        }
        if (!IsPlainNumber(f[2], false) || !IsPlainNumber(f[3], false)) Fail(where + ": bad coefficient");
        if (!f[1].empty() && !IsPlainNumber(f[1], true)) Fail(where + ": bad band limit");
        const std::string lower = scale.bands.empty() ? "0" : scale.bands.back().upperBound;
        if (scale.closed && scale.flaw.empty()) scale.flaw = where + ": a band after the open top band";
        if (!f[1].empty() && std::atol(f[1].c_str()) <= std::atol(lower.c_str()) && scale.flaw.empty())
            scale.flaw = where + ": band limits do not ascend";
        if (f[1].empty()) scale.closed = true;
        scale.bands.push_back({lower, f[2], f[3], f[1]});
    }
    for (auto& [number, scale] : table) {
        if (!scale.closed && scale.flaw.empty()) scale.flaw = file.string() + ": no open top band";
    }
    return table;
}

// ---- writing ----------------------------------------------------------------

std::string Generate(const FilePlan& plan, const std::filesystem::path& reference) {
    std::map<std::string, std::map<int, Scale>> tables;
    std::string out;
    for (int year = plan.firstYear; year <= kLastYear; ++year) {
        std::map<int, const std::vector<Band>*> chosen;
        const auto planned = plan.years.find(year);
        if (planned != plan.years.end()) {
            for (const Take& take : planned->second) {
                if (!tables.count(take.file)) tables[take.file] = ReadTable(reference / take.file);
                const auto& table = tables[take.file];
                for (int scale : take.scales) {
                    const auto found = table.find(scale);
                    if (found == table.end())
                        Fail(std::string(take.file) + " has no scale " + std::to_string(scale));
                    if (!found->second.flaw.empty()) Fail(found->second.flaw + " (scale " + std::to_string(scale) + ")");
                    if (chosen.count(scale)) Fail("scale " + std::to_string(scale) + " of " + std::to_string(year) +
                                                  " is taken twice for " + plan.name);
                    chosen[scale] = &found->second.bands;
                }
            }
        }
        for (int scale = 1; scale <= ScaleGroups(plan.kind, year); ++scale) {
            const int rows = RowCount(plan.kind, year, scale);
            const auto found = chosen.find(scale);
            if (found == chosen.end()) {
                for (int row = 0; row < rows; ++row) out += "0,0,0\r\n";
                continue;
            }
            const std::vector<Band>& bands = *found->second;
            if (static_cast<int>(bands.size()) > rows)
                Fail(std::string(plan.name) + " " + std::to_string(year) + " scale " + std::to_string(scale) + ": " +
                     std::to_string(bands.size()) + " bands do not fit in " + std::to_string(rows) + " rows");
            for (int row = 0; row < rows; ++row) {
                const Band& band = bands[std::min<std::size_t>(static_cast<std::size_t>(row), bands.size() - 1)];
                out += band.lowerBound + "," + band.a + "," + band.b + "\r\n";
            }
        }
    }
    return out;
}

std::optional<std::string> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Temporary file in the same folder, flushed to disk, then renamed over the old one.
void WriteSafely(const std::filesystem::path& file, const std::string& bytes) {
    const std::filesystem::path temporary = file.string() + ".tmp";
    std::FILE* stream = std::fopen(temporary.c_str(), "wb");
    if (!stream) Fail("cannot write " + temporary.string() + ": " + std::strerror(errno));
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size() &&
                         std::fflush(stream) == 0 && ::fsync(::fileno(stream)) == 0;
    const bool closed = std::fclose(stream) == 0;
    if (!written || !closed) {
        std::filesystem::remove(temporary);
        Fail("cannot write " + temporary.string());
    }
    std::error_code ec;
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        std::filesystem::remove(temporary);
        Fail("cannot replace " + file.string() + ": " + ec.message());
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const bool check = !args.empty() && args[0] == "--check";
    if (check) args.erase(args.begin());
    if (args.size() != 2) {
        std::cerr << "usage: gentaxscales [--check] REFERENCE_PAYG_DIR DATA_DIR\n";
        return 2;
    }
    const std::filesystem::path reference = args[0];
    const std::filesystem::path data = args[1];
    if (!std::filesystem::is_directory(reference)) Fail("no reference folder " + reference.string());

    int differences = 0;
    for (const FilePlan& plan : {PlainPlan(), HecsPlan(), SfssPlan(), HecsAndSfssPlan()}) {
        const std::string bytes = Generate(plan, reference);
        const std::filesystem::path file = data / plan.name;
        if (check) {
            const std::optional<std::string> shipped = ReadFile(file);
            if (!shipped) {
                std::cerr << file.string() << " is missing\n";
                ++differences;
            } else if (*shipped != bytes) {
                std::cerr << file.string() << " differs from what the reference tables give\n";
                ++differences;
            }
        } else {
            WriteSafely(file, bytes);
        }
    }
    if (check && differences == 0) std::cout << "the four tax-scale files match the reference tables\n";
    return differences == 0 ? 0 : 1;
}
