/*
 * Calls the test control through its bare IDispatch, with no container or window, and checks name
 * lookup, value conversion, error codes and type information. The fixture gets a fresh interface
 * for each test and releases it before the base fixture shuts down. Well-formed calls go through
 * the shared dispatch helpers, while malformed ones use the fixture's own Invoke, which lets a
 * test pass any flags and argument list. Values are often put as one type and read back as another
 * to show that the control converts them.
 */
#include "tests/platform/afx/ole_fixture.h"

#include "platform/com/dispatch_call.h"

namespace {

class OleDispatchTest : public OleTest {
protected:
    void SetUp() override {
        OleTest::SetUp();
        m_dispatch = NewControl<IDispatch>(IID_IDispatch);
        ASSERT_NE(m_dispatch, nullptr);
    }
    void TearDown() override {
        // SetUp may have failed before it got an interface, and TearDown still runs then.
        if (m_dispatch != nullptr)
            m_dispatch->Release();
        OleTest::TearDown();
    }

    // Arguments must be given last to first, the order DISPPARAMS uses. The vector holds plain
    // bitwise copies of the variants, so strings stay owned by the caller's objects, which must
    // outlive the call.
    HRESULT Invoke(DISPID dispid, WORD flags, std::vector<VARIANT> reversedArgs, VARIANT* result,
                   UINT* argErr = nullptr, bool namedPut = false) {
        // A property put marks its new value as a named argument with this id. With namedPut
        // false, the value goes in as an ordinary positional argument.
        DISPID named = DISPID_PROPERTYPUT;
        DISPPARAMS params{reversedArgs.data(), namedPut ? &named : nullptr,
                          static_cast<UINT>(reversedArgs.size()), namedPut ? 1u : 0u};
        UINT err = 0;
        // Callers that do not ask for the failing argument's index still pass a valid place for
        // it.
        return m_dispatch->Invoke(dispid, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result,
                                  nullptr, argErr != nullptr ? argErr : &err);
    }

