// Graphics objects behind HGDIOBJ: brushes, pens, the stock objects, the system colours, and
// the calls that read and delete any object. Bitmaps are in bitmap.h, fonts in font.h.
#pragma once

#include "platform/sys/windef.h"

#include <cstddef>

// GetStockObject indexes, with the platform's numbers.
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int SYSTEM_FONT = 13;
constexpr int DEFAULT_GUI_FONT = 17;

// Brush styles (LOGBRUSH.lbStyle).
constexpr UINT BS_SOLID = 0;
constexpr UINT BS_NULL = 1;
constexpr UINT BS_HOLLOW = BS_NULL;

// Pen styles. Every visible pen draws solid; PS_INSIDEFRAME keeps a wide pen inside the figure,
// which is where every pen of this layer draws anyway.
constexpr int PS_SOLID = 0;
constexpr int PS_NULL = 5;
constexpr int PS_INSIDEFRAME = 6;

// System colour indexes for GetSysColor and GetSysColorBrush.
constexpr int COLOR_SCROLLBAR = 0;
constexpr int COLOR_BACKGROUND = 1;
constexpr int COLOR_ACTIVECAPTION = 2;
constexpr int COLOR_INACTIVECAPTION = 3;
constexpr int COLOR_MENU = 4;
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWFRAME = 6;
constexpr int COLOR_MENUTEXT = 7;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_CAPTIONTEXT = 9;
constexpr int COLOR_ACTIVEBORDER = 10;
constexpr int COLOR_INACTIVEBORDER = 11;
constexpr int COLOR_APPWORKSPACE = 12;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_BTNSHADOW = 16;
constexpr int COLOR_GRAYTEXT = 17;
constexpr int COLOR_BTNTEXT = 18;
constexpr int COLOR_INACTIVECAPTIONTEXT = 19;
constexpr int COLOR_BTNHIGHLIGHT = 20;
constexpr int COLOR_3DDKSHADOW = 21;
constexpr int COLOR_3DLIGHT = 22;
constexpr int COLOR_INFOTEXT = 23;
constexpr int COLOR_INFOBK = 24;
constexpr int COLOR_3DFACE = COLOR_BTNFACE;
constexpr int COLOR_3DSHADOW = COLOR_BTNSHADOW;
constexpr int COLOR_3DHIGHLIGHT = COLOR_BTNHIGHLIGHT;

constexpr COLORREF CLR_INVALID = 0xFFFFFFFFu;

// GetCurrentObject kinds.
constexpr UINT OBJ_PEN = 1;
constexpr UINT OBJ_BRUSH = 2;
constexpr UINT OBJ_FONT = 6;
constexpr UINT OBJ_BITMAP = 7;

struct LOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    uintptr_t lbHatch;
};

struct LOGPEN {
    UINT lopnStyle;
    POINT lopnWidth; // only x is used
    COLORREF lopnColor;
};

// A stock object, which lives as long as the process; null for an index this layer lacks.
HGDIOBJ GetStockObject(int index);

// A new solid brush, or null when it cannot be made.
HBRUSH CreateSolidBrush(COLORREF color);

// A new pen of the given style (PS_SOLID, PS_NULL, PS_INSIDEFRAME) and width (0 draws one pixel
// wide); null for another style or a negative width.
HPEN CreatePen(int style, int width, COLORREF color);

// Deletes an object. TRUE when it was deleted, and also for a stock object, which stays; FALSE
// for a handle that is not a live object or for an object still selected into a device context.
BOOL DeleteObject(HGDIOBJ object);

// Copies the object's description into buffer: BITMAP for a bitmap, LOGBRUSH, LOGPEN, LOGFONTA.
// Returns the bytes written; with a null buffer the size needed; 0 for an unknown handle or a
// buffer smaller than the description.
int GetObjectA(HGDIOBJ object, int bufferSize, LPVOID buffer);

// The colour of a system colour index; 0 for an index out of range.
COLORREF GetSysColor(int index);

// A brush of a system colour, owned by the system (DeleteObject ignores it); null out of range.
HBRUSH GetSysColorBrush(int index);
