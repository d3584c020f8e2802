// The player's File, Print: the current running form printed on the default printer.
#pragma once

#include "wintypes.h"

// The current form: the active window when it is a running form (of the class the host names in
// its string 22), else the first running form; 0 when no form runs.
HWND currentRunningForm(HINSTANCE host);
// Prints the current form through the core library with the host's cancel box; the core's answer
// (0 printed, 1 not), 1 when no form runs.
WORD printCurrentForm(HINSTANCE host, HWND mainWindow);
