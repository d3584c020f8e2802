// The player's resources as the core library and the player load them: the main window's icon and
// menu named by string 20, and the icon of running forms named like their class (string 22).
#include <gtest/gtest.h>

#include "menu_mnemonics.h"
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

TEST(PlayerResources, EveryMenuChoosesOneItemPerLetter) {
  HINSTANCE self = PltProgramInstance();
  char product[16] = {};
  ASSERT_GT(LoadString(self, 20, product, sizeof product), 0);
  HMENU menu = LoadMenu(self, product);
  ASSERT_NE(menu, 0);
  EXPECT_EQ(peltra_testing::mnemonicClashes(menu, product), std::vector<std::string>{});
  DestroyMenu(menu);
  HWND window = CreateWindow("STATIC", "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, 0, 0, self, nullptr);
  ASSERT_NE(window, 0);
  EXPECT_EQ(peltra_testing::mnemonicClashes(GetSystemMenu(window, FALSE), "system menu"), std::vector<std::string>{});
  DestroyWindow(window);
}

}  // namespace
