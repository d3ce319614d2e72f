/*
 * Checks the GET request that HttpGet puts on the wire and the codes it returns when something
 * stops it. Where a live peer is needed, a ScriptedPeer on a loopback port answers with kReply,
 * and the test compares what that peer received with the text Request builds. The peer plays the
 * DVR, or the proxy when its address is passed as one. The codes seen here are -6 for a null
 * buffer, -2 for a failed connect or a request too long to build, and otherwise the length of the
 * reply.
 */
#include "net/http_client.h"

#include "tests/support/scripted_peer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using nalvtest::PeerScript;
using nalvtest::ScriptedPeer;

constexpr char kPath[] = "/cgi-bin/admin/k7tzkeyctrl.cgi?KeyValue=0x1a";
constexpr char kReply[] = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
// sizeof counts the literal's terminating zero, so one is taken off. Header and body count
// together: 17 + 19 + 2 + 2 = 40 bytes.
constexpr int kReplyLength = sizeof kReply - 1;

// credentials is either empty or a whole header line with its own CRLF, so the last CRLF forms the
// blank line that ends the header in both cases. target carries host, port and path, while the
// Host line names the host without its port.
std::string Request(const std::string& target, const std::string& host,
                    const std::string& credentials) {
    return "GET http://" + target + " HTTP/1.1\r\nHost: " + host +
           "\r\nConnection: Keep-Alive\r\n" + credentials + "\r\n";
}

TEST(HttpRequest, DirectRequestTextByteForByte) {
    struct Case {
        const char* user;
        const char* password;
        std::string credentials;
    };
    // The Authorization line is left out only when user and password are both empty or null. With
    // one of them empty the colon still goes in: "admin" and "" encode "admin:" as YWRtaW46. Bytes
    // above 0x7f are encoded as they stand. The last row is the longest pair accepted: 28 + 1 + 28
    // = 57 bytes, which become 76 Base64 characters.
    const Case cases[] = {
        {"admin", "1234", "Authorization: Basic YWRtaW46MTIzNA==\r\n"},
        {"", "", ""},
        {nullptr, nullptr, ""},
        {"admin", "", "Authorization: Basic YWRtaW46\r\n"},
        {"", "secret", "Authorization: Basic OnNlY3JldA==\r\n"},
        {"\xe9t\xe9", "\xff\x80", "Authorization: Basic 6XTpOv+A\r\n"},
        {"uuuuuuuuuuuuuuuuuuuuuuuuuuuu", "pppppppppppppppppppppppppppp",
         "Authorization: Basic "
         "dXV1dXV1dXV1dXV1dXV1dXV1dXV1dXV1dXV1dTpwcHBwcHBwcHBwcHBwcHBwcHBwcHBwcHBwcHBw\r\n"},
    };
    for (const Case& c : cases) {
        // A new peer for each case makes received(0) the request of this case.
        ScriptedPeer peer(PeerScript::Reply(kReply));
        char buffer[2048];
        EXPECT_EQ(HttpGet(kPath, "127.0.0.1", peer.port(), c.user, c.password, buffer,
                          sizeof buffer, nullptr, 0),
                  kReplyLength);
        const std::string target = "127.0.0.1:" + std::to_string(peer.port()) + kPath;
        EXPECT_EQ(peer.received(0), Request(target, "127.0.0.1", c.credentials)) << c.credentials;
    }
}

TEST(HttpRequest, ProxyGetsTheSameTextNamingTheDvr) {
    // The DVR address is never contacted: only the proxy listens.
    struct Case {
        int dvrPort;
        const char* written;
        const char* proxyAddress;
        int proxyPortOffset;
    };
    // Both ports are cut to their low 16 bits: 65536 + 80 is written as 80, -1 as 65535, and a
    // proxy port raised by 65536 still reaches the listening peer.
    const Case cases[] = {
        {80, "80", "127.0.0.1", 0},           {65536 + 80, "80", "127.0.0.1", 0},
        {40000, "40000", "127.0.0.1", 65536}, {65535, "65535", "127.0.0.1", 0},
        {-1, "65535", "127.0.0.1", 0},
    };
    for (const Case& c : cases) {
        ScriptedPeer proxy(PeerScript::Reply(kReply));
        char buffer[2048];
        EXPECT_EQ(HttpGet(kPath, "192.168.0.10", c.dvrPort, "admin", "1234", buffer, sizeof buffer,
                          c.proxyAddress, proxy.port() + c.proxyPortOffset),
                  kReplyLength);
        EXPECT_EQ(proxy.received(0),
                  Request(std::string("192.168.0.10:") + c.written + kPath, "192.168.0.10",
                          "Authorization: Basic YWRtaW46MTIzNA==\r\n"))
            << c.dvrPort;
    }
}

TEST(HttpRequest, PortUsesItsLow16BitsAndAZeroProxyMeansDirect) {
    ScriptedPeer dvr(PeerScript::Reply(kReply));
    char buffer[2048];
    EXPECT_EQ(
        HttpGet("/", "127.0.0.1", dvr.port() + 65536, "", "", buffer, sizeof buffer, "0.0.0.0", 1),
        kReplyLength);
    const std::string port = std::to_string(dvr.port());
    EXPECT_EQ(dvr.received(0), Request("127.0.0.1:" + port + "/", "127.0.0.1", ""));
}

