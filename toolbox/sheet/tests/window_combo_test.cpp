// The combo box editor of sheet cells driven by injected mouse and keys: its list dropped six lines
// high (above the cell near the screen's bottom), a click on an item choosing it and ending the
// edit with the Enter action, the keys stepping a closed list, typing into an editable combo, and
// the desktop's procedure giving the list the active cell's colours exactly while the combo has
// the focus.
#include <gtest/gtest.h>

#include <string>

#include "user/controls.h"
#include "window_fixture.h"

namespace sheet::testing {
namespace {

constexpr const char* kTenItems = "a\tb\tc\td\te\tf\tg\th\ti\tj";

class SheetComboTest : public SheetWindowTest {
 protected:
  void comboAt(int col, int row, LONG style) {
    CellTypeRecord t{};
    ASSERT_NE(SSSETTYPECOMBOBOX(sheet_, &t, style, kTenItems), nullptr);
    SSSETCELLTYPE(sheet_, static_cast<SHORT>(col), static_cast<SHORT>(row), &t);
  }
  // A click on the cell's combo button: the editor opens with its list dropped.
  void clickButton(int col, int row) {
    RECT r = SHEETCELLRECT(col, row);
    POINT p{static_cast<int16_t>(r.right - 4), static_cast<int16_t>((r.top + r.bottom) / 2)};
    ClientToScreen(sheet_, &p);
    PltTestAdvance(GetDoubleClickTime() + 1);
    PltTestMouse(PLT_MOUSE_MOVE, p.x, p.y);
    PltTestMouse(PLT_MOUSE_LDOWN, p.x, p.y);
    PltTestMouse(PLT_MOUSE_LUP, p.x, p.y);
    PltPumpUntilIdle();
  }
  HWND combo() {
    HWND editor = GetFocus();
    while (editor != 0 && GetParent(editor) != sheet_) editor = GetParent(editor);
    return editor;
  }
  HWND list() { return combo() != 0 ? static_cast<HWND>(GetWindowWord(combo(), 0)) : 0; }
};

TEST_F(SheetComboTest, TheListDropsSixLinesAndAClickedItemEndsTheEdit) {
  ASSERT_NE(open(), 0);
  comboAt(2, 2, 0);
  SSSETEDITENTERACTION(sheet_, 2);
  clickButton(2, 2);
  ASSERT_TRUE(SSGETEDITMODE(sheet_));
  HWND dropped = list();
  ASSERT_NE(dropped, 0);
  ASSERT_TRUE(IsWindowVisible(dropped));
  EXPECT_EQ(GetParent(dropped), GetDesktopWindow());
  int itemHeight = static_cast<int>(SendMessage(dropped, LB_GETITEMHEIGHT, 0, 0));
  RECT listRect{}, comboRect{};
  GetWindowRect(dropped, &listRect);
  GetWindowRect(combo(), &comboRect);
  EXPECT_EQ(listRect.bottom - listRect.top, itemHeight * 6 + 2);
  EXPECT_EQ(listRect.top, comboRect.bottom);
  // The third item clicked: chosen, the edit ends and the Enter action moves down.
  POINT p{static_cast<int16_t>(listRect.left + 5), static_cast<int16_t>(listRect.top + 1 + itemHeight * 2 + 2)};
  PltTestMouse(PLT_MOUSE_MOVE, p.x, p.y);
  PltTestMouse(PLT_MOUSE_LDOWN, p.x, p.y);
  PltTestMouse(PLT_MOUSE_LUP, p.x, p.y);
  PltPumpUntilIdle();
  EXPECT_FALSE(SSGETEDITMODE(sheet_));
  EXPECT_FALSE(IsWindowVisible(dropped));
  EXPECT_EQ(data(2, 2), "c");
  EXPECT_EQ(active(), "2,3");
}

TEST_F(SheetComboTest, NearTheScreensBottomTheListOpensAboveTheCell) {
  MoveWindow(parent_, 0, GetSystemMetrics(SM_CYSCREEN) - 120, 600, 120, TRUE);
  ASSERT_NE(open(0, 400, 100), 0);
  comboAt(1, 2, 0);
  clickButton(1, 2);
  ASSERT_NE(list(), 0);
  RECT listRect{}, comboRect{};
  GetWindowRect(list(), &listRect);
  GetWindowRect(combo(), &comboRect);
  EXPECT_EQ(listRect.bottom, comboRect.top);
}

TEST_F(SheetComboTest, KeysStepTheClosedListAndTheDesktopColoursItWhileFocused) {
  ASSERT_NE(open(), 0);
  comboAt(1, 1, 0);
  SSSETCOLOR(sheet_, 1, 1, 0x00FFFF00, 0x000000FF);
  HWND desktop = GetDesktopWindow();
  LONG desktopProc = GetWindowLong(desktop, GWL_WNDPROC);
  clickButton(1, 1);
  ASSERT_TRUE(SSGETEDITMODE(sheet_));
  EXPECT_NE(GetWindowLong(desktop, GWL_WNDPROC), desktopProc);
  HDC dc = GetDC(sheet_);
  SendMessage(desktop, WM_CTLCOLOR, dc, MAKELPARAM(list(), CTLCOLOR_LISTBOX));
  EXPECT_EQ(GetBkColor(dc), 0x00FFFF00u);
  EXPECT_EQ(GetTextColor(dc), 0x000000FFu);
  ReleaseDC(sheet_, dc);
  key(VK_ESCAPE);
  EXPECT_FALSE(SSGETEDITMODE(sheet_));
  EXPECT_EQ(GetWindowLong(desktop, GWL_WNDPROC), desktopProc);
  // Typed open, stepped twice down from the first item and stored with Enter.
  PltTestType("a");
  PltPumpUntilIdle();
  ASSERT_TRUE(SSGETEDITMODE(sheet_));
  key(VK_DOWN);
  key(VK_DOWN);
  key(VK_RETURN);
  EXPECT_FALSE(SSGETEDITMODE(sheet_));
  EXPECT_EQ(data(1, 1), "c");
}

TEST_F(SheetComboTest, AnEditableComboTakesTypedText) {
  ASSERT_NE(open(), 0);
  comboAt(1, 1, 0x02);
  PltTestType("zz");  // the first letter opens the editor
  PltPumpUntilIdle();
  ASSERT_TRUE(SSGETEDITMODE(sheet_));
  HWND edit = static_cast<HWND>(GetWindowWord(combo(), 4));
  ASSERT_EQ(GetFocus(), edit);
  EXPECT_EQ(GetWindowTextLength(edit), 3);  // the first item with the typed letters before the caret
  SetWindowText(edit, "own");
  key(VK_RETURN);
  EXPECT_EQ(data(1, 1), "own");
}

// Owner-drawn items answered by the sheet's combo: measured to its DC's font, filled with the
// active cell's background or, selected, with the highlight, and written with the item's text.
TEST_F(SheetComboTest, OwnerDrawnItemsTakeTheCellsOrTheHighlightColours) {
  ASSERT_NE(open(), 0);
  comboAt(1, 1, 0);
  SSSETCOLOR(sheet_, 1, 1, 0x00FFFF00, 0x000000FF);
  clickButton(1, 1);
  ASSERT_TRUE(SSGETEDITMODE(sheet_));
  HWND editor = combo();
  HDC dc = GetDC(editor);
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  ReleaseDC(editor, dc);
  MEASUREITEMSTRUCT measure{ODT_LISTBOX, 0, 0, 0, 99, 0};
  SendMessage(editor, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure));
  EXPECT_EQ(measure.itemHeight, static_cast<UINT>(metrics.tmHeight));
  struct Case {
    UINT state;
    COLORREF back;
  };
  for (Case c : {Case{0, 0x00FFFF00}, Case{ODS_SELECTED, GetSysColor(COLOR_HIGHLIGHT)},
                 Case{ODS_SELECTED | ODS_FOCUS, GetSysColor(COLOR_HIGHLIGHT)}}) {
    HDC target = GetDC(sheet_);
    DRAWITEMSTRUCT draw{ODT_LISTBOX, 0, 1, ODA_DRAWENTIRE, c.state, list(), target, RECT{0, 0, 80, 20}, 0};
    SendMessage(editor, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw));
    EXPECT_EQ(GetPixel(target, 70, 10), c.back) << "state " << c.state;
    bool textWritten = false;
    for (int x = 0; x < 20 && !textWritten; ++x)
      for (int y = 0; y < 20 && !textWritten; ++y) textWritten = GetPixel(target, x, y) != c.back;
    EXPECT_TRUE(textWritten) << "state " << c.state;
    EXPECT_EQ(GetPixel(target, 0, 10) != c.back, (c.state & ODS_FOCUS) != 0) << "state " << c.state;
    ReleaseDC(sheet_, target);
  }
}

