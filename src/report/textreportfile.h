#pragma once
#include <filesystem>
#include <fstream>
#include <string>

namespace kaltor {

// A text file written in the background under a temporary name in its own directory
// and renamed over the real name only by Commit, so a failed or abandoned write never
// destroys an earlier file of that name.
class TextReportFile {
public:
    TextReportFile() = default;
    ~TextReportFile();  // discards what was not committed
    TextReportFile(const TextReportFile&) = delete;
    TextReportFile& operator=(const TextReportFile&) = delete;

    // Creates the temporary file beside path. False with the system's description of
    // the failure in Error().
    bool Open(const std::filesystem::path& path);
    bool IsOpen() const { return stream_.is_open(); }
    std::ostream& Stream() { return stream_; }
    // Closes the temporary file and renames it to the path given to Open.
    bool Commit();
    // Closes and deletes the temporary file.
    void Discard();

    const std::filesystem::path& Path() const { return path_; }
    const std::filesystem::path& TemporaryPath() const { return temporary_; }
    const std::string& Error() const { return error_; }

private:
    std::filesystem::path path_;
    std::filesystem::path temporary_;
    std::ofstream stream_;
    std::string error_;
};

}  // namespace kaltor
