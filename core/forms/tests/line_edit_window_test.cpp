// The LINEDIT window on a headless form, driven by injected keys and mouse: the text and the
// selection read back with WM_GETTEXT and EM_GETSEL, the notifications the owner counts, the
// clipboard keys, the help box, scrolling and the focus codes. Positions are character indexes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "forms/objects/line_edit.h"
#include "forms/objects/line_edit_view.h"
#include "kernel/locked_block.h"
#include "kinds_test_support.h"

using namespace plt::forms;

namespace plt::testing {
namespace {

// Runs LINEDIT windows as children of the fixture's form and checks them from outside. Injected
// keys and mouse events are pumped until idle, then text and selection are read back by messages,
// and notifications are counted in the log of the owning form. Tests about geometry and scrolling
// look into the window's record under a lock. Insert mode and its companions are kept per task,
// not per window, so the fixture resets them after each test.
class LineEditWindowTest : public KindsTest {
 protected:
  // The base set-up comes first because it provides window_. The window's instance must match the
  // one the class is registered for before a test creates an edit.
  void SetUp() override {
    KindsTest::SetUp();
    // The class belongs to the program's instance, as the player registers it.
    SetWindowWord(window_, GWW_HINSTANCE, PltProgramInstance());
    ASSERT_EQ(_EDITREGISTRATION(PltProgramInstance()), 1);
  }

  // Builds the create block for one field at a fixed place, so two fields alive at once overlap.
  // The default 200 pixels give short texts room; a test that wants scrolling passes fewer.
  HWND make(DWORD flags, int width, int decimals = 0, const char* templateText = "", int pixels = 200,
            const char* help = "") {
    LineEditCreateBlock block;
    block.id = 77;
    // One point is 20 twips, so 9 points are 180; the negative sign asks for the character height
    // rather than the cell height.
    block.font.lfHeight = -180;  // 9 points in twips
    lstrcpyn(block.font.lfFaceName, "Arial", LF_FACESIZE);
    block.rect = RECT{10, 10, static_cast<int16_t>(10 + pixels), 34};
    block.maxLength = static_cast<int16_t>(width);
    block.decimals = static_cast<int16_t>(decimals);
    block.flags = flags;
    DWORD type = inputType(flags);
    block.special = type == kInputDecimal ? '.' : type == kInputDate ? '/' : type == kInputPassword ? '#' : ' ';
    block.visible = 1;
    lstrcpyn(block.templateText, templateText, sizeof block.templateText);
    lstrcpyn(block.help, help, sizeof block.help);
    HWND edit = CREATELINEEDIT(window_, &block);
    // An ASSERT would not compile here, because it returns without a value and this method returns
    // a window.
    EXPECT_NE(edit, 0);
    return edit;
  }

