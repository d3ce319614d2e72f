// Where the control reports a <param> it could not take while it loads its properties: one
// line each on the stream given, naming the parameter but never showing its value, which may
// be a password.
#pragma once

#include "host/com_ptr.h"
#include "platform/com/com_object.h"
#include "platform/com/error_log.h"

#include <ostream>

class ParamErrorLog final : public ComObject<IErrorLog, IID_IErrorLog> {
public:
    // A log writing to out, which must outlive it, with one reference for the caller.
    static ComPtr<ParamErrorLog> create(std::ostream& out);

    // S_OK once "nalvweb: the control cannot take <param> NAME: CODE" is written.
    HRESULT AddError(LPCOLESTR pszPropName, EXCEPINFO* pExcepInfo) override;

private:
    explicit ParamErrorLog(std::ostream& out) : out_(out) {}
    ~ParamErrorLog() = default;

    std::ostream& out_;
};
