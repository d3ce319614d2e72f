#include "host/demo_dvr.h"
#include "host/page_parser.h"
#include "host/page_source.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

bool unreserved(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-';
    });
}

TEST(DemoDvr, ServesTheControlPageUnderAFreshAccount) {
    DemoDvr dvr;
    dvr.start();
    const std::string url = dvr.page_url();
    ASSERT_THAT(url, HasSubstr("@127.0.0.1:" + std::to_string(dvr.server().port()) + "/"));

    const PageObject object = parse_page(load_page(url).html);
    EXPECT_THAT(object.params, Contains(ObjectParam{"strUserID", dvr.user()}));
    const auto password = std::find_if(object.params.begin(), object.params.end(),
                                       [](const ObjectParam& p) { return p.name == "strUserPWD"; });
    ASSERT_NE(password, object.params.end());
    EXPECT_EQ(url, "http://" + dvr.user() + ":" + password->value +
                       "@127.0.0.1:" + std::to_string(dvr.server().port()) + "/");

    EXPECT_EQ(dvr.announcement(),
              "DVR simulator on " + dvr.server().url() + " as user " + dvr.user());
    EXPECT_THAT(dvr.announcement(), Not(HasSubstr(password->value)));
}

TEST(DemoDvr, AccountsAreFreshAndNeedNoEscapes) {
    const DemoAccount first = make_demo_account();
    const DemoAccount second = make_demo_account();
    EXPECT_NE(first.user, second.user);
    EXPECT_NE(first.password, second.password);
    for (const DemoAccount& account : {first, second}) {
        EXPECT_EQ(account.user.substr(0, 5), "demo-");
        EXPECT_EQ(account.user.size(), 11u);
        // The control drops an address whose user or password is longer than 11 characters.
        EXPECT_EQ(account.password.size(), 11u);
        EXPECT_TRUE(unreserved(account.user) && unreserved(account.password));
    }
}

} // namespace
