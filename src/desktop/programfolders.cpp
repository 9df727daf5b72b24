#include "desktop/programfolders.h"

#include <QDir>
#include <QStandardPaths>
#include <system_error>
#include <vector>

#include "desktop/nativepath.h"

namespace kaltor {

namespace fs = std::filesystem;

namespace {

std::string WithSlash(std::string directory) {
    if (directory.empty() || directory.back() != '/') directory += '/';
    return directory;
}

fs::path Location(QStandardPaths::StandardLocation kind) {
    return fs::path(PathFromQt(QDir::cleanPath(QStandardPaths::writableLocation(kind))));
}

std::string FindProgramDirectory(const fs::path& executable) {
    const fs::path beside = executable.parent_path();
    std::vector<fs::path> candidates = {beside / "data", beside / ".." / "share" / "kaltor"};
    // kaltor-cli's printing part is installed in lib/kaltor beside bin.
    if (beside.filename() == "kaltor") candidates.push_back(beside / ".." / ".." / "share" / "kaltor");
    // An installed copy whose executable sits elsewhere still finds the system's data folders
    // (never the user's own, which holds copies, not the program's files).
    const QString own = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        if (folder != own) candidates.push_back(fs::path(PathFromQt(folder)) / "kaltor");
    }
    std::error_code ec;
    for (const fs::path& candidate : candidates) {
        if (!fs::is_directory(candidate, ec)) continue;
        const fs::path clean = fs::weakly_canonical(candidate, ec);
        return WithSlash((ec ? candidate : clean).string());
    }
    // Named all the same, so that a missing file's message says where it belongs.
    return WithSlash((beside / "data").string());
}

}  // namespace

fs::path CurrentExecutable(const char* argv0) {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && exe.is_absolute()) return exe;
    if (argv0 == nullptr || *argv0 == '\0') return fs::current_path(ec) / "kaltor";
    return fs::absolute(argv0, ec);
}

ProgramFolders FindProgramFolders(const fs::path& executable) {
    ProgramFolders folders;
    folders.programDirectory = FindProgramDirectory(executable);
    folders.configDirectory = Location(QStandardPaths::GenericConfigLocation) / "kaltor";
    folders.userDataDirectory = WithSlash((Location(QStandardPaths::GenericDataLocation) / "kaltor").string());
    return folders;
}

}  // namespace kaltor
