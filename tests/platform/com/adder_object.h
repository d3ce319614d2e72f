// A small automation object for the tests: a text property, a number property, a method that
// adds two numbers to the number, and an About box that only counts how often it was asked for.
#pragma once

#include "platform/com/com_object.h"
#include "platform/com/dispatch.h"
#include "tests/platform/com/server/server_ids.h"

#include <string>

class AdderObject final : public ComObject<IDispatch, IID_IDispatch> {
public:
    // A new object with one reference; onRelease, when given, runs as the last one goes.
    explicit AdderObject(void (*onRelease)() = nullptr) : onRelease_(onRelease) {}

    HRESULT GetTypeInfoCount(UINT* pctinfo) override;
    HRESULT GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) override;
    HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid,
                          DISPID* rgDispId) override;
    HRESULT Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags,
                   DISPPARAMS* pDispParams, VARIANT* pVarResult, EXCEPINFO* pExcepInfo,
                   UINT* puArgErr) override;

    const std::string& text() const { return text_; }
    LONG number() const { return number_; }
    int aboutBoxCalls() const { return aboutBoxCalls_; }

private:
    ~AdderObject();

    HRESULT InvokeProperty(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                           UINT* argErr);
    HRESULT InvokeAdd(DISPPARAMS* params, VARIANT* result, UINT* argErr);

    void (*onRelease_)();
    std::string text_;
    LONG number_ = 0;
    int aboutBoxCalls_ = 0;
};
