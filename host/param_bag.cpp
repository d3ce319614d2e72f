/*
 * Copies a page's parameters in order into a new property bag and hands it to the caller.
 */
#include "host/param_bag.h"

#include "host/host_error.h"
#include "host/hresult_text.h"
#include "platform/com/memory_property_bag.h"

ComPtr<IPropertyBag> make_param_bag(const std::vector<ObjectParam>& params) {
    ComPtr<IPropertyBag> bag;
    HRESULT hr = CreatePropertyBag(bag.put());
    if (FAILED(hr))
        throw HostError("cannot make the control's property bag: " + hresult_text(hr));
    for (const ObjectParam& param : params) {
        BSTR name = BstrFromUtf8(param.name);
        VARIANT value;
        VariantInit(&value);
        value.vt = VT_BSTR;
        value.bstrVal = BstrFromUtf8(param.value);
        // A null from either conversion counts as out of memory, and nothing is written.
        hr = name != nullptr && value.bstrVal != nullptr ? bag->Write(name, &value) : E_OUTOFMEMORY;
        // This frees the value's string, so both strings are released before the check below can
        // throw.
        VariantClear(&value);
        SysFreeString(name);
        if (FAILED(hr))
            throw HostError("cannot keep the <param> " + param.name + ": " + hresult_text(hr));
    }
    return bag;
}
