// The tests' common ground: a headless display on the test thread, the two test modules'
// states (the first one current), a top-level framework window to hold children, and a press
// that follows its move at once.
#pragma once

#include "platform/afx/afxwin.h"
#include "platform/win/display.h"

#include "tests/support/display_test.h"

#include <gtest/gtest.h>

extern AFX_MODULE_STATE g_moduleStateA;
extern AFX_MODULE_STATE g_moduleStateB;

class AfxTest : public nalvtest::DisplayTest {
protected:
    static constexpr int kFrameWidth = 320;
    static constexpr int kFrameHeight = 240;

    void SetUp() override;
    void TearDown() override;

    // Moves the pointer to a client point of the window and presses the left button there at
    // once, with no message handled in between, then handles what follows.
    static void MouseDown(HWND hWnd, int x, int y);

    // A visible popup in the framework's default class at (0, 0), kFrameWidth x kFrameHeight.
    CWnd m_frame;
};
