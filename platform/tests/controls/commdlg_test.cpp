// The common dialogs answered through the test API, driven by keyboard and hooks.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "controls_test_util.h"
#include "user/dlgs.h"

using namespace ctltest;

namespace {

// Runs the file, colour, font and print dialogs to their end and checks the structures, buffers
// and error codes they leave behind. The dialog calls are modal, so the answers, typed keys or
// hook that will close a dialog must be set up before the call. The file tests work on a temporary
// directory mapped as drive Q:, with one OPENFILENAME that the fixture fills and the tests adjust.
// Several tests reuse their structure for further calls, so flags and buffers carry over from one
// step to the next.
class FileDialogTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    // The process id keeps test processes that run at the same time out of each other's directory.
    root_ = std::filesystem::temp_directory_path() / ("peltra_ofn_" + std::to_string(getpid()));
    std::filesystem::create_directories(root_ / "SUB");
    for (const char* f : {"A.DBF", "B.DBF", "NOTES.TXT"}) std::ofstream(root_ / f) << "x";
    ASSERT_EQ(DosMapDrive('Q', root_.c_str()), 0u);
    ofn_ = OPENFILENAME{};
    ofn_.lStructSize = sizeof ofn_;
    ofn_.hwndOwner = parent_;
    // Pairs of description and pattern, ended by an empty string; the literal's own terminator
    // supplies that last null. The filter index counts pairs from 1.
    ofn_.lpstrFilter = "dBase Files (*.dbf)\0*.DBF\0All Files (*.*)\0*.*\0";
    ofn_.nFilterIndex = 1;
    // This buffer is both input and output: the dialog starts with the name in it and writes the
    // full path back.
    ofn_.lpstrFile = file_;
    ofn_.nMaxFile = sizeof file_;
    ofn_.lpstrFileTitle = title_;
    ofn_.nMaxFileTitle = sizeof title_;
    ofn_.lpstrInitialDir = "Q:\\";
    ofn_.Flags = OFN_HIDEREADONLY;
  }
  void TearDown() override {
    // Leaves the mapped drive before the directory behind it is deleted.
    DosSetDrive(2);
    std::filesystem::remove_all(root_);
    ControlsTest::TearDown();
  }
  std::filesystem::path root_;
  OPENFILENAME ofn_{};
  char file_[128] = "";
  char title_[32] = "";
};

TEST_F(FileDialogTest, OkGivesTheQualifiedNameAndItsParts) {
  lstrcpy(file_, "b.dbf");
  ofn_.Flags |= OFN_FILEMUSTEXIST;
  PltTestAnswerMessageBox("Open", IDOK);
  ASSERT_TRUE(GetOpenFileName(&ofn_));
  EXPECT_STREQ(file_, "q:\\b.dbf");
  // Offsets into "q:\b.dbf", counted from 0: the name starts at 3, after the backslash, and the
  // extension at 5, after the dot.
  EXPECT_EQ(ofn_.nFileOffset, 3u);
  EXPECT_EQ(ofn_.nFileExtension, 5u);
  EXPECT_STREQ(title_, "b.dbf");
  EXPECT_EQ(ofn_.nFilterIndex, 1u);
  EXPECT_EQ(CommDlgExtendedError(), 0u);
}

TEST_F(FileDialogTest, ChecksOfTheFlags) {
  // A missing file with OFN_FILEMUSTEXIST: the box says so and the dialog stays (then is cancelled).
  lstrcpy(file_, "missing.dbf");
  ofn_.Flags |= OFN_FILEMUSTEXIST;
  PltTestAnswerMessageBox("Open", IDOK);
  PltTestAnswerMessageBox("Open", IDOK);  // the "File not found" box
  EXPECT_FALSE(GetOpenFileName(&ofn_));
  // A call that ends without a choice leaves the caller's buffer as it was.
  EXPECT_STREQ(file_, "missing.dbf");
  // Saving over an existing file asks first.
  ofn_.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
  lstrcpy(file_, "a.dbf");
  PltTestAnswerMessageBox("Save As", IDOK);
  // Each save takes two answers in order: OK for the dialog itself, then the reply to the
  // overwrite question, which has the same caption.
  PltTestAnswerMessageBox("Save As", IDNO);
  EXPECT_FALSE(GetSaveFileName(&ofn_));
  PltTestAnswerMessageBox("Save As", IDOK);
  PltTestAnswerMessageBox("Save As", IDYES);
  EXPECT_TRUE(GetSaveFileName(&ofn_));
  EXPECT_STREQ(file_, "q:\\a.dbf");
  // The default extension is added to a name without one.
  lstrcpy(file_, "report");
  // The extension is given without a dot, and comes back in lower case like the rest of the path.
  // No such file exists yet, so one answer is enough.
  ofn_.lpstrDefExt = "TXT";
  PltTestAnswerMessageBox("Save As", IDOK);
  EXPECT_TRUE(GetSaveFileName(&ofn_));
  EXPECT_STREQ(file_, "q:\\report.txt");
  // A buffer too small for the name: FALSE, the error, and the size needed in its first word.
  char small[6] = "c.dbf";  // a new file: no question to answer
  ofn_.lpstrFile = small;
  // Six bytes hold "c.dbf" and its terminator, but not the path with the drive in front.
  ofn_.nMaxFile = sizeof small;
  ofn_.lpstrDefExt = nullptr;
  PltTestAnswerMessageBox("Save As", IDOK);
  EXPECT_FALSE(GetSaveFileName(&ofn_));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
  // "q:\c.dbf" has 8 characters, and the terminator makes 9. The size is stored low byte first.
  EXPECT_EQ(static_cast<BYTE>(small[0]) | (static_cast<BYTE>(small[1]) << 8), 9);
}

