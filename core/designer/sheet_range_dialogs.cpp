// The range dialogs of the spreadsheet data dialog: minimum (129) and maximum (130) of an integer,
// float, time or date cell, in the typed edits of their kind.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "designer/sheet_cell_type_settings.h"
#include "designer/sheet_dialog_state.h"
#include "designer/sheet_dialogs.h"
#include "model/task_state.h"
#include "pltdll/cell_type_record.h"
#include "pltdll/typed_edits.h"
#include "win16.h"

using namespace plt;
using namespace plt::designer;

namespace {

// Edits the minimum and maximum held in the shared CellTypeSettings, with one modal dialog per
// numeric, time or date type. runRangeDialog picks the template and procedure by the current cell
// type; each procedure hands its load and store pair to rangeCommon, which loads on WM_INITDIALOG
// and stores on OK. The settings must therefore hold the type and the old range before a dialog is
// opened.
constexpr int kMin = 129, kMax = 130;
// The same bound as the integerMin and integerMax defaults in CellTypeSettings; keep the two in
// step, or an untouched default would be clamped on OK.
constexpr LONG kIntegerLimit = 1215752191;

CellTypeSettings& cell() { return sheetDialogs().cell; }
HWND edit(HWND dialog, int id) { return GetDlgItem(dialog, id); }

// The common frame: colours, OK through `store`, Cancel leaving the range alone.
BOOL rangeCommon(HWND dialog, UINT message, WPARAM wParam, void (*load)(HWND), void (*store)(HWND)) {
  switch (message) {
    case WM_INITDIALOG: load(dialog); return TRUE;
    case WM_CTLCOLOR: return greyControlColour(wParam);
    // The store function is passed as the OK callback, so it reads the edits before the dialog
    // ends and is not called on Cancel.
    case WM_COMMAND: return endOkOrCancel(dialog, wParam, store);
    default: return FALSE;
  }
}

void loadInteger(HWND dialog) {
  for (int id : {kMin, kMax}) {
    INTSETMASK(edit(dialog, id), "9999999999");
    INTSETRANGE(edit(dialog, id), -kIntegerLimit, kIntegerLimit);
  }
  INTSETVALUE(edit(dialog, kMin), cell().integerMin);
  INTSETVALUE(edit(dialog, kMax), cell().integerMax);
}
void storeInteger(HWND dialog) {
  CellTypeSettings& s = cell();
  // Zero stands for an edit whose getter writes nothing.
  LONG low = 0, high = 0;
  INTGETVALUE(edit(dialog, kMin), &low);
  INTGETVALUE(edit(dialog, kMax), &high);
  low = std::clamp(low, -kIntegerLimit, kIntegerLimit);
  high = std::clamp(high, -kIntegerLimit, kIntegerLimit);
  // Bounds entered in reverse are accepted and put in order: 50 and 10 are stored as 10 to 50.
  if (low > high) std::swap(low, high);
  s.integerMin = low;
  s.integerMax = high;
  s.length = digitsOfLarger(low, high);
  s.rangeSet = true;
}

void loadFloat(HWND dialog) {
  for (int id : {kMin, kMax}) {
    FLOATSETMASK(edit(dialog, id), "99999999999.99999");
    // A default-constructed settings object supplies the limits, so changing its floatMin or
    // floatMax also changes what these edits accept.
    FLOATSETRANGE(edit(dialog, id), CellTypeSettings{}.floatMin, CellTypeSettings{}.floatMax);
  }
  FLOATSETVALUE(edit(dialog, kMin), cell().floatMin);
  FLOATSETVALUE(edit(dialog, kMax), cell().floatMax);
}
void storeFloat(HWND dialog) {
  CellTypeSettings& s = cell();
  double low = 0, high = 0;
  FLOATGETVALUE(edit(dialog, kMin), &low);
  FLOATGETVALUE(edit(dialog, kMax), &high);
  if (low > high) std::swap(low, high);
  s.floatMin = low;
  s.floatMax = high;
  // The longest finite double prints as 309 digits, a point and six decimals, 316 characters, so
  // 400 is enough.
  char text[400];
  int written = std::snprintf(text, sizeof text, "%lf", std::max(std::fabs(low), std::fabs(high)));
  // %lf prints six decimals. For bounds -20 and 1234.5 the text is 1234.500000, 11 characters; 11
  // - 5 + 2 decimals gives a length of 8, one more than the 7 of 1234.50. The absolute values keep
  // a minus sign out of the count.
  s.length = written - 5 + floatFormatDecimals(s);
}

void loadTime(HWND dialog) {
  BYTE format[7] = {};
  TIMEGETFORMAT(edit(dialog, kMin), format);
  char text[16];
  // Both times are written in the format of the minimum's edit, the one storeTexts later reads
  // them back with.
  SetDlgItemText(dialog, kMin, TIMEHMSTOSTRING(cell().timeMin, text, format));
  SetDlgItemText(dialog, kMax, TIMEHMSTOSTRING(cell().timeMax, text, format));
}
// The two texts read in the format of the minimum's edit.
template <typename Value>
void storeTexts(HWND dialog, SHORT (*getFormat)(HWND, BYTE*), Value* (*read)(LPCSTR, Value*, const BYTE*),
                Value* low, Value* high) {
  BYTE format[7] = {};
  // A single format serves both texts, so the two edits of a template must use the same one.
  getFormat(edit(dialog, kMin), format);
  char text[40];
  GetDlgItemText(dialog, kMin, text, sizeof text);
  // The parsers write straight into the cell settings through low and high; there is no
  // intermediate copy to compare or swap.
  read(text, low, format);
  GetDlgItemText(dialog, kMax, text, sizeof text);
  read(text, high, format);
}

// Value is deduced from the arrays: WORD for the time fields here, int16_t for the date fields in
// storeDate.
void storeTime(HWND dialog) { storeTexts(dialog, TIMEGETFORMAT, TIMESTRINGTOHMS, cell().timeMin, cell().timeMax); }

void loadDate(HWND dialog) {
  DATESETDMY(edit(dialog, kMin), cell().dateMin);
  DATESETDMY(edit(dialog, kMax), cell().dateMax);
}
void storeDate(HWND dialog) { storeTexts(dialog, DATEGETFORMAT, DATESTRINGTODMY, cell().dateMin, cell().dateMax); }

}  // namespace

