// The identifiers of the test server module, read by its C++ code and by its type-library
// source alike.
#pragma once

#define COMTEST_LIBID_TEXT "8D1C4F0B-2E55-4B7A-9C61-3F0A7E2B5D11"
#define COMTEST_CLSID_TEXT "8D1C4F0B-2E55-4B7A-9C61-3F0A7E2B5D12"
#define COMTEST_DISPATCH_IID_TEXT "8D1C4F0B-2E55-4B7A-9C61-3F0A7E2B5D13"
#define COMTEST_EVENTS_IID_TEXT "8D1C4F0B-2E55-4B7A-9C61-3F0A7E2B5D14"
// A class the registry sends to the module, which does not serve it.
#define COMTEST_UNSERVED_CLSID_TEXT "8D1C4F0B-2E55-4B7A-9C61-3F0A7E2B5D15"

#define DISPID_ADDER_TEXT 1
#define DISPID_ADDER_NUMBER 2
#define DISPID_ADDER_ADD 3
