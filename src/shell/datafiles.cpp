#include "shell/datafiles.h"

#include <system_error>

#include "shell/numbers.h"

namespace kaltor {

namespace fs = std::filesystem;

fs::path FindFileIgnoringCase(const fs::path& folder, const std::string& name) {
    std::error_code ec;
    const fs::path exact = folder / name;
    if (fs::is_regular_file(exact, ec)) return exact;
    const std::string wanted = ToLower(name);
    fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const fs::path found = folder / it->path().filename();
        if (ToLower(found.filename().string()) == wanted && fs::is_regular_file(found, ec)) return found;
    }
    return {};
}

fs::path FindDataFile(const DataFolders& folders, const std::string& name) {
    if (!folders.user.empty()) {
        if (fs::path own = FindFileIgnoringCase(folders.user, name); !own.empty()) return own;
    }
    return FindFileIgnoringCase(folders.program, name);
}

fs::path DataFileToRead(const DataFolders& folders, const std::string& name) {
    fs::path found = FindDataFile(folders, name);
    return found.empty() ? folders.program / name : found;
}

bool OpenDataFile(const DataFolders& folders, const std::string& name, std::ifstream& in, fs::path* opened) {
    const fs::path path = DataFileToRead(folders, name);
    if (opened) *opened = path;
    in.close();
    in.clear();
    // Only a regular file is opened: a FIFO or device under the name would block or never end.
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return false;
    in.open(path, std::ios::binary);
    return static_cast<bool>(in);
}

}  // namespace kaltor
