// Custom control libraries added in the designer and their classes chosen for the custom control
// tool: the library's classes and settings keys, the class list dialog driven as a user would,
// the class entries, and the tool returning to the selection without a class.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "designer_test_support.h"
#include "model/custom_classes.h"

namespace plt::testing {
namespace {

constexpr WORD kAddLibrary = 9;

// PELTRA_WINDIR is set before the base set-up, so that whatever DesignerTest::SetUp reads from the
// environment already meets the new directory. The tests share one table of classes in the
// process, which is why each of them releases it before it counts or loads.
class CustomLibraryTest : public DesignerTest {
 protected:
  void SetUp() override {
    const char* tmp = std::getenv("TMPDIR");
    // The process id keeps test programs running side by side out of each other's directory.
    windir_ = std::filesystem::path(tmp ? tmp : "/tmp") / ("plt_design_windir_" + std::to_string(getpid()));
    std::filesystem::create_directories(windir_);
    const char* previous = std::getenv("PELTRA_WINDIR");
    // The text is copied at once, because the pointer from getenv need not survive the setenv
    // below.
    previous_ = previous != nullptr ? previous : "";
    setenv("PELTRA_WINDIR", windir_.c_str(), 1);
    DesignerTest::SetUp();
  }
  void TearDown() override {
    // The order mirrors SetUp: the libraries go while the designer's windows still exist, the
    // variable is put back after the base tear-down, and the directory goes last.
    RELEASECUSTOMCONTROLS();
    DesignerTest::TearDown();
    setenv("PELTRA_WINDIR", previous_.c_str(), 1);
    std::filesystem::remove_all(windir_);
  }
  // A missing key reads as an empty string, the same as a key with no value.
  std::string value(const char* file, const char* key) {
    char text[128] = {};
    GetPrivateProfileString(kCustomSection, key, "", text, sizeof text, file);
    return text;
  }
  DialogSteps& steps() { return DialogSteps::get(); }
  std::filesystem::path windir_;
  std::string previous_;
};

TEST_F(CustomLibraryTest, AnAddedLibraryBringsItsClassesAndIsKeptInTheSettings) {
  RELEASECUSTOMCONTROLS();
  ASSERT_EQ(GETCUSTOMCLASSCOUNT(), 0);
  ASSERT_EQ(LOADCUSTOMDLL(frame_, "C:\\LIBS\\PLCUSTOM.DLL"), 1);
  EXPECT_GT(GETCUSTOMCLASSCOUNT(), 0);
  // The key is made from the library's base name, so C:\LIBS\PLCUSTOM.DLL gives _!RW_PLCUSTOM. The
  // designer's settings keep the path as given, the player's only the file name.
  EXPECT_EQ(value(kDesignerSettings, "_!RW_PLCUSTOM"), "C:\\LIBS\\PLCUSTOM.DLL");
  EXPECT_EQ(value(kPlayerSettings, "_!RW_PLCUSTOM"), "PLCUSTOM.DLL");
  BYTE entry[kCustomClassEntrySize];
  ASSERT_EQ(GETCUSTOMCLASSENTRY(0, entry), 1);
  // The start of the entry serves as the name to look up, so entry 0 has to lead back to index 0.
  EXPECT_EQ(FINDCUSTOMCLASS(reinterpret_cast<const char*>(entry)), 0);
  // Valid indexes run from 0 to the count less one; the count itself and -1 are refused with 0.
  EXPECT_EQ(GETCUSTOMCLASSENTRY(static_cast<int16_t>(GETCUSTOMCLASSCOUNT()), entry), 0);
  EXPECT_EQ(GETCUSTOMCLASSENTRY(-1, entry), 0);
  EXPECT_EQ(LOADCUSTOMDLL(frame_, "C:\\LIBS\\NOSUCH.DLL"), 0);
}

TEST_F(CustomLibraryTest, TheClassListChoosesTheClassToPlace) {
  RELEASECUSTOMCONTROLS();
  // The answer is queued before the command, as the message box would otherwise wait for a user.
  // The warning uses it up, so finding none left below proves that the box appeared.
  PltTestAnswerMessageBox("Custom Control", IDOK);
  command(kKindCustomControl);
  EXPECT_EQ(designer::state().tool, designer::kToolSelection) << "no library: the warning, then the selection tool";
  EXPECT_FALSE(PltTestTakeAnswer("Custom Control", nullptr)) << "the warning was shown";

  ASSERT_EQ(LOADCUSTOMDLL(frame_, "PLCUSTOM.DLL"), 1);
  // The step below picks row 1, which needs a second class.
  ASSERT_GE(GETCUSTOMCLASSCOUNT(), 2);
  std::vector<std::string> lines;
  steps().own(surface_);
  // The step is queued first because the command returns only after the dialog has closed. The
  // captured lines can therefore be checked right after it.
  steps().add([&](HWND dialog) {
    HWND list = GetDlgItem(dialog, 101);
    for (LRESULT i = 0, n = SendMessage(list, LB_GETCOUNT, 0, 0); i < n; ++i) {
      char text[40] = {};
      SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      lines.emplace_back(text);
    }
    // Rows and class indexes agree: the list opens on the current class, and confirming row 1
    // makes class 1 current.
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), FINDCURRENTCUSTOMCLASS());
    SendMessage(list, LB_SETCURSEL, 1, 0);
    press(dialog, IDOK);
  });
  command(kKindCustomControl);
  EXPECT_TRUE(steps().done());
  EXPECT_EQ(lines.size(), GETCUSTOMCLASSCOUNT());
  for (const std::string& line : lines) EXPECT_FALSE(line.empty());
  EXPECT_EQ(FINDCURRENTCUSTOMCLASS(), 1);
  EXPECT_EQ(designer::state().tool, kKindCustomControl);

