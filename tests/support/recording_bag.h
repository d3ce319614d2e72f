// A page's params as a property bag that records what a control asks of it, for tests of how a
// control loads and saves its properties.
#pragma once

#include "platform/com/property_bag.h"

#include <map>
#include <string>
#include <vector>

namespace nalvtest {

// Keeps values by name, as text or number, and records every call in order: "Read NAME" and
// "Write NAME=VALUE". With answerAsStored it answers reads in the type it stores, whatever was
// asked, as a careless container would.
class RecordingBag : public IPropertyBag {
public:
    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT Read(LPCOLESTR pszPropName, VARIANT* pVar, IErrorLog* pErrorLog) override;
    HRESULT Write(LPCOLESTR pszPropName, VARIANT* pVar) override;

    void Set(const std::string& name, LONG value) { stored[name] = Stored{true, value, {}}; }
    void Set(const std::string& name, const std::string& text) {
        stored[name] = Stored{false, 0, text};
    }

    struct Stored {
        bool isNumber;
        LONG number;
        std::string text;
    };
    std::vector<std::string> calls;
    std::map<std::string, Stored> stored;
    bool answerAsStored = false;
};

} // namespace nalvtest
