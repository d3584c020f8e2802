// The example's OLE form end to end, headless: with PLTOLE listed in PLVIEW.INI and the note
// server in the registration database, the main form's "OLE objects" button opens the form, whose
// buttons embed a note (the server answers through the message loop), save it to NOTE.ZLE, delete
// it, load it back and print it; a picture of the form is written beside the example. Under Xvfb
// the note server's window opens over the player's form, which stays in sight around it, and
// Alt+F4 in the note closes it, as the form says.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "example_form_fixture.h"
#include "kernel/registry.h"
#include "model/custom_classes.h"
#include "pdf_pages.h"
#include "x_screen.h"

namespace peltra_testing {
namespace {

constexpr UINT kGetObject = WM_USER + 2;  // the control's node, none when it holds nothing

class OleFormTest : public ExampleFormTest {
 protected:
  void beforeOpening() override {
    addSettings("PLVIEW.INI", "[CustomControl]\n_!RW_PLTOLE=PLTOLE.DLL\n");
    setenv("PELTRA_PRINT_DIR", copy_.dir().c_str(), 1);
    const char* lines[][2] = {{"PltNote", "Peltra Note"},
                              {"PltNote\\protocol\\StdFileEditing\\server", "NOTESRV.EXE"}};
    for (const auto& line : lines) ASSERT_EQ(RegSetValue(HKEY_CLASSES_ROOT, line[0], REG_SZ, line[1], 0), ERROR_SUCCESS);
    setenv("PELTRA_EXIT_AFTER", "5000", 1);  // for the server left open
  }
  void TearDown() override {
    ExampleFormTest::TearDown();
    unsetenv("PELTRA_EXIT_AFTER");
    unsetenv("PELTRA_PRINT_DIR");
  }
};

TEST_F(OleFormTest, TheButtonsEmbedSaveDeleteLoadAndPrintANote) {
  HWND form = openFrom("OleForm");
  ASSERT_NE(form, 0);
  HWND note = box(form, "Note");
  char className[32] = {};
  GetClassName(note, className, sizeof className);
  ASSERT_STREQ(className, "PLTOLE");
  EXPECT_EQ(SendMessage(note, kGetObject, 0, 0), 0);

  click(form, "Embed");
  EXPECT_EQ(text(form, "Status"), "Embedded a new note");
  // The form says where the note is edited and how one comes back from it.
  EXPECT_EQ(text(form, "NoteHint"),
            "Embed opens the note in a window of its own: type in it, then close it (Alt+F4) to come back here.");
  EXPECT_FALSE(fs::exists(copy_.dir() / "pltole.err")) << "an OLE failure was logged";
  EXPECT_NE(SendMessage(note, kGetObject, 0, 0), 0);
  click(form, "Save");
  EXPECT_EQ(text(form, "Status"), "Saved to NOTE.ZLE");
  ASSERT_TRUE(fs::exists(copy_.dir() / "NOTE.ZLE"));
  EXPECT_GT(fs::file_size(copy_.dir() / "NOTE.ZLE"), 74u);
  click(form, "Remove");
  EXPECT_EQ(text(form, "Status"), "Deleted");
  EXPECT_EQ(SendMessage(note, kGetObject, 0, 0), 0);
  click(form, "Load");
  EXPECT_EQ(text(form, "Status"), "Loaded NOTE.ZLE");
  EXPECT_NE(SendMessage(note, kGetObject, 0, 0), 0);
  EXPECT_TRUE(PltWriteWindowPNG(form, buildPath("examples/ole_form.png").c_str()));
  click(form, "PrintNote");
  EXPECT_EQ(text(form, "Status"), "Printed");
  if (pdf_testing::havePoppler())
    EXPECT_NE(pdf_testing::pdfText((copy_.dir() / "PTOLE.pdf").string()).find("Newnote"), std::string::npos);
}

// Under Xvfb: the player shows the OLE form; Embed starts the note server, whose window (at 120,120,
// 360 by 220) stands over the form while the rest of the form stays on the screen; Alt+F4 typed in
// the note (the server types " typed" into it) closes it and the whole form is seen again, with the
// note's card in its control.
TEST(OleFormUnderXvfb, TheNoteOpensOverTheFormAndAltF4ClosesIt) {
  ExampleCopy copy;
  if (access(buildPath("bin/view").c_str(), X_OK) != 0 || access(buildPath("bin/notesrv").c_str(), X_OK) != 0 ||
      copy.dir().empty())
    GTEST_SKIP() << "player, note server or example not built";
  XServer server;
  if (!server.ready()) GTEST_SKIP() << server.problem();
  // The copy's folder is the Windows directory: PLVIEW.INI loads PLTOLE, REG.DAT names the server.
  std::ofstream(copy.dir() / "PLVIEW.INI") << "[CustomControl]\r\n_!RW_PLTOLE=PLTOLE.DLL\r\n";
  const std::string windir = "PELTRA_WINDIR=" + copy.dir().string();
  ASSERT_EQ(runTool({buildPath("bin/notesrv"), "/register"}, {windir}), 0);
  fs::path here = fs::current_path();
  fs::current_path(copy.dir());
  pid_t app = spawnProgram({buildPath("bin/view"), (copy.dir() / "OLE.PLT").string()},
                           {"DISPLAY=" + server.display(), "PELTRA_DISPLAY=sdl", windir, "PLTNOTE_TYPE= typed",
                            "ASAN_OPTIONS=detect_leaks=0"});
  fs::current_path(here);
  ASSERT_GT(app, 0);
  constexpr uint32_t kBackground = 0xF0F8F0;  // RGB(240, 248, 240), the OLE form's colour
  constexpr RECT kNote{120, 120, 480, 340};   // the note server's window on the screen
  std::string dump = (copy.dir() / "screen.xwd").string();
  Screen before, open, closed;
  server.waitForSettledScreen(dump, &before, [&](const Screen& s) { return s.count(kBackground) >= 1000; });
  const long formPixels = before.count(kBackground);
  auto noteDiffers = [&](const Screen& s) {
    long differing = 0;
    for (int y = kNote.top; y < kNote.bottom; ++y)
      for (int x = kNote.left; x < kNote.right; ++x) differing += before.at(x, y) != s.at(x, y);
    return differing;
  };
  POINT embed = playerClientPoint(copy.dir() / "OLE.PLT", POINT{52, 164});
  server.xdotool({"mousemove", std::to_string(embed.x), std::to_string(embed.y)});
  server.xdotool({"click", "1"});
  server.waitForSettledScreen(dump, &open, [&](const Screen& s) { return noteDiffers(s) > 30000; });
  std::error_code ignored;
  fs::copy_file(dump, buildPath("examples/ole_note_xvfb.xwd"), fs::copy_options::overwrite_existing, ignored);
  EXPECT_GT(noteDiffers(open), 30000) << "the note's window did not open where the server places it";
  // The form outside the note's window is still seen.
  EXPECT_GT(open.count(kBackground), formPixels / 2) << "the note's window hides the form";
  server.xdotool({"mousemove", "300", "230"});
  server.xdotool({"key", "alt+F4"});
  constexpr uint32_t kCard = 0xFFFFA0;  // RGB(255, 255, 160), the note's card
  server.waitForSettledScreen(dump, &closed, [&](const Screen& s) { return noteDiffers(s) < 30000 && s.count(kCard) > 1000; });
  EXPECT_LT(noteDiffers(closed), 30000) << "Alt+F4 did not close the note";
  EXPECT_GT(closed.count(kBackground), formPixels - 5000) << "the form is not whole again";
  EXPECT_EQ(before.count(kCard), 0);
  EXPECT_GT(closed.count(kCard), 1000) << "the closed note is not shown in the form";
  server.xdotool({"key", "alt+F4"});
  if (waitForExit(app, 20000) < 0) stopProgram(app);
}

}  // namespace
}  // namespace peltra_testing
