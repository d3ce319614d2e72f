#include "host/password_mask.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

TEST(HidePasswords, HidesThePasswordOfEveryAddressLikePart) {
    const std::pair<const char*, const char*> cases[] = {
        {"http://admin:s3cret@127.0.0.1:81/page", "http://admin:***@127.0.0.1:81/page"},
        {"http://admin:p@ss@dvr/", "http://admin:***@dvr/"},
        {"http://admin:pa/ss@dvr/", "http://admin:***@dvr/"},
        {"HTTP://admin:pw@dvr", "HTTP://admin:***@dvr"},
        {"http:/admin:pw@dvr/", "http:/admin:***@dvr/"},
        {"http:admin:pw@dvr/", "http:admin:***@dvr/"},
        {"file://admin:pw@host/x.html", "file://admin:***@host/x.html"},
        {"ftp://u:p@host", "ftp://u:***@host"},
        {"not on admin:pw@host", "not on admin:***@host"},
        {"cannot read http:/a:pw@h/: No such file or directory",
         "cannot read http:/a:***@h/: No such file or directory"},
        {"first http://a:one@h/ then \"http://b:two@k/\"",
         "first http://a:***@h/ then \"http://b:***@k/\""},
        // No password to hide.
        {"http://admin@dvr/", "http://admin@dvr/"},
        {"http://admin:@dvr/", "http://admin:@dvr/"},
        {"http://dvr/a:b@c", "http://dvr/a:b@c"},
        {"http://dvr:81/page", "http://dvr:81/page"},
        {"run.script:3: call Nope: 0x80020006", "run.script:3: call Nope: 0x80020006"},
        {"", ""},
    };
    for (const auto& [text, shown] : cases)
        EXPECT_EQ(hide_passwords(text), shown) << text;
}

TEST(HidePasswords, HidingTwiceChangesNothingMore) {
    const std::string once = hide_passwords("cannot fetch http://admin:pw@dvr/: refused");
    EXPECT_EQ(hide_passwords(once), once);
}

TEST(HideCredentials, HidesThePasswordAndBothBase64Forms) {
    // "admin:pw" is YWRtaW46cHc= and "pw" is cHc=.
    EXPECT_EQ(hide_credentials("Basic YWRtaW46cHc= or cHc= or pw, twice pw", "admin", "pw"),
              "Basic *** or *** or ***, twice ***");
    EXPECT_EQ(hide_credentials("nothing here", "admin", ""), "nothing here");
}

} // namespace
