// The designer's small dialogs: the About box, the colour dialog with its system colour choice,
// the scroll-bar object dialog and the panel dialog.
#pragma once

#include "wintypes.h"

// Runs "ABOUT" of the module owning the window; always 1.
PLT_API WORD _ABOUTDLGCALL(HWND window);
// The colour dialog over the colour slot of the designer state (0xFF000000 the system colour):
// 1 when confirmed (the slot holds the choice), 0 when cancelled (the slot is kept).
WORD CHOOSEDESIGNERCOLOR(HWND owner);
// The orientation and range of the surface's current object, a Scroll Bar; 1 when stored.
WORD SCROLLBARPROPERTIESDIALOG(HWND surface);
// Asks for the name of a new Panel object and makes it; 1 when confirmed.
WORD NEWPANELOBJECT(HWND surface);

PLT_API BOOL ABOUT(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
PLT_API BOOL SCROLLDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
PLT_API BOOL PANELDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
