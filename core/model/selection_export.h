// The designer's export of its selected objects: a form file holding only them, with copies of
// the form's script source and compiled library beside it, under a temporary name with the
// prefix "plt" (extensions ".plt", ".pls", ".plx").
//
// The selection of a designer form window: none when the window has no current object (window
// word 2); when the last slot is a group selection, its members and the group selection itself;
// otherwise the current object alone.
#pragma once

#include "wintypes.h"

namespace plt {
// Host strings of the export's messages.
constexpr UINT kStringLibraryOlder = 1625;
constexpr UINT kStringLibraryOldFormat = 1627;
constexpr UINT kStringLibraryMissing = 1628;
constexpr UINT kStringNoSelection = 1629;
}  // namespace plt

// Number of selected objects of the designer form window: 0 without a current object; the member
// count + 1 when the last slot is a group selection (0 when it has no members); else 1.
WORD SELECTIONCOUNT(HWND formWindow);
// True for the window's current object, for a group selection, and for a member of the group
// selection in the last slot.
BOOL ISOBJECTSELECTED(HWND formWindow, int index);
// Writes a form file of the selected objects, in table order, to `fileName` (at least 128 bytes;
// it receives the full path). The exported form keeps the source's last id, so that ids stay
// unique when objects are added to it, and its capacity is the slots written. 1 when written; 0
// without a selection (no file is made) or when the file cannot be created.
WORD WRITESELECTIONFORM(HWND formWindow, LPSTR fileName);
// The file command Export selection: the selection form, and, when the current form file has a
// script, its source and compiled library, under one temporary name. Shows the host's string 1629
// without a selection, 1628 when the library is missing, 1627 when it is of the old format, 1625
// when it is older than its source. 1 when everything was written.
WORD EXPORTSELECTION(HWND formWindow);
// True when the compiled library's header word at byte 8 (its version) is negative; false when it
// cannot be read.
BOOL ISNEWLIBRARY(LPCSTR libraryName);
// Copies the compiled library of the current form file (its name with the last four characters
// replaced by ".PLX") to `newFormName` with the same replacement. 1 when copied.
WORD COPYFORMLIBRARY(LPCSTR newFormName);
