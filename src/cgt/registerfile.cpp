#include "cgt/registerfile.h"

#include <cmath>
#include <string_view>
#include <vector>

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

bool IsEmptyField(const CgtField& field) { return !field.quoted && Trim(field.text).empty(); }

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
    entityType = EntityTypeFromNumber(static_cast<long>(std::trunc(LeadingNumber(combined.substr(at + 1)))));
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
    AppendCgtText(text, reg.otherDetails + kEntitySeparator + std::to_string(static_cast<int>(reg.entityType)));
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
    return text;
}

CgtFileStatus ParseRegisterText(const std::string& bytes, const DateSettings& dates, CgtRegister& reg,
                                const CpiTable* emptyCpiFrom) {
    const std::vector<std::string_view> lines = SplitCgtLines(bytes);
    if (lines.empty()) return ReadError(kEndOfFile);
    const std::vector<CgtField> header = SplitCgtRecord(lines[0]);
    if (header.size() < kHeaderFields) return ReadError(kEndOfFile);
    if (header.size() > kHeaderFields) return ReadError(kTypeMismatch);

    CgtRegister read;
    int rowCount = 0;
    if (const int error = ReadRowCount(header[0], rowCount); error != 0) return ReadError(error);
    read.reservedText = header[1].text;
    read.clientName = header[2].text;
    SplitEntityDetails(header[3].text, read.otherDetails, read.entityType);
    read.yearEnd = header[4].text;

    if (lines.size() - 1 < static_cast<std::size_t>(rowCount)) return ReadError(kEndOfFile);
    read.rows.reserve(static_cast<std::size_t>(rowCount));
    for (int r = 1; r <= rowCount; ++r) {
        const std::vector<CgtField> fields = SplitCgtRecord(lines[static_cast<std::size_t>(r)]);
        if (fields.size() < kRowFields) return ReadError(kEndOfFile);
        if (fields.size() > kRowFields) return ReadError(kTypeMismatch);
        ParcelRow row;
        row.code = fields[0].text;
        row.description = fields[1].text;
        if (!CgtNumberField(fields[2], row.cpiPurchase) || !CgtNumberField(fields[3], row.cpiSale) ||
            !CgtNumberField(fields[4], row.salePrice) || !CgtNumberField(fields[5], row.quantity) ||
            !CgtNumberField(fields[6], row.cost))
            return ReadError(kTypeMismatch);
        row.exempt = fields[7].text == "Y";
        row.saleDate = DayOfText(fields[8].text, dates);
        row.purchaseDate = DayOfText(fields[9].text, dates);
        if (emptyCpiFrom != nullptr) {
            if (IsEmptyField(fields[2]) && row.purchaseDate != kNoDate)
                row.cpiPurchase = CpiForDate(*emptyCpiFrom, row.purchaseDate);
            if (IsEmptyField(fields[3]) && row.saleDate != kNoDate) row.cpiSale = CpiForDate(*emptyCpiFrom, row.saleDate);
        }
        read.rows.push_back(std::move(row));
    }
    reg = std::move(read);
    return {};
}

CgtFileStatus LoadRegister(const std::filesystem::path& path, const DateSettings& dates, CgtRegister& reg,
                           const CpiTable* emptyCpiFrom) {
    std::string bytes;
    if (const int error = ReadCgtFile(path, bytes); error != 0) return ReadError(error);
    return ParseRegisterText(bytes, dates, reg, emptyCpiFrom);
}

CgtFileStatus SaveRegister(const CgtRegister& reg, const std::filesystem::path& path, const DateSettings& dates) {
    // More rows than the header's 16-bit count could hold would make a file no one reads back.
    if (reg.rows.size() > kMaxParcelRows) return SaveError(kOverflow);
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
    if (const int error = ReadRowCount(fields[0], read.rowCount); error != 0) return ListError(error);
    read.reservedText = fields[1].text;
    read.clientName = fields[2].text;
    header = std::move(read);
    return {};
}

}  // namespace kaltor
