/*
 * Loads and saves the test control through its property bag and stream interfaces and reads the
 * values back through IDispatch. The fixture owns the controls: Control hands out a pointer that
 * TearDown releases, while a test itself releases the interfaces it gets from As. The expected
 * results rest on the order version, Port, Text, Number and on the defaults 80, "hello" and 7,
 * both of which the control's DoPropExchange sets.
 */
#include "tests/platform/afx/ole_fixture.h"

#include "platform/com/dispatch_call.h"
#include "platform/com/mem_stream.h"

#include <cstring>
#include <map>
#include <string>

namespace {

// AsText and AsNumber build bag entries of one type each; the flag says whether the number or the
// text counts.
RecordingBag::Stored AsText(const char* text) {
    return {false, 0, text};
}
RecordingBag::Stored AsNumber(LONG number) {
    return {true, number, {}};
}

class OlePersistTest : public OleTest {
protected:
    void TearDown() override {
        // The controls go first, while the frame window and the scratch folder of the base fixture
        // still exist.
        for (IUnknown* control : m_controls)
            control->Release();
        OleTest::TearDown();
    }

    // A new control, released when the test ends.
    IUnknown* Control() {
        IUnknown* control = NewControl<IUnknown>(IID_IUnknown);
        m_controls.push_back(control);
        return control;
    }

    // Accepts whichever interface of the control the test has at hand, since As queries it for
    // IDispatch.
    static std::string Text(IUnknown* control) {
        IDispatch* dispatch = As<IDispatch>(control, IID_IDispatch);
        Variant value;
        EXPECT_EQ(DispatchPropertyGet(dispatch, DISPID_OLETEST_TEXT, &value), S_OK);
        dispatch->Release();
        return value.Text();
    }
    static LONG Number(IUnknown* control, DISPID dispid) {
        IDispatch* dispatch = As<IDispatch>(control, IID_IDispatch);
        Variant value;
        EXPECT_EQ(DispatchPropertyGet(dispatch, dispid, &value), S_OK);
        dispatch->Release();
        // Holds for Port and Number, which the dispatch map declares as VT_I4.
        return value.lVal;
    }
    // The type the bag answers a read of name in when asked for vt.
    static VARTYPE AnswerType(RecordingBag& bag, const std::string& name, VARTYPE vt) {
        BSTR bstrName = BstrFromUtf8(name);
        Variant answer;
        // The incoming type is the request; the bag replaces it with the type it answers in.
        answer.vt = vt;
        bag.Read(bstrName, &answer, nullptr);
        SysFreeString(bstrName);
        return answer.vt;
    }
    static void Put(IUnknown* control, DISPID dispid, const Variant& value) {
        IDispatch* dispatch = As<IDispatch>(control, IID_IDispatch);
        EXPECT_EQ(DispatchPropertyPut(dispatch, dispid, value), S_OK);
        dispatch->Release();
    }

