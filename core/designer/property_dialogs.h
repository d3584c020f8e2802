// The property dialogs of the object kinds, chosen by kind.
#pragma once

#include "wintypes.h"

// The property dialog of the object at `index` (kind negative: its second page); 1 when the
// dialog was confirmed, 0 when cancelled or when the kind has none. Each dialog edits a copy of
// the object's 105-byte block (the kind's defaults without one); on OK the copy is written back,
// the window style rebuilt from the choices and the object's window destroyed, so that the design
// surface creates it again.
WORD OBJECTPROPERTIESDLG(int kind, HWND surface, HWND window, int index);
namespace plt::designer {
// True for the kinds whose property dialog OBJECTPROPERTIESDLG opens: the windowed kinds and the
// data field.
bool hasPropertyDialog(WORD kind);
// The control's current text becomes the object's data text (an empty one only with `evenEmpty`),
// so that it outlives the window.
void keepCurrentText(HWND surface, int index, bool evenEmpty);
// Destroys the object's window and clears its slot, so that the design surface makes it again.
void destroyWindowOf(HWND surface, int index);
}  // namespace plt::designer

// The object's items (or a table's contents) in the multi-line editor "EDITPOP"; 1 on OK, when
// the object's data becomes the edited text (a table's line index is dropped).
WORD EDITLISTITEMSDLG(HWND formWindow, int index);

PLT_API BOOL BUTDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
PLT_API BOOL COMBODLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
PLT_API BOOL LISTBDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
PLT_API BOOL OPTLDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
PLT_API BOOL EDITDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
