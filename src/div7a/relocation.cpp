/*
 * Builds the list of entity files that can be relocated, formats its lines, decides whether a
 * relocation may start, and then carries it out file by file and turns the outcomes into messages.
 * BuildRelocationList reads the current folder once for each chosen extension, and the user
 * toggles the marks on its entries. RelocationRefusal is checked before RelocateMarkedFiles copies
 * the marked entries and, when asked, erases the originals. RelocationFailuresText then summarises
 * the results it returned.
 */
#include "div7a/relocation.h"

#include <algorithm>

#include "div7a/d7mfile.h"
#include "shell/codepage.h"
#include "shell/messages.h"

namespace kaltor {

namespace {

// Columns from the end of the mark to the start of the name, so the type sits in an 11-wide field;
// with the mark width of 2 the name starts at column 13.
constexpr std::size_t kNameColumn = 11;
// Counted in bytes after conversion to code page 1252; shorter names are not padded.
constexpr std::size_t kLongestName = 59;

// Adds one extension's files in the order ListEntityFiles returns them. On a read error only the
// first problem is kept, so when both types are listed a second failure does not replace the first
// message; that extension adds no entries.
void Append(RelocationList& list, const std::filesystem::path& folder, const char* extension, EntityFileType type) {
    std::error_code ec;
    const std::vector<EntityFileName> files = ListEntityFiles(folder, extension, ec);
    if (ec) {
        if (!list.problem) {
            // The file name is passed empty, so a number 62 message names only the folder followed
            // by "/".
            const int number = FileErrorNumber(ec);
            list.problem = FileProblem{number, RelocationListErrorText(number, folder.string(), {})};
        }
        return;
    }
    for (const EntityFileName& file : files) list.entries.push_back({type, file.fileName, file.upperName, false});
}

// The short form of the message for one file's outcome, used for copy and erase failures.
FileProblem Problem(const std::error_code& ec) {
    const int number = FileErrorNumber(ec);
    return {number, FileErrorText(number, FileErrorForm::Short)};
}

}  // namespace

RelocationList BuildRelocationList(const std::filesystem::path& current, RelocateTypes types) {
    RelocationList list;
    // Capital gains files come first, as their type digit 0 sorts before the 1 of Division 7A.
    if (types != RelocateTypes::Division7a) Append(list, current, kCgtExtension, EntityFileType::CapitalGains);
    if (types != RelocateTypes::CapitalGains) Append(list, current, kD7mExtension, EntityFileType::Division7a);
    // If either read failed, no entry is shown, not even those of the type that was read, so the
    // user sees the problem instead of a partial list.
    if (list.problem) list.entries.clear();
    return list;
}

void ToggleMark(RelocationEntry& entry) { entry.marked = !entry.marked; }

std::string RelocationListLine(const RelocationEntry& entry) {
    std::string line(entry.marked ? "*" : " ");
    line.resize(kRelocateMarkWidth, ' ');
    line += entry.type == EntityFileType::Division7a ? "DIV7" : "CGT";
    line.resize(kRelocateMarkWidth + kNameColumn, ' ');
    // "ACME.D7M" gives "ACME"; a name with no "." is kept whole because find returns npos.
    std::string name = Utf8ToCp1252(entry.upperName.substr(0, entry.upperName.find('.')));
    name.resize(std::min(name.size(), kLongestName));
    return line + name;
}

bool SameLocation(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code ec;
    // equivalent sets an error when it cannot compare, for example for a folder that does not
    // exist, and only then are the paths compared by name.
    if (std::filesystem::equivalent(a, b, ec) && !ec) return true;
    if (!ec) return false;
    // A folder that does not exist yet is compared by the path that names it.
    std::error_code ea, eb;
    const std::filesystem::path ca = std::filesystem::weakly_canonical(a, ea);
    const std::filesystem::path cb = std::filesystem::weakly_canonical(b, eb);
    // If canonical forms cannot be found either, lexical normal form still matches "a/./b" with
    // "a/b".
    if (ea || eb) return a.lexically_normal() == b.lexically_normal();
    return ca == cb;
}

std::optional<std::string> RelocationRefusal(const RelocationList& list, const std::filesystem::path& current,
                                             const std::filesystem::path& target) {
    const bool anyMarked =
        std::any_of(list.entries.begin(), list.entries.end(), [](const RelocationEntry& e) { return e.marked; });
    // Checked first, so an empty selection is reported even when the locations are also the same.
    if (!anyMarked) return std::string(kRelocateNothingMarked);
    if (SameLocation(current, target)) return std::string(kRelocateSameLocation);
    return std::nullopt;
}

std::string RelocationQuestion(bool eraseOriginals) {
    std::string text =
        "If you Accept, the Nominated Entities will be moved from the Current Location to the Newly Selected "
        "Location\n";
    if (eraseOriginals) text += "and the Nominated Entities will be erased from the Current Location\n";
    return text + "\nAre you sure that you want to Proceed (Y/N)?";
}

std::vector<RelocatedFile> RelocateMarkedFiles(const RelocationList& list, const std::filesystem::path& current,
                                               const std::filesystem::path& target, bool eraseOriginals,
                                               const ConfirmReplace& confirmReplace, const FileWriteFunction& write) {
    std::vector<RelocatedFile> results;
    for (const RelocationEntry& entry : list.entries) {
        if (!entry.marked) continue;
        // The result starts as CopyFailed, so the same-file and copy-error exits below report a
        // failed copy without setting the status.
        RelocatedFile result{entry.fileName, RelocationStatus::CopyFailed, std::nullopt};
        const std::filesystem::path from = current / entry.fileName;
        const std::filesystem::path to = target / entry.fileName;

        std::error_code ec;
        // If exists itself fails it returns false, and the copy is attempted as if nothing were
        // there.
        const bool exists = std::filesystem::exists(to, ec);
        if (exists && std::filesystem::equivalent(from, to, ec)) {
            // Copying a file onto itself and then erasing it would lose it.
            result.problem = FileProblem{0, "The file " + Utf8ToCp1252(entry.fileName) +
                                                " is already in the new location: it is the same file."};
            results.push_back(std::move(result));
            continue;
        }
        // With no callback the existing file is kept; Declined results are left out of
        // RelocationFailuresText.
        if (exists && !(confirmReplace && confirmReplace(entry.fileName))) {
            result.status = RelocationStatus::Declined;
            results.push_back(std::move(result));
            continue;
        }
        if (const std::error_code copyError = CopyFileSafely(from, to, write)) {
            result.problem = Problem(copyError);
            results.push_back(std::move(result));
            continue;
        }
        result.status = RelocationStatus::Copied;
        if (eraseOriginals) {
            std::error_code removeError;
            // remove returns false without an error when the file is already gone; that case is
            // still EraseFailed, with a "no such file" problem.
            if (std::filesystem::remove(from, removeError) && !removeError) {
                result.status = RelocationStatus::Moved;
            } else {
                result.status = RelocationStatus::EraseFailed;
                result.problem = Problem(removeError ? removeError : std::make_error_code(std::errc::no_such_file_or_directory));
            }
        }
        results.push_back(std::move(result));
    }
    return results;
}

std::string RelocationListErrorText(int number, const std::string& location, const std::string& fileName) {
    switch (number) {
    case 53: return "File Not Found";
    case 62: {
        // A location ending in "/" gets no second separator: "/data/" and "/data" both give
        // "/data/X.D7M" for "X.D7M".
        const bool separated = !location.empty() && location.back() == '/';
        return "End of File - " + Utf8ToCp1252(location + (separated ? "" : "/") + fileName) +
               "\nThis file needs to be deleted.";
    }
    case 68: return "Disk Not Available";
    case 70: return "Disk Write Protected";
    case 71: return "Disk Not Ready";
    case 72: return "Disk Media Error";
    case 75: return "Path File Access Error";
    case 76: return "Path Not Found";
    default: return ErrorOccurredText(number);
    }
}

std::string RelocationReplaceQuestion(const std::string& fileName, const std::string& target) {
    return "The file " + Utf8ToCp1252(fileName) + " already exists in " + Utf8ToCp1252(target) +
           "\nDo you want to replace it with the file from the current location?";
}

// Only CopyFailed and EraseFailed give a line; Copied, Moved and Declined add nothing.
std::string RelocationFailuresText(const std::vector<RelocatedFile>& results) {
    std::string text;
    for (const RelocatedFile& result : results) {
        const std::string name = Utf8ToCp1252(result.fileName);
        const std::string why = result.problem ? ": " + result.problem->message : std::string();
        switch (result.status) {
        case RelocationStatus::CopyFailed:
            text += name + " was not relocated" + why + "\n";
            break;
        case RelocationStatus::EraseFailed:
            text += name + " was copied but could not be erased from the current location" + why + "\n";
            break;
        default: break;
        }
    }
    if (text.empty()) return text;
    // Drops the final line feed so the message does not end in an empty line.
    text.pop_back();
    return "Not every Nominated Entity was relocated:\n" + text;
}

}  // namespace kaltor