  // Cancelled: the class stays, the selection tool comes back.
  steps().add([](HWND dialog) { press(dialog, IDCANCEL); });
  command(kKindCustomControl);
  EXPECT_EQ(designer::state().tool, designer::kToolSelection);
  EXPECT_EQ(FINDCURRENTCUSTOMCLASS(), 1);
}

TEST_F(CustomLibraryTest, TheAddCommandAsksForTheLibraryAndFillsThePalette) {
  RELEASECUSTOMCONTROLS();
  // Any palette left from before is destroyed and its handle cleared, so a handle found after the
  // command can only be a new one.
  if (designer::state().palette != 0) DestroyWindow(designer::state().palette);
  designer::state().palette = 0;
  steps().own(frame_);
  steps().add([](HWND dialog) {
    SetDlgItemText(dialog, 605, "PLCUSTOM.DLL");
    press(dialog, IDOK);
  });
  command(kAddLibrary);
  EXPECT_TRUE(steps().done());
  EXPECT_GT(GETCUSTOMCLASSCOUNT(), 0);
  EXPECT_NE(designer::state().palette, 0) << "the classes' tool bitmaps make a palette";
  EXPECT_EQ(value(kPlayerSettings, "_!RW_PLCUSTOM"), "PLCUSTOM.DLL");

  // A path of fewer than 5 characters is no library.
  WORD classes = GETCUSTOMCLASSCOUNT();
  steps().add([](HWND dialog) {
    SetDlgItemText(dialog, 605, "A.DL");
    press(dialog, IDOK);
  });
  command(kAddLibrary);
  EXPECT_EQ(GETCUSTOMCLASSCOUNT(), classes);
}

TEST_F(CustomLibraryTest, APlacedControlsPropertiesOpenItsClassStyleDialog) {
  RELEASECUSTOMCONTROLS();
  ASSERT_EQ(LOADCUSTOMDLL(frame_, "PLCUSTOM.DLL"), 1);
  steps().own(surface_);
  // Choosing the tool opens the class list first. Confirming its preselected row leaves the tool
  // active for the drag.
  steps().add([](HWND dialog) { press(dialog, IDOK); });
  command(kKindCustomControl);
  drag(20, 20, 160, 60);
  int16_t control = designer::currentObject(surface_);
  ASSERT_GE(control, 0);
  ASSERT_EQ(kindAt(control), kKindCustomControl);
  PltPumpUntilIdle();
  HWND window;
  {
    // The view ends with this block, before the properties command changes the form. The window
    // handle is kept to be tested afterwards.
    FormView view(form());
    window = view.object(control).window();
  }
  ASSERT_NE(window, 0);
  bool shown = false;
  steps().own(frame_);
  steps().add([&](HWND dialog) {
    shown = true;
    press(dialog, IDOK);
  });
  command(1001);
  EXPECT_TRUE(shown) << "the class's style dialog was not opened";
  EXPECT_FALSE(IsWindow(window)) << "confirmed: the control is made again with its new style";
}

}  // namespace
}  // namespace plt::testing
