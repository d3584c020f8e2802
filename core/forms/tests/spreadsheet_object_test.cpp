// The spreadsheet object on a form: its sheet window made from the object, the operations on its
// cells (contents text, titles, rows and columns, searches, colours), the object built-ins as
// compiled scripts call them, the saved sheet through the form file, and the sheet's notices
// turned into object events.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "compiled_script_support.h"
#include "forms/window/running_forms.h"
#include "forms/objects/spreadsheet_object.h"
#include "kernel/locked_block.h"
#include "kinds_test_support.h"
#include "model/form_file_link.h"
#include "model/form_file_writer.h"
#include "model/object_clipboard.h"
#include "model/object_properties.h"
#include "model/sheet_object.h"
#include "pltdll/sheet_exports.h"

using namespace plt::forms;

namespace plt::testing {
namespace {

// Drives one spreadsheet object through its sheet window, from direct calls on cells up to
// compiled scripts. SetUp adds the object to the record, creates the windows and keeps both the
// object's index and its window: cell functions take the window, while form functions take the
// index. The sheet starts at ten by ten, and many expected sizes follow from that. Further tests
// carry the sheet through a form file into a new window and turn its notices into posted form
// events. SheetScriptCases reuses the same fixture and evaluates one script expression per case.
class SheetObjectTest : public KindsTest {
 protected:
  void SetUp() override {
    KindsTest::SetUp();
    index_ = add(kKindSpreadsheet, "Sheet", RECT{10, 10, 390, 250});
    createWindows();
    sheet_ = windowOf(index_);
    ASSERT_NE(sheet_, 0);
  }
  // Rows and columns count from 1; row 0 holds the column titles.
  std::string cell(int row, int column) {
    char text[256];
    XTABLEGETDATA(sheet_, static_cast<int16_t>(row), static_cast<int16_t>(column), text, sizeof text);
    return text;
  }
  void fill(const char* text) {
    HGLOBAL block = NEWTEXTHANDLE(text);
    EXPECT_EQ(XTABLESETCONTENTS(sheet_, block), 1);
    // The sheet does not take over the block, so the caller frees it after the call.
    GlobalFree(block);
  }
  std::pair<int, int> size() {
    int16_t rows = 0, columns = 0;
    XTABLEGETSIZE(sheet_, &rows, &columns);
    return {rows, columns};
  }

