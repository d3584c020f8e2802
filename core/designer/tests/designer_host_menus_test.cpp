// The designer's frame as a user meets it through the host's loop: File, Exit on a changed form,
// the menus' mnemonics and keys, the Delete key, the texts the host holds for the export's
// refusals, and the form file dialogs' pattern.
#include "designer_test_support.h"
#include "menu_mnemonics.h"

namespace plt::testing {
namespace {

constexpr WORD kExit = 15, kDelete = 24;

class DesignerHostTest : public DesignerTest {
 protected:
  // The host's own loop over what is queued, as pltedit's main runs it.
  void pumpAsTheHost() {
    MSG message;
    while (PeekMessage(&message, 0, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) return;
      pltedit::handleMessage(frame_, message);
    }
  }
  void pressKey(int key) {
    PltTestKey(key, TRUE);
    PltTestKey(key, FALSE);
    pumpAsTheHost();
  }
};

TEST_F(DesignerHostTest, ExitOnAChangedFormEndsAfterTheSaveAndStaysOnCancel) {
  setCurrentFormFile(dosPath("EXIT.PLT").c_str());
  ASSERT_GE(draw(kKindRectangle, 30, 30, 90, 90), 0);
  setFormModified(true);
  PltTestAnswerMessageBox(task().host.appName, IDCANCEL);
  SendMessage(frame_, WM_COMMAND, kExit, 0);
  PltPumpUntilIdle();
  EXPECT_TRUE(IsWindow(frame_)) << "Cancel keeps the designer open";
  EXPECT_FALSE(std::filesystem::exists(hostPath("EXIT.PLT")));

  PltTestAnswerMessageBox(task().host.appName, IDYES);
  SendMessage(frame_, WM_COMMAND, kExit, 0);
  PltPumpUntilIdle();
  EXPECT_TRUE(std::filesystem::exists(hostPath("EXIT.PLT")));
  EXPECT_FALSE(IsWindow(frame_)) << "Yes saves, then the designer ends";
}

TEST_F(DesignerHostTest, EveryMenuChoosesOneItemPerLetter) {
  EXPECT_EQ(peltra_testing::mnemonicClashes(GetMenu(frame_), "menu bar"), std::vector<std::string>{});
  EXPECT_EQ(peltra_testing::mnemonicClashes(GetSystemMenu(frame_, FALSE), "system menu"), std::vector<std::string>{});
  for (int n = 1; n <= 9; ++n) {
    std::string name = "ViewPopup" + std::to_string(n);
    HMENU popup = LoadMenu(PltProgramInstance(), name.c_str());
    if (popup == 0) continue;
    EXPECT_EQ(peltra_testing::mnemonicClashes(popup, name), std::vector<std::string>{});
    DestroyMenu(popup);
  }
}

TEST_F(DesignerHostTest, TheEditMenuShowsItsKeysAndDeleteDeletesTheSelection) {
  char text[64] = {};
  GetMenuString(GetMenu(frame_), kDelete, text, sizeof text, MF_BYCOMMAND);
  EXPECT_STREQ(text, "&Delete\tDel");
  GetMenuString(GetMenu(frame_), 22, text, sizeof text, MF_BYCOMMAND);
  EXPECT_STREQ(text, "&Copy\tCtrl+C");

  ASSERT_GE(draw(kKindRectangle, 30, 30, 90, 90), 0);
  ASSERT_EQ(count(), 1);
  SetFocus(surface_);
  pressKey(VK_DELETE);
  EXPECT_EQ(count(), 0);

  // In an edit box (the status line's name, the tab-order boxes) the key edits the text instead.
  ASSERT_GE(draw(kKindEllipse, 120, 30, 180, 90), 0);
  HWND box = CreateWindow("edit", "name", WS_CHILD | WS_VISIBLE, 0, 0, 80, 20, frame_, 0, PltProgramInstance(), nullptr);
  SetFocus(box);
  pressKey(VK_DELETE);
  EXPECT_EQ(count(), 1);
  DestroyWindow(box);
}

TEST_F(DesignerHostTest, TheHostHoldsTheTextsOfTheExportsRefusals) {
  for (UINT id : {1625u, 1627u, 1628u, 1629u}) {
    char text[80] = {};
    EXPECT_GT(LoadString(PltProgramInstance(), id, text, sizeof text), 0) << id;
  }
}

TEST_F(DesignerHostTest, TheFormFileDialogsOfferFormFiles) {
  char pattern[14] = {};
  ASSERT_GT(LoadString(PltProgramInstance(), kStringFilePattern, pattern, sizeof pattern), 0);
  EXPECT_STREQ(pattern, "*.PLT");
}

}  // namespace
}  // namespace plt::testing
