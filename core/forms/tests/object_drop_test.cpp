// Drops on running forms opened headless: a list box dragged onto a button raises event 32 on the
// list and then the drop event 512 on the button, with the drop information GetDropInfos reads; a
// drop on the form's background goes to "Main"; a drop on a list box row and on a table cell
// gives that row and column, a drop on a spreadsheet the cell under the point; the receiving window is the destination; damaged blocks and no room
// for the last drop fail without an event.
#include <gtest/gtest.h>

#include <string>

#include "forms/objects/object_drop.h"
#include "kernel/locked_block.h"
#include "model/le_bytes.h"
#include "model/object_data.h"
#include "pltdll/sheet_window_exports.h"
#include "running_test_support.h"

using namespace plt::forms;

namespace plt::testing {
namespace {

struct DropSeen {
  std::string destObject;
  std::string sourceObject;
  int sourceRow;
  int destRow;
  int destColumn;
  bool operator==(const DropSeen&) const = default;
};
std::ostream& operator<<(std::ostream& os, const DropSeen& d) {
  return os << d.sourceObject << "(" << d.sourceRow << ")->" << d.destObject << "(" << d.destRow << ","
            << d.destColumn << ")";
}

DropSeen lastDrop() {
  uint8_t info[drop::kSize] = {};
  EXPECT_EQ(GETDROPINFO(info), 1);
  EXPECT_EQ(getU16(info, drop::kWSize), drop::kSize);
  EXPECT_EQ(getU16(info, drop::kType), 32);
  return DropSeen{reinterpret_cast<const char*>(info + drop::kDestObject),
                  reinterpret_cast<const char*>(info + drop::kSourceObject), getI16(info, drop::kSourceRow),
                  getI16(info, drop::kDestRow), getI16(info, drop::kDestColumn)};
}

class DropTest : public RunningFormTest {
 protected:
  HWND openForm() {
    writeForm("DROPS", "Drops",
              {{kKindMenuItem, "Main", RECT{}, kEventDropped, "CSCRIPT"},
               {kKindListBox, "Names", RECT{10, 10, 150, 120}, kEventDragged | kEventDropped, "CSCRIPT", "", "",
                kObjectDraggable},
               {kKindButton, "Target", RECT{200, 10, 300, 40}, kEventDropped, "CSCRIPT"},
               {kKindTable, "Grid", RECT{10, 140, 330, 260}, kEventDropped, "CSCRIPT", "", "", kObjectDraggable}},
              [](HGLOBAL record) {
                FormView form(record);
                form.object(1).setData(NEWTEXTHANDLE("ann\r\nbob\r\ncid\r\ndan\r\n"));
                form.object(1).setDataFormat(1);
              });
    form_ = open("DROPS");
    return form_;
  }
  POINT screenOf(const char* object, int x, int y) const {
    POINT p{static_cast<int16_t>(x), static_cast<int16_t>(y)};
    ClientToScreen(windowOf(form_, object), &p);
    return p;
  }
  POINT formPoint(int x, int y) const {
    POINT p{static_cast<int16_t>(x), static_cast<int16_t>(y)};
    ClientToScreen(form_, &p);
    return p;
  }
  static void gesture(POINT from, POINT to) {
    PltTestAdvance(GetDoubleClickTime() + 1);  // a press, never the second of a double click
    PltTestMouse(PLT_MOUSE_LDOWN, from.x, from.y);
    PltTestMouse(PLT_MOUSE_MOVE, from.x + 3, from.y + 3);
    PltTestMouse(PLT_MOUSE_MOVE, to.x, to.y);
    PltTestMouse(PLT_MOUSE_LUP, to.x, to.y);
    PltPumpUntilIdle();
  }
  int16_t id(const char* name) const { return static_cast<int16_t>(idOf(form_, name)); }
  HWND form_ = 0;
};

TEST_F(DropTest, ListOntoButtonRaisesDraggedThenDropped) {
  ASSERT_NE(openForm(), 0);
  SendMessage(windowOf(form_, "Names"), LB_SETCURSEL, 1, 0);
  recordedEvents().clear();
  gesture(screenOf("Names", 20, 5), screenOf("Target", 20, 10));
  EXPECT_EQ(recordedEvents(), (std::vector<RecordedEvent>{{id("Names"), kEventDragged}, {id("Target"), kEventDropped}}));
  DropSeen seen = lastDrop();
  EXPECT_EQ(seen, (DropSeen{"Target", "Names", seen.sourceRow, 1, 1}));
  EXPECT_GE(seen.sourceRow, 1);
}

TEST_F(DropTest, DropsOnTheBackgroundARowAndACell) {
  ASSERT_NE(openForm(), 0);
  recordedEvents().clear();
  gesture(screenOf("Names", 20, 5), formPoint(360, 100));
  EXPECT_EQ(recordedEvents().back(), (RecordedEvent{id("Main"), kEventDropped}));
  EXPECT_EQ(lastDrop(), (DropSeen{"Main", "Names", lastDrop().sourceRow, 0, 0}));
  // The table dragged onto the list's third line.
  int itemHeight = static_cast<int>(SendMessage(windowOf(form_, "Names"), LB_GETITEMHEIGHT, 0, 0));
  gesture(screenOf("Grid", 60, 25), screenOf("Names", 20, itemHeight * 2 + 2));
  EXPECT_EQ(recordedEvents().back(), (RecordedEvent{id("Names"), kEventDropped}));
  EXPECT_EQ(lastDrop().destRow, 3);
  EXPECT_EQ(lastDrop().sourceObject, "Grid");
  // Below the last item: no row.
  gesture(screenOf("Grid", 60, 25), screenOf("Names", 20, itemHeight * 4 + 10));
  EXPECT_EQ(lastDrop().destRow, 0);
  // The list dragged onto cell (2, 3) of the table.
  gesture(screenOf("Names", 20, 5), screenOf("Grid", 40 + 160 + 10, 17 * 2 + 5));
  EXPECT_EQ(lastDrop(), (DropSeen{"Grid", "Names", lastDrop().sourceRow, 2, 3}));
}

// A posted block for a drop at (x, y) that names `named` as its destination window.
HGLOBAL dropBlock(HWND named, int x, int y) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, drop::kSize);
  platform::LockedBlock<uint8_t> blockLock(block);
  uint8_t* p = blockLock.get();
  putU16(p, drop::kWSize, drop::kSize);
  putU16(p, drop::kType, drop::kDropType);
  putFixedText(p, drop::kSourceObject, drop::kNameWidth, "Names");
  putU16(p, drop::kDestWindow, named);
  putI16(p, drop::kDestX, static_cast<int16_t>(x));
  putI16(p, drop::kDestY, static_cast<int16_t>(y));
  return block;
}

