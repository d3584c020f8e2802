// The example's form generator form end to end, headless: the main form's "Generated" button
// opens it; its buttons generate a data entry form from the orders table of ORDERS.DB and from
// CUSTOMER.DBF and open them. The SQL form's Main action connects (the login dialog is
// cancelled: the connection of the generating script serves), opens the table and queries it;
// its buttons move through the orders and write a change, read back with sqlite3. Both open
// beside the generator's form at a size of their own, with a caption; the generator's form browses
// the records of the dBase one.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "example_form_fixture.h"
#include "plt_script_api.h"

namespace {

class GeneratedFormTest : public peltra_testing::ExampleFormTest {
 protected:
  static std::string value(HWND form, const char* name) {
    char buffer[256] = {};
    _PLGETCURTEXT(form, name, buffer);
    return buffer;
  }
  static std::string caption(HWND window) {
    char buffer[128] = {};
    GetWindowText(window, buffer, sizeof buffer);
    return buffer;
  }
  static std::pair<int, int> size(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    return {r.right - r.left, r.bottom - r.top};
  }
  std::string sqlite(const std::string& query) {
    std::string command = "sqlite3 '" + (copy_.dir() / "ORDERS.DB").string() + "' \"" + query + "\"";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string out;
    std::array<char, 256> buffer{};
    while (pipe && fgets(buffer.data(), buffer.size(), pipe.get()) != nullptr) out += buffer.data();
    return out;
  }
};

TEST_F(GeneratedFormTest, GeneratedFormsOpenAndTheirButtonsWorkTheData) {
  HWND form = openFrom("Generated");
  ASSERT_NE(form, 0);
  click(form, "SqlForm");
  HWND orders = GetActiveWindow();
  ASSERT_NE(orders, form) << text(form, "Status");
  EXPECT_EQ(text(form, "Status"), "ORDGEN.PLT was made from the table orders");
  // Opened beside the generator's form, at a size of its own, with a caption.
  EXPECT_EQ(caption(orders), "Orders: generated from the table orders");
  EXPECT_EQ(size(orders), std::make_pair(560, 270));
  EXPECT_TRUE(PltWriteWindowPNG(orders, peltra_testing::buildPath("examples/generated_sql_form.png").c_str()));
  EXPECT_EQ(value(orders, "customer"), "Morgan");
  click(orders, "Next");
  EXPECT_EQ(value(orders, "customer"), "Adams");
  EXPECT_EQ(value(orders, "quantity"), "1");
  _PLSETCURTEXT(orders, "quantity", "3");
  click(orders, "Update");
  EXPECT_EQ(sqlite("SELECT quantity FROM orders WHERE customer = 'Adams'"), "3\n");
  click(orders, "Last");
  EXPECT_EQ(value(orders, "item"), "Pens");
  DestroyWindow(orders);
  PltPumpUntilIdle();

  click(form, "DbaseForm");
  HWND customers = GetActiveWindow();
  ASSERT_NE(customers, form) << text(form, "Status");
  EXPECT_EQ(value(customers, "NAME_"), "NAME");
  EXPECT_NE(box(customers, "NAME"), static_cast<HWND>(0));
  EXPECT_EQ(caption(customers), "Customers: generated from CUSTOMER.DBF");
  EXPECT_EQ(size(customers), std::make_pair(360, 220));
  // It shows the first record, and the generator's form browses it.
  EXPECT_EQ(text(customers, "NAME"), "Morgan");
  click(form, "NextCustomer");
  EXPECT_EQ(text(customers, "NAME"), "Adams");
  click(form, "LastCustomer");
  EXPECT_EQ(text(customers, "NAME"), "Clarke");
  click(form, "PriorCustomer");
  EXPECT_EQ(text(customers, "NAME"), "Fischer");
  click(form, "FirstCustomer");
  EXPECT_EQ(text(customers, "NAME"), "Morgan");
  EXPECT_EQ(text(form, "Status"), "First customer");
  EXPECT_TRUE(PltWriteWindowPNG(customers, peltra_testing::buildPath("examples/generated_dbase_form.png").c_str()));
  EXPECT_TRUE(PltWriteWindowPNG(form, peltra_testing::buildPath("examples/generated_form.png").c_str()));
  // Closed, the form is no longer browsed, and the buttons say so.
  DestroyWindow(customers);
  PltPumpUntilIdle();
  click(form, "NextCustomer");
  EXPECT_EQ(text(form, "Status"), "Open the form of CUSTOMER.DBF first");
}

}  // namespace
