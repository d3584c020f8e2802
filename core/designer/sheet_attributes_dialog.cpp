// The spreadsheet object's attribute dialog "XTABLEATTRIB": the sheet-wide settings shown in a grid
// of 22 rows (numbers in rows 1-8, on/off pictures in rows 9-22) and applied to the sheet on OK.
#include <algorithm>

#include "designer/sheet_dialog_state.h"
#include "designer/sheet_dialogs.h"
#include "model/task_state.h"
#include "pltdll/cell_type_record.h"
#include "pltdll/sheet_exports.h"
#include "win16.h"

using namespace plt;
using namespace plt::designer;

namespace {

// Lets the user edit a sheet's overall settings in a two-column grid, working on the attributes
// array of the shared SheetDialogState. Opening copies the sheet's values into the array and
// builds the grid from it. On/off rows are flipped in the array at once and redrawn, while number
// rows live in the grid's cells until OK. The OK callback must therefore run readGrid before
// applySettings, which writes the whole array to the sheet. The brush and two bitmaps made on
// opening are deleted on WM_DESTROY.
constexpr int kGrid = 266, kHelp = 121;
constexpr UINT kClickNotice = 1290, kKeyNotice = 1291, kShowHelp = WM_USER + 1, kToggleActive = WM_USER + 2;
constexpr int kFirstSwitch = 9;
// These values serve both as grid row numbers and as indexes into the attributes array, so both
// count from 1.
enum Row { kRows = 1, kCols, kFrozenRows, kFrozenCols, kDeleteRow, kDeleteCol, kInsertRow, kInsertCol };
constexpr SHORT kProtection = 0, kResize = 5, kSelectBlock = 6, kRedraw = 8;

const char* const kLabels[kAttributeRows] = {
    "Number of Rows:",   "Number of Col.:",   "Frozen Rows:",       "Frozen Col.:",     "Delete Row:",
    "Delete Col.:",      "Insert Row:",       "Insert Col.:",       "Show Row Titles:", "Show Col. Titles:",
    "Horz. Scroll Bar:", "Vert. Scroll Bar:", "Show Grid:",         "User Formulas:",   "Auto Calculation:",
    "Resize:",           "Select Block:",     "Restrict Rows:",     "Restrict Col.:",   "Protection:",
    "Lock All:",         "Arrow Exit Edit:"};
// The sheet option of each on/off row from row 9; -1 for "Lock All:", the lock of the whole sheet.
constexpr SHORT kRowOption[kAttributeRows - kFirstSwitch + 1] = {4, 3, 10, 11, 9, 12, 7, 5, 6, 1, 2, 0, -1, 19};
// Must stay the row whose entry in kRowOption is -1: 21 - 9 = 12, the thirteenth entry.
constexpr int kLockAllRow = 21;

// Valid for rows 9 to 22 only. Row 16 ("Resize:") reads kRowOption[7], which is 5.
SHORT optionOf(int row) { return kRowOption[row - kFirstSwitch]; }
// The value an on/off row's option takes when on.
BOOL onValue(int row) {
  // readSettings folds every nonzero option to 1, so the full on value has to be looked up again
  // when the setting is written.
  switch (optionOf(row)) {
    case kResize: return 3;
    case kSelectBlock: return 15;
    default: return 1;
  }
}

HWND grid(HWND dialog) { return GetDlgItem(dialog, kGrid); }

void readSettings(SheetDialogState& s) {
  long* a = s.attributes;
  a[kRows] = std::max<int>(SSGETMAXROWS(s.sheet), 1);
  a[kCols] = std::max<int>(SSGETMAXCOLS(s.sheet), 1);
  SHORT cols = 0, rows = 0;
  // The call hands back columns before rows, while the array keeps rows first.
  SSGETFREEZE(s.sheet, &cols, &rows);
  a[kFrozenRows] = rows;
  a[kFrozenCols] = cols;
  // Zero means no deletion or insertion. These rows are one-time actions, so they start empty at
  // each opening.
  for (int row = kDeleteRow; row <= kInsertCol; ++row) a[row] = 0;
  for (int row = kFirstSwitch; row <= kAttributeRows; ++row)
    a[row] = (row == kLockAllRow ? SSGETLOCK(s.sheet, -1, -1) : SSGETBOOL(s.sheet, optionOf(row))) != 0 ? 1 : 0;
}

// The range of each number row: the counts, then rows and columns of the sheet as it is.
void numberRange(const SheetDialogState& s, int row, LONG* min, LONG* max) {
  // With 50 rows and 8 columns, "Delete Row:" takes 0 to 50 and "Frozen Col.:" 0 to 8. setUpGrid
  // fixes these limits once, so they don't follow a count typed later.
  bool ofRows = row == kRows || row == kFrozenRows || row == kDeleteRow || row == kInsertRow;
  if (row == kRows || row == kCols) {
    *min = 1;
    *max = row == kRows ? 32000 : 500;
  } else {
    *min = 0;
    *max = ofRows ? s.attributes[kRows] : s.attributes[kCols];
  }
}

// Draws the array's value and changes no setting; the bitmaps must be loaded before the first
// call.
void showSwitch(HWND dialog, int row) {
  SheetDialogState& s = sheetDialogs();
  CellTypeRecord type{};
  HBITMAP picture = s.attributes[row] != 0 ? s.checkBitmap : s.uncheckBitmap;
  if (SSSETTYPEPICTUREHANDLE(grid(dialog), &type, 0x31, picture, 0, FALSE) != nullptr)
    SSSETCELLTYPE(grid(dialog), 2, static_cast<SHORT>(row), &type);
}

void showHelp(HWND dialog, int row) {
  if (row < 1 || row > kAttributeRows) return;
  int first = 1599 + row, second = 0;
  // Rows 18 to 20 have two help strings each, which shifts the numbers after them: row 17 gives
  // 1616, row 18 gives 1617 and 1618, row 20 gives 1621 and 1622, and row 21 goes on with 1623.
  if (row >= 18 && row <= 20) {
    first = 1617 + 2 * (row - 18);
    second = first + 1;
  } else if (row >= 21) {
    first = 1602 + row;
  }
  showHostString(dialog, kHelp, first, second);
}

void setUpGrid(HWND dialog) {
  SheetDialogState& s = sheetDialogs();
  HWND g = grid(dialog);
  SSSETBOOL(g, kRedraw, FALSE);
  SSSETMAXROWS(g, kAttributeRows);
  SSSETMAXCOLS(g, 2);
  SSSETCOLWIDTH(g, 1, 16);
  SSSETCOLWIDTH(g, 2, 7);
  SSSETDATA(g, 1, 0, "Attributes");
  SSSETDATA(g, 2, 0, "Setting");
  CellTypeRecord label{};
  SSSETTYPESTATICTEXT(g, &label, 0x81);
  SSSETCELLTYPERANGE(g, 1, 1, 1, kAttributeRows, &label);
  for (int row = 1; row <= kAttributeRows; ++row) SSSETDATA(g, 1, static_cast<SHORT>(row), kLabels[row - 1]);
  // The header row and the label column are locked; the settings in column 2 are left out.
  SSSETLOCKRANGE(g, 1, 0, 2, 0, TRUE);
  SSSETLOCKRANGE(g, 1, 1, 1, kAttributeRows, TRUE);
  SSSETBOOL(g, kProtection, TRUE);
  // Going by kRowOption and kLabels, option 4 is the row titles and option 10 the horizontal
  // scroll bar, both turned off for this grid.
  SSSETBOOL(g, 4, FALSE);
  SSSETBOOL(g, 10, FALSE);
  for (int row = kRows; row <= kInsertCol; ++row) {
    LONG min = 0, max = 0;
    numberRange(s, row, &min, &max);
    CellTypeRecord number{};
    if (SSSETTYPEINTEGER(g, &number, min, max) != nullptr) SSSETCELLTYPE(g, 2, static_cast<SHORT>(row), &number);
    SSSETINTEGER(g, 2, static_cast<SHORT>(row), s.attributes[row]);
  }
  for (int row = kFirstSwitch; row <= kAttributeRows; ++row) showSwitch(dialog, row);
  SSSETACTIVECELL(g, 2, 1);
  SSSETBOOL(g, kRedraw, TRUE);
  InvalidateRect(g, nullptr, TRUE);
}

// Clicks and the space bar both end here. Headers, labels and number rows fall out at the first
// test, and only the array changes, so the sheet is untouched until OK.
void toggle(HWND dialog, int col, int row) {
  if (col != 2 || row < kFirstSwitch || row > kAttributeRows) return;
  long& value = sheetDialogs().attributes[row];
  value = value != 0 ? 0 : 1;
  showSwitch(dialog, row);
}

int activeRow(HWND dialog) {
  SHORT col = 0, row = 0;
  SSGETACTIVECELL(grid(dialog), &col, &row);
  return row;
}

void readGrid(HWND dialog) {
  SheetDialogState& s = sheetDialogs();
  for (int row = kRows; row <= kInsertCol; ++row) {
    // Starting from 0 means a cell that yields no number counts as no action for the insert and
    // delete rows.
    LONG value = 0;
    SSGETINTEGER(grid(dialog), 2, static_cast<SHORT>(row), &value);
    s.attributes[row] = value;
  }
  s.attributes[kRows] = std::max<long>(s.attributes[kRows], 1);
  s.attributes[kCols] = std::max<long>(s.attributes[kCols], 1);
}

// The settings into the sheet, with its redraw off meanwhile.
void applySettings(const SheetDialogState& s) {
  HWND h = s.sheet;
  const long* a = s.attributes;
  BOOL redraw = SSGETBOOL(h, kRedraw);
  SSSETBOOL(h, kRedraw, FALSE);
  long rows = a[kRows], cols = a[kCols];
  SSSETMAXROWS(h, static_cast<SHORT>(rows));
  SSSETMAXCOLS(h, static_cast<SHORT>(cols));
  // The count grows before the insertion to make room for the new column. With 10 columns and an
  // insertion at 3, the maximum becomes 11 and then column 3 is inserted.
  if (a[kInsertCol] >= 1 && a[kInsertCol] <= 499) {
    SSSETMAXCOLS(h, static_cast<SHORT>(++cols));
    SSINSCOL(h, static_cast<SHORT>(a[kInsertCol]));
  }
  if (a[kInsertRow] >= 1 && a[kInsertRow] <= 31999) {
    SSSETMAXROWS(h, static_cast<SHORT>(++rows));
    SSINSROW(h, static_cast<SHORT>(a[kInsertRow]));
  }
  // Deletion comes after insertion, so its position is counted in the sheet as the insertion left
  // it.
  if (a[kDeleteCol] != 0) {
    SSDELCOL(h, static_cast<SHORT>(a[kDeleteCol]));
    --cols;
  }
  if (a[kDeleteRow] != 0) {
    SSDELROW(h, static_cast<SHORT>(a[kDeleteRow]));
    --rows;
  }
  // Deleting the only row or column would bring the count to 0, so both are kept at 1 or more.
  rows = std::max<long>(rows, 1);
  cols = std::max<long>(cols, 1);
  SSSETMAXROWS(h, static_cast<SHORT>(rows));
  SSSETMAXCOLS(h, static_cast<SHORT>(cols));
  // Frozen counts are cut to the final size, so they have to wait for the insertions and
  // deletions: 5 frozen rows in a sheet cut to 3 become 3.
  SSSETFREEZE(h, static_cast<SHORT>(std::min(a[kFrozenCols], cols)), static_cast<SHORT>(std::min(a[kFrozenRows], rows)));
  for (int row = kFirstSwitch; row <= kAttributeRows; ++row) {
    // Column and row -1 address the whole sheet, matching the SSGETLOCK call in readSettings.
    if (row == kLockAllRow) SSSETLOCK(h, -1, -1, a[row] != 0);
    else SSSETBOOL(h, optionOf(row), a[row] != 0 ? onValue(row) : FALSE);
  }
  // Redraw comes back only if it was on before, so a caller that had turned it off keeps it off.
  if (redraw) SSSETBOOL(h, kRedraw, TRUE);
}

void openDialog(HWND dialog) {
  SheetDialogState& s = sheetDialogs();
  s.greyBrush = CreateSolidBrush(0x00C0C0C0);
  HINSTANCE core = GetModuleHandle("PLT");
  s.checkBitmap = LoadBitmap(core, "CheckBmp");
  s.uncheckBitmap = LoadBitmap(core, "UnCheckBmp");
  // The order matters: setUpGrid draws the switches from the array and the bitmaps, so both must
  // be ready.
  readSettings(s);
  setUpGrid(dialog);
  showHelp(dialog, 1);
}

void closeDialog() {
  SheetDialogState& s = sheetDialogs();
  for (HGDIOBJ object : {static_cast<HGDIOBJ>(s.greyBrush), static_cast<HGDIOBJ>(s.checkBitmap),
                         static_cast<HGDIOBJ>(s.uncheckBitmap)})
    if (object != 0) DeleteObject(object);
  // Cleared handles keep a later call from deleting the same objects twice.
  s.greyBrush = 0;
  s.checkBitmap = s.uncheckBitmap = 0;
}

}  // namespace

