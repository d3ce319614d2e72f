// CClockDisplay: the panel's read-out of the local date with its weekday, the time of day and
// an AM/PM marker, refreshed once a second from a window timer.
#pragma once

#include "platform/afx/afxwin.h"

#include <ctime>

// Reads the clock once and gives the local calendar fields of that moment.
using ClockTimeSource = std::tm (*)();

class CClockDisplay : public CWnd {
public:
    CClockDisplay();
    ~CClockDisplay() override;

    // Replaces the clock the display reads (tests set any date and hour); null restores the
    // computer's local time. Returns the source used before.
    static ClockTimeSource SetTimeSource(ClockTimeSource pfnSource);

protected:
    // 0, or -1 when the base's creation fails.
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnPaint();
    void OnTimer(UINT_PTR nIDEvent);

    DECLARE_MESSAGE_MAP()

    CFont m_fontDate;
    CFont m_fontTime;
    CFont m_fontAmPm;
    CString m_strDate;
    CString m_strTime;
    CString m_strAmPm;

private:
    // Formats all three texts from one reading of the clock and repaints.
    void RefreshTexts();
};
