// The arguments of an Invoke call, as an automation object's implementation reads them.
#pragma once

#include "platform/com/dispatch.h"

// S_OK with argument number position (0 for the first positional one, else the named one whose
// id is position) converted to vtTarg in *pvarResult, which the caller has initialised and which
// is cleared first. DISP_E_PARAMNOTFOUND when there is no such argument; the conversion's
// failure (DISP_E_TYPEMISMATCH, DISP_E_OVERFLOW) with the argument's index in rgvarg in
// *puArgErr when puArgErr is given.
HRESULT DispGetParam(DISPPARAMS* pdispparams, UINT position, VARTYPE vtTarg, VARIANT* pvarResult,
                     UINT* puArgErr);

// The value of a property put: S_OK with the single argument named DISPID_PROPERTYPUT converted
// to vtTarg in *pvarResult (initialised by the caller, cleared first); DISP_E_BADPARAMCOUNT
// unless there is exactly one argument; DISP_E_PARAMNOTFOUND when it is not named so; a
// conversion's failure as above, with 0 in *puArgErr.
HRESULT DispGetPutValue(DISPPARAMS* pdispparams, VARTYPE vtTarg, VARIANT* pvarResult,
                        UINT* puArgErr);
