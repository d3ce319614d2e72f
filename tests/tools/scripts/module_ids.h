// Identifiers shared by the two test modules' scripts, so that the registry is seen to keep
// equal identifiers of different modules apart.
#pragma once

#define IDS_GREETING 7
#define IDS_ESCAPES 8
#define IDB_PICTURE 10
#define IDI_MARK 11
#define IDD_SAMPLE 12
#define IDC_STATIC (-1)
#define IDC_NAME 101
