// The Style operations: each class's dialog on a host record, answered through the host window's
// idle message, with the host's id callbacks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "kernel/locked_block.h"
#include "test_host.h"

namespace {

using pctest::host;

// Counts the calls of idToStr, so a test can tell that the dialog asked the host for the id's
// text. A test that checks it must set it to 0 first.
int g_idToStrCalls = 0;
// The answer packs two words: 1 in the low word for success and the id in the high word, so "7"
// gives 0x00070001. "twenty-five" is a text that plain number parsing would turn into 0, so an id
// of 25 proves that this callback was used.
DWORD strToId(LPCSTR text) {
  return MAKELONG(1, std::strcmp(text, "twenty-five") == 0 ? 25 : static_cast<WORD>(std::atoi(text)));
}
WORD idToStr(WORD id, LPSTR buffer, WORD size) {
  ++g_idToStrCalls;
  return static_cast<WORD>(wsprintf(buffer, "%d", id) < size ? std::strlen(buffer) : 0);
}

// Builds a host record with recognisable values. 0x8010 in the four position and size fields and
// 0xAB in the data show whether a dialog touched them, and the class name "Whatever" shows whether
// it was rewritten. The rest is zeroed, so whole records can be compared byte by byte. The caller
// frees the block.
HGLOBAL makeRecord(DWORD style, const char* title, WORD id) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, ctl::kStyleSize);
  platform::LockedBlock<BYTE> blockLock(block);
  BYTE* p = blockLock.get();
  for (int f : {ctl::kStyleX, ctl::kStyleY, ctl::kStyleCx, ctl::kStyleCy}) ctl::putWord(p, f, 0x8010);
  ctl::putWord(p, ctl::kStyleId, id);
  ctl::putDword(p, ctl::kStyleStyle, style);
  ctl::putText(p, ctl::kStyleClassName, ctl::kClassNameSize, "Whatever");
  ctl::putText(p, ctl::kStyleTitle, ctl::kTitleSize, title);
  p[ctl::kStyleDataSize] = 3;
  p[ctl::kStyleData] = 0xAB;
  return block;
}

// Returns a copy, so the bytes stay usable after the lock has ended and even after the block is
// freed.
std::vector<BYTE> bytesOf(HGLOBAL block) {
  platform::LockedBlock<const BYTE> blockLock(block);
  const BYTE* p = blockLock.get();
  std::vector<BYTE> bytes(p, p + ctl::kStyleSize);
  return bytes;
}

struct Class {
  const char* name;
  ctl::CTLSTYLEPROC style;
};
// PltColor must stay last: the test of the common check boxes stops after seven entries to leave
// it out, as its dialog writes title and style in its own way.
const Class kClasses[] = {{"PltCheckBox", PLTCHECKBOXSTYLE}, {"PltRadio", PLTRADIOSTYLE}, {"PltMeter", PLTMETERSTYLE},
                          {"PltSpin", PLTSPINSTYLE},         {"PltStatic", PLTSTATICSTYLE}, {"PltShade", PLTSHADESTYLE},
                          {"PltButton", PLTBUTTONSTYLE},     {"PltColor", PLTCOLORSTYLE}};

class StyleDialogs : public ::testing::Test {
 protected:
  void SetUp() override { pctest::createHost(); }
  void TearDown() override { pctest::destroyHost(); }
  // Runs the Style operation; `act` changes the dialog's controls before OK (none: Cancel).
  SHORT run(ctl::CTLSTYLEPROC style, HGLOBAL record, std::function<void(HWND)> act) {
    // The style call is modal and returns only when the dialog closes, so the answer has to be
    // installed beforehand. The host runs it once, on the first idle message, with the dialog's
    // handle.
    host().onDialogIdle = [act](HWND dialog) {
      const int answer = act ? IDOK : IDCANCEL;
      if (act) act(dialog);
      // Plays a click on OK or Cancel: the button's id goes in wParam, its window and the click
      // code in lParam.
      SendMessage(dialog, WM_COMMAND, answer, MAKELPARAM(GetDlgItem(dialog, answer), BN_CLICKED));
    };
    return style(host().window, record, strToId, idToStr);
  }
};

TEST_F(StyleDialogs, CancelLeavesTheRecordAsItWas) {
  for (const Class& c : kClasses) {
    HGLOBAL record = makeRecord(0x50810003, "Title", 7);
    const std::vector<BYTE> before = bytesOf(record);
    EXPECT_EQ(run(c.style, record, nullptr), 0) << c.name;
    EXPECT_EQ(bytesOf(record), before) << c.name;
    GlobalFree(record);
  }
  // With no record the call must return without opening a dialog. The idle callback was used up by
  // the last run, so nothing would answer one.
  EXPECT_EQ(PLTCOLORSTYLE(host().window, 0, strToId, idToStr), 0);
}

