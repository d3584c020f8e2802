// The player on the example application: headless it opens the main form and ends on its own;
// in a real window under Xvfb a click on the "Hello" button, given with xdotool, changes the
// greeting text as the button's script says.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "build_path.h"
#include "child_process.h"
#include "example_form_fixture.h"
#include "kernel/locked_block.h"
#include "x_screen.h"
#include "model/form_file_reader.h"
#include "model/form_record.h"
#include "win16.h"

namespace {

using namespace peltra_testing;

// The form's layout as the example program makes it: window at 60,60; client objects below.
constexpr int kFormLeft = 60, kFormTop = 60;
POINT clientOrigin() {
  return POINT{static_cast<int16_t>(kFormLeft + GetSystemMetrics(SM_CXFRAME)),
               static_cast<int16_t>(kFormTop + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION))};
}

TEST(ExampleApp, HeadlessPlayerOpensTheMainFormAndEnds) {
  std::string view = buildPath("bin/view"), form = buildPath("examples/forms/MAIN.PLT");
  if (access(view.c_str(), X_OK) != 0 || access(form.c_str(), R_OK) != 0) GTEST_SKIP() << "player or example not built";
  std::string shot = "/tmp/peltra_example_" + std::to_string(getpid()) + ".png";
  pid_t pid = spawnProgram({view, form}, {"PELTRA_DISPLAY=headless", "PELTRA_SCREENSHOT=" + shot, "PELTRA_EXIT_AFTER=500",
                                   "ASAN_OPTIONS=detect_leaks=0"});
  ASSERT_GT(pid, 0);
  int status = waitForExit(pid, 20000);
  if (status < 0) kill(pid, SIGKILL);
  EXPECT_EQ(status, 0);
  struct stat st {};
  EXPECT_EQ(stat(shot.c_str(), &st), 0);
  unlink(shot.c_str());
}

// The example's forms name one another without a drive or folder, so the application works
// wherever it is copied or installed.
TEST(ExampleApp, FormsNameEachOtherWithoutAFolder) {
  for (const char* file : {"MAIN.PLT", "SECOND.PLT"}) {
    std::string path = buildPath(std::string("examples/forms/") + file);
    if (access(path.c_str(), R_OK) != 0) GTEST_SKIP() << "example not built";
    char name[128];
    ASSERT_EQ(HostToDosPath(path.c_str(), name, sizeof name), 0u);
    HGLOBAL record = PLREADPLT(name, 0);
    ASSERT_NE(record, 0) << file;
    {
      plt::FormView form(record);
      for (int i = 0; i < form.count(); ++i) {
        HGLOBAL block = form.object(i).actionBlock();
        platform::LockedBlock<const char> blockLock(block);
        const char* bytes = blockLock.get();
        if (bytes == nullptr) continue;
        for (size_t field : {plt::action::kFirst, plt::action::kSecond}) {
          std::string argument(bytes + field, strnlen(bytes + field, plt::action::kArgumentWidth));
          EXPECT_EQ(argument.find_first_of(":\\"), std::string::npos) << file << ": " << argument;
        }
      }
    }
    PLRELEASEPLTSTRUCT(record);
  }
}

// The forms the main form's buttons open cascade: each opens down and right of the main form,
// leaving its caption in sight, and forms made one after the other a step apart (in a round of
// six steps), so that none of these hides the one before.
class ExampleCascade : public ExampleFormTest {};

TEST_F(ExampleCascade, FormsOpenDownAndRightOfTheMainForm) {
  RECT main;
  GetWindowRect(main_, &main);
  std::vector<RECT> places;
  for (const char* button : {"Input", "Customers", "Orders", "OrderLines", "Controls"}) {
    HWND form = openFrom(button);
    ASSERT_NE(form, 0) << button;
    RECT r;
    GetWindowRect(form, &r);
    EXPECT_GE(r.top - main.top, GetSystemMetrics(SM_CYCAPTION)) << button;
    EXPECT_GT(r.left, main.left) << button;
    for (const RECT& before : places) EXPECT_FALSE(r.left == before.left && r.top == before.top) << button;
    places.push_back(r);
    DestroyWindow(form);
    PltPumpUntilIdle();
  }
}

