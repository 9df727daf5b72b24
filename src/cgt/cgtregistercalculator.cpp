#include "cgt/cgtregistercalculator.h"

#include <cmath>
#include <memory>
#include <utility>

#include "cgt/capitalprofitsschedule.h"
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
    const CpiTable* cpi = nullptr;
    ParcelEntryMemory memory;
};

const CpiTable& NoTable() {
    static const CpiTable empty;
    return empty;
}

RowPart<ParcelRow> ParcelPart(ParcelColumn column, const std::shared_ptr<RowReading>& reading) {
    RowPart<ParcelRow> part;
    part.name = ParcelFieldName(column);
    const FieldSpec& field = ParcelColumnField(column);
    part.read = [column, &field, reading](ParcelRow& row, const std::string& text,
                                          const DateSettings& dates) -> std::optional<std::string> {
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
        if (grows && reg.rows.size() < static_cast<std::size_t>(number)) reg.rows.resize(static_cast<std::size_t>(number));
        return set(reg, number - 1, text, dates);
    };
    return field;
}

Field<Case> ParcelRowsField() {
    auto reading = std::make_shared<RowReading>();
    std::vector<RowPart<ParcelRow>> parts;
    std::string names;
    for (int c = 0; c < kParcelColumnCount; ++c) {
        const auto column = static_cast<ParcelColumn>(c);
        parts.push_back(ParcelPart(column, reading));
        names += std::string(names.empty() ? "" : ", ") + ParcelFieldName(column);
    }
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
    rows.setAt = [set, reading](Case& reg, int index, const std::string& text, const DateSettings& dates) {
        reading->cpi = &reg.cpi;
        reading->memory = {};
        std::optional<std::string> refused = set(reg, index, text, dates);
        reading->cpi = nullptr;
        return refused;
    };
    return CountedFromOne(std::move(rows), true);
}

Field<Case> ParcelResults(std::string key, std::string meaning, std::function<std::string(const ParcelRow&)> print) {
    return CountedFromOne(ResultFamilyField<Case>(std::move(key), std::move(meaning),
                                                  FieldNumbers{1, static_cast<int>(kMaxParcelRows)},
                                                  &CgtRegister::rows, std::move(print)),
                          false);
}

// The entity's boxes whose text is tidied as it is left.
const char* const kTextKeys[] = {"clientName", "otherDetails", "yearEnd"};

}  // namespace

CgtFileStatus LoadCaseCpiTable(CgtRegisterCase& reg, const SessionState& session) {
    reg.cpiStatus = LoadCpiTable(CpiFileToRead(session.programDirectory, session.userDataDirectory), reg.cpi);
    return reg.cpiStatus;
}

CgtFileStatus LoadRegisterForReport(const std::filesystem::path& path, const SessionState& session,
                                    CgtRegisterCase& reg) {
    CgtRegisterCase read;
    LoadCaseCpiTable(read, session);
    const CgtFileStatus status = LoadRegister(path, session.dates, read, &read.cpi);
    if (status.Ok()) reg = std::move(read);
    return status;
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
    };
}

std::string CgtRegisterCalculator::Summary() const {
    return "a capital gains register: the entity and its parcels; report: the capital profits schedule";
}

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
    for (const std::string& key : given) {
        for (const char* text : kTextKeys) {
            if (key == text) LeaveEntityBox(reg, key, session.dates);
        }
    }
    if (reg.cpiStatus.Ok()) return std::nullopt;
    const std::string table = "CPI table " + std::string(kCpiFileName) + ": ";
    if (!reg.cpiStatus.message.empty()) return Problem::Warn(table + reg.cpiStatus.message);
    // The windows read a missing file as a table of zeros without a word; a case file's
    // reader is told, because every figure it looked up is then 0.
    if (!reg.rows.empty()) return Problem::Warn(table + "not found: the CPI figures looked up are 0");
    return std::nullopt;
}

Outcome CgtRegisterCalculator::Calculate(CgtRegisterCase&, const SessionState&) const { return std::nullopt; }

Outcome CgtRegisterCalculator::PrepareReport(CgtRegisterCase& reg, const SessionState&,
                                             PreparedReport& report) const {
    PrepareScheduleRows(reg);
    // Asking for the schedule is what makes it valid: a prepared one always has its width.
    // Every reader's generator shares the one copy.
    auto copy = std::make_shared<const CgtRegister>(reg);
    report = {kCgtReportMode, kCgtReportWidth, [copy] { return MakeCapitalProfitsSchedule(copy); }};
    return std::nullopt;
}

CgtRegisterCase CgtRegisterCalculator::Blank(const SessionState& session) const {
    CgtRegisterCase reg;
    LoadCaseCpiTable(reg, session);
    return reg;
}

const CgtRegisterCalculator& CgtRegisterRules() {
    static const CgtRegisterCalculator rules;
    return rules;
}

}  // namespace kaltor
