// The text list of a form's objects that the action command "OBJECTLIST" puts into a list object.
#pragma once

#include "wintypes.h"

// For every object of the window's form, or of the named form file when `formFile` is not empty,
// one line: name, TAB, kind name, TAB and, when it has an action, keyword, TAB, first argument,
// TAB, second argument; then CR LF. The text goes into the list object found by name or id.
// 1, or 0 when the list object is missing or the file cannot be read.
WORD OBJECTLISTTEXT(HWND formWindow, LPCSTR listNameOrId, LPCSTR formFile);
