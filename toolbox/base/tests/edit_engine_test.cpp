// The edit engine through the plain edit KXEdit: typing in both modes, deletions, the selection by
// keys and mouse, the clipboard, set and get text, and the notifications.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/edit_engine.h"
#include "edit_fixture.h"
#include "edit_keys.h"
#include "kernel/locked_block.h"
#include "user/clipboard.h"

namespace {

using edit_test::codes;
using edit_test::play;

// The table tests create a KXEdit for one KeyCase, give it the focus, play the key script and
// compare the text, caret and selection it ends with. The tests after the table send window
// messages, keys and mouse events for behaviour that needs several steps or fields. Keys reach the
// window that has the focus, so a field is focused before a script is played. Overtype mode is
// shared by the fields and not stored in each one, so a test that leaves it on must not pass it to
// the next.
struct KeyCase {
  const char* name;
  LONG style;
  const char* start;
  const char* keys;
  const char* text;
  int caret;
  const char* selection;  // "start-end" or ""
};
// GoogleTest finds this overload by name and prints the case's name for the parameter instead of
// its raw bytes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class EngineKeys : public edit_test::EditWindow, public testing::WithParamInterface<KeyCase> {};

TEST_P(EngineKeys, TextCaretAndSelection) {
  const KeyCase& c = GetParam();
  HWND edit = focus(make("KXEdit", c.start, c.style));
  play(c.keys);
  EXPECT_EQ(text(edit), c.text);
  EXPECT_EQ(caret(edit), c.caret);
  // The start is in the low word and the end in the high word. Equal ends mean no selection, shown
  // as "", while 0 and 2 become "0-2".
  DWORD selection = static_cast<DWORD>(SendMessage(edit, kEditGetSel, 0, 0));
  std::string shown = LOWORD(selection) == HIWORD(selection)
                          ? ""
                          : std::to_string(LOWORD(selection)) + "-" + std::to_string(HIWORD(selection));
  EXPECT_EQ(shown, c.selection);
  // Cases such as OvertypeSelectRight press {INS} only once and would leave the mode on.
  pltdll::setOvertypeMode(false);
}

// {INS} toggles the mode, so most overtype scripts press it twice. In OvertypeCrossAnchor the
// caret starts at 2, and {S+RIGHT} puts it at 3 with 2-4 selected, because the character under the
// caret belongs to the selection. Two {S+LEFT} take it to 1, and the selection is 1-2: the
// anchor's own character has dropped out.
INSTANTIATE_TEST_SUITE_P(
    Table, EngineKeys,
    testing::Values(KeyCase{"TypeInserts", 0, "", "abc", "abc", 3, ""},
                    KeyCase{"UpperCase", kEditUpper, "", "aBc", "ABC", 3, ""},
                    KeyCase{"LowerCaseSetText", kEditLower, "MiXed", "", "mixed", 0, ""},
                    KeyCase{"InsertInMiddle", 0, "ad", "{HOME}{RIGHT}bc", "abcd", 3, ""},
                    KeyCase{"BackspaceInsert", 0, "abc", "{END}{BS}", "ab", 2, ""},
                    KeyCase{"DeleteInsert", 0, "abc", "{HOME}{DEL}", "bc", 0, ""},
                    KeyCase{"OvertypeReplaces", 0, "abcd", "{HOME}{INS}xy{INS}", "xycd", 2, ""},
                    KeyCase{"OvertypeAtEndSteps", 0, "abcd", "{END}{INS}z{INS}", "abcz", 4, ""},
                    KeyCase{"OvertypeBackspaceMoves", 0, "abcd", "{END}{INS}{BS}{INS}", "abcd", 2, ""},
                    KeyCase{"OvertypeDeleteBeeps", 0, "abcd", "{HOME}{INS}{DEL}{INS}", "abcd", 0, ""},
                    KeyCase{"ShiftSelectInsert", 0, "abcd", "{HOME}{S+RIGHT}{S+RIGHT}", "abcd", 2, "0-2"},
                    KeyCase{"TypeOverSelection", 0, "abcd", "{HOME}{S+RIGHT}{S+RIGHT}x", "xcd", 1, ""},
                    KeyCase{"DeleteSelection", 0, "abcd", "{END}{S+LEFT}{S+LEFT}{DEL}", "ab", 2, ""},
                    KeyCase{"ArrowClearsSelection", 0, "abcd", "{HOME}{S+END}{LEFT}", "abcd", 3, ""},
                    // Overtype: begun to the right, the anchor's character leaves once the caret crosses it.
                    KeyCase{"OvertypeSelectRight", 0, "abcdef", "{HOME}{RIGHT}{RIGHT}{INS}{S+RIGHT}", "abcdef", 3, "2-4"},
                    KeyCase{"OvertypeCrossAnchor", 0, "abcdef", "{HOME}{RIGHT}{RIGHT}{INS}{S+RIGHT}{S+LEFT}{S+LEFT}", "abcdef",
                            1, "1-2"},
                    KeyCase{"ClearKey", 0, "abc", "{F2}", "", 0, ""},
                    KeyCase{"HomeEnd", 0, "abc", "{HOME}{END}{LEFT}", "abc", 2, ""}));

class Engine : public edit_test::EditWindow {};

TEST_F(Engine, NotificationsOfTypingAndFocus) {
  HWND edit = make("KXEdit", "", 0);
  EXPECT_EQ(codes(), "0400 0300");  // the window name set as the text
  // The list is emptied before each step, so that the next comparison sees the codes of that step
  // alone.
  edit_test::received().clear();
  SetFocus(edit);
  PltPumpUntilIdle();
  // The codes are the standard edit ones: 0100 focus gained, 0200 focus lost, 0400 update and 0300
  // change, with the update sent before the change.
  EXPECT_EQ(codes(), "0100");
  edit_test::received().clear();
  play("a");
  EXPECT_EQ(codes(), "0400 0300");
  // Typing sets the modified flag, and a parameter of 0 clears it again.
  EXPECT_EQ(SendMessage(edit, kEditGetModified, 0, 0), 1);
  SendMessage(edit, kEditSetModified, 0, 0);
  EXPECT_EQ(SendMessage(edit, kEditGetModified, 0, 0), 0);
  edit_test::received().clear();
  SetFocus(parent_);
  PltPumpUntilIdle();
  EXPECT_EQ(codes(), "0200");
}

TEST_F(Engine, TextLimits) {
  // The field is 2000 pixels wide so that the character limit, and not the visible width, cuts the
  // text.
  HWND edit = make("KXEdit", "", 0, 2000);
  std::string longText(200, 'x');
  SendMessage(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(longText.c_str()));
  // Without a kEditMaxLength message the limit is 160, so 40 of the 200 characters are dropped.
  EXPECT_EQ(SendMessage(edit, WM_GETTEXTLENGTH, 0, 0), 160);
  char small[8];
  // The '#' marks show how far WM_GETTEXT writes.
  memset(small, '#', sizeof small);
  EXPECT_EQ(SendMessage(edit, WM_GETTEXT, 4, reinterpret_cast<LPARAM>(small)), 4);
  EXPECT_EQ(small[3], 'x');  // cut by the size: no terminator
  EXPECT_EQ(small[4], '#');
  // A size of 0 names no buffer size: nothing is copied.
  EXPECT_EQ(SendMessage(edit, WM_GETTEXT, 0, reinterpret_cast<LPARAM>(small)), 0);
  EXPECT_EQ(small[0], 'x');
  EXPECT_EQ(small[4], '#');
  EXPECT_EQ(SendMessage(edit, WM_GETTEXT, 10, 0), 0);
  // A limit of 3 applies to text set by message as well as to typing: "abcdef" is cut to "abc",
  // and the z typed at the end is refused.
  SendMessage(edit, kEditMaxLength, 3, 0);
  SendMessage(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("abcdef"));
  EXPECT_EQ(text(edit), "abc");
  focus(edit);
  play("{END}z");
  EXPECT_EQ(text(edit), "abc");
}

TEST_F(Engine, FullWidthBeepsBelowTheMaximum) {
  // A field only 40 pixels wide fills up long before the 160 character limit.
  HWND edit = focus(make("KXEdit", "", 0, 40));
  int beeps = PltTestBeepCount();
  play("WWWWWWWWWW");
  size_t length = text(edit).size();
  EXPECT_GT(length, 0u);
  EXPECT_LT(length, 10u);
  // How many letters fit depends on the font, so the test compares sums: each of the ten letters
  // is either accepted or beeps. If 3 fit, 7 beeps are expected.
  EXPECT_EQ(PltTestBeepCount() - beeps, static_cast<int>(10 - length));
}

TEST_F(Engine, SetSelectionOrdersItsEnds) {
  HWND edit = make("KXEdit", "abcdef", 0);
  // The ends arrive as 4 and 1 and are read back as 1 and 4. Below, an end of 99 is cut to the
  // text length of 6, and equal ends give an empty selection at 3.
  SendMessage(edit, kEditSetSel, 0, MAKELONG(4, 1));
  EXPECT_EQ(static_cast<DWORD>(SendMessage(edit, kEditGetSel, 0, 0)), static_cast<DWORD>(MAKELONG(1, 4)));
  SendMessage(edit, kEditSetSel, 0, MAKELONG(2, 99));
  EXPECT_EQ(static_cast<DWORD>(SendMessage(edit, kEditGetSel, 0, 0)), static_cast<DWORD>(MAKELONG(2, 6)));
  SendMessage(edit, kEditSetSel, 0, MAKELONG(3, 3));
  EXPECT_EQ(static_cast<DWORD>(SendMessage(edit, kEditGetSel, 0, 0)), static_cast<DWORD>(MAKELONG(3, 3)));
}

TEST_F(Engine, ClipboardCutCopyPaste) {
  HWND edit = focus(make("KXEdit", "hello world", 0, 2000));
  SendMessage(edit, kEditSetSel, 0, MAKELONG(0, 5));
  // {END} drops the selection and moves the caret to 11, so the copied "hello" is appended there
  // instead of replacing itself.
  play("{C+C}{END}{C+V}");
  EXPECT_EQ(text(edit), "hello worldhello");
  EXPECT_EQ(caret(edit), 11);  // a paste at the caret leaves the caret
  // Positions 5 to 11 cover " world", which Shift+Delete cuts out, leaving 10 characters.
  SendMessage(edit, kEditSetSel, 0, MAKELONG(5, 11));
  play("{S+DEL}");
  EXPECT_EQ(text(edit), "hellohello");
  // A long clipboard text fills the field to 159 characters.
  std::string longText(300, 'y');
  // The extra byte holds the terminator that CF_TEXT data must end with.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(longText.size() + 1));
  strcpy(platform::LockedBlock<char>(block).get(), longText.c_str());
  OpenClipboard(edit);
  EmptyClipboard();
  // After this call the clipboard owns the block, so the test must not free it. The clipboard has
  // to be opened and emptied before, in that order.
  SetClipboardData(CF_TEXT, block);
  CloseClipboard();
  play("{S+INS}");
  // The field held 10 characters, so 149 of the 300 are taken.
  EXPECT_EQ(text(edit).size(), 159u);
  // Replacing a selection is cut at 160 characters.
  SendMessage(edit, kEditSetSel, 0, MAKELONG(0, 1));
  play("{C+V}");
  // Replacing one of the 159 characters leaves 158, so two more fit up to 160.
  EXPECT_EQ(text(edit).size(), 160u);
}

TEST_F(Engine, InsertKeyIsKeptAcrossFields) {
  HWND first = make("KXEdit", "abc", 0), second = make("KXEdit", "def", 0);
  focus(first);
  play("{INS}");
  EXPECT_TRUE(pltdll::overtypeMode());
  focus(second);
  // Moving the focus between plain fields keeps the mode that {INS} set in the other one.
  EXPECT_TRUE(pltdll::overtypeMode());
  play("{INS}");
  focus(first);
  EXPECT_FALSE(pltdll::overtypeMode());
  // A field with the kEditOvertype style turns the shared mode on when it gets the focus, although
  // it was just switched off.
  HWND overtype = make("KXEdit", "xyz", kEditOvertype);
  focus(overtype);
  EXPECT_TRUE(pltdll::overtypeMode());
}

TEST_F(Engine, MouseSelects) {
  HWND edit = focus(make("KXEdit", "abcdef", 0));
  POINT origin{0, 0};
  // The test mouse takes screen coordinates, so the field's corner is converted first.
  ClientToScreen(edit, &origin);
  // The button goes down near the left edge, before the first letter, and is dragged beyond the
  // last one but still inside the 200 pixel field. That selects 0 to 6.
  PltTestMouse(PLT_MOUSE_LDOWN, origin.x + 3, origin.y + 8);
  PltTestMouse(PLT_MOUSE_MOVE, origin.x + 150, origin.y + 8);
  PltTestMouse(PLT_MOUSE_LUP, origin.x + 150, origin.y + 8);
  PltPumpUntilIdle();
  EXPECT_EQ(static_cast<DWORD>(SendMessage(edit, kEditGetSel, 0, 0)), static_cast<DWORD>(MAKELONG(0, 6)));
}

TEST_F(Engine, DisplayOnlyLetsClicksThrough) {
  // WS_TABSTOP is requested on purpose: a display-only field must drop it, or the Tab key would
  // stop there.
  HWND edit = make("KXEdit", "shown", kEditDisplayOnly | WS_TABSTOP);
  EXPECT_EQ(GetWindowLong(edit, GWL_STYLE) & WS_TABSTOP, 0);
  EXPECT_EQ(SendMessage(edit, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
  POINT origin{5, 5};
  ClientToScreen(edit, &origin);
  PltTestClick(origin.x, origin.y);
  PltPumpUntilIdle();
  EXPECT_NE(GetFocus(), edit);
}

TEST_F(Engine, BorderBlockRoundTrip) {
  HWND edit = make("KXEdit", "", 0);
  BYTE block[20] = {};
  // The message returns a state beside the block: 0 for a new field, and 1 once kEditSetBorder has
  // been sent with 1.
  EXPECT_EQ(SendMessage(edit, kEditGetBorder, 0, reinterpret_cast<LPARAM>(block)), 0);
  EXPECT_EQ(block[2], 1);  // width
  // A colour is stored in three bytes, lowest first, so they are shifted together to compare with
  // white.
  EXPECT_EQ(block[8] | block[9] << 8 | block[10] << 16, 0xFFFFFF);  // second outer colour: white
  // Two bytes are changed from what the field returned, so a set message that did nothing would
  // fail the comparison below.
  block[0] = 2;
  block[2] = 3;
  EXPECT_EQ(SendMessage(edit, kEditSetBorder, 1, reinterpret_cast<LPARAM>(block)), 1);
  BYTE back[20] = {};
  EXPECT_EQ(SendMessage(edit, kEditGetBorder, 0, reinterpret_cast<LPARAM>(back)), 1);
  EXPECT_EQ(memcmp(block, back, sizeof block), 0);
}

}  // namespace
