/*
 * Runs a live server on a loopback port and checks it from outside: raw requests go in through
 * sockets, and the replies are compared with the keys and log lines the server has recorded. The
 * fixture starts the server before a test body runs, so the helpers can ask for its port at once.
 * get() sends a request, with the right credentials unless given others, and key() builds on it,
 * while events() and key_lines() cut the log down to what a test looks at. The last tests build
 * their own servers, because starting and stopping are what they check.
 */
#include "dvrsim/control_page.h"
#include "dvrsim/dvr_server.h"

#include "raw_http.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

namespace {

constexpr char kUser[] = "admin";
constexpr char kPassword[] = "s3cret";
constexpr char kGoodToken[] = "YWRtaW46czNjcmV0";     // admin:s3cret
// Differs from the good password in the last byte alone, so a comparison that stopped short of the
// end would accept it.
constexpr char kWrongPassword[] = "YWGgyD35lxKdueG8"; // admin:s3creu
constexpr char kWrongUser[] = "cm9vdDpzM2NyZXQ=";     // root:s3cret
constexpr char kKeyPath[] = "/cgi-bin/admin/k7tzkeyctrl.cgi";

class DvrServerTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on to use the
    // port of a server that did not start.
    void SetUp() override { ASSERT_TRUE(server_.start()) << server_.error(); }

    // An empty token is the case of no credentials: the server is expected to log it as such, not
    // as malformed.
    RawReply get(const std::string& target, std::string_view token = kGoodToken) {
        return raw_exchange(server_.port(), get_request(target, token));
    }

    // The value goes into the query unescaped, so a test can pass malformed text as easily as a
    // real code.
    RawReply key(std::string_view value) {
        return get(std::string(kKeyPath) + "?KeyValue=" + std::string(value));
    }

    // The log without its first line, which tells where the server listens.
    std::vector<std::string> events() const {
        std::vector<std::string> lines = server_.log_lines();
        // Erasing from an empty vector is undefined, so this relies on a started server having
        // logged at least its first line.
        lines.erase(lines.begin());
        return lines;
    }

    // The lines of accepted keys, without the changes each made to the DVR's state.
    std::vector<std::string> key_lines() const {
        std::vector<std::string> lines;
        // The vector returned by events() lives until the loop ends, and it is a private copy, so
        // its strings can be moved out.
        for (std::string& line : events()) {
            // Matches at position 0 only: "key 0xa3 Camera 3 user admin" passes, while "refused
            // key 0xa3 ..." and "view camera 3" do not.
            if (line.rfind("key ", 0) == 0)
                lines.push_back(std::move(line));
        }
        return lines;
    }

    // Declared before the server, which is given its address. Members are destroyed in reverse
    // order, so the stream outlives the server that writes to it.
    std::ostringstream echo_;
    // Port 0 lets the system pick a free port, so tests can run side by side; the real number
    // comes from port().
    DvrServer server_{DvrServerOptions{"127.0.0.1", 0, kUser, kPassword, &echo_}};
};

} // namespace

TEST_F(DvrServerTest, AcceptsTheControlsOwnRequestBytes) {
    // Exactly what the control writes: the absolute form with the DVR's address and port, the
    // Host field without a port, Keep-Alive, the credentials line and the empty line.
    const std::string request = "GET http://127.0.0.1:" + std::to_string(server_.port()) +
                                "/cgi-bin/admin/k7tzkeyctrl.cgi?KeyValue=0xa3 HTTP/1.1\r\n"
                                "Host: 127.0.0.1\r\n"
                                "Connection: Keep-Alive\r\n"
                                "Authorization: Basic YWRtaW46czNjcmV0\r\n"
                                "\r\n";
    const RawReply reply = raw_exchange(server_.port(), request);

    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, "OK\n");
    // The control finds the body by this exact spelling and keeps the reply in 2048 bytes.
    EXPECT_THAT(reply.header, HasSubstr("\r\nContent-Length: 3\r\n"));
    EXPECT_LT(reply.header.size() + reply.body.size(), 2048u);
    EXPECT_THAT(server_.keys(), ElementsAre(0xa3));
    EXPECT_THAT(key_lines(), ElementsAre("key 0xa3 Camera 3 user admin"));
}

