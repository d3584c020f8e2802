// The attributes dialog of one object of a form (its action, event mask, flags and shortcut) and
// the action choice dialog opened from it. Both templates, "ATTRIBUTS" and "COMLIST", and their
// label and help strings come from the designer host.
#pragma once

#include "wintypes.h"

// Runs "ATTRIBUTS" on object `index` of the form window's record; 1 when the user confirmed
// (record and action written back), 0 when cancelled.
WORD ATTRIBUTESDLG(HWND formWindow, int index);
// Runs "COMLIST" over the (disabled) attributes dialog; true when a keyword was chosen, which then
// stands in the dialog's keyword field.
bool CHOOSEACTIONCOMMAND(HWND attributesDialog);
// Shows the help of `keyword` in the action choice dialog, from the host strings 100 upward.
void SHOWACTIONHELP(HWND dialog, LPCSTR keyword);

PLT_API BOOL ATTRIBDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
PLT_API BOOL COMLISTDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
