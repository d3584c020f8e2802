// The script editor that PLTCOMP opens for a file named without a switch, driven headless by
// keys and clicks: a new source typed into its edit area, compiled with an error (shown, its line
// selected), mended in place and compiled into the library; the player's session then runs the
// form beside it, whose button runs the typed procedure.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "form_folder_test.h"
#include "plcmpmgr.h"
#include "player_session.h"
#include "plt.h"
#include "pltcomp_editor.h"
#include "win16.h"

namespace {

namespace fs = std::filesystem;

std::string textOf(HWND window) {
  char text[512] = {};
  GetWindowText(window, text, sizeof text);
  return text;
}

std::string fileText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

void clickInside(HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  PltTestClick((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// Alt, the menu's letter and the item's letter, as the keyboard reaches a menu command.
void menuKeys(char menu, char item) {
  PltTestKey(VK_MENU, TRUE);
  PltTestKey(std::toupper(menu), TRUE);
  PltTestKey(std::toupper(menu), FALSE);
  PltTestKey(VK_MENU, FALSE);
  PltTestType(std::string(1, item).c_str());
  PltPumpUntilIdle();
}

// The child window of the form showing the text (its button).
HWND childShowing(HWND form, const char* text) {
  for (HWND child = GetWindow(form, GW_CHILD); child != 0; child = GetWindow(child, GW_HWNDNEXT))
    if (textOf(child) == text) return child;
  return 0;
}

class ScriptEditorTest : public FormFolderTest {
 protected:
  void SetUp() override {
    if (!copyExampleForm("MAIN.PLT", "FORM.PLT")) GTEST_SKIP() << "example not built";
  }
  HWND source() const { return GetDlgItem(editor_, pltcomp::kEditorSource); }
  HWND messages() const { return GetDlgItem(editor_, pltcomp::kEditorMessages); }
  std::string message(int index) const {
    char text[512] = {};
    SendMessage(messages(), LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    return text;
  }
  std::string selection() const {
    LRESULT range = SendMessage(source(), EM_GETSEL, 0, 0);
    return textOf(source()).substr(LOWORD(range), HIWORD(range) - LOWORD(range));
  }

  HWND& editor_ = compiler_;
};

TEST_F(ScriptEditorTest, ANewScriptTypedSavedAndCompiledRunsFromTheFormsButton) {
  editor_ = pltcomp::openEditorWindow("Q:\\FORM.PLS");
  ASSERT_NE(editor_, 0);
  PltPumpUntilIdle();
  EXPECT_EQ(textOf(editor_), "Peltra Compiler - Q:\\FORM.PLS");
  EXPECT_EQ(PLCMPMGR_EDITFILE(0, "Q:\\FORM.PLS", 1), 1) << "the compiler manager finds the editor of the file";
  EXPECT_EQ(textOf(source()), "") << "no file yet: a new source";

  clickInside(source());
  PltTestType("SUB Hello(event, text$)\n  SetTitle MID$(\"edited\")\nEND SUB\n");
  PltPumpUntilIdle();
  menuKeys('f', 's');
  EXPECT_EQ(fileText(dir_ / "FORM.PLS"), "SUB Hello(event, text$)\r\n  SetTitle MID$(\"edited\")\r\nEND SUB\r\n");

  menuKeys('f', 'c');
  ASSERT_EQ(SendMessage(messages(), LB_GETCOUNT, 0, 0), 1);
  EXPECT_EQ(message(0), "Q:\\FORM.PLS(2,12): error: MID$ takes 2 to 3 arguments, not 1 (at \"MID$\")");
  EXPECT_EQ(selection(), "  SetTitle MID$(\"edited\")") << "the error's line is selected";
  EXPECT_FALSE(fs::exists(dir_ / "FORM.PLX"));

  // Typing replaces the selected line; a click on the message selects the line again.
  PltTestType("  SetTitle \"edited\"");
  PltPumpUntilIdle();
  SendMessage(source(), EM_SETSEL, 0, 0);
  RECT list;
  GetWindowRect(messages(), &list);
  PltTestClick(list.left + 40, list.top + 6);
  PltPumpUntilIdle();
  EXPECT_EQ(selection(), "  SetTitle \"edited\"");
  menuKeys('f', 'c');
  EXPECT_EQ(message(0), "Q:\\FORM.PLX: compiled without errors");
  EXPECT_EQ(fileText(dir_ / "FORM.PLS"), "SUB Hello(event, text$)\r\n  SetTitle \"edited\"\r\nEND SUB\r\n");
  ASSERT_TRUE(fs::exists(dir_ / "FORM.PLX"));

  std::string program = "view", form = "Q:\\FORM.PLT";
  char* arguments[] = {program.data(), form.data(), nullptr};
  int exitCode = 0;
  player_ = view::startPlayer(2, arguments, &exitCode);
  ASSERT_NE(player_, 0);
  PltPumpUntilIdle();
  HWND shown = _GETTSTWIN();
  ASSERT_NE(shown, 0);
  HWND button = childShowing(shown, "Hello");
  ASSERT_NE(button, 0);
  clickInside(button);
  PltPumpUntilIdle();
  EXPECT_EQ(textOf(shown), "edited") << "the button ran the typed procedure";
}

// Closing a changed source asks first: Cancel keeps the window, No closes it unsaved; a file that
// exists opens with its text, its line feeds shown as line breaks.
TEST_F(ScriptEditorTest, ClosingAChangedSourceAsksAndAnExistingFileOpensWithItsText) {
  std::ofstream(dir_ / "FORM.PLS", std::ios::binary) << "SUB Hello(event, text$)\nEND SUB\n";
  editor_ = pltcomp::openEditorWindow("Q:\\FORM.PLS");
  ASSERT_NE(editor_, 0);
  EXPECT_EQ(textOf(source()), "SUB Hello(event, text$)\r\nEND SUB\r\n");
  PltTestType("' a note\n");
  PltPumpUntilIdle();
  PltTestAnswerMessageBox("Peltra Compiler", IDCANCEL);
  SendMessage(editor_, WM_CLOSE, 0, 0);
  EXPECT_TRUE(IsWindow(editor_));
  PltTestAnswerMessageBox("Peltra Compiler", IDNO);
  SendMessage(editor_, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(editor_));
  EXPECT_EQ(fileText(dir_ / "FORM.PLS"), "SUB Hello(event, text$)\nEND SUB\n");
}

}  // namespace
