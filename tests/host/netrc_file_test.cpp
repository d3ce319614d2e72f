#include "host/host_error.h"
#include "host/http_url.h"
#include "host/netrc_file.h"

#include "tests/support/scratch_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

using ::testing::HasSubstr;

namespace {

class NetrcFile : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder_.Make("nalv-netrc")); }
    std::string write(const std::string& text) {
        const std::string path = folder_.File("netrc");
        std::ofstream(path) << text;
        return path;
    }
    nalvtest::ScratchFolder folder_;
};

TEST_F(NetrcFile, TakesTheHostsEntryElseTheDefault) {
    const std::string path = write("machine other login o password op\n"
                                   "macdef init\nmachine 127.0.0.1 login m password mp\n\n"
                                   "default login d password dp\n"
                                   "machine DVR.example\n  login u\n  password p\n");
    const struct {
        const char* host;
        const char* user;
        const char* password;
    } cases[] = {
        {"dvr.example", "u", "p"}, // on several lines, the name in another case
        {"other", "o", "op"},      // the first entry
        {"127.0.0.1", "d", "dp"},  // only inside a macro, so the default
        {"elsewhere", "d", "dp"},
    };
    for (const auto& c : cases) {
        const NetrcAccount account = netrc_account(path, c.host);
        EXPECT_EQ(account.user, c.user) << c.host;
        EXPECT_EQ(account.password, c.password) << c.host;
    }
}

TEST_F(NetrcFile, SaysWhatIsMissing) {
    const std::string path = write("machine other login o password op\n");
    const std::string missing = folder_.File("none");
    const std::pair<std::string, std::string> cases[] = {
        {path, "the netrc file " + path + " has no account for dvr"},
        {missing, "cannot read the netrc file " + missing + ": No such file or directory"},
    };
    for (const auto& [file, message] : cases) {
        try {
            netrc_account(file, "dvr");
            ADD_FAILURE() << file;
        } catch (const HostError& error) {
            EXPECT_EQ(error.what(), message);
        }
    }
}

TEST(WithCredentials, PutsTheEscapedAccountBeforeTheHost) {
    EXPECT_EQ(with_credentials("http://127.0.0.1:81/x", "demo", "p@ss/w:d"),
              "http://demo:p%40ss%2Fw%3Ad@127.0.0.1:81/x");
    const HttpUrl url = parse_http_url(with_credentials("HTTP://dvr/", "a b", "p@ss/w:d"));
    EXPECT_EQ(url.user, "a b");
    EXPECT_EQ(url.password, "p@ss/w:d");
}

} // namespace
