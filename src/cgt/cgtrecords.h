#pragma once
// The record format of the capital gains data files: comma-separated fields, text between
// double quotes, numbers in plain decimal form, one record a line ended by CR LF, Windows-1252
// text as it stands. Also how those files are read and written safely.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kaltor {

// The outcome of reading or writing a data file.
struct CgtFileStatus {
    int errorNumber = 0;   // 0 on success, else the classic file error number (see FileErrorText)
    std::string message;   // the text to show the user; empty when nothing is to be shown
    bool Ok() const { return errorNumber == 0; }
};

struct CgtField {
    std::string text;
    bool quoted = false;
};

// The fields of one line (without its line end). Blanks before a field are skipped; an
// unquoted field ends at the next comma with its trailing blanks dropped; a quoted field ends
// at the next double quote, and anything between that and the next comma is ignored.
// An empty line has no fields.
std::vector<CgtField> SplitCgtRecord(std::string_view line);

// The lines of a file: ended by CR LF or LF; a last line without an end still counts, and
// nothing after the last line end makes no line.
std::vector<std::string_view> SplitCgtLines(std::string_view bytes);

// A number field: empty gives 0; false when the text is not a finite number.
bool CgtNumberField(const CgtField& field, double& value);

// Field writers. A text field cannot hold a double quote or a line end in this format, so
// those become an apostrophe and a blank.
void AppendCgtText(std::string& record, const std::string& text);
void AppendCgtNumber(std::string& record, double value);
// A single-precision figure in its shortest decimal form (the CPI file holds these).
void AppendCgtSingle(std::string& record, float value);
// Separates the fields of a record.
void AppendCgtComma(std::string& record);
constexpr std::string_view kCgtLineEnd = "\r\n";

// The whole file into bytes; 0 or the file error number.
int ReadCgtFile(const std::filesystem::path& path, std::string& bytes);
// Only as far as the end of the first line (for lists of many files).
int ReadCgtFirstLine(const std::filesystem::path& path, std::string& line);
// Writes bytes as the new content of path through a temporary file in the same folder,
// flushed to the disk before it is renamed over path: a failed write leaves any earlier
// file as it was. 0 or the file error number.
int WriteCgtFile(const std::filesystem::path& path, const std::string& bytes);

}  // namespace kaltor
