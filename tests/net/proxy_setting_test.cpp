/*
 * Follows a proxy setting from the registry to a usable address. ReadProxySetting fetches the
 * ProxyServer text if ProxyEnable is 1, ReadHttpProxyEntry cuts the "http=" entry out of it, and
 * ParseServerAddress splits that entry into address and port. The fixture directs the registry to
 * a scratch file through NALVWEB_REGISTRY, and Store fills in the values before the readers run.
 * FindBounded, a search limited to a byte count, is tested on its own at the end.
 */
#include "net/proxy_setting.h"
#include "net/server_address.h"

#include "platform/reg/registry.h"
#include "platform/sys/host_lookup.h"
#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

namespace {

constexpr const char* kInternetSettings =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";

// Every test gets a registry file of its own in a fresh folder.
class ProxySetting : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // its own registry file.
        ASSERT_TRUE(scratch.Make("nalv-proxy"));
        dir = scratch.Path();
        scratch.Export("NALVWEB_REGISTRY", "registry.reg");
    }

    // An unset argument leaves its value alone and does not delete one stored earlier. A test that
    // needs a value to be absent must therefore start from a fresh registry file.
    void Store(std::optional<DWORD> enable, std::optional<std::string> server) {
        HKEY key = nullptr;
        // Opens the key if it is already there, so one test can call Store repeatedly to replace
        // values.
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kInternetSettings, 0, nullptr,
                                  REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        if (enable) {
            EXPECT_EQ(RegSetValueExA(key, "ProxyEnable", 0, REG_DWORD,
                                     reinterpret_cast<const BYTE*>(&*enable), sizeof(DWORD)),
                      ERROR_SUCCESS);
        }
        if (server) {
            // The stored size of a REG_SZ value includes the terminating zero, hence the + 1.
            EXPECT_EQ(RegSetValueExA(key, "ProxyServer", 0, REG_SZ,
                                     reinterpret_cast<const BYTE*>(server->c_str()),
                                     static_cast<DWORD>(server->size() + 1)),
                      ERROR_SUCCESS);
        }
        RegCloseKey(key);
    }

    nalvtest::ScratchFolder scratch;
    std::filesystem::path dir;
};

// The stale contents show that both readers empty the output even when there is nothing to read.
TEST_F(ProxySetting, NoSettingsKeyGivesNoProxy) {
    char text[PROXY_TEXT_SIZE] = "stale";
    EXPECT_EQ(ReadProxySetting(text, sizeof text), 0);
    EXPECT_STREQ(text, "");
    char entry[PROXY_ENTRY_SIZE] = "stale";
    EXPECT_EQ(ReadHttpProxyEntry(entry, sizeof entry), 0);
    EXPECT_STREQ(entry, "");
}

struct Case {
    const char* name;
    std::optional<DWORD> enable;
    std::optional<std::string> server;
    int setting;       // ReadProxySetting's result
    std::string entry; // the HTTP proxy entry
};

