// The account given beside the page address: where it comes from, and how it is written into
// the address the control sees.
#include "host/page_account.h"
#include "host/usage_error.h"
#include "tests/support/scratch_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using ::testing::HasSubstr;

TEST(PageAccount, IsWrittenBeforeTheHostInPlaceOfAnyAccount) {
    const PageAccount account{"admin", "pw-7Hq2"};
    EXPECT_EQ(address_with_account("http://192.168.1.20/", account),
              "http://admin:pw-7Hq2@192.168.1.20/");
    EXPECT_EQ(address_with_account("HTTP://old:x@dvr.example:8000/live?x=1", account),
              "HTTP://admin:pw-7Hq2@dvr.example:8000/live?x=1");
    EXPECT_EQ(address_with_account("http://dvr.example", PageAccount{"a", "p:q"}),
              "http://a:p:q@dvr.example");

    const std::pair<PageAccount, std::string> refused[] = {
        {{"ad:min", "pw"}, "the user name holds ':'"},
        {{"admin", "p@ss"}, "the password holds '@'"},
        {{"admin", "p/ss"}, "the password holds '/'"},
        {{"admin", "50%"}, "the password holds '%'"},
        {{"admin", "two words"}, "the password holds a blank or control character"},
    };
    for (const auto& [bad, message] : refused) {
        EXPECT_THROW(
            {
                try {
                    address_with_account("http://dvr/", bad);
                } catch (const UsageError& error) {
                    EXPECT_THAT(error.what(), HasSubstr(message));
                    throw;
                }
            },
            UsageError);
    }
    EXPECT_THROW(address_with_account("page.html", account), UsageError);
}

TEST(PageAccount, ComesFromAFileStandardInputOrTheEnvironment) {
    nalvtest::ScratchFolder folder;
    ASSERT_TRUE(folder.Make("nalv-account"));
    const std::string file = folder.File("password");
    std::ofstream(file) << "from-file\r\nsecond line\n";
    std::istringstream none;
    std::istringstream piped("from-stdin\n");

    EXPECT_EQ(read_account({"admin", file, "from-env"}, none)->password, "from-file");
    EXPECT_EQ(read_account({"admin", "-", nullptr}, piped)->password, "from-stdin");
    EXPECT_EQ(read_account({"admin", "", "from-env"}, none)->password, "from-env");
    EXPECT_FALSE(read_account({"", "", nullptr}, none).has_value());
    EXPECT_FALSE(read_account({"", "", ""}, none).has_value());

    std::istringstream empty;
    EXPECT_THROW(read_account({"admin", "-", nullptr}, empty), UsageError);
    EXPECT_THROW(read_account({"admin", folder.File("missing"), nullptr}, none), UsageError);
    EXPECT_THROW(read_account({"", file, nullptr}, none), UsageError);
    EXPECT_THROW(read_account({"admin", "", nullptr}, none), UsageError);
}

TEST(PageAccount, APasswordInTheAddressIsFound) {
    EXPECT_TRUE(address_has_password("http://admin:pw@dvr/"));
    EXPECT_TRUE(address_has_password("Http://admin:pw@dvr"));
    EXPECT_FALSE(address_has_password("http://admin@dvr/"));
    EXPECT_FALSE(address_has_password("http://admin:@dvr/"));
    EXPECT_FALSE(address_has_password("http://dvr/a:b@c"));
    EXPECT_FALSE(address_has_password("page.html"));
}

} // namespace
