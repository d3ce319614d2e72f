// How the control settles its DVR and proxy addresses when its window is made, and what it then
// hands the video viewer.
#include "tests/control/control_fixture.h"

#include <algorithm>

namespace ctltest {
namespace {

// Embeds the control in a test container and checks what its start-up makes of the page's
// parameters, the page's address and the browser's proxy setting. Test names and any proxy setting
// must be in place before Embed, because start-up resolves the addresses during that call. The
// results are read from three places: the control's properties, the log of what the viewer was
// given, and the recorded message boxes. The table-driven test covers the rules for addresses, and
// the ControlViewerTest cases cover the order of the viewer's settings, later changes and a second
// start-up.
struct Param {
    std::string name;
    bool isNumber;
    LONG number;
    std::string text;
};

// Makes a parameter that goes into the bag as text; the number is a filler that is never read.
Param Text(const char* name, const char* text) {
    return Param{name, false, 0, text};
}
// Makes a parameter that goes into the bag as a number, unlike a port inside an address text.
Param Number(const char* name, LONG number) {
    return Param{name, true, number, {}};
}

// Its host and port differ from every test name's address and from the default ports, so a value
// taken from the page is easy to recognise. Both are used only when strIpAddr is empty; with an
// address given, port 7000 must not show up.
const char* const kPage = "http://127.0.0.9:7000/index.html";

// Each case names only what differs from a page that sets nothing: the control's defaults.
struct StartupCase {
    // Identifies the case in test output through PrintTo and has no effect on the test.
    const char* label;
    // What the page sets. A property not named here is absent from the bag, which is not the same
    // as being set to an empty text.
    std::vector<Param> params{};
    // The page the browser shows; none: a container without the browser service.
    std::optional<std::string> pageUrl = kPage;
    // The user's ProxyServer text, with the proxy switched on; none: no proxy setting.
    std::optional<std::string> browserProxy{};

