#include "net/base64.h"
#include "net/http_client.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(Base64Encode, EncodesTheStandardAlphabetWithPadding) {
    struct Case {
        std::string source;
        const char* encoded;
    };
    const Case cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foobar", "Zm9vYmFy"},
        {"\xff\xfe\xfd\x80", "//79gA=="},
        {std::string("a\0b", 3), "YQBi"},
    };
    for (const Case& c : cases) {
        char out[32];
        std::memset(out, '#', sizeof out);
        Base64Encode(reinterpret_cast<const unsigned char*>(c.source.data()), out,
                     static_cast<int>(c.source.size()));
        EXPECT_STREQ(out, c.encoded) << c.source;
    }
}

TEST(Base64Encode, NegativeLengthGivesTheEmptyString) {
    char out[4] = "xyz";
    Base64Encode(reinterpret_cast<const unsigned char*>("abc"), out, -3);
    EXPECT_STREQ(out, "");
}

TEST(HeaderEndStep, FollowsTheTransitionTable) {
    // Rows: states 0..3; columns: CR, LF, any other byte.
    const int expected[4][3] = {{1, 2, 0}, {0, 2, 0}, {3, 4, 0}, {0, 4, 0}};
    const unsigned char inputs[3] = {'\r', '\n', 'x'};
    for (int state = 0; state < 4; ++state) {
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(HeaderEndStep(state, inputs[column]), expected[state][column])
                << "state " << state << " column " << column;
    }
    EXPECT_EQ(HeaderEndStep(2, 0), 0);
    EXPECT_EQ(HeaderEndStep(3, 0xFF), 0);
}

TEST(HeaderEndStep, RecognisesEveryLineEndingPair) {
    struct Case {
        const char* bytes;
        int endsAfter; // bytes consumed when state 4 is reached, 0 if never
    };
    const Case cases[] = {
        {"A\r\n\r\nB", 5}, {"A\n\nB", 3},     {"A\r\n\nB", 4}, {"A\n\r\nB", 4},
        {"A\r\rB", 0},     {"A\r\nB\r\n", 0}, {"\n\n", 2},     {"A\r\r\n\n", 5},
    };
    for (const Case& c : cases) {
        int state = 0;
        int endsAfter = 0;
        for (int i = 0; c.bytes[i] != '\0' && endsAfter == 0; ++i) {
            state = HeaderEndStep(state, static_cast<unsigned char>(c.bytes[i]));
            if (state == 4)
                endsAfter = i + 1;
        }
        EXPECT_EQ(endsAfter, c.endsAfter) << testing::PrintToString(std::string(c.bytes));
    }
}

TEST(FindBytes, FindsOnlyWithinTheFirstNBytes) {
    const char text[] = "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n";
    const int n = sizeof text - 1;
    EXPECT_EQ(FindBytes(text, n, "Content-Length:", 15), text + 17);
    EXPECT_EQ(FindBytes(text, 32, "Content-Length:", 15), text + 17); // ends exactly at n
    EXPECT_EQ(FindBytes(text, 31, "Content-Length:", 15), nullptr);
    EXPECT_EQ(FindBytes(text, n, "content-length:", 15), nullptr);
    EXPECT_EQ(FindBytes(text, n, "HTTP", 4), text);
    EXPECT_EQ(FindBytes(text, 3, "HTTP", 4), nullptr);
    EXPECT_EQ(FindBytes(nullptr, n, "HTTP", 4), nullptr);
    EXPECT_EQ(FindBytes(text, n, nullptr, 4), nullptr);
    const char withNul[] = {'a', '\0', 'b', 'c'};
    EXPECT_EQ(FindBytes(withNul, 4, "\0b", 2), withNul + 1);
}

TEST(FormatDottedQuad, WritesNetworkOrderBytesAndRefusesSmallBuffers) {
    char buffer[32];
    EXPECT_EQ(FormatDottedQuad(inet_addr("192.168.0.10"), buffer, sizeof buffer), buffer);
    EXPECT_STREQ(buffer, "192.168.0.10");
    EXPECT_EQ(FormatDottedQuad(inet_addr("255.255.255.255"), buffer, 16), buffer);
    EXPECT_STREQ(buffer, "255.255.255.255");

    std::strcpy(buffer, "untouched");
    EXPECT_EQ(FormatDottedQuad(inet_addr("255.255.255.255"), buffer, 15), nullptr);
    EXPECT_EQ(FormatDottedQuad(inet_addr("1.2.3.4"), buffer, 0), nullptr);
    EXPECT_STREQ(buffer, "untouched");
    EXPECT_EQ(FormatDottedQuad(0, buffer, 8), buffer);
    EXPECT_STREQ(buffer, "0.0.0.0");
}

TEST(MakeBasicAuthHeader, WritesTheLineOrFailsWhenItDoesNotFit) {
    const std::string u28(28, 'u'), p28(28, 'p'), u29(29, 'u');
    struct Case {
        std::string user, password;
        int result; // -1, or the length of the line
        std::string encoded;
    };
    const Case cases[] = {
        {"admin", "1234", 39, "YWRtaW46MTIzNA=="},
        {"admin", "", 31, "YWRtaW46"},
        {"", "secret", 35, "OnNlY3JldA=="},
        {"\xe9t\xe9", "\xff\x80", 31, "6XTpOv+A"},
        {u28, p28, 99, ""},
        {u29, p28, -1, ""},
    };
    for (const Case& c : cases) {
        char buffer[100];
        std::memset(buffer, '#', sizeof buffer);
        const int result = MakeBasicAuthHeader(c.user.c_str(), c.password.c_str(), "Authorization",
                                               buffer, sizeof buffer);
        EXPECT_EQ(result, c.result) << c.user;
        if (c.result < 0) {
            EXPECT_STREQ(buffer, "");
            continue;
        }
        EXPECT_EQ(std::strlen(buffer), static_cast<size_t>(result));
        if (!c.encoded.empty()) {
            EXPECT_EQ(std::string(buffer), "Authorization: Basic " + c.encoded + "\r\n");
        }
    }
}

TEST(MakeBasicAuthHeader, HonoursTheGivenSize) {
    // "Authorization: Basic YWRtaW46MTIzNA==\r\n" is 39 characters and needs 40 bytes.
    char buffer[40];
    EXPECT_EQ(MakeBasicAuthHeader("admin", "1234", "Authorization", buffer, 40), 39);
    EXPECT_EQ(MakeBasicAuthHeader("admin", "1234", "Authorization", buffer, 39), -1);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(MakeBasicAuthHeader("admin", "1234", "Authorization", nullptr, 0), -1);
}

} // namespace
