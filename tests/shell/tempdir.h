/*
 * TempDir creates a fresh directory under the system temporary folder and removes it with all its
 * contents when destroyed; Write and Read copy whole files as raw bytes.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace kaltor {

// A fresh directory per test, removed afterwards.
class TempDir {
public:
    TempDir() {
        std::random_device seed;
        std::ostringstream name;
        // The name is a fixed prefix followed by two random values in hex.
        name << "kaltor-shell-" << std::hex << seed() << seed();
        path_ = std::filesystem::temp_directory_path() / name.str();
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code form keeps the destructor from throwing when removal fails.
        std::filesystem::remove_all(path_, ec);
    }
    // With copying deleted, only one object ever removes the directory.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }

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
