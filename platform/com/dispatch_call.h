// The calls a container makes on an automation object by dispatch id: put or get a property,
// call a method, and look a member's name up.
#pragma once

#include "platform/com/dispatch.h"

// Each call below returns E_POINTER for a null object and otherwise what Invoke or
// GetIDsOfNames returned. Exception details that a member reports are freed, not passed on.

// Sets property dispid to value, as one positional argument named DISPID_PROPERTYPUT.
HRESULT DispatchPropertyPut(IDispatch* pDispatch, DISPID dispid, const VARIANT& value);

// Reads property dispid into *pResult, which the caller has initialised; its old value is
// cleared first.
HRESULT DispatchPropertyGet(IDispatch* pDispatch, DISPID dispid, VARIANT* pResult);

// Calls method dispid with cArgs arguments given first to last; the result goes to *pResult
// (initialised by the caller, cleared first) when it is not null, else it is discarded.
HRESULT DispatchMethod(IDispatch* pDispatch, DISPID dispid, const VARIANT* pArgs, UINT cArgs,
                       VARIANT* pResult);

// The dispatch id of the member named name (UTF-8) in *pDispid; E_OUTOFMEMORY when the name
// cannot be converted.
HRESULT DispatchGetID(IDispatch* pDispatch, const char* name, DISPID* pDispid);