  static std::string textOf(HWND edit) {
    char text[300] = {};
    SendMessage(edit, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
  }
  // The start is in the low word and the end in the high word. Without a selection both are the
  // caret, which is how the tests read the caret position.
  static std::pair<int, int> selectionOf(HWND edit) {
    LRESULT s = SendMessage(edit, EM_GETSEL, 0, 0);
    return {LOWORD(s), HIWORD(s)};
  }
  // Counts over the whole log and over all controls, so a test that wants the effect of one step
  // takes the count before it and compares.
  static int count(WORD code) {
    const auto& commands = formLog().commands;
    return static_cast<int>(std::count_if(commands.begin(), commands.end(), [&](auto c) { return c.second == code; }));
  }
  // The modifier goes down before the key and up after it, and the pump runs only then, so the
  // window has handled the keystroke when the caller looks at it.
  static void key(int vk, int modifier = 0) {
    if (modifier != 0) PltTestKey(modifier, TRUE);
    PltTestKey(vk, TRUE);
    PltTestKey(vk, FALSE);
    if (modifier != 0) PltTestKey(modifier, FALSE);
    PltPumpUntilIdle();
  }
  static void type(const char* text) {
    PltTestType(text);
    PltPumpUntilIdle();
  }
  // The clipboard keeps ownership of the block, so the text is copied while the clipboard is open
  // and the handle is not freed. An empty result can also mean that the clipboard did not open or
  // holds no text.
  static std::string clipboard() {
    std::string text;
    if (!OpenClipboard(0)) return text;
    HGLOBAL block = static_cast<HGLOBAL>(GetClipboardData(CF_TEXT));
    if (platform::LockedBlock<const char> p(block); p) text = p.get();
    CloseClipboard();
    return text;
  }
  static void setClipboard(const char* text) {
    // One byte more than the length, for the terminator. Once SetClipboardData succeeds the block
    // belongs to the clipboard and must not be freed here.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, lstrlen(text) + 1);
    lstrcpy(platform::LockedBlock<char>(block).get(), text);
    ASSERT_TRUE(OpenClipboard(0));
    EmptyClipboard();
    SetClipboardData(CF_TEXT, block);
    CloseClipboard();
  }
  // A test may end with the focus in a template field, which has switched the shared modes to
  // overwrite; the next test must start from the defaults.
  void TearDown() override {
    lineEditTask().modes = LineEditModes{};
    KindsTest::TearDown();
  }
};

// The four accepted keys 1, 2, point and 5 give one EN_CHANGE each. The refused x adds a beep but
// no notification, so the count stays at 4.
TEST_F(LineEditWindowTest, TypingIntoADecimalFieldNotifiesEachChange) {
  HWND edit = make(kInputDecimal, 9, 2);
  EXPECT_EQ(textOf(edit), "");  // an empty number reads as nothing
  SetFocus(edit);
  PltPumpUntilIdle();
  EXPECT_EQ(count(EN_SETFOCUS), 1);
  type("12");
  EXPECT_EQ(textOf(edit), "    12.00");  // laid out while typing
  type(".5");
  EXPECT_EQ(textOf(edit), "    12.50");
  EXPECT_EQ(selectionOf(edit), std::make_pair(8, 8));
  EXPECT_EQ(count(EN_CHANGE), 4);
  EXPECT_EQ(SendMessage(edit, EM_GETMODIFY, 0, 0), 1);
  int beeps = PltTestBeepCount();
  type("x");
  EXPECT_EQ(PltTestBeepCount(), beeps + 1);
  EXPECT_EQ(count(EN_CHANGE), 4);
  SetFocus(window_);
  PltPumpUntilIdle();
  EXPECT_EQ(count(EN_KILLFOCUS), 1);
}

// Five Shift+Right from the start select 0 to 5, "hello". Cutting it leaves the six characters "
// world", so pasting at the end puts the caret at 6 + 5 = 11.
TEST_F(LineEditWindowTest, ShiftAndCtrlInsertAndShiftDeleteWorkTheClipboard) {
  HWND edit = make(kInputAny, 20);
  SetFocus(edit);
  type("hello world");
  key(VK_HOME);
  for (int i = 0; i < 5; ++i) key(VK_RIGHT, VK_SHIFT);
  EXPECT_EQ(selectionOf(edit), std::make_pair(0, 5));
  key(VK_INSERT, VK_CONTROL);
  EXPECT_EQ(clipboard(), "hello");
  int changes = count(EN_CHANGE);
  key(VK_DELETE, VK_SHIFT);
  EXPECT_EQ(textOf(edit), " world");
  EXPECT_EQ(count(EN_CHANGE), changes + 1);
  key(VK_END);
  key(VK_INSERT, VK_SHIFT);
  EXPECT_EQ(textOf(edit), " worldhello");
  EXPECT_EQ(selectionOf(edit), std::make_pair(11, 11));
  int beeps = PltTestBeepCount();
  // Ctrl stays down around the typed character, so the v arrives as a control combination; the
  // field refuses it with a beep.
  PltTestKey(VK_CONTROL, TRUE);
  type("v");
  PltTestKey(VK_CONTROL, FALSE);
  PltPumpUntilIdle();
  EXPECT_EQ(textOf(edit), " worldhello");  // Ctrl+V is no paste key here
  EXPECT_EQ(PltTestBeepCount(), beeps + 1);
}

// WM_GETTEXT gives the owner the real text, while copying puts the block's special character on
// the clipboard once per selected character, six times for "secret".
TEST_F(LineEditWindowTest, PasswordsShowAndCopyOnlyTheirMask) {
  HWND edit = make(kInputPassword, 10);
  SetFocus(edit);
  type("secret");
  EXPECT_EQ(textOf(edit), "secret");
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, 6));
  SendMessage(edit, WM_COPY, 0, 0);
  EXPECT_EQ(clipboard(), "######");
}

TEST_F(LineEditWindowTest, PasteIntoATemplateIsLaidOutAroundItsLiterals) {
  HWND edit = make(kInputTemplate, 8, 0, "99/99/99");
  setClipboard("120394");
  SetFocus(edit);
  key(VK_INSERT, VK_SHIFT);
  EXPECT_EQ(textOf(edit), "12/03/94");
  char raw[16];
  LINEDITGETRAWTEXT(edit, raw, sizeof raw);
  EXPECT_STREQ(raw, "120394");
}

// Setting the same text again sends nothing, but a change of case alone counts. EM_LIMITTEXT
// leaves the width at 5, and only switching the checking off lets all 28 characters in. Reading
// with size 4 gives three characters and a terminator, so the fifth byte keeps its x.
TEST_F(LineEditWindowTest, SetTextCutsAtTheWidthAndCountsACaseChange) {
  HWND edit = make(kInputAny, 5);
  SetWindowText(edit, "abcdefgh");
  EXPECT_EQ(textOf(edit), "abcde");
  EXPECT_EQ(count(EN_CHANGE), 1);
  SetWindowText(edit, "abcde");
  EXPECT_EQ(count(EN_CHANGE), 1);
  SetWindowText(edit, "ABCDE");
  EXPECT_EQ(count(EN_CHANGE), 2);
  SendMessage(edit, EM_LIMITTEXT, 2, 0);  // changes nothing
  SetWindowText(edit, "xyzuvw");
  EXPECT_EQ(textOf(edit), "xyzuv");
  EXPECT_EQ(LINEDITSETCHECK(edit, FALSE), 1);
  SetWindowText(edit, "a much longer text than five");
  EXPECT_EQ(textOf(edit), "a much longer text than five");
  EXPECT_EQ(LINEDITGETCHECK(edit), 0);
  char small[5] = {'x', 'x', 'x', 'x', 'x'};
  EXPECT_EQ(SendMessage(edit, WM_GETTEXT, 4, reinterpret_cast<LPARAM>(small)), 3);
  EXPECT_EQ(small[4], 'x');
}

TEST_F(LineEditWindowTest, ClicksPlaceTheCaretByCharacterAndDragsSelect) {
  HWND edit = make(kInputDecimal, 9, 2);
  RECT r;
  GetWindowRect(edit, &r);
  PltTestClick(r.left + 60, r.top + 10);
  PltPumpUntilIdle();
  EXPECT_EQ(GetFocus(), edit);
  EXPECT_EQ(selectionOf(edit), std::make_pair(0, 0));  // an empty number starts at 0
  // The next field takes the same place on the form, so the first must go or a click could reach
  // the wrong window.
  DestroyWindow(edit);
  HWND text = make(kInputAny, 20);
  // Equal letters have equal widths, so the width of one character, multiplied, gives the edge of
  // any other.
  SetWindowText(text, "WWWWWWWW");
  int width = 0;
  {
    // The block ends the lock and the device context before any click is handled, since the window
    // works on the same record.
    lineedit::RecordLock record(text);
    lineedit::TwipsDC dc(text, *record.get());
    POINT p = dc.toPixels(dc.extent(*record.get(), 0, 1), 0);
    width = p.x;
  }
  // The offsets of 2 pixels need room: at width 7 the right third starts at 4.67, and width - 2 =
  // 5 is still inside it.
  ASSERT_GT(width, 6);
  POINT origin{0, 0};
  ClientToScreen(text, &origin);
  int margin = 0;
  {
    lineedit::RecordLock record(text);
    lineedit::TwipsDC dc(text, *record.get());
    margin = dc.toPixels(lineedit::marginOf(*record.get()), 0).x;
  }
  // Clicks take screen coordinates, hence the client origin, then the margin, then two whole
  // characters. Near the right edge of the character at index 2 the caret goes behind it, to 3;
  // near its left edge it stays at 2.
  PltTestClick(origin.x + margin + 2 * width + width - 2, origin.y + 5);  // right third of the third W
  PltPumpUntilIdle();
  EXPECT_EQ(selectionOf(text), std::make_pair(3, 3));
  PltTestClick(origin.x + margin + 2 * width + 2, origin.y + 5);  // its left part
  PltPumpUntilIdle();
  EXPECT_EQ(selectionOf(text), std::make_pair(2, 2));
  PltTestMouse(PLT_MOUSE_LDOWN, origin.x + margin + 1, origin.y + 5);
  // The end lies one pixel into the fifth character, so the caret goes before index 4 and the
  // selection covers the first four.
  PltTestMouse(PLT_MOUSE_MOVE, origin.x + margin + 4 * width + 1, origin.y + 5);
  PltTestMouse(PLT_MOUSE_LUP, origin.x + margin + 4 * width + 1, origin.y + 5);
  PltPumpUntilIdle();
  EXPECT_EQ(selectionOf(text), std::make_pair(0, 4));
}

// The message carries position 0, which lies in "one", yet the word around caret 5 is taken: "two"
// and its blank, 4 to 8.
TEST_F(LineEditWindowTest, DoubleClickSelectsTheWord) {
  HWND edit = make(kInputAny, 30);
  SetWindowText(edit, "one two three");
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(5, 5));
  SendMessage(edit, WM_LBUTTONDBLCLK, 0, 0);  // the caret decides the word
  EXPECT_EQ(selectionOf(edit), std::make_pair(4, 8));
}

