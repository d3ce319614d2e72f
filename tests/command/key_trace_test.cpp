// The key trace: the lines a person reads for each key, and the worker describing every key it
// handled, held back or dropped, against peers that answer, refuse, reset or stay silent.
#include "command/key_trace_line.h"
#include "tests/command/started_worker.h"
#include "tests/command/test_owner.h"
#include "tests/support/forward_proxy.h"
#include "tests/support/loopback_listener.h"
#include "tests/support/scripted_peer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace {

using cmdtest::Settings;
using cmdtest::StartedWorker;
using cmdtest::TestOwner;
using cmdtest::WaitUntil;
using nalvtest::PeerChunk;
using nalvtest::PeerScript;
using nalvtest::ScriptedPeer;
using ::testing::ContainsRegex;
using ::testing::HasSubstr;
using ::testing::Not;

// The account of every test, and what the request carries of it.
constexpr char kPassword[] = "s3cret";
constexpr char kEncodedAccount[] = "YWRtaW46czNjcmV0"; // admin:s3cret

// Collects the trace as finished text. Records arrive on the worker's thread while the test waits
// in Lines, so the list is guarded by a lock and each new line wakes the waiting test.
class LineSink final : public KeyTraceSink {
public:
    // The text is built inside the callback, so the sink keeps no reference to the record after
    // returning.
    void OnKeyTraced(const KeyTraceRecord& record) override { Add(KeyTraceLine(record)); }
    void OnAddressLookedUp(const char* hostName, const char* address) override {
        Add(AddressTraceLine(hostName, address));
    }
    // Waits until count lines have come (a silent DVR takes the whole 5-second wait); all of
    // the lines.
    std::vector<std::string> Lines(size_t count) {
        std::unique_lock hold(m_lock);
        // The predicate also covers lines that came before the wait began. After ten seconds the
        // wait gives up and the caller gets whatever is there, possibly nothing, so callers check
        // the size or the content.
        m_added.wait_for(hold, std::chrono::seconds(10), [&] { return m_lines.size() >= count; });
        return m_lines;
    }

private:
    void Add(std::string line) {
        std::lock_guard hold(m_lock);
        m_lines.push_back(std::move(line));
        m_added.notify_all();
    }
    std::mutex m_lock;
    std::condition_variable m_added;
    std::vector<std::string> m_lines;
};

Settings Account(int port) {
    Settings s;
    s.iHttpPort = port;
    s.strUserPWD = kPassword;
    return s;
}

// Looks for the password both in plain form and in the encoded form that the request carries,
// since a reply could bring back either.
void ExpectNoSecret(const std::string& line) {
    EXPECT_THAT(line, Not(HasSubstr(kPassword)));
    EXPECT_THAT(line, Not(HasSubstr(kEncodedAccount)));
}

// One click of Camera 3 against owner's settings; the one line it gave.
std::string TraceOfOneKey(TestOwner& owner) {
    // Declared before the worker so that it is destroyed after it, and a line reported late still
    // finds a live sink.
    LineSink sink;
    owner.SetTrace(&sink);
    StartedWorker worker(owner);
    worker.Click(5002);
    // The line is awaited before the stop, because a stop cuts a request short and the trace would
    // then not describe the peer's behaviour.
    const std::vector<std::string> lines = sink.Lines(1);
    worker.Stop();
    EXPECT_EQ(lines.size(), 1u);
    // If the wait ran out, the check above has recorded the failure and the empty text keeps front
    // from being called on an empty vector.
    return lines.empty() ? "" : lines.front();
}

