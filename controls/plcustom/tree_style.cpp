// The tree's style dialog: the tree style (top-down, left-right, list), and for the two box
// styles the line, frame and node styles; custom colours, expand all and an empty tree.
#include <initializer_list>

#include "plcustom_internal.h"

namespace {

using namespace plcustom;

// Shows a tree's style bits as radio buttons and check boxes and writes them back on OK. The
// handle of the style record arrives with WM_INITDIALOG and is kept as a window property, from
// which storedStyle and storeStyle fetch it. Until OK the choices live only in the controls, so
// Cancel leaves the record as it was.
constexpr LPCSTR kProperty = "Prop";
constexpr int kTopDown = 80, kLeftRight = 81, kListNode = 82;
constexpr int kAngle = 83, kStraight = 84, kSingle = 85, kDouble = 86, kRectangle = 87, kRound = 88;
constexpr int kCustomColours = 3, kExpandAll = 89, kEmptyTree = 90;

// The box styles' choices: the radio of a clear bit, the radio of a set bit, the bit.
struct BoxChoice {
  int clear, set;
  WORD bit;
};
constexpr BoxChoice kBoxChoices[] = {{kAngle, kStraight, 0x4}, {kSingle, kDouble, 0x8}, {kRectangle, kRound, 0x10}};
// Each pair is a check box and the style bit it stands for, independent of the tree style.
constexpr int kFlagChecks[][2] = {{kCustomColours, 0x20}, {kExpandAll, 0x40}, {kEmptyTree, 0x80}};

DWORD storedStyle(HWND dialog) {
  LockedStyle record(GetProp(dialog, kProperty));
  return record.valid() ? ctl::getDword(record.styleBytes(), ctl::kStyleStyle) : 0;
}

void enableBoxChoices(HWND dialog, bool on) {
  // Relies on the six radio ids being consecutive, 83 to 88.
  for (int id = kAngle; id <= kRound; ++id) EnableWindow(GetDlgItem(dialog, id), on ? TRUE : FALSE);
}

// Checks the box styles' radios as the stored style names them.
void showBoxChoices(HWND dialog, DWORD style) {
  for (const BoxChoice& c : kBoxChoices) {
    const bool set = (style & c.bit) != 0;
    CheckDlgButton(dialog, c.clear, set ? 0 : 1);
    CheckDlgButton(dialog, c.set, set ? 1 : 0);
  }
}

void clearBoxChoices(HWND dialog) {
  for (int id = kAngle; id <= kRound; ++id) CheckDlgButton(dialog, id, 0);
}

void initDialog(HWND dialog, HGLOBAL params) {
  SetProp(dialog, kProperty, params);
  CENTERDIALOG(dialog, GetParent(dialog));
  const DWORD style = storedStyle(dialog);
  // The low two bits hold the tree style: 1, 2 or 3, with 0 checking no radio. A style of 0x2D
  // reads as top-down, straight lines, double frame, rectangles and custom colours.
  const WORD kind = style & 0x3;
  if (kind == 1 || kind == 2) {
    CheckDlgButton(dialog, kind == 1 ? kTopDown : kLeftRight, 1);
    showBoxChoices(dialog, style);
  } else if (kind == 3) {
    CheckDlgButton(dialog, kListNode, 1);
    enableBoxChoices(dialog, false);
  }
  for (const auto& [id, bit] : kFlagChecks) CheckDlgButton(dialog, id, (style & bit) != 0 ? 1 : 0);
  makeLabelBrush(dialog);
}

void storeStyle(HWND dialog) {
  LockedStyle record(GetProp(dialog, kProperty));
  if (!record.valid()) return;
  // The old tree style is cleared first, since OR alone could not turn a 3 into a 1. Bits without
  // a control here pass through unchanged.
  DWORD style = ctl::getDword(record.styleBytes(), ctl::kStyleStyle) & ~static_cast<DWORD>(0x3);
  const bool topDown = IsDlgButtonChecked(dialog, kTopDown) != 0;
  if (topDown || IsDlgButtonChecked(dialog, kLeftRight) != 0) {
    style |= topDown ? 1 : 2;
    for (const BoxChoice& c : kBoxChoices) {
      // When neither radio of a pair is checked, the stored bit stays as it is.
      if (IsDlgButtonChecked(dialog, c.set) != 0) style |= c.bit;
      else if (IsDlgButtonChecked(dialog, c.clear) != 0) style &= ~static_cast<DWORD>(c.bit);
    }
  } else if (IsDlgButtonChecked(dialog, kListNode) != 0) {
    // The box bits are left alone, so they are still there when a box style is chosen again.
    style |= 3;
  }
  for (const auto& [id, bit] : kFlagChecks) {
    if (IsDlgButtonChecked(dialog, id) != 0) style |= static_cast<DWORD>(bit);
    else style &= ~static_cast<DWORD>(bit);
  }
  ctl::putDword(record.styleBytes(), ctl::kStyleStyle, style);
}

}  // namespace

PLT_API BOOL PLTTREESTYLEDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      initDialog(dialog, static_cast<HGLOBAL>(lParam));
      return TRUE;
    case WM_CTLCOLOR: return labelBrush(dialog, wParam, lParam);
    case WM_COMMAND:
      switch (wParam) {
        case IDOK:
          // Storing must come before the dialog ends, because WM_DESTROY removes the property that
          // leads to the record.
          storeStyle(dialog);
          EndDialog(dialog, 1);
          return TRUE;
        case IDCANCEL:
          EndDialog(dialog, 0);
          return TRUE;
        case kTopDown:
        case kLeftRight:
          enableBoxChoices(dialog, true);
          // The radios are set from the stored style, so box choices made but not yet confirmed
          // are reset by a click on either box style.
          showBoxChoices(dialog, storedStyle(dialog));
          return TRUE;
        case kListNode:
          clearBoxChoices(dialog);
          enableBoxChoices(dialog, false);
          return TRUE;
        default:
          return TRUE;
      }
    case WM_DESTROY: {
      deleteLabelBrush(dialog);
      RemoveProp(dialog, kProperty);
      return FALSE;
    }
    default:
      return FALSE;
  }
}
