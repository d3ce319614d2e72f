#include "host/hresult_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <utility>

using ::testing::HasSubstr;

namespace {

TEST(HresultText, EveryCodeThePlatformDefinesHasItsName) {
    const std::pair<HRESULT, const char*> codes[] = {
        {S_OK, "S_OK"},
        {S_FALSE, "S_FALSE"},
        {E_NOTIMPL, "E_NOTIMPL"},
        {E_NOINTERFACE, "E_NOINTERFACE"},
        {E_POINTER, "E_POINTER"},
        {E_ABORT, "E_ABORT"},
        {E_FAIL, "E_FAIL"},
        {E_UNEXPECTED, "E_UNEXPECTED"},
        {E_ACCESSDENIED, "E_ACCESSDENIED"},
        {E_HANDLE, "E_HANDLE"},
        {E_INVALIDARG, "E_INVALIDARG"},
        {E_OUTOFMEMORY, "E_OUTOFMEMORY"},
        {DISP_E_UNKNOWNINTERFACE, "DISP_E_UNKNOWNINTERFACE"},
        {DISP_E_MEMBERNOTFOUND, "DISP_E_MEMBERNOTFOUND"},
        {DISP_E_PARAMNOTFOUND, "DISP_E_PARAMNOTFOUND"},
        {DISP_E_TYPEMISMATCH, "DISP_E_TYPEMISMATCH"},
        {DISP_E_UNKNOWNNAME, "DISP_E_UNKNOWNNAME"},
        {DISP_E_NONAMEDARGS, "DISP_E_NONAMEDARGS"},
        {DISP_E_BADVARTYPE, "DISP_E_BADVARTYPE"},
        {DISP_E_EXCEPTION, "DISP_E_EXCEPTION"},
        {DISP_E_OVERFLOW, "DISP_E_OVERFLOW"},
        {DISP_E_BADINDEX, "DISP_E_BADINDEX"},
        {DISP_E_BADPARAMCOUNT, "DISP_E_BADPARAMCOUNT"},
        {DISP_E_PARAMNOTOPTIONAL, "DISP_E_PARAMNOTOPTIONAL"},
        {TYPE_E_INVDATAREAD, "TYPE_E_INVDATAREAD"},
        {TYPE_E_UNSUPFORMAT, "TYPE_E_UNSUPFORMAT"},
        {TYPE_E_REGISTRYACCESS, "TYPE_E_REGISTRYACCESS"},
        {TYPE_E_LIBNOTREGISTERED, "TYPE_E_LIBNOTREGISTERED"},
        {TYPE_E_ELEMENTNOTFOUND, "TYPE_E_ELEMENTNOTFOUND"},
        {TYPE_E_CANTLOADLIBRARY, "TYPE_E_CANTLOADLIBRARY"},
        {CLASS_E_NOAGGREGATION, "CLASS_E_NOAGGREGATION"},
        {CLASS_E_CLASSNOTAVAILABLE, "CLASS_E_CLASSNOTAVAILABLE"},
        {REGDB_E_READREGDB, "REGDB_E_READREGDB"},
        {REGDB_E_WRITEREGDB, "REGDB_E_WRITEREGDB"},
        {REGDB_E_CLASSNOTREG, "REGDB_E_CLASSNOTREG"},
        {CO_E_DLLNOTFOUND, "CO_E_DLLNOTFOUND"},
        {CO_E_ERRORINDLL, "CO_E_ERRORINDLL"},
        {SELFREG_E_TYPELIB, "SELFREG_E_TYPELIB"},
        {SELFREG_E_CLASS, "SELFREG_E_CLASS"},
        {OLE_E_NOTRUNNING, "OLE_E_NOTRUNNING"},
        {OLEOBJ_E_NOVERBS, "OLEOBJ_E_NOVERBS"},
        {OLEOBJ_E_INVALIDVERB, "OLEOBJ_E_INVALIDVERB"},
        {DV_E_LINDEX, "DV_E_LINDEX"},
        {DV_E_DVASPECT, "DV_E_DVASPECT"},
        {STG_E_INVALIDFUNCTION, "STG_E_INVALIDFUNCTION"},
        {STG_E_INVALIDPOINTER, "STG_E_INVALIDPOINTER"},
        {STG_E_MEDIUMFULL, "STG_E_MEDIUMFULL"},
        {STG_E_READFAULT, "STG_E_READFAULT"},
        {HRESULT_FROM_WIN32(127), "ERROR_PROC_NOT_FOUND"},
    };
    for (const auto& [hr, name] : codes)
        EXPECT_THAT(hresult_text(hr), HasSubstr(std::string(" (") + name + ": ")) << name;
    EXPECT_EQ(hresult_text(DISP_E_OVERFLOW),
              "0x8002000a (DISP_E_OVERFLOW: the value is out of range)");
}

TEST(HresultText, ACodeWithoutANameSaysWhatKindItIs) {
    EXPECT_EQ(hresult_text(HRESULT_FROM_WIN32(4660)),
              "0x80071234 (a failure of the system, error 4660)");
    EXPECT_EQ(hresult_text(static_cast<HRESULT>(0x8004abcdu)),
              "0x8004abcd (a failure of facility 4, code 43981)");
    EXPECT_EQ(hresult_text(2), "0x00000002 (a success code of facility 0, code 2)");
}

} // namespace
