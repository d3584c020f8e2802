// USER: the scroll bars of a window (WS_HSCROLL / WS_VSCROLL), drawn in its non-client area.
// For SB_CTL the calls go to the scroll-bar control as the Windows 3.1 messages SBM_SETPOS
// (WM_USER+0), SBM_GETPOS (+1), SBM_SETRANGE (+2, wParam min, lParam max) and SBM_GETRANGE (+3,
// lParam pointing at two ints), which the scroll-bar control answers.
#pragma once

#include "messages.h"

#define SB_HORZ 0
#define SB_VERT 1
#define SB_CTL 2
#define SB_BOTH 3

#define SBM_SETPOS (WM_USER + 0)
#define SBM_GETPOS (WM_USER + 1)
#define SBM_SETRANGE (WM_USER + 2)
#define SBM_GETRANGE (WM_USER + 3)

// Answers the previous position; the position is kept within the range.
PLT_API int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw);
PLT_API int GetScrollPos(HWND hwnd, int bar);
// A range of 0, 0 hides a window scroll bar (WS_HSCROLL / WS_VSCROLL cleared, the frame recomputed).
PLT_API void SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw);
PLT_API void GetScrollRange(HWND hwnd, int bar, LPINT minPos, LPINT maxPos);
PLT_API void ShowScrollBar(HWND hwnd, int bar, BOOL show);
