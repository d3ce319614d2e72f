#include "widgets/clock_display.h"

#include "res/resource.h"

#include <cstring>

BEGIN_MESSAGE_MAP(CClockDisplay, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_PAINT()
ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {

constexpr UINT_PTR kTimerId = 4369;
constexpr UINT kTimerPeriodMs = 1000;

constexpr COLORREF kBackground = RGB(50, 69, 148);
constexpr COLORREF kDateColour = RGB(251, 255, 191);
constexpr COLORREF kTimeColour = RGB(247, 255, 246);

// The date line is narrower than the window, so it is centred on x = 77.
constexpr RECT kDateRect{0, 0, 154, 18};
constexpr RECT kAmPmRect{12, 28, 38, 50};
constexpr RECT kTimeRect{42, 22, 136, 50};

std::tm ReadLocalTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

ClockTimeSource g_pfnTimeSource = &ReadLocalTime;

LOGFONTA ClockFont(LONG nHeight, LONG nWidth, LONG nWeight) {
    LOGFONTA description{};
    description.lfHeight = nHeight;
    description.lfWidth = nWidth;
    description.lfWeight = nWeight;
    std::strcpy(description.lfFaceName, "Tahoma");
    return description;
}

} // namespace

CClockDisplay::CClockDisplay() = default;

CClockDisplay::~CClockDisplay() = default;

ClockTimeSource CClockDisplay::SetTimeSource(ClockTimeSource pfnSource) {
    const ClockTimeSource pfnPrevious = g_pfnTimeSource;
    g_pfnTimeSource = pfnSource != nullptr ? pfnSource : &ReadLocalTime;
    return pfnPrevious;
}

int CClockDisplay::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // A font that cannot be made is left out; painting then keeps the font already selected.
    const LOGFONTA dateFont = ClockFont(20, 0, 600);
    const LOGFONTA timeFont = ClockFont(29, 11, 500);
    m_fontDate.CreateFontIndirect(&dateFont);
    m_fontAmPm.CreateFontIndirect(&dateFont);
    m_fontTime.CreateFontIndirect(&timeFont);
    SetTimer(kTimerId, kTimerPeriodMs, nullptr);
    // The first paint shows the time already, without waiting for the first tick.
    RefreshTexts();
    return 0;
}

void CClockDisplay::OnDestroy() {
    CWnd::OnDestroy();
    m_fontDate.DeleteObject();
    m_fontTime.DeleteObject();
    m_fontAmPm.DeleteObject();
}

void CClockDisplay::OnPaint() {
    CPaintDC dc(this);
    // The background mode stays opaque: each text sits on a cell of the background colour, and
    // outside the cells the panel's picture shows, since the clock erases nothing.
    const COLORREF crOldBk = dc.SetBkColor(kBackground);
    HGDIOBJ hOldFont = nullptr;
    if (m_fontDate.m_hObject != nullptr)
        hOldFont = dc.SelectObject(&m_fontDate);
    const COLORREF crOldText = dc.SetTextColor(kDateColour);
    RECT rcDate = kDateRect;
    dc.DrawText(m_strDate, m_strDate.GetLength(), &rcDate, DT_CENTER);

    dc.SetTextColor(kTimeColour);
    if (m_fontAmPm.m_hObject != nullptr)
        dc.SelectObject(&m_fontAmPm);
    RECT rcAmPm = kAmPmRect;
    dc.DrawText(m_strAmPm, m_strAmPm.GetLength(), &rcAmPm, DT_CENTER);
    if (m_fontTime.m_hObject != nullptr)
        dc.SelectObject(&m_fontTime);
    RECT rcTime = kTimeRect;
    dc.DrawText(m_strTime, m_strTime.GetLength(), &rcTime, DT_CENTER);

    dc.SetBkColor(crOldBk);
    dc.SetTextColor(crOldText);
    if (hOldFont != nullptr)
        dc.SelectObject(hOldFont);
}

void CClockDisplay::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == kTimerId)
        RefreshTexts();
    CWnd::OnTimer(nIDEvent);
}

void CClockDisplay::RefreshTexts() {
    // One reading for every field, so the date and the time agree also across midnight.
    const std::tm now = g_pfnTimeSource();
    CString strWeekday;
    strWeekday.LoadString(IDS_WEEKDAY_FIRST + now.tm_wday);
    m_strAmPm.LoadString(now.tm_hour < 12 ? IDS_AM : IDS_PM);
    m_strDate.Format("%04d. %02d. %02d. %s", now.tm_year + 1900, now.tm_mon + 1, now.tm_mday,
                     static_cast<const char*>(strWeekday));
    m_strTime.Format("%02d:%02d:%02d", now.tm_hour, now.tm_min, now.tm_sec);
    InvalidateRect(nullptr, TRUE);
}
