#include "cgt/registerfile.h"

#include <cmath>
#include <string_view>
#include <vector>

#include "cgt/cgtregistercalculator.h"
#include "cgt/parcelentry.h"
#include "shell/codepage.h"
#include "shell/fieldtable.h"
#include "shell/messages.h"
#include "shell/numbers.h"

namespace kaltor {

namespace {

constexpr int kOverflow = 6;
constexpr int kTypeMismatch = 13;
constexpr int kEndOfFile = 62;
constexpr std::size_t kHeaderFields = 5;
constexpr std::size_t kRowFields = 10;

CgtFileStatus ReadError(int number) { return {number, FileErrorText(number, FileErrorForm::Open)}; }
CgtFileStatus SaveError(int number) { return {number, FileErrorText(number, FileErrorForm::Long)}; }
CgtFileStatus ListError(int number) { return {number, FileErrorText(number, FileErrorForm::Short)}; }

// A date as the file holds it; one that cannot be read is kept as no date, which the
// schedule then reports as "Invalid Dates - edit input data".
long DayOfText(const std::string& text, const DateSettings& dates) {
    return ParcelDateOfText(Trim(text), dates);
}

// The row count: a whole number 0 .. 32767. 0 when it is one, else the error number.
int ReadRowCount(const CgtField& field, int& rowCount) {
    double value = 0;
    if (!CgtNumberField(field, value) || value < 0 || value != std::floor(value)) return kTypeMismatch;
    if (value > static_cast<double>(kMaxParcelRows)) return kOverflow;
    rowCount = static_cast<int>(value);
    return 0;
}

// A register of more rows than it can hold is told as the data entry tells it.
std::string RowLimitText(const CgtField& field, const std::string& fileLabel) {
    return "The file" + (fileLabel.empty() ? "" : " " + fileLabel) + " gives " + PrintableText(Trim(field.text)) +
           " parcels. " + kParcelRowLimitMessage + ".";
}

bool IsEmptyField(const CgtField& field) { return !field.quoted && Trim(field.text).empty(); }

// The fields of the file are held to what their boxes take: the entity's boxes as the
// register's field table gives them, the parcels' cells as the data entry's grid does.
// What no box could hold is refused, naming the file, the line and the limit.
class FieldReader {
public:
    explicit FieldReader(const std::string& fileLabel) : fileLabel_(fileLabel) {}

    void AtLine(std::size_t line) { line_ = line; }
    const CgtFileStatus& Problem() const { return problem_; }

    // A text as its box would hold it; false (with the problem kept) when it cannot be.
    bool Text(const FieldSpec& field, const std::string& text) {
        if (std::optional<std::string> refused = TextWidthProblem(text, static_cast<std::size_t>(field.width))) {
            return Refuse(field, text, *refused);
        }
        return true;
    }

    // A number within the field's range; an empty field reads 0.
    bool Number(const FieldSpec& field, const CgtField& read, double& value) {
        if (!CgtNumberField(read, value)) {
            problem_ = ReadError(kTypeMismatch);
            return false;
        }
        if (std::optional<std::string> refused = NumberRangeProblem(field, value)) {
            return Refuse(field, Trim(read.text), *refused);
        }
        return true;
    }

    // "Y" or "N" in either case, as the box takes them; an empty field is "N".
    bool YesNo(const FieldSpec& field, const std::string& text, bool& yes) {
        const std::string upper = ToUpper(Trim(text));
        if (!upper.empty() && upper != "Y" && upper != "N") return Refuse(field, text, "is not Y or N");
        yes = upper == "Y";
        return true;
    }

private:
    bool Refuse(const FieldSpec& field, const std::string& text, const std::string& why) {
        problem_ = {kTypeMismatch, "The file" + (fileLabel_.empty() ? "" : " " + fileLabel_) +
                                       " cannot be read as a capital gains register: line " + std::to_string(line_) +
                                       ", " + field.key + " \"" + PrintableText(text) + "\" " + why + "."};
        return false;
    }