  int index_ = -1;
  HWND sheet_ = 0;
};

TEST_F(SheetObjectTest, TheWindowIsATenByTenSheetMovingOnAfterAnEdit) {
  char name[32] = {};
  GetClassName(sheet_, name, sizeof name);
  EXPECT_STREQ(name, "KXSpreadSheet");
  EXPECT_EQ(size(), std::make_pair(10, 10));
  EXPECT_TRUE(SSGETBOOL(sheet_, 18));
  EXPECT_FALSE(SSGETBOOL(sheet_, 8));
  // Masking first demands these bits and leaves the other style bits free to vary.
  EXPECT_EQ(GetWindowLong(sheet_, GWL_STYLE) & 0x40010080, 0x40010080);  // child, tab stop, own bit
}

TEST_F(SheetObjectTest, CellsGrowTheSheetAndReadBackCut) {
  // Writing past the last row adds rows, from 10 to 12, and leaves the columns alone.
  EXPECT_TRUE(XTABLESETDATA(sheet_, 12, 3, "late"));
  EXPECT_EQ(size(), std::make_pair(12, 10));
  EXPECT_EQ(cell(12, 3), "late");
  CellTypeRecord wide{};
  SSSETCELLTYPE(sheet_, 1, 1, SSSETTYPEEDIT(sheet_, &wide, 0x80, 400, 0, 1));
  std::string longText(300, 'x');
  XTABLESETDATA(sheet_, 1, 1, longText.c_str());
  char buffer[256];
  // The marker in the last byte shows that the terminator is really written there.
  buffer[255] = '?';
  // Of the 300 characters 255 fit beside the terminator, and the result is the number copied, not
  // the cell's full length.
  EXPECT_EQ(XTABLEGETDATA(sheet_, 1, 1, buffer, 256), 255);
  EXPECT_EQ(buffer[255], '\0');
  XTABLESETDATA(sheet_, 0, 2, "Title");
  EXPECT_EQ(cell(0, 2), "Title");
}

TEST_F(SheetObjectTest, ContentsFillTheSheetOrTheSelectedBlock) {
  fill("a\tb\r\nc\td\r\n");
  // The row count follows the text, down from ten to two, while the ten columns stay.
  EXPECT_EQ(size(), std::make_pair(2, 10));
  EXPECT_EQ(cell(1, 1) + cell(1, 2) + cell(2, 1) + cell(2, 2), "abcd");
  HGLOBAL contents = XTABLEGETCONTENTS(sheet_);
  // All ten columns are written out, so each row has nine tabs even where the cells are empty.
  EXPECT_EQ(std::string(platform::LockedBlock<const char>(contents).get()),
            "a\tb\t\t\t\t\t\t\t\t\r\nc\td\t\t\t\t\t\t\t\t\r\n");
  GlobalFree(contents);
  // Cells beyond the text's columns are cleared; a row mark colours the row.
  XTABLESETDATA(sheet_, 1, 5, "old");
  // The escape ends before the m, which is no hex digit, so the mark is one byte. It does not
  // become part of the cell's text.
  fill("\x03marked\tx\r\n");
  EXPECT_EQ(cell(1, 5), "");
  EXPECT_EQ(cell(1, 1), "marked");
  COLORREF back = 0, text = 0;
  // Column 4 lies beyond the text's two columns, so this shows that the mark colours the whole
  // row.
  SSGETCOLOR(sheet_, 4, 1, &back, &text);
  EXPECT_EQ(back, 0x00C0C0C0u);
  EXPECT_EQ(text, 0x00800000u);
  // A 2 x 2 block takes only its four cells of a 3 x 3 text; the sheet keeps its size.
  SSSETMAXROWS(sheet_, 10);
  EXPECT_TRUE(XTABLESELECTBLOCKW(sheet_, 2, 2, 3, 3));
  fill("1\t2\t3\r\n4\t5\t6\r\n7\t8\t9\r\n");
  // The block receives 1, 2, 4 and 5; the last two cells lie just outside it and stay empty, so 3
  // and 7 are dropped.
  EXPECT_EQ(cell(2, 2) + cell(2, 3) + cell(3, 2) + cell(3, 3) + cell(4, 2) + cell(2, 4), "1245");
  EXPECT_EQ(size(), std::make_pair(10, 10));
  // The caller's text is never written to; handle 0 clears every cell.
  const char* source = "p\tq\r\n";
  HGLOBAL block = NEWTEXTHANDLE(source);
  // With the block still selected, the text would go into it instead of filling the sheet.
  SSDESELECTBLOCK(sheet_);
  XTABLESETCONTENTS(sheet_, block);
  EXPECT_STREQ(platform::LockedBlock<const char>(block).get(), source);
  GlobalFree(block);
  // Clearing with handle 0 answers 0 although it does its work, so this 0 is no sign of failure.
  EXPECT_EQ(XTABLESETCONTENTS(sheet_, 0), 0);
  EXPECT_EQ(cell(1, 1), "");
}

TEST_F(SheetObjectTest, PastedTextFillsTheSheet) {
  HGLOBAL text = NEWTEXTHANDLE("p\tq\r\nr\ts\r\n");
  ASSERT_TRUE(OpenClipboard(window_));
  EmptyClipboard();
  // The clipboard owns the block from here on, so the test must not free it.
  SetClipboardData(CF_TEXT, text);
  CloseClipboard();
  EXPECT_EQ(PASTEINTOOBJECT(window_, record(), index_), 1);
  EXPECT_EQ(cell(1, 1), "p");
  EXPECT_EQ(cell(2, 2), "s");
  EXPECT_EQ(size().first, 2);
}

TEST_F(SheetObjectTest, TitlesStopAtAnEmptyField) {
  // Trailing blanks are trimmed from a title. The empty third field ends the list, so Zip is
  // ignored and two columns remain.
  HGLOBAL titles = NEWTEXTHANDLE("Name  \tCity\t\tZip");
  EXPECT_EQ(XTABLESETTITLES(sheet_, titles), 1);
  GlobalFree(titles);
  EXPECT_EQ(size().second, 2);
  EXPECT_EQ(cell(0, 1), "Name");
  // The search ignores case and answers the column of the match.
  EXPECT_EQ(XTABLESCANROW(sheet_, 0, 1, "city"), 2);
  EXPECT_EQ(XTABLESETTITLES(sheet_, 0), 0);
}

TEST_F(SheetObjectTest, RowsAndColumnsHaveTheirLimits) {
  SSSETMAXCOLS(sheet_, 500);
  // At 500 columns an insert is refused and the size stays as it was.
  EXPECT_FALSE(XTABLEINSCOL(sheet_, 2));
  EXPECT_EQ(size().second, 500);
  SSSETMAXCOLS(sheet_, 10);
  // Text in the last column shows that an insert shifts cells: it moves from column 10 to 11.
  XTABLESETDATA(sheet_, 1, 10, "last");
  EXPECT_TRUE(XTABLEINSCOL(sheet_, 2));
  EXPECT_EQ(size().second, 11);
  EXPECT_EQ(cell(1, 11), "last");
  SSSETMAXROWS(sheet_, 1);
  // The only remaining row cannot be deleted.
  EXPECT_FALSE(XTABLEDELROW(sheet_, 1));
  EXPECT_EQ(XTABLESCANCOL(sheet_, 0, 3, "x"), 0);
  EXPECT_EQ(XTABLESCANROW(sheet_, -1, 1, "x"), 0);
}

TEST_F(SheetObjectTest, ColoursGoToTheBlockOrTheActiveCell) {
  COLORREF before = 0, text = 0;
  SSGETCOLOR(sheet_, 1, 1, &before, &text);
  EXPECT_EQ(XTABLESETBKCOLOR(sheet_, 0xFF000000), before);  // the system default changes nothing
  // No block is selected yet, so the colour goes to the active cell.
  EXPECT_EQ(SETOBJECTFILLCOLORWINDOW(window_, index_, 0x000000FF), 0x000000FFu);
  XTABLESELECTBLOCKW(sheet_, 2, 2, 3, 3);
  XTABLESETTEXTCOLOR(sheet_, 0x0000FF00);
  COLORREF back = 0;
  SSGETCOLOR(sheet_, 3, 3, &back, &text);
  EXPECT_EQ(text, 0x0000FF00u);
  // The cell just outside the block must not have taken the colour.
  SSGETCOLOR(sheet_, 4, 4, &back, &text);
  EXPECT_NE(text, 0x0000FF00u);
}

TEST_F(SheetObjectTest, TheSavedSheetComesBackFromTheFormFile) {
  XTABLESETDATA(sheet_, 3, 4, "kept");
  // A title is saved as well, to show that row 0 survives the file along with the ordinary cells.
  XTABLESETDATA(sheet_, 0, 1, "Head");
  // The process id keeps test runs at the same time from sharing a file.
  std::filesystem::path file = std::filesystem::temp_directory_path() / ("sheet_object_" + std::to_string(getpid()) + ".plt");
  char name[260];
  std::snprintf(name, sizeof name, "Z:%s", file.c_str());
  ASSERT_EQ(writeFormFile(record(), name, false), 1);
  HGLOBAL loaded = READFORMFILE(name, 0);
  // Removed before the assertion, so a failed read leaves no file behind.
  std::filesystem::remove(file);
  ASSERT_NE(loaded, 0);
  HGLOBAL saved;
  {
    FormView form(loaded);
    // After loading, the saved sheet waits in the object's data until a window is created for it.
    saved = form.object(index_).data();
  }
  ASSERT_NE(saved, 0);
  // The old window goes first, then the record it belonged to. Only then is the loaded record
  // attached, so that createWindows builds the sheet from it.
  DestroyWindow(sheet_);
  PLRELEASEPLTSTRUCT(record());
  SetWindowWord(window_, kFormWindowWordRecord, loaded);
  createWindows();
  sheet_ = windowOf(index_);
  ASSERT_NE(sheet_, 0);
  EXPECT_EQ(cell(3, 4), "kept");
  EXPECT_EQ(cell(0, 1), "Head");
  FormView form(record());
  EXPECT_EQ(form.object(index_).data(), 0);  // consumed by the window
}

TEST_F(SheetObjectTest, NoticesPostTheObjectsEvents) {
  struct Case {
    UINT notice;
    WORD bit;
  } cases[] = {{1290, kEventClick}, {1281, kEventDoubleClick}, {1288, kEventChanged}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notice);
    {
      FormView form(record());
      // An event is posted only if its bit is in the object's mask, so each case enables just its
      // own bit.
      form.object(index_).setEventMask(c.bit);
    }
    WORD id = static_cast<WORD>(GetWindowWord(sheet_, GWW_ID));
    EXPECT_TRUE(postSpreadsheetNoticeEvent(window_, c.notice, id));
    MSG message;
    // Equal lower and upper limits pick out this message alone, and removing it leaves nothing for
    // the second check below to find.
    ASSERT_TRUE(PeekMessage(&message, window_, kMsgFormEvent, kMsgFormEvent, PM_REMOVE));
    // The message carries the object's index, although the notice came with the window's id.
    EXPECT_EQ(message.wParam, static_cast<WPARAM>(index_));
    EXPECT_EQ(message.lParam, c.bit);
    {
      FormView form(record());
      form.object(index_).setEventMask(0);
    }
    // With an empty mask the notice still counts as handled, but nothing is posted. An unknown
    // notice answers false instead.
    EXPECT_TRUE(postSpreadsheetNoticeEvent(window_, c.notice, id));
    EXPECT_FALSE(PeekMessage(&message, window_, kMsgFormEvent, kMsgFormEvent, PM_REMOVE));
  }
  EXPECT_FALSE(postSpreadsheetNoticeEvent(window_, 1282, 0));
}

struct ScriptCase {
  const char* name;
  const char* expression;
  const char* expected;
};
void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.name << ": " << c.expression; }

