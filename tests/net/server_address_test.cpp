/*
 * Feeds texts of the form user:password@host:port to ParseServerAddress and checks the five
 * outputs, the result and the number of name lookups. The fixture installs a fake resolver before
 * each test, and that resolver counts its calls in a shared counter. Building an Outcome makes the
 * call, with marker text in each buffer and guard bytes around it, so a test can tell an empty
 * output from an untouched one. One test compares a table of exact results, one covers absent
 * text, and one runs random texts for buffer bounds only.
 */
#include "net/server_address.h"

#include "platform/sys/host_lookup.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <random>
#include <string>

namespace {

std::atomic<int> lookups{0};

// Names under .example are found, everything else is not; cam.example has an address of its
// own so a test can tell which name was looked up.
bool FakeResolver(const char* name, in_addr* address) {
    // Counted before the suffix test, so failed lookups count too: "nosuch.invalid:81" expects
    // one.
    ++lookups;
    const size_t n = std::strlen(name);
    const char* suffix = ".example";
    // The length test comes first because name + n - 8 would point before the start of a shorter
    // name.
    if (n < 8 || std::strcmp(name + n - 8, suffix) != 0)
        return false;
    address->s_addr =
        inet_addr(std::strcmp(name, "cam.example") == 0 ? "203.0.113.9" : "203.0.113.7");
    return true;
}

// An output buffer with guard bytes on both sides, filled with a marker text so that a test
// sees whether the call wrote it at all.
template <size_t N>
struct Guarded {
    unsigned char before[16];
    char data[N];
    unsigned char after[16];

    explicit Guarded(const char* marker) {
        std::memset(before, 0xA5, sizeof before);
        std::memset(after, 0xA5, sizeof after);
        std::memset(data, 0, N);
        // The marker and its terminator need N to be at least 2. The rest of the buffer is already
        // zero, so an unwritten buffer still counts as terminated.
        std::strcpy(data, marker);
    }
    bool Intact() const {
        for (size_t i = 0; i < 16; ++i)
            if (before[i] != 0xA5 || after[i] != 0xA5)
                return false;
        return std::memchr(data, '\0', N) != nullptr;
    }
};

constexpr const char* kMarker = "#";
// Negative ports are valid results here (": -12x" gives -12), so the marker is a number that no
// row expects.
constexpr int kPortMarker = -7777;

// Which of the optional outputs a call gives.
enum Outputs { ADDR_ONLY = 0, USER = 1, PWD = 2, HOST_NAME = 4, ALL = 7 };

// The member initializers run before the constructor body, so the markers are in place when the
// parser is called. The address and port are always passed; the other three are null unless their
// bit is given.
struct Outcome {
    int result;
    Guarded<SERVER_ADDR_SIZE> addr{kMarker};
    int port = kPortMarker;
    Guarded<SERVER_USER_SIZE> user{kMarker};
    Guarded<SERVER_PWD_SIZE> pwd{kMarker};
    Guarded<SERVER_HOST_NAME_SIZE> hostName{kMarker};

