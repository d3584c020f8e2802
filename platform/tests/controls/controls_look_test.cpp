// The look of the standard controls: a dialog holding every kind, given no font, compared with its
// golden image, and the Windows 3.1 rules behind it checked pixel by pixel (the bold System font,
// white edit interiors, scroll bars over the border, list boxes that scroll). Run with
// PELTRA_UPDATE_GOLDEN=1 to write the golden image anew (and look at it before committing it).
#include <unistd.h>

#include <filesystem>

#include "controls_test_util.h"

namespace {

using namespace ctltest;

std::filesystem::path Golden() {
  const char* source = std::getenv("PELTRA_SOURCE_DIR");
  return std::filesystem::path(source ? source : ".") / "platform/tests/controls/golden/controls_dialog.png";
}
// Pixels that may differ (glyph rendering details) out of the dialog's area.
constexpr LONG kTolerance = 300;

enum : int {
  kLabelId = 100, kEditId, kMultiEditId, kListId, kSimpleComboId, kDropDownId, kDropListId, kHorzBarId,
  kVertBarId, kCheckId, kRadioId, kRadio2Id, kGroupId, kCenteredId, kRightId, kTriStateId
};

std::vector<uint8_t> EveryControl() {
  TemplateBuilder t(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE, 10, 10, 250, 170, "Controls");
  t.Item(kStatic, "&Name:", kLabelId, SS_LEFT, 6, 8, 30, 10)
      .Item(kEdit, "Edit text", kEditId, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 40, 6, 90, 13)
      .Item(kEdit, "Line one\r\nLine two\r\nLine three", kMultiEditId,
            WS_BORDER | WS_TABSTOP | ES_MULTILINE | WS_VSCROLL | WS_HSCROLL, 6, 24, 124, 46)
      .Item(kListBox, "", kListId, WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY, 140, 6, 100, 40)
      .Item(kComboBox, "", kSimpleComboId, CBS_SIMPLE | WS_TABSTOP, 140, 50, 100, 40)
      .Item(kComboBox, "", kDropDownId, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP, 6, 76, 60, 50)
      .Item(kComboBox, "", kDropListId, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 70, 76, 60, 50)
      .Item(kScrollBar, "", kHorzBarId, SBS_HORZ, 6, 94, 124, 9)
      .Item(kScrollBar, "", kVertBarId, SBS_VERT, 230, 94, 10, 46)
      .Item(kButton, "Group", kGroupId, BS_GROUPBOX, 6, 106, 124, 40)
      .Item(kButton, "&Check", kCheckId, BS_AUTOCHECKBOX | WS_TABSTOP, 12, 116, 50, 12)
      .Item(kButton, "&Three", kTriStateId, BS_AUTO3STATE | WS_TABSTOP, 12, 130, 50, 12)
      .Item(kButton, "&Red", kRadioId, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 70, 116, 50, 12)
      .Item(kButton, "&Blue", kRadio2Id, BS_AUTORADIOBUTTON, 70, 130, 50, 12)
      .Item(kStatic, "Centred", kCenteredId, SS_CENTER, 140, 94, 80, 10)
      .Item(kStatic, "Right", kRightId, SS_RIGHT, 140, 106, 80, 10)
      .Item(kButton, "OK", IDOK, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 140, 150, 46, 14)
      .Item(kButton, "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 194, 150, 46, 14);
  return t.Bytes();
}

BOOL QuietDlgProc(HWND, UINT m, WPARAM, LPARAM) { return m == WM_INITDIALOG; }

class ControlsLookTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    bytes_ = EveryControl();
    dlg_ = PltCreateDialogFromBytes(0, bytes_.data(), static_cast<DWORD>(bytes_.size()), parent_, QuietDlgProc, 0);
    ASSERT_TRUE(dlg_);
    for (const char* item : {"Alpha", "Beta", "Gamma", "Delta", "Epsilon", "Zeta", "Eta", "Theta"}) {
      SendDlgItemMessage(dlg_, kListId, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
      SendDlgItemMessage(dlg_, kSimpleComboId, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
      SendDlgItemMessage(dlg_, kDropDownId, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
      SendDlgItemMessage(dlg_, kDropListId, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    }
    SendDlgItemMessage(dlg_, kDropListId, CB_SETCURSEL, 2, 0);
    SendDlgItemMessage(dlg_, kDropDownId, CB_SETCURSEL, 1, 0);
    CheckDlgButton(dlg_, kCheckId, 1);
    CheckDlgButton(dlg_, kTriStateId, 2);
    CheckRadioButton(dlg_, kRadioId, kRadio2Id, kRadioId);
    SetFocus(GetDlgItem(dlg_, IDOK));
    PltPumpUntilIdle();
  }
  // A screen pixel at a client point of a control.
  COLORREF at(int id, int x, int y) const {
    POINT p{static_cast<int16_t>(x), static_cast<int16_t>(y)};
    ClientToScreen(GetDlgItem(dlg_, id), &p);
    return PltScreenPixel(p.x, p.y);
  }
  RECT Client(int id) const {
    RECT r;
    GetClientRect(GetDlgItem(dlg_, id), &r);
    return r;
  }
  std::vector<uint8_t> bytes_;
  HWND dlg_ = 0;
};

TEST_F(ControlsLookTest, DialogOfEveryControlMatchesItsGoldenImage) {
  std::string shot = std::filesystem::temp_directory_path() / ("controls_dialog_" + std::to_string(getpid()) + ".png");
  ASSERT_TRUE(PltWriteWindowPNG(dlg_, shot.c_str()));
  if (std::getenv("PELTRA_UPDATE_GOLDEN")) {
    std::filesystem::copy_file(shot, Golden(), std::filesystem::copy_options::overwrite_existing);
  }
  LONG differing = PltCompareImages(shot.c_str(), Golden().c_str());
  EXPECT_GE(differing, 0) << "the golden image is missing or of another size";
  EXPECT_LE(differing, kTolerance);
  std::filesystem::remove(shot);
}

// Windows 3.1 draws a control that was given no font in the bold System font: capitals 10 pixels
// high with strokes 2 pixels wide.
TEST_F(ControlsLookTest, ControlsWithoutAFontUseTheBoldSystemFont) {
  HWND label = CreateWindow("STATIC", "H", SS_LEFT | WS_CHILD | WS_VISIBLE, 300, 200, 40, 30, dlg_, 50, 0, nullptr);
  PltPumpUntilIdle();
  POINT origin{0, 0};
  ClientToScreen(label, &origin);
  COLORREF paper = PltScreenPixel(origin.x + 39, origin.y + 29);
  int inkRows = 0, stroke = 0;
  for (int y = 0; y < 30; ++y) {
    int run = 0, firstRun = 0;
    bool any = false;
    for (int x = 0; x < 40; ++x) {
      bool ink = PltScreenPixel(origin.x + x, origin.y + y) != paper;
      any |= ink;
      if (ink) ++run;
      else if (run && !firstRun) firstRun = run;
    }
    inkRows += any;
    if (any && y == 8) stroke = firstRun;
  }
  EXPECT_EQ(inkRows, 10);
  EXPECT_EQ(stroke, 2);
}

TEST_F(ControlsLookTest, EditInteriorIsTheWindowColour) {
  RECT r = Client(kEditId);
  EXPECT_EQ(at(kEditId, r.right - 3, r.bottom / 2), GetSysColor(COLOR_WINDOW));
  RECT m = Client(kMultiEditId);
  EXPECT_EQ(at(kMultiEditId, m.right - 3, m.bottom - 3), GetSysColor(COLOR_WINDOW));
}

// A scroll bar of a bordered window lies on the border: the two outlines are one line.
TEST_F(ControlsLookTest, ScrollBarsShareTheBorderLine) {
  HWND edit = GetDlgItem(dlg_, kMultiEditId);
  RECT w;
  GetWindowRect(edit, &w);
  int middle = (w.left + w.right) / 2 + 20;  // past the thumb, short of the arrows
  COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
  EXPECT_EQ(PltScreenPixel(middle, w.bottom - 1), frame);
  EXPECT_NE(PltScreenPixel(middle, w.bottom - 2), frame) << "a second line under the border";
  RECT c = Client(kMultiEditId);
  // One border line, then the bar, whose outer outline is the other border line.
  EXPECT_EQ(w.bottom - w.top - c.bottom, 1 + GetSystemMetrics(SM_CYHSCROLL));
  EXPECT_EQ(w.right - w.left - c.right, 1 + GetSystemMetrics(SM_CXVSCROLL));
}

TEST_F(ControlsLookTest, ListBoxShowsItsScrollBarOnceItemsOverflow) {
  HWND list = GetDlgItem(dlg_, kListId);
  RECT w, c;
  GetWindowRect(list, &w);
  GetClientRect(list, &c);
  EXPECT_EQ(w.right - w.left - c.right, 1 + GetSystemMetrics(SM_CXVSCROLL));
  int lo = 0, hi = 0;
  GetScrollRange(list, SB_VERT, &lo, &hi);
  EXPECT_GT(hi, lo);
  // The down arrow's face, left of the border, below the middle of the window.
  EXPECT_EQ(PltScreenPixel(w.right - 9, w.bottom - 3), GetSysColor(COLOR_BTNFACE));
  // A list that fits keeps no bar, and gets it when it stops fitting.
  HWND small = Child("LISTBOX", "", WS_BORDER | WS_VSCROLL, 10, 200, 80, 40, 51);
  GetClientRect(small, &c);
  EXPECT_EQ(c.right, 78);
  for (const char* item : {"a", "b", "c", "d", "e"}) SendMessage(small, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  GetClientRect(small, &c);
  EXPECT_EQ(c.right, 80 - 1 - GetSystemMetrics(SM_CXVSCROLL));
  // So does a multi-line edit that starts with one line.
  HWND edit = Child("EDIT", "", WS_BORDER | WS_VSCROLL | ES_MULTILINE, 100, 200, 80, 40, 52);
  SetWindowText(edit, "1\r\n2\r\n3\r\n4\r\n5\r\n6");
  GetClientRect(edit, &c);
  EXPECT_EQ(c.right, 80 - 1 - GetSystemMetrics(SM_CXVSCROLL));
}

}  // namespace
