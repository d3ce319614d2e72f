/*
 * Runs a real worker thread and checks what posted button events lead to: key requests recorded by
 * scripted loopback peers, and viewer calls and address refreshes recorded by the test owner. A
 * test sets up its peer first, then an owner whose settings carry that peer's port, then the
 * worker, so destruction runs in the reverse order and the worker goes first. Events are handled
 * on another thread, so the closing checks come after Fence. Where timing matters, the owner
 * blocks a viewer call to hold the worker inside one event while the test changes settings or
 * fills the queue.
 */
#include "tests/command/started_worker.h"
#include "tests/command/test_owner.h"
#include "tests/support/loopback_listener.h"
#include "tests/support/scripted_peer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using cmdtest::DvrAt;
using cmdtest::Settings;
using cmdtest::StartedWorker;
using cmdtest::TestOwner;
using cmdtest::WaitUntil;
using nalvtest::PeerScript;
using nalvtest::ScriptedPeer;

const std::string kOk = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";

// The KeyValue text of a recorded request, "0xa3" for Camera 3.
std::string KeyOf(const std::string& request) {
    // The result feeds string comparisons, so a request without the parameter gives "?", which
    // equals no expected key and shows up as an ordinary mismatch.
    const size_t at = request.find("KeyValue=");
    if (at == std::string::npos)
        return "?";
    // 9 is the length of "KeyValue=". The value ends at the space before the HTTP version, so
    // "KeyValue=0xa3 HTTP/1.1" yields the four characters 0xa3; with no space, substr stops at the
    // end of the text.
    const size_t from = at + 9;
    return request.substr(from, request.find(' ', from) - from);
}

// A connection that has not ended has no recorded text; the placeholder makes the comparison fail
// readably instead of reading an empty optional.
std::string Received(ScriptedPeer& peer, size_t index) {
    return peer.received(index).value_or("(connection did not end)");
}

TEST(CommandWorker, ReleasingCameraThreeSendsOneRequestForItsKey) {
    ScriptedPeer dvr(PeerScript::Reply(kOk));
    TestOwner owner(DvrAt(dvr.port()));
    StartedWorker worker(owner);
    worker.Click(5002);
    worker.Fence();

    ASSERT_EQ(dvr.connections(), 1u);
    const std::string request = Received(dvr, 0);
    // The request line holds the absolute URL even on a direct connection, the same form the proxy
    // test expects.
    const std::string target = "http://127.0.0.1:" + std::to_string(dvr.port()) +
                               "/cgi-bin/admin/k7tzkeyctrl.cgi?KeyValue=0xa3";
    EXPECT_EQ(request.substr(0, request.find("\r\n")), "GET " + target + " HTTP/1.1");
    EXPECT_NE(request.find("\r\nAuthorization: Basic YWRtaW46MTIzNA==\r\n"), std::string::npos)
        << request;
    EXPECT_TRUE(owner.Refreshes().empty());
}

// What every button identifier must do, written out from the DVR's key list independently of
// the worker's own table. Identifiers not listed send nothing.
struct KeyCase {
    uint32_t id;
    const char* key;
    // Dispatch identifier of the viewer call that must end before the key is sent; 0 means the
    // button makes no viewer call.
    long viewerMethod;
};
// 5040 and 5044 share the key 0x13 and differ in their viewer method, 17 against 16, so the keys
// alone would not reveal the two being swapped.
constexpr KeyCase kKeyed[] = {
    {5000, "0xa1", 0}, {5001, "0xa2", 0},  {5002, "0xa3", 0},  {5003, "0xa4", 0},
    {5004, "0xa5", 0}, {5005, "0xa6", 0},  {5006, "0xa7", 0},  {5007, "0xa8", 0},
    {5020, "0x10", 0}, {5021, "0xa9", 0},  {5022, "0xad", 0},  {5023, "0xab", 0},
    {5024, "0xaa", 0}, {5025, "0xac", 0},  {5026, "0xae", 0},  {5027, "0xaf", 0},
    {5028, "0xb0", 0}, {5040, "0x13", 17}, {5041, "0x0d", 17}, {5042, "0xb1", 17},
    {5043, "0x16", 0}, {5044, "0x13", 16}, {5062, "0xb2", 0},  {5063, "0xb4", 0},
    {5064, "0xb3", 0}, {5065, "0xb5", 0},  {5066, "0xb6", 0},
};

const KeyCase* Expected(uint32_t id) {
    for (const KeyCase& c : kKeyed) {
        if (c.id == id)
            return &c;
    }
    return nullptr;
}