class SheetScriptCases : public SheetObjectTest, public ::testing::WithParamInterface<ScriptCase> {
 protected:
  CompiledScripts scripts_;
};

TEST_P(SheetScriptCases, AnswerAsTheSheetHolds) {
  // Every case starts from two filled rows and ten columns, on which the expected strings depend.
  fill("a\tb\r\nc\td\r\n");
  EXPECT_EQ(scripts_.evaluate(window_, GetParam().expression), GetParam().expected);
}

// Results are joined without separators unless the expression adds one. In Lines, adding gives 1,
// inserting gives 1 and the count is 4; z is now row 1, f has moved down to row 4, deleting gives
// 1 and a is first again: "114zf1a". In Blocks a corner is packed with its second number in the
// high word: 2 * 65536 + 1 = 131073 and 4 * 65536 + 3 = 262147.
const ScriptCase kScriptCases[] = {
    {"Cells", R"(GetText$("Sheet", 1, 2) + GetText$("Sheet", 2, 1) + STR$(SetText("Sheet", "X", 5, 3)) + GetText$("Sheet", 5, 3))", "bc1X"},
    {"Counts", R"(STR$(GetNbRow("Sheet")) + ";" + STR$(GetNbCol("Sheet")))", "2;10"},
    {"CurrentCell", R"(STR$(SetCurPos("Sheet", 2, 2)) + STR$(GetCurRow("Sheet")) + STR$(GetCurCol("Sheet")) + GetCurText$("Sheet"))", "122d"},
    {"Lines", R"(STR$(AddLine("Sheet", "e" + CHR$(9) + "f")) + STR$(InsertLine("Sheet", "z", 1)) + STR$(GetNbRow("Sheet")) + GetText$("Sheet", 1, 1) + GetText$("Sheet", 4, 2) + STR$(DeleteLine("Sheet", 1)) + GetText$("Sheet", 1, 1))", "114zf1a"},
    {"Columns", R"(STR$(AddCol("Sheet", "Last")) + GetText$("Sheet", 0, 11) + STR$(DeleteCol("Sheet", 11)) + STR$(GetNbCol("Sheet")))", "1Last110"},
    {"Searches", R"(STR$(ScanRow("Sheet", "D", 2, 1)) + STR$(ScanCol("Sheet", "c", 1, 1)) + STR$(ScanCol("Sheet", "q", 1, 1)))", "220"},
    {"Sizes", R"(STR$(SetColWidth("Sheet", 2, 90) > 0) + STR$(GetColWidth("Sheet", 2)) + ";" + STR$(SetRowHeight("Sheet", 1, 30) > 0) + STR$(GetRowHeight("Sheet", 1)))", "190;130"},
    {"Blocks", R"(STR$(XTableSelectBlock("Sheet", 1, 2, 3, 4)) + ";" + STR$(XTableGetSelectUpper("Sheet", 0, 0)) + ";" + STR$(XTableGetSelectLower("Sheet", 0, 0)))", "1;131073;262147"},
};

INSTANTIATE_TEST_SUITE_P(Builtins, SheetScriptCases, ::testing::ValuesIn(kScriptCases),
                         [](const ::testing::TestParamInfo<ScriptCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace plt::testing
