// The dialog manager: a dialog template of any module shown as a modal window without a dialog
// procedure of the caller's. DIALOGNEW makes it hidden (14 dialog units taller than its template),
// DIALOGSHOW shows it and runs a loop of its own until the dialog's Cancel command ends it.
#pragma once

#include "wintypes.h"

// The dialog window, or 0 when the template is missing or the dialog cannot be made.
PLT_API HWND DIALOGNEW(HWND owner, LPCSTR templateName, HINSTANCE instance);
// Runs the dialog modally and destroys it: the exit code of the WM_QUIT that ended the loop (0
// when its Cancel command did). A WM_QUIT posted by anyone else ends it too and is not seen again.
PLT_API SHORT DIALOGSHOW(HWND owner, HWND dialog);
// IDCANCEL hides the dialog and posts WM_QUIT(0); every message is answered 0.
PLT_API BOOL DLGMANAGERPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
