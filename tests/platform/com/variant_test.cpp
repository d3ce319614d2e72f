/*
 * Exercises the Variant wrapper together with VariantChangeType, VariantCopy and VariantClear. A
 * table pairs a source value, flags and a target kind with the expected result code and value, and
 * one loop runs its rows against a destination that already holds a number. The other tests cover
 * source and destination being the same object, ownership of copied strings, the counting of
 * interface references, and the refusal of kinds outside the supported set.
 */
#include "tests/platform/com/com_fixture.h"

#include "platform/com/unknown.h"

#include <functional>

namespace {

// Counts its references, so that copies and clears can be seen.
class CountedUnknown final : public IUnknown {
public:
    HRESULT QueryInterface(REFIID, void** ppvObject) override {
        *ppvObject = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs; }
    // Reaching zero frees nothing: the test keeps the object on its stack and reads refs
    // afterwards.
    ULONG Release() override { return --refs; }
    // Starts at 1 for the test's own reference, so a balanced test ends at 1, not 0.
    ULONG refs = 1;
};

struct Conversion {
    const char* label;
    // A factory rather than a stored value, so that each row builds a fresh source inside the loop
    // and can also set the fields by hand.
    std::function<Variant()> make;
    USHORT flags;
    VARTYPE target;
    HRESULT hr;
    // On success: the number for I4 and BOOL, the text for BSTR.
    LONG number;
    const char* text;
};

// VARIANT_TRUE is -1, which is why true becomes the number -1 and the text "-1" unless
// VARIANT_ALPHABOOL asks for words. 2147483648 is one step above the 32-bit range and must report
// overflow rather than wrap to a negative number.
const Conversion kConversions[] = {
    {"text to number", [] { return Variant("42"); }, 0, VT_I4, S_OK, 42, nullptr},
    {"blanks and sign", [] { return Variant("  -17\t"); }, 0, VT_I4, S_OK, -17, nullptr},
    {"plus sign", [] { return Variant("+8080"); }, 0, VT_I4, S_OK, 8080, nullptr},
    {"smallest", [] { return Variant("-2147483648"); }, 0, VT_I4, S_OK, INT32_MIN, nullptr},
    {"largest", [] { return Variant("2147483647"); }, 0, VT_I4, S_OK, INT32_MAX, nullptr},
    {"one past largest", [] { return Variant("2147483648"); }, 0, VT_I4, DISP_E_OVERFLOW, 0,
     nullptr},
    {"very long number", [] { return Variant("99999999999999999999999999"); }, 0, VT_I4,
     DISP_E_OVERFLOW, 0, nullptr},
    {"not a number", [] { return Variant("80a"); }, 0, VT_I4, DISP_E_TYPEMISMATCH, 0, nullptr},
    {"empty text", [] { return Variant(""); }, 0, VT_I4, DISP_E_TYPEMISMATCH, 0, nullptr},
    {"sign alone", [] { return Variant("-"); }, 0, VT_I4, DISP_E_TYPEMISMATCH, 0, nullptr},
    {"null string",
     [] {
         // Set by hand to get a string kind with a null pointer, which must be refused as a number
         // just as empty text is.
         Variant v;
         v.vt = VT_BSTR;
         v.bstrVal = nullptr;
         return v;
     },
     0, VT_I4, DISP_E_TYPEMISMATCH, 0, nullptr},
    {"number to text", [] { return Variant(-8080); }, 0, VT_BSTR, S_OK, 0, "-8080"},
    {"empty to number", [] { return Variant(); }, 0, VT_I4, S_OK, 0, nullptr},
    {"empty to text", [] { return Variant(); }, 0, VT_BSTR, S_OK, 0, ""},
    {"true to number", [] { return Variant::Bool(true); }, 0, VT_I4, S_OK, -1, nullptr},
    {"number to bool", [] { return Variant(5); }, 0, VT_BOOL, S_OK, VARIANT_TRUE, nullptr},
    {"true to text", [] { return Variant::Bool(true); }, 0, VT_BSTR, S_OK, 0, "-1"},
    {"true to words", [] { return Variant::Bool(true); }, VARIANT_ALPHABOOL, VT_BSTR, S_OK, 0,
     "True"},
    {"false to words", [] { return Variant::Bool(false); }, VARIANT_ALPHABOOL, VT_BSTR, S_OK, 0,
     "False"},
    {"word to bool", [] { return Variant(" tRuE "); }, 0, VT_BOOL, S_OK, VARIANT_TRUE, nullptr},
    {"zero text to bool", [] { return Variant("0"); }, 0, VT_BOOL, S_OK, VARIANT_FALSE, nullptr},
    {"other word to bool", [] { return Variant("yes"); }, 0, VT_BOOL, DISP_E_TYPEMISMATCH, 0,
     nullptr},
    {"text to interface", [] { return Variant("1"); }, 0, VT_UNKNOWN, DISP_E_TYPEMISMATCH, 0,
     nullptr},
    {"unknown target kind", [] { return Variant(1); }, 0, 7, DISP_E_BADVARTYPE, 0, nullptr},
};

TEST(VariantTest, ChangeTypeConvertsAndReportsFailures) {
    for (const Conversion& c : kConversions) {
        SCOPED_TRACE(c.label);
        Variant source = c.make();
        // The destination starts with a recognisable number, so a failed conversion that clears or
        // half-writes it shows up below.
        Variant dest(999);
        EXPECT_EQ(VariantChangeType(&dest, &source, c.flags, c.target), c.hr);
        if (FAILED(c.hr)) {
            EXPECT_EQ(dest.vt, VT_I4) << "a failed conversion must leave the destination";
            EXPECT_EQ(dest.lVal, 999);
            continue;
        }
        // Stops the test on a wrong kind, because the checks below read the union member that
        // belongs to the target kind.
        ASSERT_EQ(dest.vt, c.target);
        if (c.target == VT_BSTR)
            EXPECT_EQ(dest.Text(), c.text);
        else if (c.target == VT_BOOL)
            EXPECT_EQ(dest.boolVal, c.number);
        else
            EXPECT_EQ(dest.lVal, c.number);
    }
}

TEST(VariantTest, ChangeTypeInPlaceReplacesTheValue) {
    Variant v("8000");
    // Source and destination are the same object, so the new value has to be worked out before the
    // old string is released.
    ASSERT_EQ(VariantChangeType(&v, &v, 0, VT_I4), S_OK);
    EXPECT_EQ(v.vt, VT_I4);
    EXPECT_EQ(v.lVal, 8000);
    ASSERT_EQ(VariantChangeType(&v, &v, 0, VT_BSTR), S_OK);
    EXPECT_EQ(v.Text(), "8000");
    Variant bad("x");
    EXPECT_EQ(VariantChangeType(&bad, &bad, 0, VT_I4), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(bad.Text(), "x");
}

TEST(VariantTest, CopyOwnsItsOwnStringWithEmbeddedZeros) {
    const OLECHAR units[] = {u'a', 0, u'b'};
    Variant source;
    source.vt = VT_BSTR;
    // The length is passed explicitly, so the zero in the middle counts as a character; code that
    // measured the text up to its first zero would copy only 'a'.
    source.bstrVal = SysAllocStringLen(units, 3);
    Variant copy(7);
    ASSERT_EQ(VariantCopy(&copy, &source), S_OK);
    ASSERT_EQ(copy.vt, VT_BSTR);
    // Different pointers prove that there are two allocations, so each Variant can free its own
    // string.
    EXPECT_NE(copy.bstrVal, source.bstrVal);
    ASSERT_EQ(SysStringLen(copy.bstrVal), 3u);
    EXPECT_EQ(copy.bstrVal[2], u'b');
    // Copying onto itself must not free the string before reading it.
    EXPECT_EQ(VariantCopy(&copy, &copy), S_OK);
    EXPECT_EQ(SysStringLen(copy.bstrVal), 3u);
}

TEST(VariantTest, InterfacesAreReferencedByCopiesAndReleasedByClear) {
    CountedUnknown object;
    Variant holder;
    holder.vt = VT_UNKNOWN;
    holder.punkVal = &object;
    // Pays for the reference that holder now owns, taking the count from 1 to 2; clearing holder
    // gives it back.
    object.AddRef();
    {
        Variant copy;
        ASSERT_EQ(VariantCopy(&copy, &holder), S_OK);
        EXPECT_EQ(object.refs, 3u);
        Variant same;
        ASSERT_EQ(VariantChangeType(&same, &holder, 0, VT_UNKNOWN), S_OK);
        EXPECT_EQ(object.refs, 4u);
    }
    // Leaving the block destroyed copy and same, and each released one reference: 4 goes back to
    // 2.
    EXPECT_EQ(object.refs, 2u);
    EXPECT_EQ(VariantClear(&holder), S_OK);
    EXPECT_EQ(holder.vt, VT_EMPTY);
    EXPECT_EQ(object.refs, 1u);
}

TEST(VariantTest, UnknownKindsAreRefusedUntouched) {
    // A plain VARIANT has no destructor, so nothing tries to clear the unsupported kind when the
    // test ends.
    VARIANT odd;
    VariantInit(&odd);
    odd.vt = 0x4003; // a by-reference integer, which this layer does not carry
    odd.lVal = 5;
    EXPECT_EQ(VariantClear(&odd), DISP_E_BADVARTYPE);
    EXPECT_EQ(odd.vt, 0x4003);
    Variant dest;
    EXPECT_EQ(VariantCopy(&dest, &odd), DISP_E_BADVARTYPE);
    EXPECT_EQ(VariantChangeType(&dest, &odd, 0, VT_I4), DISP_E_BADVARTYPE);
    EXPECT_EQ(dest.vt, VT_EMPTY);
}

} // namespace
