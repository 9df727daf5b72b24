#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace kaltor {

// A sectioned key=value file. Reads and writes keep every other line of the file
// as it was (comments, other sections, order, CRLF or LF line ends).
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

    // Writes through a temporary file and a rename, so a failed write never
    // destroys the previous copy. Returns false (with the reason) on failure.
    bool WriteText(const std::string& section, const std::string& key, const std::string& value,
                   std::string* error = nullptr);

    // All keys of a section in file order (for case files).
    std::vector<std::pair<std::string, std::string>> Section(const std::string& section) const;
    std::vector<std::string> SectionNames() const;

private:
    std::vector<std::string> ReadLines() const;
    std::filesystem::path path_;
};

}  // namespace kaltor