TEST(KeyTraceLine, SaysWhatBecameOfTheKeyInOneLine) {
    // Static, so that the lambda below can take its address without a capture; the records hold a
    // pointer to it and not a copy.
    static const KeyCode camera3{5002, 0xa3, 0, "Camera 3"};
    auto exchange = [](const char* address, uint32_t port) {
        KeyTraceRecord record;
        record.pKey = &camera3;
        record.strAddress = address;
        record.uPort = port;
        // Printed with one decimal, so 0.84 must appear as 0.8 ms. Among the cases below, the 200
        // line is the one that shows a time.
        record.dMilliseconds = 0.84;
        return record;
    };
    KeyTraceRecord viaProxy = exchange("127.0.0.1", 8000);
    viaProxy.outcome = KEY_TRACE_ANSWERED;
    viaProxy.strProxy = "127.0.0.1";
    viaProxy.uProxyPort = 3128;
    viaProxy.iStatus = 200;
    viaProxy.strReason = "OK";
    KeyTraceRecord refused = exchange("192.168.1.20", 80);
    refused.outcome = KEY_TRACE_ANSWERED;
    refused.iStatus = 401;
    refused.strReason = "Unauthorized";
    refused.strChallenge = "Basic realm=\"DVR\"";
    // The same refusal without a challenge: the part in parentheses must vanish, while the hint
    // about user or password stays.
    KeyTraceRecord bare401 = refused;
    bare401.strChallenge.clear();
    // Varies the step and the error code, from which the formatter picks its wording. An error of
    // 0 while awaiting the reply stands for a connection closed early.
    auto failed = [&](HttpFailureStep step, int error) {
        KeyTraceRecord record = exchange("10.0.0.9", 80);
        record.outcome = KEY_TRACE_FAILED;
        record.failure = HttpFailure{step, error, false};
        return record;
    };
    // The flag must win over the error code: the line speaks of the account's length and not of
    // EAGAIN.
    KeyTraceRecord longAccount = failed(HTTP_FAILED_OPENING, EAGAIN);
    longAccount.bAccountTooLong = true;
    // A dropped key never reached an exchange, so the record has no address or port and its line
    // gives the number of waiting events instead.
    KeyTraceRecord dropped;
    dropped.pKey = &camera3;
    dropped.outcome = KEY_TRACE_DROPPED;
    dropped.uWaiting = 10;
    // The outcome is left at its default, which the formatter must show as "not sent" with the
    // reason given.
    KeyTraceRecord notSent;
    notSent.pKey = &camera3;
    notSent.strWhy = "no DVR address (strIpAddr is empty)";

    const std::pair<KeyTraceRecord, std::string> cases[] = {
        {viaProxy, "key 0xa3 Camera 3 -> 127.0.0.1:8000 via 127.0.0.1:3128: 200 OK in 0.8 ms"},
        {refused, "key 0xa3 Camera 3 -> 192.168.1.20:80: 401 Unauthorized (the DVR asks for "
                  "Basic realm=\"DVR\"): wrong user or password?"},
        {bare401, "key 0xa3 Camera 3 -> 192.168.1.20:80: 401 Unauthorized: wrong user or "
                  "password?"},
        {failed(HTTP_FAILED_REPLY, WSAETIMEDOUT),
         "key 0xa3 Camera 3 -> 10.0.0.9:80: no answer within 5 s"},
        {failed(HTTP_FAILED_OPENING, ECONNREFUSED),
         "key 0xa3 Camera 3 -> 10.0.0.9:80: connection refused"},
        {failed(HTTP_FAILED_REPLY, ECONNRESET),
         "key 0xa3 Camera 3 -> 10.0.0.9:80: reset by the DVR"},
        {failed(HTTP_FAILED_REPLY, 0), "key 0xa3 Camera 3 -> 10.0.0.9:80: the connection closed "
                                       "before the reply's header ended"},
        {failed(HTTP_FAILED_OPENING, ENETUNREACH),
         "key 0xa3 Camera 3 -> 10.0.0.9:80: network is unreachable"},
        {longAccount, "key 0xa3 Camera 3 -> 10.0.0.9:80: the user name and password are too long "
                      "for the request (56 characters together at most)"},
        {dropped, "key 0xa3 Camera 3 dropped: the queue is full (10 events waiting)"},
        {notSent, "key 0xa3 Camera 3 not sent: no DVR address (strIpAddr is empty)"},
    };
    for (const auto& [record, line] : cases)
        EXPECT_EQ(KeyTraceLine(record), line);
    EXPECT_EQ(AddressTraceLine("dvr.example", "192.168.1.21"),
              "address of dvr.example looked up again: 192.168.1.21");
    EXPECT_EQ(AddressTraceLine("dvr.invalid", ""),
              "address of dvr.invalid looked up again: not found");
}

