// The example's spreadsheet form end to end. Headless: the main form's "Spreadsheet" button opens
// it, Fill's script gives the budget sheet its titles and rows, Total adds up both quarters into
// the row below, Chart draws both quarters of the sheet's items as bars into the picture object
// below the sheet (their areas in the ratio of the quarters' sums), a click on a cell runs the
// sheet's script with that cell, and a cell typed into reports its change; Row edit switches to
// editing whole rows, whose notices the form's script shows; pictures of the form are written
// beside the example (sheet_form.png, sheet_form_rows.png).
// Under Xvfb the player shows the form in a real window, and a click on Fill fills the sheet's
// cells on the screen (its last screen is kept as sheet_form_xvfb.xwd beside the example).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <vector>

#include "example_form_fixture.h"
#include "golden_image.h"
#include "model/object_data.h"
#include "model/sheet_object.h"
#include "pltdll/cell_type_record.h"
#include "pltdll/sheet_exports.h"
#include "pltdll/sheet_window_exports.h"
#include "player_click.h"

namespace {

using namespace plt;
using namespace peltra_testing;

class SheetFormTest : public ExampleFormTest {
 protected:
  static std::string cell(HWND form, int row, int column) {
    char text[256] = {};
    XTABLEGETDATA(box(form, "Budget"), static_cast<int16_t>(row), static_cast<int16_t>(column), text, sizeof text);
    return text;
  }
  // How many pixels of the bitmap have the colour.
  static long pixelsOf(HBITMAP bitmap, COLORREF colour) {
    BITMAP info{};
    GetObject(bitmap, sizeof info, &info);
    if (info.bmBitsPixel != 24) return -1;
    std::vector<BYTE> bits(static_cast<size_t>(info.bmWidthBytes) * info.bmHeight);
    GetBitmapBits(bitmap, static_cast<LONG>(bits.size()), bits.data());
    long count = 0;
    for (int y = 0; y < info.bmHeight; ++y) {
      const BYTE* row = bits.data() + static_cast<size_t>(y) * info.bmWidthBytes;
      for (int x = 0; x < info.bmWidth; ++x) {
        const BYTE* p = row + x * 3;
        count += RGB(p[2], p[1], p[0]) == colour ? 1 : 0;
      }
    }
    return count;
  }
  // The screen point of a cell of the sheet: its middle, or `fromRight` pixels inside its right
  // edge.
  static POINT cellPoint(HWND form, int row, int column, int fromRight = 0) {
    HWND sheet = box(form, "Budget");
    RECT r{};
    EXPECT_TRUE(SSGETCELLRECT(sheet, static_cast<SHORT>(column), static_cast<SHORT>(row), &r));
    int x = fromRight > 0 ? r.right - fromRight : (r.left + r.right) / 2;
    POINT at{static_cast<int16_t>(x), static_cast<int16_t>((r.top + r.bottom) / 2)};
    ClientToScreen(sheet, &at);
    return at;
  }
  // The colour on the screen just inside a cell's top-left corner.
  static COLORREF cellCorner(HWND sheet, int row, int column) {
    RECT r{};
    EXPECT_TRUE(SSGETCELLRECT(sheet, static_cast<SHORT>(column), static_cast<SHORT>(row), &r));
    HDC dc = GetDC(sheet);
    COLORREF colour = GetPixel(dc, r.left + 2, r.top + 2);
    ReleaseDC(sheet, dc);
    return colour;
  }
  // The form opened with the budget filled in; 0 when it does not open.
  HWND openFilled() {
    HWND form = openFrom("SheetForm");
    if (form != 0) click(form, "Fill");
    return form;
  }
  static void clickCell(HWND form, int row, int column, int fromRight = 0) {
    POINT at = cellPoint(form, row, column, fromRight);
    PltTestAdvance(GetDoubleClickTime() + 1);
    PltTestClick(at.x, at.y);
    PltPumpUntilIdle();
  }
};

TEST_F(SheetFormTest, FillTotalAndClicksWorkOnTheSheet) {
  HWND form = openFrom("SheetForm");
  ASSERT_NE(form, 0);
  click(form, "Fill");
  EXPECT_EQ(cell(form, 0, 2), "Q1");
  EXPECT_EQ(cell(form, 3, 1), "Travel");
  EXPECT_EQ(text(form, "Status"), "The budget is filled");
  click(form, "Total");
  EXPECT_EQ(cell(form, 5, 1), "Total");
  EXPECT_EQ(cell(form, 5, 2), "2030");
  EXPECT_EQ(cell(form, 5, 3), "2375");
  EXPECT_EQ(text(form, "Status"), "Q1 2030, Q2 2375");
  click(form, "Chart");
  EXPECT_EQ(text(form, "Status"), "The budget is charted");
  EXPECT_EQ(CountClipboardFormats(), 0) << "the pasted chart leaves the clipboard empty";
  {
    FormView view(formOfWindow(form));
    ObjectSlot chart = view.object(_FINDOBJECT(form, "BudgetChart", nullptr, nullptr));
    ASSERT_EQ(chart.dataFormat() & kDataFormatMask, kDataBitmap);
    // The server's first colour is Q1's bars, its second Q2's: equal widths, heights as the cells.
    auto bitmap = static_cast<HBITMAP>(chart.data());
    double q1 = pixelsOf(bitmap, RGB(0x20, 0x60, 0xC0)), q2 = pixelsOf(bitmap, RGB(0xE0, 0x80, 0x20));
    ASSERT_GT(q2, 1000);
    EXPECT_NEAR(q1 / q2, 2030.0 / 2375.0, 0.05);
  }
  clickCell(form, 2, 3);
  EXPECT_EQ(text(form, "Status"), "Row 2, column 3: 480");
  PltTestType("9");
  PltTestKey(VK_RETURN, TRUE);
  PltTestKey(VK_RETURN, FALSE);
  PltPumpUntilIdle();
  EXPECT_EQ(cell(form, 2, 3), "4809");
  EXPECT_EQ(text(form, "Status"), "A cell was changed");
  EXPECT_TRUE(PltWriteWindowPNG(form, buildPath("examples/sheet_form.png").c_str()));
  click(form, "Close");
  EXPECT_FALSE(IsWindow(form));
  _CLOSEGSW();
}

// Blocks selects two blocks of amounts and adds up exactly their cells, and Ctrl with a drag adds
// one more; Rows switches to marking
// rows, where clicks mark and unmark whole rows, and back; Kinds makes column 4 combo box cells
// whose dropped list sets the cell.
TEST_F(SheetFormTest, BlocksRowMarksAndComboCellsWorkFromTheScript) {
  HWND form = openFilled();
  ASSERT_NE(form, 0);
  HWND sheet = box(form, "Budget");
  click(form, "Blocks");
  EXPECT_EQ(text(form, "Status"), "4 cells selected in two blocks hold 2345");  // 1200 + 450 + 650 + 45
  // The two blocks show at once, inverted: a corner of a selected cell against one beside it.
  EXPECT_EQ(cellCorner(sheet, 1, 2), ~cellCorner(sheet, 1, 3) & 0x00FFFFFF);
  EXPECT_EQ(cellCorner(sheet, 4, 3), ~cellCorner(sheet, 4, 2) & 0x00FFFFFF);
  expectGoldenWindow(form, "examples/app/tests/golden/sheet_blocks.png", 300);
  SHORT count = 0;
  HGLOBAL blocks = SSGETMULTISELBLOCKS(sheet, &count);
  EXPECT_EQ(count, 2);
  if (blocks != 0) GlobalFree(blocks);
  EXPECT_FALSE(SSISCELLINSELECTION(sheet, 3, 1));
  EXPECT_FALSE(SSISCELLINSELECTION(sheet, 2, 3));
  // Ctrl and a drag over two item names add a third block to the two.
  POINT from = cellPoint(form, 1, 1), to = cellPoint(form, 2, 1);
  PltTestAdvance(GetDoubleClickTime() + 1);
  PltTestKey(VK_CONTROL, TRUE);
  PltTestMouse(PLT_MOUSE_LDOWN, from.x, from.y);
  PltPumpUntilIdle();
  PltTestMouse(PLT_MOUSE_MOVE, to.x, to.y);
  PltPumpUntilIdle();
  PltTestMouse(PLT_MOUSE_LUP, to.x, to.y);
  PltTestKey(VK_CONTROL, FALSE);
  PltPumpUntilIdle();
  blocks = SSGETMULTISELBLOCKS(sheet, &count);
  EXPECT_EQ(count, 3);
  if (blocks != 0) GlobalFree(blocks);
  EXPECT_TRUE(SSISCELLINSELECTION(sheet, 1, 2));
  EXPECT_TRUE(SSISCELLINSELECTION(sheet, 2, 1)) << "the first two blocks stay";

  click(form, "Rows");
  EXPECT_EQ(text(form, "Status"), "Marked rows: none");
  EXPECT_EQ(SSGETOPERATIONMODE(sheet), 4);
  const struct {
    int row;
    const char* status;
  } marks[] = {{2, "Marked rows: 2"}, {4, "Marked rows: 2 4"}, {2, "Marked rows: 4"}};
  for (const auto& mark : marks) {
    clickCell(form, mark.row, 1);
    EXPECT_EQ(text(form, "Status"), mark.status) << "after a click on row " << mark.row;
  }
  click(form, "Rows");
  EXPECT_EQ(text(form, "Status"), "Cells are edited again");
  EXPECT_EQ(SSGETOPERATIONMODE(sheet), 0);

  click(form, "Kinds");
  EXPECT_EQ(cell(form, 0, 4), "Kind");
  CellTypeRecord type{};
  ASSERT_TRUE(SSGETCELLTYPE(sheet, 4, 3, &type));
  EXPECT_EQ(sheet::typeCode(type), sheet::kTypeComboBox);
  clickCell(form, 3, 4, 4);  // the cell's drop button
  ASSERT_TRUE(SSGETEDITMODE(sheet)) << "the combo box editor is open";
  HWND list = 0;
  for (HWND editor = GetFocus(); editor != 0 && list == 0; editor = GetParent(editor)) {
    if (GetParent(editor) == sheet) list = static_cast<HWND>(GetWindowWord(editor, 0));
  }
  ASSERT_NE(list, 0);
  ASSERT_TRUE(IsWindowVisible(list));
  RECT items{};
  GetWindowRect(list, &items);
  int itemHeight = static_cast<int>(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
  PltTestClick(items.left + 5, items.top + 1 + itemHeight + itemHeight / 2);  // "Variable"
  PltPumpUntilIdle();
  EXPECT_EQ(cell(form, 3, 4), "Variable");
  EXPECT_FALSE(SSGETEDITMODE(sheet)) << "the choice ends the edit";
  EXPECT_TRUE(PltWriteWindowPNG(form, buildPath("examples/sheet_form_blocks.png").c_str()));
}

// The leave-row records the sheet sends while the form runs, seen through the sheet's callback.
std::vector<std::array<int16_t, 7>>& leaveRowRecords() {
  static std::vector<std::array<int16_t, 7>> records;
  return records;
}
LRESULT keepLeaveRow(HWND, UINT message, WPARAM, LPARAM lParam) {
  if (message == 1292) {
    std::array<int16_t, 7> words{};
    std::copy_n(reinterpret_cast<const int16_t*>(lParam), 7, words.begin());
    leaveRowRecords().push_back(words);
  }
  return 0;
}

// Row edit switches the sheet to editing whole rows over its titled columns: typing into a row
// begins its edit and the status box says so; moving to another row says whether the row left is
// complete, as the sheet's own leave-row record does; a row typed past the data is a new row.
TEST_F(SheetFormTest, RowEditShowsTheRowNoticesAsTheUserEdits) {
  HWND form = openFilled();
  ASSERT_NE(form, 0);
  HWND sheet = box(form, "Budget");
  click(form, "RowEdit");
  EXPECT_EQ(text(form, "Status"), "Rows are edited whole");
  EXPECT_EQ(SSGETOPERATIONMODE(sheet), 2);
  EXPECT_EQ(SSGETMAXCOLS(sheet), 3) << "Item, Q1 and Q2 make up a row";
  leaveRowRecords().clear();
  SSSETCALLBACK(sheet, reinterpret_cast<FARPROC>(&keepLeaveRow));
  auto press = [](int vk) {
    PltTestKey(vk, TRUE);
    PltTestKey(vk, FALSE);
    PltPumpUntilIdle();
  };
  const struct {
    const char* typed;  // into the active row, then Enter
    int move;
    const char* entered;
    const char* left;
    std::array<int16_t, 7> record;  // the sheet's leave-row record of the move
  } steps[] = {
      {"5", VK_DOWN, "Row 2 entered", "Row 2 complete", {2, 3, 1, 1, 0, 1, 0}},
      {"Car", VK_UP, "New row 5 entered", "Row 5 incomplete", {5, 4, 1, 1, 0, 0, 1}},
  };
  clickCell(form, 2, 3);
  for (const auto& step : steps) {
    SCOPED_TRACE(step.entered);
    PltTestType(step.typed);
    PltPumpUntilIdle();
    EXPECT_EQ(text(form, "Status"), step.entered);
    press(VK_RETURN);
    EXPECT_EQ(text(form, "Status"), step.entered) << "storing the cell keeps the row edit";
    leaveRowRecords().clear();
    press(step.move);
    EXPECT_EQ(text(form, "Status"), step.left);
    ASSERT_EQ(leaveRowRecords().size(), 1u);
    EXPECT_EQ(leaveRowRecords()[0], step.record);
    // To the first row after the data, passing rows that are not edited.
    if (step.move == VK_DOWN) {
      press(VK_DOWN);
      press(VK_DOWN);
      EXPECT_EQ(text(form, "Status"), step.left) << "moving past rows not edited says nothing";
    }
  }
  EXPECT_EQ(cell(form, 2, 1), "Food5") << "the row's first column takes the typing";
  EXPECT_EQ(cell(form, 5, 1), "Car");
  SSSETCALLBACK(sheet, nullptr);
  EXPECT_TRUE(PltWriteWindowPNG(form, buildPath("examples/sheet_form_rows.png").c_str()));
  click(form, "RowEdit");
  EXPECT_EQ(text(form, "Status"), "Cells are edited again");
  EXPECT_EQ(SSGETOPERATIONMODE(sheet), 0);
  EXPECT_EQ(SSGETMAXCOLS(sheet), 10);
}

// Under Xvfb: the player shows the form; a click on Fill puts the budget into the sheet, which
// changes the pixels of its cells.
TEST(SheetFormUnderXvfb, FillShowsTheBudget) {
  ExampleCopy copy;
  if (access(buildPath("bin/view").c_str(), X_OK) != 0 || copy.dir().empty()) GTEST_SKIP() << "player or example not built";
  XServer server;
  if (!server.ready()) GTEST_SKIP() << server.problem();
  constexpr uint32_t kBackground = 0xF0F8F0;  // RGB(240, 248, 240), the form's colour
  PlayerClick run = clickFormInPlayer(copy, server, "SHEET.PLT", kBackground, POINT{50, 188}, RECT{12, 10, 380, 160}, 200, buildPath("examples/sheet_form_xvfb.xwd"));
  EXPECT_GT(run.backgroundPixels, 1000) << "the spreadsheet form was not shown";
  EXPECT_GT(run.differing, 200) << "Fill did not change the sheet shown";
}

}  // namespace
