// The command worker against the DVR simulator, straight and through a real forward proxy: the
// keys that arrive, their order, and what the DVR makes of the credentials.
#include "dvrsim/dvr_server.h"
#include "tests/command/started_worker.h"
#include "tests/support/forward_proxy.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using cmdtest::Settings;
using cmdtest::StartedWorker;
using cmdtest::TestOwner;
using cmdtest::WaitUntil;

class WorkerAgainstDvr : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dvr.start()) << m_dvr.error(); }

    Settings Direct() const {
        Settings s;
        s.strIpAddr = "127.0.0.1";
        s.iHttpPort = m_dvr.port();
        s.strUserID = "admin";
        s.strUserPWD = "s3cret";
        return s;
    }

    DvrServer m_dvr{DvrServerOptions{"127.0.0.1", 0, "admin", "s3cret", nullptr}};
};

// Camera 3, Original, Down, Left and DVR Rewind, whose codes do not follow their identifiers.
const std::vector<uint32_t> kButtons = {5002, 5044, 5064, 5063, 5022};
const std::vector<uint8_t> kCodes = {0xa3, 0x13, 0xb3, 0xb4, 0xad};

TEST_F(WorkerAgainstDvr, KeysArriveInOrderWithTheRightCredentials) {
    TestOwner owner(Direct());
    StartedWorker worker(owner);
    for (uint32_t id : kButtons)
        worker.Click(id);
    ASSERT_TRUE(WaitUntil([&] { return m_dvr.keys().size() == kCodes.size(); }));
    EXPECT_EQ(m_dvr.keys(), kCodes);
    EXPECT_TRUE(owner.Refreshes().empty()) << "every request was answered";
    // Original asked the viewer first, as the DVR saw the key.
    ASSERT_EQ(owner.ViewerCalls().size(), 1u);
    EXPECT_EQ(owner.ViewerCalls()[0].dispid, 16);
    const auto log = m_dvr.log_lines();
    EXPECT_NE(std::find(log.begin(), log.end(), "key 0xa3 Camera 3 user admin"), log.end());
}

TEST_F(WorkerAgainstDvr, WrongPasswordIsRefusedButCountsAsAnAnswer) {
    Settings s = Direct();
    s.strUserPWD = "wrong";
    TestOwner owner(s);
    StartedWorker worker(owner);
    worker.Click(5000);
    worker.Fence();
    EXPECT_TRUE(m_dvr.keys().empty());
    EXPECT_TRUE(owner.Refreshes().empty()) << "a 401 is a reply, not a failure";
}

TEST_F(WorkerAgainstDvr, KeysGoThroughTheProxyWhenOneIsSet) {
    nalvtest::ForwardProxy proxy;
    ASSERT_TRUE(proxy.Start()) << proxy.error();
    Settings s = Direct();
    s.strIpAddrProxy = "127.0.0.1";
    s.iHttpPortProxy = proxy.Port();
    TestOwner owner(s);
    StartedWorker worker(owner);
    for (uint32_t id : kButtons)
        worker.Click(id);
    ASSERT_TRUE(WaitUntil([&] { return m_dvr.keys().size() == kCodes.size(); }));
    EXPECT_EQ(m_dvr.keys(), kCodes);
    EXPECT_TRUE(owner.Refreshes().empty());
    // The proxy opened the connections to the DVR on the worker's behalf.
    EXPECT_NE(proxy.Log().find("127.0.0.1:" + std::to_string(m_dvr.port())), std::string::npos)
        << proxy.Log();
}

TEST_F(WorkerAgainstDvr, AStoppedProxyMakesEveryKeyAskForTheAddressAgain) {
    nalvtest::ForwardProxy proxy;
    ASSERT_TRUE(proxy.Start()) << proxy.error();
    const int port = proxy.Port();
    proxy.Stop();
    Settings s = Direct();
    s.strIpAddrProxy = "127.0.0.1";
    s.iHttpPortProxy = port;
    TestOwner owner(s);
    StartedWorker worker(owner);
    worker.Click(5000);
    worker.Click(5001);
    worker.Fence();
    EXPECT_TRUE(m_dvr.keys().empty());
    EXPECT_EQ(owner.Refreshes().size(), 2u);
}

} // namespace
