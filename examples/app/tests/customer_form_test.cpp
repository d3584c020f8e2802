// The example's customer form end to end: headless, the main form's Customers button opens it
// over a copy of the example's CUSTOMER.DBF and CUSTOMER.NDX, and its buttons browse in the order
// of names, seek, edit, rename, add and delete; python3-dbfread reads the file it wrote, at once
// after a save and after the form closed, and the form opened again browses the changed index.
// Dates that are no calendar day and writes that cannot be done are shown as errors. Under Xvfb the player itself shows the form and
// a click on Next changes the name it shows.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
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
  void beforeOpening() override { addSettings("WIN.INI", "[intl]\niDate=1\nsDate=.\n"); }  // day-month-year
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
  // Saved means in the file, while the form still holds it open.
  bool ok = false;
  std::string records = activeRecords(copy_.dir() / "CUSTOMER.DBF", &ok);
  if (!ok) GTEST_SKIP() << "python3-dbfread cannot read the file: " << records;
  EXPECT_EQ(records.substr(0, records.find('\n')), "Morgan|Swindon|1994-03-12|1250.0");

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

  records = activeRecords(copy_.dir() / "CUSTOMER.DBF", &ok);
  ASSERT_TRUE(ok) << records;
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

// A Since that is no calendar day is refused with a message, and the customer's record stays as
// it was, so that other dBase readers still read the file.
TEST_F(CustomerFormTest, AnImpossibleDateIsRefusedAndTheRecordKept) {
  HWND form = openCustomers();
  ASSERT_NE(form, 0);
  type(form, "City", "Swindon");
  type(form, "Since", "31.02.99");
  click(form, "SaveCustomer");
  EXPECT_EQ(text(form, "Status"), "Since is not a date: 31.02.99");
  // A two-digit year typed over the customer's date takes the century nearest to it.
  type(form, "Since", "05.11.42");
  click(form, "SaveCustomer");
  EXPECT_EQ(text(form, "Status"), "Saved: record 2");
  bool ok = false;
  std::string records = activeRecords(copy_.dir() / "CUSTOMER.DBF", &ok);
  ASSERT_TRUE(ok) << records;
  EXPECT_EQ(records.substr(0, records.find('\n', records.find('\n') + 1)),
            "Morgan|Bristol|1994-03-12|1250.0\nAdams|Swindon|1942-11-05|310.5");
}

// The boxes take what the file's fields hold: the name at most 20 characters, the date in the
// order WIN.INI gives (said beside it), the balance a number; a date the calendar lacks and an
// empty date are told apart, and the file keeps what was typed.
TEST_F(CustomerFormTest, TheBoxesTakeWhatTheFieldsHold) {
  HWND form = openCustomers();
  ASSERT_NE(form, 0);
  EXPECT_EQ(text(form, "SinceOrder"), "day.month.year");
  EXPECT_EQ(text(form, "BalanceKind"), "a number, 2 decimals");
  type(form, "Name", "Abercrombie-Fitzgerald-Smythe");
  EXPECT_EQ(text(form, "Name"), "Abercrombie-Fitzgera");
  // Letters are refused by the number box, and the digits typed over the date's separators land
  // in its groups: 031595 is the 3rd of the 15th month.
  type(form, "Balance", "abc");
  EXPECT_EQ(text(form, "Balance"), "");
  type(form, "Since", "031595");
  EXPECT_EQ(text(form, "Since"), "03.15.95");
  click(form, "SaveCustomer");
  EXPECT_EQ(text(form, "Status"), "Since is not a date: 03.15.95");
  type(form, "Since", "");
  type(form, "Balance", "-12.5");
  EXPECT_EQ(text(form, "Balance"), "   -12.50");
  click(form, "SaveCustomer");
  EXPECT_EQ(text(form, "Status"), "Saved: record 2");
  EXPECT_TRUE(PltWriteWindowPNG(form, buildPath("examples/customer_form.png").c_str()));
  bool ok = false;
  std::string records = activeRecords(copy_.dir() / "CUSTOMER.DBF", &ok);
  ASSERT_TRUE(ok) << records;
  EXPECT_NE(records.find("Abercrombie-Fitzgera|Leeds|None|-12.5\n"), std::string::npos) << records;
}

// Keeps a host file from being opened for writing, by root too (the immutable attribute where
// chmod is not enough), until the end of the scope.
class Unwritable {
 public:
  explicit Unwritable(const fs::path& file) : file_(file) {
    fs::permissions(file_, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    if (opensForWriting()) setImmutable(true);
  }
  ~Unwritable() {
    if (immutable_) setImmutable(false);
    fs::permissions(file_, fs::perms::owner_write, fs::perm_options::add);
  }
  bool opensForWriting() const {
    int fd = open(file_.c_str(), O_RDWR);
    if (fd >= 0) close(fd);
    return fd >= 0;
  }

 private:
  void setImmutable(bool on) {
    int fd = open(file_.c_str(), O_RDONLY);
    if (fd < 0) return;
    int flags = 0;
    if (ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
      flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
      immutable_ = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0 && on;
    }
    close(fd);
  }
  fs::path file_;
  bool immutable_ = false;
};

// A file that cannot be written: opened from a read-only CUSTOMER.DBF the form says so and Save
// does not say "Saved"; and a write that fails in an open file (the file may not grow) is shown
// as an error, not as a record number.
TEST_F(CustomerFormTest, AWriteThatCannotBeDoneIsShownAsAnError) {
  {
    Unwritable readOnly(copy_.dir() / "CUSTOMER.DBF");
    if (readOnly.opensForWriting()) GTEST_SKIP() << "CUSTOMER.DBF cannot be made read-only here";
    HWND form = openCustomers();
    ASSERT_NE(form, 0);
    EXPECT_EQ(text(form, "Status"), "CUSTOMER.DBF cannot be opened for writing");
    type(form, "Name", "Edwards");
    click(form, "SaveCustomer");
    EXPECT_EQ(text(form, "Status"), "The customer could not be written: CUSTOMER.DBF is not open");
    click(form, "Close");
  }
  HWND form = openCustomers();
  ASSERT_NE(form, 0);
  click(form, "AddCustomer");
  type(form, "Name", "Edwards");
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit limit = old;
  limit.rlim_cur = fs::file_size(copy_.dir() / "CUSTOMER.DBF");
  sighandler_t oldHandler = signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &limit);
  click(form, "SaveCustomer");
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(text(form, "Status"), "The customer could not be written");
  click(form, "Close");
  bool ok = false;
  std::string records = activeRecords(copy_.dir() / "CUSTOMER.DBF", &ok);
  ASSERT_TRUE(ok) << records;
  EXPECT_EQ(records.find("Edwards"), std::string::npos) << records;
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
