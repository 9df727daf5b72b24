#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kaltor {

// A sectioned key=value file. Reads and writes keep every other line of the file
// as it was (comments, other sections, order, CRLF or LF line ends).
//
// The file is read once and kept in memory, shared by every IniFile of that path:
// a lookup only checks (with stat) that the file on the disk is still the one read,
// and reads it again when it was changed. A file that cannot be read as settings (a
// folder, a FIFO, a device, a link to one of those, a link that loops, a huge file)
// is never waited on: it reads as empty, so every key takes its default, and
// Problem() says why.
class IniFile {
public:
    explicit IniFile(std::filesystem::path path);

    const std::filesystem::path& Path() const { return path_; }

    // A missing file, section or key gives the default. room cuts the value to
    // that many characters (0 = no limit).
    std::string ReadText(const std::string& section, const std::string& key,
                         const std::string& defaultValue, std::size_t room = 0) const;
    int ReadInt(const std::string& section, const std::string& key, int defaultValue) const;
    bool HasKey(const std::string& section, const std::string& key) const;

    // Why the file could not be read (a message for the user, naming the file);
    // nothing when it was read or simply does not exist.
    std::optional<std::string> Problem() const;

    // Writes through a temporary file and a rename (a link is followed and its target
    // replaced), so a failed write never destroys the previous copy. Returns false
    // (with the reason) on failure, also when the present file cannot be read.
    bool WriteText(const std::string& section, const std::string& key, const std::string& value,
                   std::string* error = nullptr);

    // All keys of a section in file order (for case files).
    std::vector<std::pair<std::string, std::string>> Section(const std::string& section) const;
    std::vector<std::string> SectionNames() const;

    // Largest file read as settings.
    static constexpr std::size_t kMaxBytes = 16 * 1024 * 1024;

private:
    std::filesystem::path path_;
};

}  // namespace kaltor
