// PLTDLL's own dialogs driven as a user would, by an owner window that acts each time the dialog
// waits for input (WM_ENTERIDLE): the printer set-up over a WIN.INI of two printers, the font
// dialog over the layer's faces, the file open dialogs over a temporary tree mapped as a drive;
// and the list box calls, window printing into the PDF printer, and the delay.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "pdf_pages.h"
#include "pltdll/dialogs.h"
#include "win16.h"

namespace {

// The steps an owner window takes, one each time the dialog it owns waits for input.
std::vector<std::function<void(HWND dialog)>>& steps() {
  // One queue serves the whole program, so SetUp and TearDown empty it, lest a step left by one
  // test run in the next. Tests fill it before opening a dialog, because the call returns only
  // when the dialog has ended.
  static std::vector<std::function<void(HWND)>> list;
  return list;
}

LRESULT ownerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Once the steps are used up the message gets its default handling and the dialog goes on
  // waiting, so the last step of a test has to close it.
  if (message == WM_ENTERIDLE && !steps().empty()) {
    // The step is copied and taken off the queue before it runs. It may send messages or end the
    // dialog, and a nested WM_ENTERIDLE must find the next step and not this one again.
    auto step = steps().front();
    steps().erase(steps().begin());
    step(static_cast<HWND>(lParam));
    PostMessage(window, WM_NULL, 0, 0);  // the dialog waits again for the next step
    return 0;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

// Builds the 16-bit form of WM_COMMAND: the id in wParam, the control's handle in the low word of
// lParam and the notification code in the high word. Being sent and not posted, it has been
// handled when the call returns.
void command(HWND dialog, int id, WORD code = BN_CLICKED) {
  SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(id), MAKELPARAM(GetDlgItem(dialog, id), code));
}

std::string itemText(HWND dialog, int id) {
  char text[300] = {};
  GetDlgItemText(dialog, id, text, sizeof text);
  return text;
}

std::vector<std::string> listItems(HWND list) {
  std::vector<std::string> items;
  for (LRESULT i = 0, n = SendMessage(list, LB_GETCOUNT, 0, 0); i < n; ++i) {
    char text[300] = {};
    SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    items.emplace_back(text);
  }
  return items;
}

bool has(const std::vector<std::string>& items, const std::string& item) {
  return std::find(items.begin(), items.end(), item) != items.end();
}

// Selects the item beginning with `text` in list `id` and tells the dialog, as a click would.
void choose(HWND dialog, int id, const char* text, WORD code = LBN_SELCHANGE) {
  // Selecting by message sends the dialog no notification, which is why the command has to follow.
  SendDlgItemMessage(dialog, id, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
  command(dialog, id, code);
}

// Gives each test a visible owner window and a directory of its own, which serves both as the
// Windows directory, where WIN.INI is written, and as the place where printed PDF files land.
class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    steps().clear();
    // The initializer of a static runs once per program, so the class is registered for the first
    // test and reused by the others.
    static ATOM registered = [] {
      WNDCLASS wc{};
      wc.lpfnWndProc = ownerProc;
      wc.lpszClassName = "PltDialogOwner";
      return RegisterClass(&wc);
    }();
    (void)registered;
    owner_ = CreateWindow("PltDialogOwner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, 0, 0, 0, nullptr);
    // The process id and the test's name keep runs at the same time apart; what an earlier run
    // left under the same name is removed first.
    dir_ = std::filesystem::temp_directory_path() /
           ("pltdll_dialogs_" + std::to_string(getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    // Kept before it is overwritten. An empty string stands for "was not set", and TearDown then
    // unsets the variable.
    if (const char* old = std::getenv("PELTRA_WINDIR")) savedWindir_ = old;
    setenv("PELTRA_WINDIR", dir_.c_str(), 1);
    setenv("PELTRA_PRINT_DIR", dir_.c_str(), 1);
  }
  void TearDown() override {
    DestroyWindow(owner_);
    // Runs the messages still queued while the directory and the environment are in place.
    PltPumpUntilIdle();
    steps().clear();
    unsetenv("PELTRA_PRINT_DIR");
    // The Windows directory goes back to what the other tests of the program use.
    if (savedWindir_.empty()) unsetenv("PELTRA_WINDIR");
    else setenv("PELTRA_WINDIR", savedWindir_.c_str(), 1);
    std::filesystem::remove_all(dir_);
  }
  // Replaces the whole file. The temporary stream closes at the end of the statement, so the text
  // is written out before the next call reads it.
  void writeWinIni(const std::string& text) { std::ofstream(dir_ / "WIN.INI") << text; }

  HWND owner_ = 0;
  std::filesystem::path dir_;
  std::string savedWindir_;
};

// The default printer sorts second in the list, so selecting merely the first item would not pass
// for finding the default.
constexpr char kTwoPrinters[] =
    "[windows]\r\ndevice=HP LaserJet III,HPPCL5A,LPT1:\r\n"
    "[Devices]\r\nHP LaserJet III=HPPCL5A,LPT1:\r\nEpson FX-80=EPSON9,COM1:\r\n"
    "[PrinterPorts]\r\nHP LaserJet III=HPPCL5A,LPT1:,15,45\r\nEpson FX-80=EPSON9,COM1:,15,45\r\n";

// Follows one choice all the way round: WIN.INI to list, list to the "device" line, and that line
// back through PRINTERGETDETAILS. The step may capture locals by reference because it runs inside
// DLGPRINTERSETUP.
TEST_F(DialogTest, PrinterSetupListsThePrintersAndWritesTheChosenOne) {
  writeWinIni(kTwoPrinters);
  std::vector<std::string> shown;
  std::string selected;
  steps().push_back([&](HWND dialog) {
    HWND list = GetDlgItem(dialog, 201);
    shown = listItems(list);
    char text[100] = {};
    // Read before anything is chosen, so this is the item the dialog selected by itself.
    LISTGETTEXT(list, text, sizeof text, 0);
    selected = text;
    choose(dialog, 201, "Epson");
    command(dialog, 100);
  });
  EXPECT_EQ(DLGPRINTERSETUP(owner_), 1);
  // The PDF printer is always among the printers.
  EXPECT_EQ(shown, (std::vector<std::string>{"Epson FX-80 on COM1:", "HP LaserJet III on LPT1:", "PDF Printer on FILE:"}));
  // LISTGETTEXT pads with blanks, so only the 24 characters of the item are compared: 15 of the
  // name, 4 of " on " and 5 of the port.
  EXPECT_EQ(selected.substr(0, 24), "HP LaserJet III on LPT1:");
  char device[100] = {};
  GetProfileString("windows", "device", "", device, sizeof device);
  EXPECT_STREQ(device, "Epson FX-80,EPSON9,COM1:");
  char details[kPrinterDetailsSize];
  ASSERT_EQ(PRINTERGETDETAILS(details), 1);
  EXPECT_STREQ(details, "Epson FX-80");
  EXPECT_STREQ(details + 50, "EPSON9");
  EXPECT_STREQ(details + 59, "COM1:");
  steps().push_back([](HWND dialog) { command(dialog, 101); });
  EXPECT_EQ(DLGPRINTERSETUP(owner_), 0) << "cancel";
}

// Contexts and details both need the default name to have a [Devices] entry. Each failing case
// still lists a good printer X, so the refusal comes from the default and not from an empty
// section.
TEST_F(DialogTest, PrinterContextsNeedTheDefaultPrinterInDevices) {
  writeWinIni(kTwoPrinters);
  HDC dc = PRINTERGETDC();
  EXPECT_NE(dc, 0);
  DeleteDC(dc);
  HDC ic = PRINTERGETIC();
  EXPECT_NE(ic, 0);
  DeleteDC(ic);
  struct Case {
    const char* winIni;
    const char* why;
  };
  for (const Case& c : {Case{"[windows]\r\ndevice=\r\n[Devices]\r\nX=Y,LPT1:\r\n", "no device"},
                        Case{"[windows]\r\ndevice=Missing,Y,LPT1:\r\n[Devices]\r\nX=Y,LPT1:\r\n", "not in [Devices]"}}) {
    writeWinIni(c.winIni);
    EXPECT_EQ(PRINTERGETDC(), 0) << c.why;
    char details[kPrinterDetailsSize];
    EXPECT_EQ(PRINTERGETDETAILS(details), 0) << c.why;
  }
}

TEST_F(DialogTest, ListCallsReadPaddedFieldsAndFindExactly) {
  HWND list = CreateWindow("LISTBOX", "", WS_CHILD | LBS_SORT, 0, 0, 100, 100, owner_, 0, 0, nullptr);
  // The box sorts, so whatever the order of adding, "Arial" is 0, "Arial Black" 1 and "Courier" 2;
  // the indexes below rely on that.
  for (const char* item : {"Arial", "Courier", "Arial Black"}) EXPECT_EQ(LISTADDSTR(list, item), 1);
  EXPECT_EQ(LISTGETCOUNT(list), 3);
  char text[200];
  EXPECT_EQ(LISTGETTEXT(list, text, 30, 0), 0) << "nothing selected";
  EXPECT_EQ(LISTHILITEFIRSTITEM(list), 1);
  ASSERT_EQ(LISTGETTEXT(list, text, 30, 0), 1);
  // A size of 30 leaves 29 characters and the zero: 5 of the name and 24 blanks.
  EXPECT_EQ(std::string(text), "Arial" + std::string(24, ' '));
  // Here 4 is the number of characters wanted and 1 the offset, so item 2, "Courier", gives
  // "ouri".
  ASSERT_EQ(LISTGETTEXTBYINDEX(list, text, 2, 4, 1), 1);
  EXPECT_STREQ(text, "ouri");
  EXPECT_EQ(LISTGETTEXTBYINDEX(list, text, 3, 4, 0), 0) << "beyond the last item";
  // The search compares at the given offset and minds the case: "ar" finds nothing, while "Black"
  // stands at character 6 of "Arial Black", item 1.
  EXPECT_EQ(LISTFINDSTR(list, "Ar", 0), 0);
  EXPECT_EQ(LISTFINDSTR(list, "ar", 0), -1);
  EXPECT_EQ(LISTFINDSTR(list, "Black", 6), 1);
  // Selecting, unlike LISTFINDSTR, ignores the case and is content with the beginning of the item.
  EXPECT_EQ(LISTSELECTSTR(list, "cou"), 1);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(LISTSELECTSTR(list, "Times"), 0);
  EXPECT_EQ(LISTFINDDELETESTR(list, "Courier"), 1);
  EXPECT_EQ(LISTFINDDELETESTR(list, "Courier"), 0);
  // An insertion goes where it is told even in a sorted box, so "Zapf" stands first.
  EXPECT_EQ(LISTINSERTSTR(list, "Zapf", 0), 1);
  EXPECT_EQ(LISTFINDSTR(list, "Zapf", 0), 0);
  // Three items are left by now, so 5 lies outside the list.
  EXPECT_EQ(LISTDELETESTR(list, 5), 0);
  // An item longer than every field is cut, never copied past the buffer.
  EXPECT_EQ(LISTADDSTR(list, std::string(400, 'W').c_str()), 1);
  SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(LISTFINDSTR(list, "WWW", 0)), 0);
  char small[8];
  ASSERT_EQ(LISTGETTEXT(list, small, sizeof small, 0), 1);
  // Eight bytes take seven characters and the zero.
  EXPECT_STREQ(small, "WWWWWWW");
  EXPECT_EQ(LISTRESET(list), 1);
  EXPECT_EQ(LISTGETCOUNT(list), 0);
  EXPECT_EQ(LISTHILITEFIRSTITEM(list), 0);
}

// Runs the font dialog once to OK and once to cancel. In it 600 is the list of faces, 602 the list
// of sizes and 603 the field for a typed size.
TEST_F(DialogTest, FontDialogListsTheFacesAndReturnsTheChosenFont) {
  std::vector<std::string> faces, sizes;
  steps().push_back([&](HWND dialog) {
    faces = listItems(GetDlgItem(dialog, 600));
    choose(dialog, 600, "Courier New");
    // The sizes are read only after a face is chosen, so they are the ones offered for that face.
    sizes = listItems(GetDlgItem(dialog, 602));
    choose(dialog, 602, "12");
    // Typed after 12 was picked from the list, so the result shows which of the two counts.
    SetDlgItemText(dialog, 603, "11");
    command(dialog, 604);  // Bold
    command(dialog, 605);  // Italic
    command(dialog, 100);
  });
  LOGFONT font{};
  // Starts with every bit set, so the clear low bit checked below must have been written by the
  // call.
  WORD type = 0xFFFF;
  ASSERT_EQ(DLGFONTSELECT(owner_, &font, &type), 1);
  EXPECT_TRUE(has(faces, "Arial")) << ::testing::PrintToString(faces);
  EXPECT_TRUE(has(faces, "Times New Roman")) << ::testing::PrintToString(faces);
  EXPECT_EQ(sizes, (std::vector<std::string>{"6", "8", "10", "12", "14", "16", "18", "20", "24", "32", "40"}));
  EXPECT_STREQ(font.lfFaceName, "Courier New");
  // 11 points at 96 dots per inch are 14.67 pixels, which MulDiv rounds to 15.
  EXPECT_EQ(font.lfHeight, MulDiv(11, 96, 72)) << "the typed size";
  EXPECT_EQ(font.lfWidth, 0);
  EXPECT_EQ(font.lfWeight, FW_BOLD);
  EXPECT_EQ(font.lfItalic, 1);
  EXPECT_EQ(font.lfUnderline, 0);
  EXPECT_EQ(type & 1, 0) << "a scalable face";
  // Cancel leaves what the caller holds.
  LOGFONT kept = font;
  steps().push_back([](HWND dialog) { command(dialog, 2); });
  EXPECT_EQ(DLGFONTSELECT(owner_, &font, &type), 0);
  EXPECT_EQ(std::memcmp(&kept, &font, sizeof font), 0);
  // No step is queued for this call, so the missing font has to be refused before a dialog starts
  // waiting.
  EXPECT_EQ(DLGFONTSELECT(owner_, nullptr, &type), 0);
}

// A tree mapped as drive X:, the current directory X:\WORK.
class FileDialogTest : public DialogTest {
 protected:
  void SetUp() override {
    // Has to come first, since it creates the directory under which the drive's tree is built.
    DialogTest::SetUp();
    root_ = dir_ / "drive";
    for (const char* file : {"WORK/A.TXT", "WORK/C.DOC", "WORK/SUB/B.TXT"}) {
      std::filesystem::create_directories((root_ / file).parent_path());
      std::ofstream(root_ / file) << "x";
    }
    ASSERT_EQ(DosMapDrive('X', root_.c_str()), 0u);
    savedDrive_ = DosGetDrive();
    // Drives are numbered from 0 for A here, so X is 23, whereas DosMapDrive takes the letter.
    DosSetDrive('X' - 'A');
    ASSERT_EQ(DosSetCurrentDir("\\WORK"), 0u);
  }
  void TearDown() override {
    // Leaves drive X before its mapping is removed, and the tree itself goes last, with the base
    // class.
    DosSetDrive(savedDrive_);
    DosMapDrive('X', nullptr);
    DialogTest::TearDown();
  }
  std::filesystem::path root_;
  UINT savedDrive_ = 0;
};

// Three steps drive one dialog: a new pattern, a name that does not exist, and a name that does.
// Field 300 takes the name or pattern, 301 lists files and 302 directories; OK closes the dialog
// only for an existing file.
TEST_F(FileDialogTest, OpenOneListsFilesBesideDirectoriesAndAnswersAnExistingFile) {
  std::vector<std::string> files, directories;
  steps().push_back([&](HWND dialog) {
    files = listItems(GetDlgItem(dialog, 301));
    directories = listItems(GetDlgItem(dialog, 302));
    SetDlgItemText(dialog, 300, "*.TXT");
    // Setting the text by message moves no focus, so the notification of leaving the field is sent
    // by hand.
    command(dialog, 300, EN_KILLFOCUS);
    command(dialog, 100);  // lists again with the new pattern and stays
  });
  std::vector<std::string> textFiles;
  steps().push_back([&](HWND dialog) {
    textFiles = listItems(GetDlgItem(dialog, 301));
    SetDlgItemText(dialog, 300, "NONE.TXT");
    command(dialog, 100);  // no such file: the dialog stays
  });
  steps().push_back([&](HWND dialog) {
    SetDlgItemText(dialog, 300, "SUB\\A.TXT");  // the typed directory is not used
    command(dialog, 100);
  });
  char pattern[20] = "*.*                ";
  char result[64] = "old";
  ASSERT_EQ(DLGFILEOPENONE(owner_, pattern, result, sizeof result), 1);
  EXPECT_EQ(files, (std::vector<std::string>{"A.TXT", "C.DOC"}));
  EXPECT_TRUE(has(directories, "[SUB]")) << ::testing::PrintToString(directories);
  EXPECT_EQ(textFiles, (std::vector<std::string>{"A.TXT"}));
  EXPECT_STREQ(result, "X:\\WORK\\A.TXT");
  // The last name typed that named no file became the pattern (SUB\A.TXT does not exist).
  EXPECT_STREQ(pattern, "A.TXT");
  // Cancel empties the buffer; a short buffer takes size - 1 characters.
  steps().push_back([](HWND dialog) { command(dialog, 101); });
  // No pattern is given here, and the result still holds the path of the first call, so the empty
  // string shows that cancel cleared it.
  EXPECT_EQ(DLGFILEOPENONE(owner_, nullptr, result, sizeof result), 0);
  EXPECT_STREQ(result, "");
  steps().push_back([](HWND dialog) {
    SetDlgItemText(dialog, 300, "A.TXT");
    command(dialog, 100);
  });
  // Six bytes hold five characters of the path and the zero.
  char cut[6];
  ASSERT_EQ(DLGFILEOPENONE(owner_, nullptr, cut, sizeof cut), 1);
  EXPECT_STREQ(cut, "X:\\WO");
}

// This dialog keeps files, directories and drives in the one list 301 and shows the current path
// in 303. A double click on a directory enters it, and the second step sees the new listing.
TEST_F(FileDialogTest, OpenTwoWalksIntoADirectoryAndOpensAFileThere) {
  std::vector<std::string> first;
  steps().push_back([&](HWND dialog) {
    first = listItems(GetDlgItem(dialog, 301));
    choose(dialog, 301, "[SUB]", LBN_DBLCLK);
  });
  std::string path;
  steps().push_back([&](HWND dialog) {
    path = itemText(dialog, 303);
    choose(dialog, 301, "B.TXT", LBN_SELCHANGE);
    command(dialog, 100);
  });
  char result[64] = "old";
  ASSERT_EQ(DLGFILEOPENTWO(owner_, nullptr, result, sizeof result), 1);
  EXPECT_TRUE(has(first, "A.TXT")) << ::testing::PrintToString(first);
  EXPECT_TRUE(has(first, "[SUB]")) << ::testing::PrintToString(first);
  EXPECT_TRUE(has(first, "[-x-]")) << ::testing::PrintToString(first);
  EXPECT_EQ(path, "x:\\work\\sub");
  EXPECT_STREQ(result, "x:\\work\\sub\\B.TXT");
  // Typing a drive and directory with a pattern keeps the directory and the pattern; cancel keeps
  // the buffer.
  char pattern[20] = "*.*                ";
  steps().push_back([](HWND dialog) {
    SetDlgItemText(dialog, 300, "X:\\WORK\\*.DOC");
    command(dialog, 300, EN_KILLFOCUS);
    command(dialog, 2);
  });
  // On cancel the pattern is still handed back, without its drive, while the result keeps the path
  // of the call before.
  EXPECT_EQ(DLGFILEOPENTWO(owner_, pattern, result, sizeof result), 0);
  EXPECT_STREQ(pattern, "WORK\\*.DOC");
  EXPECT_STREQ(result, "x:\\work\\sub\\B.TXT");
}

TEST_F(DialogTest, PrintWinPrintsTheWindowAtItsPhysicalSize) {
  if (!pdf_testing::havePoppler()) GTEST_SKIP() << "poppler-utils missing";
  writeWinIni("[windows]\r\ndevice=PDF Printer,PDF,FILE:\r\n[Devices]\r\nPDF Printer=PDF,FILE:\r\n");
  HWND black = CreateWindow("STATIC", "", WS_POPUP | WS_VISIBLE | SS_BLACKRECT, 200, 100, 96, 48, 0, 0, 0, nullptr);
  // The window must be painted before the call, because PRINTWIN copies what is on the screen.
  PltPumpUntilIdle();
  EXPECT_EQ(PRINTWIN(black, nullptr, 0), 1);
  DestroyWindow(black);
  std::string pdf = (dir_ / "PrintWindow.pdf").string();
  ASSERT_EQ(pdf_testing::pdfPages(pdf), 1);
  pdf_testing::GreyPage page = pdf_testing::renderPage(pdf, 1, 300);
  ASSERT_GT(page.width, 0);
  int dark = 0;
  // Counts dark pixels along row 75, halfway down a picture that should be 150 rows high at 300 to
  // the inch; row 160 below lies just under it.
  for (int x = 0; x < page.width; ++x) dark += page.Dark(x, 75) ? 1 : 0;
  EXPECT_NEAR(dark, 300, 3) << "96 screen pixels are an inch";
  EXPECT_FALSE(page.Dark(10, 160)) << "48 pixels high: half an inch";
  // With three empty parts there is no default printer, the case PRINTWIN answers with 0.
  writeWinIni("[windows]\r\ndevice=,,\r\n");
  EXPECT_EQ(PRINTWIN(0, nullptr, 0), 0);
}

void press(int key) {
  PltTestKey(key, TRUE);
  PltTestKey(key, FALSE);
}
void pressAlt(int key) {
  PltTestKey(VK_MENU, TRUE);
  press(key);
  PltTestKey(VK_MENU, FALSE);
}

// The PDF printer's "Setup..." opens its own dialog (the keys queued: Enter on "Setup...", Alt+L
// for landscape and Enter in the printer's dialog, Esc in the printer set-up); what it sets is how
// the printer prints. PRINTWIN's set-up flag opens the same dialog and prints only after its OK.
TEST_F(DialogTest, PdfPrinterSetupChoosesTheOrientationOfLaterPrints) {
  if (!pdf_testing::havePoppler()) GTEST_SKIP() << "poppler-utils missing";
  writeWinIni("[windows]\r\ndevice=PDF Printer,PDF,FILE:\r\n[Devices]\r\nPDF Printer=PDF,FILE:\r\n");
  // The keys are queued before the dialog exists and are read once it runs. The first Enter
  // reaches "Setup..." because fillDialog puts the focus there, and the default printer is already
  // selected.
  press(VK_RETURN);
  pressAlt('L');
  press(VK_RETURN);
  press(VK_ESCAPE);
  EXPECT_EQ(DLGPRINTERSETUP(owner_), 0);
  char kept[8] = {};
  GetProfileString("PDF Printer", "Orientation", "", kept, sizeof kept);
  EXPECT_STREQ(kept, "2");
  HWND black = CreateWindow("STATIC", "", WS_POPUP | WS_VISIBLE | SS_BLACKRECT, 200, 100, 96, 48, 0, 0, 0, nullptr);
  PltPumpUntilIdle();
  std::string pdf = (dir_ / "PrintWindow.pdf").string();
  EXPECT_EQ(PRINTWIN(black, nullptr, 0), 1);
  // In points, 72 to the inch: 11 by 8.5 inches, so the page lies on its side.
  EXPECT_EQ(pdf_testing::pdfPageSize(pdf), std::make_pair(792, 612));
  // Removed so that the next check cannot read the page of the earlier print.
  std::filesystem::remove(pdf);
  pressAlt('P');
  press(VK_RETURN);
  EXPECT_EQ(PRINTWIN(black, nullptr, 1), 1);
  EXPECT_EQ(pdf_testing::pdfPageSize(pdf), std::make_pair(612, 792));
  std::filesystem::remove(pdf);
  pressAlt('L');
  press(VK_ESCAPE);
  EXPECT_EQ(PRINTWIN(black, nullptr, 1), 0) << "the set-up was cancelled";
  EXPECT_FALSE(std::filesystem::exists(pdf));
  // Landscape was picked but left with Esc, so the portrait setting of the run before must still
  // stand.
  GetProfileString("PDF Printer", "Orientation", "", kept, sizeof kept);
  EXPECT_STREQ(kept, "1");
  DestroyWindow(black);
}

TEST_F(DialogTest, DelayWaitsByTheTickCountWhileMessagesRun) {
  PLTDATETIME when = {1994, 3, 15, 2, 9, 30, 0, 0};
  PltClockFix(&when, 1000);
  int seen = 0;
  steps().push_back([&](HWND) { ++seen; });
  // No dialog is involved: ownerProc takes the posted message for an idle notice and runs the
  // counting step, provided that the delay dispatches it.
  PostMessage(owner_, WM_ENTERIDLE, 0, 0);
  DWORD passed = KXDELAY(1000);
  PltClockRelease();
  EXPECT_GE(passed, 1000u);
  // The wait moves in clock ticks of about 55 ms: 18 ticks make exactly 1000 and 19 make 1055, so
  // the bound allows one tick too many.
  EXPECT_LT(passed, 1100u);
  EXPECT_EQ(seen, 1) << "the posted message ran during the wait";
}

}  // namespace