TEST_F(DropTest, DamagedBlocksAreFreedAndKeepNothing) {
  ASSERT_NE(openForm(), 0);
  gesture(screenOf("Names", 20, 5), screenOf("Target", 20, 10));
  DropSeen before = lastDrop();
  EXPECT_EQ(RECEIVEDROP(form_, 0), 0);
  HGLOBAL shortBlock = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 10);
  recordedEvents().clear();
  EXPECT_EQ(RECEIVEDROP(form_, shortBlock), 0);
  EXPECT_EQ(GlobalSize(shortBlock), 0u) << "the receiver frees the block";
  EXPECT_EQ(lastDrop(), before);
  EXPECT_TRUE(recordedEvents().empty());
}

TEST_F(DropTest, TheReceivingWindowIsTheDestinationWhateverTheBlockNames) {
  ASSERT_NE(openForm(), 0);
  recordedEvents().clear();
  // The bytes name no window at all; the point lies on the button of the form that receives them.
  EXPECT_EQ(RECEIVEDROP(form_, dropBlock(0, 210, 20)), 1);
  EXPECT_EQ(recordedEvents(), (std::vector<RecordedEvent>{{id("Target"), kEventDropped}}));
  uint8_t info[drop::kSize] = {};
  ASSERT_EQ(GETDROPINFO(info), 1);
  EXPECT_EQ(getU16(info, drop::kDestWindow), form_);
  EXPECT_STREQ(reinterpret_cast<const char*>(info + drop::kDestObject), "Target");
}

TEST_F(DropTest, NoRoomForTheLastDropFailsWithoutAnEvent) {
  ASSERT_NE(openForm(), 0);
  HGLOBAL block = dropBlock(form_, 210, 20);
  task().drops = TaskSlot();  // a task that has received no drop yet
  std::vector<HGLOBAL> filler;  // every selector taken, so the task's last-drop block cannot be made
  while (HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 1)) filler.push_back(h);
  recordedEvents().clear();
  WORD result = RECEIVEDROP(form_, block);
  for (HGLOBAL h : filler) GlobalFree(h);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(GlobalSize(block), 0u);
  EXPECT_TRUE(recordedEvents().empty());
  uint8_t info[drop::kSize] = {};
  EXPECT_EQ(GETDROPINFO(info), 0);
}

