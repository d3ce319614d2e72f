// The wide strings in which the browser hands over the page address.
#include "platform/com/bstr.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace {

TEST(Bstr, KeepsLengthEmbeddedZerosAndTerminator) {
    const char16_t text[] = u"ab\0cd";
    BSTR s = SysAllocStringLen(text, 5);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(SysStringLen(s), 5u);
    EXPECT_EQ(std::u16string(s, 5), std::u16string(text, 5));
    EXPECT_EQ(s[5], 0);
    // The byte count sits just before the first character, where other code expects it.
    uint32_t bytes = 0;
    std::memcpy(&bytes, reinterpret_cast<const unsigned char*>(s) - 4, 4);
    EXPECT_EQ(bytes, 10u);
    SysFreeString(s);

    BSTR z = SysAllocString(text);
    EXPECT_EQ(SysStringLen(z), 2u);
    SysFreeString(z);

    BSTR blank = SysAllocStringLen(nullptr, 3);
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(SysStringLen(blank), 3u);
    EXPECT_EQ(blank[0] | blank[1] | blank[2] | blank[3], 0);
    SysFreeString(blank);
}

TEST(Bstr, NullIsTheEmptyString) {
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    EXPECT_EQ(BstrToUtf8(nullptr), "");
    SysFreeString(nullptr);
}

TEST(Bstr, ConvertsUtf8BothWays) {
    struct Case {
        std::string utf8;
        std::u16string wide;
        std::string back;
    };
    const Case cases[] = {
        {"http://dvr.example/", u"http://dvr.example/", "http://dvr.example/"},
        {"", u"", ""},
        {"caf\xC3\xA9 \xE2\x82\xAC", u"caf\u00E9 \u20AC", "caf\xC3\xA9 \xE2\x82\xAC"},
        {"\xF0\x9F\x93\xB7", u"\U0001F4F7", "\xF0\x9F\x93\xB7"},
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
        // Malformed input: a stray continuation byte, a cut sequence, an overlong form and an
        // encoded surrogate each become the replacement character.
        {"a\x80z", u"a\uFFFDz", "a\xEF\xBF\xBDz"},
        {"a\xE2\x82", u"a\uFFFD\uFFFD", "a\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\xC0\xAF", u"\uFFFD\uFFFD", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        BSTR s = BstrFromUtf8(c.utf8);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(std::u16string(s, SysStringLen(s)), c.wide);
        EXPECT_EQ(BstrToUtf8(s), c.back);
        SysFreeString(s);
    }
}

TEST(Bstr, UnpairedSurrogateBecomesReplacement) {
    const char16_t lone[] = {u'x', 0xD83D, u'y', 0xDC37};
    BSTR s = SysAllocStringLen(lone, 4);
    EXPECT_EQ(BstrToUtf8(s), "x\xEF\xBF\xBDy\xEF\xBF\xBD");
    SysFreeString(s);
}

} // namespace
