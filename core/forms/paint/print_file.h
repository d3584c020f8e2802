// The exported procedures of PrintFile's job: the abort procedure and the cancel dialog's
// procedure (the host program's dialog "AbortDlg1": control 2 the Cancel button, control 400 the
// file's name).
#pragma once

#include "plt.h"

#include "wintypes.h"

// Runs the task's messages (the cancel dialog's first) while printing is not cancelled; TRUE to
// go on printing, FALSE once it is.
PLT_API BOOL ABORTPROC1(HDC dc, int code);
// The cancel dialog: the focus on Cancel and the file's name shown when it opens; any command
// cancels the printing (the job destroys the dialog).
PLT_API BOOL ABORTDLG1(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
