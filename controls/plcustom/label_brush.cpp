// The light grey behind the labels of the style dialogs.
#include "plcustom_internal.h"

namespace plcustom {

namespace {

constexpr LPCSTR kLabelBrushProperty = "LabelBrush";
constexpr COLORREF kLabelGrey = RGB(192, 192, 192);

}  // namespace

void makeLabelBrush(HWND dialog) { SetProp(dialog, kLabelBrushProperty, CreateSolidBrush(kLabelGrey)); }

// Answers a dialog's WM_CTLCOLOR: the high word of lParam holds the control type, and anything but
// a static control gets 0 so that the caller can fall back. The dialog keeps ownership of the
// returned brush.
HBRUSH labelBrush(HWND dialog, WPARAM dc, LPARAM lParam, bool transparent) {
  HBRUSH brush = GetProp(dialog, kLabelBrushProperty);
  if (brush == 0 || HIWORD(lParam) != CTLCOLOR_STATIC) return 0;
  SetBkColor(static_cast<HDC>(dc), kLabelGrey);
  if (transparent) SetBkMode(static_cast<HDC>(dc), TRANSPARENT);
  return brush;
}

void deleteLabelBrush(HWND dialog) {
  // Taking the property off first means no later lookup can find the handle of a deleted brush.
  HBRUSH brush = RemoveProp(dialog, kLabelBrushProperty);
  if (brush != 0) DeleteObject(brush);
}

}  // namespace plcustom