// A form that a button would open and a script library that is not there, or that is no library,
// are named on the main form when it opens: the button would do nothing, the form run no script.
class ExampleWithFilesMissing : public ExampleFormTest {
 protected:
  void beforeOpening() override {
    fs::remove(copy_.dir() / "SECOND.PLT");
    std::ofstream(copy_.dir() / "CHART.PLX", std::ios::binary | std::ios::trunc) << "not a script library";
    fs::remove(copy_.dir() / "TREE.PLX");
  }
};

TEST_F(ExampleWithFilesMissing, TheMainFormNamesThem) {
  EXPECT_EQ(text(main_, "Greeting"), "Missing or unreadable: SECOND.PLT TREE.PLX CHART.PLX");
}

TEST_F(ExampleFormTest, WithEveryFileInPlaceTheMainFormAsksForAButton) {
  EXPECT_EQ(text(main_, "Greeting"), "Press a button");
}

// A damaged data file is named by the form over it.
class ExampleWithDamagedData : public ExampleFormTest {
 protected:
  void beforeOpening() override {
    std::ofstream(copy_.dir() / "CUSTOMER.DBF", std::ios::binary | std::ios::trunc) << "no dBase file";
  }
};

TEST_F(ExampleWithDamagedData, TheCustomerFormNamesTheFile) {
  HWND form = openFrom("Customers");
  ASSERT_NE(form, 0);
  EXPECT_NE(text(form, "Status").find("CUSTOMER.DBF"), std::string::npos) << text(form, "Status");
}

TEST(ExampleApp, ClickUnderXvfbChangesTheGreetingAsTheScriptSays) {
  // A copy of the example of its own: other tests open the example's files at the same time.
  ExampleCopy copy;
  std::string view = buildPath("bin/view"), form = (copy.dir() / "MAIN.PLT").string();
  if (access(view.c_str(), X_OK) != 0 || copy.dir().empty()) GTEST_SKIP() << "player or example not built";
  XServer server;
  if (!server.ready()) GTEST_SKIP() << server.problem();
  std::string display = server.display();
  pid_t app = spawnProgram({view, form}, {"DISPLAY=" + display, "PELTRA_DISPLAY=sdl", "ASAN_OPTIONS=detect_leaks=0"});
  ASSERT_GT(app, 0);
  std::string dump = "/tmp/peltra_example_" + std::to_string(getpid()) + ".xwd";
  constexpr uint32_t kBackground = 0xE0ECFF;  // RGB(224, 236, 255), the main form's colour
  auto shoot = [&](Screen* screen) { return server.shoot(dump, screen); };
  auto backgroundPixels = [&](const Screen& s) { return s.count(kBackground); };
  Screen before, after;
  // Generous deadlines: under a loaded machine the sanitized player takes a while to show up.
  using Clock = std::chrono::steady_clock;
  server.waitForSettledScreen(dump, &before, [&](const Screen& s) { return backgroundPixels(s) >= 1000; });
  POINT origin = clientOrigin();
  int clickX = origin.x + 20 + 55, clickY = origin.y + 70 + 15;  // the middle of "Hello"
  server.xdotool({"mousemove", std::to_string(clickX), std::to_string(clickY)});
  server.xdotool({"click", "1"});
  // The greeting box, in screen pixels.
  auto greetingDiffers = [&] {
    long differing = 0;
    for (int y = origin.y + 20; y < origin.y + 60; ++y)
      for (int x = origin.x + 20; x < origin.x + 380; ++x) differing += before.at(x, y) != after.at(x, y);
    return differing;
  };
  long differing = 0;
  Clock::time_point deadline = Clock::now() + std::chrono::seconds(60);
  while (differing < 50 && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    if (shoot(&after)) differing = greetingDiffers();
  }
  stopProgram(app);
  unlink(dump.c_str());
  EXPECT_GT(backgroundPixels(before), 1000) << "the main form was not shown";
  EXPECT_GT(differing, 50) << "the greeting did not change after the click";
}

}  // namespace
