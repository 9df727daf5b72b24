/*
 * Maps a typed entity code to its data file in a work folder, and lists, finds and deletes such
 * files. EntityCodeProblem is the one gate: EntityFilePath, FindEntityFile, ResolveEntityFile and
 * DeleteEntityFile all refuse a code it rejects before using any path. Lookups try the exact name
 * first and then any regular file whose name matches when both are upper-cased, so a code typed in
 * one case finds a file stored in another.
 */
#include "shell/entityfiles.h"

#include <algorithm>

#include "shell/codepage.h"
#include "shell/messages.h"
#include "shell/numbers.h"

namespace kaltor {

namespace {

// Longest file name most Linux file systems take.
constexpr std::size_t kMaxFileName = 255;
// The temporary name adds a dot in front and ".XXXXXX" behind.
constexpr std::size_t kTemporaryExtra = 8;

// Echoes a code in a message: control characters cannot be shown and become "?".
std::string Shown(const std::string& code) {
    // The code is converted with Utf8ToCp1252 first, then any byte below 0x20 or equal to 0x7F
    // becomes "?", so the message stays printable.
    std::string text = Utf8ToCp1252(code);
    for (char& c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) c = '?';
    }
    return text;
}

}  // namespace

std::optional<std::string> EntityCodeProblem(const std::string& code, const std::string& extension) {
    const std::string lead = "The entity code \"" + Shown(code) + "\" cannot be used: ";
    const std::string rule =
        " An entity code names a file in the work folder and may not contain \"..\", \"/\", \"\\\" or control "
        "characters.";
    // An empty code gets its own message without the lead. The other checks run in order, and only
    // the first that fails is reported.
    if (code.empty()) return std::string("An entity code is needed to name the file.");
    // Any "..", even inside a code such as "A..B", is refused.
    if (code.find("..") != std::string::npos) return lead + "it contains \"..\"." + rule;
    if (code.find('/') != std::string::npos) return lead + "it contains \"/\"." + rule;
    if (code.find('\\') != std::string::npos) return lead + "it contains \"\\\"." + rule;
    for (const char c : code) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) return lead + "it contains a control character." + rule;
    }
    // The name plus the temporary-file extra must fit the file-name limit: with extension "D7M"
    // the code may be up to 243 bytes, counted in the code's own encoding.
    if (code.size() + 1 + extension.size() > kMaxFileName - kTemporaryExtra)
        return lead + "it is too long for a file name.";
    return std::nullopt;
}

EntityPath EntityFilePath(const std::filesystem::path& folder, const std::string& code, const std::string& extension) {
    if (auto problem = EntityCodeProblem(code, extension)) return {{}, *problem};
    return {folder / (code + "." + extension), {}};
}

std::optional<std::filesystem::path> FindEntityFile(const std::filesystem::path& folder, const std::string& code,
                                                    const std::string& extension) {
    const EntityPath exact = EntityFilePath(folder, code, extension);
    if (!exact.Ok()) return std::nullopt;
    std::error_code ec;
    // The error code is tested only through the loop condition, so a folder that cannot be opened
    // ends the search with nothing.
    if (std::filesystem::is_regular_file(exact.path, ec)) return exact.path;
    const std::string wanted = ToUpper(code + "." + extension);
    std::filesystem::directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The returned path is the directory entry's, so it keeps the file name's letter case as
        // stored.
        if (ToUpper(name) == wanted && it->is_regular_file(ec)) return it->path();
    }
    return std::nullopt;
}

EntityPath ResolveEntityFile(const std::filesystem::path& folder, const std::string& code,
                             const std::string& extension) {
    EntityPath path = EntityFilePath(folder, code, extension);
    if (!path.Ok()) return path;
    // With no existing file the exact name stays, which is the path given for a code that has no
    // file yet.
    if (auto existing = FindEntityFile(folder, code, extension)) path.path = *existing;
    return path;
}

std::string EntityCodeOf(const std::string& fileName) {
    // Only the first dot counts: "SMITH.D7M.BAK" gives "SMITH", and a leading dot gives an empty
    // code.
    const std::size_t dot = fileName.find('.');
    if (dot == std::string::npos) return {};
    return fileName.substr(0, dot);
}

std::vector<EntityFileName> ListEntityFiles(const std::filesystem::path& folder, const std::string& extension,
                                            std::error_code& error) {
    error.clear();
    std::vector<EntityFileName> files;
    const std::string wanted = ToUpper(extension);
    std::filesystem::directory_iterator it(folder, error), end;
    for (; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (ToUpper(FileExtension(name)) != wanted) continue;
        // A separate error code keeps one entry whose type cannot be read from ending the whole
        // listing; that entry is skipped.
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        const std::string upper = ToUpper(name);
        // The code is taken from the upper-cased name, so listed codes are in upper case.
        const std::string code = EntityCodeOf(upper);
        if (code.empty()) continue;
        files.push_back({name, upper, code});
    }
    // A read error part-way through discards the partial list.
    if (error) return {};
    std::sort(files.begin(), files.end(),
              [](const EntityFileName& a, const EntityFileName& b) { return a.upperName < b.upperName; });
    return files;
}

EntityFileDelete DeleteEntityFile(const std::filesystem::path& folder, const std::string& code,
                                  const std::string& extension) {
    EntityFileDelete result;
    if (auto problem = EntityCodeProblem(code, extension)) {
        // A refused code leaves the status Failed, with error number 0.
        result.problem = FileProblem{0, *problem};
        return result;
    }
    const auto existing = FindEntityFile(folder, code, extension);
    if (!existing) {
        result.status = EntityFileStatus::NotFound;
        return result;
    }
    std::error_code ec;
    // remove returns false without an error when the file is gone between the find and the delete;
    // that case is reported as no such file.
    if (!std::filesystem::remove(*existing, ec) || ec) {
        const int number = FileErrorNumber(ec ? ec : std::make_error_code(std::errc::no_such_file_or_directory));
        // The error is turned into the classic file error number and the message in its Open form.
        result.problem = FileProblem{number, FileErrorText(number, FileErrorForm::Open)};
        return result;
    }
    result.status = EntityFileStatus::Done;
    return result;
}

}  // namespace kaltor
