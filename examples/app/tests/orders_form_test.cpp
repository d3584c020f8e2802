// The example's orders form end to end, headless: the main form's Orders button opens it over a
// copy of the example's ORDERS.DB; its table shows the orders as sqlite3 prints them, an order
// typed with quotes, a tilde and SQL in its texts is added intact, so is a quantity that is SQL,
// and Find lists one customer's orders; the table's columns are as wide as their data.
#include <cstdio>
#include <vector>

#include "data/object_texts.h"
#include "plt_script_api.h"
#include "example_form_fixture.h"

namespace {

using namespace peltra_testing;

std::string sqlite3Output(const fs::path& db, const std::string& sql) {
  std::string command = "sqlite3 -separator '\t' '" + db.string() + "' \"" + sql + "\" 2>&1";
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
    pclose(pipe);
  }
  return out;
}

// sqlite3's lines as a table's rows (CR LF after each).
std::string asRows(const std::string& lines) {
  std::string rows;
  for (char c : lines) rows += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return rows;
}

class OrdersFormTest : public ExampleFormTest {
 protected:
  std::string rowsOf(HWND form) {
    return data::objectText(formOfWindow(form), _FINDOBJECT(form, "Orders", nullptr, nullptr));
  }
  std::vector<int> columnWidths(HWND form) {
    std::vector<int> widths;
    for (int c = 1; c <= 4; ++c) widths.push_back(_PLGETCOLWIDTH(form, "Orders", c));
    return widths;
  }
  fs::path database() const { return copy_.dir() / "ORDERS.DB"; }
};

TEST_F(OrdersFormTest, ListsAddsAndFindsOrdersInTheDatabase) {
  HWND form = openFrom("Orders");
  ASSERT_NE(form, 0);
  const std::string all = "SELECT id, customer, item, quantity FROM orders ORDER BY id";
  EXPECT_EQ(text(form, "Status"), "All orders");
  EXPECT_EQ(rowsOf(form), asRows(sqlite3Output(database(), all)));
  EXPECT_EQ(rowsOf(form).substr(0, 19), "1\tMorgan\tPaper, A4\t");
  // Each column is as wide as its longest text, title or row, and one character more (8 units a
  // character).
  EXPECT_EQ(columnWidths(form), (std::vector<int>{24, 72, 80, 72}));
  EXPECT_TRUE(PltWriteWindowPNG(form, buildPath("examples/orders_form.png").c_str()));

  const char* customer = "O'Hara ~Item~";
  const char* item = "Pens'); DELETE FROM orders; --";
  type(form, "Customer", customer);
  type(form, "Item", item);
  type(form, "Quantity", "3");
  click(form, "AddOrder");
  EXPECT_EQ(text(form, "Status"), "Order added");
  EXPECT_EQ(sqlite3Output(database(), "SELECT customer, item, quantity FROM orders WHERE id = 4"),
            std::string(customer) + "\t" + item + "\t3\n");
  EXPECT_EQ(rowsOf(form), asRows(sqlite3Output(database(), all)));

  // A quantity that is no number goes into the statement as a quoted value, never as SQL: the
  // table is still there and holds the text as typed.
  type(form, "Quantity", "1); DROP TABLE orders; --");
  click(form, "AddOrder");
  EXPECT_EQ(sqlite3Output(database(), "SELECT count(*), max(quantity) FROM orders"), "5\t1); DROP TABLE orders; --\n");

  type(form, "Customer", "Adams");
  click(form, "FindOrders");
  EXPECT_EQ(text(form, "Status"), "Orders of Adams");
  EXPECT_EQ(rowsOf(form), "2\tAdams\tStapler\t1\r\n");
  click(form, "AllOrders");
  EXPECT_EQ(rowsOf(form), asRows(sqlite3Output(database(), all)));
  click(form, "Close");
  EXPECT_FALSE(IsWindow(form));
}

}  // namespace
