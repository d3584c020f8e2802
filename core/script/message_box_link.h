// The message box as the script engine shows it, taken from the platform layer as soon as the
// layer exports one; until then nothing is shown and the answer is 0.
#pragma once

#include "wintypes.h"

namespace plt::script {
// MessageBox(owner, text, caption, style): the button pressed, 0 when no box could be shown.
int scriptMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style);
}  // namespace plt::script