TEST(KeyTrace, EachExchangeGivesItsLineAndNeverTheAccount) {
    const std::string unauthorized = "HTTP/1.1 401 Unauthorized\r\n";
    struct Case {
        const char* name;
        PeerScript script;
        std::string pattern; // after "key 0xa3 Camera 3 -> 127.0.0.1:PORT: "
    };
    // The patterns are regular expressions, hence the escaped dots, parentheses and asterisks. In
    // the echoed case each form of the secret must turn into three asterisks, wherever the peer
    // put it: in the reason text or in the challenge. The last two peers break off inside the
    // status line, so no complete header arrives.
    const Case cases[] = {
        {"answered", PeerScript::Reply("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"),
         "200 OK in [0-9]+\\.[0-9] ms$"},
        {"refused with a challenge",
         PeerScript::Reply(unauthorized + "WWW-Authenticate: Basic realm=\"DVR\"\r\n\r\n"),
         "401 Unauthorized \\(the DVR asks for Basic realm=\"DVR\"\\): wrong user or password\\?$"},
        {"refused without one", PeerScript::Reply(unauthorized + "\r\n"),
         "401 Unauthorized: wrong user or password\\?$"},
        // A hostile peer echoes the request's credentials back in its texts.
        {"credentials echoed",
         PeerScript::Reply(std::string("HTTP/1.1 401 Basic ") + kEncodedAccount + " " + kPassword +
                           "\r\nWWW-Authenticate: " + kPassword + "\r\n\r\n"),
         "401 Basic \\*\\*\\* \\*\\*\\* \\(the DVR asks for \\*\\*\\*\\): wrong user"},
        {"reset", PeerScript{"\r\n\r\n", {{"HTTP/1.1 2"}}, PeerScript::After::Reset},
         "reset by the DVR$"},
        {"closed early", PeerScript{"\r\n\r\n", {{"HTTP/1.1 2"}}, PeerScript::After::Close},
         "the connection closed before the reply's header ended$"},
    };
    for (const Case& c : cases) {
        ScriptedPeer dvr(c.script);
        TestOwner owner(Account(dvr.port()));
        const std::string line = TraceOfOneKey(owner);
        // The anchor and the port tie the line to this peer; the port is chosen at run time, so it
        // has to be built into the pattern.
        EXPECT_THAT(line, ContainsRegex("^key 0xa3 Camera 3 -> 127\\.0\\.0\\.1:" +
                                        std::to_string(dvr.port()) + ": " + c.pattern))
            << c.name;
        ExpectNoSecret(line);
    }

    // Nothing listens on this port, so the connection itself is refused. The whole line is known
    // in advance and can be compared exactly.
    const int port = nalvtest::UnusedLoopbackPort();
    TestOwner refusing(Account(port));
    EXPECT_EQ(TraceOfOneKey(refusing),
              "key 0xa3 Camera 3 -> 127.0.0.1:" + std::to_string(port) + ": connection refused");
}

TEST(KeyTrace, ASilentDvrIsNoAnswerWithinTheWait) {
    ScriptedPeer dvr(PeerScript::Silent());
    TestOwner owner(Account(dvr.port()));
    // Runs for the full five seconds of the worker's wait, which is why Lines allows ten.
    EXPECT_EQ(TraceOfOneKey(owner), "key 0xa3 Camera 3 -> 127.0.0.1:" + std::to_string(dvr.port()) +
                                        ": no answer within 5 s");
}

