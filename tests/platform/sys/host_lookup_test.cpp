/*
 * Looks up host names through the winsock-style call, first with the default resolver and then
 * with a fake one that knows a single name.
 */
#include "platform/sys/host_lookup.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

namespace {

TEST(HostLookup, LocalhostResolvesToLoopback) {
    hostent* h = winsock::gethostbyname("localhost");
    ASSERT_NE(h, nullptr);
    in_addr a;
    std::memcpy(&a, h->h_addr_list[0], sizeof a);
    EXPECT_STREQ(inet_ntoa(a), "127.0.0.1");
}

TEST(HostLookup, InvalidNameIsNotFound) {
    EXPECT_EQ(winsock::gethostbyname("no-such-host.invalid"), nullptr);
    EXPECT_EQ(winsock::gethostbyname(""), nullptr);
    EXPECT_EQ(winsock::gethostbyname(nullptr), nullptr);
}

bool FakeResolver(const char* name, in_addr* address) {
    if (std::strcmp(name, "dvr.example") != 0)
        return false;
    address->s_addr = inet_addr("10.1.2.3");
    return true;
}

// A failed lookup on another thread must leave the first thread's result readable.
TEST(HostLookup, EachThreadKeepsItsOwnResult) {
    winsock::SetHostResolver(FakeResolver);
    hostent* mine = winsock::gethostbyname("dvr.example");
    ASSERT_NE(mine, nullptr);
    std::thread other([] { EXPECT_EQ(winsock::gethostbyname("other.example"), nullptr); });
    // Joining first ensures the other lookup has finished before the old result is checked.
    other.join();
    EXPECT_STREQ(mine->h_name, "dvr.example");
    // Removes the fake so that later tests do not resolve through it.
    winsock::SetHostResolver(nullptr);
}

} // namespace