TEST(CommandWorker, EveryButtonSendsExactlyItsKeyAfterItsViewerCall) {
    ScriptedPeer dvr(PeerScript::Reply(kOk));
    TestOwner owner(DvrAt(dvr.port()));
    // The probe samples the number of requests made so far for each viewer call, which is how the
    // test sees the order of two otherwise separate records.
    owner.SetProbe([&] { return dvr.connections(); });
    StartedWorker worker(owner);

    // The extra identifiers lie just outside the range 5000 to 5066 and far from it, up to the
    // largest 32-bit value, to catch a table lookup that runs past its ends.
    std::vector<uint32_t> ids = {0, 4999, 5067, 6000, 0xFFFFFFFFu};
    for (uint32_t id = 5000; id <= 5066; ++id)
        ids.push_back(id);
    std::vector<std::string> keys;
    std::vector<std::pair<long, size_t>> viewerCalls; // dispid, requests sent before it ended
    for (uint32_t id : ids) {
        worker.Click(id);
        if (const KeyCase* c = Expected(id)) {
            // The count is taken before the button's own key is added. For 5040, the eight camera
            // keys and the nine from 5020 to 5028 come first, so its viewer call must see 17
            // requests.
            if (c->viewerMethod != 0)
                viewerCalls.emplace_back(c->viewerMethod, keys.size());
            keys.push_back(c->key);
        }
    }
    worker.Fence();

    ASSERT_EQ(dvr.connections(), keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(KeyOf(Received(dvr, i)), keys[i]) << "request " << i;
    const auto calls = owner.ViewerCalls();
    ASSERT_EQ(calls.size(), viewerCalls.size());
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].dispid, viewerCalls[i].first);
        EXPECT_EQ(calls[i].probed, viewerCalls[i].second)
            << "the viewer call must end before its key request is made";
    }
    EXPECT_TRUE(owner.Refreshes().empty());
}

