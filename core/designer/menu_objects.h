// The menu item objects (kind 500) of the form on the design surface: the form's own event object
// "Main" and the objects that the entries of the form's menu take their command ids from.
#pragma once

#include "wintypes.h"

// The index of the menu item object named `name` (without regard to case), -1 when none.
int FINDMENUOBJECT(HWND formWindow, LPCSTR name);
// Appends a menu item object named `name` outside the visible form and stores the possibly moved
// record back into the window; its index, or a negative value when it could not be added.
int ADDMENUOBJECT(HWND formWindow, LPCSTR name);
