// The example's customer form end to end: headless, the main form's Customers button opens it
// over a copy of the example's CUSTOMER.DBF and CUSTOMER.NDX, and its buttons browse in the order
// of names, seek, edit, rename, add and delete; python3-dbfread then reads the file it wrote, and
// the form opened again browses the changed index. Under Xvfb the player itself shows the form and
// a click on Next changes the name it shows.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dbfread_runner.h"
#include "example_form_fixture.h"
#include "player_click.h"

namespace {

using namespace plt;
using namespace peltra_testing;
namespace fs = std::filesystem;

// The file's active records as python3-dbfread reads them, one line per record.
std::string activeRecords(const fs::path& dbf, bool* ok) {
  return runDbfread(dbf.string(), "", "print(r['NAME'], r['CITY'], r['SINCE'], r['BALANCE'], sep='|')", ok);
}

class CustomerFormTest : public ExampleFormTest {
 protected:
  void beforeOpening() override {
    task().intl.bytes[intl_field::kDateOrder] = 1;  // day-month-year
    task().intl.bytes[intl_field::kDateSeparator] = '.';
  }
  HWND openCustomers() { return openFrom("Customers"); }
  // The names shown by Next from the first customer until the status says it is the last.
  std::vector<std::string> namesInOrder(HWND form) {
    std::vector<std::string> names{text(form, "Name")};
    for (int i = 0; i < 20; ++i) {
      click(form, "NextCustomer");
      if (text(form, "Status").rfind("Last customer", 0) == 0) break;
      names.push_back(text(form, "Name"));
    }
    return names;
  }

};

TEST_F(CustomerFormTest, BrowseSeekEditAddAndDeleteReachTheFileAndItsIndex) {
  HWND form = openCustomers();
  ASSERT_NE(form, 0);
  // The first name of the index, with every field as the form shows it.
  EXPECT_EQ(text(form, "Name"), "Adams");
  EXPECT_EQ(text(form, "City"), "Leeds");
  EXPECT_EQ(text(form, "Since"), "05.11.91");
  EXPECT_EQ(text(form, "Balance"), "   310.50");
  EXPECT_EQ(text(form, "Status"), "First customer: record 2");
  click(form, "PreviousCustomer");
  EXPECT_EQ(text(form, "Status"), "First customer: record 2");
  click(form, "NextCustomer");
  click(form, "NextCustomer");
  EXPECT_EQ(text(form, "Name"), "Fischer");

  // Seeking the first name from "Mo" on, and editing that customer.
  type(form, "Find", "Mo");
  click(form, "SeekName");
  EXPECT_EQ(text(form, "Name"), "Morgan");
  EXPECT_EQ(text(form, "Status"), "Found Morgan: record 1");
  EXPECT_EQ(text(form, "Find"), "");
  type(form, "City", "Swindon");
  click(form, "SaveCustomer");
  EXPECT_EQ(text(form, "Status"), "Saved: record 1");

  // Renaming Nguyen moves the customer in the index.
  click(form, "NextCustomer");
  ASSERT_EQ(text(form, "Name"), "Nguyen");
  type(form, "Name", "Baker");
  click(form, "SaveCustomer");

  // A new customer, with a date of this century.
  click(form, "AddCustomer");
  EXPECT_EQ(text(form, "Name"), "");
  click(form, "SaveCustomer");
  EXPECT_EQ(text(form, "Status"), "A customer needs a name");
  type(form, "Name", "Edwards");
  type(form, "City", "Derby");
  type(form, "Since", "01.03.05");
  type(form, "Balance", "42.5");
  click(form, "SaveCustomer");
  EXPECT_EQ(text(form, "Status"), "Saved: record 6");

  // Deleting Clarke shows the next name, the new customer.
  type(form, "Find", "Clarke");
  click(form, "SeekName");
  click(form, "DeleteCustomer");
  EXPECT_EQ(text(form, "Status"), "Deleted Clarke; customer: record 6");
  EXPECT_EQ(text(form, "Name"), "Edwards");
  click(form, "Close");
  ASSERT_FALSE(IsWindow(form));

  bool ok = false;
  std::string records = activeRecords(copy_.dir() / "CUSTOMER.DBF", &ok);
  if (!ok) GTEST_SKIP() << "python3-dbfread cannot read the file: " << records;
  EXPECT_EQ(records,
            "Morgan|Swindon|1994-03-12|1250.0\n"
            "Adams|Leeds|1991-11-05|310.5\n"
            "Baker|Cardiff|2003-07-01|0.0\n"
            "Fischer|York|1999-02-28|78.25\n"
            "Edwards|Derby|2005-03-01|42.5\n");

  // Opened again, the form browses the index as changed.
  form = openCustomers();
  ASSERT_NE(form, 0);
  EXPECT_EQ(namesInOrder(form), (std::vector<std::string>{"Adams", "Baker", "Edwards", "Fischer", "Morgan"}));
}

// Under Xvfb: the player shows the customer form in a real window and a click on Next shows the
// second name, which changes the pixels of the name box.
TEST(CustomerFormUnderXvfb, NextShowsAnotherName) {
  ExampleCopy copy;
  if (access(buildPath("bin/view").c_str(), X_OK) != 0 || copy.dir().empty()) GTEST_SKIP() << "player or example not built";
  XServer server;
  if (!server.ready()) GTEST_SKIP() << server.problem();
  constexpr uint32_t kBackground = 0xECE8FA;  // RGB(236, 232, 250), the customer form's colour
  PlayerClick run = clickFormInPlayer(copy, server, "CUSTOMER.PLT", kBackground, POINT{126, 139}, RECT{100, 10, 380, 34}, 40);
  EXPECT_GT(run.backgroundPixels, 1000) << "the customer form was not shown";
  EXPECT_GT(run.differing, 40) << "Next did not change the name shown";
}

}  // namespace