TEST_F(FileDialogTest, TypedNameAndEnter) {
  // The keys wait in the queue until the dialog's loop reads them; the name field has the focus.
  PltTestType("notes.txt\n");
  ASSERT_TRUE(GetOpenFileName(&ofn_));
  // The typed name is accepted although the active filter lists only .DBF files.
  EXPECT_STREQ(file_, "q:\\notes.txt");
}

struct HookSeen {
  LPARAM initData = 0;
  int files = 0;
};
// Global because the hook is a plain function and lParam already carries the dialog's own
// structure.
HookSeen g_hook;

// Records what the dialog hands over at WM_INITDIALOG, then fills in a name and presses OK. The
// command is posted, not sent, so that it is handled from the message loop once initialisation is
// over.
UINT FileHook(HWND dlg, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    g_hook.initData = lParam;
    g_hook.files = static_cast<int>(SendDlgItemMessage(dlg, lst1, LB_GETCOUNT, 0, 0));
    SetDlgItemText(dlg, edt1, "a.dbf");
    PostMessage(dlg, WM_COMMAND, IDOK, 0);
    return TRUE;
  }
  return FALSE;
}

TEST_F(FileDialogTest, HookSeesTheStructureAndTheLists) {
  g_hook = HookSeen{};
  ofn_.Flags |= OFN_ENABLEHOOK;
  ofn_.lpfnHook = FileHook;
  ASSERT_TRUE(GetOpenFileName(&ofn_));
  EXPECT_EQ(g_hook.initData, reinterpret_cast<LPARAM>(&ofn_));
  EXPECT_EQ(g_hook.files, 2);  // the two .DBF files of the first filter
  EXPECT_STREQ(file_, "q:\\a.dbf");
  // The flag stays set while the pointer is gone, which must fail with an error instead of showing
  // a dialog.
  ofn_.lpfnHook = nullptr;
  EXPECT_FALSE(GetOpenFileName(&ofn_));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_NOHOOK));
}

TEST_F(FileDialogTest, FileTitle) {
  char title[16];
  EXPECT_EQ(GetFileTitle("C:\\DATA\\CUSTOMER.DBF", title, sizeof title), 0);
  EXPECT_STREQ(title, "CUSTOMER.DBF");
  // A buffer that is too small gives the size needed: 12 characters of "CUSTOMER.DBF" plus the
  // terminator. A path with no file name, as in the next check, gives a negative result.
  EXPECT_EQ(GetFileTitle("C:\\DATA\\CUSTOMER.DBF", title, 4), 13);
  EXPECT_EQ(GetFileTitle("C:\\DATA\\", title, sizeof title), -1);
}

class OtherDialogsTest : public ControlsTest {};

UINT ColorHook(HWND dlg, UINT message, WPARAM, LPARAM) {
  if (message == WM_INITDIALOG) {
    // Click the first basic colour, then Alt+G to the green value and type it.
    RECT r;
    GetWindowRect(GetDlgItem(dlg, COLOR_BOX1), &r);
    PltTestClick(r.left + 4, r.top + 4);
    // Alt must stay down around the whole press of G to make it a mnemonic.
    PltTestKey(VK_MENU, TRUE);
    PltTestKey('G', TRUE);
    PltTestKey('G', FALSE);
    PltTestKey(VK_MENU, FALSE);
    // The line break acts as Enter, which closes the dialog with OK.
    PltTestType("77\n");
    return TRUE;
  }
  return FALSE;
}

