/*
 * Tests that RefreshServerAddressText writes a host's current address as text, asking the resolver
 * again on each call so that a DVR that has moved is found. The fixture installs MovableResolver
 * before each test and takes it out afterwards, since the resolver is shared by the whole process.
 */
#include "net/server_address.h"

#include "platform/sys/host_lookup.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

const char* currentAddress = "203.0.113.7";

// The DVR's name resolves to whatever currentAddress says, so a test can move the DVR.
bool MovableResolver(const char* name, in_addr* address) {
    if (std::strcmp(name, "dvr.example") != 0)
        return false;
    address->s_addr = inet_addr(currentAddress);
    return true;
}

class AddressRefresh : public ::testing::Test {
protected:
    void SetUp() override { winsock::SetHostResolver(MovableResolver); }
    void TearDown() override { winsock::SetHostResolver(nullptr); }
    char addr[SERVER_ADDR_SIZE] = "stale";
};

TEST_F(AddressRefresh, NumericHostKeepsTheAddress) {
    EXPECT_EQ(RefreshServerAddressText("192.168.1.10", addr, sizeof addr), 0);
    EXPECT_STREQ(addr, "192.168.1.10");
}

TEST_F(AddressRefresh, NamePicksUpAChangedAddress) {
    // The variable is global and keeps its value between tests, so the starting address is set
    // explicitly.
    currentAddress = "203.0.113.7";
    EXPECT_EQ(RefreshServerAddressText("dvr.example", addr, sizeof addr), 0);
    EXPECT_STREQ(addr, "203.0.113.7");
    currentAddress = "203.0.113.99";
    EXPECT_EQ(RefreshServerAddressText("dvr.example", addr, sizeof addr), 0);
    EXPECT_STREQ(addr, "203.0.113.99");
}

TEST_F(AddressRefresh, FailureEmptiesTheAddress) {
    const std::string tooLong = std::string(128, '1');
    for (const char* host :
         {"gone.invalid", "", static_cast<const char*>(nullptr), tooLong.c_str()}) {
        // Refilled for each host, because the failure before it has already emptied the buffer.
        std::strcpy(addr, "stale");
        EXPECT_EQ(RefreshServerAddressText(host, addr, sizeof addr), -1);
        EXPECT_STREQ(addr, "");
    }
}

TEST_F(AddressRefresh, AddressThatDoesNotFitTheCallersBufferFails) {
    char small[8] = "stale";
    EXPECT_EQ(RefreshServerAddressText("192.168.1.10", small, sizeof small), -1);
    EXPECT_STREQ(small, "");
    EXPECT_EQ(RefreshServerAddressText("10.0.0.1", small, sizeof small), -1);
    EXPECT_EQ(RefreshServerAddressText("10.0.0", small, sizeof small), 0);
    EXPECT_STREQ(small, "10.0.0");
}

} // namespace
