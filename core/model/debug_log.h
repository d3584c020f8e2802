// The debug log of object names that are not found (the "Debug" setting of the designer host).
#pragma once

#include "wintypes.h"

constexpr WORD kLogUnknownObject = 1;  // an object name that no object has
constexpr WORD kLogSqlText = 2;        // a text of the SQL text builder

// Appends an entry to the debug log (host string 45 in the host program's directory). Writes only
// while edit mode and run mode are both on (a test run in the designer host): 0 then, or when the
// file cannot be opened; 1 otherwise (also when the "Debug" setting is off and nothing is written).
// The first entry of a task's life is preceded by a header line (host string 46 with the date and
// time texts).
WORD LOGUNKNOWNOBJECT(HWND formWindow, WORD type, LPCSTR text);
