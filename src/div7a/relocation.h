#pragma once
// Relocating entity files: Division 7A files ("D7M") and capital gains files ("DCM") are
// copied, or moved, from the current data location to a new one.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shell/entityfiles.h"

namespace kaltor {

constexpr const char* kCgtExtension = "DCM";

enum class EntityFileType { CapitalGains, Division7a };
// The types the list shows, in the order of the window's options.
enum class RelocateTypes { CapitalGains = 0, Division7a = 1, All = 2 };

struct RelocationEntry {
    EntityFileType type = EntityFileType::Division7a;
    std::string fileName;   // as the folder holds it
    std::string upperName;  // upper-cased
    bool marked = false;    // to be relocated

    friend bool operator==(const RelocationEntry&, const RelocationEntry&) = default;
};

struct RelocationList {
    std::vector<RelocationEntry> entries;  // capital gains files first, each type by name
    std::optional<FileProblem> problem;    // the folder could not be read
};

RelocationList BuildRelocationList(const std::filesystem::path& current, RelocateTypes types);
// A click on a line: marked becomes unmarked and the other way round.
void ToggleMark(RelocationEntry& entry);
// The mark first ("*" when marked, else a blank) and a blank, so that it is seen however
// narrow the list is; then "DIV7" or "CGT" and, from 11 columns further on, the name up
// to its first ".".
std::string RelocationListLine(const RelocationEntry& entry);
// The columns the mark takes before the type.
constexpr std::size_t kRelocateMarkWidth = 2;

// Whether two folders are the same place (the same directory, however it is written).
bool SameLocation(const std::filesystem::path& a, const std::filesystem::path& b);
// Why "Relocate Data Files" stops before asking: nothing marked, or the same location.
std::optional<std::string> RelocationRefusal(const RelocationList& list, const std::filesystem::path& current,
                                             const std::filesystem::path& target);
// The question asked before relocating (lines joined by line feeds).
std::string RelocationQuestion(bool eraseOriginals);

enum class RelocationStatus {
    Copied,       // the copy is in the new location
    Moved,        // the copy is in place and the original erased
    Declined,     // a file of that name is in the new location and was kept
    CopyFailed,   // nothing changed in either location
    EraseFailed,  // the copy is in place but the original is still there
};

struct RelocatedFile {
    std::string fileName;
    RelocationStatus status = RelocationStatus::CopyFailed;
    std::optional<FileProblem> problem;
};

// Answers whether the file of this name in the new location may be replaced.
using ConfirmReplace = std::function<bool(const std::string& fileName)>;

// Copies each marked file, in list order, to the new location under the same name, and
// with eraseOriginals deletes the original afterwards. A file already in the new
// location is replaced only when confirmReplace says yes (no callback: kept). A copy is
// written under a temporary name and renamed, and an original is erased only once its
// copy is in place, so a failure leaves the original untouched.
std::vector<RelocatedFile> RelocateMarkedFiles(const RelocationList& list, const std::filesystem::path& current,
                                               const std::filesystem::path& target, bool eraseOriginals,
                                               const ConfirmReplace& confirmReplace,
                                               const FileWriteFunction& write = {});

// The messages of the list builder: 53 "File Not Found", 62 "End of File - " and the
// file, 68 "Disk Not Available", 70, 71, 72, 75, 76 and any other number.
std::string RelocationListErrorText(int number, const std::string& location, const std::string& fileName);

constexpr const char* kRelocateListHeading = "Type       File Name";
constexpr const char* kRelocateComplete = "OPERATION COMPLETE";
constexpr const char* kRelocateNothingMarked = "No Entities have been selected to Move";
constexpr const char* kRelocateSameLocation = "You Cannot Relocate to Same Disk Location";
// A file already in the target location is replaced only when the user agrees, so the
// explanation says so rather than that it will be overwritten.
constexpr const char* kRelocateExplanation =
    "This option enables you to Relocate one or more entities to another Location. Simply click on the "
    "entity(ies) and if an asterisk (*) appears at the start of its line, it is flagged to be moved. You can "
    "optionally erase "
    "the entity(ies) from the original location after relocation. If the Entity(ies) already exists in the "
    "Target location, then you are asked before it(they) will be overwritten. Other items in the Target "
    "location will remain unchanged.";
// Asked before a file of the same name in the new location is replaced.
std::string RelocationReplaceQuestion(const std::string& fileName, const std::string& target);
// What went wrong with the files of one relocation, one line each (nothing when all went
// well or was declined): for the window's message after "Relocate Data Files".
std::string RelocationFailuresText(const std::vector<RelocatedFile>& results);

}  // namespace kaltor