TEST_F(StyleDialogs, OkKeepsTheHostsWindowBitsAndTakesTheThreeCheckBoxes) {
  const DWORD hostBits = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL;
  // Seven entries, without PltColor.
  for (int i = 0; i < 7; ++i) {
    const Class& c = kClasses[i];
    SCOPED_TRACE(c.name);
    HGLOBAL record = makeRecord(hostBits | WS_TABSTOP, "Old", 7);
    EXPECT_EQ(run(c.style, record,
                  [](HWND d) {
                    EXPECT_EQ(IsDlgButtonChecked(d, 107), 1u);  // shown from WS_TABSTOP
                    EXPECT_EQ(IsDlgButtonChecked(d, 108), 0u);
                    CheckDlgButton(d, 107, 0);
                    CheckDlgButton(d, 108, 1);
                    CheckDlgButton(d, 109, 1);
                    SetDlgItemText(d, 101, "New title");
                  }),
              1);
    const std::vector<BYTE> after = bytesOf(record);
    const DWORD style = ctl::getDword(after.data(), ctl::kStyleStyle);
    // WS_TABSTOP goes because 107 was cleared; 108 and 109 together bring WS_DISABLED and
    // WS_GROUP. The high word turns from 0x50A1 to 0x58A2, with the child, visible, border and
    // scroll bits kept. The low word is masked out here because the class's own controls decide
    // it.
    EXPECT_EQ(style & 0xFFFF0000, hostBits | WS_DISABLED | WS_GROUP);
    EXPECT_STREQ(reinterpret_cast<const char*>(after.data() + ctl::kStyleTitle), "New title");
    EXPECT_EQ(ctl::getWord(after.data(), ctl::kStyleCx), 0x8010);  // position, size and data untouched
    EXPECT_EQ(after[ctl::kStyleData], 0xAB);
    EXPECT_EQ(ctl::getWord(after.data(), ctl::kStyleId), 7);
    GlobalFree(record);
  }
}

TEST_F(StyleDialogs, IdFieldsGoThroughTheHostsCallbacks) {
  for (ctl::CTLSTYLEPROC style : {PLTBUTTONSTYLE, PLTSHADESTYLE, PLTSTATICSTYLE}) {
    HGLOBAL record = makeRecord(WS_CHILD, "", 7);
    g_idToStrCalls = 0;
    EXPECT_EQ(run(style, record,
                  [](HWND d) {
                    char text[16] = {};
                    GetDlgItemText(d, 102, text, sizeof text);
                    EXPECT_STREQ(text, "7");
                    SetDlgItemText(d, 102, "twenty-five");
                  }),
              1);
    // One call for the whole run: the id is turned into text to show it, but OK uses only the
    // opposite callback.
    EXPECT_EQ(g_idToStrCalls, 1);
    EXPECT_EQ(ctl::getWord(bytesOf(record).data(), ctl::kStyleId), 25);
    GlobalFree(record);
  }
}

// The low word rebuilt from each dialog's own controls.
TEST_F(StyleDialogs, LowWordComesFromTheClassControls) {
  // Rows with nothing to check are round trips: the dialog must show the old word in its controls
  // and rebuild it from them, as with 0x8123. Some bits do not survive even so: the shade turns
  // 0x8009 into 0x0009, and the static turns 0x7A91 into 0x6A91, losing 0x1000. Switching the
  // static to an icon drops the text bits 0x0220 and leaves 0x0003.
  struct Case {
    const char* name;
    ctl::CTLSTYLEPROC style;
    WORD before;
    std::vector<int> check;    // radio buttons and check boxes turned on
    std::vector<int> uncheck;  // check boxes turned off
    WORD after;
  } const cases[] = {
      {"check box shown and kept", PLTCHECKBOXSTYLE, 0x8123, {}, {}, 0x8123},
      {"check box to switch look", PLTCHECKBOXSTYLE, 0x0002, {104, 106, 154}, {}, 0x8103},
      {"radio kept", PLTRADIOSTYLE, 0x0129, {}, {}, 0x0129},
      {"radio plain square", PLTRADIOSTYLE, 0x0009, {103, 106}, {}, 0x0104},
      {"meter framed vertical", PLTMETERSTYLE, 0x0000, {146, 144, 149}, {}, 0x0019},
      {"meter kept", PLTMETERSTYLE, 0x800C, {}, {}, 0x800C},
      {"spin horizontal", PLTSPINSTYLE, 0x0000, {151}, {}, 0x0001},
      {"button default loses custom colours", PLTBUTTONSTYLE, 0x8000, {139}, {}, 0x0001},
      {"shade vertical lowered", PLTSHADESTYLE, 0x0000, {137, 133}, {}, 0x0012},
      {"shade kept", PLTSHADESTYLE, 0x8009, {}, {}, 0x0009},
      {"static centre without wrap", PLTSTATICSTYLE, 0x0000, {122, 127}, {}, 0x000C},
      {"static text: bottom wins over centre", PLTSTATICSTYLE, 0x7A91, {}, {}, 0x6A91},
      {"static icon", PLTSTATICSTYLE, 0x0220, {116}, {}, 0x0003},
      {"static bitmap kept", PLTSTATICSTYLE, 0x000D, {}, {}, 0x000D},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // WS_CHILD lies in the high word, so it does not disturb the low word compared below.
    HGLOBAL record = makeRecord(WS_CHILD | c.before, "", 1);
    EXPECT_EQ(run(c.style, record,
                  [&c](HWND d) {
                    // Checking an automatic radio unchecks the others of its group.
                    for (int id : c.check) CheckDlgButton(d, id, 1);
                    for (int id : c.uncheck) CheckDlgButton(d, id, 0);
                  }),
              1);
    EXPECT_EQ(LOWORD(ctl::getDword(bytesOf(record).data(), ctl::kStyleStyle)), c.after);
    GlobalFree(record);
  }
}

