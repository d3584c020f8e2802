// The font and text colour choice of objects through the common font dialog, whose colour list
// gains one entry for the system text colour.
#pragma once

#include "gdi/types.h"
#include "wintypes.h"

// Runs the font dialog from the designer's default font (fromDefault) or from `font` (height in
// twips), with `colour` (0xFF000000 the system colour); on OK both get the choice and, with
// makeDefault, the font becomes the designer's default. 1 when confirmed, 0 when cancelled.
WORD CHOOSEOBJECTFONT(HWND owner, LOGFONT* font, COLORREF* colour, bool fromDefault, bool makeDefault);

PLT_API UINT PLTFONTHOOKPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
