// USER: the multiple-document interface. A frame window holds an MDICLIENT window (created with a
// CLIENTCREATESTRUCT) whose children are the documents; the client answers the WM_MDI messages,
// keeps the window menu (one "&n Title" item per child, ids from idFirstChild, the active one
// checked) and arranges the children.
//
// Packings (Windows 3.x): WM_MDIACTIVATE to a child has wParam TRUE when it is activated and
// lParam MAKELONG(activated, deactivated); WM_MDIGETACTIVE answers MAKELONG(active, maximised);
// WM_MDISETMENU takes lParam MAKELONG(frame menu, window menu) and answers the old frame menu;
// WM_MDINEXT takes wParam the child (0: the active one) and lParam 0 for the next, else the previous.
#pragma once

#include "messages.h"

#define MDITILE_VERTICAL 0x0000
#define MDITILE_HORIZONTAL 0x0001
#define MDITILE_SKIPDISABLED 0x0002
#define MDIS_ALLCHILDSTYLES 0x0001

struct CLIENTCREATESTRUCT {
  HMENU hWindowMenu;
  UINT idFirstChild;
};

// lParam of WM_MDICREATE; the child's CREATESTRUCT lpCreateParams points to it.
struct MDICREATESTRUCT {
  LPCSTR szClass;
  LPCSTR szTitle;
  HINSTANCE hOwner;
  int16_t x;
  int16_t y;
  int16_t cx;
  int16_t cy;
  LONG style;
  LPARAM lParam;
};
typedef MDICREATESTRUCT* LPMDICREATESTRUCT;

// The frame's default procedure: WM_COMMAND of a window-menu item activates that child, WM_SIZE
// fills the frame's client area with the MDI client, WM_SETFOCUS goes to the client.
PLT_API LRESULT DefFrameProc(HWND frame, HWND client, UINT message, WPARAM wParam, LPARAM lParam);
// The children's default procedure: activation through the client, maximising inside it, WM_CLOSE
// as WM_MDIDESTROY, the window menu kept up to date with the title.
PLT_API LRESULT DefMDIChildProc(HWND child, UINT message, WPARAM wParam, LPARAM lParam);
// Ctrl+F4 closes the active child, Ctrl+F6 (Shift: backwards) moves to the next one. TRUE when used.
PLT_API BOOL TranslateMDISysAccel(HWND client, LPMSG msg);
