// The icon list: its line form and sort orders as pure functions, then the window by messages and
// injected clicks.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/locked_block.h"
#include "list_model.h"
#include "test_host.h"

namespace {

using namespace plcustom;
using pctest::host;

// Writes the items as one string, such as (2,a)(2,b)(1,a), so that a single comparison checks both
// order and content and a failure prints the whole list.
std::string order(const std::vector<list::Item>& items) {
  std::string s;
  for (const list::Item& item : items) s += "(" + std::to_string(item.type) + "," + item.text + ")";
  return s;
}

TEST(ListModel, LinesAndSortOrders) {
  // Each line tries one rule: a blank before the number, a fifth field and a carriage return that
  // are dropped, a negative type, a text of 90 characters cut to 79, and a last piece without a
  // line end, which is not an item. That leaves four items.
  const std::string text = "2\tb\n 1\ta\tthird\tfourth\tignored\r\n-2\ta\n" + std::string("3\t") + std::string(90, 'x') + "\nrest";
  std::vector<list::Item> items = list::LISTPARSELINES(text.data(), text.size());
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[1].type, 1);
  EXPECT_EQ(items[1].third, "third");
  EXPECT_EQ(items[1].fourth, "fourth");
  EXPECT_EQ(items[2].type, -2);
  EXPECT_EQ(items[3].text, std::string(79, 'x'));
  // Dropping the long item and changing -2 to 2 leaves (2,b), (1,a), (2,a): two items share a type
  // and two share a text, so both sort orders have a tie to settle.
  items.pop_back();
  items[2].type = 2;
  std::vector<list::Item> byType = items, byText = items;
  list::LISTSORTBYTYPE(&byType);
  // Types run from high to low, and within type 2 the texts run upwards, which reverses the input
  // order of b and a.
  EXPECT_EQ(order(byType), "(2,a)(2,b)(1,a)");
  list::LISTSORTBYTEXT(&byText);
  EXPECT_EQ(order(byText), "(1,a)(2,a)(2,b)");
  BYTE record[list::kRecordSize];
  list::toRecord(items[1], record);
  const list::Item back = list::fromRecord(record);
  EXPECT_EQ(back.type, 1);
  EXPECT_EQ(back.text, "a");
  EXPECT_EQ(back.fourth, "fourth");
}

// Items count from 1. The arguments after the item are multiple selection, Ctrl and Shift. The
// answer to a click in single selection names the item left and then the one entered: {3}, then
// {3, 1}. A click past the last item gives an empty answer and leaves the current item alone.
TEST(ListModel, SelectionByClicks) {
  list::Selection single(5);
  EXPECT_EQ(single.click(3, false, false, false), (std::vector<int>{3}));
  EXPECT_EQ(single.click(1, false, true, false), (std::vector<int>{3, 1}));
  EXPECT_TRUE(single.click(9, false, false, false).empty());
  EXPECT_EQ(single.current(), 1);

  list::Selection multi(6);
  multi.click(1, true, true, false);
  multi.click(3, true, true, false);
  multi.click(4, true, true, false);
  multi.click(1, true, true, false);  // Ctrl on a selected item: the last one takes its place
  EXPECT_EQ(multi.selected(), (std::vector<int>{4, 3}));
  EXPECT_EQ(multi.current(), 0);
  // A click without Ctrl or Shift drops the earlier selection and makes 5 the fixed end for the
  // Shift click that follows. The range comes out in rising order although it was drawn from 5
  // down to 2, and the current item stays 5.
  multi.click(5, true, false, false);
  multi.click(2, true, false, true);  // Shift from 5 to 2
  EXPECT_EQ(multi.selected(), (std::vector<int>{2, 3, 4, 5}));
  EXPECT_EQ(multi.current(), 5);
  EXPECT_FALSE(multi.marked(1));
}

