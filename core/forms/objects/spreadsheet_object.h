// The spreadsheet object (kind 560) of running forms and the designer's surface: a PLTDLL
// KXSpreadSheet child window made from the object's block and the sheet saved in the form file.
#pragma once

#include "model/form_record.h"
#include "win16.h"

// Creates the sheet window of the object `id` at the client rectangle of the form window: the
// block's window style, 10 x 10 cells, redraw off and the move on after an edit; the saved sheet
// is loaded (and the object's copy freed), or else the block's colours and font apply. Shown,
// raised and updated when `show` is set. 0 when the window cannot be made.
HWND XTABLECREATE(int x, int y, int width, int height, HWND formWindow, WORD show, WORD id);

namespace plt::forms {
// XTABLECREATE for an object of a form already locked (`object` null for an id that names no
// object: the sheet then has the default style and look).
HWND createSheetWindow(const ObjectSlot* object, int x, int y, int width, int height, HWND formWindow, WORD show,
                       WORD id);
}  // namespace plt::forms
// The subclass procedure of every sheet window of the task.
LRESULT XTABLENEWPROC(HWND sheet, UINT message, WPARAM wParam, LPARAM lParam);
namespace plt::forms {
// A sheet's notice to its form (1290 click, 1281 double click, 1288 change, wParam the object
// id) posts the object's event 1, 2 or 16 when its mask asks for it; false for other messages.
bool postSpreadsheetNoticeEvent(HWND formWindow, UINT message, WPARAM id);
}  // namespace plt::forms
