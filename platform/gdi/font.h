// Fonts made from a LOGFONTA: the face found through fontconfig (a face that is not installed
// falls back to fontconfig's match), sized and weighted as the description asks, and the metrics
// of the font selected into a device context.
#pragma once

#include "platform/sys/windef.h"

constexpr int LF_FACESIZE = 32;

// Weights.
constexpr LONG FW_DONTCARE = 0;
constexpr LONG FW_THIN = 100;
constexpr LONG FW_LIGHT = 300;
constexpr LONG FW_NORMAL = 400;
constexpr LONG FW_MEDIUM = 500;
constexpr LONG FW_SEMIBOLD = 600;
constexpr LONG FW_BOLD = 700;
constexpr LONG FW_HEAVY = 900;

constexpr BYTE ANSI_CHARSET = 0;
constexpr BYTE DEFAULT_CHARSET = 1;

// The platform's field layout. lfHeight > 0 is the cell height (ascent + descent) in pixels,
// lfHeight < 0 the character height, 0 a default size; lfWidth is the average character width,
// 0 for the face's own proportions. Escapement, orientation, underline, strike-out, character
// set, precision and quality are kept but do not change the rendering.
struct LOGFONTA {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    char lfFaceName[LF_FACESIZE];
};

struct TEXTMETRICA {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
};

// A font for the description, or null when no installed face can be opened.
HFONT CreateFontIndirectA(const LOGFONTA* description);

// The metrics of the font selected into the context. FALSE for an unknown context or a font
// that has no face.
BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* metrics);

// Copies the family name of the face behind the selected font (what fontconfig found, not
// necessarily the name asked for) into buffer, at most count - 1 bytes and a NUL; returns the
// bytes copied, or the size needed with a null buffer; 0 for an unknown context or no face.
int GetTextFaceA(HDC dc, int count, LPSTR buffer);