TEST_F(DvrServerTest, AcceptsTheOriginFormToo) {
    const RawReply reply = key("0xb6");
    EXPECT_EQ(reply.status, 200);
    // Three bytes: "OK" and its line feed.
    EXPECT_EQ(header_field(reply, "Content-Length"), "3");
    EXPECT_THAT(server_.keys(), ElementsAre(0xb6));
}

TEST_F(DvrServerTest, RefusesMissingOrWrongCredentialsOnEveryPath) {
    // The same key request in absolute form, so that neither way of writing the target gets past
    // the credentials check.
    const std::string absolute_key =
        "http://127.0.0.1:" + std::to_string(server_.port()) + kKeyPath + "?KeyValue=0xa1";
    for (const std::string& target : {std::string(kKeyPath) + "?KeyValue=0xa1", absolute_key,
                                      std::string("/"), std::string("/keys"), std::string("/state"),
                                      std::string("/video.mjpg"), std::string("/snapshot.jpg")}) {
        // In order: no credentials, the right user with a wrong password, a wrong user with the
        // right password, and text that does not decode.
        for (const char* token : {"", kWrongPassword, kWrongUser, "not-base64!"}) {
            const RawReply reply = get(target, token);
            EXPECT_EQ(reply.status, 401) << target << " with '" << token << "'";
            EXPECT_EQ(header_field(reply, "WWW-Authenticate"), "Basic realm=\"DVR\"") << target;
            EXPECT_THAT(reply.body, Not(HasSubstr(kPassword)));
        }
    }
    // A scheme other than Basic is refused as well.
    const RawReply bearer =
        raw_exchange(server_.port(),
                     "GET / HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer YWRtaW46czNjcmV0\r\n\r\n");
    EXPECT_EQ(bearer.status, 401);
    EXPECT_TRUE(server_.keys().empty());
    // Without this check the loop below would also pass on an empty log.
    EXPECT_FALSE(events().empty());
    for (const std::string& line : events())
        EXPECT_THAT(line, StartsWith("refused "));
}

