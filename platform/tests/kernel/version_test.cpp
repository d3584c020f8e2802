/*
 * Checks that GetVersion gives 3.10, major number in the lowest byte.
 */
#include <gtest/gtest.h>

#include "win16.h"

TEST(Version, ReportsWindows31) {
  DWORD version = GetVersion();
  EXPECT_EQ(LOBYTE(LOWORD(version)), 3);
  EXPECT_EQ(HIBYTE(LOWORD(version)), 10);
}