    std::vector<IUnknown*> m_controls;
};

TEST_F(OlePersistTest, BagLoadReadsVersionThenPropertiesInExchangeOrder) {
    RecordingBag bag;
    bag.Set("_Version", 0x00010000);
    bag.Set("Port", "8081"); // a page's <param> text goes into a long property
    bag.Set("Text", "from page");
    IPersistPropertyBag* persist = As<IPersistPropertyBag>(Control(), IID_IPersistPropertyBag);
    ASSERT_EQ(persist->Load(&bag, nullptr), S_OK);
    // The bag logs each read, so this pins the order of DoPropExchange. Number is asked for
    // although nothing is stored under it.
    EXPECT_EQ(bag.calls,
              (std::vector<std::string>{"Read _Version", "Read Port", "Read Text", "Read Number"}));
    EXPECT_EQ(m_probe->loadedVersion, 0x00010000u);
    EXPECT_EQ(Number(persist, DISPID_OLETEST_PORT), 8081);
    EXPECT_EQ(Text(persist), "from page");
    EXPECT_EQ(Number(persist, DISPID_OLETEST_NUMBER), 7) << "a missing property takes its default";
    EXPECT_EQ(persist->Load(&bag, nullptr), E_UNEXPECTED) << "an object is initialised once";
    persist->Release();
}

// Each row stores every value in the other type than its property's, and the bag answers in
// the type it stores, so what fits can only have come through the framework's conversion.
TEST_F(OlePersistTest, BagLoadConvertsWhatACarelessBagAnswersAndDefaultsWhatItCannot) {
    struct Loaded {
        DWORD version;
        LONG port;
        const char* text;
        LONG number;
    };
    struct Case {
        const char* what;
        std::map<std::string, RecordingBag::Stored> stored;
        Loaded loaded;
    };
    // In the first row the spaces around 81 and the plus sign of 12 are accepted, and -5 becomes
    // the text "-5". In the second, 2147483648 is one more than a 32-bit LONG can hold, so Number
    // stays 7, and "1.0" is not a whole number, so the version falls back to 0x00010000. In the
    // last, "0" is a real value and does not give way to the default 80.
    const Case cases[] = {
        {"every value converts",
         {{"_Version", AsText("256")},
          {"Port", AsText("  81 ")},
          {"Text", AsNumber(-5)},
          {"Number", AsText("+12")}},
         {256, 81, "-5", 12}},
        {"no number fits",
         {{"_Version", AsText("1.0")},
          {"Port", AsText("eighty")},
          {"Number", AsText("2147483648")}},
         {0x00010000, 80, "hello", 7}},
        {"no version stored", {{"Port", AsText("0")}}, {0x00010000, 0, "hello", 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingBag bag;
        bag.answerAsStored = true;
        bag.stored = c.stored;
        // Asked for the property's own type, the bag must answer in its stored one, or the load
        // below would never reach the framework's conversion.
        for (const auto& [name, value] : c.stored)
            EXPECT_EQ(AnswerType(bag, name, value.isNumber ? VT_BSTR : VT_I4),
                      value.isNumber ? VT_I4 : VT_BSTR)
                << name;
        // Each row needs a new control, because one that has been loaded refuses a second Load.
        IPersistPropertyBag* persist = As<IPersistPropertyBag>(Control(), IID_IPersistPropertyBag);
        ASSERT_EQ(persist->Load(&bag, nullptr), S_OK);
        EXPECT_EQ(m_probe->loadedVersion, c.loaded.version);
        EXPECT_EQ(Number(persist, DISPID_OLETEST_PORT), c.loaded.port);
        EXPECT_EQ(Text(persist), c.loaded.text);
        EXPECT_EQ(Number(persist, DISPID_OLETEST_NUMBER), c.loaded.number);
        persist->Release();
    }
}

TEST_F(OlePersistTest, BagSaveWritesTheCurrentVersionAndValuesInOrderAndRoundTrips) {
    IUnknown* source = Control();
    IPersistPropertyBag* persist = As<IPersistPropertyBag>(source, IID_IPersistPropertyBag);
    // InitNew sets the defaults, which is why Port is saved as 80 although the test never puts it.
    ASSERT_EQ(persist->InitNew(), S_OK);
    Put(source, DISPID_OLETEST_TEXT, Variant("saved"));
    Put(source, DISPID_OLETEST_NUMBER, Variant(-3));
    RecordingBag bag;
    // The first TRUE clears the dirty mark; the second asks for all properties, those at their
    // defaults included.
    ASSERT_EQ(persist->Save(&bag, TRUE, TRUE), S_OK);
    // 65536 is the 0x00010000 that DoPropExchange passes as the current version.
    EXPECT_EQ(bag.calls, (std::vector<std::string>{"Write _Version=65536", "Write Port=80",
                                                   "Write Text=saved", "Write Number=-3"}));
    persist->Release();

    // A second control starts without the puts above, so "saved" and -3 can only come from the
    // bag.
    IUnknown* copy = Control();
    IPersistPropertyBag* load = As<IPersistPropertyBag>(copy, IID_IPersistPropertyBag);
    ASSERT_EQ(load->Load(&bag, nullptr), S_OK);
    EXPECT_EQ(Text(copy), "saved");
    EXPECT_EQ(Number(copy, DISPID_OLETEST_NUMBER), -3);
    EXPECT_EQ(Number(copy, DISPID_OLETEST_PORT), 80);
    load->Release();
}

TEST_F(OlePersistTest, PutsMarkTheControlDirtyUntilASaveClearsIt) {
    IUnknown* control = Control();
    IPersistStreamInit* persist = As<IPersistStreamInit>(control, IID_IPersistStreamInit);
    ASSERT_EQ(persist->InitNew(), S_OK);
    // S_FALSE means unchanged and S_OK changed. Both are success codes, so SUCCEEDED could not
    // tell them apart.
    EXPECT_EQ(persist->IsDirty(), S_FALSE);
    Put(control, DISPID_OLETEST_PORT, Variant(9000));
    EXPECT_EQ(persist->IsDirty(), S_OK);
    IStream* stream = SHCreateMemStream(nullptr, 0);
    // FALSE leaves the dirty mark alone, as for a copy saved elsewhere; the TRUE below clears it.
    ASSERT_EQ(persist->Save(stream, FALSE), S_OK);
    EXPECT_EQ(persist->IsDirty(), S_OK);
    ASSERT_EQ(persist->Save(stream, TRUE), S_OK);
    EXPECT_EQ(persist->IsDirty(), S_FALSE);
    stream->Release();
    persist->Release();
}

TEST_F(OlePersistTest, StreamHoldsVersionThenValuesAndRoundTrips) {
    IUnknown* source = Control();
    IPersistStreamInit* persist = As<IPersistStreamInit>(source, IID_IPersistStreamInit);
    ASSERT_EQ(persist->InitNew(), S_OK);
    Put(source, DISPID_OLETEST_TEXT, Variant("abc"));
    IStream* stream = SHCreateMemStream(nullptr, 0);
    ASSERT_EQ(persist->Save(stream, TRUE), S_OK);
    ULARGE_INTEGER size{};
    // Asked after the put, so the size includes the three characters of "abc": 4 + 4 + 4 + 3 + 4 =
    // 19.
    ASSERT_EQ(persist->GetSizeMax(&size), S_OK);
    persist->Release();

    // Numbers take four bytes, low byte first. Text is a four-byte length and then its characters,
    // without a terminator.
    const BYTE expected[] = {0x00, 0x00, 0x01, 0x00,                // version 1.0
                             80,   0,    0,    0,                   // Port
                             3,    0,    0,    0,    'a', 'b', 'c', // Text
                             7,    0,    0,    0};                  // Number
    EXPECT_EQ(size.QuadPart, sizeof expected);
    // Larger than the 19 bytes expected, so surplus output would show in got.
    BYTE bytes[64] = {};
    ULONG got = 0;
    stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr);
    stream->Read(bytes, sizeof bytes, &got);
    ASSERT_EQ(got, sizeof expected);
    EXPECT_EQ(std::memcmp(bytes, expected, sizeof expected), 0);

    // The read moved the position, and Load starts from wherever the stream stands.
    stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr);
    IUnknown* copy = Control();
    IPersistStreamInit* load = As<IPersistStreamInit>(copy, IID_IPersistStreamInit);
    ASSERT_EQ(load->Load(stream), S_OK);
    EXPECT_EQ(Text(copy), "abc");
    EXPECT_EQ(Number(copy, DISPID_OLETEST_PORT), 80);
    load->Release();
    stream->Release();
}

// Each stream is a valid save of Port 5, Text "xy", Number 6, cut or damaged.
TEST_F(OlePersistTest, DamagedStreamsFailAndLeaveTheDefaults) {
    // The version is in bytes 0 to 3, Port in 4 to 7, the text length in 8 to 11, the text in 12
    // and 13, and Number in 14 to 17. A cut at 8 therefore ends before the length, one at 13
    // leaves a single character of two, and one at 16 leaves half of Number.
    const BYTE whole[] = {0, 0, 1, 0, 5, 0, 0, 0, 2, 0, 0, 0, 'x', 'y', 6, 0, 0, 0};
    struct Case {
        const char* what;
        std::vector<BYTE> bytes;
    };
    std::vector<Case> cases = {
        {"empty", {}},
        {"inside the version", {0, 0, 1}},
        {"before the text", std::vector<BYTE>(whole, whole + 8)},
        {"inside the text", std::vector<BYTE>(whole, whole + 13)},
        {"inside the last number", std::vector<BYTE>(whole, whole + 16)},
    };
    std::vector<BYTE> huge(whole, whole + sizeof whole);
    // Bytes 8 to 11 become 0x7FFFFFFF, low byte first. That is still positive as a signed number,
    // so a check for negative lengths would not catch it.
    huge[8] = 0xFF;
    huge[9] = 0xFF;
    huge[10] = 0xFF;
    huge[11] = 0x7F; // a text length no stream of this size can hold
    cases.push_back({"text length past the end", huge});

    for (const Case& c : cases) {
        IUnknown* control = Control();
        IPersistStreamInit* load = As<IPersistStreamInit>(control, IID_IPersistStreamInit);
        IStream* stream = SHCreateMemStream(c.bytes.data(), static_cast<UINT>(c.bytes.size()));
        EXPECT_EQ(load->Load(stream), E_FAIL) << c.what;
        // Several rows hold Port 5 undamaged, yet 80 is expected: a failed load must not leave
        // behind the values it had already read.
        EXPECT_EQ(Number(control, DISPID_OLETEST_PORT), 80) << c.what;
        EXPECT_EQ(Text(control), "hello") << c.what;
        EXPECT_EQ(load->InitNew(), S_OK) << c.what << ": a failed load leaves it uninitialised";
        stream->Release();
        load->Release();
    }

    // The same bytes load when whole, which shows that the rows above failed because of their
    // damage.
    IUnknown* control = Control();
    IPersistStreamInit* load = As<IPersistStreamInit>(control, IID_IPersistStreamInit);
    IStream* stream = SHCreateMemStream(whole, sizeof whole);
    EXPECT_EQ(load->Load(stream), S_OK);
    EXPECT_EQ(Text(control), "xy");
    EXPECT_EQ(Number(control, DISPID_OLETEST_NUMBER), 6);
    stream->Release();
    load->Release();
}

TEST_F(OlePersistTest, ResetStateRestoresEveryDefault) {
    RecordingBag bag;
    // None of these values is a default, so each property has to change for the reset to pass.
    bag.Set("Port", 1);
    bag.Set("Text", "loaded");
    bag.Set("Number", 2);
    IUnknown* control = Control();
    IPersistPropertyBag* persist = As<IPersistPropertyBag>(control, IID_IPersistPropertyBag);
    ASSERT_EQ(persist->Load(&bag, nullptr), S_OK);
    ASSERT_EQ(Text(control), "loaded");
    IDispatch* dispatch = As<IDispatch>(control, IID_IDispatch);
    // Arrives in the control's Reset, which takes no values from the bag: 1, "loaded" and 2 all
    // have to go.
    EXPECT_EQ(DispatchMethod(dispatch, DISPID_OLETEST_RESET, nullptr, 0, nullptr), S_OK);
    EXPECT_EQ(Number(control, DISPID_OLETEST_PORT), 80);
    EXPECT_EQ(Text(control), "hello");
    EXPECT_EQ(Number(control, DISPID_OLETEST_NUMBER), 7);
    dispatch->Release();
    persist->Release();
}

} // namespace
