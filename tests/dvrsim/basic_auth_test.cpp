#include "dvrsim/basic_auth.h"

#include <gtest/gtest.h>

#include <string_view>

TEST(BasicAuth, AcceptsOnlyTheExactCredentials) {
    const BasicAuth auth("admin", "s3cret");
    struct Case {
        std::string_view field;
        bool accepted;
    };
    const Case cases[] = {
        {"Basic YWRtaW46czNjcmV0", true}, // admin:s3cret
        {"basic YWRtaW46czNjcmV0", true}, // the scheme name is case-insensitive
        {"  Basic   YWRtaW46czNjcmV0  ", true},
        {"", false},
        {"Basic", false},
        {"Basic ", false},
        {"YWRtaW46czNjcmV0", false}, // no scheme
        {"Bearer YWRtaW46czNjcmV0", false},
        {"Basic YWRtaW46czNjcmV1", false},     // admin:s3creu
        {"Basic YWRtaW46czNjcmV0eA==", false}, // admin:s3cretx
        {"Basic YWRtaW46czNjcmU=", false},     // admin:s3cre
        {"Basic cm9vdDpzM2NyZXQ=", false},     // root:s3cret
        {"Basic YWRtaW4=", false},             // admin
        {"Basic YWRtaW46czNjcmV0=", false},    // not a whole group
        {"Basic YWRtaW46c*NjcmV0", false},     // not Base64
        {"Basic YWRtaW46czNjcmV0 YQ==", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(auth.accepts(c.field), c.accepted) << '"' << c.field << '"';
}

TEST(BasicAuth, DecodesPaddingAndBytesAboveAscii) {
    // "a:b" fills one group, "ab:cd" needs one pad character and "ab:c" two; the password
    // "\xe9t\xe9" tests bytes above 127.
    EXPECT_TRUE(BasicAuth("a", "b").accepts("Basic YTpi"));
    EXPECT_TRUE(BasicAuth("ab", "cd").accepts("Basic YWI6Y2Q="));
    EXPECT_TRUE(BasicAuth("ab", "c").accepts("Basic YWI6Yw=="));
    EXPECT_TRUE(BasicAuth("u", "\xe9t\xe9").accepts("Basic dTrpdOk="));
    // The same bytes with non-zero bits left over in the last group are not canonical.
    EXPECT_FALSE(BasicAuth("ab", "c").accepts("Basic YWI6Yx=="));
}
