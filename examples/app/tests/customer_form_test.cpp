// The example's customer form end to end: headless, the main form's Customers button opens it
// over a copy of the example's CUSTOMER.DBF and CUSTOMER.NDX, and its buttons browse in the order
// of names, seek, edit, rename, add and delete; python3-dbfread then reads the file it wrote, and
// the form opened again browses the changed index. Under Xvfb the player itself shows the form and
// a click on Next changes the name it shows.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "dbfread_runner.h"
#include "example_form_fixture.h"
#include "x_screen.h"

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
  std::string view = buildPath("bin/view");
  if (access(view.c_str(), X_OK) != 0 || copy.dir().empty()) GTEST_SKIP() << "player or example not built";
  XServer server;
  if (!server.ready()) GTEST_SKIP() << server.problem();
  // The player finds the data files in the folder it starts from.
  fs::path here = fs::current_path();
  fs::current_path(copy.dir());
  pid_t app = spawnProgram({view, (copy.dir() / "CUSTOMER.PLT").string()},
                           {"DISPLAY=" + server.display(), "PELTRA_DISPLAY=sdl", "ASAN_OPTIONS=detect_leaks=0"});
  fs::current_path(here);
  ASSERT_GT(app, 0);
  std::string dump = (copy.dir() / "screen.xwd").string();
  constexpr uint32_t kBackground = 0xECE8FA;  // RGB(236, 232, 250), the customer form's colour
  Screen before, after;
  using Clock = std::chrono::steady_clock;
  server.waitForSettledScreen(dump, &before, [&](const Screen& s) { return s.count(kBackground) >= 1000; });
  // The form's client area starts inside the frame and caption of the window at 60, 60.
  int left = 60 + GetSystemMetrics(SM_CXFRAME), top = 60 + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION);
  server.xdotool({"mousemove", std::to_string(left + 126), std::to_string(top + 139)});
  server.xdotool({"click", "1"});
  auto nameBoxDiffers = [&] {
    long differing = 0;
    for (int y = top + 10; y < top + 34; ++y)
      for (int x = left + 100; x < left + 380; ++x) differing += before.at(x, y) != after.at(x, y);
    return differing;
  };
  long differing = 0;
  Clock::time_point deadline = Clock::now() + std::chrono::seconds(60);
  while (differing < 40 && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    if (server.shoot(dump, &after)) differing = nameBoxDiffers();
  }
  server.xdotool({"key", "alt+F4"});
  if (waitForExit(app, 20000) < 0) stopProgram(app);
  EXPECT_GT(before.count(kBackground), 1000) << "the customer form was not shown";
  EXPECT_GT(differing, 40) << "Next did not change the name shown";
}

}  // namespace
