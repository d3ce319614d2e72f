/*
 * Picks one argument out of an Invoke call's DISPPARAMS and converts it into the caller's VARIANT.
 * Both entry points check the argument counts first, then share ConvertArgument, which reports the
 * failing index.
 */
#include "platform/com/disp_params.h"

namespace {

HRESULT ConvertArgument(DISPPARAMS* params, UINT index, VARTYPE vt, VARIANT* out, UINT* argErr) {
    const HRESULT hr = VariantChangeType(out, &params->rgvarg[index], 0, vt);
    if (FAILED(hr) && argErr != nullptr)
        *argErr = index;
    return hr;
}

} // namespace

HRESULT DispGetParam(DISPPARAMS* pdispparams, UINT position, VARTYPE vtTarg, VARIANT* pvarResult,
                     UINT* puArgErr) {
    if (pdispparams == nullptr || pvarResult == nullptr)
        return E_INVALIDARG;
    // Without this check the unsigned subtraction below would wrap round to a huge positional
    // count.
    if (pdispparams->cNamedArgs > pdispparams->cArgs)
        return E_INVALIDARG;
    const UINT positional = pdispparams->cArgs - pdispparams->cNamedArgs;
    // Positional arguments are stored last to first, after the named ones: with cArgs 3 and one
    // named, position 0 is rgvarg[2] and position 1 is rgvarg[1].
    if (position < positional)
        return ConvertArgument(pdispparams, pdispparams->cArgs - 1 - position, vtTarg, pvarResult,
                               puArgErr);
    // Named arguments fill the front of rgvarg, in step with their ids, so i indexes both arrays.
    for (UINT i = 0; i < pdispparams->cNamedArgs; ++i) {
        if (pdispparams->rgdispidNamedArgs[i] == static_cast<DISPID>(position))
            return ConvertArgument(pdispparams, i, vtTarg, pvarResult, puArgErr);
    }
    return DISP_E_PARAMNOTFOUND;
}

HRESULT DispGetPutValue(DISPPARAMS* pdispparams, VARTYPE vtTarg, VARIANT* pvarResult,
                        UINT* puArgErr) {
    if (pdispparams == nullptr || pvarResult == nullptr)
        return E_INVALIDARG;
    if (pdispparams->cArgs != 1)
        return DISP_E_BADPARAMCOUNT;
    if (pdispparams->cNamedArgs != 1 || pdispparams->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT)
        return DISP_E_PARAMNOTFOUND;
    return ConvertArgument(pdispparams, 0, vtTarg, pvarResult, puArgErr);
}
