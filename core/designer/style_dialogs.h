// The border, text and data-field style dialogs of an object (or of the designer's defaults for
// new objects) and the window style dialog of the form. Templates 398, 397, 395 and "WSTYLE" come
// from the instance of the calling window.
#pragma once

#include <cstdint>

#include "wintypes.h"

// Each answers 1 when the user confirmed and the result was stored, 0 when cancelled or when the
// current object has no style block. With `defaults` (or without a current object) the dialog
// edits the designer's default frame pair and alignment.
WORD EDITFRAMESTYLE(HWND formWindow, bool defaults);
WORD EDITTEXTSTYLE(HWND formWindow, bool defaults);
WORD EDITDATAFIELDSTYLE(HWND formWindow, bool defaults);
// The form window's caption, place, size, border, kind, boxes, scroll bars and colour; 1 when
// changed.
WORD EDITFORMWINDOWSTYLE(HWND formWindow);

namespace plt::designer {

// The window style a form gets from the dialog's choices (border kind 0-3, system menu, and the
// kind, clip and scroll bar bits of the work style); see EDITFORMWINDOWSTYLE.
DWORD rebuiltWindowStyle(int borderKind, bool systemMenu, DWORD work);

}  // namespace plt::designer

PLT_API BOOL BORDERSTYLEDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
PLT_API BOOL TEXTSTYLEDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
PLT_API BOOL DATAFLDSTYLEPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
PLT_API BOOL WSTYLEDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