// The combo editor registers with its list and edit part only: one of them refused leaves
// SSComboBox unregistered (a combo cell type then cannot be set) and the registration reports it.
TEST_F(SheetComboTest, AComboWithoutItsPartsIsNotRegistered) {
  ASSERT_NE(open(), 0);
  const char* kClasses[] = {"SSListBox", "kxSSComboBox", "SSEditComboBox", "SSComboBox"};
  WNDCLASS info{};
  ASSERT_TRUE(GetClassInfo(0, "SSComboBox", &info));
  HINSTANCE library = info.hInstance;
  auto unregisterAll = [&] {
    for (const char* name : kClasses) UnregisterClass(name, library);
  };
  unregisterAll();
  // Another module holds the global name of the edit part.
  HINSTANCE other = static_cast<HINSTANCE>(library + 1);
  WNDCLASS taken{};
  taken.style = CS_GLOBALCLASS;
  taken.lpfnWndProc = DefWindowProc;
  taken.hInstance = other;
  taken.lpszClassName = "SSEditComboBox";
  ASSERT_NE(RegisterClass(&taken), 0);
  EXPECT_FALSE(registerComboEditorClasses(library));
  EXPECT_FALSE(GetClassInfo(0, "SSComboBox", &info));
  CellTypeRecord t{};
  EXPECT_EQ(SSSETTYPECOMBOBOX(sheet_, &t, 0, kTenItems), nullptr);
  // With the name free again the classes register and combo cells work.
  UnregisterClass("SSEditComboBox", other);
  unregisterAll();
  ASSERT_TRUE(registerComboEditorClasses(library));
  comboAt(1, 1, 0);
  clickButton(1, 1);
  EXPECT_NE(combo(), static_cast<HWND>(0));
}

}  // namespace
}  // namespace sheet::testing
