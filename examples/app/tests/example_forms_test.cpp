// The example application's forms run headless inside the test program, as the player runs them
// (with the player's resources): the question asked in a modal popup, the form's menu-closed
// event, the patterned shape and the objects form's script.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "build_path.h"
#include "example_form_fixture.h"
#include "forms/window/running_forms.h"
#include "model/form_record.h"
#include "model/host_interface.h"
#include "model/object_data.h"
#include "model/task_state.h"
#include "win16.h"

namespace {

using namespace plt;

using peltra_testing::buildPath;
using peltra_testing::playerClientPoint;

class ExampleFormsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[128];
    if (HostToDosPath(buildPath("examples/forms/MAIN.PLT").c_str(), name, sizeof name) != 0) {
      GTEST_SKIP() << "example not built";
    }
    task().run.editMode = 0;
    task().host.instance = PltProgramInstance();
    _SETINFILE(name);
    main_ = _TESTWINDOW(0);
    ASSERT_NE(main_, 0);
    PltPumpUntilIdle();
  }
  void TearDown() override {
    while (HWND window = task().run.testWindow) DestroyWindow(window);
    PltPumpUntilIdle();
  }
  // The screen point of the middle of an object of a form.
  static POINT middleOf(HWND form, const char* name) {
    FormView view(formOfWindow(form));
    RECT r = view.object(_FINDOBJECT(form, name, nullptr, nullptr)).rect();
    POINT middle{static_cast<int16_t>((r.left + r.right) / 2), static_cast<int16_t>((r.top + r.bottom) / 2)};
    ClientToScreen(form, &middle);
    return middle;
  }
  std::string greeting() {
    char text[128] = {};
    GETOBJECTDATATEXTINTO(main_, _FINDOBJECT(main_, "Greeting", nullptr, nullptr), text, sizeof text);
    return text;
  }

  TaskScope scope_;
  HWND main_ = 0;
};

// Ends a modal loop that would otherwise wait for ever when the test goes wrong.
void CALLBACK endWaiting(HWND, UINT, UINT, DWORD) { PostQuitMessage(0); }

TEST_F(ExampleFormsTest, TheQuestionWaitsForItsModalPopup) {
  // The question form opens where its header puts it, as the main form does; "Yes" lies at
  // 20,70 - 130,100 of its client area.
  POINT yes = playerClientPoint(buildPath("examples/forms/ASK.PLT"), POINT{75, 85});
  POINT ask = middleOf(main_, "Ask");
  // Both clicks wait in the input queue: the second one reaches the popup's "Yes" button while
  // the Ask procedure waits in the popup's modal loop.
  PltTestClick(ask.x, ask.y);
  PltTestClick(yes.x, yes.y);
  UINT guard = SetTimer(main_, 77, 10000, endWaiting);
  PltPumpUntilIdle();
  KillTimer(main_, guard);
  EXPECT_EQ(GetActiveWindow(), main_);
  EXPECT_TRUE(IsWindowEnabled(main_));
  EXPECT_EQ(greeting(), "You answered: yes");
}

TEST_F(ExampleFormsTest, ClosingTheSystemMenuRunsTheMenuClosedEvent) {
  SetActiveWindow(main_);
  PltTestKey(VK_MENU, TRUE);
  PltTestKey(VK_SPACE, TRUE);
  PltTestKey(VK_SPACE, FALSE);
  PltTestKey(VK_MENU, FALSE);
  PltPumpUntilIdle();
  EXPECT_EQ(greeting(), "A menu was closed");
}

TEST_F(ExampleFormsTest, TheStripesShapeShowsItsPattern) {
  RECT r;
  {
    FormView view(formOfWindow(main_));
    r = view.object(_FINDOBJECT(main_, "Stripes", nullptr, nullptr)).rect();
  }
  POINT topLeft{r.left, r.top};
  ClientToScreen(main_, &topLeft);
  int lines = 0, ground = 0;
  for (int y = 4; y < r.bottom - r.top - 4; ++y) {
    for (int x = 4; x < r.right - r.left - 4; ++x) {
      COLORREF c = PltScreenPixel(topLeft.x + x, topLeft.y + y);
      lines += c == RGB(40, 90, 200);
      ground += c == RGB(250, 250, 210);
    }
  }
  EXPECT_GT(lines, 100);
  EXPECT_GT(ground, lines);
}

// The objects form, opened from the main form: its script fills the list when it opens, adds the
// entry's text, removes the selected line, moves the marker and changes its colour on the screen.
TEST_F(ExampleFormsTest, TheObjectsFormChangesItsObjectsByScript) {
  POINT button = middleOf(main_, "Objects");
  PltTestClick(button.x, button.y);
  PltPumpUntilIdle();
  HWND objects = GetActiveWindow();
  ASSERT_NE(objects, main_);
  auto windowOf = [&](const char* name) {
    FormView view(formOfWindow(objects));
    return view.object(_FINDOBJECT(objects, name, nullptr, nullptr)).window();
  };
  auto status = [&] {
    char text[128] = {};
    GetWindowText(windowOf("Status"), text, sizeof text);
    return std::string(text);
  };
  auto click = [&](const char* name) {
    POINT p = middleOf(objects, name);
    PltTestClick(p.x, p.y);
    PltPumpUntilIdle();
  };
  HWND fruits = windowOf("Fruits");
  EXPECT_EQ(SendMessage(fruits, LB_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(status(), "3 fruits, the last is Cherry");

  SetWindowText(windowOf("Entry"), "Date");
  click("Add");
  EXPECT_EQ(status(), "4 fruits, the last is Date");
  SendMessage(fruits, LB_SETCURSEL, 0, 0);
  click("Remove");
  EXPECT_EQ(status(), "3 fruits, the last is Date");
  char first[32] = {};
  SendMessage(fruits, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(first));
  EXPECT_STREQ(first, "Banana");

  auto markerLeft = [&] {
    FormView view(formOfWindow(objects));
    return view.object(_FINDOBJECT(objects, "Marker", nullptr, nullptr)).rect().left;
  };
  click("Move");
  EXPECT_EQ(markerLeft(), 60);
  click("Colour");
  POINT marker = middleOf(objects, "Marker");
  EXPECT_EQ(PltScreenPixel(marker.x, marker.y), RGB(0, 128, 255));
  click("Move");  // a second click on Colour at once would be a double click
  EXPECT_EQ(markerLeft(), 100);
  click("Colour");
  marker = middleOf(objects, "Marker");
  EXPECT_EQ(PltScreenPixel(marker.x, marker.y), RGB(255, 64, 0));
}

}  // namespace
