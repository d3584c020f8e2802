// The property dialogs of the object kinds, chosen by kind.
#pragma once

#include "wintypes.h"

// The property dialog of the object at `index` (kind negative: its second page); 1 when the
// dialog was confirmed, 0 when cancelled or when the kind has none.
WORD OBJECTPROPERTIESDLG(int kind, HWND surface, HWND window, int index);
