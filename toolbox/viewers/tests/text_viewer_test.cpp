// The text viewer: the layout of title, fixed and scrolling lines (top line, ranges, paging), the
// search flags and whole words, the line store's longest line, fonts, virtual mode, and its look.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/tests/edit_fixture.h"
#include "golden_image.h"
#include "gdi.h"
#include "pltdll/text_viewer.h"
#include "user.h"

namespace {

TEXTMETRIC fixedMetrics() {
  HDC dc = GetDC(0);
  HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FIXED_FONT));
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(0, dc);
  return tm;
}

int fixedLineHeight() { return fixedMetrics().tmHeight; }

std::pair<int, int> range(HWND hwnd, int bar) {
  int low = -1, high = -1;
  GetScrollRange(hwnd, bar, &low, &high);
  return {low, high};
}

class TextViewerTest : public edit_test::EditWindow {
 protected:
  // A viewer of `lines` client lines high and `columns` of the fixed font wide.
  HWND viewer(int lines, int width = 300, LONG style = 0) {
    HWND hwnd = make("KXViewText", "", style, width, lines * fixedLineHeight());
    EXPECT_NE(hwnd, 0);
    return hwnd;
  }
  static void add(HWND hwnd, const std::string& text) { SendMessage(hwnd, VIEWTEXT_ADDLINE, 0, reinterpret_cast<LPARAM>(text.c_str())); }
  static int top(HWND hwnd) { return int(SendMessage(hwnd, VIEWTEXT_GETTOP, 0, 0)); }
};

