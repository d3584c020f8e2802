// The designer program in a real window under Xvfb: a click on the toolbox's rectangle tool and
// a drag on the design surface, given with xdotool, draw a rectangle where the drag went.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "child_process.h"
#include "designer_host.h"
#include "win16.h"
#include "x_screen.h"

namespace {

using namespace peltra_testing;

TEST(DesignerUnderXvfb, AToolChosenInTheToolboxDrawsWhereTheMouseDrags) {
  std::string program = std::string(std::getenv("PELTRA_BUILD_DIR")) + "/bin/pltedit";
  if (access(program.c_str(), X_OK) != 0) GTEST_SKIP() << "pltedit not built";
  XServer server;
  if (!server.ready()) GTEST_SKIP() << server.problem();
  std::string windir = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/pltedit_win_" +
                       std::to_string(getpid());
  pid_t designer = spawnProgram({program}, {"DISPLAY=" + server.display(), "PELTRA_DISPLAY=sdl",
                                            "PELTRA_WINDIR=" + windir, "ASAN_OPTIONS=detect_leaks=0"});
  ASSERT_GT(designer, 0);
  std::string dump = windir + ".xwd";
  // The frame's client area, and in it the toolbox at (0, 62) and the surface's middle.
  int clientX = pltedit::kFrameLeft + GetSystemMetrics(SM_CXFRAME);
  int clientY = pltedit::kFrameTop + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) +
                GetSystemMetrics(SM_CYMENU);
  int toolX = clientX + GetSystemMetrics(SM_CXBORDER) + 27 + 13;
  int toolY = clientY + 62 + GetSystemMetrics(SM_CYBORDER) + GetSystemMetrics(SM_CYCAPTION) / 3 + 1 + 1 + 13;
  int x0 = clientX + 240, y0 = clientY + 200, x1 = clientX + 400, y1 = clientY + 300;
  auto darkInside = [&](const Screen& s) {
    long dark = 0;
    for (int y = y0 - 4; y <= y1 + 4; ++y)
      for (int x = x0 - 4; x <= x1 + 4; ++x) dark += s.at(x, y) == 0x000000;
    return dark;
  };
  Screen before, after;
  using Clock = std::chrono::steady_clock;
  // The designer is up when the surface's white shows where the drag will go.
  server.waitForSettledScreen(dump, &before, [&](const Screen& s) { return s.at(x0, y0) == 0xFFFFFF; });
  server.xdotool({"mousemove", std::to_string(toolX), std::to_string(toolY)});
  server.xdotool({"click", "1"});
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  server.xdotool({"mousemove", std::to_string(x0), std::to_string(y0)});
  server.xdotool({"mousedown", "1"});
  server.xdotool({"mousemove", std::to_string((x0 + x1) / 2), std::to_string((y0 + y1) / 2)});
  server.xdotool({"mousemove", std::to_string(x1), std::to_string(y1)});
  server.xdotool({"mouseup", "1"});
  long drawn = 0;
  Clock::time_point deadline = Clock::now() + std::chrono::seconds(60);
  while (drawn < 200 && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    if (server.shoot(dump, &after)) drawn = darkInside(after) - darkInside(before);
  }
  stopProgram(designer);
  if (std::getenv("PELTRA_KEEP_DUMP") == nullptr) unlink(dump.c_str());
  std::string cleanup = "rm -rf '" + windir + "'";
  EXPECT_EQ(std::system(cleanup.c_str()), 0);
  EXPECT_EQ(before.at(x0, y0), 0xFFFFFFu) << "the design surface was not shown";
  EXPECT_GE(drawn, 200) << "no rectangle's frame appeared where the mouse dragged";
}

}  // namespace
