// The custom control interface of NVCTL: class list, class information, flags and the Style
// operations' dialogs, checked field by field.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "kernel/locked_block.h"
#include "nvctl_test_host.h"

namespace {

// strnlen stops at the end of the field, so a field without a terminator isn't read past its size.
std::string textAt(const BYTE* p, int offset, int size) {
  return std::string(reinterpret_cast<const char*>(p + offset), strnlen(reinterpret_cast<const char*>(p + offset), size));
}

// The whole field is the text and zeros behind it.
void expectField(const BYTE* p, int offset, int size, const std::string& text) {
  EXPECT_EQ(textAt(p, offset, size), text);
  // Starts at the terminator: for "Spin" the bytes from index 4 to the end of the field must be
  // zero.
  for (int i = static_cast<int>(text.size()); i < size; ++i) EXPECT_EQ(p[offset + i], 0) << "byte " << i;
}

class NvctlRecords : public ::testing::Test {
 protected:
  void SetUp() override { nvtest::createHost(); }
  void TearDown() override { nvtest::destroyHost(); }
};

TEST_F(NvctlRecords, ClassListNamesBothClassesWithTheirOperations) {
  HGLOBAL block = LISTCLASSES("AnyHost", 0x0101, nullptr, nullptr);
  ASSERT_NE(block, 0);
  // The block may be larger than asked for, because the global heap can round sizes up, so the
  // test sets a lower bound.
  EXPECT_EQ(GlobalSize(block) >= static_cast<DWORD>(ctl::classListSize(2)), true);
  platform::LockedBlock<const BYTE> blockLock(block);
  const BYTE* p = blockLock.get();
  EXPECT_EQ(ctl::getWord(p, ctl::kClassListCount), 2);
  struct Expected {
    const char* name;
    ctl::CTLINFOPROC info;
    ctl::CTLSTYLEPROC style;
    ctl::CTLFLAGSPROC flags;
  } const expected[] = {{"PLTOptionList", OPTIONLISTINFO, OPTIONLISTSTYLE, OPTIONLISTFLAG},
                        {"Spin", SPININFO, SPINSTYLE, SPINFLAG}};
  for (int i = 0; i < 2; ++i) {
    // The entries lie one behind the other after the list's head, so entry i starts i entry sizes
    // further on.
    const int entry = ctl::kClassListEntries + i * ctl::kClassEntrySize;
    expectField(p, entry + ctl::kEntryClassName, ctl::kClassNameSize, expected[i].name);
    EXPECT_EQ(ctl::getProc<ctl::CTLINFOPROC>(p, entry + ctl::kEntryInfo), expected[i].info);
    EXPECT_EQ(ctl::getProc<ctl::CTLSTYLEPROC>(p, entry + ctl::kEntryStyle), expected[i].style);
    EXPECT_EQ(ctl::getProc<ctl::CTLFLAGSPROC>(p, entry + ctl::kEntryFlags), expected[i].flags);
  }
  // Unlocked by hand, because the lock object lives to the end of the function and would otherwise
  // still hold the block when it is freed.
  blockLock.unlock();
  GlobalFree(block);
}

// A host loads the library by its file name and finds the interface by name.
TEST_F(NvctlRecords, HostFindsTheExportsByName) {
  HINSTANCE library = LoadLibrary("NVCTL.DLL");
  // LoadLibrary reports failure with values below 32, so a test against zero wouldn't be enough.
  ASSERT_GE(library, 32);
  for (const char* name : {"ListClasses", "WEP", "OPTIONLISTINFO", "OPTIONLISTSTYLE", "OPTIONLISTFLAG", "OPTIONLISTWNDPROC",
                           "OPTIONLISTSTYLEDLG", "LISTPROC", "SPININFO", "SPINSTYLE", "SPINFLAG", "SPINWNDFN",
                           "SPINSTYLEDLG", "NVCTLLIBMAIN"})
    EXPECT_NE(GetProcAddress(library, name), nullptr) << name;
  WNDCLASS wc{};
  ASSERT_TRUE(GetClassInfo(library, "PLTOptionList", &wc));
  EXPECT_EQ(wc.style, CS_GLOBALCLASS | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
  EXPECT_EQ(wc.cbWndExtra, 12);
  ASSERT_TRUE(GetClassInfo(library, "Spin", &wc));
  EXPECT_EQ(wc.style, CS_GLOBALCLASS | CS_HREDRAW | CS_VREDRAW);
  EXPECT_EQ(wc.cbWndExtra, 8);
  EXPECT_EQ(wc.hbrBackground, COLOR_BTNFACE + 1);
  // The class checks come before this, while the library is sure to be loaded.
  FreeLibrary(library);
}

TEST_F(NvctlRecords, InfoDescribesOneTypePerClass) {
  struct Case {
    ctl::CTLINFOPROC info;
    const char* name;
    WORD width;
    WORD height;
  } const cases[] = {{OPTIONLISTINFO, "PLTOptionList", 40, 12}, {SPININFO, "Spin", 7, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HGLOBAL block = c.info();
    ASSERT_NE(block, 0);
    EXPECT_GE(GlobalSize(block), static_cast<DWORD>(ctl::kInfoSize));
    platform::LockedBlock<const BYTE> blockLock(block);
    const BYTE* p = blockLock.get();
    EXPECT_EQ(ctl::getWord(p, ctl::kInfoVersion), 256);
    EXPECT_EQ(ctl::getWord(p, ctl::kInfoTypeCount), 1);
    expectField(p, ctl::kInfoClassName, ctl::kClassNameSize, c.name);
    // One check covers two neighbouring fields: the title and the 10 bytes behind it.
    expectField(p, ctl::kInfoTitle, ctl::kTitleSize + 10, "");  // empty title, reserved bytes zero
    const int type = ctl::kInfoTypes;
    EXPECT_EQ(ctl::getWord(p, type + ctl::kTypeNumber), 0);
    EXPECT_EQ(ctl::getWord(p, type + ctl::kTypeWidth), c.width);
    EXPECT_EQ(ctl::getWord(p, type + ctl::kTypeHeight), c.height);
    EXPECT_EQ(ctl::getDword(p, type + ctl::kTypeStyle), 0x40800000u);
    expectField(p, type + ctl::kTypeDescription, ctl::kDescriptionSize, c.name);
    // The record holds the bitmap as a handle in a word. The bitmap is an object apart from the
    // block, so the test deletes it separately below.
    HBITMAP tool = ctl::getWord(p, type + ctl::kTypeBitmap);
    BITMAP bm{};
    ASSERT_NE(GetObject(tool, sizeof bm, &bm), 0);
    EXPECT_EQ(bm.bmWidth, 24);
    EXPECT_EQ(bm.bmHeight, 24);
    EXPECT_NE(ctl::getWord(p, type + ctl::kTypeCursor), 0);
    // Just one type is filled in, so the room behind it up to the record's full size must be zero.
    // ASSERT stops at the first wrong byte instead of reporting each one.
    for (int i = ctl::kInfoTypes + ctl::kTypeSize; i < ctl::kInfoSize; ++i) ASSERT_EQ(p[i], 0) << "byte " << i;
    DeleteObject(tool);
    blockLock.unlock();
    GlobalFree(block);
  }
}

TEST_F(NvctlRecords, FlagsTextIsEmptyForAnyStyle) {
  for (auto flags : {OPTIONLISTFLAG, SPINFLAG}) {
    // The buffer starts with text, so a function that returns 0 without writing to it fails the
    // test.
    char buffer[16] = "leftover";
    EXPECT_EQ(flags(0xFFFFFFFF, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
  }
}

// The host's callbacks, as the core library gives them: decimal ids.
DWORD strToId(LPCSTR text) { return MAKELONG(1, static_cast<WORD>(std::atoi(text))); }
// The answer is the length without the terminator: id 7 writes "7" and gives 1.
WORD idToStr(WORD id, LPSTR buffer, WORD size) {
  return static_cast<WORD>(wsprintf(buffer, "%d", id) < size ? std::strlen(buffer) : 0);
}

// Builds the block a style dialog edits; the caller frees it. The lock ends when the function
// returns, so the dialog gets an unlocked handle.
HGLOBAL newStyleRecord(WORD id, DWORD style) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, ctl::kStyleSize);
  platform::LockedBlock<BYTE> blockLock(block);
  BYTE* p = blockLock.get();
  // A recognisable value in a field the dialogs have no control for. The test reads it back to see
  // that they leave it alone.
  ctl::putWord(p, ctl::kStyleX, 0x8005);
  ctl::putWord(p, ctl::kStyleId, id);
  ctl::putDword(p, ctl::kStyleStyle, style);
  ctl::putText(p, ctl::kStyleClassName, ctl::kClassNameSize, "Spin");
  return block;
}

// What a test needs to work either dialog through the same steps: its entry point, its control ids
// and its style bit.
struct DialogCase {
  const char* name;
  ctl::CTLSTYLEPROC styleProc;
  int idEdit;
  int check;
  int ok;
  int cancel;
  DWORD bit;
};
const DialogCase kDialogs[] = {
    {"spin", SPINSTYLE, 201, 202, IDOK, IDCANCEL, SPINS_WRAP},
    {"option list", OPTIONLISTSTYLE, 101, 102, 111, 112, OLS_CUSTOMCOLORS},
};

TEST_F(NvctlRecords, StyleDialogShowsAndRewritesIdAndBit) {
  for (const DialogCase& c : kDialogs) {
    SCOPED_TRACE(c.name);
    HGLOBAL record = newStyleRecord(7, 0x50000000 | c.bit);
    bool shownChecked = false;
    std::string shownId;
    // The style call returns only when its dialog has ended, so the user's part is set up
    // beforehand and runs from inside the call. The host uses the callback once, so each pass of
    // the loop sets it again. Capturing locals by reference works because they outlive the call.
    nvtest::host().onDialogIdle = [&](HWND dialog) {
      shownChecked = IsDlgButtonChecked(dialog, c.check) != 0;
      char text[32] = {};
      GetDlgItemText(dialog, c.idEdit, text, sizeof text);
      shownId = text;
      // The new text and the unticked box both differ from what the record held, so a dialog that
      // stored nothing would show up below.
      SetDlgItemText(dialog, c.idEdit, "42");
      CheckDlgButton(dialog, c.check, 0);
      SendMessage(dialog, WM_COMMAND, c.ok, 0);
    };
    // 1 is the value the dialog passes to EndDialog on OK.
    EXPECT_EQ(c.styleProc(nvtest::host().window, record, strToId, idToStr), 1);
    EXPECT_TRUE(shownChecked);
    EXPECT_EQ(shownId, "7");
    platform::LockedBlock<const BYTE> recordLock(record);
    const BYTE* p = recordLock.get();
    // "42" comes back from strToId as MAKELONG(1, 42). Taking the low word by mistake would store
    // 1 here.
    EXPECT_EQ(ctl::getWord(p, ctl::kStyleId), 42);
    EXPECT_EQ(ctl::getDword(p, ctl::kStyleStyle), 0x50000000u);  // only the class bit went
    EXPECT_EQ(ctl::getWord(p, ctl::kStyleX), 0x8005);
    recordLock.unlock();
    GlobalFree(record);
  }
}

TEST_F(NvctlRecords, CancelLeavesTheRecordAlone) {
  for (const DialogCase& c : kDialogs) {
    SCOPED_TRACE(c.name);
    HGLOBAL record = newStyleRecord(9, 0x40800000);
    // Both controls are changed before Cancel, so a dialog that wrote to the record early would
    // leave 13 or the class bit in it.
    nvtest::host().onDialogIdle = [&](HWND dialog) {
      SetDlgItemText(dialog, c.idEdit, "13");
      CheckDlgButton(dialog, c.check, 1);
      SendMessage(dialog, WM_COMMAND, c.cancel, 0);
    };
    EXPECT_EQ(c.styleProc(nvtest::host().window, record, strToId, idToStr), 0);
    platform::LockedBlock<const BYTE> recordLock(record);
    const BYTE* p = recordLock.get();
    EXPECT_EQ(ctl::getWord(p, ctl::kStyleId), 9);
    EXPECT_EQ(ctl::getDword(p, ctl::kStyleStyle), 0x40800000u);
    recordLock.unlock();
    GlobalFree(record);
  }
}

TEST_F(NvctlRecords, SpinDialogKeepsOkOffAndRefusesItWhileTheIdIsEmpty) {
  HGLOBAL record = newStyleRecord(3, SPINS_WRAP);
  // Both flags start with the value that fails, so the test can't pass if the callback never runs.
  bool okEnabled = true;
  bool stayedOpen = false;
  nvtest::host().onDialogIdle = [&](HWND dialog) {
    // Emptying the edit brings an EN_CHANGE, on which the dialog disables its OK button.
    SetDlgItemText(dialog, 201, "");
    okEnabled = IsWindowEnabled(GetDlgItem(dialog, IDOK)) != 0;
    // Sent straight to the dialog, the command gets past the disabled button and reaches the
    // dialog's own test for an empty id.
    SendMessage(dialog, WM_COMMAND, IDOK, 0);
    stayedOpen = IsWindow(dialog) != 0;
    // The dialog is still open at this point, and without this Cancel the call to SPINSTYLE would
    // not return.
    SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
  };
  EXPECT_EQ(SPINSTYLE(nvtest::host().window, record, strToId, idToStr), 0);
  EXPECT_FALSE(okEnabled);
  EXPECT_TRUE(stayedOpen);
  GlobalFree(record);
}

}  // namespace
