// Form and object printing through the twips renderer: a whole form at its size on the screen on
// the default printer, in a job of its own with a modeless cancel box and the printer's bands;
// or one object into the job a script opened with PrintStart, at the job's current position.
#pragma once

#include "plt.h"

#include "wintypes.h"

// A printer context for WIN.INI's [windows] "device" (name, driver and port separated by commas,
// at most 64 characters); 0 when a part is missing.
HDC PRINTERDCFROMPROFILE();
// PRINTFORM and _PLPRINTOBJECT are exported: include/plt.h.
// The cancel box's dialog procedure: any command cancels and destroys the box.
PLT_API BOOL PRINTDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The form job's abort procedure (ABORTPROC is the layer's type name): runs the task's messages (the cancel box's first) while the job
// is not cancelled; FALSE once it is.
PLT_API BOOL FORMABORTPROC(HDC dc, int code);
// Draws the object (by name or id) into the print job at its current position, which then moves
// to the object's top-right corner. 1 when drawn; 0 without a job, for a name no object has and
// for the kinds that draw nothing.
WORD PRINTOBJECT(HWND formWindow, LPCSTR object);
