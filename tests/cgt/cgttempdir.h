/*
 * Gives a test a newly made folder under the system temp directory and removes it, with everything
 * in it, when the object is destroyed. Its name is built from two random_device values. Copying is
 * deleted so only one object ever removes a given folder. The static Write and Read move whole
 * files as raw bytes.
 */
#pragma once
// A fresh folder per test, removed afterwards, and whole-file helpers.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace kaltor::testing {

class CgtTempDir {
public:
    CgtTempDir() {
        std::random_device seed;
        std::ostringstream name;
        name << "kaltor-cgt-" << std::hex << seed() << seed();
        path_ = std::filesystem::temp_directory_path() / name.str();
        std::filesystem::create_directories(path_);
    }
    ~CgtTempDir() {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(path_, ec);
    }
    CgtTempDir(const CgtTempDir&) = delete;
    CgtTempDir& operator=(const CgtTempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    // Names in the folder, sorted.
    std::string Listing() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        std::string listing;
        // Every name is followed by a semicolon, so an empty folder lists as "" and a single file
        // "a" as "a;".
        for (const std::string& name : names) listing += name + ";";
        return listing;
    }

    static void Write(const std::filesystem::path& file, const std::string& bytes) {
        std::ofstream out(file, std::ios::binary);
        out << bytes;
    }
    // A file that cannot be opened yields an empty string.
    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    std::filesystem::path path_;
};

}  // namespace kaltor::testing
