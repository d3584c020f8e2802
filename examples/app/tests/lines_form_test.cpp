// The example's order lines form end to end: headless, the main form's "Order lines" button opens
// it over a copy of ORDERS.DB; the master panel shows one order, the detail panel that order's
// lines, Next moves the master and queries the lines again, and a line typed into the empty row
// with a quote and SQL in its product is written with the master's order number when Save is
// pressed, as sqlite3 reads it. Under Xvfb the player itself shows the form and a click on Next
// changes the customer shown.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "example_form_fixture.h"
#include "x_screen.h"

namespace {

using namespace plt;
using namespace peltra_testing;

std::string sqlite3Output(const fs::path& db, const std::string& sql) {
  std::string command = "sqlite3 -separator '|' '" + db.string() + "' \"" + sql + "\" 2>&1";
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
    pclose(pipe);
  }
  return out;
}

class LinesFormTest : public ExampleFormTest {
 protected:
  static std::string products(HWND form) {
    return text(form, "L.product.1") + "|" + text(form, "L.product.2") + "|" + text(form, "L.product.3");
  }
};

TEST_F(LinesFormTest, TheMasterDrivesItsLinesAndNewLinesAreSaved) {
  HWND form = openFrom("OrderLines");
  ASSERT_NE(form, 0);
  EXPECT_EQ(text(form, "Status"), "3 orders");
  EXPECT_EQ(text(form, "O.customer"), "Morgan");
  EXPECT_EQ(products(form), "Paper, A4|Envelopes|");
  click(form, "NextOrder");
  EXPECT_EQ(text(form, "Status"), "Order 2");
  EXPECT_EQ(text(form, "O.customer"), "Adams");
  EXPECT_EQ(products(form), "Stapler||");
  type(form, "L.line_no.2", "5");
  const char* product = "Clips'); DELETE FROM orderlines; --";
  type(form, "L.product.2", product);
  type(form, "L.amount.2", "100");
  click(form, "SaveLines");
  EXPECT_EQ(text(form, "Status"), "Lines saved");
  fs::path db = copy_.dir() / "ORDERS.DB";
  EXPECT_EQ(sqlite3Output(db, "SELECT order_id, product, amount FROM orderlines WHERE line_no = 5"),
            std::string("2|") + product + "|100\n");
  EXPECT_EQ(sqlite3Output(db, "SELECT count(*) FROM orderlines"), "5\n");
  click(form, "NextOrder");
  EXPECT_EQ(products(form), "Pens||");
  click(form, "PriorOrder");
  EXPECT_EQ(text(form, "L.order_id.2"), "2");
  EXPECT_EQ(products(form), std::string("Stapler|") + product + "|");
  click(form, "Close");
  EXPECT_FALSE(IsWindow(form));
}

// Under Xvfb: the player shows the form in a real window; a click on Next shows the second order's
// customer, which changes the pixels of the customer box.
TEST(LinesFormUnderXvfb, NextShowsAnotherOrder) {
  ExampleCopy copy;
  std::string view = buildPath("bin/view");
  if (access(view.c_str(), X_OK) != 0 || copy.dir().empty()) GTEST_SKIP() << "player or example not built";
  XServer server;
  if (!server.ready()) GTEST_SKIP() << server.problem();
  fs::path here = fs::current_path();
  fs::current_path(copy.dir());
  pid_t app = spawnProgram({view, (copy.dir() / "LINES.PLT").string()},
                           {"DISPLAY=" + server.display(), "PELTRA_DISPLAY=sdl", "ASAN_OPTIONS=detect_leaks=0"});
  fs::current_path(here);
  ASSERT_GT(app, 0);
  std::string dump = (copy.dir() / "screen.xwd").string();
  constexpr uint32_t kBackground = 0xF0ECE0;  // RGB(240, 236, 224), the form's colour
  Screen before, after;
  using Clock = std::chrono::steady_clock;
  server.waitForSettledScreen(dump, &before, [&](const Screen& s) { return s.count(kBackground) >= 1000; });
  int left = 60 + GetSystemMetrics(SM_CXFRAME), top = 60 + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION);
  server.xdotool({"mousemove", std::to_string(left + 148), std::to_string(top + 165)});
  server.xdotool({"click", "1"});
  auto customerBoxDiffers = [&] {
    long differing = 0;
    for (int y = top + 10; y < top + 34; ++y)
      for (int x = left + 140; x < left + 380; ++x) differing += before.at(x, y) != after.at(x, y);
    return differing;
  };
  long differing = 0;
  Clock::time_point deadline = Clock::now() + std::chrono::seconds(60);
  while (differing < 40 && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    if (server.shoot(dump, &after)) differing = customerBoxDiffers();
  }
  server.xdotool({"key", "alt+F4"});
  if (waitForExit(app, 20000) < 0) stopProgram(app);
  EXPECT_GT(before.count(kBackground), 1000) << "the order lines form was not shown";
  EXPECT_GT(differing, 40) << "Next did not change the customer shown";
}

}  // namespace
