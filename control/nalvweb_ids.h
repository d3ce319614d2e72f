// The fixed identifiers of the NALVWEB control module. Chosen once; never change them, since
// pages embed the control by its class id and registries keep them.
#pragma once

#include "platform/com/guid.h"

#define NALVWEB_CLSID_TEXT "5358F99A-5A03-468D-A486-85155ABD6D20"
#define NALVWEB_PROPPAGE_CLSID_TEXT "703B5940-E8B8-4F5F-A919-F520F0586EC0"
#define NALVWEB_TYPELIB_TEXT "F15F154C-CA26-4C24-A473-F2DD280FB9C1"
#define NALVWEB_DISPATCH_IID_TEXT "62606956-4E9E-48B6-BFF2-D9FFECFF1F00"
#define NALVWEB_EVENTS_IID_TEXT "2426FB8C-A470-4E26-BC40-AF08C9062BC1"

inline constexpr CLSID CLSID_NALVWEBCtrl = MakeGuid(NALVWEB_CLSID_TEXT);
inline constexpr CLSID CLSID_NALVWEBPropPage = MakeGuid(NALVWEB_PROPPAGE_CLSID_TEXT);
inline constexpr GUID LIBID_NALVWEBLib = MakeGuid(NALVWEB_TYPELIB_TEXT);
inline constexpr IID DIID__DNALVWEB = MakeGuid(NALVWEB_DISPATCH_IID_TEXT);
inline constexpr IID DIID__DNALVWEBEvents = MakeGuid(NALVWEB_EVENTS_IID_TEXT);

inline constexpr char NALVWEB_PROGID[] = "NALVWEB.NALVWEBCtrl.1";
inline constexpr char NALVWEB_PROPPAGE_PROGID[] = "NALVWEB.NALVWEBPropPage.1";