TEST(KeyTrace, EverySettingThatHoldsAKeyBackIsNamed) {
    struct Case {
        void (*edit)(Settings&);
        const char* why;
    };
    const Case cases[] = {
        {[](Settings& s) { s.strIpAddr.clear(); }, "no DVR address (strIpAddr is empty)"},
        {[](Settings& s) { s.strUserID.clear(); }, "no user name (strUserID is empty)"},
        {[](Settings& s) { s.strUserPWD.clear(); }, "no password (strUserPWD is empty)"},
        {[](Settings& s) { s.iHttpPort = -1; }, "the DVR port is negative (iHttpPort)"},
        {[](Settings& s) { s.iHttpPortProxy = -1; }, "the proxy port is negative (iHttpPortProxy)"},
        {[](Settings& s) { s.iSvrID = -1; }, "iSvrID is negative"},
    };
    for (const Case& c : cases) {
        // Complete settings with a single field spoiled, so the reason can come from that field
        // alone. Port 80 is not contacted, since the key is held back before a connection is made.
        Settings settings = Account(80);
        c.edit(settings);
        TestOwner owner(settings);
        EXPECT_EQ(TraceOfOneKey(owner), std::string("key 0xa3 Camera 3 not sent: ") + c.why);
    }
}

TEST(KeyTrace, ButtonsWithoutAKeyAndPressesGiveNoLine) {
    ScriptedPeer dvr(PeerScript::Reply("HTTP/1.1 200 OK\r\n\r\n"));
    TestOwner owner(Account(dvr.port()));
    LineSink sink;
    owner.SetTrace(&sink);
    StartedWorker worker(owner);
    // Clicked first because events are handled in order: a line wrongly given for it would come
    // ahead of the one for 5001 and fail the checks.
    worker.Click(5008); // Camera 9 sends nothing
    worker.Click(5001);
    const std::vector<std::string> lines = sink.Lines(1);
    // Lets the worker finish everything posted, so that a surplus line would be in the sink when
    // the size is checked again.
    worker.Fence();
    ASSERT_EQ(sink.Lines(1).size(), 1u);
    EXPECT_THAT(lines[0], ContainsRegex("^key 0xa2 Camera 2 -> .*: 200 OK in "));
}

TEST(KeyTrace, AKeyTheFullQueueDropsIsNamed) {
    ScriptedPeer dvr(PeerScript::Reply("HTTP/1.1 200 OK\r\n\r\n"));
    TestOwner owner(Account(dvr.port()));
    owner.BlockViewerCalls();
    LineSink sink;
    owner.SetTrace(&sink);
    StartedWorker worker(owner);
    worker.Post(5040); // held in its viewer call
    ASSERT_TRUE(WaitUntil([&] { return owner.InViewerCall(); }));
    // The held event has left the queue, so exactly ten presses fit. Presses have no line of their
    // own, which leaves the sink empty until the drop.
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(worker.TryPost(5001, kButtonPressed), 0);
    EXPECT_EQ(worker.TryPost(5002, kButtonPressed), -1); // a press is no key: no line
    EXPECT_EQ(worker.TryPost(5002, kButtonReleased), -1);
    // The drop is the first line although 5040 was posted earlier, because that key is not sent
    // until its viewer call ends.
    EXPECT_EQ(sink.Lines(1).front(),
              "key 0xa3 Camera 3 dropped: the queue is full (10 events waiting)");
    owner.Release();
    // Once released, the worker sends the held key, and its exchange gives the second line.
    EXPECT_THAT(sink.Lines(2).back(), ContainsRegex("^key 0x13 1 Select -> .*: 200 OK"));
}

TEST(KeyTrace, AKeyThroughAProxyNamesBoth) {
    // This proxy passes the request on, so the 200 in the line is the DVR's own answer, and the
    // line must name the DVR first and then the proxy.
    nalvtest::ForwardProxy proxy;
    ASSERT_TRUE(proxy.Start()) << proxy.error();
    ScriptedPeer dvr(PeerScript::Reply("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n"));
    Settings settings = Account(dvr.port());
    settings.strIpAddrProxy = "127.0.0.1";
    settings.iHttpPortProxy = proxy.Port();
    TestOwner owner(settings);
    const std::string line = TraceOfOneKey(owner);
    EXPECT_THAT(line, ContainsRegex(
                          "^key 0xa3 Camera 3 -> 127\\.0\\.0\\.1:" + std::to_string(dvr.port()) +
                          " via 127\\.0\\.0\\.1:" + std::to_string(proxy.Port()) + ": 200 OK in "));
    ExpectNoSecret(line);
}

} // namespace
