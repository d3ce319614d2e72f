// Pages from a real loopback server, from scripted peers that misbehave, and from local files.
#include "host/host_error.h"
#include "host/page_parser.h"
#include "host/page_source.h"

#include "dvrsim/dvr_server.h"
#include "tests/support/loopback_listener.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/scripted_peer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

using nalvtest::PeerChunk;
using nalvtest::PeerScript;
using nalvtest::ScriptedPeer;
using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

constexpr std::chrono::milliseconds kShort{300};

// The message of the HostError that loading address throws; fails the test when none is thrown.
std::string load_error(const std::string& address, PageSourceOptions options = {}) {
    try {
        load_page(address, options);
    } catch (const HostError& error) {
        return error.what();
    }
    ADD_FAILURE() << "loaded " << address;
    return {};
}

std::string local(int port, const std::string& credentials = "", const std::string& path = "/") {
    return "http://" + credentials + "127.0.0.1:" + std::to_string(port) + path;
}

class DvrPage : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server_.start()) << server_.error(); }

    DvrServer server_{DvrServerOptions{"127.0.0.1", 0, "admin", "s3cret", nullptr}};
};

TEST_F(DvrPage, RightCredentialsInTheAddressFetchThePage) {
    const std::string address = local(server_.port(), "admin:s3cret@");
    const LoadedPage page = load_page(address);
    EXPECT_EQ(page.location_url, address);
    const PageObject object = parse_page(page.html);
    EXPECT_THAT(object.params, ::testing::Contains(ObjectParam{"strUserID", "admin"}));
}

TEST_F(DvrPage, WrongOrMissingCredentialsSayWhyWithoutThePassword) {
    EXPECT_THAT(load_error(local(server_.port(), "admin:guess@")),
                AllOf(HasSubstr("cannot fetch http://admin:***@127.0.0.1:"),
                      HasSubstr("the server answered 401 Unauthorized"),
                      HasSubstr("user name or password in the address is wrong"),
                      Not(HasSubstr("guess"))));
    EXPECT_THAT(load_error(local(server_.port())),
                HasSubstr("401 Unauthorized (the address needs a user name and password before"));
    EXPECT_THAT(load_error(local(server_.port(), "admin:s3cret@", "/nothing")),
                AllOf(HasSubstr("the server answered 404 Not Found"), Not(HasSubstr("s3cret"))));
}

TEST(PageSource, SendsOneGetWithTheAddresssCredentialsAndHost) {
    ScriptedPeer peer(PeerScript::Reply("HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\npage"));
    // "a b" and "p@ss:w" as the address must escape them.
    const std::string address = local(peer.port(), "a%20b:p@ss:w@", "/dvr/index.html?x=1+2");
    EXPECT_EQ(load_page(address).html, "page");
    const std::optional<std::string> request = peer.received(0);
    ASSERT_TRUE(request);
    const std::string host = "127.0.0.1:" + std::to_string(peer.port());
    EXPECT_THAT(*request, HasSubstr("GET /dvr/index.html?x=1+2 HTTP/1.1\r\n"));
    EXPECT_THAT(*request, HasSubstr("\r\nHost: " + host + "\r\n"));
    EXPECT_THAT(*request, Not(HasSubstr("Host: " + host + "\r\nHost:")));
    EXPECT_THAT(*request, HasSubstr("\r\nAuthorization: Basic YSBiOnBAc3M6dw==\r\n"));
    EXPECT_EQ(peer.connections(), 1u);
}

TEST(PageSource, ReadsTheBodyEveryWayAServerMaySendIt) {
    const std::pair<const char*, std::string> replies[] = {
        {"declared length", "HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\npage"},
        {"to the end", "HTTP/1.0 200 OK\r\n\r\npage"},
        {"in chunks", "HTTP/1.1 200 OK\r\nTransfer-Encoding: "
                      "chunked\r\n\r\n2;x=1\r\npa\r\n2\r\nge\r\n0\r\n\r\n"},
        {"bare line ends", "HTTP/1.1 200 OK\ncontent-length: 4\n\npage"},
        {"after an interim answer",
         "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\npage"},
    };
    for (const auto& [what, reply] : replies) {
        ScriptedPeer peer(PeerScript::Reply(reply));
        EXPECT_EQ(load_page(local(peer.port())).html, "page") << what;
    }
}

struct BadAnswer {
    const char* what;
    PeerScript script;
    const char* problem;
};

class PageSourceRefuses : public ::testing::TestWithParam<BadAnswer> {};

TEST_P(PageSourceRefuses, TheAnswer) {
    ScriptedPeer peer(GetParam().script);
    PageSourceOptions options;
    options.timeout = kShort;
    options.max_bytes = 1024;
    EXPECT_THAT(load_error(local(peer.port()), options), HasSubstr(GetParam().problem));
}

std::string chunked(std::size_t total) {
    std::string body = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    for (std::size_t sent = 0; sent < total; sent += 100)
        body += "64\r\n" + std::string(100, 'x') + "\r\n";
    return body + "0\r\n\r\n";
}

PeerScript drip() {
    PeerScript script;
    script.await = "\r\n\r\n";
    script.chunks.push_back({"HTTP/1.1 200 OK\r\n"});
    for (int i = 0; i < 400; ++i)
        script.chunks.push_back(
            {"X-Drip: " + std::to_string(i) + "\r\n", std::chrono::milliseconds(25)});
    return script;
}

