/*
 * Checks both ends of an automation call. The fixture tests drive an AdderObject through the
 * calling helpers, which pack values into a DISPPARAMS and pass on what Invoke returns. The
 * DispParamsTest cases build the DISPPARAMS by hand and give it to the functions a server uses to
 * find and convert its arguments, so the layout of the array is checked apart from the helpers.
 */
#include "tests/platform/com/adder_object.h"
#include "tests/platform/com/com_fixture.h"

#include "platform/com/disp_params.h"
#include "platform/com/dispatch_call.h"

namespace {

// Each test has a fresh object and holds its one reference. The destructor is private, so the
// object lives on the heap and goes through Release.
class DispatchCallTest : public ::testing::Test {
protected:
    void TearDown() override { object->Release(); }
    AdderObject* object = new AdderObject;
};

TEST_F(DispatchCallTest, PropertiesArePutAndReadBackById) {
    EXPECT_EQ(DispatchPropertyPut(object, DISPID_ADDER_TEXT, Variant("192.168.0.7")), S_OK);
    EXPECT_EQ(DispatchPropertyPut(object, DISPID_ADDER_NUMBER, Variant(8080)), S_OK);
    // A page's <param> text reaches a number property through conversion.
    EXPECT_EQ(DispatchPropertyPut(object, DISPID_ADDER_NUMBER, Variant(" 81 ")), S_OK);
    EXPECT_EQ(object->number(), 81);

    Variant text;
    ASSERT_EQ(DispatchPropertyGet(object, DISPID_ADDER_TEXT, &text), S_OK);
    ASSERT_EQ(text.vt, VT_BSTR);
    EXPECT_EQ(text.Text(), "192.168.0.7");
    Variant number("old value, cleared by the call");
    ASSERT_EQ(DispatchPropertyGet(object, DISPID_ADDER_NUMBER, &number), S_OK);
    ASSERT_EQ(number.vt, VT_I4);
    EXPECT_EQ(number.lVal, 81);
}

TEST_F(DispatchCallTest, MethodsTakeTheirArgumentsFirstToLast) {
    // A number and a text are mixed on purpose: "2" has to be converted before 40 + 2 gives 42.
    const Variant args[] = {Variant(40), Variant("2")};
    Variant result;
    ASSERT_EQ(DispatchMethod(object, DISPID_ADDER_ADD, args, 2, &result), S_OK);
    EXPECT_EQ(result.lVal, 42);
    // A call without arguments or a wanted result may pass null for both.
    EXPECT_EQ(DispatchMethod(object, DISPID_ABOUTBOX, nullptr, 0, nullptr), S_OK);
    EXPECT_EQ(object->aboutBoxCalls(), 1);
}

TEST_F(DispatchCallTest, FailuresComeBackFromInvoke) {
    Variant result;
    EXPECT_EQ(DispatchPropertyPut(object, 99, Variant(1)), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(DispatchPropertyGet(object, 99, &result), DISP_E_MEMBERNOTFOUND);
    // The id is known, but as a property, and calling it as a method is refused like an unknown
    // id.
    EXPECT_EQ(DispatchMethod(object, DISPID_ADDER_NUMBER, nullptr, 0, nullptr),
              DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(DispatchPropertyPut(object, DISPID_ADDER_NUMBER, Variant("eighty")),
              DISP_E_TYPEMISMATCH);
    const Variant one[] = {Variant(1)};
    EXPECT_EQ(DispatchMethod(object, DISPID_ADDER_ADD, one, 1, &result), DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(DispatchMethod(object, DISPID_ABOUTBOX, one, 1, nullptr), DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(DispatchPropertyPut(nullptr, 1, Variant(1)), E_POINTER);
    // None of the refused calls changed the number from its initial 0, the failed conversion of
    // "eighty" included.
    EXPECT_EQ(object->number(), 0);
}

TEST_F(DispatchCallTest, NamesAreLookedUp) {
    DISPID id = 0;
    EXPECT_EQ(DispatchGetID(object, "Add", &id), S_OK);
    EXPECT_EQ(id, DISPID_ADDER_ADD);
    EXPECT_EQ(DispatchGetID(object, "AboutBox", &id), S_OK);
    EXPECT_EQ(id, DISPID_ABOUTBOX);
    // The variable still holds the AboutBox id here, so the next check shows that a failed lookup
    // overwrites it.
    EXPECT_EQ(DispatchGetID(object, "Subtract", &id), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(id, DISPID_UNKNOWN);
}

// rgvarg holds the named arguments first, then the positional ones last to first.
TEST(DispParamsTest, ArgumentsAreFoundByPositionOrName) {
    // The array lends the values that the three Variants own.
    Variant named5(30), second("20"), first(10);
    VARIANT args[3] = {named5, second, first};
    DISPID named[] = {5};
    // Three arguments, one of them named. Position 0 is the last element, 10, and position 1 the
    // one before it, 20. Position 5 is found by name and gives 30. Position 2 fails: there are
    // only two positional arguments and none is named 2.
    DISPPARAMS params{args, named, 3, 1};
    struct Case {
        UINT position;
        HRESULT hr;
        LONG value;
    };
    for (const Case& c : {Case{0, S_OK, 10}, Case{1, S_OK, 20}, Case{5, S_OK, 30},
                          Case{2, DISP_E_PARAMNOTFOUND, 0}}) {
        Variant out;
        EXPECT_EQ(DispGetParam(&params, c.position, VT_I4, &out, nullptr), c.hr) << c.position;
        if (SUCCEEDED(c.hr)) {
            EXPECT_EQ(out.lVal, c.value) << c.position;
        }
    }

    Variant word("many");
    VARIANT one[] = {word};
    DISPPARAMS single{one, nullptr, 1, 0};
    Variant out;
    // A start value that is no index here, so the 0 checked below was written by the call.
    UINT argErr = 77;
    EXPECT_EQ(DispGetParam(&single, 0, VT_I4, &out, &argErr), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(argErr, 0u);
}

TEST(DispParamsTest, APutValueMustBeTheOneNamedArgument) {
    Variant value(3);
    // Two elements are present, but cArgs decides how many count; only the last case offers both.
    VARIANT args[] = {value, value};
    DISPID put[] = {DISPID_PROPERTYPUT};
    DISPID other[] = {1};
    Variant out;
    DISPPARAMS good{args, put, 1, 1};
    // The accepted value is also converted to the kind asked for, from the number 3 to the text
    // "3".
    EXPECT_EQ(DispGetPutValue(&good, VT_BSTR, &out, nullptr), S_OK);
    EXPECT_EQ(out.Text(), "3");
    DISPPARAMS unnamed{args, nullptr, 1, 0};
    EXPECT_EQ(DispGetPutValue(&unnamed, VT_I4, &out, nullptr), DISP_E_PARAMNOTFOUND);
    DISPPARAMS wrongName{args, other, 1, 1};
    EXPECT_EQ(DispGetPutValue(&wrongName, VT_I4, &out, nullptr), DISP_E_PARAMNOTFOUND);
    // The name is right, but the extra argument gives a count error instead of a missing
    // parameter.
    DISPPARAMS two{args, put, 2, 1};
    EXPECT_EQ(DispGetPutValue(&two, VT_I4, &out, nullptr), DISP_E_BADPARAMCOUNT);
}

} // namespace
