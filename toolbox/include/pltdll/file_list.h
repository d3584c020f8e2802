// The file list kxFileList: the files of one directory (a FileEntry table, scanned by the control
// or lent by a directory node) in an owner-drawn sorted list box with drawn pictures, optional
// size, date, time and attribute columns, wildcard filters and marks.
#pragma once

#include "wintypes.h"

// Style bits.
constexpr LONG kFileListSortDisk = 0x0001, kFileListSortName = 0x0002, kFileListSortDate = 0x0004,
               kFileListSortSize = 0x0008, kFileListSortExtension = 0x0010, kFileListDescending = 0x0020,
               kFileListNoPictures = 0x0040, kFileListColumns = 0x0100, kFileListSize = 0x0200, kFileListDate = 0x0400,
               kFileListTime = 0x0800, kFileListAttributes = 0x1000, kFileListMarks = 0x2000;
constexpr LONG kFileListColumnFlags = 0x1F80;

// Private messages (WM_USER + n).
constexpr UINT kFileListShowNode = 0x40A, kFileListScan = 0x40B, kFileListSetColumns = 0x40C, kFileListSort = 0x40D,
               kFileListDirection = 0x40E, kFileListSetColours = 0x40F, kFileListCount = 0x410, kFileListName = 0x411,
               kFileListFindName = 0x412, kFileListFilter = 0x413, kFileListGetColours = 0x414, kFileListMarked = 0x415,
               kFileListMarkAll = 0x416, kFileListSelectedName = 0x417, kFileListSelectName = 0x418,
               kFileListMarkOf = 0x419;

// Notification codes.
constexpr WORD kFileListGotFocus = 20, kFileListLostFocus = 21, kFileListChanged = 22, kFileListDoubleClick = 23,
               kFileListMarkToggled = 24;

// Background, text, (no use), program face, outline, title bar, document face, outline, corner.
struct FileListColors {
  COLORREF colours[9];
};

PLT_API SHORT REGISTERFILELISTCLASS(HINSTANCE instance);
PLT_API LRESULT FILELISTPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
PLT_API LRESULT FILELISTBOXPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
PLT_API BOOL MATCHFILEPATTERNS(LPCSTR fileName, LPCSTR patterns);
PLT_API BOOL MATCHWILDCARD(LPCSTR fileName, LPCSTR pattern);
PLT_API BOOL TOGGLEFILEMARK(HWND window);
PLT_API void FORMATFILEDATE(LPSTR buffer, WORD dosDate);
PLT_API void FORMATFILETIME(LPSTR buffer, WORD dosTime);
