/*
 * Checks the two-way link between key codes and text: the name of a code, the parsing of a
 * KeyValue text and the formatting of a code. The functions are called directly and share no
 * state, so the tests can run in any order. A failure prints the code in hexadecimal or the text
 * in quotes.
 */
#include "dvrsim/key_table.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

TEST(KeyTable, NamesTheDvrKeys) {
    struct Case {
        std::uint8_t code;
        std::string_view name;
    };
    // The codes that do not follow the panel's order, and the shared code of two buttons.
    const Case cases[] = {
        {0xa1, "Camera 1"},   {0xa8, "Camera 8"}, {0x10, "Next"},     {0xa9, "DVR Search"},
        {0xad, "DVR Rewind"}, {0xab, "DVR Back"}, {0xaa, "DVR Play"}, {0xac, "DVR Forward"},
        {0xae, "DVR Pause"},  {0xaf, "DVR REC"},  {0xb0, "DVR Stop"}, {0x13, "1 Select/Original"},
        {0x0d, "4 Select"},   {0xb1, "9 Select"}, {0x16, "Sequence"}, {0xb2, "Up"},
        {0xb3, "Down"},       {0xb4, "Left"},     {0xb5, "Right"},    {0xb6, "Enter"},
    };
    // The expected name is wrapped in an optional, so a code without a name fails the comparison
    // instead of being dereferenced.
    for (const Case& c : cases)
        EXPECT_EQ(key_name(c.code), std::optional(c.name)) << format_key_code(c.code);
}

TEST(KeyTable, CodesOutsideTheTableHaveNoName) {
    // Mostly neighbours of real codes: 0xa0 lies just before Camera 1, 0xb7 just after Enter, 0x0e
    // after 4 Select and 0x14 after 1 Select/Original. 0x00 and 0xff are the ends of the byte
    // range.
    for (std::uint8_t code : {0x00, 0x0e, 0x14, 0xa0, 0xb7, 0xff})
        EXPECT_EQ(key_name(code), std::nullopt) << format_key_code(code);
}

TEST(KeyTable, ParsesKeyValueTexts) {
    struct Case {
        std::string_view text;
        std::optional<std::uint8_t> code;
    };
    // The accepted form is 0x or 0X followed by one or two hexadecimal digits and nothing else.
    // 163 is 0xa3 in decimal and is refused, 0x1a3 has a digit too many, and spaces or a sign are
    // not skipped as the C library's number parsers would.
    const Case cases[] = {
        {"0xa3", 0xa3},          {"0x0d", 0x0d},          {"0XB6", 0xb6},
        {"0x7", 0x07},           {"0xff", 0xff},          {"", std::nullopt},
        {"0x", std::nullopt},    {"a3", std::nullopt},    {"163", std::nullopt},
        {"0xzz", std::nullopt},  {"0x1a3", std::nullopt}, {"0xa3 ", std::nullopt},
        {" 0xa3", std::nullopt}, {"0x-1", std::nullopt},  {"1xa3", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parse_key_value(c.text), c.code) << '"' << c.text << '"';
}

TEST(KeyTable, FormatsCodesAsTheControlSendsThem) {
    // Two lower-case digits in every case: the leading zero stays, although the parser would also
    // take 0x7.
    EXPECT_EQ(format_key_code(0x0d), "0x0d");
    EXPECT_EQ(format_key_code(0xa3), "0xa3");
    EXPECT_EQ(format_key_code(0x00), "0x00");
}
