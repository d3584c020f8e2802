// The table control on a running form opened headless as the player opens it: its window and
// defaults, selection by mouse and keys, scrolling, column borders, the in-place editor (Escape
// keeps the old value, Enter stores and raises the changed event), new rows, the drag onto another
// object, and a golden image of a table with title rows, colours and right-aligned numbers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "forms/objects/table_window.h"
#include "model/object_data.h"
#include "model/table_cells.h"
#include "model/table_props.h"
#include "running_test_support.h"

using namespace plt::forms;

namespace plt::testing {
namespace {

// Events that reached the objects' host actions, with their event text.
struct TableEvent {
  int16_t id;
  WORD event;
  std::string text;
  // Lets EXPECT_EQ compare whole lists of events, so a test checks their number, order and texts
  // in one step.
  bool operator==(const TableEvent&) const = default;
};
// gtest finds this by the argument's namespace and prints events readably when a comparison fails.
std::ostream& operator<<(std::ostream& os, const TableEvent& e) {
  return os << "(" << e.id << "," << e.event << ",\"" << e.text << "\")";
}
// The hook is a plain function without access to the fixture, so the events go into one static
// list. It outlives each test, which is why SetUp empties it.
std::vector<TableEvent>& tableEvents() {
  static std::vector<TableEvent> events;
  return events;
}
// Stands in for the script dispatcher. It copies the event text into a string at once, and a null
// text is recorded as an empty one.
int16_t tableHook(HWND, int16_t id, WORD event, LPCSTR, LPCSTR, LPCSTR text) {
  tableEvents().push_back({id, event, text != nullptr ? text : ""});
  return 0;
}

constexpr WORD kAllTableEvents = kEventClick | kEventDoubleClick | kEventChanged | kEventDragged;

// Presses and releases one key, then pumps, so that the state a test reads next already shows the
// key's effect.
void press(int vk) {
  PltTestKey(vk, TRUE);
  PltTestKey(vk, FALSE);
  PltPumpUntilIdle();
}

// The modifier goes up only after press has pumped, so the key is handled while the modifier is
// still down.
void pressWith(int modifier, int vk) {
  PltTestKey(modifier, TRUE);
  press(vk);
  PltTestKey(modifier, FALSE);
  PltPumpUntilIdle();
}

// Sets fields of the table's TableProps in the record before it is saved.
void setTable(HGLOBAL record, int index, std::initializer_list<std::pair<size_t, int>> fields) {
  FormView form(record);
  TablePropsView view(form.object(index).props());
  for (const auto& [offset, value] : fields) view.set(offset, value);
}

void setData(HGLOBAL record, int index, const char* text) {
  FormView form(record);
  form.object(index).setData(NEWTEXTHANDLE(text));
  form.object(index).setDataFormat(1);
}

// Opens a form whose first object is the table under test, drives it with mouse and key input, and
// reads results from the live window's properties, the cell texts and the recorded events.
class TableWindowTest : public RunningFormTest {
 protected:
  void SetUp() override {
    RunningFormTest::SetUp();
    tableEvents().clear();
    using Hook = int16_t (*)(HWND, int16_t, WORD, LPCSTR, LPCSTR, LPCSTR);
    // The typed assignment makes the compiler check tableHook's signature. The casts on the next
    // line would accept a function of another shape.
    Hook hook = tableHook;
    _SETLPDISPATCHPROC(reinterpret_cast<DISPATCHPROC>(reinterpret_cast<void (*)()>(hook)));
  }

