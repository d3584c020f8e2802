// The data field's property dialog "DATAFIELD" (kind 558): value type (text, integer, float,
// masked text, date, time) with its format, maximum length, decimals, typing rule and case, mask
// template, help text, checking mode with its expression, and the object's input-disabled flag,
// edited on a working copy of the field's record with a live sample of the chosen format.
#pragma once

#include "plt.h"
#include "wintypes.h"

// Edits the form window's current object (window word 2); 1 when OK changed it, 0 otherwise. A
// field without property block cannot be edited. On OK the form's mask list becomes the list the
// dialog used, the copy replaces the record, a change of type, length or format resets the value
// and the object's window (if any) goes.
WORD DATAFIELDRUN(HWND formWindow);
PLT_API BOOL DATAFIELDDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
