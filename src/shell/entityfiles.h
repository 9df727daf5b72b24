#pragma once
// Entity data files: one file per entity in a work folder, named by the entity code the
// user types (code + "." + extension, such as "SMITH.D7M" or "SMITH.DCM"). Codes and
// paths are in the system's own encoding, as the system gives them.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "shell/safeoutput.h"

namespace kaltor {

// The data file the Division 7A and capital gains windows last stored or retrieved:
// one for both modules, so a file handled in either is the current file of both. The
// run holds one in its record of cases.
struct CurrentEntityFile {
    std::string fileName;    // file name without the folder, e.g. "SMITH.D7M"; empty for none
    std::string entityCode;  // its part before the "."
    std::string clientName;  // the client of the case last stored or retrieved
};

// A failed file operation as the user is told it: the classic file error number (0 when
// the trouble is the file's content or the name asked for) and the message text.
struct FileProblem {
    int errorNumber = 0;
    std::string message;

    friend bool operator==(const FileProblem&, const FileProblem&) = default;
};

// Why a typed entity code cannot name a file inside the work folder (a message for the
// user); nothing when it can. Refused: an empty code, "..", "/", "\", control characters
// and a name too long for the file system.
std::optional<std::string> EntityCodeProblem(const std::string& code, const std::string& extension);

struct EntityPath {
    std::filesystem::path path;  // empty when the code was refused
    std::string problem;         // the message for the user when it was refused
    bool Ok() const { return problem.empty(); }
};

// folder / (code + "." + extension), or the problem with the code. Touches no file.
EntityPath EntityFilePath(const std::filesystem::path& folder, const std::string& code, const std::string& extension);

// The existing file of a code: the exact name when it exists, else a file of the folder
// whose name differs from it only in letter case (lists show codes upper-cased); nothing
// when there is neither, or when the code is refused.
std::optional<std::filesystem::path> FindEntityFile(const std::filesystem::path& folder, const std::string& code,
                                                    const std::string& extension);

// The path to use for a code: its existing file (see FindEntityFile) or the exact name.
EntityPath ResolveEntityFile(const std::filesystem::path& folder, const std::string& code,
                             const std::string& extension);

// The entity code of a file name: its part before the first "."; empty when the name has
// no "." or starts with one.
std::string EntityCodeOf(const std::string& fileName);

struct EntityFileName {
    std::string fileName;   // as the folder holds it
    std::string upperName;  // upper-cased: the sort key
    std::string code;       // the upper-cased name up to its first "."
};

// The regular files of a folder whose extension is `extension` in any letter case, sorted
// by upper-cased name; a name with no code in front of its first "." is left out. A folder that cannot be read gives an empty list and error.
std::vector<EntityFileName> ListEntityFiles(const std::filesystem::path& folder, const std::string& extension,
                                            std::error_code& error);

enum class EntityFileStatus { Done, NotFound, Failed };

struct EntityFileDelete {
    EntityFileStatus status = EntityFileStatus::Failed;
    std::optional<FileProblem> problem;  // Failed: a refused code (number 0) or the file error
};

// Deletes the file of an entity code, found as FindEntityFile finds it.
EntityFileDelete DeleteEntityFile(const std::filesystem::path& folder, const std::string& code,
                                  const std::string& extension);

}  // namespace kaltor
