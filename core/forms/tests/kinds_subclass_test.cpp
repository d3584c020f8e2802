// The common subclass procedure: Enter, Tab and Shift+Tab reported to a running form, focus moves
// in tab order, a button's double click, the default-button look of the focused push button,
// design-mode mouse forwarding and plain behaviour when neither running nor designing.
#include <gtest/gtest.h>

#include "forms/window/subclass_proc.h"
#include "kinds_test_support.h"

using namespace plt::forms;

namespace {

using namespace plt;
using plt::testing::formLog;
using plt::testing::KindsTest;

// Keys and clicks go in as simulated input and reach the controls through the message queue, so
// they pass the subclass procedure like a user's. What it reports to the form is read back from
// formLog().
class SubclassTest : public KindsTest {
 protected:
  void press(int key, bool shift = false) {
    // Shift goes down before the key and up after it, so it is held for the whole keystroke.
    if (shift) PltTestKey(VK_SHIFT, TRUE);
    PltTestKey(key, TRUE);
    PltTestKey(key, FALSE);
    if (shift) PltTestKey(VK_SHIFT, FALSE);
    PltPumpUntilIdle();
  }
  // Notifications carry control ids, while add answers indexes, so tests translate before
  // comparing.
  WORD idOf(int index) { return static_cast<WORD>(OBJECTIDATINDEX(record(), index)); }
  // The form notifications of object controls (Enter, Tab, Shift+Tab), without the controls' own.
  std::vector<std::pair<WORD, WORD>> formNotifications() {
    // Edit and combo boxes send WM_COMMAND messages of their own, such as focus changes, which
    // would upset the counts. The filter relies on the three form codes forming one unbroken range
    // from kNotifyEnter to kNotifyBackTab.
    std::vector<std::pair<WORD, WORD>> found;
    for (auto command : formLog().commands) {
      if (command.second >= kNotifyEnter && command.second <= kNotifyBackTab) found.push_back(command);
    }
    return found;
  }
};

TEST_F(SubclassTest, EnterAndTabAreReportedAndTabMovesTheFocus) {
  int first = add(kKindEditBox, "First", RECT{10, 10, 100, 30});
  int second = add(kKindEditBox, "Second", RECT{10, 40, 100, 60});
  int third = add(kKindEditBox, "Third", RECT{10, 70, 100, 90});
  createWindows();
  SetFocus(windowOf(first));
  PltPumpUntilIdle();

  press(VK_RETURN);
  ASSERT_EQ(formNotifications().size(), 1u);
  EXPECT_EQ(formNotifications()[0], std::make_pair(idOf(first), kNotifyEnter));

  press(VK_TAB);
  // The report names the object the key was pressed in, not the one that receives the focus. The
  // same holds for Shift+Tab below, which is reported by the second box.
  EXPECT_EQ(formNotifications().back(), std::make_pair(idOf(first), kNotifyTab));
  EXPECT_EQ(GetFocus(), windowOf(second));

  press(VK_TAB, true);
  EXPECT_EQ(formNotifications().back(), std::make_pair(idOf(second), kNotifyBackTab));
  EXPECT_EQ(GetFocus(), windowOf(first));

  press(VK_TAB, true);  // wraps round to the last object
  EXPECT_EQ(GetFocus(), windowOf(third));
  char text[8] = {};
  GetWindowText(windowOf(third), text, sizeof text);
  EXPECT_STREQ(text, "") << "a Tab character never reaches the edit box";
}

TEST_F(SubclassTest, ComboBoxEditFieldReportsEnterAndTabForItsComboBox) {
  int combo = add(kKindComboBox, "Combo", RECT{10, 10, 150, 100});
  setStyle32(combo, control::kWindowStyle, 0x40210042);  // drop-down with an edit field
  setText(combo, "red\r\ngreen");
  int next = add(kKindEditBox, "Next", RECT{10, 120, 100, 140});
  createWindows();
  // The keyboard focus sits in the edit field, a child window of the combo box and no form object
  // itself. Its keys must be reported under the combo box's id, and Tab must go on from the combo
  // box.
  HWND edit = GetWindow(windowOf(combo), GW_CHILD);
  ASSERT_NE(edit, 0);
  SetFocus(edit);
  PltTestType("blue");
  press(VK_RETURN);
  ASSERT_FALSE(formNotifications().empty());
  EXPECT_EQ(formNotifications().back(), std::make_pair(idOf(combo), kNotifyEnter));
  char text[16] = {};
  GetWindowText(windowOf(combo), text, sizeof text);
  EXPECT_STREQ(text, "blue") << "typed characters reach the edit field, Enter does not";
  press(VK_TAB);
  EXPECT_EQ(formNotifications().back(), std::make_pair(idOf(combo), kNotifyTab));
  EXPECT_EQ(GetFocus(), windowOf(next));
}

TEST_F(SubclassTest, ListBoxClickTakesTheFocusAndSelects) {
  int edit = add(kKindEditBox, "Edit", RECT{10, 10, 100, 30});
  int list = add(kKindListBox, "List", RECT{10, 40, 150, 140});
  setText(list, "one\r\ntwo\r\nthree");
  createWindows();
  SetFocus(windowOf(edit));
  PltPumpUntilIdle();
  RECT item{};
  // The item rectangle comes in the list's client coordinates, so the point is converted to screen
  // coordinates before the click. Item 1 is the second line, "two"; a list that merely took the
  // focus would not select it.
  SendMessage(windowOf(list), LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
  POINT at{static_cast<int16_t>(item.left + 5), static_cast<int16_t>((item.top + item.bottom) / 2)};
  ClientToScreen(windowOf(list), &at);
  PltTestClick(at.x, at.y);
  PltPumpUntilIdle();
  EXPECT_EQ(GetFocus(), windowOf(list));
  EXPECT_EQ(SendMessage(windowOf(list), LB_GETCURSEL, 0, 0), 1);
}

TEST_F(SubclassTest, TabSkipsHiddenObjects) {
  int first = add(kKindEditBox, "First", RECT{10, 10, 100, 30});
  int hidden = add(kKindEditBox, "Hidden", RECT{10, 40, 100, 60});
  int last = add(kKindButton, "Last", RECT{10, 70, 100, 90});
  // The flag is set before the windows are made. The hidden box stands between the other two, so
  // Tab has to pass over it to reach the button.
  setFlags(hidden, kObjectHidden);
  createWindows();
  SetFocus(windowOf(first));
  press(VK_TAB);
  EXPECT_EQ(GetFocus(), windowOf(last));
}

TEST_F(SubclassTest, ButtonDoubleClickBecomesANotificationTheButtonNeverSees) {
  int button = add(kKindButton, "Push", RECT{20, 20, 100, 50});
  createWindows();
  PltTestClick(40, 30);
  // A second click at the same spot soon after the first arrives as a double-click message. The
  // form should thus see one BN_CLICKED from the first click and one BN_DOUBLECLICKED from the
  // second.
  PltTestClick(40, 30);
  PltPumpUntilIdle();
  WORD id = idOf(button);
  int clicks = 0, doubles = 0;
  for (auto [from, code] : formLog().commands) {
    if (from != id) continue;
    clicks += code == BN_CLICKED;
    doubles += code == BN_DOUBLECLICKED;
  }
  EXPECT_EQ(doubles, 1);
  EXPECT_EQ(clicks, 1) << "the second click of the pair is the double click";
}

TEST_F(SubclassTest, FocusedPushButtonLooksLikeTheDefaultButton) {
  int button = add(kKindButton, "Push", RECT{20, 20, 100, 50});
  int edit = add(kKindEditBox, "Edit", RECT{20, 60, 100, 80});
  createWindows();
  SetFocus(windowOf(button));
  PltPumpUntilIdle();
  // The low four bits of a button's style hold its type; the mask leaves the other style bits out
  // of the comparison.
  EXPECT_EQ(GetWindowLong(windowOf(button), GWL_STYLE) & 0xF, BS_DEFPUSHBUTTON);
  SetFocus(windowOf(edit));
  PltPumpUntilIdle();
  EXPECT_EQ(GetWindowLong(windowOf(button), GWL_STYLE) & 0xF, BS_PUSHBUTTON);
}

TEST_F(SubclassTest, DesignModeSendsTheMouseToTheFormInFormCoordinates) {
  task().run.runMode = 0;
  task().run.editMode = 1;
  int button = add(kKindButton, "Push", RECT{20, 20, 100, 50});
  createWindows();
  // The form's procedure returns this value for every mouse message it logs. SetUp resets it to 0,
  // so it has to be set in the test, before the click.
  formLog().mouseAnswer = 1;
  PltTestClick(30, 25);
  PltPumpUntilIdle();
  ASSERT_FALSE(formLog().mouse.empty());
  bool sawDown = false;
  for (auto [message, point] : formLog().mouse) {
    if (message != WM_LBUTTONDOWN) continue;
    sawDown = true;
    // The button starts at (20, 20), so the click at (30, 25) is (10, 5) in its own coordinates.
    // The form must get the point converted to its own coordinates.
    EXPECT_EQ(LOWORD(point), 30);
    EXPECT_EQ(HIWORD(point), 25);
  }
  EXPECT_TRUE(sawDown);
  for (auto [from, code] : formLog().commands) EXPECT_NE(from, idOf(button)) << "the button was not clicked";
}

TEST_F(SubclassTest, NeitherRunningNorDesigningTheControlBehavesPlainly) {
  task().run.runMode = 0;
  task().run.editMode = 0;
  int button = add(kKindButton, "Push", RECT{20, 20, 100, 50});
  setText(button, "Plain");
  createWindows();
  // The length of "Plain" is 5: ordinary messages still reach the control.
  EXPECT_EQ(SendMessage(windowOf(button), WM_GETTEXTLENGTH, 0, 0), 5);
  InvalidateRect(windowOf(button), nullptr, TRUE);
  // A control whose paints were swallowed would ask for a paint forever.
  EXPECT_LT(PltPumpUntilIdle(), 1000);
  RECT pending;
  // An empty update region shows that the control handled its paint and validated itself.
  EXPECT_FALSE(GetUpdateRect(windowOf(button), &pending, FALSE));
}

TEST_F(SubclassTest, FindObjectByWindowGivesIndexAndKind) {
  // The rectangle has an index but no window, so the answer for the list box must be its place
  // among all objects, not among the windows.
  add(kKindRectangle, "Shape");
  int list = add(kKindListBox, "List");
  createWindows();
  WORD kind = 0;
  EXPECT_EQ(FINDOBJECTBYWINDOW(window_, windowOf(list), &kind), list);
  EXPECT_EQ(kind, kKindListBox);
  // The form's own window is no object. The kind is set to 0 as well, overwriting the list box's
  // kind left by the call before.
  EXPECT_EQ(FINDOBJECTBYWINDOW(window_, window_, &kind), -1);
  EXPECT_EQ(kind, 0);
}

}  // namespace
