// The style dialogs of the two classes: the control id through the host's callbacks and one style
// bit through a check box.
#include "nvctl.h"

namespace {

// What tells the two dialogs apart.
struct StyleDialog {
  LPCSTR property;  // the dialog property holding the parameter block
  int idEdit;
  int bitCheck;
  // The check box is ticked when this bit is set in the record's style.
  DWORD bit;
};
constexpr StyleDialog kOptionListDialog = {"Prop", 101, 102, OLS_CUSTOMCOLORS};
constexpr StyleDialog kSpinDialog = {"Prop_S", 201, 202, SPINS_WRAP};
constexpr int kOptionListOk = 111;
constexpr int kOptionListCancel = 112;
constexpr int kIdTextSize = 81;

using ctl::LockedStyle;

// The property is set before the block is locked, and storeStyle later reads the handle back from
// it. If the block can't be locked, the controls keep what they had and the dialog still opens.
void initDialog(HWND dialog, const StyleDialog& kind, HGLOBAL params) {
  SetProp(dialog, kind.property, params);
  LockedStyle record(params);
  if (!record.valid()) return;
  char text[kIdTextSize] = {};
  auto idToStr = ctl::getProc<ctl::IDTOSTRPROC>(record.paramBytes(), ctl::kParamIdToStr);
  if (idToStr != nullptr) idToStr(ctl::getWord(record.styleBytes(), ctl::kStyleId), text, sizeof text);
  // The callback fills the buffer itself, so the last byte is forced to zero in case it used all
  // 81 bytes. Without a callback the text stays empty.
  text[sizeof text - 1] = '\0';
  SetDlgItemText(dialog, kind.idEdit, text);
  DWORD style = ctl::getDword(record.styleBytes(), ctl::kStyleStyle);
  CheckDlgButton(dialog, kind.bitCheck, (style & kind.bit) != 0 ? 1 : 0);
}

// OK: the id from the edit (through StrToId) and the style bit from the check box go into the record.
void storeStyle(HWND dialog, const StyleDialog& kind) {
  LockedStyle record(GetProp(dialog, kind.property));
  if (!record.valid()) return;
  char text[kIdTextSize] = {};
  GetDlgItemText(dialog, kind.idEdit, text, sizeof text);
  auto strToId = ctl::getProc<ctl::STRTOIDPROC>(record.paramBytes(), ctl::kParamStrToId);
  // The id is the high word of the callback's answer: MAKELONG(1, 42) stores 42. With no callback
  // the old id stays, but the style bit below is still written.
  if (strToId != nullptr) ctl::putWord(record.styleBytes(), ctl::kStyleId, HIWORD(strToId(text)));
  DWORD style = ctl::getDword(record.styleBytes(), ctl::kStyleStyle);
  if (IsDlgButtonChecked(dialog, kind.bitCheck) != 0) style |= kind.bit;
  else style &= ~kind.bit;
  // Just the dialog's own bit changes. With it unticked, 0x50000000 | bit is written back as
  // 0x50000000.
  ctl::putDword(record.styleBytes(), ctl::kStyleStyle, style);
}

}  // namespace

PLT_API BOOL OPTIONLISTSTYLEDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      initDialog(dialog, kOptionListDialog, static_cast<HGLOBAL>(lParam));
      return TRUE;
    case WM_COMMAND:
      if (wParam == kOptionListOk) {
        // The record is written before EndDialog, while the property is still there to lead to it.
        storeStyle(dialog, kOptionListDialog);
        EndDialog(dialog, 1);
        return TRUE;
      }
      if (wParam == kOptionListCancel) {
        EndDialog(dialog, 0);
        return TRUE;
      }
      return FALSE;
    case WM_DESTROY:
      // This drops the entry in the window's property list but doesn't free the block, which stays
      // with whoever passed it in.
      RemoveProp(dialog, kOptionListDialog.property);
      return FALSE;
    default:
      return FALSE;
  }
}

PLT_API BOOL SPINSTYLEDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      initDialog(dialog, kSpinDialog, static_cast<HGLOBAL>(lParam));
      return TRUE;
    case WM_COMMAND: {
      const int id = static_cast<int>(wParam);
      const bool hasText = GetWindowTextLength(GetDlgItem(dialog, kSpinDialog.idEdit)) > 0;
      if (id == kSpinDialog.idEdit && HIWORD(lParam) == EN_CHANGE) {
        EnableWindow(GetDlgItem(dialog, IDOK), hasText);
        return TRUE;
      }
      if (id == IDOK) {
        // A WM_COMMAND sent straight to the dialog gets here even when the button is disabled.
        // TRUE marks it as handled, and the dialog stays open with the record untouched.
        if (!hasText) return TRUE;
        storeStyle(dialog, kSpinDialog);
        EndDialog(dialog, 1);
        return TRUE;
      }
      if (id == IDCANCEL) {
        EndDialog(dialog, 0);
        return TRUE;
      }
      return FALSE;
    }
    case WM_DESTROY:
      RemoveProp(dialog, kSpinDialog.property);
      return FALSE;
    default:
      return FALSE;
  }
}
