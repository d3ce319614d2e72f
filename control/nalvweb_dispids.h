// The dispatch ids of the control's automation interface. The control's dispatch map gives them
// by the order of its entries; the type library and the tests name them from here.
#pragma once

#define DISPID_NALVWEB_STRIPADDR 1
#define DISPID_NALVWEB_IHTTPPORT 2
#define DISPID_NALVWEB_IHTTPPORTPROXY 3
#define DISPID_NALVWEB_STRIPADDRPROXY 4
#define DISPID_NALVWEB_STRUSERID 5
#define DISPID_NALVWEB_STRUSERPWD 6
#define DISPID_NALVWEB_ISVRID 7
