// Identifiers of the two test modules' resources. Both modules use the same string identifier
// with different texts, so a lookup in the wrong module shows.
#pragma once

#define IDS_WHO 1
#define IDS_ONLY_IN_A 2
#define IDD_FORM 100
#define IDD_EMPTY_FORM 101
#define IDD_BAD_FORM 102
#define IDD_ABOUT 103
#define IDC_STATIC (-1)
#define IDC_TEXT 200
#define IDC_UNKNOWN 201
#define IDC_ICON 202
#define IDI_TEST 300
#define IDS_APP_TITLE 0xE000
