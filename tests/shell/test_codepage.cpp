#include <gtest/gtest.h>

#include <string>

#include "shell/codepage.h"

namespace kaltor {
namespace {

TEST(Codepage, CharactersBothWays) {
    struct Case {
        const char* cp1252;
        const char* utf8;
    };
    const Case cases[] = {
        {"A", "A"},
        {"\x80", "\xE2\x82\xAC"},  // euro sign
        {"\x92", "\xE2\x80\x99"},  // right single quotation mark
        {"\x9F", "\xC5\xB8"},      // Y with diaeresis
        {"\xA0", "\xC2\xA0"},
        {"\xE9t\xE9", "\xC3\xA9t\xC3\xA9"},
        {"\xFF", "\xC3\xBF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Cp1252ToUtf8(c.cp1252), c.utf8) << c.cp1252;
        EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252) << c.cp1252;
    }
}

TEST(Codepage, EveryCharacterSurvivesARoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b) {
        if (IsCp1252Character(static_cast<unsigned char>(b))) all += static_cast<char>(b);
    }
    EXPECT_EQ(all.size(), 251u);
    const std::string utf8 = Cp1252ToUtf8(all);
    EXPECT_TRUE(IsValidUtf8(utf8));
    EXPECT_EQ(Utf8ToCp1252(utf8), all);
    EXPECT_EQ(FirstByteOutsideCp1252(all), 0u);
}

// 0x81, 0x8D, 0x8F, 0x90 and 0x9D stand for no character. They show as the C1 control of
// the same number, which has no Windows-1252 form, so that a text holding one is refused
// as any other character the code page cannot hold, from either side.
TEST(Codepage, TheFiveBytesWithoutACharacterAreRefused) {
    struct Case {
        const char* cp1252;
        const char* utf8;
        char32_t shownAs;
    };
    const Case cases[] = {
        {"\x81", "\xC2\x81", 0x81}, {"\x8D", "\xC2\x8D", 0x8D}, {"\x8F", "\xC2\x8F", 0x8F},
        {"\x90", "\xC2\x90", 0x90}, {"\x9D", "\xC2\x9D", 0x9D},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_FALSE(IsCp1252Character(static_cast<unsigned char>(c.cp1252[0])));
        EXPECT_EQ(Cp1252ToUtf8(c.cp1252), c.utf8);
        EXPECT_EQ(Utf8ToCp1252(c.utf8), "?");
        EXPECT_EQ(FirstCharacterOutsideCp1252(std::string("ok ") + c.utf8), c.shownAs);
        EXPECT_EQ(FirstByteOutsideCp1252(std::string("ok \xE9 ") + c.cp1252 + "\x81"), c.shownAs);
    }
    // Their neighbours are characters.
    EXPECT_EQ(FirstByteOutsideCp1252("\x80\x82\x8C\x8E\x91\x9C\x9E\xFF"), 0u);
    EXPECT_EQ(FirstCharacterOutsideCp1252("\xE2\x82\xAC \xC5\xBD \xC5\xBE"), 0u);  // the euro sign, 0x8E, 0x9E
}

TEST(Codepage, UnrepresentableAndMalformedTextBecomesQuestionMarks) {
    EXPECT_EQ(Utf8ToCp1252("a\xE6\xBC\xA2z"), "a?z");  // a CJK character
    EXPECT_EQ(Utf8ToCp1252("\xF0\x9F\x98\x80"), "?");  // outside the BMP
    EXPECT_EQ(Utf8ToCp1252("x\xFFy"), "x?y");
    EXPECT_EQ(Utf8ToCp1252("\xC0\xAF"), "??");  // overlong "/"
    EXPECT_EQ(Utf8ToCp1252("\xE2\x82"), "??");  // cut short
}

TEST(Codepage, Utf8Validity) {
    for (const char* good : {"", "plain", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"}) EXPECT_TRUE(IsValidUtf8(good)) << good;
    for (const char* bad : {"\xC0\xAF", "\xED\xA0\x80", "\xE2\x82", "\x80", "\xF4\x90\x80\x80", "\xE9t\xE9"})
        EXPECT_FALSE(IsValidUtf8(bad)) << bad;
}

TEST(Codepage, FindsTheFirstCharacterWindows1252CannotHold) {
    struct Case {
        const char* utf8;
        char32_t outside;
        const char* name;
    };
    const Case cases[] = {
        {"", 0, ""},
        {"Zo\xC3\xAB \xE2\x82\xAC \xC5\xB8", 0, ""},                 // every one has a form
        {"Wang \xE4\xB8\xAD", 0x4E2D, "U+4E2D"},                     // a CJK character
        {"\xF0\x9F\x98\x80 then \xE4\xB8\xAD", 0x1F600, "U+1F600"},  // the first one counts
        {"\xD0\x94", 0x0414, "U+0414"},                              // Cyrillic
        {"x\xFF\xE2\x88\x9A", 0x221A, "U+221A"},                     // a malformed byte is skipped
        {"caf\xE9", 0, ""},                                          // Windows-1252 bytes are no UTF-8 characters
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(FirstCharacterOutsideCp1252(c.utf8), c.outside);
        if (c.outside != 0) {
            EXPECT_EQ(CodePointName(c.outside), c.name);
        }
    }
}

}  // namespace
}  // namespace kaltor
