// The example's custom controls form end to end, headless: PLCUSTOM listed in PLVIEW.INI is loaded
// as the player loads it, the main form's Controls button opens the form, and clicks on the check
// box, the spin's two arrows, a radio button and the colour palette reach the form's script, which
// shows each in the status box; a picture of the form is written beside the example.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "build_path.h"
#include "forms/window/running_forms.h"
#include "model/custom_classes.h"
#include "model/form_record.h"
#include "model/host_interface.h"
#include "model/task_state.h"
#include "win16.h"

namespace {

using namespace plt;
namespace fs = std::filesystem;

// The colour palette's message that answers its selected cell.
constexpr UINT kPaletteSelection = 1027;

using peltra_testing::buildPath;

class ControlsFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[128];
    if (access(buildPath("examples/forms/CONTROLS.PLT").c_str(), R_OK) != 0 ||
        HostToDosPath(buildPath("examples/forms/MAIN.PLT").c_str(), name, sizeof name) != 0) {
      GTEST_SKIP() << "example not built";
    }
    windir_ = fs::temp_directory_path() / ("controls_windir_" + std::to_string(getpid()));
    fs::create_directories(windir_);
    std::ofstream(windir_ / "PLVIEW.INI") << "[CustomControl]\n_!RW_PLCUSTOM=PLCUSTOM.DLL\n";
    const char* previous = std::getenv("PELTRA_WINDIR");
    previous_ = previous != nullptr ? previous : "";
    setenv("PELTRA_WINDIR", windir_.c_str(), 1);
    task().run.editMode = 0;
    task().host.instance = PltProgramInstance();
    ASSERT_EQ(LOADCUSTOMCONTROLS(), 1);
    _SETINFILE(name);
    main_ = _TESTWINDOW(0);
    ASSERT_NE(main_, 0);
    PltPumpUntilIdle();
  }
  void TearDown() override {
    while (HWND window = task().run.testWindow) DestroyWindow(window);
    PltPumpUntilIdle();
    RELEASECUSTOMCONTROLS();
    if (!windir_.empty()) {
      setenv("PELTRA_WINDIR", previous_.c_str(), 1);
      fs::remove_all(windir_);
    }
  }
  static HWND windowOf(HWND form, const char* name) {
    FormView view(formOfWindow(form));
    const int index = _FINDOBJECT(form, name, nullptr, nullptr);
    return index >= 0 ? view.object(index).window() : 0;
  }
  // Clicks at a point given from the object's top-left corner.
  static void clickAt(HWND form, const char* name, int dx, int dy) {
    RECT r;
    GetWindowRect(windowOf(form, name), &r);
    PltTestClick(r.left + dx, r.top + dy);
    PltPumpUntilIdle();
  }
  static std::string text(HWND window) {
    char buffer[128] = {};
    GetWindowText(window, buffer, sizeof buffer);
    return buffer;
  }

  TaskScope scope_;
  fs::path windir_;
  std::string previous_;
  HWND main_ = 0;
};

TEST_F(ControlsFormTest, ControlsReachTheFormsScript) {
  clickAt(main_, "Controls", 20, 10);
  HWND form = GetActiveWindow();
  ASSERT_NE(form, main_);
  ASSERT_NE(formOfWindow(form), 0);
  HWND status = windowOf(form, "Status");
  HWND remember = windowOf(form, "Remember");
  ASSERT_NE(remember, 0);
  char className[32] = {};
  GetClassName(remember, className, sizeof className);
  EXPECT_STREQ(className, "PltCheckBox");
  EXPECT_EQ(text(remember), "Remember me");

  clickAt(form, "Remember", 8, 10);
  EXPECT_EQ(SendMessage(remember, BM_GETCHECK, 0, 0), 1);
  EXPECT_EQ(text(status), "Remember me was clicked");
  clickAt(form, "Counter", 10, 8);
  EXPECT_EQ(text(status), "Spin: up");
  clickAt(form, "Counter", 10, 32);
  EXPECT_EQ(text(status), "Spin: down");
  clickAt(form, "Small", 8, 10);
  EXPECT_EQ(text(status), "Small chosen");
  EXPECT_EQ(SendMessage(windowOf(form, "Small"), BM_GETCHECK, 0, 0), 1);
  clickAt(form, "Large", 8, 10);
  EXPECT_EQ(text(status), "Large chosen");
  EXPECT_EQ(SendMessage(windowOf(form, "Large"), BM_GETCHECK, 0, 0), 1);
  EXPECT_EQ(SendMessage(windowOf(form, "Small"), BM_GETCHECK, 0, 0), 0);
  clickAt(form, "Small", 8, 10);
  EXPECT_EQ(SendMessage(windowOf(form, "Large"), BM_GETCHECK, 0, 0), 0);
  clickAt(form, "Colours", 100, 30);
  EXPECT_EQ(text(status), "A colour was picked");
  EXPECT_EQ(SendMessage(windowOf(form, "Colours"), kPaletteSelection, 0, 0), 11);
  EXPECT_TRUE(PltWriteWindowPNG(form, buildPath("examples/controls_form.png").c_str()));
}

}  // namespace
