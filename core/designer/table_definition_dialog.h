// The table definition dialog "TABLEDEF": counts, row height, display options, scroll bars,
// caption, column titles, widths and colours of a table object, and its contents as text.
#pragma once

#include "wintypes.h"

// Edits the form window's current object, a table; 1 when OK changed it, 0 otherwise.
WORD TABLEDEFRUN(HWND formWindow);

namespace plt::designer {
// The index (0-15) of the colour of the 16 table colours nearest to `colour`.
int nearestTableColour(COLORREF colour);
}  // namespace plt::designer

PLT_API BOOL TABLEDEFPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
