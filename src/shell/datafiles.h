#pragma once
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace kaltor {

// Where the program's data files (the CPI table, the benchmark rates, the car limits,
// the tax scales) come from: the copy shipped in the program directory, and the user's
// own copy in the user data folder, which is read first once it exists. kaltor and
// kaltor-cli both read them through DataFileToRead, so a user's copy counts for both.
struct DataFolders {
    std::filesystem::path program;  // shipped with the program, read-only once installed
    std::filesystem::path user;     // the user's copies; empty = none

    DataFolders() = default;
    DataFolders(std::filesystem::path programFolder, std::filesystem::path userFolder = {})
        : program(std::move(programFolder)), user(std::move(userFolder)) {}
    // One folder of files, as the readers that were given a single directory take it.
    DataFolders(const std::string& programFolder) : program(programFolder) {}
    DataFolders(const char* programFolder) : program(programFolder) {}
};

// The regular file called `name` in `folder`: the exact name first, then the name
// without regard to case (files copied from another system may be "vucon.dat").
// Empty when there is none. An empty folder is the current one.
std::filesystem::path FindFileIgnoringCase(const std::filesystem::path& folder, const std::string& name);

// The user's copy when there is one, else the shipped one; empty when neither exists.
std::filesystem::path FindDataFile(const DataFolders& folders, const std::string& name);

// The file to read: FindDataFile, or when neither copy exists the shipped file's
// path, so that a message names where it belongs.
std::filesystem::path DataFileToRead(const DataFolders& folders, const std::string& name);

// Opens DataFileToRead for binary reading. `opened` receives the path tried (for a
// message); false when it cannot be opened.
bool OpenDataFile(const DataFolders& folders, const std::string& name, std::ifstream& in,
                  std::filesystem::path* opened = nullptr);

// The rules a data file keeps, as its reader knows them: what is wrong with the file at
// `path` ("line 12: the years must rise"), or nothing when it keeps them all.
using DataFileCheck = std::function<std::string(const std::filesystem::path& path)>;

// The file a calculation reads, as ChooseDataFile found it.
struct DataFileChoice {
    std::filesystem::path path;  // as DataFileToRead, or the shipped file when the user's copy was refused
    bool own = false;            // the user's copy is read
    std::string refused;         // a user's copy that is not read: which file, which line, which rule
};

// Every data file is found here. The user's copy is read when it keeps the rules of the
// shipped file (`check`); a copy that breaks one is not read: the shipped file is, and
// `refused` says why. The choice is told to every DataFileUses of this thread.
DataFileChoice ChooseDataFile(const DataFolders& folders, const std::string& name, const DataFileCheck& check);

// The listener told of every user's copy refused, as it is refused (the desktop shows the
// message); one for the process, none by default. Returns the one it replaces.
using DataFileRefusalListener = std::function<void(const std::string& refusal)>;
DataFileRefusalListener SetDataFileRefusalListener(DataFileRefusalListener listener);

// What a data file holds, as a report's footer names it: "tax scales" for PPTAX*.DAT.
std::string DataFileSubject(const std::string& name);

// A path as a message shows it: the home folder as "~".
std::string PathShownFromHome(const std::filesystem::path& path);

// The data files chosen on this thread while it lives (a report's generation, a window's
// calculation, a case of kaltor-cli). Recorders nest: each one alive hears every choice.
class DataFileUses {
public:
    struct Use {
        std::string name;  // "PPTAX.DAT"
        DataFileChoice choice;
    };

    DataFileUses();
    ~DataFileUses();
    DataFileUses(const DataFileUses&) = delete;
    DataFileUses& operator=(const DataFileUses&) = delete;

    const std::vector<Use>& Uses() const { return uses_; }
    // The user's copies refused, each once, in the order met.
    std::vector<std::string> Refusals() const;
    // One line for each user's copy read: "Uses your own tax scales (~/.local/share/kaltor/PPTAX.DAT)".
    std::vector<std::string> FooterLines() const;

    // Tells every recorder alive on this thread.
    static void Tell(const std::string& name, const DataFileChoice& choice);

private:
    std::vector<Use> uses_;
    DataFileUses* outer_ = nullptr;
};

}  // namespace kaltor
