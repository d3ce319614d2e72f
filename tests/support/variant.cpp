/*
 * Builds variants that hold a number, text or a boolean, and reads text back. The value
 * constructors delegate to the default one, so VariantInit runs before a type is set.
 */
#include "tests/support/variant.h"

#include "platform/com/bstr.h"

namespace nalvtest {

Variant::Variant(LONG value) : Variant() {
    vt = VT_I4;
    lVal = value;
}

Variant::Variant(const char* text) : Variant() {
    vt = VT_BSTR;
    bstrVal = BstrFromUtf8(text);
}

Variant Variant::Bool(bool value) {
    Variant v;
    v.vt = VT_BOOL;
    v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    return v;
}

std::string Variant::Text() const {
    return vt == VT_BSTR ? BstrToUtf8(bstrVal) : std::string();
}

} // namespace nalvtest