TEST_F(DvrServerTest, LogsEachRefusalWithItsReason) {
    const std::string key_a3 = std::string(kKeyPath) + "?KeyValue=0xa3";
    // The line is compared whole, so both the subject of the refusal and its reason are fixed
    // here.
    struct Case {
        std::string target;
        const char* token;
        const char* line;
    };
    // The subject depends on the target: a key value that parses is named with its code and
    // button, "zz" leaves just "key request", "/" is the page, and another path is quoted as it
    // is. In the last case the quote in the user name becomes \" and the line feed becomes the
    // four characters \x0a, followed by the name's own letter c.
    const Case cases[] = {
        {key_a3, "", "refused key 0xa3 Camera 3: no credentials"},
        {key_a3, kWrongPassword, "refused key 0xa3 Camera 3: wrong credentials for user \"admin\""},
        {key_a3, kWrongUser, "refused key 0xa3 Camera 3: wrong credentials for user \"root\""},
        {std::string(kKeyPath) + "?KeyValue=zz", "", "refused key request: no credentials"},
        {"/", "", "refused page request: no credentials"},
        {"/keys", "not-base64!", "refused request for /keys: malformed credentials"},
        // The name tried is the requester's own text: it cannot start a line of its own.
        {key_a3, "YSJiCmM6eA==", // a"b<LF>c:x
         "refused key 0xa3 Camera 3: wrong credentials for user \"a\\\"b\\x0ac\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(get(c.target, c.token).status, 401) << c.line;
        // Read as soon as the reply is in, so the refusal has to be logged before the client gets
        // its answer.
        EXPECT_EQ(server_.log_lines().back(), c.line);
    }
}

TEST_F(DvrServerTest, KeysStayPromptWhileManyClientsHoldConnections) {
    // Each client trickles a request header one byte at a time and never finishes it.
    constexpr int kSlowClients = 40;
    std::vector<int> sockets;
    for (int i = 0; i < kSlowClients; ++i)
        sockets.push_back(connect_loopback(server_.port()));
    std::atomic<bool> done{false};
    std::thread trickler([&] {
        const std::string header = "GET /keys HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";
        // The header text is 45 bytes long, so at one byte per 100 ms it lasts about 4.5 seconds.
        // After that the x bytes go on lengthening the X-Slow value, and the blank line that would
        // end the header never comes.
        for (std::size_t i = 0; !done; ++i) {
            for (const int fd : sockets) {
                const char byte = i < header.size() ? header[i] : 'x';
                // The server may close a slow connection. Without MSG_NOSIGNAL, sending to it
                // would raise SIGPIPE and end the whole test program.
                send(fd, &byte, 1, MSG_NOSIGNAL);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    // Time for the server to take every connection in.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    for (int i = 0; i < 5; ++i) {
        const auto begin = std::chrono::steady_clock::now();
        // EXPECT rather than ASSERT: returning early would destroy a thread that is still
        // joinable, which terminates the program.
        EXPECT_EQ(key("0xa1").status, 200);
        EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(1));
    }
    // The flag must be set before join(), or the thread would never end. The sockets are closed
    // after join(), so the thread cannot send to a descriptor number that has been closed or given
    // to something else.
    done = true;
    trickler.join();
    for (const int fd : sockets)
        close(fd);
}

TEST_F(DvrServerTest, ABurstOfConnectionsIsServedWhole) {
    // All connected before any request is sent, as sixteen watchers and a few panels may be.
    std::vector<int> sockets;
    for (int i = 0; i < 64; ++i)
        sockets.push_back(connect_loopback(server_.port()));
    const std::string request = get_request(std::string(kKeyPath) + "?KeyValue=0xa1", kGoodToken);
    // The sockets are served one after another, so the later ones stay connected and silent while
    // the earlier ones get their replies.
    for (const int fd : sockets)
        EXPECT_EQ(exchange_on(fd, request).status, 200);
    EXPECT_EQ(server_.keys().size(), sockets.size());
}

TEST_F(DvrServerTest, LogsAndListsEveryAcceptedKey) {
    EXPECT_EQ(key("0xa3").status, 200);
    EXPECT_EQ(key("0x13").status, 200);
    // A code the DVR does not know is still answered, and logged as unknown.
    EXPECT_EQ(key("0x42").status, 200);
    // Upper-case digits are accepted, and the code is logged and listed in lower case, as 0xb3.
    EXPECT_EQ(key("0xB3").status, 200);

    EXPECT_THAT(key_lines(),
                ElementsAre("key 0xa3 Camera 3 user admin", "key 0x13 1 Select/Original user admin",
                            "key 0x42 unknown user admin", "key 0xb3 Down user admin"));
    const RawReply keys = get("/keys");
    EXPECT_EQ(keys.status, 200);
    // One code per line in order of arrival, including the unknown one.
    EXPECT_EQ(keys.body, "0xa3\n0x13\n0x42\n0xb3\n");
    EXPECT_THAT(header_field(keys, "Content-Type"), HasSubstr("text/plain"));
}

TEST_F(DvrServerTest, MissingOrMalformedKeyValueIsBadRequest) {
    // No query, no value, no 0x prefix, a value above one byte, digits that are not hexadecimal,
    // another field name, and a repeated field, which is refused rather than settled by taking the
    // first or the last.
    for (const char* query : {"", "?", "?KeyValue", "?KeyValue=", "?KeyValue=a3", "?KeyValue=0x1ff",
                              "?KeyValue=0xzz", "?Key=0xa3", "?KeyValue=0xa1&KeyValue=0xa2"}) {
        const RawReply reply = get(std::string(kKeyPath) + query);
        EXPECT_EQ(reply.status, 400) << query;
    }
    // A bad request leaves neither a key nor a log line, unlike a well-formed code that has no
    // name, such as 0x42, which is recorded.
    EXPECT_TRUE(server_.keys().empty());
    EXPECT_TRUE(events().empty());
}

TEST_F(DvrServerTest, MalformedRequestsGetBadRequestAndServingGoesOn) {
    // None of these carries credentials, yet 400 is expected and not 401, so the form of a request
    // is judged before its sender. The fourth text starts with a zero byte and needs its length
    // given: two odd bytes and two line ends make 6.
    const std::string malformed[] = {
        "GARBAGE\r\n\r\n",
        "GET / HTTP/9.9\r\n\r\n",
        "GET /a?b?c HTTP/1.1\r\n\r\n",
        std::string("\0\xff\r\n\r\n", 6),
        "GET\r\n\r\n",
    };
    for (const std::string& request : malformed) {
        EXPECT_EQ(raw_exchange(server_.port(), request).status, 400) << request;
        // A good key after each bad request shows that the server still answers, and the count at
        // the end shows that the bad ones added no keys.
        EXPECT_EQ(key("0xa1").status, 200) << "after " << request;
    }
    EXPECT_EQ(server_.keys().size(), std::size(malformed));
}

TEST_F(DvrServerTest, ServesThePageBehindTheCredentials) {
    // Built with the same functions and credentials the server is expected to use, so the body is
    // compared byte for byte without a copy of the page here.
    const std::string expected = build_control_page(control_params(kUser, kPassword));
    const std::string absolute = "http://127.0.0.1:" + std::to_string(server_.port()) + "/";
    for (const std::string& target : {std::string("/"), absolute}) {
        const RawReply reply = get(target);
        EXPECT_EQ(reply.status, 200) << target;
        EXPECT_EQ(reply.body, expected) << target;
        EXPECT_THAT(header_field(reply, "Content-Type"), HasSubstr("text/html"));
        // The page is made from the user name and password, and no-store tells browsers and caches
        // not to keep it.
        EXPECT_EQ(header_field(reply, "Cache-Control"), "no-store");
    }
}

TEST_F(DvrServerTest, AnswersUnknownPathsAndOtherMethods) {
    EXPECT_EQ(get("/cgi-bin/other.cgi").status, 404);
    // The host here lacks the server's port and the answer is still 404 for the path, not a
    // complaint about the host.
    EXPECT_EQ(get("http://127.0.0.1/nothing").status, 404);
    // Sent without credentials and still answered with 405 rather than 401: the method is judged
    // first.
    const RawReply post =
        raw_exchange(server_.port(), "POST /keys HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n");
    EXPECT_EQ(post.status, 405);
    EXPECT_EQ(header_field(post, "Allow"), "GET");
}

TEST_F(DvrServerTest, NeverWritesThePassword) {
    // Four requests, two of which leave output: the accepted key and the refused one. Serving the
    // page and rejecting "nonsense" as a bad request write nothing.
    key("0xa3");
    get("/");
    get(std::string(kKeyPath) + "?KeyValue=0xa3", kWrongPassword);
    key("nonsense");
    // The server is stopped first, so that it does not write to the stream while the text is
    // copied out. Its port and log can still be read afterwards.
    server_.stop();

    const std::string port = std::to_string(server_.port());
    const std::string echoed = echo_.str();
    // Compared whole, so an extra line of any kind fails the test. The accepted key gives two
    // lines: the key itself and the change of view it caused.
    EXPECT_EQ(echoed, "listening on http://127.0.0.1:" + port +
                          "/\nvideo on http://127.0.0.1:" + port +
                          "/video.mjpg (704x480, 25 fps)\nkey 0xa3 Camera 3 user admin\n"
                          "view camera 3\n"
                          "refused key 0xa3 Camera 3: wrong credentials for user \"admin\"\n");
    for (const std::string& line : server_.log_lines()) {
        EXPECT_THAT(line, Not(HasSubstr(kPassword)));
        EXPECT_THAT(line, Not(HasSubstr(kGoodToken)));
    }
}

TEST_F(DvrServerTest, KeysFromManyClientsAreAllRecordedInOneOrder) {
    constexpr int kClients = 4;
    constexpr int kKeysEach = 10;
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        // c is captured by value because the loop changes it while earlier threads are still
        // running.
        clients.emplace_back([this, c] {
            // Clients 0 and 2 send 0xa1, clients 1 and 3 send 0xb2, so 20 of each are expected to
            // arrive in an unpredictable mix.
            const std::string value = c % 2 == 0 ? "0xa1" : "0xb2";
            for (int i = 0; i < kKeysEach; ++i)
                EXPECT_EQ(key(value).status, 200);
        });
    }
    for (std::thread& t : clients)
        t.join();

    const std::vector<std::uint8_t> keys = server_.keys();
    const std::vector<std::string> lines = key_lines();
    // The sizes must match before the loop indexes both lists; a mismatch ends the test here
    // instead of reading past an end.
    ASSERT_EQ(keys.size(), static_cast<std::size_t>(kClients * kKeysEach));
    ASSERT_EQ(lines.size(), keys.size());
    // Entry i of the key list and line i of the log must be the same key, which holds only if the
    // server records both in one step as seen by other clients.
    for (std::size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(lines[i],
                  keys[i] == 0xa1 ? "key 0xa1 Camera 1 user admin" : "key 0xb2 Up user admin");
}

TEST(DvrServerStart, RefusesUnusableSettings) {
    // Holds a port for the "port in use" case and must keep running until the loop is over.
    DvrServer running(DvrServerOptions{"127.0.0.1", 0, "admin", "pw", nullptr});
    ASSERT_TRUE(running.start());

    struct Case {
        DvrServerOptions options;
        std::string_view why;
    };
    // A colon cannot be part of the user name because Basic credentials join user and password
    // with one. Names under .invalid are reserved and never resolve.
    const Case cases[] = {
        {{"127.0.0.1", 0, "", "pw", nullptr}, "empty user"},
        {{"127.0.0.1", 0, "admin", "", nullptr}, "empty password"},
        {{"127.0.0.1", 0, "ad:min", "pw", nullptr}, "colon in user"},
        {{"127.0.0.1", running.port(), "admin", "pw", nullptr}, "port in use"},
        {{"name.invalid", 0, "admin", "pw", nullptr}, "address not found"},
    };
    for (const Case& c : cases) {
        DvrServer server(c.options);
        EXPECT_FALSE(server.start()) << c.why;
        EXPECT_FALSE(server.error().empty()) << c.why;
        // A failed start leaves no trace of a listening server: port -1, an empty address and an
        // empty log, with error() holding the reason.
        EXPECT_EQ(server.port(), -1) << c.why;
        EXPECT_EQ(server.url(), "") << c.why;
        EXPECT_TRUE(server.log_lines().empty()) << c.why;
    }
    // Starting a server that already runs fails, and a second stop() must return quietly.
    EXPECT_FALSE(running.start());
    running.stop();
    running.stop();
}

TEST(DvrServerStart, StopsRightAfterStarting) {
    // Stopping at once, before a client has connected, catches a stop() that depends on the server
    // having got further. Several rounds vary the timing.
    for (int i = 0; i < 5; ++i) {
        DvrServer server(DvrServerOptions{"127.0.0.1", 0, "admin", "pw", nullptr});
        ASSERT_TRUE(server.start());
        EXPECT_EQ(server.url(), "http://127.0.0.1:" + std::to_string(server.port()) + "/");
        server.stop();
        // port() still gives the old number after stop(), and 0 is no HTTP status: nobody answers
        // there any more.
        EXPECT_EQ(raw_exchange(server.port(), get_request("/", "")).status, 0);
    }
}
