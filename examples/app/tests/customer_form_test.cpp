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

#include "forms/running_forms.h"
#include "model/form_record.h"
#include "model/host_interface.h"
#include "model/task_state.h"
#include "win16.h"
#include "dbfread_runner.h"
#include "x_screen.h"

namespace {

using namespace plt;
using namespace peltra_testing;
namespace fs = std::filesystem;

std::string buildPath(const std::string& relative) {
  const char* build = std::getenv("PELTRA_BUILD_DIR");
  return std::string(build != nullptr ? build : ".") + "/" + relative;
}

// A copy of the example's forms and data in a fresh temporary folder, removed at the end.
class ExampleCopy {
 public:
  ExampleCopy() {
    fs::path source = buildPath("examples/forms");
    if (!fs::exists(source / "CUSTOMER.DBF")) return;
    std::string pattern = (fs::temp_directory_path() / "customers_XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return;
    dir_ = pattern;
    for (const fs::directory_entry& entry : fs::directory_iterator(source)) {
      fs::copy_file(entry.path(), dir_ / entry.path().filename());
    }
  }
  ~ExampleCopy() {
    std::error_code ignored;
    if (!dir_.empty()) fs::remove_all(dir_, ignored);
  }
  const fs::path& dir() const { return dir_; }

 private:
  fs::path dir_;
};

// The file's active records as python3-dbfread reads them, one line per record.
std::string activeRecords(const fs::path& dbf, bool* ok) {
  return runDbfread(dbf.string(), "", "print(r['NAME'], r['CITY'], r['SINCE'], r['BALANCE'], sep='|')", ok);
}

class CustomerFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (copy_.dir().empty()) GTEST_SKIP() << "example not built";
    oldDrive_ = DosGetDrive();
    DosGetCurrentDir(0, oldDir_, sizeof oldDir_);
    ASSERT_EQ(DosMapDrive('Q', copy_.dir().c_str()), 0u);
    DosSetDrive('Q' - 'A');
    ASSERT_EQ(DosSetCurrentDir("Q:\\"), 0u);
    task().host.editMode = 0;
    task().host.instance = PltProgramInstance();
    task().intl.bytes[intl_field::kDateOrder] = 1;  // day-month-year
    task().intl.bytes[intl_field::kDateSeparator] = '.';
    _SETINFILE("Q:\\MAIN.PLT");
    main_ = _TESTWINDOW(0);
    PltPumpUntilIdle();
    ASSERT_NE(main_, 0);
  }
  void TearDown() override {
    while (HWND window = task().host.testWindow) DestroyWindow(window);
    PltPumpUntilIdle();
    if (copy_.dir().empty()) return;
    DosSetDrive(oldDrive_);
    std::string back = std::string(1, static_cast<char>('A' + oldDrive_)) + ":\\" + oldDir_;
    DosSetCurrentDir(back.c_str());
    DosMapDrive('Q', nullptr);
  }

  void click(HWND form, const char* name) {
    // A second click on the same button comes after the double-click time, so it is a click.
    if (lastClicked_ == name) PltTestAdvance(GetDoubleClickTime() + 1);
    lastClicked_ = name;
    RECT r = FormView(formOfWindow(form)).object(_FINDOBJECT(form, name, nullptr, nullptr)).rect();
    POINT middle{static_cast<int16_t>((r.left + r.right) / 2), static_cast<int16_t>((r.top + r.bottom) / 2)};
    ClientToScreen(form, &middle);
    PltTestClick(middle.x, middle.y);
    PltPumpUntilIdle();
  }
  // Opens the customer form from the main form's button.
  HWND openCustomers() {
    click(main_, "Customers");
    HWND popup = GetActiveWindow();
    return popup != main_ ? popup : 0;
  }
  static HWND box(HWND form, const char* name) {
    return FormView(formOfWindow(form)).object(_FINDOBJECT(form, name, nullptr, nullptr)).window();
  }
  static std::string text(HWND form, const char* name) {
    char buffer[300] = {};
    GetWindowText(box(form, name), buffer, sizeof buffer);
    return buffer;
  }
  // Replaces the text of an input box by typing.
  static void type(HWND form, const char* name, const char* keys) {
    _PLSETFOCUS(form, name);
    PltPumpUntilIdle();
    SendMessage(box(form, name), EM_SETSEL, 0, MAKELPARAM(0, 255));
    PltTestKey(VK_DELETE, TRUE);
    PltTestKey(VK_DELETE, FALSE);
    PltTestType(keys);
    PltPumpUntilIdle();
  }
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

  ExampleCopy copy_;
  TaskScope scope_;
  UINT oldDrive_ = 0;
  char oldDir_[DOS_MAX_CURDIR] = {};
  HWND main_ = 0;
  std::string lastClicked_;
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
  XServer server(300 + getpid() % 200);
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
  Clock::time_point deadline = Clock::now() + std::chrono::seconds(60);
  while ((!server.shoot(dump, &before) || before.count(kBackground) < 1000) && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  }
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
  deadline = Clock::now() + std::chrono::seconds(60);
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