  // A form with the table "grid" (flags, mask, the given contents) and a button "Other".
  HWND openTable(WORD flags, const char* contents, std::initializer_list<std::pair<size_t, int>> fields = {},
                 RECT rect = RECT{10, 10, 370, 200}) {
    // The table comes first, so it is object 0 in the lambda below. Null contents leave the new
    // table's defaults, 10 rows by 10 columns titled A to J.
    writeForm("TABLE", "Table",
              {{kKindTable, "grid", rect, kAllTableEvents, "CSCRIPT", "", "", flags},
               {kKindButton, "Other", RECT{10, 220, 120, 250}, kEventClick, "CSCRIPT"}},
              [&](HGLOBAL record) {
                if (contents != nullptr) setData(record, 0, contents);
                setTable(record, 0, fields);
              });
    form_ = open("TABLE");
    // A form that failed to open gives a table handle of 0, which the ASSERT_NE in each test turns
    // into a clean stop.
    table_ = form_ != 0 ? windowOf(form_, "grid") : 0;
    return table_;
  }

  // Reads the properties of the open window, not those of the saved record, so it sees what input
  // has changed.
  int field(size_t offset) const { return TablePropsView(tablePropsOfWindow(table_)).get(offset); }
  // Row and column count from 1. Row 0 with a column means that whole column, and (0,0) means that
  // nothing is current.
  std::pair<int, int> current() const { return {field(table::kCurrentRow), field(table::kCurrentColumn)}; }
  std::string cell(int row, int column) const {
    char buffer[256];
    // The row travels in the low word and the column in the high word.
    TABLEGETCELLTEXT(form_, indexOf(form_, "grid"), MAKELONG(row, column), buffer, sizeof buffer);
    return buffer;
  }
  // The screen point of a client point of the table.
  POINT screen(int x, int y) const {
    // The coordinates are cast because braces do not allow an int to narrow into 16-bit members.
    POINT p{static_cast<int16_t>(x), static_cast<int16_t>(y)};
    ClientToScreen(table_, &p);
    return p;
  }
  void clickAt(int x, int y) {
    POINT p = screen(x, y);
    PltTestClick(p.x, p.y);
    PltPumpUntilIdle();
  }
  // A table without a current cell has (1,1) current after this call, and the keyboard tests count
  // their moves from there.
  void focusTable() {
    _PLSETFOCUS(form_, "grid");
    PltPumpUntilIdle();
  }
  std::vector<TableEvent> eventsOf(WORD event) const {
    std::vector<TableEvent> found;
    for (const TableEvent& e : tableEvents()) {
      if (e.event == event) found.push_back(e);
    }
    return found;
  }

