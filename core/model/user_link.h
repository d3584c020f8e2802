// USER services that the platform layer does not offer yet (the message box and the dialog base
// units come with its dialog manager). They are taken from the layer as soon as it exports them.
#pragma once

#include "wintypes.h"

namespace plt {
// MessageBox with an OK button; nothing is shown (result 0) while the layer has no message box.
int messageBoxOk(HWND owner, LPCSTR text, LPCSTR caption);
// MessageBox of any type (MB_ values); 0 while the layer has no message box.
int messageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
// GetDialogBaseUnits: MAKELONG(average character width, character height) of the system font.
DWORD dialogBaseUnits();
}  // namespace plt
