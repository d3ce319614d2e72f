#include "host/host_error.h"
#include "host/http_url.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::HasSubstr;

namespace {

struct GoodUrl {
    const char* address;
    bool has_credentials;
    const char* user;
    const char* password;
    const char* host;
    int port;
    const char* host_field;
    const char* target;
};

const GoodUrl kGoodUrls[] = {
    {"http://dvr.example/", false, "", "", "dvr.example", 80, "dvr.example", "/"},
    {"HTTP://dvr.example", false, "", "", "dvr.example", 80, "dvr.example", "/"},
    {"http://dvr.example:8080/index.html?a=1+2,3#top", false, "", "", "dvr.example", 8080,
     "dvr.example:8080", "/index.html?a=1+2,3"},
    {"http://admin:s3cret@127.0.0.1:81/", true, "admin", "s3cret", "127.0.0.1", 81, "127.0.0.1:81",
     "/"},
    // The last "@" ends the credentials, so a password may carry one; escapes are decoded.
    {"http://ad%20min:p@ss:w@127.0.0.1/", true, "ad min", "p@ss:w", "127.0.0.1", 80, "127.0.0.1",
     "/"},
    {"http://admin@dvr/", true, "admin", "", "dvr", 80, "dvr", "/"},
    {"http://[::1]:8000/x", false, "", "", "::1", 8000, "[::1]:8000", "/x"},
    {"http://dvr:/", false, "", "", "dvr", 80, "dvr", "/"},
    {"http://dvr?q", false, "", "", "dvr", 80, "dvr", "/?q"},
    // Blanks and raw bytes cannot go into a request line; they are escaped as a browser does.
    {"http://dvr/a b\xC3\xA9", false, "", "", "dvr", 80, "dvr", "/a%20b%C3%A9"},
};

class HttpUrlGood : public ::testing::TestWithParam<GoodUrl> {};

TEST_P(HttpUrlGood, SplitsTheAddress) {
    const GoodUrl& c = GetParam();
    const HttpUrl url = parse_http_url(c.address);
    EXPECT_EQ(url.has_credentials, c.has_credentials);
    EXPECT_EQ(url.user, c.user);
    EXPECT_EQ(url.password, c.password);
    EXPECT_EQ(url.host, c.host);
    EXPECT_EQ(url.port, c.port);
    EXPECT_EQ(url.host_field, c.host_field);
    EXPECT_EQ(url.target, c.target);
}

INSTANTIATE_TEST_SUITE_P(Table, HttpUrlGood, ::testing::ValuesIn(kGoodUrls));

struct BadUrl {
    const char* address;
    const char* problem;
};

const BadUrl kBadUrls[] = {
    {"https://dvr/", "does not begin with http://"},
    {"http://", "no host"},
    {"http://admin:pw@/", "no host"},
    {"http://dvr:0/", "from 1 to 65535"},
    {"http://dvr:65536/", "from 1 to 65535"},
    {"http://dvr:-1/", "from 1 to 65535"},
    {"http://dvr:80x/", "from 1 to 65535"},
    {"http://dv r/", "host name in the address is not valid"},
    {"http://[::1/", "without its ']'"},
    {"http://[::1]x/", "between ']' and its port"},
    {"http://[zz]/", "IPv6 address"},
    {"http://a%2:b@dvr/", "bad % escape"},
};

class HttpUrlBad : public ::testing::TestWithParam<BadUrl> {};

TEST_P(HttpUrlBad, SaysWhatIsWrong) {
    try {
        parse_http_url(GetParam().address);
        FAIL() << "accepted " << GetParam().address;
    } catch (const HostError& error) {
        EXPECT_THAT(error.what(), HasSubstr(GetParam().problem));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, HttpUrlBad, ::testing::ValuesIn(kBadUrls));

} // namespace
