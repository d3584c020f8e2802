// The system built-ins as compiled scripts call them: files by number, directories and files of
// the drives, the environment, memory blocks (a wild address is refused) and the script timers
// of a running form on the layer's clock, the file dialogs (cancelled, and a typed name chosen),
// the directory dialog by keyboard, and PrintFile (pages, the end of the text, its cancel dialog).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "compiled_script_support.h"
#include "kinds_test_support.h"
#include "running_test_support.h"
#include "plt_script_api.h"
#include "script/shared_values.h"

namespace plt::testing {
namespace {

// googletest builds the fixture anew for each test, so scripts_ is not shared between them. Within
// one test, run() can be called several times on the same window and folder, which is how a later
// script meets the files an earlier one left.
class SystemBuiltinsTest : public KindsTest {
 protected:
  // The body becomes the inside of one SUB, so it must be whole script lines, each ending in a
  // newline. A body hands its answer back by setting the shared text "r", which the tests compare
  // with the returned string.
  std::string run(const std::string& body) { return scripts_.run(window_, "SUB T(event)\n" + body + "END SUB\n"); }
  std::string dos(const std::string& file) { return "Z:" + (scripts_.dir() / file).string(); }
  // Binary mode keeps carriage returns, so the tests can check line ends exactly. A missing file
  // reads as an empty string, not as an error.
  std::string readBack(const std::string& file) {
    std::ifstream in(scripts_.dir() / file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  CompiledScripts scripts_;
};

// The three reads follow the three writes with no seek between them and still begin at "first", so
// a script can read back what it has just written through the same number. The 300 character line
// is cut to 255 in the file itself, not only on reading.
TEST_F(SystemBuiltinsTest, ScriptFilesAreWrittenAndReadByNumber) {
  std::string name = dos("LINES.TXT");
  std::string result = run("  f& = OpenFile(\"" + name + "\", 4096 + 2)\n"  // OF_CREATE | OF_READWRITE
                           "  n& = WriteLine(f&, \"first\")\n"
                           "  n& = WriteLine(f&, STRING$(300, \"x\"))\n"
                           "  n& = WriteLine(f&, \"last\")\n"
                           "  a$ = ReadLine$(f&)\n  b$ = ReadLine$(f&)\n  c$ = ReadLine$(f&)\n"
                           "  e& = EOF(f&)\n  d$ = ReadLine$(f&)\n"
                           "  SetString \"r\", a$ + \";\" + STR$(LEN(b$)) + \";\" + c$ + \";\" + STR$(e&) + \";\" + d$ + \";\" + STR$(CloseFile(f&))\n");
  // The fields are the first line, the length of the second, the third line, 1 from EOF, an empty
  // text from the read past the end, and 1 from CloseFile.
  EXPECT_EQ(result, "first;255;last;1;;1");
  EXPECT_EQ(readBack("LINES.TXT"), "first\r\n" + std::string(255, 'x') + "\r\nlast\r\n") << "script texts hold 255";
}

TEST_F(SystemBuiltinsTest, FileNumbersAreGivenOutAgainLowestFirst) {
  std::string name = dos("N.TXT");
  // The last line has no line end, only the Ctrl-Z after "abc", so the reading must stop at the
  // mark without returning it.
  std::ofstream(scripts_.dir() / "N.TXT") << std::string(300, 'y') << "\r\nabc\x1a";
  std::string body;
  for (int i = 1; i <= 6; ++i) body += "  f" + std::to_string(i) + "& = OpenFile(\"" + name + "\", 0)\n";
  // Six numbers are open at once, then 2 is closed, leaving a gap below 3 to 6. The next open must
  // fill that gap and not answer 7.
  body += "  c& = CloseFile(f2&)\n  again& = OpenFile(\"" + name + "\", 0)\n";
  // again& and f2& are both 2 here, so the first CloseFile(f2&) closes the reopened file and gives
  // 1, while the second gives -1. Number 40 gives 0. On f1&, ReadLine$ returns 255 characters but
  // passes the whole line of 300, so ReadChar$ gives "a" and the next ReadLine$ gives "bc".
  body += "  SetString \"r\", STR$(f6&) + \";\" + STR$(again&) + \";\" + STR$(CloseFile(f2&)) + \";\" + STR$(CloseFile(f2&)) + \";\" + STR$(CloseFile(40)) + \";\" + STR$(LEN(ReadLine$(f1&))) + ReadChar$(f1&) + ReadLine$(f1&) + \";\" + STR$(ReadLine$(f1&) = \"\") + STR$(EOF(f1&))\n";
  EXPECT_EQ(run(body), "6;2;1;-1;0;255abc;11") << "a line of 300 gives its first 255; a Ctrl-Z ends the reading";
}

TEST_F(SystemBuiltinsTest, DirectoriesAndFilesOfTheDrives) {
  std::string folder = dos("SUB");
  // CHDIR goes back to ".." before RMDIR, so the folder is not the current one when it is removed.
  // The file must be gone by then too, which the first KILL sees to.
  std::string result = run("  m& = MKDIR(\"" + folder + "\")\n  c& = CHDIR(\"" + folder + "\")\n"
                           "  d$ = GETDIR$(\"\")\n  f& = OpenFile(\"A.TXT\", 4096 + 1)\n  k& = CloseFile(f&)\n"
                           "  r& = RENAME(\"A.TXT\", \"B.TXT\")\n  x& = KILL(\"B.TXT\")\n  y& = KILL(\"B.TXT\")\n"
                           "  c2& = CHDIR(\"..\")\n  rd& = RMDIR(\"" + folder + "\")\n"
                           "  SetString \"r\", STR$(m&) + STR$(c&) + STR$(r&) + STR$(x&) + STR$(y&) + STR$(rd&) + \";\" + RIGHT$(d$, 4)\n");
  // The digits are MKDIR 1, CHDIR 0, RENAME 1, KILL 1, the second KILL 0 and RMDIR 1. CHDIR is the
  // odd one: its 0 means success, as the directory ending in \SUB proves.
  EXPECT_EQ(result, "101101;\\SUB");
  EXPECT_FALSE(std::filesystem::exists(scripts_.dir() / "SUB"));
}

TEST_F(SystemBuiltinsTest, FileCopyCopiesAFixtureByteForByte) {
  std::filesystem::path fixture = "/work/shared/fixtures/dbase/test.dbf";
  if (!std::filesystem::exists(fixture)) GTEST_SKIP() << "no fixtures";
  std::string result = run("  SetString \"r\", STR$(FileCopy(\"Z:" + fixture.string() + "\", \"" + dos("COPY.DBF") +
                           "\")) + STR$(FileCopy(\"" + dos("NONE.DBF") + "\", \"" + dos("X.DBF") + "\"))\n");
  EXPECT_EQ(result, "10");
  std::ifstream in(fixture, std::ios::binary);
  EXPECT_EQ(readBack("COPY.DBF"), std::string(std::istreambuf_iterator<char>(in), {}));
  // A copy from a missing source gives 0 and must not leave an empty target behind.
  EXPECT_FALSE(std::filesystem::exists(scripts_.dir() / "X.DBF"));
}

TEST_F(SystemBuiltinsTest, EnvironmentDiskSpaceAndProgram) {
  task().host.instance = PltProgramInstance();
  setenv("PELTRA_SCRIPT_TEST", "seen", 1);
  // The variable is set in upper case and asked for in lower case, so the name must match whatever
  // its case. The empty name asks for the list, where INSTR finds no "=" and gives 0.
  std::string result = run("  SetString \"r\", GetDOSEnv$(\"peltra_script_test\") + \";\" + STR$(INSTR(1, GetDOSEnv$(\"\"), \"=\")) + \";\" + STR$(DiskFreeSpace(\"Q\")) + \";\" + STR$(DiskFreeSpace(\"Z\") > 0) + \";\" + STR$(LEN(ExeName$()) > 0)\n");
  unsetenv("PELTRA_SCRIPT_TEST");
  EXPECT_EQ(result, "seen;0;0;1;1") << "names only; a drive that does not exist has no free space";
}

TEST_F(SystemBuiltinsTest, MemoryBlocksRefuseAddressesOfNoLiveBlock) {
  // Both blocks hold 16 bytes, so offsets 0 to 15 are valid. MemVal at 16 is one past the end, and
  // a copy of 17 bytes is one too long. The copy from a& + 3 of 4 bytes covers offsets 3 to 6 and
  // stays inside.
  std::string result = run("  a& = BufAlloc(16)\n  b& = BufAlloc(16)\n"
                           "  WriteText& = MemCopy(a&, b&, 16)\n"
                           "  c& = MemCopy(MemInc(a&, 3), MemInc(b&, 0), 4)\n"
                           "  v& = MemVal(a&, 3)\n  w& = MemVal(a&, 16)\n  x& = MemVal(123456789, 0)\n"
                           "  y& = MemCopy(a&, 987654321, 4)\n  z& = MemCopy(a&, b&, 17)\n"
                           "  f& = BufRelease(b&)\n  g& = BufRelease(b&)\n  h& = MemVal(b&, 0)\n"
                           "  SetString \"r\", STR$(c&) + STR$(v&) + STR$(w&) + STR$(x&) + STR$(y&) + STR$(z&) + STR$(f&) + STR$(g&) + STR$(h&)\n");
  // MemCopy answers the 4 bytes it copied, and BufRelease gives 1 once and then 0. The second
  // digit is the value of a zero byte at a valid offset, while the other zeros are refusals, so
  // the result alone does not tell the two apart.
  EXPECT_EQ(result, "400000100");
}

TEST_F(SystemBuiltinsTest, CancelledFileDialogsGiveAnEmptyText) {
  // The answer is queued under the dialog's title before the script starts, because the script
  // does not go on until the dialog has ended. FileDlg$ takes that title as its third argument,
  // FileDlg2$ as its first.
  PltTestAnswerMessageBox("Pick one", IDCANCEL);
  EXPECT_EQ(run("  SetString \"r\", \"[\" + FileDlg$(\"*.TXT\", \"PICK.TXT\", \"Pick one\", 0) + \"]\"\n"), "[]");
  PltTestAnswerMessageBox("Load", IDCANCEL);
  EXPECT_EQ(run("  SetString \"r\", \"[\" + FileDlg2$(\"Load\", \"*.TXT\", \"\", 256, 0) + \"]\"\n"), "[]");
}

TEST_F(SystemBuiltinsTest, AFileDialogGivesTheNameTheUserChose) {
  std::ofstream(scripts_.dir() / "PICK.TXT") << "chosen";
  ASSERT_EQ(DosMapDrive('S', scripts_.dir().c_str()), 0u);
  // The dialog opens in the pattern's folder and takes the name typed there, then Enter.
  PltTestType("pick.txt\n");
  // The keys must already be queued here, since the call returns only after the dialog has closed.
  // The script's string needs "\\" in C++ to carry one backslash.
  std::string chosen = run("  SetString \"r\", FileDlg$(\"S:\\*.TXT\", \"\", \"Pick one\", 0)\n");
  DosMapDrive('S', nullptr);
  EXPECT_EQ(lstrcmpi(chosen.c_str(), "S:\\PICK.TXT"), 0) << chosen;
}

// The directory dialog by keyboard: the focus starts in the directory list, Home highlights the
// first folder, Enter opens it and Enter again chooses it; Escape leaves the text as it was.
TEST_F(SystemBuiltinsTest, TheDirectoryDialogPicksAFolderByKeyboard) {
  std::filesystem::create_directories(scripts_.dir() / "ALPHA" / "INNER");
  std::filesystem::create_directories(scripts_.dir() / "BETA");
  ASSERT_EQ(DosMapDrive('S', scripts_.dir().c_str()), 0u);
  // The current drive and directory are kept so that they can be put back before S is unmapped,
  // whatever the dialog did to them.
  UINT drive = DosGetDrive();
  char current[80] = {};
  DosGetCurrentDir(0, current, sizeof current);
  // Each key is queued as a press and a release. All the keys for one dialog go in before the call
  // that opens it.
  auto key = [](int vk) {
    PltTestKey(vk, TRUE);
    PltTestKey(vk, FALSE);
  };
  // The buffer works both ways: it gives the dialog its starting folder and receives the chosen
  // one. The later calls therefore start in S:\ALPHA, the result of the first.
  char folder[81] = "S:\\";
  key(VK_HOME);
  key(VK_RETURN);
  key(VK_RETURN);
  EXPECT_EQ(_PLDIRECTORYDLG(window_, folder), 1);
  EXPECT_EQ(lstrcmpi(folder, "S:\\ALPHA"), 0) << folder;
  key(VK_ESCAPE);
  EXPECT_EQ(_PLDIRECTORYDLG(window_, folder), 0);
  EXPECT_EQ(lstrcmpi(folder, "S:\\ALPHA"), 0) << folder;
  key(VK_RETURN);  // OK at once: the folder it starts in
  EXPECT_EQ(_PLDIRECTORYDLG(window_, folder), 1);
  EXPECT_EQ(lstrcmpi(folder, "S:\\ALPHA"), 0) << folder;
  DosSetDrive(drive);
  // DosGetDrive counts from 0 for A, and the directory comes without drive or leading backslash,
  // so both are added here. Drive 25 with "WORK" becomes "Z:\WORK".
  DosSetCurrentDir((std::string(1, static_cast<char>('A' + drive)) + ":\\" + current).c_str());
  DosMapDrive('S', nullptr);
}

TEST_F(SystemBuiltinsTest, CompressAndDecompressRunPressa) {
  std::string text;
  for (int i = 0; i < 200; ++i) text += "a line that repeats itself " + std::to_string(i % 7) + "\r\n";
  std::ofstream(scripts_.dir() / "PLAIN.TXT", std::ios::binary) << text;
  ASSERT_EQ(DosMapDrive('S', scripts_.dir().c_str()), 0u);
  setenv("PELTRA_DRIVE_S", scripts_.dir().c_str(), 1);  // PRESSA runs as a program of its own
  std::string result = run("  a& = Compress(\"S:\\PLAIN.TXT\", \"S:\\PACKED.CPR\", \"\")\n"
                           "  b& = Decompress(\"S:\\PACKED.CPR\", \"S:\\BACK.TXT\", \"\")\n"
                           "  c& = Compress(\"S:\\PLAIN.TXT\", \"\", \"\")\n  d& = Compress(\"S:\\NONE.TXT\", \"S:\\X.CPR\", \"\")\n"
                           "  SetString \"r\", STR$(a&) + STR$(b&) + STR$(c&) + STR$(d&)\n");
  DosMapDrive('S', nullptr);
  unsetenv("PELTRA_DRIVE_S");
  // The two zeros are an empty target name and a source that does not exist.
  EXPECT_EQ(result, "1100");
  // The packed file must be smaller than the text, so a plain copy in both directions would not
  // pass.
  EXPECT_LT(std::filesystem::file_size(scripts_.dir() / "PACKED.CPR"), text.size());
  EXPECT_EQ(readBack("BACK.TXT"), text);
}

// The output of a command line, empty when it cannot run.
std::string commandOutput(const std::string& command) {
  std::string out;
  // popen starts a shell, so built-ins such as "command -v" work. A program that is not installed
  // still gives a pipe, just one without output, which is why the callers test for an empty text.
  // The exit status is dropped.
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
    pclose(pipe);
  }
  return out;
}

// The one PDF the layer's printer wrote into the folder, empty when none.
std::filesystem::path printedPdf(const std::filesystem::path& folder) {
  std::filesystem::path pdf;
  // The directory order is unspecified, so with several PDFs any of them could be returned. A test
  // that prints more than once has to remove the earlier file first.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() == ".pdf") pdf = entry.path();
  }
  return pdf;
}

TEST_F(SystemBuiltinsTest, PrintFileStartsANewPageAtAFormFeed) {
  if (commandOutput("command -v pdfinfo").empty()) GTEST_SKIP() << "no pdfinfo";
  std::string text;
  for (int i = 1; i <= 70; ++i) text += "Line " + std::to_string(i) + "\r\n";  // more than one page
  text += "\f\r\nAfter the form feed\r\n";
  std::ofstream(scripts_.dir() / "REPORT.TXT", std::ios::binary) << text;
  setenv("PELTRA_PRINT_DIR", scripts_.dir().c_str(), 1);
  std::string result = run("  SetString \"r\", STR$(PrintFile(\"" + dos("REPORT.TXT") + "\", 0)) + STR$(PrintFile(\"" +
                           dos("NONE.TXT") + "\", 0))\n");
  unsetenv("PELTRA_PRINT_DIR");
  EXPECT_EQ(result, "10");
  std::filesystem::path pdf = printedPdf(scripts_.dir());
  ASSERT_FALSE(pdf.empty());
  std::string info = commandOutput("pdfinfo '" + pdf.string() + "'");
  size_t pages = info.find("Pages:");
  ASSERT_NE(pages, std::string::npos);
  // The 6 skips "Pages:", and atoi passes over the blanks before the number. The 70 lines take two
  // pages and the form feed opens the third.
  EXPECT_EQ(std::atoi(info.c_str() + pages + 6), 3);
  std::string third = commandOutput("pdftotext -f 3 -l 3 '" + pdf.string() + "' -");
  EXPECT_NE(third.find("After the form feed"), std::string::npos);
  EXPECT_EQ(third.find("Line 70"), std::string::npos);
}

TEST_F(SystemBuiltinsTest, PrintFileStopsAtTheEndOfTheText) {
  if (commandOutput("command -v pdftotext").empty()) GTEST_SKIP() << "no pdftotext";
  setenv("PELTRA_PRINT_DIR", scripts_.dir().c_str(), 1);
  for (char mark : {'\x1a', '\0', '\xff'}) {
    // The PDF of the previous mark is removed, so the one found after the run belongs to this
    // pass.
    std::filesystem::path pdf = printedPdf(scripts_.dir());
    if (!pdf.empty()) std::filesystem::remove(pdf);
    std::string text = "Before the mark\r\n";
    // The mark is added as a single char, because a zero byte inside a string literal would end
    // the text there.
    text += mark;
    text += "After the mark\r\n";
    std::ofstream(scripts_.dir() / "MARKED.TXT", std::ios::binary) << text;
    EXPECT_EQ(run("  SetString \"r\", STR$(PrintFile(\"" + dos("MARKED.TXT") + "\", 0))\n"), "1");
    pdf = printedPdf(scripts_.dir());
    ASSERT_FALSE(pdf.empty());
    std::string printed = commandOutput("pdftotext '" + pdf.string() + "' -");
    // The cast makes a failure show the mark as 26, 0 or 255. A plain char could give -1 for the
    // last one.
    EXPECT_NE(printed.find("Before the mark"), std::string::npos) << int{static_cast<unsigned char>(mark)};
    EXPECT_EQ(printed.find("After the mark"), std::string::npos) << int{static_cast<unsigned char>(mark)};
  }
  unsetenv("PELTRA_PRINT_DIR");
}

TEST_F(SystemBuiltinsTest, CancellingPrintFileInItsDialogGivesZero) {
  task().host.instance = PltProgramInstance();  // the host's "AbortDlg1"
  std::ofstream(scripts_.dir() / "LONG.TXT", std::ios::binary) << "One line\r\nAnother line\r\n";
  setenv("PELTRA_PRINT_DIR", scripts_.dir().c_str(), 1);
  // Enter, waiting before the job starts, reaches the dialog's Cancel button, which has the focus.
  PltTestKey(VK_RETURN, TRUE);
  PltTestKey(VK_RETURN, FALSE);
  std::string result = run("  SetString \"r\", STR$(PrintFile(\"" + dos("LONG.TXT") + "\", 0))\n");
  unsetenv("PELTRA_PRINT_DIR");
  EXPECT_EQ(result, "0");
  EXPECT_TRUE(printedPdf(scripts_.dir()).empty()) << "a cancelled job leaves no file";
  EXPECT_EQ(FindWindow(nullptr, "Print File"), 0) << "the dialog is gone";
  // Nothing queued: the same file prints.
  setenv("PELTRA_PRINT_DIR", scripts_.dir().c_str(), 1);
  // With no key waiting, the dialog is not cancelled and the job runs to its end, so the earlier
  // cancel has left nothing behind that stops later jobs.
  EXPECT_EQ(run("  SetString \"r\", STR$(PrintFile(\"" + dos("LONG.TXT") + "\", 0))\n"), "1");
  unsetenv("PELTRA_PRINT_DIR");
}

// A running form whose button starts timers and whose TimerEvent procedure counts their ticks.
class ScriptTimersTest : public RunningFormTest {};

TEST_F(ScriptTimersTest, TimersTickOnTheLayerClockAndTheNinthFails) {
  writeForm("TIMERS", "Timers", {{kKindButton, "Go", RECT{20, 20, 120, 50}, kEventClick, "SCRIPT"}});
  // Go starts eight timers, so last& is 8, and the ninth call gives 0. It then ends timers 2 to 8,
  // leaving only timer 1 to tick, and KillTimer(5) on a timer already ended gives 0.
  writeScript("TIMERS", R"(
SUB Go(event)
  FOR i& = 1 TO 8
    last& = SetTimer(100)
  NEXT i&
  ninth& = SetTimer(100)
  FOR i& = 2 TO 8
    k& = KillTimer(i&)
  NEXT i&
  SetString "started", STR$(last&) + ";" + STR$(ninth&) + ";" + STR$(KillTimer(5))
END SUB

SUB TimerEvent(event)
  t$ = GetString$("ticks")
  SetString "ticks", t$ + "x"
  SetString "timer", STR$(event)
END SUB
)");
  HWND form = open("TIMERS");
  ASSERT_NE(form, 0);
  clickObject(form, "Go");
  char text[256] = {};
  plt::script::getSharedText("started", text);
  EXPECT_STREQ(text, "8;0;0");
  // With a period of 100, an advance of 350 passes 100, 200 and 300, which makes three ticks. The
  // test clock is moved by hand, so no real waiting is involved.
  PltTestAdvance(350);
  plt::script::getSharedText("ticks", text);
  EXPECT_STREQ(text, "xxx") << "one mark per tick";
  plt::script::getSharedText("timer", text);
  EXPECT_STREQ(text, "1");
  DestroyWindow(form);
  PltPumpUntilIdle();
  // The closed form's slot is free again: a timer of another window takes id 1.
  HWND other = CreateWindow("STATIC", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  // Timer ids come from one set of slots for all windows, not one per window. Getting 1 here shows
  // that destroying the form gave back the timer its script had left running.
  EXPECT_EQ(_PLSETTIMER(other, 100), 1);
  EXPECT_EQ(_PLKILLTIMER(form, 1), 0) << "the id of another window";
  EXPECT_NE(_PLKILLTIMER(other, 1), 0);
  DestroyWindow(other);
  // The shared texts outlive the form. TimerEvent appends to "ticks", so marks left here would be
  // counted by a later run in the same process.
  plt::script::releaseSharedValues();
}

TEST_F(ScriptTimersTest, AFormClosedDuringDelayClosesOnceTheScriptHasRun) {
  writeForm("WAIT", "Wait", {{kKindButton, "Go", RECT{20, 20, 120, 50}, kEventClick, "SCRIPT"}});
  // The close is posted before Delay, so it is already waiting when the script pauses. The lines
  // after Delay still use the form's script, so the close has to be held until the SUB has ended,
  // and the file written last is the proof.
  writeScript("WAIT", R"(
SUB Go(event)
  posted& = PostMsg(WinGetHandle(""), 274, 61536, 0)
  Delay 100
  f& = OpenFile("R:\AFTER.TXT", 4096 + 1)
  n& = WriteLine(f&, "ran")
  c& = CloseFile(f&)
END SUB
)");
  HWND form = open("WAIT");
  ASSERT_NE(form, 0);
  clickObject(form, "Go");
  PltPumpUntilIdle();
  std::ifstream after(dir_ / "AFTER.TXT");
  std::string line;
  std::getline(after, line);
  // getline removes only the newline, so the carriage return that WriteLine put before it is still
  // there.
  EXPECT_EQ(line, "ran\r") << "the script ran to its end";
  EXPECT_FALSE(IsWindow(form)) << "and the close the user asked for was not lost";
}

}  // namespace
}  // namespace plt::testing