INSTANTIATE_TEST_SUITE_P(
    Table, PageSourceRefuses,
    ::testing::Values(
        BadAnswer{"redirect",
                  PeerScript::Reply("HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:1/\r\n"
                                    "Content-Length: 0\r\n\r\n"),
                  "the server answered 302 Found (redirects are not followed)"},
        BadAnswer{"server error",
                  PeerScript::Reply("HTTP/1.1 500 Oops\x01\r\nContent-Length: 0\r\n\r\n"),
                  "the server answered 500 Oops?"},
        BadAnswer{"declared too large",
                  PeerScript::Reply("HTTP/1.1 200 OK\r\nContent-Length: 1025\r\n\r\n"),
                  "the page is larger than 1 KiB"},
        BadAnswer{"sent too large", PeerScript::Reply(chunked(2000)),
                  "the page is larger than 1 KiB"},
        BadAnswer{"closed at once", PeerScript::CloseAtOnce(), "broke before the answer"},
        BadAnswer{"never answers", PeerScript::Silent(), "no complete answer from 127.0.0.1:"},
        // Each line comes well within the time-out, so only a bound on the whole exchange ends it.
        BadAnswer{"trickles its header", drip(), "within 300 ms"},
        // The header is bounded by its size, not by the time-out the server would have used.
        BadAnswer{"endless header line",
                  PeerScript{"\r\n\r\n",
                             {{"HTTP/1.1 200 OK\r\nX-Long: " + std::string(70 * 1024, 'x')}},
                             PeerScript::After::Silent},
                  "the answer's header is larger than 64 KiB"},
        BadAnswer{"header without its end", PeerScript::Reply("HTTP/1.1 200 OK\r\nX-A: 1\r\n"),
                  "the answer's header does not end"},
        BadAnswer{"not HTTP", PeerScript::Reply("SSH-2.0-OpenSSH_9\r\n\r\n"),
                  "the answer is not HTTP: its first line is \"SSH-2.0-OpenSSH_9\""},
        BadAnswer{"not HTTP and no header end", PeerScript::Reply("<html>hello"),
                  "the answer is not HTTP: its first line is \"<html>hello\""},
        BadAnswer{"a field without a colon",
                  PeerScript::Reply("HTTP/1.1 200 OK\r\nnonsense\r\n\r\n"),
                  "the answer's header has a line that is not a field: \"nonsense\""},
        BadAnswer{"bad Content-Length",
                  PeerScript::Reply("HTTP/1.1 200 OK\r\nContent-Length: 12abc\r\n\r\n"),
                  "the answer has a bad Content-Length: \"12abc\""},
        BadAnswer{"two Content-Lengths",
                  PeerScript::Reply(
                      "HTTP/1.1 200 OK\r\nContent-Length: 4\r\nContent-Length: 5\r\n\r\npage"),
                  "the answer has a bad Content-Length: \"5\""},
        BadAnswer{"shorter than declared",
                  PeerScript::Reply("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\npage"),
                  "broke before the answer was complete"},
        BadAnswer{"bad chunk size",
                  PeerScript::Reply("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n"),
                  "the answer has a bad chunk size: \"zz\""}),
    [](const auto& info) {
        std::string name;
        for (const char c : std::string(info.param.what))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST(PageSource, NamesAnAddressThatCannotBeReached) {
    // A port that was just free is, for a moment, one where nothing listens.
    const int port = nalvtest::UnusedLoopbackPort();
    ASSERT_GT(port, 0);

    EXPECT_THAT(load_error(local(port)),
                HasSubstr("cannot connect to 127.0.0.1:" + std::to_string(port)));
    EXPECT_THAT(load_error("http://no-such-dvr.invalid/"),
                HasSubstr("cannot connect to no-such-dvr.invalid"));
}

TEST(PageSource, RefusesOtherSchemesAndMalformedAddresses) {
    EXPECT_EQ(load_error("https://u:p@dvr/"),
              "cannot open https://u:***@dvr/: only http:// and file:// pages can be opened, not "
              "https://");
    EXPECT_EQ(load_error("http://dvr:99999/"),
              "cannot fetch http://dvr:99999/: the port in the address is not a number from 1 to "
              "65535");
    EXPECT_EQ(load_error("file://elsewhere/tmp/x.html"),
              "cannot read file://elsewhere/tmp/x.html: a file:// address can only name a file on "
              "this machine, not on elsewhere");
    EXPECT_EQ(load_error(""), "no page given");
}

class LocalPage : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch_.Make("nalv-page"));
        dir_ = scratch_.Path();
        std::ofstream(dir_ / "dvr page.html") << "<object></object>";
        std::filesystem::create_directory(dir_ / "sub");
    }
    nalvtest::ScratchFolder scratch_;
    std::filesystem::path dir_;
};

TEST_F(LocalPage, IsKnownByItsFileAddress) {
    const std::string url = "file://" + dir_.string() + "/dvr%20page.html";
    const std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    const std::string relative_url = load_page("./sub/../dvr page.html").location_url;
    std::filesystem::current_path(old);
    EXPECT_EQ(relative_url, url);

    for (const std::string& address :
         {(dir_ / "dvr page.html").string(), url,
          "FILE://localhost" + dir_.string() + "/dvr%20page.html#top"}) {
        const LoadedPage page = load_page(address);
        EXPECT_EQ(page.location_url, url) << address;
        EXPECT_EQ(page.html, "<object></object>") << address;
    }
}

TEST_F(LocalPage, ThatCannotBeReadSaysWhy) {
    const std::string missing = (dir_ / "missing.html").string();
    EXPECT_EQ(load_error(missing), "cannot read " + missing + ": No such file or directory");
    EXPECT_EQ(load_error(dir_.string()), "cannot read " + dir_.string() + ": not a regular file");
    PageSourceOptions small;
    small.max_bytes = 16;
    EXPECT_THAT(load_error((dir_ / "dvr page.html").string(), small),
                HasSubstr(": the page is larger than 16 bytes"));
}

} // namespace
