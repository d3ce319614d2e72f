/*
 * Tests how GetWebBrowser gets from a site to the browser that hosts it, and how GetPageHost cuts
 * the host out of that browser's address. The fakes form the chain that is walked: FakeSite hands
 * out its provider through QueryInterface, and FakeProvider hands out the browser through
 * QueryService. Each starts with one reference, held by the test, so a count other than the
 * expected one after a call means a missing or surplus Release.
 */
#include "net/page_address.h"

#include "platform/com/service_provider.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

namespace {

// Stack-held COM objects that only count their references, so a test sees every AddRef and
// Release that the code under test makes.
class FakeBrowser : public IWebBrowser2 {
public:
    // Unset makes get_LocationURL fail; an empty string is a success with no text.
    std::optional<std::u16string> location;
    ULONG refs = 1;

    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        if (riid == IID_IUnknown || riid == IID_IWebBrowser2) {
            *ppv = static_cast<IWebBrowser2*>(this);
            // A pointer handed out by QueryInterface carries a reference that the receiver must
            // release.
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override { return --refs; }
    // The string is allocated with an explicit length, so zero units inside location survive into
    // the BSTR. The caller owns it and has to free it.
    HRESULT get_LocationURL(BSTR* pbstr) override {
        if (!location) {
            *pbstr = nullptr;
            return E_FAIL;
        }
        *pbstr = SysAllocStringLen(location->data(), static_cast<UINT>(location->size()));
        return S_OK;
    }
};

class FakeProvider : public IServiceProvider {
public:
    FakeBrowser* browser = nullptr;
    // A failure code here is returned before the service and interface are even looked at.
    HRESULT answer = S_OK;
    ULONG refs = 1;

    HRESULT QueryInterface(REFIID, void** ppv) override {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override { return --refs; }
    HRESULT QueryService(REFGUID service, REFIID riid, void** ppv) override {
        *ppv = nullptr;
        if (FAILED(answer))
            return answer;
        // Both identifiers have to match, so a lookup that asks for the wrong service or interface
        // finds no browser.
        if (!(service == SID_SWebBrowserApp) || !(riid == IID_IWebBrowser2))
            return E_NOINTERFACE;
        *ppv = static_cast<IWebBrowser2*>(browser);
        browser->AddRef();
        return S_OK;
    }
};

class FakeSite : public IOleClientSite {
public:
    FakeProvider* provider = nullptr;
    ULONG refs = 1;

    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        // A null provider makes the site answer like one that does not support the interface.
        if (riid == IID_IServiceProvider && provider != nullptr) {
            *ppv = static_cast<IServiceProvider*>(provider);
            provider->AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override { return --refs; }
};

TEST(WebBrowserDiscovery, NoSiteGivesNoBrowser) {
    EXPECT_EQ(GetWebBrowser(nullptr), nullptr);
}

// Breaks the chain off at each stage in turn. References taken on the way have to be given back on
// the failing paths too.
TEST(WebBrowserDiscovery, EachSiteKeepsItsReferencesBalanced) {
    struct Case {
        const char* name;
        bool hasProvider;
        HRESULT answer;
        bool found;
    };
    const Case cases[] = {
        {"site without a service provider", false, S_OK, false},
        {"provider refuses the service", true, E_NOINTERFACE, false},
        {"provider fails", true, E_FAIL, false},
        {"browser offered", true, S_OK, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeBrowser browser;
        FakeProvider provider;
        // The browser is attached even in the cases that refuse it, so its count is checked there
        // as well.
        provider.browser = &browser;
        provider.answer = c.answer;
        FakeSite site;
        site.provider = c.hasProvider ? &provider : nullptr;

        IWebBrowser2* found = GetWebBrowser(&site);
        EXPECT_EQ(found, c.found ? &browser : nullptr);
        // The caller owns exactly the one reference of the browser it got, and nothing else.
        EXPECT_EQ(browser.refs, c.found ? 2u : 1u);
        // The provider and the site are only stepping stones: whatever was taken on them must be
        // released before GetWebBrowser returns.
        EXPECT_EQ(provider.refs, 1u);
        EXPECT_EQ(site.refs, 1u);
    }
}

struct HostCase {
    std::optional<std::u16string> location;
    int result;
    std::string host;
};

TEST(PageHost, TakesTheHostOfHttpPagesOnly) {
    const std::u16string a130(130, u'a');
    const HostCase cases[] = {
        {u"http://192.168.1.10:8080/index.html", 1, "192.168.1.10:8080"},
        {u"http://admin:pw@dvr.example:81/live/view.html", 1, "admin:pw@dvr.example:81"},
        {u"http://dvr.example", 1, "dvr.example"},
        {u"http://", 1, ""},
        {u"http:///page.html", 1, ""},
        {u"https://dvr.example/", 0, ""},
        {u"HTTP://dvr.example/", 0, ""},
        {u"Http://dvr.example/", 0, ""},
        {u"file:///home/user/panel.html", 0, ""},
        {u"http:/dvr.example/", 0, ""},
        {u"", 0, ""},
        {std::nullopt, 0, ""},
        // Only the first 128 characters of the address are read.
        {u"http://" + a130, 1, std::string(121, 'a')},
        {u"http://" + std::u16string(121, u'b') + u"/x", 1, std::string(121, 'b')},
        // Each unit keeps its low 8 bits; one whose low 8 bits are zero ends the text.
        {u"http://dvr\u0141.example/", 1, "dvrA.example"},
        {u"http://ab\u0100cd/", 1, "ab"},
        {std::u16string(u"http://ab\0cd/", 13), 1, "ab"},
    };
    for (const HostCase& c : cases) {
        FakeBrowser browser;
        browser.location = c.location;
        char host[PAGE_HOST_SIZE];
        // The filler makes a missing terminator visible, since the comparison below would then run
        // on into the x characters.
        std::memset(host, 'x', sizeof host);
        EXPECT_EQ(GetPageHost(&browser, host, sizeof host), c.result) << c.host;
        EXPECT_EQ(std::string(host), c.host);
        // GetPageHost only borrows the browser, so the count stays where it was.
        EXPECT_EQ(browser.refs, 1u);
    }
}

// A capacity of 5 leaves room for 4 characters and the terminator, so "dvr.example:8080" becomes
// "dvr." and the result is still 1. The output covers buffer[2] to buffer[6]; the bytes on either
// side must keep their filler.
TEST(PageHost, StopsAtTheOutputCapacity) {
    FakeBrowser browser;
    browser.location = u"http://dvr.example:8080/";
    char buffer[12];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(GetPageHost(&browser, buffer + 2, 5), 1);
    EXPECT_STREQ(buffer + 2, "dvr.");
    EXPECT_EQ(buffer[1], 'x');
    EXPECT_EQ(buffer[7], 'x');
}

TEST(PageHost, NoBrowserGivesNothing) {
    char host[PAGE_HOST_SIZE] = "stale";
    EXPECT_EQ(GetPageHost(nullptr, host, sizeof host), 0);
    EXPECT_STREQ(host, "");
}

} // namespace
