/*
 * Gives each test its own uniquely named folder under the system temp directory. The folder is
 * created on construction and removed with all its contents on destruction. Static whole-file
 * binary reads and writes work on any path.
 */
#pragma once
// A fresh folder per test, removed with everything in it afterwards, and whole-file
// reads and writes for the core tests.
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace kaltor {

class TempDir {
public:
    TempDir() {
        std::string name = (std::filesystem::temp_directory_path() / "kaltor-test-XXXXXX").string();
        // mkdtemp rewrites the trailing XXXXXX in place, hence the mutable string. Failure throws
        // with errno rather than leaving path_ empty.
        if (::mkdtemp(name.data()) == nullptr) throw std::system_error(errno, std::generic_category(), name);
        path_ = name;
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    // Names of everything in the folder, sorted.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_)) names.push_back(entry.path().filename());
        // Directory order is unspecified, so the names are sorted for stable comparisons. Only the
        // top level is listed.
        std::sort(names.begin(), names.end());
        return names;
    }

    static void Write(const std::filesystem::path& file, const std::string& bytes) {
        std::ofstream out(file, std::ios::binary);
        out << bytes;
    }
    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    std::filesystem::path path_;
};

}  // namespace kaltor
