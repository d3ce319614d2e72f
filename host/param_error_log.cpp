/*
 * Writes a control's complaint about a parameter to a borrowed stream, adding the error code when
 * an EXCEPINFO comes with it.
 */
#include "host/param_error_log.h"

#include "host/hresult_text.h"

#include <string>

ComPtr<ParamErrorLog> ParamErrorLog::create(std::ostream& out) {
    return ComPtr<ParamErrorLog>(new ParamErrorLog(out));
}

HRESULT ParamErrorLog::AddError(LPCOLESTR pszPropName, EXCEPINFO* pExcepInfo) {
    // A view cannot be built from a null pointer, so a missing name becomes empty text.
    const std::u16string_view wide = pszPropName != nullptr ? pszPropName : u"";
    BSTR name = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
    out_ << "nalvweb: the control cannot take <param> " << BstrToUtf8(name);
    SysFreeString(name);
    if (pExcepInfo != nullptr)
        out_ << ": " << hresult_text(pExcepInfo->scode);
    out_ << '\n';
    return S_OK;
}
