// The access code of the column adder's import: the hash primitives against their
// published test vectors, the setting that holds no code, and its storage.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "general/importaccesscode.h"
#include "shell/inifile.h"
#include "tempdir.h"

namespace kaltor {
namespace {

std::span<const unsigned char> Bytes(std::string_view text) {
    return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

std::string Hex(std::span<const unsigned char> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (unsigned char byte : bytes) text += std::string{kDigits[byte >> 4], kDigits[byte & 15]};
    return text;
}

TEST(ImportAccessCodeTest, Sha256OfFips180Examples) {
    // FIPS 180-2, appendix B.1 and B.2; the empty message as NIST's examples give it.
    EXPECT_EQ(Hex(Sha256(Bytes("abc"))), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Hex(Sha256(Bytes("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"))),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    EXPECT_EQ(Hex(Sha256(Bytes(""))), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

TEST(ImportAccessCodeTest, HmacOfRfc4231) {
    // Test case 2, and test case 6 with a key longer than a block.
    EXPECT_EQ(Hex(HmacSha256(Bytes("Jefe"), Bytes("what do ya want for nothing?"))),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
    const std::string longKey(131, '\xaa');
    EXPECT_EQ(Hex(HmacSha256(Bytes(longKey), Bytes("Test Using Larger Than Block-Size Key - Hash Key First"))),
              "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54");
}

TEST(ImportAccessCodeTest, Pbkdf2OfRfc7914) {
    // RFC 7914, section 11: two blocks of output, one and 80000 iterations.
    EXPECT_EQ(Hex(Pbkdf2HmacSha256(Bytes("passwd"), Bytes("salt"), 1, 64)),
              "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
              "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783");
    EXPECT_EQ(Hex(Pbkdf2HmacSha256(Bytes("Password"), Bytes("NaCl"), 80000, 64)),
              "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
              "a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d");
}

TEST(ImportAccessCodeTest, FormOfACode) {
    for (const char* code : {"123ABCD", "000ZZZZ"}) EXPECT_TRUE(IsImportAccessCodeForm(code)) << code;
    for (const char* code : {"", "123ABC", "123ABCDE", "12AABCD", "123abcD", "ABCD123", "123 BCD"})
        EXPECT_FALSE(IsImportAccessCodeForm(code)) << code;
}

TEST(ImportAccessCodeTest, TheSettingHoldsASaltedHashAndMatchesOnlyItsCode) {
    const std::string setting = NewImportAccessCodeSetting("123ABCD");
    EXPECT_EQ(setting.find("123ABCD"), std::string::npos);
    EXPECT_EQ(setting.rfind("pbkdf2-sha256$100000$", 0), 0u) << setting;
    EXPECT_EQ(setting.size(), std::string("pbkdf2-sha256$100000$").size() + 32 + 1 + 64);
    EXPECT_TRUE(ImportAccessCodeMatches("123ABCD", setting));
    EXPECT_FALSE(ImportAccessCodeMatches("123ABCE", setting));
    // A fresh salt each time: the same code never gives the same setting.
    EXPECT_NE(NewImportAccessCodeSetting("123ABCD"), setting);
    // Compared exactly (a setting of few iterations keeps the test quick).
    const std::string quick = ImportAccessCodeSetting("123ABCD", std::vector<unsigned char>(16, 9), 5);
    EXPECT_TRUE(ImportAccessCodeMatches("123ABCD", quick));
    for (const char* typed : {"123ABCE", "123abcd", "123ABCD ", "", "123ABC"})
        EXPECT_FALSE(ImportAccessCodeMatches(typed, quick)) << typed;

    // A known salt gives the same hash as PBKDF2 itself.
    const std::vector<unsigned char> salt(16, 7);
    EXPECT_EQ(ImportAccessCodeSetting("987WXYZ", salt, 2),
              "pbkdf2-sha256$2$07070707070707070707070707070707$" + Hex(Pbkdf2HmacSha256(Bytes("987WXYZ"), salt, 2, 32)));
}

TEST(ImportAccessCodeTest, NoSettingOrABrokenOneMatchesNothing) {
    const std::vector<unsigned char> salt(16, 1);
    const std::string good = ImportAccessCodeSetting("123ABCD", salt, 3);
    ASSERT_TRUE(ImportAccessCodeMatches("123ABCD", good));
    std::string shortHash = good;
    shortHash.pop_back();
    const std::string broken[] = {
        "",
        "123ABCD",
        shortHash,
        "sha1$3$01010101010101010101010101010101$" + good.substr(good.rfind('$') + 1),
        "pbkdf2-sha256$0$" + good.substr(good.find('$', 14) + 1),
        // More iterations than any setting of ours asks for: refused, not worked through.
        "pbkdf2-sha256$4000000000$" + good.substr(good.find('$', 14) + 1),
        "pbkdf2-sha256$3$zz$" + good.substr(good.rfind('$') + 1),
        good + "$",
    };
    for (const std::string& setting : broken) EXPECT_FALSE(ImportAccessCodeMatches("123ABCD", setting)) << setting;
}

TEST(ImportAccessCodeTest, StoredInTheSettingsFileAndNothingElseChanges) {
    TempDir dir;
    const auto path = dir.Path() / "QUOREL.INI";
    TempDir::Write(path, "; office settings\r\n[KALTOR]\r\nwrkprint=Office Laser\r\n");
    IniFile settings(path);
    EXPECT_EQ(ReadImportAccessCodeSetting(settings), "");
    EXPECT_EQ(StoreImportAccessCode(settings, "12ABCDE"),
              "an access code is three digits followed by four capital letters (such as 123ABCD)");
    EXPECT_EQ(TempDir::Read(path), "; office settings\r\n[KALTOR]\r\nwrkprint=Office Laser\r\n");

    EXPECT_EQ(StoreImportAccessCode(settings, "123ABCD"), std::nullopt);
    const std::string setting = ReadImportAccessCodeSetting(settings);
    EXPECT_TRUE(ImportAccessCodeMatches("123ABCD", setting));
    EXPECT_EQ(TempDir::Read(path), "; office settings\r\n[KALTOR]\r\nwrkprint=Office Laser\r\ncaddcode=" + setting + "\r\n");
    EXPECT_EQ(TempDir::Read(path).find("123ABCD"), std::string::npos);
}

}  // namespace
}  // namespace kaltor