TEST(CommandWorker, IncompleteSettingsSendNothingAndCallNoViewer) {
    struct Case {
        const char* name;
        void (*breakIt)(Settings&);
    };
    const Case cases[] = {
        {"empty password", [](Settings& s) { s.strUserPWD.clear(); }},
        {"empty user", [](Settings& s) { s.strUserID.clear(); }},
        {"empty address", [](Settings& s) { s.strIpAddr.clear(); }},
        {"server -1", [](Settings& s) { s.iSvrID = -1; }},
        {"port -1", [](Settings& s) { s.iHttpPort = -1; }},
        {"proxy port -1", [](Settings& s) { s.iHttpPortProxy = -1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPeer dvr(PeerScript::Reply(kOk));
        const Settings good = DvrAt(dvr.port());
        Settings bad = good;
        c.breakIt(bad);
        TestOwner owner(bad);
        StartedWorker worker(owner);
        // The four buttons with a viewer call, then one without, so that both effects are shown to
        // be held back.
        for (uint32_t id : {5040u, 5041u, 5042u, 5044u, 5002u})
            worker.Post(id);
        // The worker must be through with these events before the settings are repaired; one
        // handled later would see the good settings and send its key.
        worker.Fence();
        // Each event works on its own snapshot: once the settings are whole again, keys go out.
        owner.Change([&](Settings& s) { s = good; });
        worker.Post(5020);
        worker.Fence();
        ASSERT_EQ(dvr.connections(), 1u);
        EXPECT_EQ(KeyOf(Received(dvr, 0)), "0x10");
        EXPECT_TRUE(owner.ViewerCalls().empty());
        EXPECT_TRUE(owner.Refreshes().empty());
    }
}

TEST(CommandWorker, AProxySetCarriesTheKeysInsteadOfTheDvr) {
    ScriptedPeer dvr(PeerScript::Reply(kOk));
    ScriptedPeer proxy(PeerScript::Reply(kOk));
    Settings s = DvrAt(dvr.port());
    s.strIpAddrProxy = "127.0.0.1";
    s.iHttpPortProxy = proxy.port();
    TestOwner owner(s);
    StartedWorker worker(owner);
    worker.Post(5024);
    worker.Fence();

    // The DVR's peer is listening too, so zero connections here shows that the key did not go out
    // directly as well.
    EXPECT_EQ(dvr.connections(), 0u);
    ASSERT_EQ(proxy.connections(), 1u);
    // The proxy learns the DVR from the absolute request target.
    EXPECT_EQ(Received(proxy, 0).rfind("GET http://127.0.0.1:" + std::to_string(dvr.port()) +
                                           "/cgi-bin/admin/k7tzkeyctrl.cgi?KeyValue=0xaa ",
                                       0),
              0u);
}

TEST(CommandWorker, OnlyAMissingReplyCallsForAnAddressRefresh) {
    struct Case {
        const char* name;
        PeerScript script;
        bool refresh;
    };
    const Case cases[] = {
        {"200", PeerScript::Reply(kOk), false},
        {"401", PeerScript::Reply("HTTP/1.1 401 Unauthorized\r\n\r\n"), false},
        {"closed", PeerScript::CloseAtOnce(), true},
        {"reset", PeerScript::Reset(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedPeer dvr(c.script);
        TestOwner owner(DvrAt(dvr.port()));
        StartedWorker worker(owner);
        worker.Post(5002);
        worker.Fence();
        // One connection in the failing cases as well: the worker does not repeat a key whose
        // reply went missing.
        EXPECT_EQ(dvr.connections(), 1u);
        EXPECT_EQ(owner.Refreshes().size(), c.refresh ? 1u : 0u);
    }
}

TEST(CommandWorker, WithTheDvrRefusingEveryKeyedReleaseEndsInARefresh) {
    TestOwner owner(DvrAt(nalvtest::UnusedLoopbackPort()));
    StartedWorker worker(owner);
    worker.Post(5002);  // snapshot 1
    worker.Post(5008);  // 2: no key, no request, no refresh
    worker.Post(5044);  // 3
    worker.Click(5003); // 4
    worker.Fence();     // 5
    // The numbers are the settings snapshots in use at each refresh. Event 2 has no key and the
    // fence asks for nothing, which leaves 1, 3 and 4; the press in the click takes no snapshot of
    // its own.
    EXPECT_EQ(owner.Refreshes(), (std::vector<size_t>{1, 3, 4}));
    ASSERT_EQ(owner.ViewerCalls().size(), 1u);
    EXPECT_EQ(owner.ViewerCalls()[0].dispid, 16);
}

TEST(CommandWorker, AFailedViewerCallStillSendsTheKey) {
    ScriptedPeer dvr(PeerScript::Reply(kOk));
    TestOwner owner(DvrAt(dvr.port()));
    owner.FailViewerCalls();
    StartedWorker worker(owner);
    worker.Post(5044);
    worker.Post(5041);
    worker.Post(5001);
    worker.Fence();
    ASSERT_EQ(dvr.connections(), 3u);
    EXPECT_EQ(KeyOf(Received(dvr, 0)), "0x13");
    EXPECT_EQ(KeyOf(Received(dvr, 1)), "0x0d");
    EXPECT_EQ(KeyOf(Received(dvr, 2)), "0xa2");
    EXPECT_EQ(owner.ViewerCalls().size(), 2u);
}

TEST(CommandWorker, ASettingChangedDuringAnEventCountsFromTheNextOne) {
    ScriptedPeer dvr(PeerScript::Reply(kOk));
    TestOwner owner(DvrAt(dvr.port()));
    owner.BlockViewerCalls();
    StartedWorker worker(owner);
    worker.Post(5040);
    // Being inside the viewer call proves that the event has already taken its snapshot. Without
    // this wait the change below could come first and the old account would not be seen.
    ASSERT_TRUE(WaitUntil([&] { return owner.InViewerCall(); }));
    owner.Change([](Settings& s) { s.strUserID = "operator"; });
    owner.Release();
    worker.Post(5002);
    worker.Fence();
    ASSERT_EQ(dvr.connections(), 2u);
    EXPECT_NE(Received(dvr, 0).find("Basic YWRtaW46MTIzNA=="), std::string::npos);
    EXPECT_NE(Received(dvr, 1).find("Basic b3BlcmF0b3I6MTIzNA=="), std::string::npos);
}

TEST(CommandWorker, AFullQueueDropsTheEventAndKeysLeaveInOrder) {
    ScriptedPeer dvr(PeerScript::Reply(kOk));
    TestOwner owner(DvrAt(dvr.port()));
    owner.BlockViewerCalls();
    StartedWorker worker(owner);
    worker.Post(5040);
    // Once 5040 is in its viewer call it has left the queue, so all ten slots are free for the
    // events below.
    ASSERT_TRUE(WaitUntil([&] { return owner.InViewerCall(); }));

    // Presses take slots like releases: five clicks fill the ten.
    for (uint32_t id = 5001; id <= 5005; ++id) {
        EXPECT_EQ(worker.TryPost(id, kButtonPressed), 0);
        EXPECT_EQ(worker.TryPost(id, kButtonReleased), 0);
    }
    EXPECT_EQ(worker.TryPost(5006, kButtonReleased), -1);
    owner.Release();
    worker.Fence();

    // 5040 and the five accepted releases. The key of 5006, 0xa7, is missing because its release
    // found the queue full.
    const std::vector<std::string> keys = {"0x13", "0xa2", "0xa3", "0xa4", "0xa5", "0xa6"};
    ASSERT_EQ(dvr.connections(), keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(KeyOf(Received(dvr, i)), keys[i]);
}

} // namespace
