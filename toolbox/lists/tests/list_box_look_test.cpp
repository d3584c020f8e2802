// The look of the library's list box: a focused single-selection list with a scroll bar and its
// focus frame, an extended list with a range, a list with tab stops, and a disabled list, compared
// with their golden image. Run with PELTRA_UPDATE_GOLDEN=1 to write the golden image anew (and
// look at it before committing it).
#include <gtest/gtest.h>

#include "base/tests/edit_fixture.h"
#include "golden_image.h"
#include "pltdll/list_box.h"
#include "user/controls.h"

namespace {

class ListBoxLook : public edit_test::EditWindow {};

TEST_F(ListBoxLook, SelectionFocusTabsAndDisabled) {
  MoveWindow(parent_, 0, 0, 560, 240, TRUE);
  auto list = [&](LONG style, int x, std::initializer_list<const char*> items) {
    HWND hwnd = CreateWindow("KXListBox", "", WS_CHILD | WS_VISIBLE | WS_BORDER | style, x, 10, 120, 130, parent_, 0, 0, nullptr);
    for (const char* item : items) SendMessage(hwnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    return hwnd;
  };
  HWND single = list(WS_VSCROLL, 10, {"Apples", "Bananas", "Cherries", "Dates", "Elderberries", "Figs", "Grapes",
                                      "Honeydew", "Kiwis", "Lemons", "Mangoes"});
  SendMessage(single, LB_SETCURSEL, 2, 0);
  SetFocus(single);
  SendMessage(single, WM_KEYDOWN, VK_DOWN, 0);
  HWND extended = list(LBS_EXTENDEDSEL, 140, {"one", "two", "three", "four", "five"});
  SendMessage(extended, LB_SETSEL, 1, 1);
  SendMessage(extended, LB_SETSEL, 1, 2);
  HWND tabs = list(LBS_USETABSTOPS, 270, {"a\tfirst", "bb\tsecond", "ccc\tthird"});
  int16_t spacing = 6;
  SendMessage(tabs, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&spacing));
  HWND disabled = list(0, 400, {"grey", "and", "still"});
  SendMessage(disabled, LB_SETCURSEL, 1, 0);
  EnableWindow(disabled, FALSE);
  PltPumpUntilIdle();
  edit_test::expectGoldenWindow(parent_, "toolbox/lists/tests/golden/lists.png", 200);
}

}  // namespace
