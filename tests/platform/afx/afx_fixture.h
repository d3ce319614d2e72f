// The tests' common ground: a headless display on the test thread, the two test modules'
// states (the first one current), a top-level framework window to hold children, and helpers
// that run the message loop and click.
#pragma once

#include "platform/afx/afxwin.h"
#include "platform/win/display.h"

#include <gtest/gtest.h>

extern AFX_MODULE_STATE g_moduleStateA;
extern AFX_MODULE_STATE g_moduleStateB;

class AfxTest : public ::testing::Test {
protected:
    static constexpr int kFrameWidth = 320;
    static constexpr int kFrameHeight = 240;

    void SetUp() override;
    void TearDown() override;

    // Handles every message waiting for this thread: posted ones, input, paints and due timers.
    static void Pump();
    // A client point of the window in screen coordinates.
    static POINT ScreenPoint(HWND hWnd, int x, int y);
    // Moves the pointer to a client point of the window and presses or releases the left
    // button there, handling what follows.
    static void MouseDown(HWND hWnd, int x, int y);
    static void MouseUp(HWND hWnd, int x, int y);
    // The colour the display shows at a client point (0x00RRGGBB), or 0xFFFFFFFF outside.
    static DWORD Pixel(HWND hWnd, int x, int y);

    // A visible popup in the framework's default class at (0, 0), kFrameWidth x kFrameHeight.
    CWnd m_frame;
};
