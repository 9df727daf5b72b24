/*
 * Hashes import access codes with its own SHA-256, HMAC and PBKDF2 and keeps them in the settings
 * file as scheme$iterations$salt$hash text. Sha256State takes bytes through Add and pads and emits
 * the digest in Finish. HmacSha256 runs two such states, and Pbkdf2HmacSha256 repeats HMAC for
 * each output block. ImportAccessCodeMatches splits a stored setting, checks each field, and
 * rehashes the typed text with the stored salt and count. StoreImportAccessCode checks the code's
 * form before anything is hashed or written.
 */
#include "general/importaccesscode.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <random>

#include "shell/inifile.h"

namespace kaltor {

namespace {

// The first field of every setting; a setting with any other first field matches nothing.
constexpr std::string_view kScheme = "pbkdf2-sha256";
constexpr std::size_t kHashBytes = 32;

// FIPS 180-4, section 4.2.2.
constexpr std::array<std::uint32_t, 64> kRoundConstants = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

// Rotates right by n bits; the calls here use n from 2 to 25, so neither shift reaches 32.
constexpr std::uint32_t Rotate(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

// Gathers bytes into a 64-byte block and compresses each full block into hash_.
class Sha256State {
public:
    void Add(std::span<const unsigned char> data) {
        for (unsigned char byte : data) {
            block_[filled_++] = byte;
            if (filled_ == block_.size()) {
                Compress();
                filled_ = 0;
            }
        }
        length_ += static_cast<std::uint64_t>(data.size());
    }

    // Call once, after the last Add. bits is taken first because the padding below goes through
    // Add and raises length_, and the state is spent afterwards.
    std::array<unsigned char, kHashBytes> Finish() {
        const std::uint64_t bits = length_ * 8;
        const unsigned char one = 0x80, zero = 0;
        // One 0x80 byte, then zeros until 56 bytes of the block are filled, leaving room for the
        // 8-byte length. A 55-byte message needs no zeros, while a 56-byte one fills its block to
        // 64, compresses, and pads a second block to 56.
        Add({&one, 1});
        while (filled_ != 56) Add({&zero, 1});
        std::array<unsigned char, 8> size{};
        // The bit count goes in big-endian, most significant byte first; this Add brings filled_
        // to 64 and so compresses the last block.
        for (int i = 0; i < 8; ++i) size[static_cast<std::size_t>(i)] = static_cast<unsigned char>(bits >> (56 - 8 * i));
        Add(size);
        std::array<unsigned char, kHashBytes> digest{};
        for (std::size_t i = 0; i < 8; ++i) {
            for (std::size_t j = 0; j < 4; ++j)
                digest[i * 4 + j] = static_cast<unsigned char>(hash_[i] >> (24 - 8 * j));
        }
        return digest;
    }

private:
    void Compress() {
        std::array<std::uint32_t, 64> w{};
        // The first 16 schedule words are the block read as big-endian 32-bit words; the other 48
        // are mixed from earlier words.
        for (std::size_t i = 0; i < 16; ++i) {
            w[i] = static_cast<std::uint32_t>(block_[i * 4]) << 24 | static_cast<std::uint32_t>(block_[i * 4 + 1]) << 16 |
                   static_cast<std::uint32_t>(block_[i * 4 + 2]) << 8 | static_cast<std::uint32_t>(block_[i * 4 + 3]);
        }
        for (std::size_t i = 16; i < 64; ++i) {
            const std::uint32_t s0 = Rotate(w[i - 15], 7) ^ Rotate(w[i - 15], 18) ^ (w[i - 15] >> 3);
            const std::uint32_t s1 = Rotate(w[i - 2], 17) ^ Rotate(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        // The rounds work on a copy so that hash_ can add their results in at the end.
        std::array<std::uint32_t, 8> v = hash_;
        for (std::size_t i = 0; i < 64; ++i) {
            const std::uint32_t s1 = Rotate(v[4], 6) ^ Rotate(v[4], 11) ^ Rotate(v[4], 25);
            const std::uint32_t choice = (v[4] & v[5]) ^ (~v[4] & v[6]);
            const std::uint32_t t1 = v[7] + s1 + choice + kRoundConstants[i] + w[i];
            const std::uint32_t s0 = Rotate(v[0], 2) ^ Rotate(v[0], 13) ^ Rotate(v[0], 22);
            const std::uint32_t majority = (v[0] & v[1]) ^ (v[0] & v[2]) ^ (v[1] & v[2]);
            const std::uint32_t t2 = s0 + majority;
            v = {t1 + t2, v[0], v[1], v[2], v[3] + t1, v[4], v[5], v[6]};
        }
        for (std::size_t i = 0; i < 8; ++i) hash_[i] += v[i];
    }

    std::array<std::uint32_t, 8> hash_ = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                         0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    std::array<unsigned char, 64> block_{};
    std::size_t filled_ = 0;
    std::uint64_t length_ = 0;
};

std::span<const unsigned char> Bytes(std::string_view text) {
    return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

// Lowercase, high nibble first: byte 0x3c gives "3c".
std::string Hex(std::span<const unsigned char> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (unsigned char byte : bytes) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0F];
    }
    return text;
}

// Needs an even number of digits; an empty text gives an empty vector, which the caller refuses
// for a salt.
std::optional<std::vector<unsigned char>> FromHex(std::string_view text) {
    if (text.size() % 2 != 0) return std::nullopt;
    std::vector<unsigned char> bytes;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        unsigned value = 0;
        const auto [end, error] = std::from_chars(text.data() + i, text.data() + i + 2, value, 16);
        // from_chars for an unsigned type takes no sign, and the end check requires both
        // characters to be hex digits, so "0g" or "-1" fails.
        if (error != std::errc() || end != text.data() + i + 2) return std::nullopt;
        bytes.push_back(static_cast<unsigned char>(value));
    }
    return bytes;
}

// The fields of a setting, split at "$".
std::vector<std::string_view> Fields(std::string_view setting) {
    // Empty fields are kept: "a$$b" gives three fields and an empty setting gives one, so field
    // counts stay exact.
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const std::size_t end = setting.find('$', start);
        fields.push_back(setting.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return fields;
        start = end + 1;
    }
}

}  // namespace

std::array<unsigned char, 32> Sha256(std::span<const unsigned char> data) {
    Sha256State state;
    state.Add(data);
    return state.Finish();
}

std::array<unsigned char, 32> HmacSha256(std::span<const unsigned char> key, std::span<const unsigned char> data) {
    // RFC 2104 with a block of 64 bytes; a longer key is hashed first.
    std::array<unsigned char, 64> block{};
    // A key of up to 64 bytes is used as it is, and only a longer one is hashed; both are
    // zero-padded to the block.
    if (key.size() > block.size()) {
        const auto hashed = Sha256(key);
        std::copy(hashed.begin(), hashed.end(), block.begin());
    } else {
        std::copy(key.begin(), key.end(), block.begin());
    }
    std::array<unsigned char, 64> inner{}, outer{};
    for (std::size_t i = 0; i < block.size(); ++i) {
        inner[i] = static_cast<unsigned char>(block[i] ^ 0x36);
        outer[i] = static_cast<unsigned char>(block[i] ^ 0x5c);
    }
    // The inner hash covers the padded key xor 0x36 followed by data; the outer hash covers the
    // key xor 0x5c followed by that 32-byte inner digest.
    Sha256State first;
    first.Add(inner);
    first.Add(data);
    const auto innerHash = first.Finish();
    Sha256State second;
    second.Add(outer);
    second.Add(innerHash);
    return second.Finish();
}

std::vector<unsigned char> Pbkdf2HmacSha256(std::span<const unsigned char> password,
                                            std::span<const unsigned char> salt, unsigned iterations,
                                            std::size_t length) {
    // RFC 8018, section 5.2.
    std::vector<unsigned char> derived;
    // Block numbers start at 1 and are appended big-endian to the salt. Each block yields 32 bytes
    // and the last is cut to length, so length 32 takes one block and length 0 none.
    for (std::uint32_t blockNumber = 1; derived.size() < length; ++blockNumber) {
        std::vector<unsigned char> message(salt.begin(), salt.end());
        for (int shift = 24; shift >= 0; shift -= 8) message.push_back(static_cast<unsigned char>(blockNumber >> shift));
        auto u = HmacSha256(password, message);
        auto t = u;
        // T is the xor of U1 through U_iterations, each U being the HMAC of the previous one; a
        // single iteration leaves T = U1.
        for (unsigned i = 1; i < iterations; ++i) {
            u = HmacSha256(password, u);
            for (std::size_t j = 0; j < t.size(); ++j) t[j] ^= u[j];
        }
        for (std::size_t j = 0; j < t.size() && derived.size() < length; ++j) derived.push_back(t[j]);
    }
    return derived;
}

// ASCII ranges only: "123ABCD" passes, while "123abcd" and "1234ABC" fail.
bool IsImportAccessCodeForm(std::string_view code) {
    if (code.size() != 7) return false;
    for (std::size_t i = 0; i < 3; ++i) {
        if (code[i] < '0' || code[i] > '9') return false;
    }
    for (std::size_t i = 3; i < 7; ++i) {
        if (code[i] < 'A' || code[i] > 'Z') return false;
    }
    return true;
}

std::string ImportAccessCodeSetting(std::string_view code, std::span<const unsigned char> salt, unsigned iterations) {
    const auto hash = Pbkdf2HmacSha256(Bytes(code), salt, iterations, kHashBytes);
    return std::string(kScheme) + "$" + std::to_string(iterations) + "$" + Hex(salt) + "$" + Hex(hash);
}

std::string NewImportAccessCodeSetting(std::string_view code) {
    std::random_device source;  // the system's random source (/dev/urandom)
    std::array<unsigned char, kImportCodeSaltBytes> salt{};
    // Keeps the low 8 bits of each random_device value, one call per salt byte.
    for (unsigned char& byte : salt) byte = static_cast<unsigned char>(source() & 0xFF);
    return ImportAccessCodeSetting(code, salt);
}

bool ImportAccessCodeMatches(std::string_view typed, std::string_view setting) {
    const std::vector<std::string_view> fields = Fields(setting);
    // Requires exactly four fields with the known scheme; an empty setting splits into one field
    // and so matches nothing.
    if (fields.size() != 4 || fields[0] != kScheme) return false;
    unsigned iterations = 0;
    const auto [end, error] = std::from_chars(fields[1].data(), fields[1].data() + fields[1].size(), iterations);
    // The count must be whole decimal digits with nothing after them, at least 1 and at most
    // kImportCodeMostIterations. It is checked before any hashing, so a huge count costs no time.
    if (error != std::errc() || end != fields[1].data() + fields[1].size() || iterations == 0 ||
        iterations > kImportCodeMostIterations) {
        return false;
    }
    const auto salt = FromHex(fields[2]);
    const auto stored = FromHex(fields[3]);
    // Any non-empty salt length is accepted, but the stored hash must be exactly 32 bytes to
    // compare against.
    if (!salt || salt->empty() || !stored || stored->size() != kHashBytes) return false;
    const auto hash = Pbkdf2HmacSha256(Bytes(typed), *salt, iterations, kHashBytes);
    // Every byte compared, so the time taken says nothing of where a guess went wrong.
    unsigned char difference = 0;
    for (std::size_t i = 0; i < kHashBytes; ++i) difference = static_cast<unsigned char>(difference | (hash[i] ^ (*stored)[i]));
    return difference == 0;
}

std::string ReadImportAccessCodeSetting(const IniFile& settings) {
    return settings.ReadText(kImportCodeSection, kImportCodeKey, "");
}

std::optional<std::string> StoreImportAccessCode(IniFile& settings, std::string_view code) {
    // The form is checked first, so a badly formed code is never hashed or written.
    if (!IsImportAccessCodeForm(code)) {
        return std::string("an access code is three digits followed by four capital letters (such as 123ABCD)");
    }
    std::string error;
    // Each store draws a new salt, so storing the same code twice gives different settings; on
    // failure the file's own error text is returned.
    if (!settings.WriteText(kImportCodeSection, kImportCodeKey, NewImportAccessCodeSetting(code), &error))
        return error;
    return std::nullopt;
}

}  // namespace kaltor