PLT_API BOOL XTABLEATTRIBDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  PLT_ENTRY(FALSE);
  switch (message) {
    case WM_INITDIALOG: openDialog(dialog); return TRUE;
    case WM_DESTROY: closeDialog(); return FALSE;
    case WM_CTLCOLOR: return greyControlColour(wParam);
    case kClickNotice:
      if (wParam != kGrid) return FALSE;
      // The low word holds the column and the high word the row. The signed casts keep negative
      // positions negative, so the range checks in showHelp and toggle drop them.
      showHelp(dialog, static_cast<int16_t>(HIWORD(lParam)));
      toggle(dialog, static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam)));
      return FALSE;
    case kKeyNotice:
      if (wParam != kGrid) return FALSE;
      // Posting lets the grid finish with the key first. The handlers then ask for the active
      // cell, which by that time is the one the arrow or page key moved to.
      if (LOWORD(lParam) == VK_SPACE) PostMessage(dialog, kToggleActive, 0, 0);
      else if (LOWORD(lParam) == VK_PRIOR || LOWORD(lParam) == VK_NEXT || LOWORD(lParam) == VK_UP || LOWORD(lParam) == VK_DOWN)
        PostMessage(dialog, kShowHelp, 0, 0);
      return FALSE;
    case kShowHelp: showHelp(dialog, activeRow(dialog)); return TRUE;
    case kToggleActive: {
      SHORT col = 0, row = 0;
      SSGETACTIVECELL(grid(dialog), &col, &row);
      toggle(dialog, col, row);
      return TRUE;
    }
    case WM_COMMAND: return endOkOrCancel(dialog, wParam, [](HWND d) {
        readGrid(d);
        applySettings(sheetDialogs());
      });
    default: return FALSE;
  }
}