  HWND form_ = 0;
  HWND table_ = 0;
};

// Keyboard editing needs both flags: without the focus flag the table is no target for keys, and
// without the edit flag typing opens no editor.
constexpr WORD kEditable = kObjectCellEdit | kObjectTakesFocus;
// 13 * 96 / 72 is 17.3, cut to 17. Row n therefore starts at y = 17 * n, the titles being row 0.
constexpr int kRowHeight = 17;  // 13 points at 96 dots per inch
constexpr int kNumbersWidth = 40;

TEST_F(TableWindowTest, NewTableHasItsDefaultsAndGeometry) {
  ASSERT_NE(openTable(0, nullptr), 0);
  char name[16] = {};
  GetClassName(table_, name, sizeof name);
  EXPECT_STREQ(name, "PltTable");
  EXPECT_EQ(field(table::kRows), 10);
  EXPECT_EQ(field(table::kColumns), 10);
  EXPECT_EQ(cell(0, 1), "A");
  EXPECT_EQ(cell(0, 10), "J");
  EXPECT_EQ(current(), std::make_pair(0, 0));
  // Starting from -1 shows that the call really writes both values, even when it returns false.
  int row = -1, column = -1;
  EXPECT_TRUE(TABLECELLAT(table_, POINT{45, 5}, &row, &column));
  EXPECT_EQ(std::make_pair(row, column), std::make_pair(0, 1));
  // Column 1 is 80 wide after the 40 of the row numbers, so column 2 starts at x = 120 and 125
  // lies in it. Row 2 covers y = 34 to 50, and 37 lies in it.
  EXPECT_TRUE(TABLECELLAT(table_, POINT{kNumbersWidth + 80 + 5, kRowHeight * 2 + 3}, &row, &column));
  EXPECT_EQ(std::make_pair(row, column), std::make_pair(2, 2));
  EXPECT_FALSE(TABLECELLAT(table_, POINT{5, kRowHeight * 2}, &row, &column));  // the row numbers
  EXPECT_EQ(std::make_pair(row, column), std::make_pair(0, 0));
}

TEST_F(TableWindowTest, MouseSelectsCellsAndColumnsAndRunsClicks) {
  ASSERT_NE(openTable(0, "a\tb\r\nc\td\r\n"), 0);
  clickAt(kNumbersWidth + 80 + 10, kRowHeight + 5);
  EXPECT_EQ(current(), std::make_pair(1, 2));
  clickAt(kNumbersWidth + 10, 5);  // a title: the whole column
  EXPECT_EQ(current(), std::make_pair(0, 1));
  clickAt(kNumbersWidth + 10, kRowHeight * 2 + 5);
  EXPECT_EQ(current(), std::make_pair(2, 1));
  int id = idOf(form_, "grid");
  // A click on a title reports the title's text. The contents set only rows, so column 1 still has
  // its default title "A".
  EXPECT_EQ(eventsOf(kEventClick), (std::vector<TableEvent>{{static_cast<int16_t>(id), kEventClick, "b"},
                                                            {static_cast<int16_t>(id), kEventClick, "A"},
                                                            {static_cast<int16_t>(id), kEventClick, "c"}}));
  // This point was also clicked just above, so three presses fall on it in a row, and they may
  // give only one double click.
  POINT p = screen(kNumbersWidth + 10, kRowHeight * 2 + 5);
  PltTestMouse(PLT_MOUSE_LDOWN, p.x, p.y);
  PltTestMouse(PLT_MOUSE_LUP, p.x, p.y);
  PltTestMouse(PLT_MOUSE_LDOWN, p.x, p.y);
  PltTestMouse(PLT_MOUSE_LUP, p.x, p.y);
  PltPumpUntilIdle();
  EXPECT_EQ(eventsOf(kEventDoubleClick).size(), 1u);
}

TEST_F(TableWindowTest, ScrollCodesMoveTheFirstRow) {
  ASSERT_NE(openTable(0, nullptr, {{table::kRows, 50}}), 0);
  // Scrolling to the bottom makes the last row the first visible one, rather than stopping once
  // the last page is full.
  SendMessage(table_, WM_VSCROLL, SB_BOTTOM, 0);
  EXPECT_EQ(field(table::kFirstRow), 50);
  // The code goes in wParam and the thumb position in the low word of lParam, the 16-bit layout of
  // this message.
  SendMessage(table_, WM_VSCROLL, SB_THUMBPOSITION, MAKELPARAM(1, 0));
  EXPECT_EQ(field(table::kFirstRow), 1);
  SendMessage(table_, WM_VSCROLL, SB_PAGEDOWN, 0);
  EXPECT_EQ(field(table::kFirstRow), 9);
  SendMessage(table_, WM_VSCROLL, SB_LINEUP, 0);
  EXPECT_EQ(field(table::kFirstRow), 8);
  SendMessage(table_, WM_HSCROLL, SB_BOTTOM, 0);
  EXPECT_EQ(field(table::kFirstColumn), 10);
  EXPECT_EQ(GetScrollPos(table_, SB_HORZ), 10);
}

TEST_F(TableWindowTest, ColumnBorderDragsToAWidthNeverBelowZero) {
  ASSERT_NE(openTable(0, nullptr), 0);
  // The right border of column 1 lies at 40 + 80 = 120. Dragging it 30 to the left leaves a width
  // of 50.
  POINT border = screen(kNumbersWidth + 80, kRowHeight * 3);
  PltTestMouse(PLT_MOUSE_LDOWN, border.x, border.y);
  PltTestMouse(PLT_MOUSE_MOVE, border.x - 30, border.y);
  PltTestMouse(PLT_MOUSE_LUP, border.x - 30, border.y);
  PltPumpUntilIdle();
  EXPECT_EQ(TablePropsView(tablePropsOfWindow(table_)).columnWidth(1), 50);
  // The border is now at x = 90 and is pulled to -80. That would give 50 - 170 = -120, which is
  // held at 0.
  PltTestMouse(PLT_MOUSE_LDOWN, border.x - 30, border.y);
  PltTestMouse(PLT_MOUSE_MOVE, border.x - 200, border.y);
  PltTestMouse(PLT_MOUSE_LUP, border.x - 200, border.y);
  PltPumpUntilIdle();
  EXPECT_EQ(TablePropsView(tablePropsOfWindow(table_)).columnWidth(1), 0);
  EXPECT_EQ(current(), std::make_pair(0, 0));  // a border press selects nothing
  // The row-number column's border is not draggable: a press there selects nothing either.
  POINT numbers = screen(kNumbersWidth, kRowHeight * 3);
  PltTestMouse(PLT_MOUSE_LDOWN, numbers.x, numbers.y);
  PltTestMouse(PLT_MOUSE_LUP, numbers.x + 30, numbers.y);
  PltPumpUntilIdle();
  EXPECT_EQ(TablePropsView(tablePropsOfWindow(table_)).columnWidth(0), kNumbersWidth);
}

TEST_F(TableWindowTest, KeysMoveTheCellAndTheEditorStoresOnEnterOnly) {
  // Three columns for two columns of text leave column 3 empty, which the Enter and Delete steps
  // below use.
  ASSERT_NE(openTable(kEditable, "a\tb\r\nc\td\r\n", {{table::kRows, 2}, {table::kColumns, 3}}), 0);
  focusTable();
  EXPECT_EQ(GetFocus(), table_);
  EXPECT_EQ(current(), std::make_pair(1, 1));  // the first key makes the first cell current
  press(VK_RIGHT);
  EXPECT_EQ(current(), std::make_pair(1, 2));
  // A typed character opens the editor and replaces the old text, so it holds "x" and not "bx".
  PltTestType("x");
  PltPumpUntilIdle();
  HWND editor = tableTask().editor;
  ASSERT_NE(editor, 0);
  EXPECT_EQ(GetFocus(), editor);
  EXPECT_EQ(titleOf(editor), "x");
  press(VK_ESCAPE);
  EXPECT_EQ(tableTask().editor, 0);
  EXPECT_EQ(cell(1, 2), "b");
  EXPECT_TRUE(eventsOf(kEventChanged).empty());
  EXPECT_EQ(GetFocus(), table_);
  // Insert opens the editor on the old text with the caret at its end: "b" plus "zz" gives "bzz".
  press(VK_INSERT);
  ASSERT_NE(tableTask().editor, 0);
  EXPECT_EQ(titleOf(tableTask().editor), "b");
  PltTestType("zz");
  press(VK_RETURN);
  EXPECT_EQ(tableTask().editor, 0);
  EXPECT_EQ(cell(1, 2), "bzz");
  EXPECT_EQ(eventsOf(kEventChanged),
            (std::vector<TableEvent>{{static_cast<int16_t>(idOf(form_, "grid")), kEventChanged, "bzz"}}));
  EXPECT_EQ(current(), std::make_pair(1, 3));  // Enter went on to the next cell
  // Delete also opens the editor, but empty. The cell itself is stored only when the editor
  // closes.
  press(VK_DELETE);
  ASSERT_NE(tableTask().editor, 0);
  EXPECT_EQ(titleOf(tableTask().editor), "");
  PltTestKey(VK_SHIFT, TRUE);
  press(VK_TAB);
  PltTestKey(VK_SHIFT, FALSE);
  PltPumpUntilIdle();
  EXPECT_EQ(cell(1, 3), "");
  EXPECT_EQ(current(), std::make_pair(1, 2));  // Shift+Tab stored and moved one cell left
  press(VK_DOWN);
  EXPECT_EQ(current(), std::make_pair(2, 2));
  // Home stays in the row and goes to column 1, while Ctrl+End goes to the last column of the last
  // row.
  press(VK_HOME);
  EXPECT_EQ(current(), std::make_pair(2, 1));
  pressWith(VK_CONTROL, VK_END);
  EXPECT_EQ(current(), std::make_pair(2, 3));
}

TEST_F(TableWindowTest, EnterOnTheLastCellAppendsARowOnlyWhenEditable) {
  ASSERT_NE(openTable(kEditable, "a\tb\r\n", {{table::kRows, 1}, {table::kColumns, 2}}), 0);
  focusTable();
  pressWith(VK_CONTROL, VK_END);
  EXPECT_EQ(current(), std::make_pair(1, 2));
  press(VK_RETURN);
  EXPECT_EQ(current(), std::make_pair(2, 1));
  EXPECT_EQ(field(table::kRows), 2);
  // Ctrl+Enter adds a row from any column: the current cell is (2,1), not the last one, and the
  // table still grows to 3 rows.
  pressWith(VK_CONTROL, VK_RETURN);
  EXPECT_EQ(field(table::kRows), 3);
  EXPECT_EQ(current(), std::make_pair(3, 1));
}

TEST_F(TableWindowTest, EnterOnTheLastCellOfAReadOnlyTableStays) {
  ASSERT_NE(openTable(kObjectTakesFocus, "a\tb\r\n", {{table::kRows, 1}, {table::kColumns, 2}}), 0);
  focusTable();
  pressWith(VK_CONTROL, VK_END);
  press(VK_RETURN);
  EXPECT_EQ(current(), std::make_pair(1, 2));
  EXPECT_EQ(field(table::kRows), 1);
  PltTestType("q");
  PltPumpUntilIdle();
  EXPECT_EQ(tableTask().editor, 0);  // not editable: typing opens nothing
  // Space acts as a click on the current cell and reports its text.
  press(VK_SPACE);
  EXPECT_EQ(eventsOf(kEventClick).back().text, "b");
}

TEST_F(TableWindowTest, CursorKeysStayInsideADrawnTableWithoutBars) {
  ASSERT_NE(openTable(kObjectTakesFocus, nullptr,
                      {{table::kRows, 40}, {table::kBothBars, 0}, {table::kVerticalBar, 0}, {table::kHorizontalBar, 0}},
                      RECT{10, 10, 250, 120}),
            0);
  focusTable();
  // The table is 110 high, room for about six rows of 17, so 30 presses run well past the last
  // visible row. Without bars the view must not scroll, so the cell stops there.
  for (int i = 0; i < 30; ++i) press(VK_DOWN);
  int lastRow = current().first;
  EXPECT_LT(lastRow, 40);
  EXPECT_EQ(field(table::kFirstRow), 1);
  press(VK_NEXT);
  EXPECT_EQ(current().first, lastRow);
}

TEST_F(TableWindowTest, KeysScrollTheCellIntoViewAndStopInATinyWindow) {
  ASSERT_NE(openTable(kObjectTakesFocus, nullptr, {{table::kRows, 100}}, RECT{10, 10, 200, 100}), 0);
  focusTable();
  pressWith(VK_CONTROL, VK_END);
  EXPECT_EQ(current(), std::make_pair(100, 10));
  // At 90 high only about five rows fit, so showing row 100 needs a first row above 90. Likewise
  // 190 wide, less 40 for the numbers, holds just one whole column of 80.
  EXPECT_GT(field(table::kFirstRow), 90);
  EXPECT_GT(field(table::kFirstColumn), 8);
  // A window lower than one row never shows the cell whole: the keys still end.
  SetWindowPos(table_, 0, 0, 0, 60, 8, SWP_NOMOVE | SWP_NOZORDER);
  pressWith(VK_CONTROL, VK_HOME);
  EXPECT_EQ(current(), std::make_pair(1, 1));
}

TEST_F(TableWindowTest, DragOntoAnotherObjectRunsEvent32WithItsName) {
  ASSERT_NE(openTable(kObjectDraggable, "a\tb\r\n"), 0);
  POINT from = screen(kNumbersWidth + 10, kRowHeight + 5);
  RECT other;
  GetWindowRect(windowOf(form_, "Other"), &other);
  PltTestMouse(PLT_MOUSE_LDOWN, from.x, from.y);
  // The first move leaves the pressed cell but stays over the table. The target is the object
  // under the pointer at release.
  PltTestMouse(PLT_MOUSE_MOVE, from.x + 5, from.y + 40);
  PltTestMouse(PLT_MOUSE_MOVE, other.left + 10, other.top + 10);
  PltTestMouse(PLT_MOUSE_LUP, other.left + 10, other.top + 10);
  PltPumpUntilIdle();
  EXPECT_EQ(eventsOf(kEventDragged), (std::vector<TableEvent>{{static_cast<int16_t>(idOf(form_, "grid")), kEventDragged, "Other"}}));
  EXPECT_TRUE(eventsOf(kEventClick).empty());
}

TEST_F(TableWindowTest, SettingContentsThroughTheWindowResetsAndRepaints) {
  ASSERT_NE(openTable(0, "a\r\n"), 0);
  // The last line has no line end and still counts as a row, so the table gets 2 rows.
  HGLOBAL text = NEWTEXTHANDLE("x\ty\r\nz");
  SendMessage(table_, kTableSetContents, 0, MAKELONG(text, 1));
  EXPECT_EQ(field(table::kRows), 2);
  EXPECT_EQ(cell(2, 1), "z");
  EXPECT_EQ(GetScrollPos(table_, SB_VERT), 1);
}

// The golden image: title rows, colours, right-aligned numbers, a current cell.
std::filesystem::path goldenImage() {
  // The path leads into the source tree, so an update run overwrites the kept image itself.
  return std::filesystem::path(std::getenv("PELTRA_SOURCE_DIR")) / "core" / "forms" / "tests" / "golden" /
         "table_control.png";
}

TEST_F(TableWindowTest, PaintingMatchesItsGoldenImage) {
  const char* contents =
      "\x03" "Region\tSales\tShare\r\n"
      "North\t1234\t12.5\r\n"
      "\x1b" "37Blue on white\t  42 \t-3.5\r\n"
      "\x1b" "91Dark red on red\tA1\tx\r\n"
      "\x03" "Total\t1276\t100\r\n";
  ASSERT_NE(openTable(kEditable, contents, {{table::kRows, 6}, {table::kColumns, 3}}, RECT{10, 10, 330, 150}), 0);
  {
    TablePropsView view(tablePropsOfWindow(table_));
    view.setColumnWidth(1, 120);
    view.column(2)[table::kColumnColor] = 10;  // dark green numbers
  }
  focusTable();
  press(VK_DOWN);
  press(VK_RIGHT);
  // UpdateWindow paints at once, so the written image includes the last key's effect.
  InvalidateRect(table_, nullptr, TRUE);
  UpdateWindow(table_);
  std::filesystem::path painted = std::filesystem::temp_directory_path() / "plt_table_control.png";
  ASSERT_TRUE(PltWriteWindowPNG(table_, painted.c_str()));
  // With this variable set, the new painting replaces the golden image before the comparison,
  // which then compares it with its own copy.
  if (std::getenv("PELTRA_UPDATE_GOLDEN") != nullptr) {
    std::filesystem::copy_file(painted, goldenImage(), std::filesystem::copy_options::overwrite_existing);
  }
  // The skip returns here, so the painted file stays in the temporary directory and can be looked
  // at.
  if (!std::filesystem::exists(goldenImage())) GTEST_SKIP() << "no golden image";
  EXPECT_EQ(PltCompareImages(painted.c_str(), goldenImage().c_str()), 0);
  std::filesystem::remove(painted);
}

}  // namespace
}  // namespace plt::testing
