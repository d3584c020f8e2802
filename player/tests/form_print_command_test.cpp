// The player's File, Print on a running form: the menu item is there, and printing the example's
// main form, run as the player runs it, writes one PDF page holding the form's texts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "../form_print_command.h"
#include "pdf_pages.h"
#include "plt.h"
#include "win16.h"

namespace {

namespace fs = std::filesystem;

std::string buildPath(const std::string& relative) {
  // Without the variable, paths are taken from the current folder.
  const char* build = std::getenv("PELTRA_BUILD_DIR");
  return std::string(build != nullptr ? build : ".") + "/" + relative;
}

TEST(PlayerPrint, TheFileMenuHasPrint) {
  HMENU menu = LoadMenu(PltProgramInstance(), "Peltra");
  ASSERT_NE(menu, 0);
  char text[32] = {};
  // Looks the item up by its command id, 14, which is the id the player's window procedure prints
  // on, so moving the item within the menu does no harm.
  EXPECT_GT(GetMenuString(GetSubMenu(menu, 0), 14, text, sizeof text, MF_BYCOMMAND), 0);
  EXPECT_STREQ(text, "&Print");
  DestroyMenu(menu);
}

TEST(PlayerPrint, FilePrintPrintsTheCurrentForm) {
  std::string form = buildPath("examples/forms/MAIN.PLT");
  if (access(form.c_str(), R_OK) != 0 || !pdf_testing::havePoppler()) GTEST_SKIP() << "example or poppler missing";
  // The process id keeps test programs that run at the same time out of each other's output.
  fs::path dir = fs::temp_directory_path() / ("player_print_" + std::to_string(getpid()));
  fs::create_directories(dir);
  // Copied into a string before setenv, which may invalidate the pointer getenv gave. An empty
  // value is treated as unset when it is put back at the end.
  std::string savedWindir = std::getenv("PELTRA_WINDIR") != nullptr ? std::getenv("PELTRA_WINDIR") : "";
  setenv("PELTRA_WINDIR", dir.c_str(), 1);
  setenv("PELTRA_PRINT_DIR", dir.c_str(), 1);
  HINSTANCE self = PltProgramInstance();
  _SETEDITMODE(0);
  _SETINSTANCE(self);
  // Both class registrations must succeed before a form can be opened.
  ASSERT_NE(_REGISTERTABLECLASS(self), 0);
  ASSERT_NE(_TSTCLASSREGISTRATION(self), 0);
  HWND main = CreateWindow("STATIC", "player", WS_OVERLAPPED, 0, 0, 100, 100, 0, 0, self, nullptr);
  _INITSYS(main);
  EXPECT_EQ(printCurrentForm(self, main), 1) << "no form runs yet";
  char dosName[128];
  ASSERT_EQ(HostToDosPath(form.c_str(), dosName, sizeof dosName), 0u);
  // The player starts in the application's folder, where the main form finds the other forms.
  fs::path here = fs::current_path();
  fs::current_path(fs::path(form).parent_path());
  _SETINFILE(dosName);
  // Opens the form named by _SETINFILE just above, so that call has to come first.
  HWND running = _TESTWINDOW(main);
  PltPumpUntilIdle();
  ASSERT_NE(running, 0);
  // The form is found either as the active window or as the first running form; both lead to this
  // handle.
  EXPECT_EQ(currentRunningForm(self), running);
  EXPECT_EQ(printCurrentForm(self, main), 0);
  std::string pdf = (dir / "PRINT.pdf").string();
  EXPECT_EQ(pdf_testing::pdfPages(pdf), 1);
  std::string text = pdf_testing::pdfText(pdf);
  EXPECT_NE(text.find("Pressabutton"), std::string::npos) << text;
  EXPECT_NE(text.find("Hello"), std::string::npos) << text;
  // The form is closed and its messages are handled before the folder, the environment and the
  // output directory are put back or removed.
  DestroyWindow(running);
  PltPumpUntilIdle();
  fs::current_path(here);
  unsetenv("PELTRA_PRINT_DIR");
  if (savedWindir.empty()) unsetenv("PELTRA_WINDIR");
  else setenv("PELTRA_WINDIR", savedWindir.c_str(), 1);
  fs::remove_all(dir);
}

}  // namespace
