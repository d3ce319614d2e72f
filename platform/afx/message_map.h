// Message maps: per-class tables of the messages a window class handles, each chained to its
// base class's table and searched in the order the entries are written. An entry holds a plain
// thunk that unpacks the message's arguments and calls the class's handler, so no member
// function pointers are cast.
#pragma once

#include "platform/afx/cpoint.h"
#include "platform/sys/windef.h"
#include "platform/win/controls.h"
#include "platform/win/keyboard.h"
#include "platform/win/messages.h"

#include <type_traits>

class CCmdTarget;
class CDC;

using LPCREATESTRUCT = CREATESTRUCTA*;
using LPDRAWITEMSTRUCT = DRAWITEMSTRUCT*;

// Calls the handler on self, which the map's owner class guarantees to be of its own type.
using AFX_PMSG = LRESULT (*)(CCmdTarget* self, WPARAM wParam, LPARAM lParam);

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;
    UINT nCode;   // WM_COMMAND: the notification code (high word of wParam); else 0
    UINT nID;     // WM_COMMAND: the control or command identifier (low word of wParam); else 0
    AFX_PMSG pfn; // null ends the table
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)(); // null for the root of the chain
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// Inside the class: the map accessors. Leaves the access at protected, as the framework does.
#define DECLARE_MESSAGE_MAP()                                                                      \
protected:                                                                                         \
    static const AFX_MSGMAP* GetThisMessageMap();                                                  \
    const AFX_MSGMAP* GetMessageMap() const override;

// The lambdas of the entries are written inside theClass::GetThisMessageMap, so they may call
// the class's protected handlers.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                     \
    const AFX_MSGMAP* theClass::GetMessageMap() const {                                            \
        return GetThisMessageMap();                                                                \
    }                                                                                              \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                                              \
        using ThisClass = theClass;                                                                \
        using TheBaseClass = baseClass;                                                            \
        static_assert(std::is_base_of_v<TheBaseClass, ThisClass>,                                  \
                      "a message map chains to a base class");                                     \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP()                                                                          \
    { 0, 0, 0, nullptr }                                                                           \
    }                                                                                              \
    ;                                                                                              \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]};  \
    return &messageMap;                                                                            \
    }

#define AFX_MSG_THIS_ static_cast<ThisClass*>(self)

#define AFX_POINT_LPARAM_(lParam) CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))

// int OnCreate(LPCREATESTRUCT); -1 fails the creation.
#define ON_WM_CREATE()                                                                             \
    {WM_CREATE, 0, 0, [](CCmdTarget* self, WPARAM, LPARAM lParam) -> LRESULT {                     \
         return AFX_MSG_THIS_->OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam));                 \
     }},

// void OnDestroy();
#define ON_WM_DESTROY()                                                                            \
    {WM_DESTROY, 0, 0, [](CCmdTarget* self, WPARAM, LPARAM) -> LRESULT {                           \
         AFX_MSG_THIS_->OnDestroy();                                                               \
         return 0;                                                                                 \
     }},

// void OnPaint();
#define ON_WM_PAINT()                                                                              \
    {WM_PAINT, 0, 0, [](CCmdTarget* self, WPARAM, LPARAM) -> LRESULT {                             \
         AFX_MSG_THIS_->OnPaint();                                                                 \
         return 0;                                                                                 \
     }},

// void OnTimer(UINT_PTR nIDEvent);
#define ON_WM_TIMER()                                                                              \
    {WM_TIMER, 0, 0, [](CCmdTarget* self, WPARAM wParam, LPARAM) -> LRESULT {                      \
         AFX_MSG_THIS_->OnTimer(static_cast<UINT_PTR>(wParam));                                    \
         return 0;                                                                                 \
     }},

// void OnMove(int x, int y);
#define ON_WM_MOVE()                                                                               \
    {WM_MOVE, 0, 0, [](CCmdTarget* self, WPARAM, LPARAM lParam) -> LRESULT {                       \
         AFX_MSG_THIS_->OnMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));                        \
         return 0;                                                                                 \
     }},

// void OnSize(UINT nType, int cx, int cy);
#define ON_WM_SIZE()                                                                               \
    {WM_SIZE, 0, 0, [](CCmdTarget* self, WPARAM wParam, LPARAM lParam) -> LRESULT {                \
         AFX_MSG_THIS_->OnSize(static_cast<UINT>(wParam), GET_X_LPARAM(lParam),                    \
                               GET_Y_LPARAM(lParam));                                              \
         return 0;                                                                                 \
     }},

