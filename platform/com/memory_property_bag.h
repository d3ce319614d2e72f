// A property bag kept in memory: what a container fills from a page's <param> entries and
// hands to IPersistPropertyBag::Load, and what a control's Save writes into.
#pragma once

#include "platform/com/property_bag.h"

// S_OK with *ppBag a new, empty bag (one reference for the caller); E_OUTOFMEMORY, E_POINTER.
// Names compare without regard to ASCII case, as a page's parameter names do. Read answers in
// the kind asked for, converting with VariantChangeType; a failed conversion is also reported
// to the error log with the property's name. Write keeps a copy, replacing an earlier value
// under the same name.
HRESULT CreatePropertyBag(IPropertyBag** ppBag);
