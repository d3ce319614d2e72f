// The framework's window procedure and what surrounds it: the create hook that attaches an
// object to its window as the window is made, the message the thread is handling now (for
// CWnd::Default), and the pre-translation walk up the window tree.
#pragma once

#include "platform/win/messages.h"

class CWnd;

// The procedure of every framework window: finds the object and has AfxCallWndProc run it; a
// window without an object gets DefWindowProcA.
LRESULT AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);

// Runs the object's WindowProc in the module state the window was made in, keeping the message
// for Default. After WM_NCDESTROY the object is detached and, unless its creation is failing,
// PostNcDestroy is called; the object is not touched after that.
LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);

// Makes pWnd the object of the next window the calling thread creates. Unhook: TRUE when that
// window was not made, and forgets pWnd.
void AfxHookWindowCreate(CWnd* pWnd);
BOOL AfxUnhookWindowCreate();

// The message the calling thread's innermost framework window procedure is handling; a
// message of all zeros outside any.
const MSG* AfxGetCurrentMessage();

// The pre-translation walk: TRUE when the framework object of the message's window or of one
// of its ancestors took the message. Installed as the window system's hook by the first
// framework window.
BOOL AfxPreTranslateMessage(MSG* pMsg);
