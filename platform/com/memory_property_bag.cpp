/*
 * Keeps named VARIANTs in a vector, searched linearly by Read and Write alike. The bag owns each
 * stored value: Write puts in a deep copy, Read hands out another copy or a conversion, and the
 * destructor clears what remains.
 */
#include "platform/com/memory_property_bag.h"

#include "platform/com/com_object.h"

#include <cctype>
#include <new>
#include <string>
#include <vector>

namespace {

class MemoryPropertyBag final : public ComObject<IPropertyBag, IID_IPropertyBag> {
public:
    HRESULT Read(LPCOLESTR pszPropName, VARIANT* pVar, IErrorLog* pErrorLog) override {
        if (pszPropName == nullptr || pVar == nullptr)
            return E_POINTER;
        const Entry* entry = Find(OleStrToUtf8(pszPropName));
        if (entry == nullptr)
            return E_INVALIDARG;
        // The caller's vt is an input here, so pVar must be initialised: VT_BSTR on entry turns a
        // stored number into a string, while VT_EMPTY takes the value as it is.
        const HRESULT hr = pVar->vt == VT_EMPTY
                               ? VariantCopy(pVar, &entry->value)
                               : VariantChangeType(pVar, &entry->value, 0, pVar->vt);
        if (FAILED(hr) && pErrorLog != nullptr) {
            EXCEPINFO info{};
            info.scode = hr;
            pErrorLog->AddError(pszPropName, &info);
        }
        return hr;
    }

    HRESULT Write(LPCOLESTR pszPropName, VARIANT* pVar) override {
        if (pszPropName == nullptr || pVar == nullptr)
            return E_POINTER;
        const std::string name = OleStrToUtf8(pszPropName);
        VARIANT copy;
        VariantInit(&copy);
        // Copied before the old entry is touched, so a failed copy leaves the earlier value in
        // place.
        const HRESULT hr = VariantCopy(&copy, pVar);
        if (FAILED(hr))
            return hr;
        if (Entry* entry = Find(name)) {
            VariantClear(&entry->value);
            entry->value = copy;
            return S_OK;
        }
        entries_.push_back(Entry{name, copy});
        return S_OK;
    }

private:
    // Has no destructor of its own, so the vector can move entries around without freeing values;
    // whoever drops or overwrites one must call VariantClear.
    struct Entry {
        std::string name;
        VARIANT value;
    };

    ~MemoryPropertyBag() {
        for (Entry& entry : entries_)
            VariantClear(&entry.value);
    }

    Entry* Find(const std::string& name) {
        for (Entry& entry : entries_) {
            if (OleNamesEqual(entry.name, name))
                return &entry;
        }
        return nullptr;
    }

    std::vector<Entry> entries_;
};

} // namespace

HRESULT CreatePropertyBag(IPropertyBag** ppBag) {
    if (ppBag == nullptr)
        return E_POINTER;
    *ppBag = new (std::nothrow) MemoryPropertyBag;
    return *ppBag != nullptr ? S_OK : E_OUTOFMEMORY;
}
