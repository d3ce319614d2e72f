// The control as a component object: its safety answers, its persistence, its automation
// interface and type information, its drawing, its verbs and a start-up without a viewer.
#include "tests/control/control_fixture.h"

#include "platform/com/class_object.h"
#include "platform/com/dispatch_call.h"
#include "platform/com/mem_stream.h"
#include "platform/com/object_safety.h"
#include "platform/com/ole_object.h"
#include "platform/com/persist_property_bag.h"
#include "platform/com/persist_stream_init.h"
#include "platform/com/server_module.h"
#include "platform/com/type_info.h"
#include "platform/com/view_object.h"

namespace ctltest {
namespace {

// Drives the control through its COM interfaces, for the most part without a container. A test
// first calls Control, which stores the new object in m_control, and then fetches the interfaces
// it needs with As, which queries that stored object and so cannot come first. Interfaces from As
// are released by the test, the control itself by TearDown. The last test differs: it takes the
// viewer's registration away and embeds a control to see start-up fail.
class ControlObjectTest : public ControlTest {
protected:
    // Runs after a fatal assertion too, so the control is released on every path. It goes before
    // the base class tears down, and a test that never called Control leaves the pointer null.
    void TearDown() override {
        if (m_control != nullptr)
            m_control->Release();
        ControlTest::TearDown();
    }

    // A new control, not embedded, released when the test ends.
    IUnknown* Control() {
        // Meant to be called once a test, since m_control holds a single reference and a second
        // call would overwrite it.
        EXPECT_EQ(CoCreateInstance(CLSID_NALVWEBCtrl, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                   reinterpret_cast<void**>(&m_control)),
                  S_OK);
        return m_control;
    }
    template <class I>
    I* As(REFIID iid) {
        I* other = nullptr;
        EXPECT_EQ(m_control->QueryInterface(iid, reinterpret_cast<void**>(&other)), S_OK);
        return other;
    }

