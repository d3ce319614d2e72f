#include "dvrsim/request_target.h"

#include <gtest/gtest.h>

TEST(RequestTarget, ReducesAbsoluteFormToThePath) {
    struct Case {
        std::string_view path;
        std::string_view origin;
    };
    // The scheme matches in either case, but https, a single slash or a leading // leaves the text
    // alone.
    const Case cases[] = {
        {"http://127.0.0.1:8080/cgi-bin/admin/k7tzkeyctrl.cgi", "/cgi-bin/admin/k7tzkeyctrl.cgi"},
        {"HTTP://Dvr.Example:80/keys", "/keys"},
        {"http://127.0.0.1:8080", "/"},
        {"http://127.0.0.1/", "/"},
        {"/cgi-bin/admin/k7tzkeyctrl.cgi", "/cgi-bin/admin/k7tzkeyctrl.cgi"},
        {"/", "/"},
        {"//host/keys", "//host/keys"},
        {"https://host/keys", "https://host/keys"},
        {"http:/keys", "http:/keys"},
        {"*", "*"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(origin_path(c.path), c.origin) << c.path;
}
