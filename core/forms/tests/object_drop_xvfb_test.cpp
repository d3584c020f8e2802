// A drop in a real window under Xvfb: the player shows a form whose list box is dragged with
// xdotool onto a button; the list's drag event (32) and the button's drop event (512) run their
// scripts, which write what they saw (the drop information GetDropInfos reads) into a file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "child_process.h"
#include "forms/objects/object_drop.h"
#include "model/object_data.h"
#include "running_test_support.h"
#include "x_screen.h"

using namespace plt::forms;

namespace plt::testing {
namespace {

using namespace peltra_testing;

// The scripts append a line each to DROPS.TXT in the player's folder: "dragged <event>" for the
// list, "dropped <event> <source>(<source row>) -> <destination>(<row>,<column>)" for the button.
constexpr const char* kScript = R"PLS(FUNCTION NameAt$(p&, at%)
  n$ = ""
  done% = 0
  FOR i% = 0 TO 30
    c% = MemVal(p&, at% + i%)
    IF c% = 0 THEN done% = 1
    IF done% = 0 THEN n$ = n$ + CHR$(c%)
  NEXT i%
  NameAt$ = n$
END FUNCTION

FUNCTION WordAt%(p&, at%)
  WordAt% = MemVal(p&, at%) + 256 * MemVal(p&, at% + 1)
END FUNCTION

SUB Note(text$)
  f& = OpenFile("DROPS.TXT", 2)
  a& = WriteLine(f&, text$)
  a& = CloseFile(f&)
END SUB

SUB Names(event)
  Note "dragged " + LTRIM$(STR$(event))
END SUB

SUB Target(event)
  p& = BufAlloc(476)
  a& = GetDropInfos(p&)
  s$ = NameAt$(p&, 6) + "(" + LTRIM$(STR$(WordAt%(p&, 106))) + ")"
  d$ = NameAt$(p&, 112) + "(" + LTRIM$(STR$(WordAt%(p&, 216))) + "," + LTRIM$(STR$(WordAt%(p&, 218))) + ")"
  Note "dropped " + LTRIM$(STR$(event)) + " " + s$ + " -> " + d$
END SUB
)PLS";

class DropUnderXvfb : public RunningFormTest {};

std::string fileText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// (The test's name is short: its folder's path must fit the player's 127 characters.)
TEST_F(DropUnderXvfb, ListOntoButton) {
  std::string view = std::string(std::getenv("PELTRA_BUILD_DIR")) + "/bin/view";
  if (access(view.c_str(), X_OK) != 0) GTEST_SKIP() << "player not built";
  XServer server;
  if (!server.ready()) GTEST_SKIP() << server.problem();
  writeForm("DROPS", "Drops",
            {{kKindListBox, "Names", RECT{10, 10, 150, 120}, kEventDragged, "SCRIPT", "", "", kObjectDraggable},
             {kKindButton, "Target", RECT{200, 10, 300, 40}, kEventDropped, "SCRIPT"}},
            [](HGLOBAL record) {
              FormView form(record);
              form.object(0).setData(NEWTEXTHANDLE("ann\r\nbob\r\ncid\r\n"));
              form.object(0).setDataFormat(1);
            });
  writeScript("DROPS", kScript);
  std::filesystem::path notes = dir_ / "DROPS.TXT";
  std::ofstream(notes).close();
  // The player finds the notes file in the folder it starts from.
  std::filesystem::path here = std::filesystem::current_path();
  std::filesystem::current_path(dir_);
  pid_t app = spawnProgram({view, (dir_ / "DROPS.PLT").string()},
                           {"DISPLAY=" + server.display(), "PELTRA_DISPLAY=sdl", "ASAN_OPTIONS=detect_leaks=0"});
  std::filesystem::current_path(here);
  ASSERT_GT(app, 0);
  std::string dump = (dir_ / "screen.xwd").string();
  // The form's client area starts inside the frame and caption of its window at (20, 20).
  int left = 20 + GetSystemMetrics(SM_CXFRAME), top = 20 + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION);
  Screen screen;
  // The form's white client area shows when it is up.
  auto shown = [](const Screen& s) { return s.count(0xFFFFFF) > 20000; };
  server.waitForSettledScreen(dump, &screen, shown);
  // Press on the list's second line, move in steps to the button and let go there.
  int fromX = left + 40, fromY = top + 10 + 2 + 20;
  int toX = left + 250, toY = top + 25;
  server.xdotool({"mousemove", std::to_string(fromX), std::to_string(fromY)});
  server.xdotool({"mousedown", "1"});
  for (int step = 1; step <= 4; ++step) {
    server.xdotool({"mousemove", std::to_string(fromX + (toX - fromX) * step / 4),
                    std::to_string(fromY + (toY - fromY) * step / 4)});
  }
  server.xdotool({"mouseup", "1"});
  std::string seen;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (seen.find("dropped") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    seen = fileText(notes);
  }
  server.xdotool({"key", "alt+F4"});
  if (waitForExit(app, 20000) < 0) stopProgram(app);
  EXPECT_TRUE(shown(screen)) << "the form was not shown";
  EXPECT_EQ(seen, "dragged 32\r\ndropped 512 Names(2) -> Target(1,1)\r\n");
}

}  // namespace
}  // namespace plt::testing
