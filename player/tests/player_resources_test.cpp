// The player's resources as the core library and the player load them: the main window's icon and
// menu named by string 20, and the icon of running forms named like their class (string 22).
#include <gtest/gtest.h>

#include "win16.h"

namespace {

TEST(PlayerResources, IconsOfTheMainWindowAndOfRunningForms) {
  HINSTANCE self = PltProgramInstance();
  char product[16] = {}, runClass[16] = {};
  ASSERT_GT(LoadString(self, 20, product, sizeof product), 0);
  ASSERT_GT(LoadString(self, 22, runClass, sizeof runClass), 0);
  HICON main = LoadIcon(self, product);
  HICON form = LoadIcon(self, runClass);
  EXPECT_NE(main, 0) << product;
  EXPECT_NE(form, 0) << runClass;
  if (main != 0) DestroyIcon(main);
  if (form != 0) DestroyIcon(form);
  EXPECT_NE(LoadMenu(self, product), 0);
}

}  // namespace
