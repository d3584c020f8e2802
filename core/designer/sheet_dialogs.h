// The spreadsheet object's design dialogs: the sheet-wide settings ("XTABLEATTRIB"), the cell type
// of a block of cells ("XTABLEDATA") and the four range dialogs it opens ("INTMINMAX",
// "FLOATMINMAX", "TIMEMINMAX", "DATEMINMAX"). The templates and the help strings 1600-1624 come
// from the designer host; whatever the dialogs set is held by the sheet window itself.
#pragma once

#include "wintypes.h"

// In edit mode only: the data dialog (dataFlag set) or the attribute dialog on the sheet window,
// over the selected block or else the active cell. 1.
PLT_API WORD XTABLEPROPERTIES(HWND owner, HWND sheet, WORD dataFlag);

PLT_API BOOL XTABLEATTRIBDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
PLT_API BOOL XTABLEDATADLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
PLT_API BOOL INTMINMAXDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
PLT_API BOOL FLOATMINMAXDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
PLT_API BOOL TIMEMINMAXDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
PLT_API BOOL DATEMINMAXDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Ends its dialog with 1 on OK and 0 on Cancel, and does nothing else.
PLT_API BOOL XTABLEDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