    IDispatch* m_dispatch = nullptr;
};

TEST_F(OleDispatchTest, NamesFindTheIdsOfTheMapEntriesWithoutRegardToCase) {
    struct Case {
        const char* name;
        HRESULT hr;
        DISPID id;
    };
    const Case cases[] = {
        {"Text", S_OK, DISPID_OLETEST_TEXT},
        {"NUMBER", S_OK, DISPID_OLETEST_NUMBER},
        {"port", S_OK, DISPID_OLETEST_PORT},
        {"jOiN", S_OK, DISPID_OLETEST_JOIN},
        {"Reset", S_OK, DISPID_OLETEST_RESET},
        {"AboutBox", S_OK, DISPID_ABOUTBOX},
        {"Missing", DISP_E_UNKNOWNNAME, DISPID_UNKNOWN},
        {"Tex", DISP_E_UNKNOWNNAME, DISPID_UNKNOWN},
    };
    for (const Case& c : cases) {
        // Starts at a value no case expects, so a failed lookup has to overwrite it with
        // DISPID_UNKNOWN. "Tex" shows that a prefix of a name does not match.
        DISPID id = 12345;
        EXPECT_EQ(DispatchGetID(m_dispatch, c.name, &id), c.hr) << c.name;
        EXPECT_EQ(id, c.id) << c.name;
    }
}

TEST_F(OleDispatchTest, PropertiesPutAndGetByIdWithConversionOfTheValue) {
    // The text "80" is stored as the number 80, so the read below yields VT_I4 and not a string.
    EXPECT_EQ(DispatchPropertyPut(m_dispatch, DISPID_OLETEST_PORT, Variant("80")), S_OK);
    Variant port;
    ASSERT_EQ(DispatchPropertyGet(m_dispatch, DISPID_OLETEST_PORT, &port), S_OK);
    EXPECT_EQ(port.vt, VT_I4);
    EXPECT_EQ(port.lVal, 80);

    EXPECT_EQ(DispatchPropertyPut(m_dispatch, DISPID_OLETEST_TEXT, Variant(42)), S_OK);
    Variant text;
    ASSERT_EQ(DispatchPropertyGet(m_dispatch, DISPID_OLETEST_TEXT, &text), S_OK);
    EXPECT_EQ(text.vt, VT_BSTR);
    EXPECT_EQ(text.Text(), "42");

    EXPECT_EQ(DispatchPropertyPut(m_dispatch, DISPID_OLETEST_NUMBER, Variant("-12")), S_OK);
    Variant number;
    ASSERT_EQ(DispatchPropertyGet(m_dispatch, DISPID_OLETEST_NUMBER, &number), S_OK);
    EXPECT_EQ(number.lVal, -12);

    // "eighty" has no numeric reading, unlike "-12" above, so the put is refused before it reaches
    // the stored value.
    EXPECT_EQ(DispatchPropertyPut(m_dispatch, DISPID_OLETEST_NUMBER, Variant("eighty")),
              DISP_E_TYPEMISMATCH);
    ASSERT_EQ(DispatchPropertyGet(m_dispatch, DISPID_OLETEST_NUMBER, &number), S_OK);
    EXPECT_EQ(number.lVal, -12) << "a value that cannot be converted changes nothing";
}

TEST_F(OleDispatchTest, MethodsConvertTheirArgumentsAndResult) {
    Variant prefix("n=");
    // Given as text on purpose: Join wants an integer here, and its result is text again, so "n="
    // and "5" give "n=5".
    Variant count("5");
    // DispatchMethod takes arguments first to last and only reads them.
    const VARIANT args[] = {prefix, count};
    Variant result;
    ASSERT_EQ(DispatchMethod(m_dispatch, DISPID_OLETEST_JOIN, args, 2, &result), S_OK);
    EXPECT_EQ(result.vt, VT_BSTR);
    EXPECT_EQ(result.Text(), "n=5");

    EXPECT_EQ(DispatchMethod(m_dispatch, DISPID_ABOUTBOX, nullptr, 0, nullptr), S_OK);
    EXPECT_EQ(m_probe->aboutBoxCalls, 1);
}

TEST_F(OleDispatchTest, WrongCallsAreRefused) {
    Variant result;
    Variant one(1);
    Variant word("x");
    UINT argErr = 99;
    EXPECT_EQ(Invoke(77, DISPATCH_PROPERTYGET, {}, &result), DISP_E_MEMBERNOTFOUND);
    // Text is a property and Reset, further down, is a method. An id that exists but is called as
    // the other kind counts as not found.
    EXPECT_EQ(Invoke(DISPID_OLETEST_TEXT, DISPATCH_METHOD, {}, &result), DISP_E_MEMBERNOTFOUND);
    // Reading Text takes no arguments, so a single extra one is an error.
    EXPECT_EQ(Invoke(DISPID_OLETEST_TEXT, DISPATCH_PROPERTYGET, {one}, &result),
              DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(Invoke(DISPID_OLETEST_TEXT, DISPATCH_PROPERTYPUT, {one}, nullptr),
              DISP_E_PARAMNOTFOUND)
        << "a put names its value";
    EXPECT_EQ(Invoke(DISPID_OLETEST_RESET, DISPATCH_PROPERTYGET, {}, &result),
              DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(Invoke(DISPID_OLETEST_JOIN, DISPATCH_METHOD, {one}, &result), DISP_E_BADPARAMCOUNT);
    // The count is the second argument, which comes first in reverse order.
    EXPECT_EQ(Invoke(DISPID_OLETEST_JOIN, DISPATCH_METHOD, {word, word}, &result, &argErr),
              DISP_E_TYPEMISMATCH);
    // Index 0 in the reversed list is the last argument, the count. The starting 99 shows that the
    // index was really written.
    EXPECT_EQ(argErr, 0u);
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    // The interface id parameter of Invoke is reserved and must be IID_NULL. This call goes to the
    // interface directly because the helper fills that in.
    EXPECT_EQ(m_dispatch->Invoke(DISPID_OLETEST_TEXT, kTestDispatchIID, 0, DISPATCH_PROPERTYGET,
                                 &none, &result, nullptr, nullptr),
              DISP_E_UNKNOWNINTERFACE);
}

TEST_F(OleDispatchTest, TheDispatchInterfaceIsDescribedByTheRegisteredTypeLibrary) {
    UINT count = 0;
    ASSERT_EQ(m_dispatch->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 1u);
    ITypeInfo* info = nullptr;
    ASSERT_EQ(m_dispatch->GetTypeInfo(0, 0x0409, &info), S_OK);
    BSTR name = nullptr;
    ASSERT_EQ(info->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(BstrToUtf8(name), "_DOleTest");
    // The caller owns each returned string, so it is freed before the next call puts another into
    // the same variable.
    SysFreeString(name);
    ASSERT_EQ(info->GetDocumentation(DISPID_OLETEST_JOIN, &name, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(BstrToUtf8(name), "Join");
    SysFreeString(name);
    info->Release();
    // A type information count of 1 makes 0 the only valid index.
    EXPECT_EQ(m_dispatch->GetTypeInfo(1, 0, &info), DISP_E_BADINDEX);

    // The dispatch interface's own id gives the same IDispatch.
    IDispatch* primary = As<IDispatch>(m_dispatch, kTestDispatchIID);
    EXPECT_EQ(primary, m_dispatch);
    primary->Release();
}

} // namespace
