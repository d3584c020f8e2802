// PLCMPMGR: an open compiler window for the file is found (and raised only when asked); without
// one the compiler beside the library is started on the file.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "plcmpmgr.h"
#include "win16.h"

namespace {

HWND compilerWindow(const char* title) {
  static ATOM registered = [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "PLTCOMP";
    return RegisterClass(&wc);
  }();
  (void)registered;
  return CreateWindow("PLTCOMP", title, WS_OVERLAPPED, 0, 0, 100, 100, 0, 0, 0, nullptr);
}

TEST(CompilerManager, FindsTheWindowOfTheFile) {
  HWND window = compilerWindow("Peltra Compiler - C:\\APP\\ORDERS.PLS");
  ASSERT_NE(window, 0);
  EXPECT_EQ(PLCMPMGR_EDITFILE(0, "C:\\APP\\ORDERS.PLS", 0), 1);
  EXPECT_FALSE(IsWindowVisible(window));  // not shown without the show flag
  EXPECT_EQ(PLCMPMGR_EDITFILE(0, "C:\\APP\\ORDERS.PLS", 1), 1);
  EXPECT_TRUE(IsWindowVisible(window));
  DestroyWindow(window);

  HWND untitled = compilerWindow("Peltra Compiler - (untitled)");
  EXPECT_EQ(PLCMPMGR_EDITFILE(0, "", 0), 1);
  DestroyWindow(untitled);
}

// The compiler started on the file opens its editor window; headless, it ends on its own here
// and leaves its screen, without having compiled (or changed) the file.
TEST(CompilerManager, StartsTheCompilerOnTheFileWhenNoWindowHasIt) {
  auto dir = std::filesystem::temp_directory_path() / ("plcmpmgr_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "EDIT.PLS") << "SUB Main\nEND SUB\n";
  std::string source = "Z:" + (dir / "EDIT.PLS").string();
  setenv("PELTRA_EXIT_AFTER", "300", 1);
  setenv("PELTRA_SCREENSHOT", (dir / "shot.png").c_str(), 1);
  EXPECT_EQ(PLCMPMGR_EDITFILE(0, source.c_str(), 1), 0);
  unsetenv("PELTRA_EXIT_AFTER");
  unsetenv("PELTRA_SCREENSHOT");
  bool shown = false;
  for (int waited = 0; !shown && waited < 30000; waited += 50) {
    shown = std::filesystem::exists(dir / "shot.png");
    usleep(50000);
  }
  EXPECT_TRUE(shown) << "the compiler did not start";
  EXPECT_FALSE(std::filesystem::exists(dir / "EDIT.PLX"));
  EXPECT_EQ(std::filesystem::file_size(dir / "EDIT.PLS"), 17u);
  std::filesystem::remove_all(dir);
}

}  // namespace