namespace plt::designer {

bool runRangeDialog(HWND dataDialog) {
  struct Range {
    int type;
    const char* name;
    DLGPROC proc;
  };
  // Types without an entry, such as text and picture mask, have no range dialog: the loop finds
  // nothing and the result is false.
  static const Range kRanges[] = {{sheet::kTypeInteger, "INTMINMAX", INTMINMAXDLGPROC},
                                  {sheet::kTypeFloat, "FLOATMINMAX", FLOATMINMAXDLGPROC},
                                  {sheet::kTypeTime, "TIMEMINMAX", TIMEMINMAXDLGPROC},
                                  {sheet::kTypeDate, "DATEMINMAX", DATEMINMAXDLGPROC}};
  for (const Range& range : kRanges)
    if (range.type == cell().type) return DialogBox(task().host.instance, range.name, dataDialog, range.proc) == 1;
  return false;
}

}  // namespace plt::designer

PLT_API BOOL INTMINMAXDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  PLT_ENTRY(FALSE);
  return rangeCommon(dialog, message, wParam, loadInteger, storeInteger);
}
PLT_API BOOL FLOATMINMAXDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  PLT_ENTRY(FALSE);
  return rangeCommon(dialog, message, wParam, loadFloat, storeFloat);
}
PLT_API BOOL TIMEMINMAXDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  PLT_ENTRY(FALSE);
  return rangeCommon(dialog, message, wParam, loadTime, storeTime);
}
PLT_API BOOL DATEMINMAXDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  PLT_ENTRY(FALSE);
  return rangeCommon(dialog, message, wParam, loadDate, storeDate);
}
