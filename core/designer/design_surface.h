// The design surface ("PlsForm"): shows the edited form and owns the mouse. It selects objects,
// builds group selections with Shift-clicks, creates objects by dragging with the current tool,
// moves and resizes them along snapped outlines, and opens the right-button menus whose commands
// go back to the command processor.
#pragma once

#include "wintypes.h"

// Mouse handling: 1 when the surface handled the event (an object control then does not see it).
LRESULT DESIGNMOUSEDOWN(HWND surface, UINT message, WPARAM keys, POINT point);
LRESULT DESIGNMOUSEMOVE(HWND surface, WPARAM keys, POINT point);
LRESULT DESIGNMOUSEUP(HWND surface, POINT point);
LRESULT DESIGNDOUBLECLICK(HWND surface, POINT point);
// The right-button menu of object `index` of `kind` (-1 and 500 for the background).
void SHOWOBJECTPOPUP(int index, WORD kind, POINT point, HWND surface);
// Adds or removes object `index` in the group selection at the end of the table; 0 when that
// removed the last member and with it the group selection.
WORD TOGGLEGROUPMEMBER(HGLOBAL form, int index);
// True when a member of the group at index is a data field.
BOOL GROUPHASDATAFIELD(HWND surface, int index);
// The object's line width and fill pattern, or the designer's defaults.
int OBJECTLINEWIDTH(HWND surface, int index);
int OBJECTFILLPATTERN(HWND surface, int index);
