// The object list dialog "FIDS": every object of the form on the design surface, one line each
// with its position, name and kind, from which an object is selected on the surface, given its
// property dialog or deleted.
#pragma once

#include <string>

#include "wintypes.h"

// Runs "FIDS" over the surface; 1 when closed with its close button.
WORD OPENOBJECTLIST(HWND surface);
// Makes object `index` the surface's current object (menu items and panels are not selected); 0
// for an index outside the table.
WORD SELECTOBJECTONSURFACE(HWND surface, int index);
// Opens the object's property or attributes dialog by kind and rebuilds its line in the list;
// 0 for an index outside the table.
WORD OPENOBJECTPROPERTIES(HWND surface, int index, HWND dialog);

namespace plt::designer {
// The list line of object `index`: "%03d  %-22s\t" and the kind's name (a custom control's class
// when it has one, unless plainKind).
std::string objectListLine(HGLOBAL form, int index, bool plainKind);
// Removes a menu item or panel from the form at once: later records move up, what it owned is
// freed, and its id leaves every group's member list and its name the form's menu text.
void removeObjectDirectly(HWND surface, int index);
}  // namespace plt::designer

PLT_API BOOL FIDSDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