TEST(HttpRequest, OverlongCredentialsConnectAndSendNothing) {
    ScriptedPeer peer(PeerScript::Reply(kReply));
    // 29 + 1 + 28 = 58 bytes, one more than the longest pair that is accepted.
    const std::string user(29, 'u'), password(28, 'p');
    char buffer[2048];
    testing::internal::CaptureStdout();
    EXPECT_EQ(HttpGet(kPath, "127.0.0.1", peer.port(), user.c_str(), password.c_str(), buffer,
                      sizeof buffer, nullptr, 0),
              -2);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(peer.received(0), "");
    // The connection was made although nothing was sent, so the length is found to be too great
    // only after the connect. That is also why no "connect error" is printed.
    EXPECT_EQ(peer.connections(), 1u);
}

TEST(HttpRequest, RequestBeyondItsBufferIsNotSentCutShort) {
    ScriptedPeer peer(PeerScript::Reply(kReply));
    // The path alone has 481 characters. The call has to fail as a whole, because a request cut
    // short would reach the peer without its closing blank line.
    const std::string path = "/" + std::string(480, 'a');
    char buffer[2048];
    EXPECT_EQ(HttpGet(path.c_str(), "127.0.0.1", peer.port(), "admin", "1234", buffer,
                      sizeof buffer, nullptr, 0),
              -2);
    EXPECT_EQ(peer.received(0), "");
}

// Takes the longest address, port and credentials together with a path of 255 characters, which
// makes a request of 446 bytes. It goes through the proxy because the DVR address cannot be
// reached from a test.
TEST(HttpRequest, LongestWorkerPathFits) {
    ScriptedPeer peer(PeerScript::Reply(kReply));
    const std::string path = "/" + std::string(254, 'a');
    const std::string user(28, 'u'), password(28, 'p');
    char buffer[2048];
    EXPECT_EQ(HttpGet(path.c_str(), "255.255.255.254", 65535, user.c_str(), password.c_str(),
                      buffer, sizeof buffer, "127.0.0.1", peer.port()),
              kReplyLength);
    const auto request = peer.received(0);
    // received gives an optional, so the test must stop here if it is empty, before the lines
    // below dereference it.
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(request->find("GET http://255.255.255.254:65535/aaa"), 0u);
    EXPECT_EQ(request->substr(request->size() - 4), "\r\n\r\n");
}

TEST(HttpRequest, UnusableAddressFailsToConnect) {
    struct Case {
        const char* address;
        const char* proxy;
    };
    // Names under .invalid are reserved and never resolve, so the outcome does not depend on the
    // machine's DNS. The last row shows that an unusable proxy fails the call, with no fallback to
    // the valid direct address.
    const Case cases[] = {
        {"dvr.example.invalid", nullptr},
        {"", nullptr},
        {"127.0.0.1", "proxy.example.invalid"},
    };
    for (const Case& c : cases) {
        char buffer[2048];
        testing::internal::CaptureStdout();
        EXPECT_EQ(HttpGet("/", c.address, 80, "admin", "1234", buffer, sizeof buffer, c.proxy, 80),
                  -2)
            << c.address;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "connect error") << c.address;
    }
}

TEST(HttpRequest, RefusedConnectionPrintsConnectError) {
    // Bound but not listening: every connect to this port is refused.
    const int holder = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(bind(holder, reinterpret_cast<sockaddr*>(&address), length), 0);
    // sin_port was zero at the bind, so the system chose a free port; this reads back which one.
    ASSERT_EQ(getsockname(holder, reinterpret_cast<sockaddr*>(&address), &length), 0);
    char buffer[2048];
    testing::internal::CaptureStdout();
    EXPECT_EQ(HttpGet("/", "127.0.0.1", ntohs(address.sin_port), "", "", buffer, sizeof buffer,
                      nullptr, 0),
              -2);
    // Calls the connecting step directly as well. It reports failure as INVALID_SOCKET rather than
    // -2 but prints the same message, hence the doubled text below.
    EXPECT_EQ(
        HttpOpenRequest(inet_addr("127.0.0.1"), ntohs(address.sin_port), "", "", "/", 5, 0, 0),
        INVALID_SOCKET);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "connect errorconnect error");
    // The socket stays open until both attempts are over, so that no other process can take the
    // port and start listening on it.
    close(holder);
}

TEST(HttpRequest, NullBufferFailsBeforeConnecting) {
    ScriptedPeer peer(PeerScript::Reply(kReply));
    EXPECT_EQ(HttpGet(kPath, "127.0.0.1", peer.port(), "admin", "1234", nullptr, 2048, nullptr, 0),
              -6);
    EXPECT_EQ(peer.connections(), 0u);
}

TEST(HttpRequest, ZeroSizeSendsTheRequestAndReturnsZero) {
    ScriptedPeer peer(PeerScript::Reply(kReply));
    char buffer[1] = {'#'};
    EXPECT_EQ(HttpGet("/", "127.0.0.1", peer.port(), "", "", buffer, 0, nullptr, 0), 0);
    // With a size of 0 the buffer must not be written at all, not even with a terminator, though
    // the exchange still takes place.
    EXPECT_EQ(buffer[0], '#');
    EXPECT_EQ(peer.received(0),
              Request("127.0.0.1:" + std::to_string(peer.port()) + "/", "127.0.0.1", ""));
}

} // namespace