// void OnMouseMove(UINT nFlags, CPoint point); the point in client coordinates.
#define ON_WM_MOUSEMOVE()                                                                          \
    {WM_MOUSEMOVE, 0, 0, [](CCmdTarget* self, WPARAM wParam, LPARAM lParam) -> LRESULT {           \
         AFX_MSG_THIS_->OnMouseMove(static_cast<UINT>(wParam), AFX_POINT_LPARAM_(lParam));         \
         return 0;                                                                                 \
     }},

// void OnLButtonDown(UINT nFlags, CPoint point);
#define ON_WM_LBUTTONDOWN()                                                                        \
    {WM_LBUTTONDOWN, 0, 0, [](CCmdTarget* self, WPARAM wParam, LPARAM lParam) -> LRESULT {         \
         AFX_MSG_THIS_->OnLButtonDown(static_cast<UINT>(wParam), AFX_POINT_LPARAM_(lParam));       \
         return 0;                                                                                 \
     }},

// void OnLButtonUp(UINT nFlags, CPoint point);
#define ON_WM_LBUTTONUP()                                                                          \
    {WM_LBUTTONUP, 0, 0, [](CCmdTarget* self, WPARAM wParam, LPARAM lParam) -> LRESULT {           \
         AFX_MSG_THIS_->OnLButtonUp(static_cast<UINT>(wParam), AFX_POINT_LPARAM_(lParam));         \
         return 0;                                                                                 \
     }},

// void OnLButtonDblClk(UINT nFlags, CPoint point);
#define ON_WM_LBUTTONDBLCLK()                                                                      \
    {WM_LBUTTONDBLCLK, 0, 0, [](CCmdTarget* self, WPARAM wParam, LPARAM lParam) -> LRESULT {       \
         AFX_MSG_THIS_->OnLButtonDblClk(static_cast<UINT>(wParam), AFX_POINT_LPARAM_(lParam));     \
         return 0;                                                                                 \
     }},

// BOOL OnEraseBkgnd(CDC* pDC); nonzero when the background was erased.
#define ON_WM_ERASEBKGND()                                                                         \
    {WM_ERASEBKGND, 0, 0, [](CCmdTarget* self, WPARAM wParam, LPARAM) -> LRESULT {                 \
         return AFX_MSG_THIS_->OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));       \
     }},

// void OnShowWindow(BOOL bShow, UINT nStatus);
#define ON_WM_SHOWWINDOW()                                                                         \
    {WM_SHOWWINDOW, 0, 0, [](CCmdTarget* self, WPARAM wParam, LPARAM lParam) -> LRESULT {          \
         AFX_MSG_THIS_->OnShowWindow(static_cast<BOOL>(wParam), static_cast<UINT>(lParam));        \
         return 0;                                                                                 \
     }},

// void OnKillFocus(CWnd* pNewWnd); pNewWnd is null when the focus goes to no framework window.
#define ON_WM_KILLFOCUS()                                                                          \
    {WM_KILLFOCUS, 0, 0, [](CCmdTarget* self, WPARAM wParam, LPARAM) -> LRESULT {                  \
         AFX_MSG_THIS_->OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)));             \
         return 0;                                                                                 \
     }},

// void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct); reached only when the
// control that asks is not a framework window that draws itself.
#define ON_WM_DRAWITEM()                                                                           \
    {WM_DRAWITEM, 0, 0, [](CCmdTarget* self, WPARAM wParam, LPARAM lParam) -> LRESULT {            \
         AFX_MSG_THIS_->OnDrawItem(static_cast<int>(wParam),                                       \
                                   reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));                    \
         return TRUE;                                                                              \
     }},

// LRESULT memberFxn(WPARAM, LPARAM); memberFxn is the handler's plain name.
#define ON_MESSAGE(message, memberFxn)                                                             \
    {static_cast<UINT>(message), 0, 0,                                                             \
     [](CCmdTarget* self, WPARAM wParam, LPARAM lParam) -> LRESULT {                               \
         return AFX_MSG_THIS_->memberFxn(wParam, lParam);                                          \
     }},

// void memberFxn(); for WM_COMMAND with that identifier and notification code 0.
#define ON_COMMAND(id, memberFxn)                                                                  \
    {WM_COMMAND, 0, static_cast<UINT>(id), [](CCmdTarget* self, WPARAM, LPARAM) -> LRESULT {       \
         AFX_MSG_THIS_->memberFxn();                                                               \
         return 0;                                                                                 \
     }},

// void memberFxn(); for the BN_CLICKED notification of the button with that identifier.
#define ON_BN_CLICKED(id, memberFxn)                                                               \
    {WM_COMMAND, BN_CLICKED, static_cast<UINT>(id),                                                \
     [](CCmdTarget* self, WPARAM, LPARAM) -> LRESULT {                                             \
         AFX_MSG_THIS_->memberFxn();                                                               \
         return 0;                                                                                 \
     }},
