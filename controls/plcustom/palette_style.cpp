// The colour palette's Style operation and style dialog: rows and columns (the control's text) and
// the border. Unlike the other classes it keeps the host's record in library variables.
#include <cstdio>
#include <cstring>

#include "kernel/locked_block.h"
#include "palette_layout.h"
#include "plcustom_internal.h"

namespace {

using namespace plcustom;

// The record being edited, for the one dialog open at a time.
HGLOBAL g_style = 0;

// An integer atom takes the place of a property name; setting, reading and removing the property
// must all use this same value.
const LPCSTR kStyleProperty = MAKEINTRESOURCE(1);
constexpr int kRowsEdit = 100;
constexpr int kColumnsEdit = 101;
constexpr int kBorderCheck = 102;
constexpr DWORD kPaletteStyle = 0x50000000;  // WS_CHILD | WS_VISIBLE

void initDialog(HWND dialog) {
  makeLabelBrush(dialog);
  platform::LockedBlock<BYTE> locked(g_style);
  BYTE* p = locked.get();
  if (p != nullptr) {
    char title[ctl::kTitleSize] = {};
    // One byte less than the field is copied into a zeroed buffer, so the text is terminated even
    // if the record's title fills its field.
    std::memcpy(title, p + ctl::kStyleTitle, ctl::kTitleSize - 1);
    // The title goes through the same parser as the control's window text, so the dialog shows the
    // grid the control would use: an empty title shows 2 and 8.
    const palette::Grid grid = palette::parseGrid(title);
    char number[8];
    std::snprintf(number, sizeof number, "%d", grid.rows);
    SetDlgItemText(dialog, kRowsEdit, number);
    std::snprintf(number, sizeof number, "%d", grid.columns);
    SetDlgItemText(dialog, kColumnsEdit, number);
    if ((ctl::getDword(p, ctl::kStyleStyle) & WS_BORDER) != 0)
      SendDlgItemMessage(dialog, kBorderCheck, BM_SETCHECK, 1, 0);
  }
  // OK reads the handle back from this property, not from g_style.
  SetProp(dialog, kStyleProperty, g_style);
  CENTERDIALOG(dialog, GetParent(dialog));
}

void storeStyle(HWND dialog) {
  // Each buffer holds two characters and the zero, so the joined text needs at most 6 bytes and
  // fits in `title`.
  char rows[3] = {}, columns[3] = {};
  GetDlgItemText(dialog, kRowsEdit, rows, sizeof rows);
  GetDlgItemText(dialog, kColumnsEdit, columns, sizeof columns);
  HGLOBAL style = GetProp(dialog, kStyleProperty);
  platform::LockedBlock<BYTE> locked(style);
  BYTE* p = locked.get();
  if (p == nullptr) return;
  // If either field is empty, nothing in the record changes, not even the border.
  if (rows[0] != '\0' && columns[0] != '\0') {
    char title[8];
    std::snprintf(title, sizeof title, "%s %s", rows, columns);
    ctl::putText(p, ctl::kStyleTitle, ctl::kTitleSize, title);
    ctl::putText(p, ctl::kStyleClassName, ctl::kClassNameSize, "PltColor");
    // The style is built anew, so no earlier bits survive; only the border check box adds to the
    // base value.
    DWORD value = kPaletteStyle;
    if (SendDlgItemMessage(dialog, kBorderCheck, BM_GETCHECK, 0, 0) == 1) value |= WS_BORDER;
    ctl::putDword(p, ctl::kStyleStyle, value);
  }
}

}  // namespace

PLT_API BOOL PLTCOLORSTYLEDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      initDialog(dialog);
      return TRUE;
    case WM_CTLCOLOR: return labelBrush(dialog, wParam, lParam);
    case WM_COMMAND:
      if (wParam == IDOK) {
        storeStyle(dialog);
        // The property goes only after storeStyle, which needs it to find the record.
        RemoveProp(dialog, kStyleProperty);
        EndDialog(dialog, 1);
        return TRUE;
      }
      if (wParam == IDCANCEL) {
        RemoveProp(dialog, kStyleProperty);
        EndDialog(dialog, 0);
        return TRUE;
      }
      return FALSE;
    case WM_DESTROY: {
      // Releases what makeLabelBrush set up in initDialog; WM_DESTROY comes after OK and Cancel
      // alike.
      deleteLabelBrush(dialog);
      return FALSE;
    }
    default:
      return FALSE;
  }
}

PLT_API SHORT PLTCOLORSTYLE(HWND parent, HGLOBAL style, ctl::STRTOIDPROC, ctl::IDTOSTRPROC) {
  if (style == 0) return 0;
  // initDialog reads this variable while DialogBoxParam runs, so it must be set before the call.
  // The dialog is modal, and the variable is cleared once it returns.
  g_style = style;
  const int result = DialogBoxParam(instance(), "PaletteStyle", parent, PLTCOLORSTYLEDLG, 0);
  g_style = 0;
  // OK answers 1 and Cancel 0; a dialog that could not be created gives a negative result, which
  // is also turned into 0.
  return result < 0 ? 0 : static_cast<SHORT>(result);
}
