#pragma once
// The access code of the column adder's staff-only import. The settings file keeps only
// a salted, stretched hash of it (PBKDF2-HMAC-SHA256), never the code itself; a typed
// code is hashed with the same salt and compared. The program holds no code of its own:
// with no setting, no code opens the import.
//
// The setting is the key caddcode of the [KALTOR] section of QUOREL.INI:
//     caddcode=pbkdf2-sha256$<iterations>$<salt, 32 hex digits>$<hash, 64 hex digits>
// Staff write it with `kaltor-cli set-import-code`, which reads the code from standard
// input.
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kaltor {

class IniFile;

constexpr const char* kImportCodeSection = "KALTOR";
constexpr const char* kImportCodeKey = "caddcode";
// Iterations of a new setting; a setting that asks for more than the most is refused
// rather than worked through.
constexpr unsigned kImportCodeIterations = 100000;
constexpr unsigned kImportCodeMostIterations = 10000000;
constexpr std::size_t kImportCodeSaltBytes = 16;

// The form of an access code: seven characters, three digits followed by four capital
// letters ("123ABCD").
bool IsImportAccessCodeForm(std::string_view code);

// The setting for a code and a salt.
std::string ImportAccessCodeSetting(std::string_view code, std::span<const unsigned char> salt,
                                    unsigned iterations = kImportCodeIterations);
// The setting for a code with a fresh random salt.
std::string NewImportAccessCodeSetting(std::string_view code);
// True when the typed text is the code the setting was made from (compared exactly). A
// setting that is empty or not in the form above matches nothing.
bool ImportAccessCodeMatches(std::string_view typed, std::string_view setting);

// The setting as the settings file holds it; empty when there is none.
std::string ReadImportAccessCodeSetting(const IniFile& settings);
// Stores the hashed code; why not (a code not in the form, a file that cannot be written).
std::optional<std::string> StoreImportAccessCode(IniFile& settings, std::string_view code);

// The primitives, for their published test vectors.
std::array<unsigned char, 32> Sha256(std::span<const unsigned char> data);
std::array<unsigned char, 32> HmacSha256(std::span<const unsigned char> key, std::span<const unsigned char> data);
std::vector<unsigned char> Pbkdf2HmacSha256(std::span<const unsigned char> password,
                                            std::span<const unsigned char> salt, unsigned iterations,
                                            std::size_t length);

}  // namespace kaltor
