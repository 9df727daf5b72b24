/*
 * Finds the program's data files in a user folder and a shipped folder, matching names without
 * regard to case, and records which copy each calculation reads. ChooseDataFile is the central
 * path: it checks the user's copy with the caller's rule check, falls back to the shipped file,
 * tells every DataFileUses recorder alive on the calling thread, and passes any refusal to the one
 * process-wide listener. Recorders form a per-thread stack through innermostUses and outer_, so
 * they must end in the reverse order of their creation.
 */
#include "shell/datafiles.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <system_error>

#include "shell/numbers.h"

namespace kaltor {

namespace fs = std::filesystem;

fs::path FindFileIgnoringCase(const fs::path& folder, const std::string& name) {
    std::error_code ec;
    const fs::path exact = folder / name;
    if (fs::is_regular_file(exact, ec)) return exact;
    const std::string wanted = ToLower(name);
    // An empty folder is scanned as the current directory, but found keeps the folder as given, so
    // the result is then the bare file name. A folder that cannot be read ends the scan with the
    // empty path.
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
    // When neither copy exists the shipped path is returned anyway, so the caller's open fails on,
    // and its message names, the file's proper place.
    return found.empty() ? folders.program / name : found;
}

bool OpenDataFile(const DataFolders& folders, const std::string& name, std::ifstream& in, fs::path* opened) {
    const fs::path path = DataFileToRead(folders, name);
    if (opened) *opened = path;
    // Closing and clearing first lets a stream left open or failed by an earlier read be reused.
    // opened is set even when the open fails.
    in.close();
    in.clear();
    // Only a regular file is opened: a FIFO or device under the name would block or never end.
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return false;
    in.open(path, std::ios::binary);
    return static_cast<bool>(in);
}

namespace {

// Head of this thread's stack of live recorders; each DataFileUses links through outer_ to the one
// that was innermost before it.
thread_local DataFileUses* innermostUses = nullptr;

std::mutex listenerMutex;
// Function-local static, read and replaced only under listenerMutex.
DataFileRefusalListener& Listener() {
    static DataFileRefusalListener listener;
    return listener;
}

bool HasName(const std::string& name, const char* wanted) { return ToLower(name) == ToLower(wanted); }

}  // namespace

DataFileChoice ChooseDataFile(const DataFolders& folders, const std::string& name, const DataFileCheck& check) {
    DataFileChoice choice;
    fs::path own = folders.user.empty() ? fs::path() : FindFileIgnoringCase(folders.user, name);
    if (!own.empty()) {
        // A null check accepts the copy; any non-empty text refuses it.
        std::string problem = check ? check(own) : std::string();
        if (problem.empty()) {
            choice.path = own;
            choice.own = true;
        } else {
            while (!problem.empty() && problem.back() == '.') problem.pop_back();
            choice.refused = "Your copy of " + name + " (" + PathShownFromHome(own) + ") is not used: " + problem +
                             ". The figures shipped with the program are used instead.";
        }
    }
    if (!choice.own) {
        fs::path shipped = FindFileIgnoringCase(folders.program, name);
        // The shipped file is never checked; when it is missing, its expected path is still
        // returned.
        choice.path = shipped.empty() ? folders.program / name : shipped;
    }
    DataFileUses::Tell(name, choice);
    if (!choice.refused.empty()) {
        // The listener is copied under the lock and called after the lock is released, so a
        // listener that itself calls SetDataFileRefusalListener does not block on the
        // non-recursive mutex.
        DataFileRefusalListener listener;
        {
            const std::lock_guard lock(listenerMutex);
            listener = Listener();
        }
        if (listener) listener(choice.refused);
    }
    return choice;
}

DataFileRefusalListener SetDataFileRefusalListener(DataFileRefusalListener listener) {
    const std::lock_guard lock(listenerMutex);
    // The swap hands back the previous listener through the parameter; passing an empty function
    // turns the listener off.
    std::swap(Listener(), listener);
    return listener;
}

std::string DataFileSubject(const std::string& name) {
    // Every name starting with "pptax" in any case, such as PPTAX.DAT, is a tax scale; a name not
    // listed here is shown as it stands.
    if (ToLower(name).rfind("pptax", 0) == 0) return "tax scales";
    if (HasName(name, "CARLIMIT.CSV")) return "car limits";
    if (HasName(name, "DIV7ARATES.CSV")) return "Division 7A benchmark rates";
    if (HasName(name, "VUCON.DAT")) return "CPI table";
    return name;
}

std::string PathShownFromHome(const fs::path& path) {
    const char* home = std::getenv("HOME");
    const std::string text = path.lexically_normal().string();
    if (home == nullptr || *home == '\0') return text;
    std::string prefix = fs::path(home).lexically_normal().string();
    while (prefix.size() > 1 && prefix.back() == '/') prefix.pop_back();
    if (text.size() > prefix.size() && text.compare(0, prefix.size(), prefix) == 0 && text[prefix.size()] == '/')
        return "~" + text.substr(prefix.size());
    return text;
}

// Pushes this recorder onto the thread's stack; the destructor pops it by restoring outer_, which
// is right only when recorders end in reverse order of creation.
DataFileUses::DataFileUses() : outer_(innermostUses) { innermostUses = this; }

DataFileUses::~DataFileUses() { innermostUses = outer_; }

void DataFileUses::Tell(const std::string& name, const DataFileChoice& choice) {
    // Every live recorder, from innermost to outermost, stores its own copy of the use.
    for (DataFileUses* uses = innermostUses; uses != nullptr; uses = uses->outer_)
        uses->uses_.push_back({name, choice});
}

std::vector<std::string> DataFileUses::Refusals() const {
    std::vector<std::string> refusals;
    for (const Use& use : uses_) {
        // Duplicates are found by comparing the whole message; the first one met keeps its place.
        if (!use.choice.refused.empty() &&
            std::find(refusals.begin(), refusals.end(), use.choice.refused) == refusals.end())
            refusals.push_back(use.choice.refused);
    }
    return refusals;
}

std::vector<std::string> DataFileUses::FooterLines() const {
    std::vector<std::string> lines;
    for (const Use& use : uses_) {
        // Only a user's copy that was read gives a footer line, and the same subject and path
        // appear once.
        if (!use.choice.own) continue;
        const std::string line = "Uses your own " + DataFileSubject(use.name) + " (" +
                                 PathShownFromHome(use.choice.path) + ")";
        if (std::find(lines.begin(), lines.end(), line) == lines.end()) lines.push_back(line);
    }
    return lines;
}

}  // namespace kaltor