    // The test's own reference, filled by Control and given up in TearDown.
    IUnknown* m_control = nullptr;
};

// The two options are the bits 1 and 2, so this is 3, the value the raw masks in the tables below
// refer to.
constexpr DWORD kBoth = INTERFACESAFE_FOR_UNTRUSTED_CALLER | INTERFACESAFE_FOR_UNTRUSTED_DATA;

TEST_F(ControlObjectTest, ClaimsBothSafetyOptionsForEveryInterfaceAndReportsTheMissingOnes) {
    Control();
    IObjectSafety* safety = As<IObjectSafety>(IID_IObjectSafety);
    // The last row asks about an interface the control does not implement. The result then changes
    // to E_NOINTERFACE, yet both masks are still expected to be filled in.
    const struct {
        const IID* iid;
        HRESULT result;
    } cases[] = {
        {&IID_IDispatch, S_OK},
        {&DIID__DNALVWEB, S_OK},
        {&IID_IPersistPropertyBag, S_OK},
        {&IID_IObjectSafety, S_OK},
        {&IID_IServiceProvider, E_NOINTERFACE},
    };
    for (const auto& c : cases) {
        // Starting from zero proves that the call wrote the values, also in the row that returns
        // an error.
        DWORD supported = 0;
        DWORD enabled = 0;
        EXPECT_EQ(safety->GetInterfaceSafetyOptions(*c.iid, &supported, &enabled), c.result);
        EXPECT_EQ(supported, kBoth);
        EXPECT_EQ(enabled, kBoth);
    }
    safety->Release();
}

TEST_F(ControlObjectTest, AcceptsOnlySwitchingItsOwnOptionsOnAndStoresNothing) {
    Control();
    IObjectSafety* safety = As<IObjectSafety>(IID_IObjectSafety);
    // A request succeeds when its mask holds only the bits 1 and 2 and every masked bit is on in
    // enabled. Mask 2 with enabled 3 passes, as the extra bit lies outside the mask. Mask 1 with
    // enabled 0, and mask 3 with enabled 1, each try to switch a bit off and fail; mask 4 names an
    // option the control does not have.
    const struct {
        const IID* iid;
        DWORD mask;
        DWORD enabled;
        HRESULT result;
    } cases[] = {
        {&IID_IDispatch, 3, 3, S_OK},
        {&IID_IDispatch, 0, 0, S_OK},
        {&IID_IDispatch, 2, 3, S_OK},
        {&IID_IDispatch, 1, 0, E_FAIL},
        {&IID_IDispatch, 3, 1, E_FAIL},
        {&IID_IDispatch, 4, 4, E_FAIL},
        {&IID_IServiceProvider, 3, 3, E_NOINTERFACE},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(safety->SetInterfaceSafetyOptions(*c.iid, c.mask, c.enabled), c.result)
            << "mask " << c.mask << " enabled " << c.enabled;
        DWORD supported = 0;
        DWORD enabled = 0;
        // Read back through IDispatch in every row, also after the one that asked about another
        // interface, to show that no request changed the answer.
        safety->GetInterfaceSafetyOptions(IID_IDispatch, &supported, &enabled);
        EXPECT_EQ(enabled, kBoth) << "a switched-off option still reads as on";
    }
    safety->Release();
}

TEST_F(ControlObjectTest, LoadsAndSavesTheSevenPropertiesInStorageOrderUnderVersionOne) {
    Control();
    IPersistPropertyBag* persist = As<IPersistPropertyBag>(IID_IPersistPropertyBag);
    RecordingBag page;
    // Only three of the seven properties are given. The others must come out of the save below
    // with their defaults, such as 8080 for the proxy port.
    page.Set("strIpAddr", "10.1.2.3");
    page.Set("iHttpPort", "8081"); // a <param> value is text
    page.Set("strUserPWD", "secret");
    // Loading succeeds although the bag lacks four properties, and a read is recorded for each of
    // them all the same.
    ASSERT_EQ(persist->Load(&page, nullptr), S_OK);
    EXPECT_EQ(page.calls, (std::vector<std::string>{"Read _Version", "Read iSvrID",
                                                    "Read strIpAddr", "Read iHttpPort",
                                                    "Read strIpAddrProxy", "Read iHttpPortProxy",
                                                    "Read strUserID", "Read strUserPWD"}));

    RecordingBag saved;
    // The two flags ask to clear the modified state and to write all properties, so those still at
    // their defaults appear as well. The version 65536 is 0x00010000: major 1 in the upper half,
    // minor 0 in the lower.
    ASSERT_EQ(persist->Save(&saved, TRUE, TRUE), S_OK);
    EXPECT_EQ(saved.calls,
              (std::vector<std::string>{"Write _Version=65536", "Write iSvrID=0",
                                        "Write strIpAddr=10.1.2.3", "Write iHttpPort=8081",
                                        "Write strIpAddrProxy=", "Write iHttpPortProxy=8080",
                                        "Write strUserID=", "Write strUserPWD=secret"}));
    persist->Release();
}

TEST_F(ControlObjectTest, ExposesEachPropertyByItsIdWithGetAndPutAndMarksItselfModified) {
    Control();
    IPersistStreamInit* persist = As<IPersistStreamInit>(IID_IPersistStreamInit);
    // Puts the defaults in place that the table expects.
    ASSERT_EQ(persist->InitNew(), S_OK);
    IDispatch* dispatch = As<IDispatch>(IID_IDispatch);
    // A text row uses defaultText and a number row defaultNumber; the other field is just a
    // filler. AboutBox is here for its name and id alone.
    const struct {
        const char* name;
        DISPID dispid;
        bool text;
        const char* defaultText;
        LONG defaultNumber;
    } cases[] = {
        {"strIpAddr", DISPID_NALVWEB_STRIPADDR, true, "", 0},
        {"iHttpPort", DISPID_NALVWEB_IHTTPPORT, false, nullptr, 80},
        {"iHttpPortProxy", DISPID_NALVWEB_IHTTPPORTPROXY, false, nullptr, 8080},
        {"strIpAddrProxy", DISPID_NALVWEB_STRIPADDRPROXY, true, "", 0},
        {"strUserID", DISPID_NALVWEB_STRUSERID, true, "", 0},
        {"strUserPWD", DISPID_NALVWEB_STRUSERPWD, true, "", 0},
        {"iSvrID", DISPID_NALVWEB_ISVRID, false, nullptr, 0},
        {"AboutBox", DISPID_ABOUTBOX, false, nullptr, 0},
    };
    for (const auto& c : cases) {
        DISPID dispid = 0;
        EXPECT_EQ(DispatchGetID(dispatch, c.name, &dispid), S_OK) << c.name;
        EXPECT_EQ(dispid, c.dispid) << c.name;
        // A method has no value to get or put, so the rest of the loop does not apply to it.
        if (c.dispid == DISPID_ABOUTBOX)
            continue;

        Variant before;
        ASSERT_EQ(DispatchPropertyGet(dispatch, c.dispid, &before), S_OK) << c.name;
        // The type must be settled before a member of the variant is read, so a mismatch ends the
        // test here.
        ASSERT_EQ(before.vt, c.text ? VT_BSTR : VT_I4) << c.name;
        if (c.text)
            EXPECT_EQ(before.Text(), c.defaultText) << c.name;
        else
            EXPECT_EQ(before.lVal, c.defaultNumber) << c.name;

        // A save clears the modified flag, so each put shows its own.
        IStream* stream = SHCreateMemStream(nullptr, 0);
        ASSERT_EQ(persist->Save(stream, TRUE), S_OK);
        stream->Release();
        // S_FALSE means unmodified and S_OK modified. Both are success codes, so only an exact
        // comparison tells them apart.
        ASSERT_EQ(persist->IsDirty(), S_FALSE) << c.name;
        if (c.text) {
            EXPECT_EQ(DispatchPropertyPut(dispatch, c.dispid, Variant("value")), S_OK);
        } else {
            // The value differs from every default, and a negative number comes back unchanged
            // even from the port properties: a put checks no range.
            EXPECT_EQ(DispatchPropertyPut(dispatch, c.dispid, Variant(-7)), S_OK);
        }
        EXPECT_EQ(persist->IsDirty(), S_OK) << c.name;
        Variant after;
        ASSERT_EQ(DispatchPropertyGet(dispatch, c.dispid, &after), S_OK);
        if (c.text)
            EXPECT_EQ(after.Text(), "value") << c.name;
        else
            EXPECT_EQ(after.lVal, -7) << c.name;
    }
    dispatch->Release();
    persist->Release();
}

TEST_F(ControlObjectTest, DescribesItsDispatchInterfaceAndIdentifiesItself) {
    Control();
    IDispatch* dispatch = As<IDispatch>(IID_IDispatch);
    UINT count = 0;
    ASSERT_EQ(dispatch->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 1u);
    ITypeInfo* info = nullptr;
    ASSERT_EQ(dispatch->GetTypeInfo(0, 0x0409, &info), S_OK);
    TYPEATTR* attr = nullptr;
    ASSERT_EQ(info->GetTypeAttr(&attr), S_OK);
    // The type information handed out is that of the dispatch interface, not of the class.
    EXPECT_EQ(attr->guid, DIID__DNALVWEB);
    info->ReleaseTypeAttr(attr);
    info->Release();
    dispatch->Release();

    IOleObject* object = As<IOleObject>(IID_IOleObject);
    DWORD status = 0;
    EXPECT_EQ(object->GetMiscStatus(DVASPECT_CONTENT, &status), S_OK);
    // Equals 131473, the number registration writes under MiscStatus\1, where 1 is
    // DVASPECT_CONTENT. A change to one needs the same change to the other.
    EXPECT_EQ(status, 0x20191u);
    object->Release();
    IPersistPropertyBag* persist = As<IPersistPropertyBag>(IID_IPersistPropertyBag);
    CLSID clsid{};
    EXPECT_EQ(persist->GetClassID(&clsid), S_OK);
    EXPECT_EQ(clsid, CLSID_NALVWEBCtrl);
    persist->Release();
}

TEST_F(ControlObjectTest, AboutBoxShowsDialogOneAndThePropertiesVerbTheGeneralPage) {
    Control();
    IDispatch* dispatch = As<IDispatch>(IID_IDispatch);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(DispatchMethod(dispatch, DISPID_ABOUTBOX, nullptr, 0, nullptr), S_OK);
    IOleObject* object = As<IOleObject>(IID_IOleObject);
    // The control has no container here, so the site is null and only the frame window is passed
    // as parent.
    EXPECT_EQ(object->DoVerb(OLEIVERB_PROPERTIES, nullptr, nullptr, 0, m_frame.m_hWnd, nullptr),
              S_OK);
    // Ends the capture begun before the AboutBox call, so the text holds the output of both the
    // method and the verb.
    const std::string shown = ::testing::internal::GetCapturedStderr();
    // Headless, a dialog and a property frame name what they would show and close at once.
    EXPECT_NE(shown.find("dialog: About NALVWEB Control"), std::string::npos) << shown;
    EXPECT_NE(shown.find("property page: General"), std::string::npos) << shown;
    object->Release();
    dispatch->Release();
}

TEST_F(ControlObjectTest, DrawsAWhiteAreaWithAnInscribedEllipse) {
    Control();
    IViewObject* view = As<IViewObject>(IID_IViewObject);
    constexpr int kWidth = 40;
    constexpr int kHeight = 30;
    // A new device context starts with a black pen and a white brush. The test selects no others,
    // so the colours checked below rest on these.
    const HDC hdc = CreateCompatibleDC(nullptr);
    const HBITMAP bitmap = CreateCompatibleBitmap(hdc, kWidth, kHeight);
    const HGDIOBJ old = SelectObject(hdc, bitmap);
    const RECTL bounds{0, 0, kWidth, kHeight};
    ASSERT_EQ(view->Draw(DVASPECT_CONTENT, -1, hdc, &bounds), S_OK);
    // The bitmap is taken out of the context before its bits are read and before it is deleted.
    SelectObject(hdc, old);
    // One 32-bit value per pixel: 40 by 30 gives 1200 values, or 4800 bytes to copy.
    std::vector<uint32_t> pixels(kWidth * kHeight);
    GetBitmapBits(bitmap, static_cast<LONG>(pixels.size() * 4), pixels.data());
    DeleteObject(bitmap);
    DeleteDC(hdc);
    view->Release();

    const auto at = [&](int x, int y) {
        // Rows follow one another from the top, so the centre (20, 15) is element 15 * 40 + 20 =
        // 620. The mask drops the top byte, which is no part of the colour.
        return pixels[size_t(y) * kWidth + size_t(x)] & 0xFFFFFFu;
    };
    EXPECT_EQ(at(0, 0), 0xFFFFFFu) << "outside the ellipse: the white fill";
    EXPECT_EQ(at(kWidth / 2, kHeight / 2), 0xFFFFFFu) << "inside: the context's white brush";
    EXPECT_EQ(at(0, kHeight / 2), 0x000000u) << "its left edge: the context's black pen";
    EXPECT_EQ(at(kWidth / 2, 0), 0x000000u) << "its top edge";
}

TEST_F(ControlObjectTest, WithoutTheViewerThereIsNoPanelAndNoControlWindow) {
    // Must come before embedding, since the control needs the registered viewer while it starts
    // up.
    ASSERT_EQ(ServerModuleUnregister(ViewerModulePath().c_str()), S_OK);
    RecordingBag params;
    params.Set("strIpAddr", "127.0.0.1");
    {
        EmbeddedControl control("http://127.0.0.9/");
        // The failure reaches the container as the result of embedding; the checks that follow
        // expect no window to be left and no message box to be shown.
        EXPECT_EQ(control.Embed(params, m_frame.m_hWnd), E_FAIL);
        EXPECT_EQ(control.Window(), nullptr);
    }
    EXPECT_EQ(MessageBoxes(), std::vector<std::string>{});
}

} // namespace
} // namespace ctltest
