// The input box's property dialogs (kind 550): "EDITLINE" sets the border, the input type, the
// maximum length, the decimals and the template; its button 118 opens "OptDlg", the field options
// (checking mode with its range or expression, help text, case conversion, starts disabled). Both
// edit copies of the object's 406-byte InputBoxProps.
#pragma once

#include "plt.h"
#include "wintypes.h"

// Edits the form window's current object (window word 2); 1 when confirmed (the block written
// back, made when missing, and the object's window destroyed so that the surface makes it again),
// 0 when cancelled.
WORD INPUTBOXPROPERTIESDLG(HWND formWindow);
PLT_API BOOL EDITLINEDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
PLT_API BOOL OPTDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
