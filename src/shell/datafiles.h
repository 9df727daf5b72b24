#pragma once
#include <filesystem>
#include <fstream>
#include <string>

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

}  // namespace kaltor
