// Library start-up and the library-wide key codes.
#include <gtest/gtest.h>

#include "pltdll/housekeeping.h"
#include "base/startup.h"
#include "kernel.h"
#include "user.h"

namespace {

TEST(LibraryStart, RunsOnceWhenWindowsAreFirstUsed) {
  WNDCLASS wc{};
  GetClassInfo(0, "BUTTON", &wc);  // the window manager starts, and with it the library
  HINSTANCE started = pltdll::libraryInstance();
  EXPECT_NE(started, 0);
  // Its own module, or the program's when its code is linked into the program (as here).
  HINSTANCE module = GetModuleHandle("PLTDLL");
  EXPECT_EQ(started, module != 0 ? module : PltProgramInstance());
  EXPECT_EQ(LIBMAIN(started + 1, 0, 0, nullptr), 1);
  EXPECT_EQ(INITTOOLBOX(started + 2), 1);
  EXPECT_EQ(pltdll::libraryInstance(), started);
  EXPECT_EQ(GETTOOLBOXVERSION(), 0x0200);
  EXPECT_EQ(TOOLBOXLOADDLLS(0), 1);
}

TEST(LibraryStart, KeyCodes) {
  LONG value = 0x12345678;
  EXPECT_EQ(GETTOOLBOXGLOBAL(1, &value), 1);
  EXPECT_EQ(value, VK_F3);
  EXPECT_EQ(GETTOOLBOXGLOBAL(2, &value), 1);
  EXPECT_EQ(value, VK_F4);
  EXPECT_EQ(GETTOOLBOXGLOBAL(3, &value), 1);
  EXPECT_EQ(value, VK_F2);
  value = 0x12345678;
  EXPECT_EQ(GETTOOLBOXGLOBAL(0, &value), 0);
  EXPECT_EQ(GETTOOLBOXGLOBAL(4, &value), 0);
  EXPECT_EQ(value, 0x12345678);
  EXPECT_EQ(SETTOOLBOXGLOBAL(4, VK_F5), 0);
  EXPECT_EQ(SETTOOLBOXGLOBAL(2, MAKELONG(0xFFF0, 7)), 1);
  EXPECT_EQ(GETTOOLBOXGLOBAL(2, &value), 1);
  EXPECT_EQ(value, -16);  // the key code is sign-extended
  EXPECT_EQ(pltdll::globalKeyCode(2), 0xFFF0);
  SETTOOLBOXGLOBAL(2, VK_F4);
  EXPECT_EQ(pltdll::globalKeyCode(9), 0);
}

}  // namespace
