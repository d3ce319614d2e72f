// Where the control reports a <param> it could not take while it loads its properties: one
// line each on the stream given, naming the parameter but never showing its value, which may
// be a password.
#pragma once

#include "host/com_ptr.h"
#include "platform/com/error_log.h"

#include <atomic>
#include <ostream>

class ParamErrorLog final : public IErrorLog {
public:
    // A log writing to out, which must outlive it, with one reference for the caller.
    static ComPtr<ParamErrorLog> create(std::ostream& out);

    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;

    // S_OK once "nalvweb: the control cannot take <param> NAME: CODE" is written.
    HRESULT AddError(LPCOLESTR pszPropName, EXCEPINFO* pExcepInfo) override;

private:
    explicit ParamErrorLog(std::ostream& out) : out_(out) {}
    ~ParamErrorLog() = default;

    std::atomic<ULONG> refs_{1};
    std::ostream& out_;
};
