/*
 * Writes named values to an in-memory property bag and reads them back under other spellings and
 * in other kinds. The type set in the Variant before a read chooses the kind of the result, and an
 * untouched Variant receives the value as stored. An error log that records its calls separates a
 * missing property from one that cannot be converted.
 */
#include "tests/platform/com/com_fixture.h"

#include "platform/com/memory_property_bag.h"

namespace {

// Lives on the test's stack, so the reference counts are fixed numbers and nothing is ever deleted
// through Release.
class RecordingLog final : public IErrorLog {
public:
    HRESULT QueryInterface(REFIID, void** ppvObject) override {
        *ppvObject = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    HRESULT AddError(LPCOLESTR pszPropName, EXCEPINFO* pExcepInfo) override {
        // BstrToUtf8 is given a BSTR, so the name is copied into one and freed after the
        // conversion.
        BSTR name = SysAllocString(pszPropName);
        names.push_back(BstrToUtf8(name));
        SysFreeString(name);
        codes.push_back(pExcepInfo->scode);
        return S_OK;
    }
    std::vector<std::string> names;
    std::vector<SCODE> codes;
};

class MemoryPropertyBagTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(CreatePropertyBag(&bag), S_OK); }
    // Zero shows that the test held the last reference.
    void TearDown() override { EXPECT_EQ(bag->Release(), 0u); }

    HRESULT Write(const char* name, const Variant& value) {
        BSTR wide = BstrFromUtf8(name);
        // A plain copy that borrows the text of value, since Write takes a pointer that is not
        // const. It is not cleared here, because the Variant still owns the text.
        VARIANT copy = value;
        const HRESULT hr = bag->Write(wide, &copy);
        SysFreeString(wide);
        return hr;
    }
    HRESULT Read(const char* name, Variant* value, IErrorLog* log = nullptr) {
        BSTR wide = BstrFromUtf8(name);
        const HRESULT hr = bag->Read(wide, value, log);
        SysFreeString(wide);
        return hr;
    }

    IPropertyBag* bag = nullptr;
};

TEST_F(MemoryPropertyBagTest, ParamTextIsReadInTheKindAskedFor) {
    {
        Variant port("8080");
        ASSERT_EQ(Write("iHttpPort", port), S_OK);
    } // the bag keeps its own copy
    Variant number;
    // Asks for a number, so the stored text "8080" is converted during the read.
    number.vt = VT_I4;
    ASSERT_EQ(Read("IHTTPPORT", &number), S_OK);
    EXPECT_EQ(number.vt, VT_I4);
    EXPECT_EQ(number.lVal, 8080);
    Variant asStored;
    ASSERT_EQ(Read("ihttpport", &asStored), S_OK);
    EXPECT_EQ(asStored.vt, VT_BSTR);
    EXPECT_EQ(asStored.Text(), "8080");

    // Another spelling reaches the same entry, and the new value replaces the kind as well as the
    // content.
    ASSERT_EQ(Write("IHTTPPORT", Variant(81)), S_OK);
    Variant replaced;
    ASSERT_EQ(Read("iHttpPort", &replaced), S_OK);
    EXPECT_EQ(replaced.vt, VT_I4);
    EXPECT_EQ(replaced.lVal, 81);
}

TEST_F(MemoryPropertyBagTest, MissingAndUnconvertibleValuesFail) {
    RecordingLog log;
    Variant value;
    EXPECT_EQ(Read("strIpAddr", &value, &log), E_INVALIDARG);
    EXPECT_TRUE(log.names.empty()) << "a missing property is left to its default, not an error";

    ASSERT_EQ(Write("iSvrID", Variant("first")), S_OK);
    // "first" is no number, so this read fails in the conversion and, unlike the missing name, is
    // logged.
    value.vt = VT_I4;
    EXPECT_EQ(Read("iSvrID", &value, &log), DISP_E_TYPEMISMATCH);
    ASSERT_EQ(log.names.size(), 1u);
    EXPECT_EQ(log.names[0], "iSvrID");
    EXPECT_EQ(log.codes[0], DISP_E_TYPEMISMATCH);
}

} // namespace
