// The example's spreadsheet form end to end. Headless: the main form's "Spreadsheet" button opens
// it, Fill's script gives the budget sheet its titles and rows, Total adds up both quarters into
// the row below, a click on a cell runs the sheet's script with that cell, and a cell typed into
// reports its change; a picture of the form is written beside the example (sheet_form.png).
// Under Xvfb the player shows the form in a real window, and a click on Fill fills the sheet's
// cells on the screen (its last screen is kept as sheet_form_xvfb.xwd beside the example).
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "example_form_fixture.h"
#include "model/sheet_object.h"
#include "pltdll/sheet_window_exports.h"
#include "x_screen.h"

namespace {

using namespace plt;
using namespace peltra_testing;

class SheetFormTest : public ExampleFormTest {
 protected:
  static std::string cell(HWND form, int row, int column) {
    char text[256] = {};
    XTABLEGETDATA(box(form, "Budget"), static_cast<int16_t>(row), static_cast<int16_t>(column), text, sizeof text);
    return text;
  }
  // Clicks the middle of a cell of the sheet.
  static void clickCell(HWND form, int row, int column) {
    HWND sheet = box(form, "Budget");
    RECT r{};
    ASSERT_TRUE(SSGETCELLRECT(sheet, static_cast<SHORT>(column), static_cast<SHORT>(row), &r));
    POINT middle{static_cast<int16_t>((r.left + r.right) / 2), static_cast<int16_t>((r.top + r.bottom) / 2)};
    ClientToScreen(sheet, &middle);
    PltTestAdvance(GetDoubleClickTime() + 1);
    PltTestClick(middle.x, middle.y);
    PltPumpUntilIdle();
  }
};

TEST_F(SheetFormTest, FillTotalAndClicksWorkOnTheSheet) {
  HWND form = openFrom("SheetForm");
  ASSERT_NE(form, 0);
  click(form, "Fill");
  EXPECT_EQ(cell(form, 0, 2), "Q1");
  EXPECT_EQ(cell(form, 3, 1), "Travel");
  EXPECT_EQ(text(form, "Status"), "The budget is filled");
  click(form, "Total");
  EXPECT_EQ(cell(form, 5, 1), "Total");
  EXPECT_EQ(cell(form, 5, 2), "2030");
  EXPECT_EQ(cell(form, 5, 3), "2375");
  EXPECT_EQ(text(form, "Status"), "Q1 2030, Q2 2375");
  clickCell(form, 2, 3);
  EXPECT_EQ(text(form, "Status"), "Row 2, column 3: 480");
  PltTestType("9");
  PltTestKey(VK_RETURN, TRUE);
  PltTestKey(VK_RETURN, FALSE);
  PltPumpUntilIdle();
  EXPECT_EQ(cell(form, 2, 3), "4809");
  EXPECT_EQ(text(form, "Status"), "A cell was changed");
  EXPECT_TRUE(PltWriteWindowPNG(form, buildPath("examples/sheet_form.png").c_str()));
  click(form, "Close");
  EXPECT_FALSE(IsWindow(form));
}

// Under Xvfb: the player shows the form; a click on Fill puts the budget into the sheet, which
// changes the pixels of its cells.
TEST(SheetFormUnderXvfb, FillShowsTheBudget) {
  ExampleCopy copy;
  std::string view = buildPath("bin/view");
  if (access(view.c_str(), X_OK) != 0 || copy.dir().empty()) GTEST_SKIP() << "player or example not built";
  XServer server;
  if (!server.ready()) GTEST_SKIP() << server.problem();
  fs::path here = fs::current_path();
  fs::current_path(copy.dir());
  pid_t app = spawnProgram({view, (copy.dir() / "SHEET.PLT").string()},
                           {"DISPLAY=" + server.display(), "PELTRA_DISPLAY=sdl", "ASAN_OPTIONS=detect_leaks=0"});
  fs::current_path(here);
  ASSERT_GT(app, 0);
  std::string dump = (copy.dir() / "screen.xwd").string();
  constexpr uint32_t kBackground = 0xF0F8F0;  // RGB(240, 248, 240), the form's colour
  Screen before, after;
  server.waitForSettledScreen(dump, &before, [&](const Screen& s) { return s.count(kBackground) >= 1000; });
  int left = 60 + GetSystemMetrics(SM_CXFRAME), top = 60 + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION);
  server.xdotool({"mousemove", std::to_string(left + 50), std::to_string(top + 188)});
  server.xdotool({"click", "1"});
  auto cellsDiffer = [&] {
    long differing = 0;
    for (int y = top + 10; y < top + 160; ++y)
      for (int x = left + 12; x < left + 380; ++x) differing += before.at(x, y) != after.at(x, y);
    return differing;
  };
  long differing = 0;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (differing < 200 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    if (server.shoot(dump, &after)) differing = cellsDiffer();
  }
  std::error_code ignored;
  fs::copy_file(dump, buildPath("examples/sheet_form_xvfb.xwd"), fs::copy_options::overwrite_existing, ignored);
  server.xdotool({"key", "alt+F4"});
  if (waitForExit(app, 20000) < 0) stopProgram(app);
  EXPECT_GT(before.count(kBackground), 1000) << "the spreadsheet form was not shown";
  EXPECT_GT(differing, 200) << "Fill did not change the sheet shown";
}

}  // namespace