TEST_F(StyleDialogs, PaletteWritesItsGridAsTheTitle) {
  HGLOBAL record = makeRecord(WS_CHILD | WS_BORDER | WS_TABSTOP, "4 4", 1);
  EXPECT_EQ(run(PLTCOLORSTYLE, record,
                [](HWND d) {
                  char text[8] = {};
                  GetDlgItemText(d, 100, text, sizeof text);
                  // The dialog splits the title "4 4" into a row field, 100, and a column field,
                  // 101.
                  EXPECT_STREQ(text, "4");
                  EXPECT_EQ(SendDlgItemMessage(d, 102, BM_GETCHECK, 0, 0), 1);
                  SetDlgItemText(d, 100, "3");
                  SetDlgItemText(d, 101, "12");
                  SendDlgItemMessage(d, 102, BM_SETCHECK, 0, 0);
                }),
            1);
  std::vector<BYTE> b = bytesOf(record);
  EXPECT_STREQ(reinterpret_cast<const char*>(b.data() + ctl::kStyleTitle), "3 12");
  EXPECT_STREQ(reinterpret_cast<const char*>(b.data() + ctl::kStyleClassName), "PltColor");
  // Only WS_CHILD and WS_VISIBLE remain: the border went with its check box, WS_TABSTOP is dropped
  // and WS_VISIBLE is added though the record lacked it. The other classes' dialogs keep the
  // host's bits instead.
  EXPECT_EQ(ctl::getDword(b.data(), ctl::kStyleStyle), 0x50000000u);
  // An empty edit writes nothing, and OK still answers 1.
  EXPECT_EQ(run(PLTCOLORSTYLE, record, [](HWND d) { SetDlgItemText(d, 101, ""); }), 1);
  b = bytesOf(record);
  EXPECT_STREQ(reinterpret_cast<const char*>(b.data() + ctl::kStyleTitle), "3 12");
  GlobalFree(record);
}

TEST_F(StyleDialogs, ListDialogKeepsMultipleSelectionAndSetsTheSortOrder) {
  HGLOBAL record = makeRecord(WS_CHILD | WS_BORDER | WS_DLGFRAME | 0x8 | 0x2, "", 1);
  EXPECT_EQ(run(PLTLISTSTYLE, record,
                [](HWND d) {
                  EXPECT_EQ(IsDlgButtonChecked(d, 101), 1u);
                  EXPECT_EQ(IsDlgButtonChecked(d, 84), 1u);
                  EXPECT_EQ(IsDlgButtonChecked(d, 87), 1u);  // by text
                  CheckDlgButton(d, 86, 1);  // the automatic radio unchecks the others
                  CheckDlgButton(d, 101, 0);
                  CheckDlgButton(d, 3, 1);
                }),
            1);
  // WS_DLGFRAME is gone and 0x8 is kept, while the former 0x2 has become 0x13, so the low word
  // goes from 0x0A to 0x1B.
  EXPECT_EQ(ctl::getDword(bytesOf(record).data(), ctl::kStyleStyle), WS_CHILD | WS_BORDER | 0x8u | 0x10u | 0x3u);
  GlobalFree(record);
}

TEST_F(StyleDialogs, DialogAloneKeepsTheSharedTableForItsLifetime) {
  HGLOBAL record = makeRecord(WS_CHILD, "", 1);
  DWORD during = 0;
  // No control exists in the host here, so the dialog alone holds the table. The value has to be
  // read inside the callback, since the dialog is closed once run returns; capturing by reference
  // works because the callback runs before that.
  run(PLTSHADESTYLE, record, [&during](HWND) { during = GETSHAREDOBJECT(3); });
  EXPECT_NE(during, 0u);
  EXPECT_EQ(GETSHAREDOBJECT(3), 0u);
  GlobalFree(record);
}

}  // namespace
