// The executor's file, program and list commands and the object copy built-ins, run by scripts
// compiled with PLTCOMP on headless running forms; the zoom animation on a memory DC.
#include <fstream>

#include "model/object_data.h"
#include "model/zoom_effect.h"
#include "forms/builtins/actions_executor.h"
#include "running_test_support.h"

namespace plt::testing {
namespace {

// Runs small script procedures on forms written to a scratch directory, which the scripts reach as
// drive R:. A test writes its input files, openForm writes the form with its script and opens it,
// and a click or a direct action call runs Go. The outcome is read from the objects' data, the
// window title or the files left in the directory. Answers and keystrokes for dialogs are queued
// beforehand, because the dialogs open while the action is still running. The zoom test needs no
// form and compares pixels of a bitmap.
constexpr RECT kButtonRect{20, 20, 120, 50};
constexpr RECT kNoteRect{20, 70, 220, 100};
constexpr RECT kListRect{240, 20, 380, 200};

class ScriptCommandTest : public RunningFormTest {
 protected:
  // A form "CMDS" with a button "Go" running Go of `source`, edit boxes "Note" and "Other" and a
  // list box "Files".
  HWND openForm(const std::string& source) {
    writeForm("CMDS", "Commands",
              {{kKindButton, "Go", kButtonRect, kEventClick, "SCRIPT"},
               {kKindEditBox, "Note", kNoteRect},
               {kKindEditBox, "Other", RECT{20, 110, 220, 140}},
               {kKindListBox, "Files", kListRect}});
    // The script carries the form's name, and both are written before the form is opened.
    writeScript("CMDS", source);
    HWND form = open("CMDS");
    // An ASSERT would not compile here, since it can only be used in functions returning void.
    EXPECT_NE(form, 0);
    return form;
  }
  void writeFile(const std::string& name, const std::string& content) {
    // The temporary stream closes at the end of the statement, so the content is on disk before a
    // script reads it.
    std::ofstream(dir_ / name, std::ios::binary) << content;
  }
  // Binary mode keeps every byte, including a final zero; a file that does not exist reads as an
  // empty string.
  std::string readFile(const std::string& name) {
    std::ifstream in(dir_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static std::string dataText(HWND form, const char* name) {
    char text[512] = {};
    GETOBJECTDATATEXTINTO(form, indexOf(form, name), text, sizeof text);
    return text;
  }
};

TEST_F(ScriptCommandTest, SaveWritesAnObjectAndLoadReadsAFileIntoOne) {
  writeFile("IN.TXT", "read from a file");
  // Names without an extension get .TXT: "R:\OUT" becomes OUT.TXT and "R:\IN" reads IN.TXT.
  HWND form = openForm(R"(
SUB Go(event)
  Display "Note", "saved text"
  Save "Note", "R:\OUT"
  Load "Other", "R:\IN"
  Save "", "R:\ALL.TXT"
END SUB
)");
  clickObject(form, "Go");
  // An object's content is written as the form file holds it: the text and its terminator.
  EXPECT_EQ(readFile("OUT.TXT"), std::string("saved text", 11));
  EXPECT_EQ(dataText(form, "Other"), "read from a file");
  // An empty object name saves the form's texts together, separated by a tab and without the
  // terminator that a single object gets.
  EXPECT_EQ(readFile("ALL.TXT"), "saved text\tread from a file");
}

TEST_F(ScriptCommandTest, LoadWithAPatternTakesTheFileChosenInTheDialog) {
  writeFile("PICK.TXT", "picked");
  HWND form = openForm(R"(
SUB Go(event)
  Load "Other", "R:\*.TXT"
END SUB
)");
  PltTestType("PICK.TXT\n");
  RUNOBJECTACTION(form, static_cast<int16_t>(indexOf(form, "Go")), kEventClick);
  EXPECT_EQ(dataText(form, "Other"), "picked");
}

TEST_F(ScriptCommandTest, FileListDirListAndObjectListFillTheListObject) {
  writeFile("A.TXT", "");
  writeFile("B.TXT", "");
  std::filesystem::create_directories(dir_ / "SUB");
  // One script serves three commands: text$ receives the event text, which is empty for the click
  // and set with SETEVENTTEXT before each later run.
  HWND form = openForm(R"(
SUB Go(event, first$, text$)
  IF text$ = "" THEN FileList "Files", "R:\*.TXT"
  IF text$ = "dirs" THEN DirList "Files", "R:\*.*"
  IF text$ = "objects" THEN ObjectList "Files", ""
END SUB
)");
  clickObject(form, "Go");
  std::string files = dataText(form, "Files");
  // Only presence is checked, so the order of the listing does not matter.
  EXPECT_NE(files.find("A.TXT"), std::string::npos) << files;
  EXPECT_NE(files.find("B.TXT"), std::string::npos) << files;
  SETEVENTTEXT("dirs");
  RUNOBJECTACTION(form, static_cast<int16_t>(indexOf(form, "Go")), kEventClick);
  EXPECT_NE(dataText(form, "Files").find("SUB"), std::string::npos) << dataText(form, "Files");
  SETEVENTTEXT("objects");
  RUNOBJECTACTION(form, static_cast<int16_t>(indexOf(form, "Go")), kEventClick);
  std::string objects = dataText(form, "Files");
  // Each object is a row of fields separated by tabs; rows are separated by CR LF, so only rows
  // after the first have it in front.
  EXPECT_NE(objects.find("Go\t"), std::string::npos) << objects;
  EXPECT_NE(objects.find("\tSCRIPT\t"), std::string::npos) << objects;
  EXPECT_NE(objects.find("\r\nNote\t"), std::string::npos) << objects;
}

TEST_F(ScriptCommandTest, RunWarnsAboutAProgramThatCannotStartAndIgnoresAMissingOne) {
  writeFile("NOTAPROG.TXT", "no program");
  HWND form = openForm(R"(
SUB Go(event)
  Run "R:\MISSING.EXE", ""
  Run "R:\NOTAPROG.TXT", "x"
END SUB
)");
  // Exactly one answer is queued for two Run commands. That none is left afterwards shows that a
  // message box used it.
  PltTestAnswerMessageBox(task().host.appName, IDOK);
  clickObject(form, "Go");
  int unused = 0;
  EXPECT_FALSE(PltTestTakeAnswer(task().host.appName, &unused)) << "one warning was shown";
}

TEST_F(ScriptCommandTest, ObjectCopyBuiltInsAndSavePltFile) {
  // Form handle 0 stands for the form running the script. The new object's id may vary, so the
  // title shows only whether it is above 0.
  HWND form = openForm(R"(
SUB Go(event)
  Display "Note", "copied"
  c& = OBJCopyData(0, "Note", 0, "Other")
  d& = OBJDuplicate(0, "Note", 0, "Twin", 20, 150)
  s& = SavePltFile("R:\SAVED.PLT")
  SetTitle STR$(c&) + ";" + STR$(d& > 0) + ";" + STR$(s&)
END SUB
)");
  clickObject(form, "Go");
  EXPECT_EQ(titleOf(form), "1;1;1");
  EXPECT_EQ(dataText(form, "Other"), "copied");
  EXPECT_GE(indexOf(form, "Twin"), 0);
  EXPECT_TRUE(std::filesystem::exists(dir_ / "SAVED.PLT"));
}

TEST(ZoomEffectTest, LeavesTheScreenAsItWas) {
  HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  HDC dc = CreateCompatibleDC(screen);
  // Made from the screen DC, because a new memory DC holds a monochrome bitmap and would give a
  // monochrome one.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 200, 200);
  HGDIOBJ old = SelectObject(dc, bitmap);
  // A new bitmap's content is undefined, so it is painted white to have a known state to compare
  // with.
  PatBlt(dc, 0, 0, 200, 200, WHITENESS);
  ZOOMEFFECT(dc, RECT{10, 10, 40, 30}, RECT{100, 90, 190, 180}, 30, 8, 50, 8);
  int changed = 0;
  // Every third pixel each way is sampled, 67 * 67 = 4489 in all; each one that is not white adds
  // 1.
  for (int y = 0; y < 200; y += 3) {
    for (int x = 0; x < 200; x += 3) changed += GetPixel(dc, x, y) != RGB(255, 255, 255);
  }
  EXPECT_EQ(changed, 0);
  // The bitmap must be selected out of the DC before it can be deleted.
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  DeleteDC(screen);
}

}  // namespace
}  // namespace plt::testing