// A setting of 1 means only that the text was read; the entry can still be empty, as with
// "proxy.example:3128", which names no protocol. The key must be lower case, and the entry runs to
// the next semicolon or to the end of the text.
TEST_F(ProxySetting, PicksTheHttpEntry) {
    // 5 + 122 = 127 characters, or 128 bytes with the terminator. One more 'p' makes the whole
    // setting unreadable instead of shortening it.
    const std::string fits = "http=" + std::string(122, 'p');
    const Case cases[] = {
        {"http only", 1, "http=proxy.example:3128", 1, "proxy.example:3128"},
        {"several protocols", 1, "ftp=f.example:21;http=proxy.example:3128;https=s.example:443", 1,
         "proxy.example:3128"},
        {"http last", 1, "https=s.example:443;http=10.0.0.9", 1, "10.0.0.9"},
        {"one proxy for all", 1, "proxy.example:3128", 1, ""},
        {"upper-case key", 1, "HTTP=proxy.example:3128", 1, ""},
        {"empty entry", 1, "http=;ftp=f:21", 1, ""},
        {"switched off", 0, "http=proxy.example:3128", 0, ""},
        {"switch of another value", 2, "http=proxy.example:3128", 0, ""},
        {"switch missing", std::nullopt, "http=proxy.example:3128", 0, ""},
        {"text missing", 1, std::nullopt, 0, ""},
        {"longest text that fits", 1, fits, 1, std::string(122, 'p')},
        {"text one byte too long", 1, fits + "p", 0, ""},
        {"entry with a scheme", 1, "http=http://proxy.example:3128", 1,
         "http://proxy.example:3128"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Store only adds or replaces values, so without this the "switch missing" case would
        // still find the ProxyEnable of the case before it.
        std::filesystem::remove(dir / "registry.reg");
        Store(c.enable, c.server);

        char text[PROXY_TEXT_SIZE] = {};
        EXPECT_EQ(ReadProxySetting(text, sizeof text), c.setting);
        EXPECT_EQ(std::string(text), c.setting == 1 ? *c.server : "");

        char entry[PROXY_ENTRY_SIZE];
        std::memset(entry, 'x', sizeof entry);
        // The result is the entry's length, so 0 stands both for no usable setting and for a
        // setting without an HTTP entry.
        EXPECT_EQ(ReadHttpProxyEntry(entry, sizeof entry), static_cast<int>(c.entry.size()));
        EXPECT_EQ(std::string(entry), c.entry);
    }
}

// "proxy.example:3128" needs 18 characters and a terminator. A buffer of 10 gives -1 and an empty
// string, because a shortened entry could name a different host or port.
TEST_F(ProxySetting, EntryThatDoesNotFitIsNotCut) {
    Store(1, "http=proxy.example:3128;ftp=f:21");
    char entry[10] = "stale";
    EXPECT_EQ(ReadHttpProxyEntry(entry, sizeof entry), -1);
    EXPECT_STREQ(entry, "");
}

// The value's type is not examined, so a binary value that fills the buffer has no terminator;
// it must not be read as text running past the buffer.
TEST_F(ProxySetting, ValueWithoutTerminatorIsNotText) {
    // Creates the key and the switch only; the server value is written by hand below because Store
    // always uses REG_SZ.
    Store(1, std::nullopt);
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kInternetSettings, 0, KEY_ALL_ACCESS, &key),
              ERROR_SUCCESS);
    // The 5 bytes of "http=" and the filler add up to exactly PROXY_TEXT_SIZE, which leaves no
    // room for a zero.
    const std::string raw = "http=" + std::string(PROXY_TEXT_SIZE - 5, 'p');
    ASSERT_EQ(RegSetValueExA(key, "ProxyServer", 0, REG_BINARY,
                             reinterpret_cast<const BYTE*>(raw.data()),
                             static_cast<DWORD>(raw.size())),
              ERROR_SUCCESS);
    RegCloseKey(key);

    char text[PROXY_TEXT_SIZE] = {};
    EXPECT_EQ(ReadProxySetting(text, sizeof text), 0);
    EXPECT_EQ(text[0], '\0');
    char entry[PROXY_ENTRY_SIZE] = "stale";
    EXPECT_EQ(ReadHttpProxyEntry(entry, sizeof entry), 0);
    EXPECT_STREQ(entry, "");
}

// Stands in for the host lookup, so the outcome does not depend on the network.
bool NothingResolves(const char*, in_addr*) {
    return false;
}

// The entry reaches the address parser as written: a scheme in front is read as a host name,
// which is not found.
TEST_F(ProxySetting, EntryWithASchemeFailsToParse) {
    winsock::SetHostResolver(NothingResolves);
    Store(1, "http=http://proxy.example:3128");
    char entry[PROXY_ENTRY_SIZE];
    ASSERT_GT(ReadHttpProxyEntry(entry, sizeof entry), 0);
    char addr[SERVER_ADDR_SIZE] = {};
    int port = 0;
    EXPECT_EQ(ParseServerAddress(entry, addr, &port, nullptr, nullptr, nullptr), -1);

    // This parses while the resolver still refuses every name, so a dotted address does not depend
    // on the lookup.
    Store(1, "http=10.0.0.9:3128");
    ASSERT_GT(ReadHttpProxyEntry(entry, sizeof entry), 0);
    EXPECT_EQ(ParseServerAddress(entry, addr, &port, nullptr, nullptr, nullptr), 0);
    EXPECT_STREQ(addr, "10.0.0.9");
    EXPECT_EQ(port, 3128);
    // The resolver is shared by the whole process, so the stub must not stay in place for later
    // tests.
    winsock::SetHostResolver(nullptr);
}

// The result is the index of the first match that lies wholly within the first count bytes, or -1.
// In "xhttp=" the match starts at 1 and ends at 1 + 5 = 6, so a count of 6 finds it and a count of
// 5 does not.
TEST(FindBounded, SearchesOnlyWithinTheCount) {
    struct Case {
        const char* name;
        // A std::string with an explicit length can hold zero bytes: "ab", two zeros and "http="
        // make 9 bytes, with the match at 4.
        std::string buffer;
        const char* pattern;
        size_t count;
        int at;
    };
    const Case cases[] = {
        {"found", "ftp=a;http=b", "http=", 12, 6},
        {"first of two", "http=a;http=b", "http=", 13, 0},
        {"case matters", "HTTP=a", "http=", 6, -1},
        {"empty pattern", "abc", "", 3, 0},
        {"count below the pattern", "http=", "http=", 4, -1},
        {"match ends at the count", "xhttp=", "http=", 6, 1},
        {"match runs past the count", "xhttp=", "http=", 5, -1},
        {"zero bytes do not end the scan", std::string("ab\0\0http=", 9), "http=", 9, 4},
        {"not found", std::string(128, '\0'), "http=", 128, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindBounded(c.buffer.data(), c.pattern, c.count), c.at) << c.name;
}

} // namespace