TEST_F(LineEditWindowTest, HelpKeyShowsTheHelpTextAndKeepsTheFocus) {
  HWND edit = make(kInputAny, 10, 0, "", 200, "Type your name");
  SetFocus(edit);
  // The answer must be ready before F1 is pressed, because a message box does not return until it
  // is answered.
  PltTestAnswerMessageBox("Help", IDOK);
  key(VK_F1);
  int id = 0;
  EXPECT_FALSE(PltTestTakeAnswer("Help", &id));  // the box was shown and answered
  EXPECT_EQ(GetFocus(), edit);
}

// 26 letters do not fit into 60 pixels, so the first visible index must have moved. The caret may
// stand one behind the last visible character. The lock ends before Home is sent.
TEST_F(LineEditWindowTest, ALongTextScrollsToKeepTheCaretInView) {
  HWND edit = make(kInputAny, 100, 0, "", 60);
  SetFocus(edit);
  type("abcdefghijklmnopqrstuvwxyz");
  {
    lineedit::RecordLock record(edit);
    EXPECT_GT(record->firstVisible, 0);
    EXPECT_GE(record->lastVisible + 1, record->caret);
  }
  key(VK_HOME);
  lineedit::RecordLock record(edit);
  EXPECT_EQ(record->firstVisible, 0);
}

