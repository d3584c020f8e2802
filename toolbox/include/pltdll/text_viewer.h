// The text viewer KXViewText: read-only lines in a fixed-pitch font with centred title lines,
// fixed lines that scroll only sideways, frozen columns that never scroll sideways, colours for
// each part, search with a highlight, and a virtual mode whose lines the parent hands over one by
// one.
#pragma once

#include "wintypes.h"

// Style bits.
constexpr LONG kViewTextVirtual = 0x0001, kViewTextKeepHorizontalBar = 0x0002, kViewTextKeepVerticalBar = 0x0004;

// Private messages.
constexpr UINT VIEWTEXT_ADDLINE = 0x400, VIEWTEXT_RESET = 0x401, VIEWTEXT_DELETELINE = 0x402, VIEWTEXT_GETCOUNT = 0x403,
               VIEWTEXT_GETLINE = 0x404, VIEWTEXT_GETLINELENGTH = 0x405, VIEWTEXT_GETTOP = 0x406, VIEWTEXT_SELECT = 0x407,
               VIEWTEXT_INSERTLINE = 0x408, VIEWTEXT_RELAYOUT = 0x409, VIEWTEXT_FIND = 0x40A, VIEWTEXT_FINDNEXT = 0x40B,
               VIEWTEXT_SETFIXEDLINES = 0x40C, VIEWTEXT_SETCOLORS = 0x40D, VIEWTEXT_GETCOLORS = 0x40E,
               VIEWTEXT_SETTITLELINES = 0x40F, VIEWTEXT_SETFROZENCOLUMNS = 0x410, VIEWTEXT_SCROLLTO = 0x411;
// Asked of the viewer and then of its parent in virtual mode.
constexpr UINT VIEWTEXT_QUERYSIZE = 0x510, VIEWTEXT_GETLINEREQUEST = 0x511;

// Search flags.
constexpr WORD kFindIgnoreCase = 0x0002, kFindContinue = 0x0004, kFindFromFirstLine = 0x0008, kFindForward = 0x0020,
               kFindWholeWord = 0x0100;

// Background, text, title text, fixed-line text, frozen-column text, highlight text, highlight
// background; 0xFFFFFFFF for the default.
struct ViewTextColors {
  COLORREF colours[7];
};

// lParam of VIEWTEXT_GETLINEREQUEST: the line asked for and the buffer its text goes into.
struct VirtualLineRequest {
  WORD line;
  char* buffer;
};

PLT_API LRESULT VIEWPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
PLT_API SHORT REGISTERVIEWTEXTCLASS(HINSTANCE instance, LPCSTR className);
