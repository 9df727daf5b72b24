/*
 * Defines the capital gains register calculator: the list of named fields through which a case
 * file reads and writes a CgtRegisterCase, and the Complete, Calculate and PrepareReport steps run
 * on that case. Entity fields map straight onto members, while rowN is read part by part through
 * the grid's own check and commit, looking CPI figures up in the case's table. Result families
 * print each row's indexed cost and held flag and, once an income year is given, the summary
 * figures and each row's method and gain. Calculate fills reg.summary from the register and its
 * earlier losses; PrepareReport sorts the rows, shares one copy of the register and returns a
 * factory for the schedule, with the income-year report added when a year is given.
 */
#include "cgt/cgtregistercalculator.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "cgt/capitalprofitsschedule.h"
#include "cgt/incomeyearreport.h"
#include "cgt/parcelentry.h"
#include "cgt/parcelfigures.h"
#include "cgt/registerfile.h"
#include "cgt/schedulesort.h"
#include "shell/fieldtable.h"
#include "shell/numbers.h"
#include "shell/rowfamily.h"

namespace kaltor {

namespace {

using Case = CgtRegisterCase;

// The CPI table the parts of one case-file row look their dates up in. A row's member is
// read part by part in the grid's column order, each part through the grid's own check
// and commit; the member's reader points them at the table of the case it fills for the
// length of that one read, and gives each row a fresh memory, since a case file states
// every row's dates itself.
struct RowReading {
    // Points at the case's table only while one row is being read, set and cleared by the wrapper
    // in ParcelRowsField; when null, commits use the empty NoTable.
    const CpiTable* cpi = nullptr;
    // Reset before each row, so nothing entered for an earlier row is carried into this one.
    ParcelEntryMemory memory;
};

// An empty table with static lifetime, so a commit made outside a row read still has a table to
// look in.
const CpiTable& NoTable() {
    static const CpiTable empty;
    return empty;
}

// A part's reader checks in order: a number cell's text and range, or a text cell's width, then
// the grid's CheckParcelCell; only when all pass does CommitParcelCell change the row. It returns
// the message of the first refusal, or nothing.
RowPart<ParcelRow> ParcelPart(ParcelColumn column, const std::shared_ptr<RowReading>& reading) {
    RowPart<ParcelRow> part;
    part.name = ParcelFieldName(column);
    const FieldSpec& field = ParcelColumnField(column);
    part.read = [column, &field, reading](ParcelRow& row, const std::string& text,
                                          const DateSettings& dates) -> std::optional<std::string> {
        // Refusals read as the field's key, the text in quotes, then the reason, e.g. `key "abc"
        // is not a number`.
        const std::string shown = field.key + " \"" + text + "\" ";
        if (field.IsNumber()) {
            // The grid's key filter lets only numbers into these cells, and no more
            // characters than the cell takes; a case file is told.
            const double value = LeadingNumber(text);
            if (!IsNumeric(text) || !std::isfinite(value)) return shown + "is not a number";
            if (std::optional<std::string> refused = NumberRangeProblem(field, value)) return shown + *refused;
        } else if (field.type == FieldType::Text) {
            if (std::optional<std::string> refused = TextWidthProblem(text, static_cast<std::size_t>(field.width))) {
                return shown + *refused;
            }
        }
        if (std::optional<CgtProblem> refused = CheckParcelCell(row, column, text, dates)) {
            // The grid's own refusals are set off with a colon after the quoted text.
            return field.key + " \"" + text + "\": " + refused->message;
        }
        CommitParcelCell(row, column, text, reading->cpi ? *reading->cpi : NoTable(), dates, reading->memory);
        return std::nullopt;
    };
    part.print = [column](const ParcelRow& row, const DateSettings& dates) { return ParcelCellText(row, column, dates); };
    return part;
}

// rowN and the result families count the register's rows from 1: member N is rows[N - 1].
// A row member given past the last row makes the register long enough to hold it.
Field<Case> CountedFromOne(Field<Case> field, bool grows) {
    auto get = std::move(field.getAt);
    auto set = std::move(field.setAt);
    field.getAt = [get](const Case& reg, int number, const DateSettings& dates) {
        return number < 1 ? std::string() : get(reg, number - 1, dates);
    };
    field.setAt = [set, grows](Case& reg, int number, const std::string& text,
                               const DateSettings& dates) -> std::optional<std::string> {
        if (number < 1 || static_cast<std::size_t>(number) > kMaxParcelRows) {
            return "the register holds rows 1 to " + std::to_string(kMaxParcelRows);
        }
        // With grows, row5 given on a two-row register adds blank rows 3 and 4 and fills row 5;
        // result families pass false, so reading a result never adds rows.
        if (grows && reg.rows.size() < static_cast<std::size_t>(number)) reg.rows.resize(static_cast<std::size_t>(number));
        return set(reg, number - 1, text, dates);
    };
    return field;
}

Field<Case> ParcelRowsField() {
    // One RowReading is shared by all ten parts and by the setAt wrapper below, which is how the
    // wrapper reaches the parts' table and memory.
    auto reading = std::make_shared<RowReading>();
    std::vector<RowPart<ParcelRow>> parts;
    std::string names;
    for (int c = 0; c < kParcelColumnCount; ++c) {
        const auto column = static_cast<ParcelColumn>(c);
        parts.push_back(ParcelPart(column, reading));
        names += std::string(names.empty() ? "" : ", ") + ParcelFieldName(column);
    }
    // The empty CPI fields in the example are looked up from the dates when the row is committed.
    const std::string example = "BHP, Shares, N, 01/07/1990, 01/07/2000, 100, 1000, , , 3000";
    Field<Case> rows = RowFamilyField<Case>(
        {.key = "row",
         .width = 200,
         .meaning = "a parcel: " + names + " (dates dd/mm/yyyy, exempt Y or N), e.g. row1 = " + example +
                    "; rows count from 1; an empty CPI figure is the one of its date's quarter in VUCON.DAT "
                    "(your own copy if you have saved one); a description holds no comma",
         .numbers = FieldNumbers{1, static_cast<int>(kMaxParcelRows)}},
        &CgtRegister::rows, std::move(parts), example);
    auto set = std::move(rows.setAt);
    // For the length of this one read the parts see this case's table and a fresh memory; the
    // pointer is cleared afterwards, so no part keeps pointing into a case once its read has
    // returned.
    rows.setAt = [set, reading](Case& reg, int index, const std::string& text, const DateSettings& dates) {
        reading->cpi = &reg.cpi;
        reading->memory = {};
        std::optional<std::string> refused = set(reg, index, text, dates);
        reading->cpi = nullptr;
        return refused;
    };
    return CountedFromOne(std::move(rows), true);
}

// Read-only per-row result families: they print from the row and never add rows.
Field<Case> ParcelResults(std::string key, std::string meaning, std::function<std::string(const ParcelRow&)> print) {
    return CountedFromOne(ResultFamilyField<Case>(std::move(key), std::move(meaning),
                                                  FieldNumbers{1, static_cast<int>(kMaxParcelRows)},
                                                  &CgtRegister::rows, std::move(print)),
                          false);
}

// priorNetLossYYYY: an earlier income year's net capital loss, kept in the register's
// list of them in year order.
Field<Case> EarlierLossFamily() {
    // Starts as a result field and is then turned into an amount family numbered by income year.
    Field<Case> field = ResultField<Case>("priorNetLoss", "", [](const Case&) { return std::string(); });
    field.type = FieldType::Amount;
    field.width = 15;
    field.step = 0.01;
    field.meaning =
        "priorNetLossYYYY: the net capital loss of the income year ending 30 June YYYY, not yet "
        "applied; one key a year, applied oldest first (stored with the register)";
    field.numbers = FieldNumbers{kFirstIncomeYear, kLastIncomeYear};
    field.getAt = [](const Case& reg, int year, const DateSettings&) {
        // A year that has no entry gives empty text.
        for (const PriorLoss& loss : reg.priorLosses) {
            if (loss.incomeYear == year) return FieldNumberText(loss.amount);
        }
        return std::string();
    };
    field.setAt = [](Case& reg, int year, const std::string& text, const DateSettings&) -> std::optional<std::string> {
        const double value = LeadingNumber(text);
        if (!IsNumeric(text) || !std::isfinite(value))
            return "priorNetLoss" + std::to_string(year) + " \"" + text + "\" is not a number";
        if (value < 0 || value > kMaxPriorLoss) {
            return "priorNetLoss" + std::to_string(year) + " \"" + text + "\" is outside 0 to " +
                   PlainNumber(kMaxPriorLoss);
        }
        // The list stays in ascending year order: with 2019 and 2022 held, setting 2020 inserts it
        // between them, while setting 2022 replaces that amount. Amounts are stored through Cents.
        auto at = std::find_if(reg.priorLosses.begin(), reg.priorLosses.end(),
                               [year](const PriorLoss& loss) { return loss.incomeYear >= year; });
        if (at != reg.priorLosses.end() && at->incomeYear == year)
            at->amount = Cents(value);
        else
            reg.priorLosses.insert(at, {year, Cents(value)});
        return std::nullopt;
    };
    return field;
}

// A per-row summary family: empty text when there is no incomeYear or the number lies past the
// summary's rows; setting it accepts any text and changes nothing.
Field<Case> RowSummaryField(std::string key, std::string meaning,
                            std::function<std::string(const IncomeYearSummary&, std::size_t)> print) {
    Field<Case> field = ResultField<Case>(std::move(key), std::move(meaning),
                                          [](const Case&) { return std::string(); });
    field.numbers = FieldNumbers{1, static_cast<int>(kMaxParcelRows)};
    field.getAt = [print](const Case& reg, int number, const DateSettings&) {
        if (reg.incomeYear == 0 || number < 1 || static_cast<std::size_t>(number) > reg.summary.rowMethods.size())
            return std::string();
        return print(reg.summary, static_cast<std::size_t>(number - 1));
    };
    field.setAt = [](Case&, int, const std::string&, const DateSettings&) { return std::optional<std::string>(); };
    return field;
}

Field<Case> SummaryFigure(std::string key, std::string meaning, double IncomeYearSummary::*figure) {
    return NotApplicableWhen("no incomeYear is given",
                             ResultField<Case>(std::move(key), std::move(meaning), [figure](const Case& reg) {
                                 // Without an income year the figure reads "N/A" rather than a
                                 // number.
                                 return reg.incomeYear == 0 ? std::string("N/A") : FieldNumberText(reg.summary.*figure);
                             }));
}

// An income year before the summary's first, which is no year a register can be summed up for.
Outcome IncomeYearProblem(const CgtRegisterCase& reg) {
    // 0 means no year and passes; every year from 1 up to kFirstIncomeYear - 1 is refused, naming
    // incomeYear.
    if (reg.incomeYear == 0 || reg.incomeYear >= kFirstIncomeYear) return std::nullopt;
    return Problem::Refusal("The income year " + std::to_string(reg.incomeYear) + " is before " +
                                std::to_string(kFirstIncomeYear) + ": give the year it ends in, e.g. 2024",
                            "incomeYear");
}

// The entity's boxes whose text is tidied as it is left.
const char* const kTextKeys[] = {"clientName", "otherDetails", "yearEnd"};

}  // namespace

CgtFileStatus LoadCaseCpiTable(CgtRegisterCase& reg, const SessionState& session) {
    // The status is also kept on the case, where Complete later reads it.
    reg.cpiStatus = LoadCpiTable(CpiFileToRead(session.programDirectory, session.userDataDirectory), reg.cpi);
    return reg.cpiStatus;
}

CgtFileStatus LoadRegisterForReport(const std::filesystem::path& path, const SessionState& session,
                                    CgtRegisterCase& reg) {
    // Loading goes into a fresh case, so a failed load leaves reg untouched; its CPI table is
    // loaded first so that the register's rows can look figures up while they are read.
    CgtRegisterCase read;
    LoadCaseCpiTable(read, session);
    const CgtFileStatus status = LoadRegister(path, session.dates, read, &read.cpi);
    if (status.Ok()) reg = std::move(read);
    return status;
}

std::vector<PriorLoss> CaseEarlierLosses(const CgtRegisterCase& reg) {
    std::vector<PriorLoss> losses;
    // The undated loss goes in first, as year 0, so it is applied before every dated one; a zero
    // amount adds no entry.
    if (reg.priorNetLoss > 0) losses.push_back({0, reg.priorNetLoss});
    losses.insert(losses.end(), reg.priorLosses.begin(), reg.priorLosses.end());
    return losses;
}

IncomeYearSummary CaseIncomeYearSummary(const CgtRegisterCase& reg) {
    // A copy whose loss list also holds the undated priorNetLoss, summed with the CPI figure for
    // FrozenCpiDay.
    CgtRegister withLosses = reg;
    withLosses.priorLosses = CaseEarlierLosses(reg);
    return SummariseIncomeYear(withLosses, reg.incomeYear, CpiForDate(reg.cpi, FrozenCpiDay()));
}

CgtRegisterCalculator::CgtRegisterCalculator() {
    fields_ = {
        MemberField<Case, std::string>({.key = "clientName",
                                        .type = FieldType::Text,
                                        .width = 50,
                                        .meaning = "client name, the schedule's first heading line"},
                                       &Case::clientName),
        MemberField<Case, std::string>({.key = "otherDetails",
                                        .type = FieldType::Text,
                                        .width = 50,
                                        .meaning = "other details, the schedule's second heading line"},
                                       &Case::otherDetails),
        MemberField<Case, std::string>(
            {.key = "yearEnd",
             .type = FieldType::Text,
             .width = 20,
             .meaning = "year end as the heading shows it; a date takes the form dd/mm/yyyy"},
            &Case::yearEnd),
        MemberField<Case, EntityType>({.key = "entityType",
                                       .type = FieldType::Choice,
                                       .width = 1,
                                       .defaultText = "2",
                                       .choices = {0, 1, 2, 3},
                                       .meaning = "0 individual (discount: half the profit), 1 super fund (two "
                                                  "thirds), 2 company (no discount), 3 trust (half, as an "
                                                  "individual)"},
                                      &Case::entityType),
        MemberField<Case, int>({.key = "incomeYear",
                                .type = FieldType::Count,
                                .width = 4,
                                .defaultText = "0",
                                .meaning = "the income year to sum up, by the year it ends in (2024 for 1 July 2023 to "
                                           "30 June 2024); 0 for none. With a year, solve writes the summary's "
                                           "figures and report adds the Income Year Summary after the schedule",
                                .range = FieldRange{0, kLastIncomeYear}},
                               &Case::incomeYear),
        MemberField<Case, double>({.key = "priorNetLoss",
                                   .type = FieldType::Amount,
                                   .width = 15,
                                   .step = 0.01,
                                   .defaultText = "0",
                                   .meaning = "earlier years' net capital losses not yet applied, in dollars, when "
                                              "their years are not given (applied before priorNetLossYYYY)",
                                   .range = FieldRange{0, kMaxPriorLoss}},
                                  &Case::priorNetLoss),
        EarlierLossFamily(),
        MemberField<Case, std::string>({.key = "reservedText",
                                        .type = FieldType::Text,
                                        .width = 50,
                                        .meaning = "second field of the register file's first line, kept as it is"},
                                       &Case::reservedText),
        ParcelRowsField(),
        ParcelResults("indexedCost",
                      "rowN's cost indexed by its CPI figures, as the data entry shows it (written by solve)",
                      [](const ParcelRow& row) { return FieldNumberText(IndexedCost(row, HeldOverAYear(row))); }),
        ParcelResults("held", "Y when a clear 12 months passed between rowN's purchase and its sale (written by solve)",
                      [](const ParcelRow& row) { return std::string(HeldOverAYear(row) ? "Y" : "N"); }),
        SummaryFigure("currentYearGains",
                      "with incomeYear: total current year capital gains, before losses and the discount "
                      "(the return's label H; written by solve)",
                      &IncomeYearSummary::currentYearGains),
        SummaryFigure("netCapitalGain",
                      "with incomeYear: the net capital gain after losses and the discount (label A; written by solve)",
                      &IncomeYearSummary::netCapitalGain),
        SummaryFigure("netLossCarriedForward",
                      "with incomeYear: net capital losses carried forward to later income years (label V; "
                      "written by solve)",
                      &IncomeYearSummary::netLossCarriedForward),
        RowSummaryField("method",
                        "with incomeYear: how rowN's gain was worked out: indexation, discount, other, loss, exempt, "
                        "or outside when it was not sold in the year (written by solve)",
                        [](const IncomeYearSummary& summary, std::size_t row) {
                            // The method's name for the row, from the summary's rowMethods.
                            return std::string(GainMethodName(summary.rowMethods[row]));
                        }),
        RowSummaryField(
            "gain",
            "with incomeYear: rowN's capital gain by its method before losses and the discount, a loss "
            "negative; a pooled code's on its first row (written by solve)",
            [](const IncomeYearSummary& summary, std::size_t row) { return FieldNumberText(summary.rowGains[row]); }),
    };
}

std::string CgtRegisterCalculator::Summary() const {
    return "a capital gains register: the entity and its parcels; report: the capital profits schedule";
}

// Double quotes become apostrophes, which a text field of the data file can hold; a yearEnd that
// is a valid date is also rewritten in its normal form. Other keys are left as they are.
void CgtRegisterCalculator::LeaveEntityBox(CgtRegister& reg, const std::string& key, const DateSettings& dates) const {
    if (key == "clientName") {
        reg.clientName = QuotesToApostrophes(reg.clientName);
    } else if (key == "otherDetails") {
        reg.otherDetails = QuotesToApostrophes(reg.otherDetails);
    } else if (key == "yearEnd") {
        reg.yearEnd = QuotesToApostrophes(reg.yearEnd);
        if (IsValidDate(reg.yearEnd, dates)) reg.yearEnd = NormaliseDate(reg.yearEnd, dates);
    }
}

Outcome CgtRegisterCalculator::Complete(CgtRegisterCase& reg, const std::vector<std::string>& given,
                                        const SessionState& session) const {
    // Only the text boxes the case file actually gave are tidied.
    for (const std::string& key : given) {
        for (const char* text : kTextKeys) {
            if (key == text) LeaveEntityBox(reg, key, session.dates);
        }
    }
    // An income year that cannot be summed up is refused before any CPI warning is considered.
    if (Outcome refused = IncomeYearProblem(reg)) return refused;
    if (reg.cpiStatus.Ok()) return std::nullopt;
    const std::string table = "CPI table " + std::string(kCpiFileName) + ": ";
    // A load problem with a message is passed on as a warning; one without a message warns only
    // when there are rows to look figures up for.
    if (!reg.cpiStatus.message.empty()) return Problem::Warn(table + reg.cpiStatus.message);
    // The windows read a missing file as a table of zeros without a word; a case file's
    // reader is told, because every figure it looked up is then 0.
    if (!reg.rows.empty()) return Problem::Warn(table + "not found: the CPI figures looked up are 0");
    return std::nullopt;
}

Outcome CgtRegisterCalculator::Calculate(CgtRegisterCase& reg, const SessionState&) const {
    if (Outcome refused = IncomeYearProblem(reg)) return refused;
    // With no income year the summary is reset to empty, so no figures from an earlier year
    // remain.
    reg.summary = reg.incomeYear == 0 ? IncomeYearSummary{} : CaseIncomeYearSummary(reg);
    return std::nullopt;
}

Outcome CgtRegisterCalculator::PrepareReport(CgtRegisterCase& reg, const SessionState&,
                                             PreparedReport& report) const {
    // This changes the case itself: the prepared rows are what the copy holds, so the generators
    // can share it without copying and preparing again.
    PrepareScheduleRows(reg);
    // Asking for the schedule is what makes it valid: a prepared one always has its width.
    // Every reader's generator shares the one copy.
    auto copy = std::make_shared<const CgtRegister>(reg);
    if (reg.incomeYear == 0) {
        report = {kCgtReportMode, kCgtReportWidth, [copy] { return MakeCapitalProfitsSchedule(copy); }};
        return std::nullopt;
    }
    auto data = std::make_shared<const IncomeYearReportData>(
        IncomeYearReportData{reg.clientName, reg.otherDetails, CaseIncomeYearSummary(reg)});
    report = {kCgtReportMode, kCgtReportWidth, [copy, data] { return MakeScheduleWithIncomeYear(copy, data); }};
    return std::nullopt;
}

CgtRegisterCase CgtRegisterCalculator::Blank(const SessionState& session) const {
    CgtRegisterCase reg;
    // A blank case starts with the CPI table already loaded, along with its load status.
    LoadCaseCpiTable(reg, session);
    return reg;
}

const CgtRegisterCalculator& CgtRegisterRules() {
    // A single instance, built on first use and shared by every caller.
    static const CgtRegisterCalculator rules;
    return rules;
}

}  // namespace kaltor
