// The example's OLE form end to end, headless: with PLTOLE listed in PLVIEW.INI and the note
// server in the registration database, the main form's "OLE objects" button opens the form, whose
// buttons embed a note (the server answers through the message loop), save it to NOTE.ZLE, delete
// it, load it back and print it; a picture of the form is written beside the example.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "example_form_fixture.h"
#include "kernel/registry.h"
#include "model/custom_classes.h"
#include "pdf_pages.h"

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
  if (pdf_testing::HavePoppler())
    EXPECT_NE(pdf_testing::PdfText((copy_.dir() / "PTOLE.pdf").string()).find("Newnote"), std::string::npos);
}

}  // namespace
}  // namespace peltra_testing