    // What the control then holds, what the viewer was told as the DVR's host (its property 2)
    // and the message box shown, if any.
    std::string ipAddr{};
    LONG httpPort = 80;
    std::string userID{};
    std::string userPWD{};
    // The looked-up address of the proxy, not its name. It stays empty if no proxy applies or the
    // typed one cannot be found.
    std::string ipAddrProxy{};
    // Stays 8080 while no proxy is settled. A typed proxy replaces only this default, with its own
    // port or with 80 if it names none; the browser's entry replaces even a port the page set.
    LONG httpPortProxy = 8080;
    std::string viewerHostName{};
    std::optional<std::string> messageBox{};
};

// GoogleTest finds this by the argument's type, so it has to stay in the namespace of StartupCase.
// Without it a failing case would not be shown by its label.
void PrintTo(const StartupCase& c, std::ostream* os) {
    *os << c.label;
}

// Designated initializers have to follow the order of the members, and whatever a case leaves out
// keeps the default above. A typed proxy is used before the browser's: one case offers both, and
// proxy.test wins over other.test. From the browser's list only the part after "http=" counts, so
// a bare "proxy.test:3128" gives no proxy. Without the browser service even typed addresses stay
// as they are, scheme and port included.
const StartupCase kStartupCases[] = {
    {.label = "typed name with port and path gives the looked-up address and the port",
     .params = {Text("strIpAddr", "http://dvr.test:81/cgi-bin/view"), Text("strUserID", "admin"),
                Text("strUserPWD", "pw")},
     .ipAddr = "127.0.0.1",
     .httpPort = 81,
     .userID = "admin",
     .userPWD = "pw",
     .viewerHostName = "dvr.test"},
    {.label = "a port the page set stays",
     .params = {Text("strIpAddr", "http://dvr.test:81/"), Number("iHttpPort", 8000)},
     .ipAddr = "127.0.0.1",
     .httpPort = 8000,
     .viewerHostName = "dvr.test"},
    {.label = "credentials in the address replace the properties",
     .params = {Text("strIpAddr", "http://bob:se:cret@dvr.test/"), Text("strUserID", "admin"),
                Text("strUserPWD", "pw")},
     .ipAddr = "127.0.0.1",
     .userID = "bob",
     .userPWD = "se:cret",
     .viewerHostName = "dvr.test"},
    {.label = "a dotted address is its own host name",
     .params = {Text("strIpAddr", "127.0.0.5:8081")},
     .ipAddr = "127.0.0.5",
     .httpPort = 8081,
     .viewerHostName = "127.0.0.5"},
    {.label = "an empty address takes the host and port of the page",
     .pageUrl = "http://127.0.0.1:8123/index.html",
     .ipAddr = "127.0.0.1",
     .httpPort = 8123,
     .viewerHostName = "127.0.0.1"},
    {.label = "a page served under a host name gives that name and its address",
     .params = {Number("iHttpPort", 8000)},
     .pageUrl = "http://dvr.test:8124/",
     .ipAddr = "127.0.0.1",
     .httpPort = 8000,
     .viewerHostName = "dvr.test"},
    {.label = "a local page gives no address and no message",
     .pageUrl = "file:///home/user/panel.html"},
    {.label = "a host that is not found empties the address with a message",
     .params = {Text("strIpAddr", "http://nowhere.invalid:81/")},
     .messageBox = "NALVWEB: Bad URL format"},
    {.label = "an upper-case scheme is not removed, so its text is taken for a host",
     .params = {Text("strIpAddr", "HTTP://dvr.test/")},
     .messageBox = "NALVWEB: Bad URL format"},
    {.label = "a typed proxy without a port means port 80",
     .params = {Text("strIpAddr", "127.0.0.1"), Text("strIpAddrProxy", "http://proxy.test/")},
     .browserProxy = "http=other.test:1",
     .ipAddr = "127.0.0.1",
     .ipAddrProxy = "127.0.0.2",
     .httpPortProxy = 80,
     .viewerHostName = "127.0.0.1"},
    {.label = "a proxy port the page set stays with a typed proxy",
     .params = {Text("strIpAddr", "127.0.0.1"), Text("strIpAddrProxy", "proxy.test:3128"),
                Number("iHttpPortProxy", 3000)},
     .ipAddr = "127.0.0.1",
     .ipAddrProxy = "127.0.0.2",
     .httpPortProxy = 3000,
     .viewerHostName = "127.0.0.1"},
    {.label = "a typed proxy that is not found is dropped with a message",
     .params = {Text("strIpAddr", "127.0.0.1"), Text("strIpAddrProxy", "gone.invalid:3128")},
     .ipAddr = "127.0.0.1",
     .viewerHostName = "127.0.0.1",
     .messageBox = "NALVWEB: Bad Web Proxy URL format"},
    {.label = "the browser's http entry gives the proxy and its port, whatever the page set",
     .params = {Text("strIpAddr", "127.0.0.1"), Number("iHttpPortProxy", 9999)},
     .browserProxy = "ftp=other.test:21;http=proxy.test:3128;https=other.test:443",
     .ipAddr = "127.0.0.1",
     .ipAddrProxy = "127.0.0.2",
     .httpPortProxy = 3128,
     .viewerHostName = "127.0.0.1"},
    {.label = "a browser entry without a port means port 80",
     .params = {Text("strIpAddr", "127.0.0.1")},
     .browserProxy = "http=proxy.test",
     .ipAddr = "127.0.0.1",
     .ipAddrProxy = "127.0.0.2",
     .httpPortProxy = 80,
     .viewerHostName = "127.0.0.1"},
    {.label = "a proxy for all protocols is no http entry",
     .params = {Text("strIpAddr", "127.0.0.1")},
     .browserProxy = "proxy.test:3128",
     .ipAddr = "127.0.0.1",
     .viewerHostName = "127.0.0.1"},
    {.label = "without the browser service nothing is settled",
     .params = {Text("strIpAddr", "http://dvr.test:81/"),
                Text("strIpAddrProxy", "http://proxy.test/")},
     .pageUrl = std::nullopt,
     .browserProxy = "http=proxy.test:3128",
     .ipAddr = "http://dvr.test:81/",
     .ipAddrProxy = "http://proxy.test/"},
};

class ControlStartupTest : public ControlTest, public ::testing::WithParamInterface<StartupCase> {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        TestNames::Add("dvr.test", "127.0.0.1");
        TestNames::Add("proxy.test", "127.0.0.2");
        TestNames::Add("other.test", "127.0.0.3");
    }
};

TEST_P(ControlStartupTest, SettlesAddressesAndStartsThePanel) {
    const StartupCase& c = GetParam();
    // Set before the control exists, as the setting is read during start-up.
    if (c.browserProxy)
        SetBrowserProxy(*c.browserProxy);
    RecordingBag params;
    for (const Param& p : c.params) {
        if (p.isNumber)
            params.Set(p.name, p.number);
        else
            params.Set(p.name, p.text);
    }

    EmbeddedControl control(c.pageUrl);
    // Embedding succeeds in every case, also when an address is bad: that is reported by a message
    // box and not by the result.
    ASSERT_EQ(control.Embed(params, m_frame.m_hWnd), S_OK);
    EXPECT_EQ(control.Text(DISPID_NALVWEB_STRIPADDR), c.ipAddr);
    EXPECT_EQ(control.Number(DISPID_NALVWEB_IHTTPPORT), c.httpPort);
    EXPECT_EQ(control.Text(DISPID_NALVWEB_STRUSERID), c.userID);
    EXPECT_EQ(control.Text(DISPID_NALVWEB_STRUSERPWD), c.userPWD);
    EXPECT_EQ(control.Text(DISPID_NALVWEB_STRIPADDRPROXY), c.ipAddrProxy);
    EXPECT_EQ(control.Number(DISPID_NALVWEB_IHTTPPORTPROXY), c.httpPortProxy);

    const std::vector<std::string> log = ViewerLog();
    // Fatal, because back() on an empty log would be undefined.
    ASSERT_FALSE(log.empty()) << "the viewer was given its settings";
    // The host name is the last setting put, so the end of the log is enough. With no host settled
    // the entry ends after "put 2 ".
    EXPECT_EQ(log.back(), "put 2 " + c.viewerHostName);
    // At most one box is expected per case, and none must appear where the case names none.
    const std::vector<std::string> expectedBoxes =
        c.messageBox ? std::vector<std::string>{*c.messageBox} : std::vector<std::string>{};
    EXPECT_EQ(MessageBoxes(), expectedBoxes);
    // Whatever became of the addresses, the panel is there: its first camera key included.
    EXPECT_NE(control.PanelChild(5000), nullptr);
    control.Deactivate();
}

INSTANTIATE_TEST_SUITE_P(Cases, ControlStartupTest, ::testing::ValuesIn(kStartupCases));

// Adds nothing to the fixture, so a test that needs a host name has to add it itself.
class ControlViewerTest : public ControlTest {};

TEST_F(ControlViewerTest, TheViewerGetsItsSevenSettingsInOrderAsStartUpLeftThem) {
    TestNames::Add("dvr.test", "127.0.0.1");
    TestNames::Add("proxy.test", "127.0.0.2");
    RecordingBag params;
    params.Set("strIpAddr", "http://dvr.test:81/");
    params.Set("strIpAddrProxy", "proxy.test:3128");
    params.Set("strUserID", "admin");
    params.Set("strUserPWD", "secret");
    params.Set("iSvrID", 3);
    EmbeddedControl control(kPage);
    ASSERT_EQ(control.Embed(params, m_frame.m_hWnd), S_OK);

    // The viewer writes the password as stars; that it was put is what counts here.
    EXPECT_EQ(ViewerLog(),
              (std::vector<std::string>{"put 4 admin", "put 5 ***", "put 3 81", "put 7 3128",
                                        "put 1 3", "put 6 127.0.0.2", "put 2 dvr.test"}));
    control.Deactivate();
}

TEST_F(ControlViewerTest, PropertiesSetLaterAreStoredAsGivenAndNotPassedOn) {
    RecordingBag params;
    params.Set("strIpAddr", "127.0.0.1");
    EmbeddedControl control(kPage);
    ASSERT_EQ(control.Embed(params, m_frame.m_hWnd), S_OK);
    // Start-up has already logged its settings, so this count is the baseline for showing that a
    // later put adds none.
    const size_t puts = ViewerLog().size();

    EXPECT_EQ(control.Put(DISPID_NALVWEB_STRIPADDR, Variant("http://dvr.test:81/")), S_OK);
    EXPECT_EQ(control.Text(DISPID_NALVWEB_STRIPADDR), "http://dvr.test:81/");
    // The name was never added in this test. A count of zero shows that no lookup was even tried,
    // which the unchanged text alone would not prove.
    EXPECT_EQ(TestNames::Lookups("dvr.test"), 0);
    EXPECT_EQ(ViewerLog().size(), puts);
    control.Deactivate();
}

TEST_F(ControlViewerTest, AWindowMadeAgainSettlesTheCurrentValuesAgain) {
    TestNames::Add("dvr.test", "127.0.0.1");
    RecordingBag params;
    EmbeddedControl control(kPage);
    ASSERT_EQ(control.Embed(params, m_frame.m_hWnd), S_OK);
    EXPECT_EQ(control.Text(DISPID_NALVWEB_STRIPADDR), "127.0.0.9");
    control.Deactivate();
    // Start-up runs when the window is made, so the first window has to be gone before the second
    // activation can show anything.
    ASSERT_EQ(control.Window(), nullptr);

    // There is no window now, so this only stores the text; it is settled by the activation that
    // follows.
    EXPECT_EQ(control.Put(DISPID_NALVWEB_STRIPADDR, Variant("http://dvr.test:82/")), S_OK);
    IOleObject* object = control.As<IOleObject>(IID_IOleObject);
    const RECT rect{0, 0, kPanelWidth, kPanelHeight};
    // Activating in place makes the window again, which runs the whole settling once more on the
    // values the control holds now.
    EXPECT_EQ(object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, &control.Site(), 0, m_frame.m_hWnd,
                             &rect),
              S_OK);
    object->Release();
    EXPECT_EQ(control.Text(DISPID_NALVWEB_STRIPADDR), "127.0.0.1");
    // Port 82 from the new address is not taken: it would replace only the default 80, and the
    // control still holds 7000.
    EXPECT_EQ(control.Number(DISPID_NALVWEB_IHTTPPORT), 7000)
        << "the port the first start-up took from the page is no longer the default";
    EXPECT_EQ(ViewerLog().back(), "put 2 dvr.test");
    control.Deactivate();
}

} // namespace
} // namespace ctltest
