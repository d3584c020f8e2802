// The sheet window driven by injected mouse and keys: clicks, header selections, drag selection,
// the right button, and in-cell editing of each cell type (open, type, Enter, Escape, formulas,
// the keys an editor hands on).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "gdi/testing.h"

#include "window_fixture.h"

namespace sheet::testing {
namespace {

// The number that stands for a header in 1290 notifications and in SSGETCELLFROMPIXEL. Selection
// blocks use 0 for it instead, and SHEETCELLRECT translates that 0 to this number.
constexpr SHORT kHeader = -32767;

class SheetInputTest : public SheetWindowTest {
 protected:
  void SetUp() override {
    SheetWindowTest::SetUp();
    ASSERT_NE(open(), 0);
  }
  // The client point can be injected as a screen point because the parent is a borderless popup at
  // (0,0) and the sheet sits at the parent's (0,0).
  void click(int col, int row) {
    POINT p = centre(col, row);
    PltTestClick(p.x, p.y);
    PltPumpUntilIdle();
  }
  // Both clicks are injected at the same point before the queue is pumped and without advancing
  // the test clock, so the second one counts as a double click.
  void doubleClick(int col, int row) {
    POINT p = centre(col, row);
    PltTestClick(p.x, p.y);
    PltTestClick(p.x, p.y);
    PltPumpUntilIdle();
  }
  // The selected block as "col,row-col,row", or "none" when nothing is selected. A 0 is the header
  // and -1 stands for the whole extent, so row 3 selected as a whole reads "0,3--1,3": from (0,3)
  // to (-1,3).
  std::string block() {
    POINT first{}, last{};
    if (!SSGETSELECTBLOCK(sheet_, &first, &last)) return "none";
    return std::to_string(first.x) + "," + std::to_string(first.y) + "-" + std::to_string(last.x) + "," +
           std::to_string(last.y);
  }
  // Looks through the log since it was last cleared, so a test that checks a single step clears
  // the log before it.
  bool has(UINT message) const { return last(message) != nullptr; }
  void type(const char* text) {
    PltTestType(text);
    PltPumpUntilIdle();
  }
};

TEST_F(SheetInputTest, AClickMakesTheCellActiveAndIsReported) {
  click(3, 4);
  EXPECT_EQ(active(), "3,4");
  ASSERT_NE(last(1290), nullptr);
  // The column is in the low word and the row in the high word.
  EXPECT_EQ(last(1290)->lParam, MAKELPARAM(3, 4));
  // 1289 is sent before the active cell moves, and a non-zero answer to it stops the move.
  EXPECT_TRUE(has(1289));
  // A receiver refusing the move keeps the old cell.
  answer = [](UINT message, WPARAM, LPARAM) -> LRESULT { return message == 1289 ? 1 : 0; };
  click(5, 6);
  EXPECT_EQ(active(), "3,4");
}

TEST_F(SheetInputTest, HeaderClicksSelectRowsColumnsOrTheSheet) {
  // The expected active cell is the first data cell of the selection: (1,3) for row 3, (2,1) for
  // column 2 and (1,1) for the whole sheet.
  struct Case {
    int col, row;
    const char* block;
    const char* active;
  } cases[] = {{0, 3, "0,3--1,3", "1,3"}, {2, 0, "2,0-2,-1", "2,1"}, {0, 0, "0,0--1,-1", "1,1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.col) + "," + std::to_string(c.row));
    log.clear();
    click(c.col, c.row);
    EXPECT_EQ(block(), c.block);
    EXPECT_EQ(active(), c.active);
    ASSERT_NE(last(1290), nullptr);
    EXPECT_EQ(last(1290)->lParam, MAKELPARAM(c.col == 0 ? kHeader : c.col, c.row == 0 ? kHeader : c.row));
  }
  // Without selection options a header click selects nothing but is still reported.
  record().selBlockOptions = 0;
  // Moves the active cell away from (1,1), where the loop left it, and drops the old selection, so
  // the header click can be seen to change neither.
  click(4, 4);
  log.clear();
  click(0, 2);
  EXPECT_EQ(block(), "none");
  EXPECT_EQ(active(), "4,4");
  EXPECT_TRUE(has(1290));
}

TEST_F(SheetInputTest, DraggingExtendsTheBlock) {
  mouseDrag(centre(2, 2), centre(4, 5));
  EXPECT_EQ(block(), "2,2-4,5");
  // The active cell stays where the drag began and serves as the anchor for the Shift click below.
  EXPECT_EQ(active(), "2,2");
  EXPECT_EQ(messages().find("0x36") != std::string::npos, true);
  // The mouse capture taken for the drag must be given back on release.
  EXPECT_EQ(GetCapture(), 0);
  // Shift and a click extend it from the active cell.
  POINT shifted = centre(3, 3);
  PltTestKey(VK_SHIFT, TRUE);
  PltTestClick(shifted.x, shifted.y);
  PltPumpUntilIdle();
  PltTestKey(VK_SHIFT, FALSE);
  PltPumpUntilIdle();
  // The block is rebuilt from the anchor (2,2), so a click inside the old block makes it smaller,
  // from "2,2-4,5" to "2,2-3,3".
  EXPECT_EQ(block(), "2,2-3,3");
}

TEST_F(SheetInputTest, ThePointerZoneChoosesTheCursor) {
  // The sheet puts the cursor for the zone under the pointer into its window class, so it is read
  // from there once the move has been handled.
  auto cursorAt = [&](int x, int y) {
    PltTestMouse(PLT_MOUSE_MOVE, x, y);
    PltPumpUntilIdle();
    return static_cast<HCURSOR>(GetClassWord(sheet_, GCW_HCURSOR));
  };
  HCURSOR cross = LoadCursor(0, IDC_CROSS), arrow = LoadCursor(0, IDC_ARROW), wait = LoadCursor(0, IDC_WAIT);
  // With three columns there is free space to the right of column 3, which the kind 16 case points
  // at.
  SSSETMAXCOLS(sheet_, 3);
  SSSETLOCK(sheet_, 3, 3, TRUE);
  SSSETCURSOR(sheet_, 32, static_cast<SHORT>(wait));
  // Passing -1 instead of a cursor handle leaves the column header with the arrow.
  SSSETCURSOR(sheet_, 64, -1);
  CellTypeRecord button{};
  SSSETTYPEBUTTON(sheet_, &button, 0, "Go", nullptr, 0, nullptr, 0, 0, 2, nullptr);
  SSSETCELLTYPE(sheet_, 2, 4, &button);
  // Taken after the column limit is set, as the points below depend on the layout. In this test
  // the local "last" hides the fixture's last().
  RECT header = SHEETCELLRECT(1, 0), rowHeader = SHEETCELLRECT(0, 1), last = SHEETCELLRECT(3, 2);
  struct Case {
    const char* where;
    POINT at;
    HCURSOR cursor;
  } cases[] = {
      {"a data cell", centre(2, 2), cross},
      {"a column border in the header row", {header.right, static_cast<int16_t>((header.top + header.bottom) / 2)},
       LoadCursor(0, IDC_SIZEWE)},
      {"a row border in the header column", {static_cast<int16_t>((rowHeader.left + rowHeader.right) / 2), rowHeader.bottom},
       LoadCursor(0, IDC_SIZENS)},
      {"a column header (kind 64)", centre(2, 0), arrow},
      {"a locked cell (kind 32)", centre(3, 3), wait},
      {"a button cell (kind 8)", centre(2, 4), arrow},
      {"past the last column (kind 16)", {static_cast<int16_t>(last.right + 20), static_cast<int16_t>(last.top + 3)}, arrow},
  };
  for (const Case& c : cases) EXPECT_EQ(cursorAt(c.at.x, c.at.y), c.cursor) << c.where;
  // Set after the loop because the loop expects the cross over the same cell (2,2).
  SSSETOPERATIONMODE(sheet_, 1);
  EXPECT_EQ(cursorAt(centre(2, 2).x, centre(2, 2).y), arrow) << "read-only mode";
}

// The focus leaving hides the active-cell frame (a list of rows keeps its row shown) and tells
// the owner with 0x34, coming back shows it again with 0x33: the picture is as before.
TEST_F(SheetInputTest, TheFocusComesAndGoesWithTheHighlight) {
  // Placed at x 420, beyond the 400 pixel wide sheet, so the button does not appear in the
  // compared pictures.
  HWND other = CreateWindow("BUTTON", "Other", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 420, 10, 80, 24, parent_, 0, 0, nullptr);
  ASSERT_NE(other, 0);
  std::string dir = std::filesystem::temp_directory_path();
  std::string before = dir + "/focus_before.png", away = dir + "/focus_away.png", back = dir + "/focus_back.png";
  for (SHORT mode : {0, 3}) {
    SSSETOPERATIONMODE(sheet_, mode);
    // Each round starts with the focus on the sheet, and the log is cleared after that, so it
    // holds just the loss and the return of the focus.
    SetFocus(sheet_);
    PltPumpUntilIdle();
    ASSERT_TRUE(PltWriteWindowPNG(sheet_, before.c_str()));
    log.clear();
    SetFocus(other);
    PltPumpUntilIdle();
    ASSERT_TRUE(PltWriteWindowPNG(sheet_, away.c_str()));
    SetFocus(sheet_);
    PltPumpUntilIdle();
    ASSERT_TRUE(PltWriteWindowPNG(sheet_, back.c_str()));
    // The whole log is compared, so an additional notification in either direction fails the test.
    EXPECT_EQ(messages(), "0x34 0x33") << "mode " << mode;
    // A result of 0 means equal pictures. Mode 0 must differ once the frame is hidden, while mode
    // 3 must look the same without the focus.
    if (mode == 0) EXPECT_GT(PltCompareImages(before.c_str(), away.c_str()), 0) << "the frame goes with the focus";
    else EXPECT_EQ(PltCompareImages(before.c_str(), away.c_str()), 0) << "the list keeps its row shown";
    EXPECT_EQ(PltCompareImages(before.c_str(), back.c_str()), 0) << "mode " << mode;
  }
  for (const std::string& file : {before, away, back}) std::filesystem::remove(file);
  DestroyWindow(other);
}

TEST_F(SheetInputTest, WithOption20ClearTheFirstClickOnlyGivesTheFocus) {
  HWND other = CreateWindow("BUTTON", "Other", WS_CHILD | WS_VISIBLE, 420, 10, 80, 24, parent_, 0, 0, nullptr);
  SSSETBOOL(sheet_, 20, FALSE);
  SetFocus(other);
  PltPumpUntilIdle();
  // The sheet does not have the focus here, so this click is used up by bringing it and the active
  // cell stays at (1,1). The same click repeated then moves it.
  click(3, 3);
  EXPECT_EQ(GetFocus(), sheet_);
  EXPECT_EQ(active(), "1,1");
  click(3, 3);
  EXPECT_EQ(active(), "3,3");
  // With the option set the click that brings the focus acts too.
  SSSETBOOL(sheet_, 20, TRUE);
  SetFocus(other);
  PltPumpUntilIdle();
  click(4, 5);
  EXPECT_EQ(active(), "4,5");
  DestroyWindow(other);
}

TEST_F(SheetInputTest, EditorsAskingForColoursGetTheirCellsColours) {
  SSSETCOLOR(sheet_, 2, 2, RGB(255, 255, 192), RGB(128, 0, 0));
  CellTypeRecord raised{};
  SSSETTYPESTATICTEXT(sheet_, &raised, 0x80);
  SSSETCELLTYPE(sheet_, 3, 3, &raised);
  // A memory DC on which no cell has been drawn: the colours read back from it are those set in
  // answer to WM_CTLCOLOR.
  HDC dc = CreateCompatibleDC(0);
  struct Case {
    const char* what;
    int col, row;  // internal
    WORD kind;
    COLORREF back;
  } cases[] = {
      {"an edited cell", 2, 2, CTLCOLOR_EDIT, RGB(255, 255, 192)},
      {"a raised static text", 3, 3, CTLCOLOR_EDIT, GetSysColor(COLOR_BTNFACE)},
      {"a scroll bar", 2, 2, CTLCOLOR_SCROLLBAR, GetSysColor(COLOR_SCROLLBAR)},
  };
  for (const Case& c : cases) {
    // The sheet takes the cell whose colours it hands out from these two fields. Setting them
    // directly stands in for opening an editor on that cell.
    record().lastTypeCol = static_cast<int16_t>(c.col);
    record().lastTypeRow = static_cast<int16_t>(c.row);
    // The answer is the background brush, so it must not be 0. The scroll bar case gets the system
    // colour although cell (2,2) has a background of its own.
    EXPECT_NE(SendMessage(sheet_, WM_CTLCOLOR, static_cast<WPARAM>(dc), MAKELPARAM(sheet_, c.kind)), 0) << c.what;
    EXPECT_EQ(GetBkColor(dc), c.back) << c.what;
  }
  // The loop ended with the scroll bar kind, so the edit kind is asked for again before the text
  // colour is read.
  record().lastTypeCol = record().lastTypeRow = 2;
  SendMessage(sheet_, WM_CTLCOLOR, static_cast<WPARAM>(dc), MAKELPARAM(sheet_, CTLCOLOR_EDIT));
  EXPECT_EQ(GetTextColor(dc), RGB(128, 0, 0));
  DeleteDC(dc);
}

TEST_F(SheetInputTest, TheRightButtonIsReportedOverCellsOnly) {
  POINT p = centre(2, 3);
  PltTestMouse(PLT_MOUSE_RDOWN, p.x, p.y);
  PltTestMouse(PLT_MOUSE_RUP, p.x, p.y);
  PltPumpUntilIdle();
  ASSERT_NE(last(1293), nullptr);
  int count = 0;
  for (const Received& r : log) count += r.message == 1293;
  // The press and the release are reported with one 1293 each.
  EXPECT_EQ(count, 2);
  // A release without a press on the sheet says nothing.
  log.clear();
  PltTestMouse(PLT_MOUSE_RUP, p.x, p.y);
  PltPumpUntilIdle();
  EXPECT_FALSE(has(1293));
  SHORT col = 0, row = 0;
  // The centre of row 2's header: the column comes back as the header number, the row as an
  // ordinary 2.
  POINT header = centre(0, 2);
  EXPECT_TRUE(SSGETCELLFROMPIXEL(sheet_, &col, &row, static_cast<SHORT>(header.x), static_cast<SHORT>(header.y)));
  EXPECT_EQ(col, kHeader);
  EXPECT_EQ(row, 2);
}

TEST_F(SheetInputTest, TypingOpensTheEditorAndEnterStores) {
  SSSETDATA(sheet_, 1, 1, "ab");
  type("c");
  EXPECT_TRUE(SSGETEDITMODE(sheet_));
  EXPECT_EQ(data(1, 1), "abc");  // the caret went to the end of the old text
  key(VK_RETURN);
  EXPECT_FALSE(SSGETEDITMODE(sheet_));
  EXPECT_EQ(data(1, 1), "abc");
  std::string seen = messages();
  // The positions in the message text show the order: 1282 from opening the editor comes before
  // 1288 from closing it.
  EXPECT_LT(seen.find("1282"), seen.find("1288"));
  ASSERT_NE(last(1283), nullptr);
  // wParam tells how the edit ended: 1 after Enter stored the text, 0 after Escape dropped it.
  EXPECT_EQ(last(1283)->wParam, 1u);
  // The focus was in the editor and must return to the sheet, or the next keys would not reach it.
  EXPECT_EQ(GetFocus(), sheet_);
}

TEST_F(SheetInputTest, EscapeKeepsTheOldText) {
  SSSETDATA(sheet_, 2, 2, "old");
  click(2, 2);
  type("new");
  // Drops what opening and typing logged, leaving just the messages of the Escape key.
  log.clear();
  key(VK_ESCAPE);
  EXPECT_FALSE(SSGETEDITMODE(sheet_));
  EXPECT_EQ(data(2, 2), "old");
  // 1291 comes first because it offers the key to the owner before it acts; 1288 and 1283 follow
  // from the closing.
  EXPECT_EQ(messages(), "1291 1288 1283");
  EXPECT_EQ(last(1283)->wParam, 0u);
  // An owner eating Escape keeps the editor open.
  type("x");
  // 1291 carries the key in the low word of lParam. Other keys and messages get 0 and go on as
  // usual.
  answer = [](UINT message, WPARAM, LPARAM lParam) -> LRESULT {
    return message == 1291 && LOWORD(lParam) == VK_ESCAPE ? 1 : 0;
  };
  key(VK_ESCAPE);
  EXPECT_TRUE(SSGETEDITMODE(sheet_));
}

TEST_F(SheetInputTest, ADoubleClickOpensTheEditorUnlessRefused) {
  SSSETDATA(sheet_, 3, 2, "text");
  doubleClick(3, 2);
  EXPECT_TRUE(has(1281));
  EXPECT_TRUE(SSGETEDITMODE(sheet_));
  // Closes the editor, so the refused double click starts from a sheet that is not being edited.
  key(VK_RETURN);
  answer = [](UINT message, WPARAM, LPARAM) -> LRESULT { return message == 1281 ? 1 : 0; };
  doubleClick(3, 2);
  EXPECT_FALSE(SSGETEDITMODE(sheet_));
  // Enter on the sheet asks for editing as a double click does.
  answer = nullptr;
  // With no answer function the parent returns 0 again and 1281 is no longer refused. Clearing the
  // log removes the earlier 1281, so the one found below comes from Enter.
  log.clear();
  key(VK_RETURN);
  EXPECT_TRUE(has(1281));
  EXPECT_TRUE(SSGETEDITMODE(sheet_));
}

TEST_F(SheetInputTest, LockedCellsAndCellsPastTheDataOpenNothing) {
  // The lock on a cell takes effect while option 0 is on. Typing is then refused and reported with
  // 1284.
  SSSETBOOL(sheet_, 0, TRUE);
  SSSETLOCK(sheet_, 1, 1, TRUE);
  type("x");
  EXPECT_FALSE(SSGETEDITMODE(sheet_));
  EXPECT_TRUE(has(1284));
  // Switched off again so that the second half tests the data limit alone.
  SSSETBOOL(sheet_, 0, FALSE);
  SSSETBOOL(sheet_, 1, TRUE);  // keep inside the data rows
  // No cell holds data, so row 5 lies past the data rows.
  SSSETACTIVECELL(sheet_, 1, 5);
  log.clear();
  type("x");
  EXPECT_FALSE(SSGETEDITMODE(sheet_));
  // The key is offered first with 1291, then the refusal is reported with 1285.
  EXPECT_EQ(messages(), "1291 1285");
}

// Each cell type through its editor: the text typed and what the cell stores after Enter.
struct TypeCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture anything and get the
  // sheet as their argument.
  void (*setUp)(HWND sheet);
  const char* typed;
  const char* stored;
};
void PrintTo(const TypeCase& c, std::ostream* os) { *os << c.name; }

class SheetTypeEditTest : public SheetInputTest, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(SheetTypeEditTest, StoresWhatTheEditorGives) {
  // The type must be in the cell before the first key, since that key opens the editor belonging
  // to the type. No cell is clicked: (1,1) is active from the start.
  GetParam().setUp(sheet_);
  type(GetParam().typed);
  EXPECT_TRUE(SSGETEDITMODE(sheet_));
  key(VK_RETURN);
  EXPECT_FALSE(SSGETEDITMODE(sheet_));
  EXPECT_EQ(data(1, 1), GetParam().stored);
}

const TypeCase kTypeCases[] = {
    {"UpperCaseEdit",
     [](HWND h) {
       CellTypeRecord t{};
       SSSETCELLTYPE(h, 1, 1, SSSETTYPEEDIT(h, &t, 0x80, 20, 0, 2));
     },
     "abc", "ABC"},
    {"DigitsOnlyEdit",
     [](HWND h) {
       CellTypeRecord t{};
       // Character set 3 refuses the "a" without ending the edit, so "1a2" leaves "12".
       SSSETCELLTYPE(h, 1, 1, SSSETTYPEEDIT(h, &t, 0x80, 20, 3, 1));
     },
     "1a2", "12"},
    {"Integer",
     [](HWND h) {
       CellTypeRecord t{};
       SSSETCELLTYPE(h, 1, 1, SSSETTYPEINTEGER(h, &t, 0, 9999));
     },
     "42", "42"},
    {"FloatWithTwoDecimals",
     [](HWND h) {
       CellTypeRecord t{};
       // The 2 is the number of decimals, and the stored text is filled up to it: "12.5" becomes
       // "12.50".
       SSSETCELLTYPE(h, 1, 1, SSSETTYPEFLOAT(h, &t, 0, 5, 2, 0, 99999));
     },
     "12.5", "12.50"},
    {"FloatWithoutDecimalsTakesNoPoint",
     [](HWND h) {
       CellTypeRecord t{};
       // With 0 decimals the point is dropped as it is typed and the digits close up to "396"; the
       // input is not rounded to 4.
       SSSETCELLTYPE(h, 1, 1, SSSETTYPEFLOAT(h, &t, 0, 5, 0, 0, 99999));
     },
     "3.96", "396"},
};

INSTANTIATE_TEST_SUITE_P(Types, SheetTypeEditTest, ::testing::ValuesIn(kTypeCases),
                         [](const ::testing::TestParamInfo<TypeCase>& info) { return std::string(info.param.name); });

TEST_F(SheetInputTest, AFormulaIsTypedIntoANumberCell) {
  CellTypeRecord t{};
  // Covers columns 1 and 2 of row 1, so both the formula cell and B1, which it refers to, are
  // number cells.
  SSSETCELLTYPERANGE(sheet_, 1, 1, 2, 1, SSSETTYPEFLOAT(sheet_, &t, 0, 5, 2, -99999, 99999));
  SSSETFLOAT(sheet_, 2, 1, 1.5);
  SSSETBOOL(sheet_, 12, TRUE);
  type("=B1+1");
  key(VK_RETURN);
  char formula[64] = {};
  // The cell keeps the formula text next to its result: SSGETFORMULA returns "=B1+1" as typed,
  // SSGETFLOAT the computed 1.5 + 1 = 2.5.
  SSGETFORMULA(sheet_, 1, 1, formula);
  EXPECT_STREQ(formula, "=B1+1");
  EXPECT_NE(messages().find("0x38"), std::string::npos);
  double value = 0;
  SSGETFLOAT(sheet_, 1, 1, &value);
  EXPECT_DOUBLE_EQ(value, 2.5);
}

TEST_F(SheetInputTest, ACheckBoxCellTogglesOnAClick) {
  CellTypeRecord t{};
  SSSETCELLTYPE(sheet_, 2, 2, SSSETTYPECHECKBOX(sheet_, &t, 0, "Yes"));
  // A single click both reaches the cell and toggles it, from empty to "1"; no Enter is needed to
  // store it.
  click(2, 2);
  EXPECT_EQ(data(2, 2), "1");
  EXPECT_NE(messages().find("0x3B"), std::string::npos);
}

TEST_F(SheetInputTest, TabInAnEditorMovesOnOrHandsTheFocusOn) {
  // With option 18 on, Tab stores the text and moves one column right, so the second edit below
  // takes place in (2,1).
  SSSETBOOL(sheet_, 18, TRUE);
  type("a");
  key(VK_TAB);
  EXPECT_EQ(data(1, 1), "a");
  EXPECT_EQ(active(), "2,1");
  SSSETBOOL(sheet_, 18, FALSE);
  type("b");
  log.clear();
  key(VK_TAB);
  // With the option off the sheet asks its parent for the next control. The test parent logs the
  // request and answers 0 without moving the focus, so the message is what can be checked.
  EXPECT_TRUE(has(WM_NEXTDLGCTL));
}

TEST_F(SheetInputTest, LeavingTheEditorDuringANotificationFailsAndKeepsItOpen) {
  type("z");
  ASSERT_TRUE(SSGETEDITMODE(sheet_));
  // Set by hand to put the sheet in the state it has while a notification is being handled.
  record().notifyDepth = 1;
  EXPECT_FALSE(leaveEdit(record(), 0));
  EXPECT_TRUE(SSGETEDITMODE(sheet_));
  // Must go back to 0 before the second try, as leaveEdit fails for as long as the depth is set.
  // After that the same call closes the editor and keeps "z".
  record().notifyDepth = 0;
  EXPECT_TRUE(leaveEdit(record(), 0));
  EXPECT_EQ(data(1, 1), "z");
}

}  // namespace
}  // namespace sheet::testing
