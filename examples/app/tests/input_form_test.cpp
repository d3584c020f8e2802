// The example's input form end to end: headless, the form as built is opened as the player opens
// it and typed into (a date, a quantity out of range and then within it, a name in capitals,
// dates that are no day of the calendar), with a picture of the filled form written beside the example; under Xvfb the player
// itself shows the form and xdotool types into its date box.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "build_path.h"
#include "example_form_fixture.h"
#include "forms/window/running_forms.h"
#include "model/form_record.h"
#include "model/host_interface.h"
#include "model/task_state.h"
#include "win16.h"
#include "x_screen.h"


namespace {

using namespace plt;
using namespace peltra_testing;

class InputFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = buildPath("examples/forms");
    if (access((folder_ + "/INPUT.PLT").c_str(), R_OK) != 0) GTEST_SKIP() << "example not built";
    ASSERT_EQ(DosMapDrive('Q', folder_.c_str()), 0u);
    task().run.editMode = 0;
    task().host.instance = PltProgramInstance();
    _SETINFILE("Q:\\INPUT.PLT");
    form_ = _TESTWINDOW(0);
    PltPumpUntilIdle();
    ASSERT_NE(form_, 0);
  }
  void TearDown() override {
    while (HWND main = task().run.testWindow) DestroyWindow(main);
    PltPumpUntilIdle();
    DosMapDrive('Q', nullptr);
  }

  HWND box(const char* name) {
    FormView view(formOfWindow(form_));
    return view.object(_FINDOBJECT(form_, name, nullptr, nullptr)).window();
  }
  static std::string text(HWND window) {
    char buffer[300] = {};
    GetWindowText(window, buffer, sizeof buffer);
    return buffer;
  }
  static void press(int vk) {
    PltTestKey(vk, TRUE);
    PltTestKey(vk, FALSE);
    PltPumpUntilIdle();
  }
  static void type(const char* keys) {
    PltTestType(keys);
    PltPumpUntilIdle();
  }

  TaskScope scope_;
  std::string folder_;
  HWND form_ = 0;
};

TEST_F(InputFormTest, TypingIntoTheBoxesChecksTheQuantityAndSavesThem) {
  HWND delivery = box("Delivery"), quantity = box("Quantity"), name = box("Name");
  ASSERT_NE(delivery, 0);
  _PLSETFOCUS(form_, "Delivery");
  PltPumpUntilIdle();
  type("241226");
  EXPECT_EQ(text(delivery), "24/12/26");
  press(VK_TAB);
  ASSERT_EQ(GetFocus(), quantity);
  type("250");
  PltTestAnswerMessageBox("Out of Range!", IDOK);
  press(VK_TAB);
  int id = 0;
  EXPECT_FALSE(PltTestTakeAnswer("Out of Range!", &id)) << "no range message";
  EXPECT_EQ(GetFocus(), quantity);
  SendMessage(quantity, EM_SETSEL, 0, MAKELPARAM(0, 8));
  type("42");
  press(VK_TAB);
  EXPECT_EQ(text(quantity), "   42.00");
  ASSERT_EQ(GetFocus(), name);
  type("smith");
  EXPECT_EQ(text(name), "SMITH");
  FormView view(formOfWindow(form_));
  HWND check = view.object(_FINDOBJECT(form_, "Check", nullptr, nullptr)).window();
  RECT r;
  GetWindowRect(check, &r);
  PltTestClick((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  PltPumpUntilIdle();
  EXPECT_EQ(text(box("Status")), "Saved: SMITH, 24/12/26, 42.00");

  // A day the calendar lacks is refused by Check, the leap day of a leap year passes.
  struct Case {
    const char* typed;
    const char* status;
  } cases[] = {{"310299", "Delivery is not a date: 31/02/99"},
               {"290299", "Delivery is not a date: 29/02/99"},
               {"011399", "Delivery is not a date: 01/13/99"},
               {"290296", "Saved: SMITH, 29/02/96, 42.00"},
               {"310126", "Saved: SMITH, 31/01/26, 42.00"}};
  for (const Case& c : cases) {
    _PLSETFOCUS(form_, "Delivery");
    PltPumpUntilIdle();
    SendMessage(delivery, EM_SETSEL, 0, MAKELPARAM(0, 8));
    type(c.typed);
    PltTestAdvance(GetDoubleClickTime() + 1);  // a click, not a double click on Check
    PltTestClick((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    PltPumpUntilIdle();
    EXPECT_EQ(text(box("Status")), c.status) << c.typed;
  }
  // The picture of the filled form, to look at.
  EXPECT_TRUE(PltWriteWindowPNG(form_, buildPath("examples/input_form.png").c_str()));
}

// Under Xvfb: the player shows the input form in a real window; the date typed with xdotool into
// the masked box changes the box's pixels, and the player's own picture of its screen is written
// beside the example when it ends.
TEST(InputFormUnderXvfb, TypedDateAppearsInTheMaskedBox) {
  // A copy of the example of its own: other tests open the example's files at the same time.
  ExampleCopy copy;
  std::string view = buildPath("bin/view"), form = (copy.dir() / "INPUT.PLT").string();
  if (access(view.c_str(), X_OK) != 0 || copy.dir().empty()) GTEST_SKIP() << "player or example not built";
  XServer server;
  if (!server.ready()) GTEST_SKIP() << server.problem();
  std::string shot = buildPath("examples/input_form_xvfb.png");
  unlink(shot.c_str());
  pid_t app = spawnProgram({view, form}, {"DISPLAY=" + server.display(), "PELTRA_DISPLAY=sdl",
                                          "ASAN_OPTIONS=detect_leaks=0", "PELTRA_SCREENSHOT=" + shot});
  ASSERT_GT(app, 0);
  std::string dump = "/tmp/peltra_input_form_" + std::to_string(getpid()) + ".xwd";
  constexpr uint32_t kBackground = 0xF0F4E8;  // RGB(240, 244, 232), the input form's colour
  auto backgroundPixels = [&](const Screen& s) { return s.count(kBackground); };
  Screen before, after;
  using Clock = std::chrono::steady_clock;
  server.waitForSettledScreen(dump, &before, [&](const Screen& s) { return backgroundPixels(s) >= 1000; });
  // The date box at 130, 20 (100 by 24) in the client area of the form window.
  POINT box = playerClientPoint(form, POINT{130, 20});
  int left = box.x, top = box.y;
  server.xdotool({"mousemove", std::to_string(left + 50), std::to_string(top + 12)});
  server.xdotool({"click", "1"});
  server.xdotool({"type", "--delay", "100", "311299"});
  auto boxDiffers = [&] {
    long differing = 0;
    for (int y = top; y < top + 24; ++y)
      for (int x = left; x < left + 100; ++x) differing += before.at(x, y) != after.at(x, y);
    return differing;
  };
  long differing = 0;
  Clock::time_point deadline = Clock::now() + std::chrono::seconds(60);
  while (differing < 40 && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    if (server.shoot(dump, &after)) differing = boxDiffers();
  }
  // Closing the form ends the player, which then writes its picture of the screen.
  server.xdotool({"key", "alt+F4"});
  if (waitForExit(app, 20000) < 0) stopProgram(app);
  unlink(dump.c_str());
  EXPECT_GT(backgroundPixels(before), 1000) << "the input form was not shown";
  EXPECT_GT(differing, 40) << "the typed date did not show in the masked box";
}

}  // namespace