    Outcome(const char* text, int given) {
        result = ParseServerAddress(text, addr.data, &port, (given & USER) ? user.data : nullptr,
                                    (given & PWD) ? pwd.data : nullptr,
                                    (given & HOST_NAME) ? hostName.data : nullptr);
    }
    bool Intact() const {
        return addr.Intact() && user.Intact() && pwd.Intact() && hostName.Intact();
    }
};

class AddressParse : public ::testing::Test {
protected:
    void SetUp() override {
        winsock::SetHostResolver(FakeResolver);
        lookups = 0;
    }
    void TearDown() override { winsock::SetHostResolver(nullptr); }
};

struct Case {
    std::string text;
    int given;
    int result;
    // On rows that expect -1 this and the later text fields are null, and they are never compared.
    const char* addr;
    int port;
    const char* user;
    const char* pwd;
    const char* hostName; // kMarker: left untouched
    int lookups;
};

TEST_F(AddressParse, Table) {
    // 119 + 8 = 127 characters, the longest name the rows accept with a host name output; 128 is
    // refused without a lookup. Both strings must outlive the table, which keeps a c_str()
    // pointer.
    const std::string name127 = std::string(119, 'n') + ".example";
    const std::string name128 = std::string(120, 'n') + ".example";
    // Only hosts that begin with an ASCII letter are looked up; others are copied as they stand,
    // with no lookup. The port reads like a number with trailing text ignored: "abc" gives 0, and
    // values too large for an int stop at its limits. Without a colon before the "@", user and
    // password come back empty. The "\xC3\xA9" literals are split because a hex escape would
    // swallow the "c" that follows.
    const Case cases[] = {
        {"192.168.1.10", ALL, 0, "192.168.1.10", 80, "", "", kMarker, 0},
        {"dvr.example:8000", ALL, 0, "203.0.113.7", 8000, "", "", "dvr.example", 1},
        {"cam.example", ALL, 0, "203.0.113.9", 80, "", "", "cam.example", 1},
        {"Cam.example", ALL, 0, "203.0.113.7", 80, "", "", "Cam.example", 1},
        {"admin:secret@dvr.example:81", ALL, 0, "203.0.113.7", 81, "admin", "secret", "dvr.example",
         1},
        {"admin:pa:ss@10.0.0.5:82", ALL, 0, "10.0.0.5", 82, "admin", "pa:ss", kMarker, 0},
        {"admin@cam.example", ALL, 0, "203.0.113.9", 80, "", "", "cam.example", 1},
        {"admin@10.0.0.5:8080", ALL, 0, "10.0.0.5", 8080, "", "", kMarker, 0},
        // The first "@" ends the password, so the rest is a host that is not found.
        {"u:p@ss@10.0.0.1", ALL, -1, nullptr, 0, nullptr, nullptr, nullptr, 1},
        {"1nvalid.invalid", ALL, 0, "1nvalid.invalid", 80, "", "", kMarker, 0},
        {"-not-an-address-", ALL, 0, "-not-an-address-", 80, "", "", kMarker, 0},
        {"\xC3\xA9"
         "cole.example",
         ALL, 0,
         "\xC3\xA9"
         "cole.example",
         80, "", "", kMarker, 0},
        {"10.0.0.5:abc", ALL, 0, "10.0.0.5", 0, "", "", kMarker, 0},
        {"10.0.0.5:", ALL, 0, "10.0.0.5", 0, "", "", kMarker, 0},
        {"10.0.0.5:70000", ALL, 0, "10.0.0.5", 70000, "", "", kMarker, 0},
        {"10.0.0.5: -12x", ALL, 0, "10.0.0.5", -12, "", "", kMarker, 0},
        {"10.0.0.5:+81:82", ALL, 0, "10.0.0.5", 81, "", "", kMarker, 0},
        {"10.0.0.5:99999999999999", ALL, 0, "10.0.0.5", 2147483647, "", "", kMarker, 0},
        {"10.0.0.5:-99999999999999", ALL, 0, "10.0.0.5", -2147483647 - 1, "", "", kMarker, 0},
        {":8000", ALL, 0, "", 8000, "", "", kMarker, 0},
        {"@", ALL, 0, "", 80, "", "", kMarker, 0},
        {"user:pw@", ALL, 0, "", 80, "user", "pw", kMarker, 0},
        {"user:pw@:81", ALL, 0, "", 81, "user", "pw", kMarker, 0},
        {"nosuch.invalid:81", ALL, -1, nullptr, 0, nullptr, nullptr, nullptr, 1},
        // Each output's capacity: the longest piece that fits, then one character more.
        {"abcdefghijk:pw@10.0.0.1", ALL, 0, "10.0.0.1", 80, "abcdefghijk", "pw", kMarker, 0},
        {"abcdefghijkl:pw@10.0.0.1", ALL, -1, nullptr, 0, nullptr, nullptr, nullptr, 0},
        {"u:abcdefghijk@10.0.0.1", ALL, 0, "10.0.0.1", 80, "u", "abcdefghijk", kMarker, 0},
        {"u:abcdefghijkl@10.0.0.1", ALL, -1, nullptr, 0, nullptr, nullptr, nullptr, 0},
        {"100.100.100.100.1000:1", ALL, -1, nullptr, 0, nullptr, nullptr, nullptr, 0},
        {"10.100.100.100.1000:1", ALL, 0, "10.100.100.100.1000", 1, "", "", kMarker, 0},
        {name127 + ":81", ALL, 0, "203.0.113.7", 81, "", "", name127.c_str(), 1},
        {name128 + ":81", ALL, -1, nullptr, 0, nullptr, nullptr, nullptr, 0},
        // Pieces without an output are not returned, so their length does not matter.
        {"abcdefghijkl:abcdefghijkl@proxy.example:3128", ADDR_ONLY, 0, "203.0.113.7", 3128, kMarker,
         kMarker, kMarker, 1},
        {name128, ADDR_ONLY, 0, "203.0.113.7", 80, kMarker, kMarker, kMarker, 1},
        {"dvr.example", USER | PWD, 0, "203.0.113.7", 80, "", "", kMarker, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // SetUp clears the counter once per test, but each row expects its own count.
        lookups = 0;
        Outcome out(c.text.c_str(), c.given);
        // Checked before failing rows are skipped, since a refused text must not overrun a buffer
        // either.
        EXPECT_TRUE(out.Intact());
        EXPECT_EQ(out.result, c.result);
        EXPECT_EQ(lookups, c.lookups);
        if (c.result != 0)
            continue;
        EXPECT_STREQ(out.addr.data, c.addr);
        EXPECT_EQ(out.port, c.port);
        EXPECT_STREQ(out.user.data, c.user);
        EXPECT_STREQ(out.pwd.data, c.pwd);
        // Without a lookup the host name keeps its marker, whereas absent user and password are
        // written as empty strings.
        EXPECT_STREQ(out.hostName.data, c.hostName);
    }
}

TEST_F(AddressParse, AbsentOrEmptyTextWritesNothing) {
    // The cast gives both list elements the same type, which the braced list needs. Empty text
    // fails, unlike "@", which the table expects to succeed with an empty address.
    for (const char* text : {static_cast<const char*>(nullptr), ""}) {
        Outcome out(text, ALL);
        EXPECT_EQ(out.result, -1);
        EXPECT_EQ(out.port, kPortMarker);
        EXPECT_STREQ(out.addr.data, kMarker);
        EXPECT_STREQ(out.user.data, kMarker);
        EXPECT_STREQ(out.pwd.data, kMarker);
        EXPECT_STREQ(out.hostName.data, kMarker);
    }
    EXPECT_EQ(lookups, 0);
}

// Texts of every shape and length, dense in the characters the grammar cares about: whatever
// the result, every output stays terminated inside its buffer.
TEST_F(AddressParse, NoTextWritesPastAnOutput) {
    // Doubled characters are drawn twice as often. No text can contain ".example", so every lookup
    // made here fails.
    const char alphabet[] = "::@@..aZ09 -+\x80\xFF";
    // The fixed seed makes each run produce the same texts, so a failure can be repeated.
    std::mt19937 rng(12345);
    for (int round = 0; round < 20000; ++round) {
        // Lengths run from 0 to 299, well past the 127 characters the table accepts for a name.
        std::string text(rng() % 300, ' ');
        for (char& ch : text)
            ch = alphabet[rng() % (sizeof alphabet - 1)];
        // Values 0 to 7 cover every combination of optional outputs.
        Outcome out(text.c_str(), static_cast<int>(rng() % 8));
        ASSERT_TRUE(out.Intact()) << text;
        ASSERT_TRUE(out.result == 0 || out.result == -1) << text;
    }
}

} // namespace
