// The icon list's style dialog: caption, multiple selection, custom colours and the sort order.
#include <initializer_list>

#include "plcustom_internal.h"

namespace {

using namespace plcustom;

constexpr LPCSTR kProperty = "Prop";
constexpr int kCaptionCheck = 101;
constexpr int kMultipleCheck = 84;
constexpr int kCustomCheck = 3;
constexpr int kNoSort = 83;
constexpr int kByType = 86;
constexpr int kByText = 87;
constexpr WORD kStyleBits = 0x1F;
constexpr DWORD kCaptionBits = WS_BORDER | WS_DLGFRAME;

void initDialog(HWND dialog, HGLOBAL params) {
  SetProp(dialog, kProperty, params);
  CENTERDIALOG(dialog, GetParent(dialog));
  LockedStyle record(params);
  if (!record.valid()) return;
  const DWORD style = ctl::getDword(record.styleBytes(), ctl::kStyleStyle);
  CheckDlgButton(dialog, kCaptionCheck, (style & kCaptionBits) == kCaptionBits ? 1 : 0);
  CheckDlgButton(dialog, kMultipleCheck, (style & 0x8) != 0 ? 1 : 0);
  CheckDlgButton(dialog, kCustomCheck, (style & 0x10) != 0 ? 1 : 0);
  // The three radio buttons one by one: a radio group call over the ids 83 to 87 would also clear
  // the multiple-selection box (84), which lies in that range, and OK would then lose the bit.
  const WORD sort = style & 0x3;
  const int chosen = sort == 3 ? kByType : sort == 2 ? kByText : kNoSort;
  for (int id : {kNoSort, kByType, kByText}) CheckDlgButton(dialog, id, id == chosen ? 1 : 0);
}

// OK: the low five bits and WS_DLGFRAME come from the controls; multiple selection is kept as its
// check box shows it.
void storeStyle(HWND dialog) {
  LockedStyle record(GetProp(dialog, kProperty));
  if (!record.valid()) return;
  DWORD style = ctl::getDword(record.styleBytes(), ctl::kStyleStyle) & ~static_cast<DWORD>(kStyleBits | WS_DLGFRAME);
  if (IsDlgButtonChecked(dialog, kByType) != 0) style |= 3;
  else if (IsDlgButtonChecked(dialog, kByText) != 0) style |= 2;
  else style |= 1;
  if (IsDlgButtonChecked(dialog, kMultipleCheck) != 0) style |= 0x8;
  if (IsDlgButtonChecked(dialog, kCustomCheck) != 0) style |= 0x10;
  if (IsDlgButtonChecked(dialog, kCaptionCheck) != 0) style |= kCaptionBits;
  ctl::putDword(record.styleBytes(), ctl::kStyleStyle, style);
}

}  // namespace

PLT_API BOOL PLTLISTSTYLEDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      initDialog(dialog, static_cast<HGLOBAL>(lParam));
      return TRUE;
    case WM_COMMAND:
      if (wParam == IDOK) {
        storeStyle(dialog);
        EndDialog(dialog, 1);
      } else if (wParam == IDCANCEL) {
        EndDialog(dialog, 0);
      }
      return TRUE;  // clicks on the controls themselves are handled too
    case WM_DESTROY:
      RemoveProp(dialog, kProperty);
      return FALSE;
    default:
      return FALSE;
  }
}
