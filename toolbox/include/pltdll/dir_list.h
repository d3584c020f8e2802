// The directory tree control kxDirList: one drive's directories (a DriveEntry tree) as an indented
// outline with drawn folders and connecting lines, expanded, collapsed, selected and marked by
// mouse and keys, sorted by a key of the style, and asked through private messages.
#pragma once

#include "wintypes.h"

// Style bits.
constexpr LONG kDirListCollapsed = 0x0001, kDirListOneLevel = 0x0002, kDirListOpenExpanded = 0x0004,
               kDirListSortDisk = 0x0008, kDirListSortName = 0x0010, kDirListSortDate = 0x0020,
               kDirListSortExtension = 0x0040, kDirListDescending = 0x0080, kDirListSortSize = 0x0100,
               kDirListMarks = 0x0200;

// Private messages (WM_USER + n).
constexpr UINT kDirListShowTree = 0x400, kDirListScan = 0x401, kDirListNode = 0x402, kDirListPath = 0x403,
               kDirListCount = 0x404, kDirListFind = 0x405, kDirListSetColours = 0x406, kDirListCommand = 0x407,
               kDirListGetColours = 0x408, kDirListSort = 0x409, kDirListDirection = 0x428, kDirListCurrentPath = 0x429,
               kDirListSelectPath = 0x42A, kDirListMarkAt = 0x42B, kDirListTree = 0x42C, kDirListCurrentNode = 0x42D;

// Notification codes.
constexpr WORD kDirListGotFocus = 10, kDirListLostFocus = 11, kDirListChanged = 12, kDirListDoubleClick = 13,
               kDirListMarkToggled = 14;

// Background, text, lines, folder shadow, folder face, folder outline; 0xFFFFFFFF the default.
struct DirListColors {
  COLORREF colours[6];
};

PLT_API SHORT REGISTERDIRLISTCLASS(HINSTANCE instance);
PLT_API LRESULT DIRLISTPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
PLT_API SHORT DIRLISTCOMPARE(LPCVOID a, LPCVOID b);
PLT_API void DRAWCHECKMARK(HDC dc, HPEN pen, COLORREF colour, int x, int y, int width, int height);
PLT_API void FILLPOLYGON(HDC dc, const POINT* points, int count, HBRUSH fill, HPEN outline);
