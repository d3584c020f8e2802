// Support of the example's end-to-end form tests: a copy of the built example in a temporary
// folder, and a headless run of its main form from which a button opens the form under test.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "build_path.h"
#include "forms/window/running_forms.h"
#include "model/form_record.h"
#include "model/le_bytes.h"
#include "plt_form_records.h"
#include "model/object_data.h"
#include "model/host_interface.h"
#include "model/task_state.h"
#include "win16.h"

namespace peltra_testing {

using namespace plt;
namespace fs = std::filesystem;

// A copy of the example's forms and data in a fresh temporary folder, removed at the end.
class ExampleCopy {
 public:
  ExampleCopy() {
    fs::path source = buildPath("examples/forms");
    if (!fs::exists(source / "MAIN.PLT")) return;
    std::string pattern = (fs::temp_directory_path() / "example_XXXXXX").string();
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

// Where the player places the window of the form file FORM: its header's left and top, which the
// file keeps in twips, in pixels of a 96-dpi screen.
inline POINT formPlace(const fs::path& form) {
  std::ifstream in(form, std::ios::binary);
  uint8_t bytes[header::kTop + 2] = {};
  in.read(reinterpret_cast<char*>(bytes), sizeof bytes);
  auto pixels = [&](size_t field) { return static_cast<int16_t>(getI16(bytes, field) * 96 / 1440); };
  return POINT{pixels(header::kLeft), pixels(header::kTop)};
}

// The screen point of the client point AT of the player's window of the form file FORM.
inline POINT playerClientPoint(const fs::path& form, POINT at) {
  POINT place = formPlace(form);
  return POINT{static_cast<int16_t>(place.x + GetSystemMetrics(SM_CXFRAME) + at.x),
               static_cast<int16_t>(place.y + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) + at.y)};
}

// A headless run of the example's main form over a copy of the example, in drive Q: as the
// current folder; its buttons open the other forms.
class ExampleFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (copy_.dir().empty()) GTEST_SKIP() << "example not built";
    oldDrive_ = DosGetDrive();
    DosGetCurrentDir(0, oldDir_, sizeof oldDir_);
    ASSERT_EQ(DosMapDrive('Q', copy_.dir().c_str()), 0u);
    DosSetDrive('Q' - 'A');
    ASSERT_EQ(DosSetCurrentDir("Q:\\"), 0u);
    task().run.editMode = 0;
    task().host.instance = PltProgramInstance();
    // The copy's folder is the Windows directory: WIN.INI and PLVIEW.INI are read from there.
    if (const char* old = std::getenv("PELTRA_WINDIR")) savedWindir_ = old;
    setenv("PELTRA_WINDIR", copy_.dir().c_str(), 1);
    beforeOpening();
    // The player's start: the international settings of WIN.INI (with the list separator ";")
    // and the custom controls of PLVIEW.INI.
    _INITSYS(0);
    _SETINFILE("Q:\\MAIN.PLT");
    main_ = _TESTWINDOW(0);
    PltPumpUntilIdle();
    ASSERT_NE(main_, 0);
  }
  void TearDown() override {
    while (HWND window = task().run.testWindow) DestroyWindow(window);
    PltPumpUntilIdle();
    if (copy_.dir().empty()) return;
    _RELEASEALLRESOURCES();
    // The Windows directory goes back to what the other tests of the program use.
    if (savedWindir_.empty()) unsetenv("PELTRA_WINDIR");
    else setenv("PELTRA_WINDIR", savedWindir_.c_str(), 1);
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
  // Settings a test needs before the player starts (WIN.INI, PLVIEW.INI in the copy's folder).
  virtual void beforeOpening() {}
  // Adds lines to a settings file of the copy's folder (the Windows directory).
  void addSettings(const char* file, const std::string& lines) {
    std::ofstream(copy_.dir() / file, std::ios::app) << lines;
  }

  // Opens a form from the main form's button.
  HWND openFrom(const char* button) {
    click(main_, button);
    HWND popup = GetActiveWindow();
    return popup != main_ ? popup : 0;
  }
  static HWND box(HWND form, const char* name) {
    return FormView(formOfWindow(form)).object(_FINDOBJECT(form, name, nullptr, nullptr)).window();
  }
  // The text an object shows: its window's, or for an object without a window (a picture) its data.
  static std::string text(HWND form, const char* name) {
    char buffer[300] = {};
    if (HWND window = box(form, name)) GetWindowText(window, buffer, sizeof buffer);
    else GETOBJECTDATATEXTINTO(form, _FINDOBJECT(form, name, nullptr, nullptr), buffer, sizeof buffer);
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
  ExampleCopy copy_;
  TaskScope scope_;
  UINT oldDrive_ = 0;
  char oldDir_[DOS_MAX_CURDIR] = {};
  HWND main_ = 0;
  std::string lastClicked_;
  std::string savedWindir_;
};

// The same, printing into the copy of the example: the PDF printer's folder is the copy's folder
// while the test runs.
class PrintingFormTest : public ExampleFormTest {
 protected:
  void beforeOpening() override { setenv("PELTRA_PRINT_DIR", copy_.dir().c_str(), 1); }
  void TearDown() override {
    ExampleFormTest::TearDown();
    unsetenv("PELTRA_PRINT_DIR");
  }
};

}  // namespace peltra_testing