TEST_F(TextViewerTest, TitlesFixedLinesAndPaging) {
  HWND v = viewer(10);
  for (int i = 0; i < 103; ++i) add(v, "line " + std::to_string(i));
  SendMessage(v, VIEWTEXT_SETTITLELINES, 2, 0);
  SendMessage(v, VIEWTEXT_SETFIXEDLINES, 1, 0);
  SendMessage(v, VIEWTEXT_RELAYOUT, 0, 0);
  EXPECT_EQ(top(v), 3);
  EXPECT_EQ(range(v, SB_VERT), std::make_pair(3, 96));
  SendMessage(v, WM_VSCROLL, SB_PAGEDOWN, 0);
  EXPECT_EQ(top(v), 10);  // a page is the seven scrolling lines
  SendMessage(v, WM_VSCROLL, SB_PAGEUP, 0);
  SendMessage(v, WM_VSCROLL, SB_PAGEUP, 0);
  EXPECT_EQ(top(v), 3);  // not above the titles and the fixed line
  focus(v);
  keyWith(VK_CONTROL, VK_END);
  EXPECT_EQ(top(v), 96);  // the last seven lines, 96 to 102
  SendMessage(v, WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(top(v), 96);
  SendMessage(v, VIEWTEXT_SCROLLTO, 0, 0);
  EXPECT_EQ(top(v), 3);  // a thumb of 0 goes to the first scrolling line
  SendMessage(v, WM_VSCROLL, SB_THUMBTRACK, 500);
  EXPECT_EQ(top(v), 96);
  // Growing the window pulls the top line back so that the last line ends the view.
  SendMessage(v, WM_VSCROLL, SB_BOTTOM, 0);
  MoveWindow(v, 10, 10, 300, 20 * fixedLineHeight(), TRUE);
  EXPECT_EQ(top(v), 86);
  EXPECT_EQ(SendMessage(v, VIEWTEXT_GETCOUNT, 0, 0), 103);
  SendMessage(v, VIEWTEXT_RESET, 0, 0);
  EXPECT_EQ(SendMessage(v, VIEWTEXT_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(top(v), 0);
}

struct FindCase {
  const char* name;
  WORD flags;
  const char* text;
  int line, column;  // -1: not found
};

void PrintTo(const FindCase& c, std::ostream* os) { *os << c.name; }

class TextViewerFind : public TextViewerTest, public testing::WithParamInterface<FindCase> {};

// Line 0 is a title. The viewer shows one scrolling line of one column, so that the view moves
// to the hit: the top line is the found line and the horizontal offset its column.
TEST_P(TextViewerFind, FindsWhereTheFlagsSay) {
  const FindCase& c = GetParam();
  HWND v = viewer(2, fixedMetrics().tmMaxCharWidth);
  for (const char* line : {"title abc", "abc one", "concatenate cat", "cat concatenate cat", "ABC two", "x abc"}) add(v, line);
  SendMessage(v, VIEWTEXT_SETTITLELINES, 1, 0);
  EXPECT_EQ(SendMessage(v, VIEWTEXT_FIND, c.flags, reinterpret_cast<LPARAM>(c.text)), c.line >= 0);
  if (c.line < 0) return;
  EXPECT_EQ(top(v), c.line);
  EXPECT_EQ(GetScrollPos(v, SB_HORZ), c.column);
}

const FindCase kFindCases[] = {
    // Forward from the last line searches only that line; case ignored finds abc in "x abc".
    {"forward_from_the_last_line", kFindForward | kFindIgnoreCase, "ABC", 5, 2},
    {"forward_from_the_last_line_misses", kFindForward, "one", -1, -1},
    {"forward_from_the_first_scrolling_line", kFindForward | kFindFromFirstLine, "abc", 1, 0},
    {"backward_from_the_last_line", 0, "abc", 5, 2},
    {"backward_never_reaches_the_titles", 0, "title", -1, -1},
    {"case_matters_without_the_flag", kFindForward | kFindFromFirstLine, "ABC", 4, 0},
    {"whole_word_passes_over_a_line_whose_first_is_inside_a_word", kFindForward | kFindFromFirstLine | kFindWholeWord, "cat", 3, 0},
    {"whole_word_at_the_line_end", kFindWholeWord, "abc", 5, 2},
    {"whole_word_inside_a_word_only", kFindForward | kFindFromFirstLine | kFindWholeWord, "concat", -1, -1},
};
INSTANTIATE_TEST_SUITE_P(Flags, TextViewerFind, testing::ValuesIn(kFindCases),
                         [](const testing::TestParamInfo<FindCase>& info) { return std::string(info.param.name); });

TEST_F(TextViewerTest, FindNextAndTheViewFollowsTheHit) {
  HWND v = viewer(5);
  for (int i = 0; i < 40; ++i) add(v, i == 30 ? "dog and dog" : "line");
  EXPECT_EQ(SendMessage(v, VIEWTEXT_FIND, kFindForward | kFindFromFirstLine, reinterpret_cast<LPARAM>("dog")), 1);
  EXPECT_EQ(top(v), 30);  // the found line comes into view
  EXPECT_EQ(SendMessage(v, VIEWTEXT_FINDNEXT, 0, 0), 1);  // the second dog on the same line
  EXPECT_EQ(top(v), 30);
  EXPECT_EQ(SendMessage(v, VIEWTEXT_FINDNEXT, 0, 0), 0);
  EXPECT_EQ(SendMessage(v, VIEWTEXT_FIND, kFindForward, 0), 0);  // no text
}

TEST_F(TextViewerTest, LongestLineFrozenColumnsAndFonts) {
  HWND v = viewer(5, 200);
  const int columns = 200 / fixedMetrics().tmMaxCharWidth;
  add(v, std::string(3000, 'x') + "END");
  add(v, std::string(50, 'y'));
  SendMessage(v, VIEWTEXT_RELAYOUT, 0, 0);
  EXPECT_EQ(SendMessage(v, VIEWTEXT_GETLINELENGTH, 0, 0), 3003);  // kept whole
  EXPECT_EQ(range(v, SB_HORZ), std::make_pair(0, 3003 - columns));
  SendMessage(v, WM_HSCROLL, SB_BOTTOM, 0);
  EXPECT_EQ(GetScrollPos(v, SB_HORZ), 3003 - columns);
  // Deleting the longest line shrinks the range to the next longest.
  SendMessage(v, WM_HSCROLL, SB_TOP, 0);
  EXPECT_EQ(SendMessage(v, VIEWTEXT_DELETELINE, 0, 1), 1);
  EXPECT_EQ(range(v, SB_HORZ), std::make_pair(0, 50 - columns));
  EXPECT_EQ(SendMessage(v, VIEWTEXT_DELETELINE, 5, 1), 0);
  // Frozen columns: the offset starts after them and the range begins there.
  SendMessage(v, VIEWTEXT_SETFROZENCOLUMNS, 3, 0);
  EXPECT_EQ(range(v, SB_HORZ), std::make_pair(3, 50 + 3 - columns));
  // A proportional font is replaced by the system fixed font.
  LOGFONT lf{};
  lf.lfHeight = 20;
  lf.lfPitchAndFamily = VARIABLE_PITCH;
  HFONT proportional = CreateFontIndirect(&lf);
  SendMessage(v, WM_SETFONT, WPARAM(proportional), 0);
  EXPECT_EQ(HGDIOBJ(SendMessage(v, WM_GETFONT, 0, 0)), GetStockObject(SYSTEM_FIXED_FONT));
  DeleteObject(proportional);
  // Bad indexes and null buffers answer 0.
  char buffer[4];
  EXPECT_EQ(SendMessage(v, VIEWTEXT_GETLINE, 9, reinterpret_cast<LPARAM>(buffer)), 0);
  EXPECT_EQ(SendMessage(v, VIEWTEXT_GETLINE, 0, 0), 0);
  EXPECT_EQ(SendMessage(v, VIEWTEXT_GETLINELENGTH, 9, 0), 0);
}

// A parent that answers the virtual mode's questions: 50 lines "row n" of at most 8 characters.
LRESULT virtualParent(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == VIEWTEXT_QUERYSIZE) {
    WORD* size = reinterpret_cast<WORD*>(lParam);
    size[0] = 8;
    size[1] = 50;
    return 1;
  }
  if (message == VIEWTEXT_GETLINEREQUEST) {
    auto* request = reinterpret_cast<VirtualLineRequest*>(lParam);
    std::string text = "row " + std::to_string(request->line) + " and more than fits";
    text.resize(8);
    memcpy(request->buffer, text.c_str(), text.size() + 1);
    return 1;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST_F(TextViewerTest, VirtualModeAsksTheParent) {
  WNDCLASS wc{};
  wc.lpfnWndProc = virtualParent;
  wc.lpszClassName = "VirtualTextParent";
  RegisterClass(&wc);
  HWND parent = CreateWindow("VirtualTextParent", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, 0, 0, 0, nullptr);
  HWND v = CreateWindow("KXViewText", "", WS_CHILD | WS_VISIBLE | kViewTextVirtual, 0, 0, 200, 5 * fixedLineHeight(), parent,
                        HMENU(3), 0, nullptr);
  ASSERT_NE(v, 0);
  EXPECT_EQ(SendMessage(v, VIEWTEXT_GETCOUNT, 0, 0), 50);
  char buffer[16];
  ASSERT_EQ(SendMessage(v, VIEWTEXT_GETLINE, 12, reinterpret_cast<LPARAM>(buffer)), 1);
  EXPECT_STREQ(buffer, "row 12 a");
  EXPECT_EQ(SendMessage(v, VIEWTEXT_FIND, kFindForward | kFindFromFirstLine, reinterpret_cast<LPARAM>("row 33")), 1);
  EXPECT_EQ(top(v), 33);
  EXPECT_EQ(SendMessage(v, VIEWTEXT_ADDLINE, 0, reinterpret_cast<LPARAM>("no")), 0);  // lines are the parent's
  DestroyWindow(parent);
}

TEST_F(TextViewerTest, Look) {
  MoveWindow(parent_, 0, 0, 340, 220, TRUE);
  HWND v = CreateWindow("KXViewText", "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL, 10, 10, 300, 170, parent_,
                        HMENU(4), 0, nullptr);
  add(v, "Monthly listing");
  add(v, "NO  NAME        AMOUNT");
  for (int i = 1; i <= 30; ++i) add(v, (i < 10 ? "0" : "") + std::to_string(i) + "  customer " + std::to_string(i * 7) + "    " + std::to_string(i * 113) + ".00 payable in full");
  ViewTextColors colours = {{0xFFFFFFFF, 0xFFFFFFFF, RGB(0, 0, 160), RGB(0, 120, 0), RGB(160, 0, 0), 0xFFFFFFFF, 0xFFFFFFFF}};
  SendMessage(v, VIEWTEXT_SETCOLORS, 0, reinterpret_cast<LPARAM>(&colours));
  SendMessage(v, VIEWTEXT_SETTITLELINES, 1, 0);
  SendMessage(v, VIEWTEXT_SETFIXEDLINES, 1, 0);
  SendMessage(v, VIEWTEXT_SETFROZENCOLUMNS, 4, 0);
  SendMessage(v, VIEWTEXT_RELAYOUT, 0, 0);
  PltPumpUntilIdle();
  SendMessage(v, WM_HSCROLL, SB_LINEDOWN, 0);
  SendMessage(v, WM_HSCROLL, SB_LINEDOWN, 0);
  SendMessage(v, VIEWTEXT_FIND, kFindForward | kFindFromFirstLine, reinterpret_cast<LPARAM>("791"));
  PltPumpUntilIdle();
  edit_test::expectGoldenWindow(parent_, "toolbox/viewers/tests/golden/text_viewer.png", 200);
}

}  // namespace
