// PLCMPMGR: an open compiler window for the file is found (and raised only when asked); without
// one the compiler beside the library is started on the file.
#include <gtest/gtest.h>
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

TEST(CompilerManager, StartsTheCompilerOnTheFileWhenNoWindowHasIt) {
  auto dir = std::filesystem::temp_directory_path() / ("plcmpmgr_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "EDIT.PLS") << "SUB Main\nEND SUB\n";
  std::string source = "Z:" + (dir / "EDIT.PLS").string();
  EXPECT_EQ(PLCMPMGR_EDITFILE(0, source.c_str(), 1), 0);
  // The compiler ends without yielding, so it has finished when WinExec returns.
  EXPECT_TRUE(std::filesystem::exists(dir / "EDIT.PLX"));
  std::filesystem::remove_all(dir);
}

}  // namespace