class ListWindow : public ::testing::Test {
 protected:
  void SetUp() override { pctest::createHost(); }
  void TearDown() override { pctest::destroyHost(); }
  HWND make(DWORD style, int height = 120) { return pctest::createControl("PltList", "", style, 10, 10, 200, height, 21); }
  static std::string file(const char* name, const std::string& text) { return pctest::writeTempFile(name, text); }
  // Gives an item as its type and text run together, such as 2apple, or a question mark if the
  // list has no such item. The record starts with the type as a 16-bit word, which is cast to
  // signed so that negative types print as such, and the text follows at offset 2.
  static std::string textOf(HWND list, int item) {
    BYTE record[list::kRecordSize] = {};
    if (PLLISTGETITEMINFO(list, static_cast<SHORT>(item), record) == 0) return "?";
    return std::to_string(static_cast<int16_t>(ctl::getWord(record, 0))) + reinterpret_cast<char*>(record + 2);
  }
};

TEST_F(ListWindow, LoadsFilesSortedAndRefusesTheSameNameTwice) {
  HWND list = make(WS_BORDER | 3);  // sorted by type
  const std::string path = file("list_items.txt", "2\tb\n1\ta\n2\ta\n\n");
  // The results tell three cases apart: 1 for a loaded file, 0 for a request that is turned down
  // (the name already loaded, an empty name, no list window) and -1 for a file that cannot be
  // opened. The empty last line of the file adds no item, so the count is 3.
  EXPECT_EQ(PLLISTFMFILE(list, path.c_str(), 1), 1);
  EXPECT_EQ(PLLISTGETCOUNT(list), 3);
  EXPECT_EQ(textOf(list, 1) + textOf(list, 2) + textOf(list, 3), "2a2b1a");
  EXPECT_EQ(PLLISTFMFILE(list, path.c_str(), 1), 0);
  EXPECT_EQ(PLLISTFMFILE(list, "", 1), 0);
  EXPECT_EQ(PLLISTFMFILE(list, "C:\\NO\\SUCH.LST", 1), -1);
  EXPECT_EQ(PLLISTGETITEMINFO(list, 4, nullptr), 0);
  EXPECT_EQ(textOf(list, 0), "?");
  EXPECT_EQ(PLLISTFMFILE(0, path.c_str(), 1), 0);  // no list
}

TEST_F(ListWindow, LoadsTextAndRecordBlocks) {
  HWND list = make(WS_BORDER | 2);  // sorted by text
  HGLOBAL none = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 8);
  // The text has no line end and so yields no item, which makes the load fail. A refused block
  // remains the caller's to free, as the size check shows.
  std::strcpy(platform::LockedBlock<char>(none).get(), "1\tx");
  EXPECT_EQ(PLLISTFMFILEHANDLE(list, none, 0), 0);
  EXPECT_NE(GlobalSize(none), 0u);  // kept
  GlobalFree(none);
  HGLOBAL text = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 32);
  std::strcpy(platform::LockedBlock<char>(text).get(), "1\tpear\n2\tapple\n");
  EXPECT_EQ(PLLISTFMFILEHANDLE(list, text, 1), 1);
  EXPECT_EQ(textOf(list, 1), "2apple");

  HGLOBAL records = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 2 * list::kRecordSize);
  platform::LockedBlock<BYTE> recordsLock(records);
  BYTE* r = recordsLock.get();
  list::toRecord(list::Item{4, "zeta", "", ""}, r);
  list::toRecord(list::Item{0, "no type", "", ""}, r + list::kRecordSize);
  // The lock is given up before the handle is passed on, and the pointer r must not be used after
  // that; it is fetched anew below.
  recordsLock.unlock();
  // One record of type 0 is enough to have the whole block refused.
  EXPECT_EQ(PLLISTFMHANDLE(list, records, 1), 0);
  recordsLock = platform::LockedBlock<BYTE>(records);
  r = recordsLock.get();
  list::toRecord(list::Item{5, "eta", "t", "f"}, r + list::kRecordSize);
  recordsLock.unlock();
  EXPECT_EQ(PLLISTFMHANDLE(list, records, 1), 1);
  GlobalFree(records);  // the caller's block stays the caller's
  // The items come from the list's own copy, as the block is already freed. They replace the
  // earlier ones: apple would otherwise still sort before eta.
  EXPECT_EQ(textOf(list, 1) + textOf(list, 2), "5eta4zeta");
  BYTE record[list::kRecordSize];
  list::toRecord(list::Item{7, "new", "", ""}, record);
  EXPECT_EQ(PLLISTSETITEMINFO(list, 2, record), 1);
  EXPECT_EQ(textOf(list, 2), "7new");
  // The list writes its records one behind the other without being told the buffer's size, so
  // there must be room for as many records as it has items.
  std::vector<BYTE> all(2 * list::kRecordSize);
  EXPECT_EQ(PLLISTGETLISTINFO(list, all.data()), 1);
  EXPECT_STREQ(reinterpret_cast<char*>(all.data() + list::kRecordSize + 2), "new");
}

