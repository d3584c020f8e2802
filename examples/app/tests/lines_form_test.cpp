// The example's order lines form end to end: headless, the main form's "Order lines" button opens
// it over a copy of ORDERS.DB; the master panel shows one order, the detail panel that order's
// lines, Next moves the master and queries the lines again, and a line typed into the empty row
// with a quote and SQL in its product is written with the master's order number when Save is
// pressed, as sqlite3 reads it; the form starts as the player starts it (";" as the field
// separator). Under Xvfb the player itself shows the form and a click on Next changes the
// customer shown.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include "example_form_fixture.h"
#include "plt.h"
#include "player_click.h"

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
  // A line typed without a number gets the database's, which Save shows.
  type(form, "L.product.3", "Tape");
  type(form, "L.amount.3", "2");
  click(form, "SaveLines");
  EXPECT_EQ(text(form, "Status"), "Lines saved");
  EXPECT_EQ(text(form, "L.line_no.3"), "6");
  EXPECT_EQ(text(form, "L.order_id.3"), "2");
  EXPECT_EQ(sqlite3Output(db, "SELECT order_id, product, amount FROM orderlines WHERE line_no = 6"), "2|Tape|2\n");
  EXPECT_TRUE(PltWriteWindowPNG(form, buildPath("examples/lines_form.png").c_str()));
  click(form, "NextOrder");
  EXPECT_EQ(products(form), "Pens||");
  click(form, "PriorOrder");
  EXPECT_EQ(text(form, "L.order_id.2"), "2");
  EXPECT_EQ(products(form), std::string("Stapler|") + product + "|Tape");
  click(form, "Close");
  EXPECT_FALSE(IsWindow(form));
}

// A product holding the player's field separator, blanks around it or a quote is written as typed;
// one the lines' table cannot hold as it is (a TAB, as a paste puts it in) and an amount that is
// no number are not written, Save says so and the line shows the stored values again.
TEST_F(LinesFormTest, ValuesAreSavedAsTypedOrSaveSaysTheyWereNot) {
  HWND form = openFrom("OrderLines");
  ASSERT_NE(form, 0);
  click(form, "NextOrder");
  ASSERT_EQ(products(form), "Stapler||");
  fs::path db = copy_.dir() / "ORDERS.DB";
  struct Case {
    const char* box;
    const char* value;
    bool typed;  // typed with the keys, or set as a paste would
    bool saved;
    const char* stored;  // product and amount of the line afterwards
  } cases[] = {
      {"L.product.1", "A;B", true, true, "A;B|1"},
      {"L.product.1", "Clips'); DELETE FROM orderlines; --", true, true, "Clips'); DELETE FROM orderlines; --|1"},
      {"L.product.1", "  left; and right  ", true, true, "  left; and right  |1"},
      {"L.product.1", "tab\there", false, false, "  left; and right  |1"},
      {"L.amount.1", "ten", true, false, "  left; and right  |1"},
      {"L.amount.1", "1", true, true, "  left; and right  |1"},
      {"L.amount.2", "ab", true, false, "  left; and right  |1"},
  };
  for (const Case& c : cases) {
    if (c.typed) {
      type(form, c.box, c.value);
    } else {
      _PLSETFOCUS(form, c.box);
      SetWindowText(box(form, c.box), c.value);
      PltPumpUntilIdle();
    }
    click(form, "SaveLines");
    EXPECT_EQ(text(form, "Status").rfind(c.saved ? "Lines saved" : "Not saved", 0), 0u) << c.value;
    EXPECT_EQ(sqlite3Output(db, "SELECT product || '|' || amount FROM orderlines WHERE line_no = 3"),
              std::string(c.stored) + "\n") << c.value;
    EXPECT_EQ(sqlite3Output(db, "SELECT count(*) FROM orderlines"), "4\n") << c.value;
  }
  // The refused amount is named with its line, and nothing of the line was written.
  EXPECT_EQ(text(form, "Status"), "Not saved: the amount of line 2 is not a whole number: ab");
  EXPECT_EQ(text(form, "L.product.1"), "left; and right");
  EXPECT_EQ(text(form, "L.amount.1"), "1");
}

// Under Xvfb: the player shows the form in a real window; a click on Next shows the second order's
// customer, which changes the pixels of the customer box.
TEST(LinesFormUnderXvfb, NextShowsAnotherOrder) {
  ExampleCopy copy;
  if (access(buildPath("bin/view").c_str(), X_OK) != 0 || copy.dir().empty()) GTEST_SKIP() << "player or example not built";
  XServer server;
  if (!server.ready()) GTEST_SKIP() << server.problem();
  constexpr uint32_t kBackground = 0xF0ECE0;  // RGB(240, 236, 224), the form's colour
  PlayerClick run = clickFormInPlayer(copy, server, "LINES.PLT", kBackground, POINT{148, 165}, RECT{140, 10, 380, 34}, 40);
  EXPECT_GT(run.backgroundPixels, 1000) << "the order lines form was not shown";
  EXPECT_GT(run.differing, 40) << "Next did not change the customer shown";
}

}  // namespace
