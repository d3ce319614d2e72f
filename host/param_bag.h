// The property bag a page's <param> elements make for the control it embeds, as a browser
// hands them to IPersistPropertyBag::Load.
#pragma once

#include "host/com_ptr.h"
#include "host/page_parser.h"
#include "platform/com/property_bag.h"

#include <vector>

// A bag holding each parameter as VT_BSTR text under its name, which the bag compares without
// regard to case; a later parameter of the same name replaces an earlier one. Throws HostError
// when the bag cannot be made or filled.
ComPtr<IPropertyBag> make_param_bag(const std::vector<ObjectParam>& params);