TEST_F(OtherDialogsTest, ChooseColorKeepsOrChangesTheColour) {
  COLORREF custom[16] = {};
  CHOOSECOLOR cc{};
  cc.lStructSize = 32;
  cc.hwndOwner = parent_;
  cc.rgbResult = RGB(10, 20, 30);
  cc.lpCustColors = custom;
  cc.Flags = CC_RGBINIT | CC_FULLOPEN;
  PltTestAnswerMessageBox("Color", IDOK);
  ASSERT_TRUE(ChooseColor(&cc));
  EXPECT_EQ(cc.rgbResult, RGB(10, 20, 30));
  PltTestAnswerMessageBox("Color", IDCANCEL);
  EXPECT_FALSE(ChooseColor(&cc));
  // No answer is queued for this third run; the input from the hook ends it.
  cc.Flags |= CC_ENABLEHOOK;
  cc.lpfnHook = ColorHook;
  ASSERT_TRUE(ChooseColor(&cc));
  EXPECT_EQ(cc.rgbResult, RGB(255, 77, 128));  // the first basic colour with green 77
}

TEST_F(OtherDialogsTest, ChooseFontFillsTheLogFont) {
  LOGFONT lf{};
  lstrcpy(lf.lfFaceName, "Arial");
  lf.lfHeight = -16;
  lf.lfWeight = FW_BOLD;
  CHOOSEFONT cf{};
  cf.lStructSize = sizeof cf;
  cf.hwndOwner = parent_;
  cf.lpLogFont = &lf;
  cf.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS;
  cf.rgbColors = RGB(255, 0, 0);
  PltTestAnswerMessageBox("Font", IDOK);
  ASSERT_TRUE(ChooseFont(&cf));
  // The size is in tenths of a point: 16 pixels at 96 per inch are 12 points, so 120.
  EXPECT_EQ(cf.iPointSize, 120);
  EXPECT_EQ(lf.lfHeight, -16);
  EXPECT_EQ(lf.lfWeight, FW_BOLD);
  EXPECT_EQ(cf.rgbColors, RGB(255, 0, 0));
  EXPECT_TRUE(cf.nFontType & BOLD_FONTTYPE);
  cf.Flags |= CF_LIMITSIZE;
  // A minimum above the maximum is refused, so no answer is queued for this call.
  cf.nSizeMin = 20;
  cf.nSizeMax = 10;
  EXPECT_FALSE(ChooseFont(&cf));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CFERR_MAXLESSTHANMIN));
}

TEST_F(OtherDialogsTest, PrintDlgDefaultsAndPageRange) {
  PRINTDLG pd{};
  pd.lStructSize = sizeof pd;
  pd.hwndOwner = parent_;
  // PD_RETURNDEFAULT fetches the default printer without showing a dialog, so nothing has to be
  // answered.
  pd.Flags = PD_RETURNDEFAULT | PD_RETURNDC;
  ASSERT_TRUE(PrintDlg(&pd));
  ASSERT_TRUE(pd.hDevNames);
  const uint8_t* names = static_cast<const uint8_t*>(GlobalLock(pd.hDevNames));
  // The block starts with words holding offsets from its own start. Bytes 2 and 3 locate the
  // device name; bytes 6 and 7 hold the default-printer flag.
  WORD deviceAt = static_cast<WORD>(names[2] | (names[3] << 8));
  EXPECT_GT(strlen(reinterpret_cast<const char*>(names + deviceAt)), 0u);
  EXPECT_EQ(names[6] | (names[7] << 8), DN_DEFAULTPRN);
  GlobalUnlock(pd.hDevNames);
  ASSERT_TRUE(pd.hDC);
  EXPECT_EQ(GetDeviceCaps(pd.hDC, LOGPIXELSY), 300);
  DeleteDC(pd.hDC);
  // Blocks handed in with PD_RETURNDEFAULT are refused.
  EXPECT_FALSE(PrintDlg(&pd));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(PDERR_RETDEFFAILURE));
  // The caller owns the returned block. It is freed only now because the refused call above needed
  // it still set.
  GlobalFree(pd.hDevNames);

  PRINTDLG range{};
  range.lStructSize = sizeof range;
  range.hwndOwner = parent_;
  range.Flags = PD_PAGENUMS;
  range.nFromPage = 2;
  range.nToPage = 3;
  range.nMinPage = 1;
  range.nMaxPage = 9;
  range.nCopies = 2;
  PltTestAnswerMessageBox("Print", IDOK);
  ASSERT_TRUE(PrintDlg(&range));
  EXPECT_TRUE(range.Flags & PD_PAGENUMS);
  EXPECT_EQ(range.nFromPage, 2u);
  EXPECT_EQ(range.nToPage, 3u);
  EXPECT_EQ(range.nCopies, 2u);
  // No device context was asked for in the flags, so none is returned.
  EXPECT_FALSE(range.hDC);
  GlobalFree(range.hDevNames);
}

}  // namespace
