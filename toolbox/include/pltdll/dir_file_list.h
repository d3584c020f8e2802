// The directory and file list pair kxDirFileList: a kxDirList and a kxFileList side by side with
// a splitter bar between them, the file list showing the files of the directory selected in the
// tree and the marks of both tied together.
#pragma once

#include "wintypes.h"

// Style bits.
constexpr LONG kDirFileSwapped = 0x0001, kDirFileUntied = 0x0002, kDirFileTreeCollapsed = 0x0004,
               kDirFileTreeOneLevel = 0x0008, kDirFileOpenExpanded = 0x0010, kDirFileNoPictures = 0x0020,
               kDirFileColumns = 0x0080, kDirFileSize = 0x0100, kDirFileDate = 0x0200, kDirFileTime = 0x0400,
               kDirFileAttributes = 0x0800, kDirFileMarks = 0x1000;

// Private messages beyond the children's, which the pair passes on.
constexpr UINT kDirFileGetSplit = 0x41E, kDirFileSetSplit = 0x41F;

// Notification codes of the pair's own.
constexpr WORD kDirFileGotFocus = 30, kDirFileLostFocus = 31, kDirFileSplitDragged = 32;

PLT_API SHORT REGISTERDIRFILELISTCLASS(HINSTANCE instance);
PLT_API LRESULT DIRFILEPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