// A list dragged onto a spreadsheet object: the cell under the point is the destination's row and
// column; a header gives 0 for its part, a point beyond the cells 0 for both.
TEST_F(DropTest, ADropOnASheetGivesTheCellUnderThePoint) {
  writeForm("SHEETDRP", "Sheet drops",
            {{kKindMenuItem, "Main", RECT{}, kEventDropped, "CSCRIPT"},
             {kKindListBox, "Names", RECT{10, 10, 150, 120}, kEventDragged, "CSCRIPT", "", "", kObjectDraggable},
             {kKindSpreadsheet, "Sheet", RECT{160, 10, 560, 330}, kEventDropped, "CSCRIPT"}},
            [](HGLOBAL record) {
              FormView form(record);
              form.object(1).setData(NEWTEXTHANDLE("ann\r\nbob\r\n"));
              form.object(1).setDataFormat(1);
            });
  form_ = open("SHEETDRP");
  ASSERT_NE(form_, 0);
  HWND sheet = windowOf(form_, "Sheet");
  ASSERT_NE(sheet, 0);
  // The centre of a cell (external numbers, -32767 a header) in screen coordinates.
  auto pointOf = [&](SHORT col, SHORT row) {
    RECT r{};
    EXPECT_TRUE(SSGETCELLRECT(sheet, col, row, &r));
    POINT p{static_cast<int16_t>((r.left + r.right) / 2), static_cast<int16_t>((r.top + r.bottom) / 2)};
    ClientToScreen(sheet, &p);
    return p;
  };
  recordedEvents().clear();
  gesture(screenOf("Names", 20, 5), pointOf(3, 2));
  EXPECT_EQ(recordedEvents().back(), (RecordedEvent{id("Sheet"), kEventDropped}));
  EXPECT_EQ(lastDrop(), (DropSeen{"Sheet", "Names", lastDrop().sourceRow, 2, 3}));
  // A second drag from the same list right after starts afresh and drops on another cell.
  recordedEvents().clear();
  gesture(screenOf("Names", 20, 5), pointOf(2, 5));
  EXPECT_EQ(recordedEvents(), (std::vector<RecordedEvent>{{id("Names"), kEventDragged}, {id("Sheet"), kEventDropped}}));
  EXPECT_EQ(lastDrop(), (DropSeen{"Sheet", "Names", lastDrop().sourceRow, 5, 2}));
  // The form window clips the sheet: a cell beyond its right edge lies on the desktop, so a
  // drag ending there drops nothing, and the next drag still works.
  RECT formRect{};
  GetWindowRect(form_, &formRect);
  ASSERT_GT(pointOf(5, 4).x, formRect.right);
  recordedEvents().clear();
  gesture(screenOf("Names", 20, 5), pointOf(5, 4));
  EXPECT_TRUE(recordedEvents().empty());
  gesture(screenOf("Names", 20, 5), pointOf(1, 3));
  EXPECT_EQ(recordedEvents().back(), (RecordedEvent{id("Sheet"), kEventDropped}));
  EXPECT_EQ(lastDrop(), (DropSeen{"Sheet", "Names", lastDrop().sourceRow, 3, 1}));
  // Drops posted at a header and below the sheet's ten rows.
  auto dropAt = [&](POINT screen) {
    ScreenToClient(form_, &screen);
    EXPECT_EQ(RECEIVEDROP(form_, dropBlock(form_, screen.x, screen.y)), 1);
    return lastDrop();
  };
  EXPECT_EQ(dropAt(pointOf(4, -32767)), (DropSeen{"Sheet", "Names", 0, 0, 4}));
  EXPECT_EQ(dropAt(pointOf(-32767, 5)), (DropSeen{"Sheet", "Names", 0, 5, 0}));
  POINT below = pointOf(1, 10);
  below.y += 40;
  EXPECT_EQ(dropAt(below), (DropSeen{"Sheet", "Names", 0, 0, 0}));
}

}  // namespace
}  // namespace plt::testing
