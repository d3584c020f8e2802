// The example's form generator form end to end, headless: the main form's "Generated" button
// opens it; its buttons generate a data entry form from the orders table of ORDERS.DB and from
// CUSTOMER.DBF and open them. The SQL form's Main action connects (the login dialog is
// cancelled: the connection of the generating script serves), opens the table and queries it;
// its buttons move through the orders and write a change, read back with sqlite3.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>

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
  EXPECT_TRUE(PltWriteWindowPNG(form, peltra_testing::buildPath("examples/generated_form.png").c_str()));
}

}  // namespace
