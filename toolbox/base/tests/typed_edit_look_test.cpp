// The look of the data-entry controls: every edit kind, the spin button and the calendar, normal,
// focused and disabled, on one window compared with its golden image. Run with
// PELTRA_UPDATE_GOLDEN=1 to write the golden image anew (and look at it before committing it).
#include <gtest/gtest.h>

#include "base/date_edit.h"
#include "edit_fixture.h"
#include "golden_image.h"
#include "pltdll/calendar.h"
#include "pltdll/float_edit.h"
#include "pltdll/integer_edit.h"
#include "pltdll/time_edit.h"
#include "user/dialog.h"

namespace {

constexpr LONG kTolerance = 200;  // glyph rendering details

class TypedEditLook : public edit_test::EditWindow {};

TEST_F(TypedEditLook, EveryKindNormalFocusedAndDisabled) {
  WriteProfileString("intl", "sDate", "-");
  MoveWindow(parent_, 0, 0, 700, 420, TRUE);
  struct Kind {
    const char* className;
    const char* name;
    LONG style;
  } kinds[] = {{"KXEdit", "Plain text", kEditBorder},
               {"KXDate", "15-MAR-94", kDateCode100 | kDateSpin},
               {"KXTime", "09:30pm", kTime12 | kTimeSpin},
               {"KXInteger", "99999", kIntegerSpin},
               {"KXFloat", "", kFloatMoney | kFloatCurrency},
               {"KXPic", "(999) 999-9999", 0}};
  HWND focused = 0;
  for (int row = 0; row < 6; ++row) {
    for (int column = 0; column < 3; ++column) {
      HWND hwnd = CreateWindow(kinds[row].className, kinds[row].name, WS_CHILD | WS_VISIBLE | kinds[row].style,
                               10 + column * 170, 10 + row * 34, 160, 26, parent_, HMENU(100 + row * 3 + column), 0, nullptr);
      ASSERT_NE(hwnd, 0) << kinds[row].className;
      if (row == 3) INTSETVALUE(hwnd, 1234);
      if (row == 4) FLOATSETVALUE(hwnd, -1234.5);
      if (column == 1 && row == 0) focused = hwnd;
      if (column == 2) EnableWindow(hwnd, FALSE);
    }
  }
  HWND spin = CreateWindow("KXSpinBtn", "", WS_CHILD | WS_VISIBLE | 0x0004, 520, 10, 40, 20, parent_, 0, 0, nullptr);
  HWND disabledSpin = CreateWindow("KXSpinBtn", "", WS_CHILD | WS_VISIBLE, 570, 10, 20, 30, parent_, 0, 0, nullptr);
  EnableWindow(disabledSpin, FALSE);
  ASSERT_NE(spin, 0);
  // The calendar starts on the date of the last calendar dialog.
  BYTE format[7] = {0, 0, '-', 101, 0, 0, 0};
  char date[16] = "15-03-94";
  PltTestAnswerMessageBox("Calendar", IDCANCEL);
  CALENDAR(parent_, date, format, nullptr, nullptr);
  HWND calendar = CreateWindow("KXCalendar", "", WS_CHILD | WS_VISIBLE, 10, 220, 260, 180, parent_, 0, 0, nullptr);
  ASSERT_NE(calendar, 0);
  SetFocus(focused);
  SendMessage(focused, kEditSetSel, 0, MAKELONG(0, 5));
  PltPumpUntilIdle();
  edit_test::expectGoldenWindow(parent_, "toolbox/base/tests/golden/typed_edits.png", kTolerance);
  WriteProfileString("intl", "sDate", nullptr);
}

}  // namespace