TEST_F(ListWindow, ClicksSelectAndNotify) {
  HWND list = make(WS_BORDER | 1 | 0x8, 250);  // multiple selection
  HGLOBAL text = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 64);
  std::strcpy(platform::LockedBlock<char>(text).get(), "1\tone\n1\ttwo\n1\tthree\n1\tfour\n1\tfive\n");
  ASSERT_EQ(PLLISTFMFILEHANDLE(list, text, 1), 1);
  // Clicks and pixel checks work in screen coordinates, so the positions inside the list are
  // counted from its client origin.
  POINT origin{0, 0};
  ClientToScreen(list, &origin);
  host().notifications.clear();
  PltTestClick(origin.x + 20, origin.y + 2);  // item 1
  PltPumpUntilIdle();
  EXPECT_EQ(PLLISTGETCURSELNUM(list), 1);
  WORD selected[8] = {};
  EXPECT_EQ(PLLISTGETCURSEL(list, selected), 1);
  // The array receives item numbers counted from 1. A null array gives 0 even though an item is
  // selected.
  EXPECT_EQ(selected[0], 1);
  EXPECT_EQ(PLLISTGETCURSEL(list, nullptr), 0);
  PltTestClick(origin.x + 20, origin.y + 200);  // below the last item: nothing but the notification
  PltPumpUntilIdle();
  EXPECT_EQ(PLLISTGETCURSELNUM(list), 1);
  EXPECT_EQ(host().notifications.size(), 2u);
  EXPECT_EQ(host().notifications.back().code, 1);
  EXPECT_EQ(GetFocus(), list);
  EXPECT_EQ(SendMessage(list, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
  // The selected line is painted in the highlight colour.
  EXPECT_EQ(PltScreenPixel(origin.x + 150, origin.y + 3), GetSysColor(COLOR_HIGHLIGHT));
}

TEST_F(ListWindow, BrushTableColoursTheIconsByType) {
  HWND list = make(WS_BORDER | 1);
  HGLOBAL brushes = PLCREATEBRUSHTABLE(1);
  PLSETBRUSHTABLECELL(brushes, 0, 3, RGB(200, 0, 0));
  EXPECT_EQ(PLLISTICONCOLOR(list, brushes, 1), 1);
  HGLOBAL text = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 32);
  std::strcpy(platform::LockedBlock<char>(text).get(), "3\tred\n4\tnone\n");
  ASSERT_EQ(PLLISTFMFILEHANDLE(list, text, 1), 1);
  POINT origin{0, 0};
  ClientToScreen(list, &origin);
  int red = 0;
  // The icons are looked for in the left 20 columns of the first 40 rows. The red pixels are
  // counted, so the test does not depend on the exact shape of the icon; the golden image covers
  // that.
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 20; ++x) red += PltScreenPixel(origin.x + x, origin.y + y) == RGB(200, 0, 0) ? 1 : 0;
  EXPECT_GT(red, 20);
  EXPECT_EQ(pctest::compareWithGolden(list, "list_brush_icons"), 0);
  // The list goes first because it paints with the brushes of the table, which belongs to the test
  // and is deleted by it.
  DestroyWindow(list);
  PLDELETEBRUSHTABLE(brushes);
}

}  // namespace