// Compares the picture left by the keystrokes with one painted after the whole window was
// invalidated. The backspace and retyping make cells change more than once, so a cell painted
// wrongly while typing would show as a difference.
TEST_F(LineEditWindowTest, TypingPaintsWhatAWholeRepaintPaints) {
  HWND edit = make(kInputTemplate, 8, 0, "99/99/99");
  SetFocus(edit);
  type("3112");
  key(VK_BACK);
  type("299");
  // The process id keeps test runs in parallel from writing over each other's pictures.
  std::string base = ::testing::TempDir() + "line_edit_" + std::to_string(getpid());
  ASSERT_TRUE(PltWriteWindowPNG(edit, (base + "_typed.png").c_str()));
  InvalidateRect(edit, nullptr, TRUE);
  UpdateWindow(edit);
  ASSERT_TRUE(PltWriteWindowPNG(edit, (base + "_whole.png").c_str()));
  EXPECT_EQ(PltCompareImages((base + "_typed.png").c_str(), (base + "_whole.png").c_str()), 0);
  std::remove((base + "_typed.png").c_str());
  std::remove((base + "_whole.png").c_str());
}

TEST_F(LineEditWindowTest, RectIsTheWindowOnScreenAndNoTemplateGetsLongerThanItsBuffer) {
  HWND edit = make(kInputAny, 10);
  RECT got{}, expected{};
  SendMessage(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&got));
  GetWindowRect(edit, &expected);
  EXPECT_EQ(got.left, expected.left);
  EXPECT_EQ(got.bottom, expected.bottom);
  LineEditCreateBlock block;
  // Width and decimals far beyond the buffer, with a template in which two characters, a backslash
  // and a 9, stand for one literal; the resulting text must still fit.
  block.maxLength = 2000;
  block.decimals = 3000;
  block.flags = kInputTemplate;
  lstrcpyn(block.templateText, "\\9\\9\\9\\9\\9\\9\\9\\9\\9\\9\\9\\9\\9\\9\\9\\9\\9\\9\\9\\9\\9", sizeof block.templateText);
  block.rect = RECT{0, 0, 50, 20};
  HWND forged = CREATELINEEDIT(window_, &block);
  ASSERT_NE(forged, 0);
  EXPECT_LE(GetWindowTextLength(forged), kLineEditMaxLength);
}

}  // namespace
}  // namespace plt::testing