    std::string fileLabel_;
    std::size_t line_ = 1;
    CgtFileStatus problem_;
};

const FieldSpec& EntityField(const char* key) { return CgtRegisterRules().FieldOf(key); }

// The added section after the rows: what a register holds beyond the header's entity digit
// and its parcels. A reader that takes the header and exactly its row count of rows never
// sees it, and it is written only when there is something in it, so a register that uses
// none of it keeps the bytes it always had.
constexpr const char* kSectionMarker = "KALTOR";
constexpr double kSectionVersion = 1;
constexpr const char* kEntityRecord = "ENTITY";
constexpr const char* kTrustText = "TRUST";
constexpr const char* kPriorLossRecord = "PRIORLOSS";
constexpr const char* kTradeRecord = "TRADE";

bool HasAddedSection(const CgtRegister& reg) {
    return reg.entityType == EntityType::Trust || !reg.priorLosses.empty() || !reg.importedTradeKeys.empty();
}

void AppendAddedSection(std::string& text, const CgtRegister& reg) {
    if (!HasAddedSection(reg)) return;
    AppendCgtText(text, kSectionMarker);
    AppendCgtComma(text);
    AppendCgtNumber(text, kSectionVersion);
    text += kCgtLineEnd;
    if (reg.entityType == EntityType::Trust) {
        AppendCgtText(text, kEntityRecord);
        AppendCgtComma(text);
        AppendCgtText(text, kTrustText);
        text += kCgtLineEnd;
    }
    for (const PriorLoss& loss : reg.priorLosses) {
        AppendCgtText(text, kPriorLossRecord);
        AppendCgtComma(text);
        AppendCgtNumber(text, loss.incomeYear);
        AppendCgtComma(text);
        AppendCgtNumber(text, loss.amount);
        text += kCgtLineEnd;
    }
    for (const std::string& key : reg.importedTradeKeys) {
        AppendCgtText(text, kTradeRecord);
        AppendCgtComma(text);
        AppendCgtText(text, key);
        text += kCgtLineEnd;
    }
}

bool IsMarker(const std::vector<CgtField>& fields) {
    return fields.size() >= 2 && fields[0].quoted && fields[0].text == kSectionMarker;
}

// Reads the added section from lines[first] on into reg. Lines after the rows that do not
// start with the marker are left alone, as every reader of the format has left them. A
// record kind this version does not know is skipped (a later version may add kinds); a
// known one that cannot be read is error 13 naming the file and the line.
CgtFileStatus ReadAddedSection(const std::vector<std::string_view>& lines, std::size_t first,
                               const std::string& fileLabel, CgtRegister& reg) {
    if (first >= lines.size() || !IsMarker(SplitCgtRecord(lines[first]))) return {};
    for (std::size_t at = first + 1; at < lines.size(); ++at) {
        const std::vector<CgtField> fields = SplitCgtRecord(lines[at]);
        if (fields.empty()) continue;
        const std::string& kind = fields[0].text;
        auto refuse = [&](const std::string& why) {
            return CgtFileStatus{kTypeMismatch, "The file" + (fileLabel.empty() ? "" : " " + fileLabel) +
                                                    " cannot be read as a capital gains register: line " +
                                                    std::to_string(at + 1) + ", " + kind + " " + why + "."};
        };
        if (kind == kEntityRecord) {
            if (fields.size() != 2 || ToUpper(Trim(fields[1].text)) != kTrustText) {
                return refuse("is not an entity type this version knows");
            }
            reg.entityType = EntityType::Trust;
        } else if (kind == kPriorLossRecord) {
            double year = 0;
            double amount = 0;
            if (fields.size() != 3 || !CgtNumberField(fields[1], year) || year != std::floor(year) || year < 1000 ||
                year > 9999) {
                return refuse("does not give a four-digit income year");
            }
            if (!CgtNumberField(fields[2], amount) || amount < 0 || amount > kMaxPriorLoss) {
                return refuse("does not give a net capital loss of 0 to " + PlainNumber(kMaxPriorLoss));
            }
            if (!reg.priorLosses.empty() && reg.priorLosses.back().incomeYear >= static_cast<int>(year)) {
                return refuse("gives " + PlainNumber(year) +
                              " after a year no earlier than it (one line a year, oldest first)");
            }
            reg.priorLosses.push_back({static_cast<int>(year), amount});
        } else if (kind == kTradeRecord) {
            if (fields.size() != 2 || Trim(fields[1].text).empty()) return refuse("does not give a trade");
            reg.importedTradeKeys.push_back(fields[1].text);
        }
    }
    return {};
}
const FieldSpec& Cell(ParcelColumn column) { return ParcelColumnField(column); }

}  // namespace

void SplitEntityDetails(const std::string& combined, std::string& otherDetails, EntityType& entityType) {
    // The last separator, not the first: details that themselves hold the byte 255 then
    // come back whole.
    const std::size_t at = combined.rfind(kEntitySeparator);
    if (at == std::string::npos) {
        otherDetails = combined;
        entityType = EntityType::Company;
        return;
    }
    otherDetails = combined.substr(0, at);
    // The header knows only the three original types; a trust is told by the added section.
    const long number = static_cast<long>(std::trunc(LeadingNumber(combined.substr(at + 1))));
    entityType = number == 0 || number == 1 ? EntityTypeFromNumber(number) : EntityType::Company;
}

std::string RegisterFileText(const CgtRegister& reg, const DateSettings& dates) {
    std::string text;
    text.reserve(128 + reg.rows.size() * 120);
    AppendCgtNumber(text, static_cast<double>(reg.rows.size()));
    AppendCgtComma(text);
    AppendCgtText(text, reg.reservedText);
    AppendCgtComma(text);
    AppendCgtText(text, reg.clientName);
    AppendCgtComma(text);
    const EntityType headerType = reg.entityType == EntityType::Trust ? EntityType::Individual : reg.entityType;
    AppendCgtText(text, reg.otherDetails + kEntitySeparator + std::to_string(static_cast<int>(headerType)));
    AppendCgtComma(text);
    AppendCgtText(text, reg.yearEnd);
    text += kCgtLineEnd;
    for (const ParcelRow& row : reg.rows) {
        AppendCgtText(text, row.code);
        AppendCgtComma(text);
        AppendCgtText(text, row.description);
        AppendCgtComma(text);
        AppendCgtNumber(text, row.cpiPurchase);
        AppendCgtComma(text);
        AppendCgtNumber(text, row.cpiSale);
        AppendCgtComma(text);
        AppendCgtNumber(text, row.salePrice);
        AppendCgtComma(text);
        AppendCgtNumber(text, row.quantity);
        AppendCgtComma(text);
        AppendCgtNumber(text, row.cost);
        AppendCgtComma(text);
        AppendCgtText(text, row.exempt ? "Y" : "N");
        AppendCgtComma(text);
        AppendCgtText(text, ParcelDateText(row.saleDate, dates));
        AppendCgtComma(text);
        AppendCgtText(text, ParcelDateText(row.purchaseDate, dates));
        text += kCgtLineEnd;
    }
    AppendAddedSection(text, reg);
    return text;
}

CgtFileStatus ParseRegisterText(const std::string& bytes, const DateSettings& dates, CgtRegister& reg,
                                const CpiTable* emptyCpiFrom, const std::string& fileLabel) {
    const std::vector<std::string_view> lines = SplitCgtLines(bytes);
    if (lines.empty()) return ReadError(kEndOfFile);
    const std::vector<CgtField> header = SplitCgtRecord(lines[0]);
    if (header.size() < kHeaderFields) return ReadError(kEndOfFile);
    if (header.size() > kHeaderFields) return ReadError(kTypeMismatch);

    CgtRegister read;
    int rowCount = 0;
    if (const int error = ReadRowCount(header[0], rowCount); error != 0) {
        if (error == kOverflow) return {kOverflow, RowLimitText(header[0], fileLabel)};
        return ReadError(error);
    }
    FieldReader field(fileLabel);
    read.reservedText = header[1].text;
    read.clientName = header[2].text;
    SplitEntityDetails(header[3].text, read.otherDetails, read.entityType);
    read.yearEnd = header[4].text;
    if (!field.Text(EntityField("reservedText"), read.reservedText) ||
        !field.Text(EntityField("clientName"), read.clientName) ||
        !field.Text(EntityField("otherDetails"), read.otherDetails) ||
        !field.Text(EntityField("yearEnd"), read.yearEnd))
        return field.Problem();

    if (lines.size() - 1 < static_cast<std::size_t>(rowCount)) return ReadError(kEndOfFile);
    read.rows.reserve(static_cast<std::size_t>(rowCount));
    for (int r = 1; r <= rowCount; ++r) {
        const std::vector<CgtField> fields = SplitCgtRecord(lines[static_cast<std::size_t>(r)]);
        if (fields.size() < kRowFields) return ReadError(kEndOfFile);
        if (fields.size() > kRowFields) return ReadError(kTypeMismatch);
        field.AtLine(static_cast<std::size_t>(r) + 1);
        ParcelRow row;
        row.code = fields[0].text;
        row.description = fields[1].text;
        if (!field.Text(Cell(ParcelColumn::Code), row.code) ||
            !field.Text(Cell(ParcelColumn::Description), row.description) ||
            !field.Number(Cell(ParcelColumn::CpiPurchase), fields[2], row.cpiPurchase) ||
            !field.Number(Cell(ParcelColumn::CpiSale), fields[3], row.cpiSale) ||
            !field.Number(Cell(ParcelColumn::SalePrice), fields[4], row.salePrice) ||
            !field.Number(Cell(ParcelColumn::Quantity), fields[5], row.quantity) ||
            !field.Number(Cell(ParcelColumn::Cost), fields[6], row.cost) ||
            !field.YesNo(Cell(ParcelColumn::Exempt), fields[7].text, row.exempt) ||
            !field.Text(Cell(ParcelColumn::SaleDate), Trim(fields[8].text)) ||
            !field.Text(Cell(ParcelColumn::PurchaseDate), Trim(fields[9].text)))
            return field.Problem();
        row.saleDate = DayOfText(fields[8].text, dates);
        row.purchaseDate = DayOfText(fields[9].text, dates);
        if (emptyCpiFrom != nullptr) {
            if (IsEmptyField(fields[2]) && row.purchaseDate != kNoDate)
                row.cpiPurchase = CpiForDate(*emptyCpiFrom, row.purchaseDate);
            if (IsEmptyField(fields[3]) && row.saleDate != kNoDate) row.cpiSale = CpiForDate(*emptyCpiFrom, row.saleDate);
        }
        read.rows.push_back(std::move(row));
    }
    if (CgtFileStatus added = ReadAddedSection(lines, static_cast<std::size_t>(rowCount) + 1, fileLabel, read);
        !added.Ok())
        return added;
    reg = std::move(read);
    return {};
}

CgtFileStatus LoadRegister(const std::filesystem::path& path, const DateSettings& dates, CgtRegister& reg,
                           const CpiTable* emptyCpiFrom) {
    std::string bytes;
    if (const int error = ReadCgtFile(path, bytes); error != 0) return ReadError(error);
    return ParseRegisterText(bytes, dates, reg, emptyCpiFrom, Utf8ToCp1252(path.filename().string()));
}

CgtFileStatus SaveRegister(const CgtRegister& reg, const std::filesystem::path& path, const DateSettings& dates) {
    // More rows than the header's 16-bit count could hold would make a file no one reads back.
    if (reg.rows.size() > kMaxParcelRows) return {kOverflow, std::string(kParcelRowLimitMessage) + "."};
    if (const int error = WriteCgtFile(path, RegisterFileText(reg, dates)); error != 0) return SaveError(error);
    return {};
}

CgtFileStatus LoadRegisterHeader(const std::filesystem::path& path, RegisterHeader& header) {
    std::string line;
    if (const int error = ReadCgtFirstLine(path, line); error != 0) return ListError(error);
    const std::vector<std::string_view> lines = SplitCgtLines(line);
    if (lines.empty()) return ListError(kEndOfFile);
    const std::vector<CgtField> fields = SplitCgtRecord(lines[0]);
    if (fields.size() < 3) return ListError(kEndOfFile);
    RegisterHeader read;
    if (const int error = ReadRowCount(fields[0], read.rowCount); error != 0) {
        if (error == kOverflow) return {kOverflow, RowLimitText(fields[0], Utf8ToCp1252(path.filename().string()))};
        return ListError(error);
    }
    read.reservedText = fields[1].text;
    read.clientName = fields[2].text;
    header = std::move(read);
    return {};
}

}  // namespace kaltor
