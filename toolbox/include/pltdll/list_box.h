// The library's own list box ("KXListBox", "KxProListBox"): most of the standard list box
// messages of the platform's list box, over an item table of 8-byte entries (at most 8,000 items)
// and a segmented text heap, with single, multiple and extended selection, fixed-height owner-drawn
// items, tab stops, a horizontal extent, type-ahead by first letter and a directory listing.
// Notifications are posted to the parent as WM_COMMAND when the style has LBS_NOTIFY.
#pragma once

#include "wintypes.h"

// The list's own messages.
constexpr UINT LISTBOX_SETMULTIPLESEL = 0x0421;  // WM_USER+33
constexpr UINT LISTBOX_GETTEXTWIDTH = 0x0422;    // WM_USER+34
constexpr UINT LISTBOX_GETDBLCLKPOS = 0x0423;    // WM_USER+35
constexpr UINT LISTBOX_GETDBLCLKITEM = 0x0424;   // WM_USER+36

// The list's own notification codes.
constexpr WORD LISTBOXN_ENTER = 31;
constexpr WORD LISTBOXN_SCROLL = 1000;
constexpr WORD LISTBOXN_RDBLCLK = 1001;
constexpr WORD LISTBOXN_MDBLCLK = 1002;

// The most items one list holds: its item table stays within one 64 KB block.
constexpr UINT kListBoxMostItems = 8000;

PLT_API LRESULT BRENNICKLISTWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// What GrayString hands to BNCLISTGRAYSTRING for one item of a disabled list.
struct GrayStringBlock {
  HFONT font;  // 0: the context's font
  HBRUSH brush;
  LPCSTR text;
  RECT rect;  // left is the text origin; the line's top and bottom; right the client width
  BYTE tabs;  // LBS_USETABSTOPS
  WORD tabSpacing;
};
PLT_API BOOL BNCLISTGRAYSTRING(HDC dc, LPARAM block, int count);
