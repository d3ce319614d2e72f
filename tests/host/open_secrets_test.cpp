// Every way `nalvweb open` can fail on an address that carries a password: the password and its
// Base64 form show in nothing the run prints or writes.
#include "net/base64.h"
#include "tests/support/loopback_listener.h"
#include "tests/support/program_folder.h"
#include "tests/support/read_file.h"
#include "tests/support/scripted_peer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using ::testing::StartsWith;

namespace {

constexpr char kPassword[] = "Zq8-hushed";
constexpr char kSlashPassword[] = "Zq8/hushed";

struct Case {
    std::string name;
    // The address, with PW standing for the password and PORT for the peer's port.
    std::string address;
    // How the page server answers; none for no server.
    std::optional<std::string> reply;
    std::string password = kPassword;
};

std::string filled(std::string text, const std::string& password, int port) {
    for (std::size_t at; (at = text.find("PW")) != std::string::npos;)
        text.replace(at, 2, password);
    for (std::size_t at; (at = text.find("PORT")) != std::string::npos;)
        text.replace(at, 4, std::to_string(port));
    return text;
}

const std::string kClsid = "{25A882FF-1FCF-4116-86D3-576A22DFFF5F}";

std::string page_reply(const std::string& html) {
    return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(html.size()) + "\r\n\r\n" + html;
}

std::vector<Case> cases() {
    const std::string token = Base64EncodeString(std::string("admin:") + kPassword);
    const std::string http = "http://admin:PW@127.0.0.1:PORT/";
    return {
        {"nothing listens",
         "http://admin:PW@127.0.0.1:" + std::to_string(nalvtest::UnusedLoopbackPort()) + "/",
         std::nullopt},
        {"unknown host", "http://admin:PW@dvr.invalid/", std::nullopt},
        {"one slash, taken for a file", "http:/admin:PW@127.0.0.1/", std::nullopt},
        {"a password holding a slash", http, std::nullopt, kSlashPassword},
        {"a bad port", "http://admin:PW@127.0.0.1:99999/", std::nullopt},
        {"a bracket without its end", "http://admin:PW@[::1/", std::nullopt},
        {"a bad host", "http://admin:PW@bad!host/", std::nullopt},
        {"a bad escape", "http://admin:PW%zz@127.0.0.1/", std::nullopt},
        {"another scheme", "ftp://admin:PW@127.0.0.1/", std::nullopt},
        {"a file on another host", "file://admin:PW@dvr/page.html", std::nullopt},
        {"a file on localhost", "file://admin:PW@localhost/page.html", std::nullopt},
        {"a missing file named so", "file:///nowhere/admin:PW@x.html", std::nullopt},
        {"refused, the token echoed", http, "HTTP/1.1 401 Basic " + token + "\r\n\r\n"},
        {"a server error", http, std::string("HTTP/1.1 500 ") + kPassword + "\r\n\r\n"},
        {"a redirect", http, "HTTP/1.1 302 Found\r\nLocation: " + http + "\r\n\r\n"},
        {"closed before the answer", http, ""},
        {"not HTTP", http, "SSH-2.0 " + token + "\r\n\r\n"},
        {"a page without a control", http, page_reply("<p>none</p>")},
        {"a control not registered", http,
         page_reply("<object classid=\"clsid:" + kClsid.substr(1, 36) + "\"></object>")},
    };
}

TEST(OpenSecrets, NoErrorOfOpenShowsThePasswordOrItsBase64) {
    for (const Case& c : cases()) {
        nalvtest::ProgramFolder programs;
        ASSERT_TRUE(programs.Make("nalv-secret"));
        std::unique_ptr<nalvtest::ScriptedPeer> peer;
        if (c.reply)
            peer = std::make_unique<nalvtest::ScriptedPeer>(nalvtest::PeerScript::Reply(*c.reply));
        const std::string address = filled(c.address, c.password, peer ? peer->port() : 0);
        const nalvtest::ProgramRun run = programs.Wait(
            programs.Spawn(NALVWEB_PATH, {"open", address, "--headless"}, programs.Path()),
            std::chrono::seconds(30));
        EXPECT_EQ(run.exit_code, 1) << c.name << "\n" << run.err;
        EXPECT_THAT(run.err, StartsWith("nalvweb: ")) << c.name;
        const std::vector<std::string> secrets = {c.password, Base64EncodeString(c.password),
                                                  Base64EncodeString("admin:" + c.password)};
        // What it printed is kept in files of the folder, beside everything else it wrote.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(programs.Path())) {
            if (!entry.is_regular_file())
                continue;
            const std::string text = nalvtest::ReadFile(entry.path());
            for (const std::string& secret : secrets)
                EXPECT_EQ(text.find(secret), std::string::npos)
                    << c.name << ": " << entry.path() << " holds it:\n"
                    << text;
        }
    }
}

} // namespace
