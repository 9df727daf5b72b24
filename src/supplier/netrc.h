#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace kaltor {

// Passwords for the mail server and the version server are kept out of the
// settings file, in a file of the netrc format that only its owner may read:
//     machine smtp.example.com login me@example.com password secret
// The program reads it, never writes or shows it.
struct NetrcLogin {
    std::string login;
    std::string password;
};

// The entry for host (or the "default" entry when no machine matches). With a
// login given, only an entry of that login counts. Tokens may be quoted ("a b").
std::optional<NetrcLogin> FindNetrcLogin(const std::string& text, const std::string& host,
                                         const std::string& login = {});

// The password file of a settings file: "netrc" in the same folder.
std::filesystem::path PasswordFileFor(const std::filesystem::path& settingsPath);

enum class PasswordFileState { Missing, Private, ReadableByOthers, Unreadable };
PasswordFileState CheckPasswordFile(const std::filesystem::path& path);

// What the password file holds for host: nothing when the file is missing.
// A file others may read is not used (state says so).
struct PasswordLookup {
    PasswordFileState state = PasswordFileState::Missing;
    std::optional<NetrcLogin> login;
};
PasswordLookup LookUpPassword(const std::filesystem::path& path, const std::string& host,
                              const std::string& login = {});

// The message for a password file that cannot be used.
std::string PasswordFileProblem(const std::filesystem::path& path, PasswordFileState state);

}  // namespace kaltor
