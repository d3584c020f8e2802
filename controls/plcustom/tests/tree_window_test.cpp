// The tree window by messages, its script entries and injected input: loads, selection, items,
// expanding, scrolling and keys, font changes, hit tests, icons, its looks and its style dialog.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "kernel/locked_block.h"
#include "test_host.h"
#include "tree_data.h"

namespace {

using pctest::host;

// Writing again under a name replaces the text behind the same path, which the reload tests rely
// on.
std::string file(const char* name, const std::string& text) { return pctest::writeTempFile(name, text); }

// Gives each test a fresh host and helpers around one tree window. The low style bits choose the
// layout: 1 top-down, 2 left-right, 3 list. Items are numbered from 1, so 0 can stand for "none"
// or "refused".
class TreeWindow : public ::testing::Test {
 protected:
  void SetUp() override { pctest::createHost(); }
  void TearDown() override { pctest::destroyHost(); }
  HWND make(DWORD style, int w = 300, int h = 200) {
    return pctest::createControl("PltTree", "", style | WS_BORDER, 10, 10, w, h, 31);
  }
  // Answers "?" when the entry returns 0, so a test can tell a missing item from one with a text.
  // The buffer of 128 is larger than the longest text the tree keeps, 79 characters and a
  // terminator.
  static std::string text(HWND tree, int item) {
    char buffer[128] = "?";
    return PLTREEGETTEXT(tree, static_cast<SHORT>(item), buffer) != 0 ? buffer : "?";
  }
  // The client's top left corner on the screen; injected clicks and pixel reads take screen
  // coordinates, so tests add this to client positions.
  static POINT origin(HWND tree) {
    POINT p{0, 0};
    ClientToScreen(tree, &p);
    return p;
  }
  // The records R, A, B (parent R), A1, A2 (parent A), B1 (parent B), types 1 to 6.
  static HGLOBAL records() {
    // The fields are parent id, own id, text, data and type, split by tabs, with parent 0 for a
    // top-level record. Children come after all of the second level here, so "A one" is item 4
    // although it is shown right below "Alpha". The caller has to free the block with
    // PLTREEDELETEDATAHANDLE.
    return PLTREEBLDHDATAFROMMEM(
        "0\t1\tRoot\tr\t1\tx\n1\t2\tAlpha\ta\t2\n1\t3\tBeta\tb\t3\n2\t4\tA one\t\t4\n2\t5\tA two\t\t5\n3\t6\tB one\t\t6\n");
  }
};

TEST_F(TreeWindow, StartsWithTheSampleOnlyItsRootExpanded) {
  HWND tree = make(1);
  ASSERT_NE(tree, 0);
  EXPECT_EQ(text(tree, 1), "first");
  EXPECT_EQ(text(tree, 2), "second");
  EXPECT_EQ(text(tree, 10), "ten");
  EXPECT_EQ(text(tree, 11), "?");
  EXPECT_EQ(PLTREEGETCURSEL(tree), 0);
  // A hidden item can't be selected: the call answers 0. "six" hangs directly under the expanded
  // root, so the next call succeeds.
  EXPECT_EQ(PLTREESETCURSEL(tree, 3, 1), 0);  // "third": its parent is collapsed
  EXPECT_EQ(PLTREESETCURSEL(tree, 6, 1), 6);  // "six"
  EXPECT_EQ(PLTREEGETCURSEL(tree), 6);
  BYTE record[plcustom::tree::kRecordSize];
  EXPECT_EQ(PLTREEGETCURINFO(tree, record), 6);
  EXPECT_EQ(plcustom::tree::recordParent(record, 0), 1);
  EXPECT_EQ(plcustom::tree::recordId(record, 0), 0);  // a collapsed parent shows no child
  EXPECT_STREQ(reinterpret_cast<char*>(record + plcustom::tree::kText), "six");
  // Filled beforehand to show that the call empties the buffer even though it answers 0.
  char data[30] = "unchanged";
  EXPECT_EQ(PLTREEGETDATA(tree, 6, data), 0);  // indented text has no data
  EXPECT_STREQ(data, "");
  EXPECT_EQ(PLTREEGETTYPE(tree, 6), 0);
  EXPECT_EQ(PLTREESETTYPE(tree, 6, 4), 0);
  // The new text is longer than the old one; item 7 is read afterwards to show that its neighbour
  // was not overwritten.
  EXPECT_EQ(PLTREESETTEXT(tree, 6, "a much longer text than six"), 6);
  EXPECT_EQ(text(tree, 6), "a much longer text than six");
  EXPECT_EQ(text(tree, 7), "seven");
  EXPECT_EQ(PLTREEGETCURSEL(0), 0);  // no tree
}

TEST_F(TreeWindow, LoadsFilesOnceAndRefusesIndentedTextAfterIcons) {
  HWND tree = make(3);
  const std::string path = file("tree_a.txt", "A\n\tB\n\tC\n");
  EXPECT_EQ(PLTREESETNORMALFILE(tree, 1, path.c_str()), 1);
  EXPECT_EQ(text(tree, 3), "C");
  // Same path, new content: only a real second read can bring "X" into the tree, which tells the
  // skipped load from the later one.
  file("tree_a.txt", "X\n");
  EXPECT_EQ(PLTREESETNORMALFILE(tree, 1, path.c_str()), 1);  // the same name: not read again
  EXPECT_EQ(text(tree, 1), "A");
  // Loading from another source makes the tree forget the file name, so the next call with the old
  // path reads the file again.
  const std::string data = file("tree_d.txt", "0\t1\tTop\tt\t0\n");
  EXPECT_EQ(PLTREESETDATAFILE(tree, 1, data.c_str()), 1);
  EXPECT_EQ(text(tree, 1), "Top");
  EXPECT_EQ(PLTREESETNORMALFILE(tree, 1, path.c_str()), 1);  // after another source it loads again
  EXPECT_EQ(text(tree, 1), "X");
  // An empty name is answered with 0, while a file that can't be read gives -1 further down.
  EXPECT_EQ(PLTREESETNORMALFILE(tree, 1, ""), 0);
  const std::string missing = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : ".") + "/tree_later.txt";
  // A file left by an earlier run would make the load succeed where a failure is expected.
  std::remove(missing.c_str());
  EXPECT_EQ(PLTREESETNORMALFILE(tree, 1, missing.c_str()), -1);
  file("tree_later.txt", "Later\n");
  EXPECT_EQ(PLTREESETNORMALFILE(tree, 1, missing.c_str()), 1);  // a failed load can be tried again
  EXPECT_EQ(text(tree, 1), "Later");
  HGLOBAL brushes = PLCREATEBRUSHTABLE(1);
  // From here on the tree has icon colours, which indented text can't go with: the load is refused
  // with 0 and the tree shown before stays.
  EXPECT_EQ(PLTREEICONCOLOR(tree, brushes, 1), 1);
  EXPECT_EQ(PLTREESETNORMALFILE(tree, 1, path.c_str()), 0);
  EXPECT_EQ(text(tree, 1), "Later");
  // The window goes before the brush table it was given, so the table outlives its user.
  DestroyWindow(tree);
  PLDELETEBRUSHTABLE(brushes);
}

TEST_F(TreeWindow, FilesOver64KBAreReadWhole) {
  std::string indented = "Root", records;
  // The indented text comes to about 107,000 bytes and the records to about 172,000. A size held
  // in 16 bits would wrap and lose the tail, which is why the last item is the one read back.
  for (int i = 1; i <= 6000; ++i) {
    indented += "\n\tNode number " + std::to_string(i);
    records += "0\t" + std::to_string(i) + "\tRecord number " + std::to_string(i) + "\t\t0\n";
  }
  ASSERT_GT(indented.size(), 65536u);
  ASSERT_GT(records.size(), 65536u);
  HWND tree = make(3);
  EXPECT_EQ(PLTREESETNORMALFILE(tree, 0, file("tree_big.txt", indented).c_str()), 1);
  // "Root" is item 1, so node 6000 is item 6001; the records below have no such first line and end
  // at 6000.
  EXPECT_EQ(text(tree, 6001), "Node number 6000");
  EXPECT_EQ(PLTREESETDATAFILE(tree, 0, file("tree_big_records.txt", records).c_str()), 1);
  EXPECT_EQ(text(tree, 6000), "Record number 6000");
  HGLOBAL block = PLTREEBLDHDATAFROMFILE(file("tree_big_records.txt", records).c_str());
  // An exact size: one fixed-size record per line and nothing after them.
  EXPECT_EQ(GlobalSize(block), 6000u * plcustom::tree::kRecordSize);
  PLTREEDELETEDATAHANDLE(block);
  std::string lines;
  for (int i = 0; i < 6000; ++i) lines += "1\tList line " + std::to_string(i) + "\n";
  HWND list = pctest::createControl("PltList", "", WS_BORDER | 1, 10, 10, 200, 100, 33);
  EXPECT_EQ(PLLISTFMFILE(list, file("list_big.txt", lines).c_str(), 0), 1);
  EXPECT_EQ(PLLISTGETCOUNT(list), 6000);
}

TEST_F(TreeWindow, RecordsAreCopiedAndNamedByRecordNumber) {
  HWND tree = make(1 | 0x40);  // expand all
  HGLOBAL block = records();
  EXPECT_EQ(PLTREESETDATAHANDLE(tree, block, 1), 1);
  // A null handle is refused and leaves the loaded records alone, as the reads below still find
  // them.
  EXPECT_EQ(PLTREESETDATAHANDLE(tree, 0, 1), 0);
  EXPECT_NE(GlobalSize(block), 0u);  // the caller keeps its block
  // Freed before the reads on purpose: what they return can only come from the tree's own copy.
  PLTREEDELETEDATAHANDLE(block);
  EXPECT_EQ(text(tree, 5), "A two");
  char buffer[80] = "unchanged";
  EXPECT_EQ(PLTREEGETTEXT(tree, 7, buffer), 0);
  // For a number past the last record PLTREEGETTEXT leaves the buffer as it was, so callers must
  // look at the return value.
  EXPECT_STREQ(buffer, "unchanged");
  EXPECT_EQ(PLTREEGETDATA(tree, 2, buffer), 2);
  EXPECT_STREQ(buffer, "a");
  EXPECT_EQ(PLTREEGETTYPE(tree, 3), 3);
  EXPECT_EQ(PLTREESETTYPE(tree, 3, 9), 9);
  EXPECT_EQ(PLTREEGETTYPE(tree, 3), 9);
  EXPECT_NE(PLTREESETDATA(tree, 3, std::string(40, 'd').c_str()), 0);
  EXPECT_EQ(PLTREEGETDATA(tree, 3, buffer), 3);
  // Data is cut to 29 characters and text, below, to 79, each leaving room for a terminator.
  EXPECT_EQ(std::string(buffer), std::string(29, 'd'));
  EXPECT_EQ(PLTREESETTEXT(tree, 4, std::string(100, 't').c_str()), 4);
  EXPECT_EQ(text(tree, 4), std::string(79, 't'));
  EXPECT_EQ(PLTREESETCURSEL(tree, 6, 1), 6);
  BYTE record[plcustom::tree::kRecordSize];
  EXPECT_EQ(PLTREEGETCURINFO(tree, record), 6);
  EXPECT_EQ(plcustom::tree::recordId(record, 0), 6);
  EXPECT_STREQ(reinterpret_cast<char*>(record + plcustom::tree::kText), "B one");
  // Expanding and collapsing by record number.
  EXPECT_EQ(PLTREEEXPANDNODE(tree, 2), 2);
  EXPECT_EQ(PLTREESETCURSEL(tree, 4, 0), 0);  // "A one" is hidden now
  EXPECT_EQ(PLTREEEXPANDNODE(tree, 2), 2);
  EXPECT_EQ(PLTREESETCURSEL(tree, 4, 0), 4);
  EXPECT_EQ(PLTREEEXPANDNODE(tree, 4), 4);  // a leaf: nothing to do
  EXPECT_EQ(PLTREEEXPANDNODE(tree, 0), 0);
  EXPECT_EQ(PLTREEDRAWICON(tree, 2, 0, 0), 0);  // no bitmap icons
}

TEST_F(TreeWindow, ScrollsByMessagesAndKeys) {
  HWND tree = make(3 | 0x40, 200, 100);  // a list of many rows
  std::string lines = "top";
  // With the top line this makes 61 rows, enough for two pages down from position 30 without
  // reaching the end, where the page steps would be cut short.
  for (int i = 0; i < 60; ++i) lines += "\n\trow " + std::to_string(i) + " with a long text to scroll sideways";
  ASSERT_EQ(PLTREESETNORMALFILE(tree, 1, file("tree_rows.txt", lines).c_str()), 1);
  auto vertical = [&] { return GetScrollPos(tree, SB_VERT); };
  auto horizontal = [&] { return GetScrollPos(tree, SB_HORZ); };
  SendMessage(tree, WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(vertical(), 1);
  // The thumb position travels in lParam, as in the 16-bit form of the message, and not in the
  // high word of wParam.
  SendMessage(tree, WM_VSCROLL, SB_THUMBPOSITION, 30);  // a vertical thumb position does not scroll
  EXPECT_EQ(vertical(), 1);
  SendMessage(tree, WM_VSCROLL, SB_THUMBTRACK, 30);
  EXPECT_EQ(vertical(), 30);
  const int page = vertical();
  SendMessage(tree, WM_KEYDOWN, VK_NEXT, 0);
  // The page size depends on the font and the window height, so it is measured from the first key
  // and reused for the second.
  const int step = vertical() - page;
  EXPECT_GT(step, 0);
  SendMessage(tree, WM_KEYDOWN, VK_RIGHT, 0);  // the Right arrow pages down too
  EXPECT_EQ(vertical(), page + 2 * step);
  SendMessage(tree, WM_KEYDOWN, VK_END, 0);
  int rangeLow = 0, rangeHigh = 0;
  GetScrollRange(tree, SB_VERT, &rangeLow, &rangeHigh);
  EXPECT_EQ(vertical(), rangeHigh);
  // Already at the upper end of the range, a further line down has to leave the position there.
  SendMessage(tree, WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(vertical(), rangeHigh);
  SendMessage(tree, WM_KEYDOWN, VK_HOME, 0);
  EXPECT_EQ(vertical(), 0);
  SendMessage(tree, WM_HSCROLL, SB_THUMBTRACK, 10);  // a horizontal thumb track does not scroll
  EXPECT_EQ(horizontal(), 0);
  SendMessage(tree, WM_HSCROLL, SB_LINEDOWN, 0);
  // One sideways line step is 4 positions, while a vertical one is 1.
  EXPECT_EQ(horizontal(), 4);
  SendMessage(tree, WM_HSCROLL, SB_THUMBPOSITION, 2);
  EXPECT_EQ(horizontal(), 2);
}

TEST_F(TreeWindow, PressesSelectAndNotify) {
  HWND tree = make(1);
  UpdateWindow(tree);
  const POINT o = origin(tree);
  // Node 1's box stands at half the client width + 1, top 2 (the border is outside the client).
  RECT client;
  GetClientRect(tree, &client);
  // Drops whatever creation has sent, so the counts below belong to the clicks.
  host().notifications.clear();
  // This point is 3 pixels inside the box's left edge and 4 below its top.
  PltTestClick(o.x + client.right / 2 + 4, o.y + 6);
  // Injected input waits in the queue, so it has to be pumped before the selection is read.
  PltPumpUntilIdle();
  EXPECT_EQ(PLTREEGETCURSEL(tree), 1);
  ASSERT_EQ(host().notifications.size(), 1u);
  EXPECT_EQ(host().notifications[0].code, 0x68);
  EXPECT_EQ(host().notifications[0].id, 31);
  EXPECT_EQ(GetFocus(), tree);
  PltTestClick(o.x + 2, o.y + client.bottom - 3);  // between boxes: the selection is cleared
  PltPumpUntilIdle();
  EXPECT_EQ(PLTREEGETCURSEL(tree), 0);
  // Clearing the selection notifies the parent as well, not just selecting.
  EXPECT_EQ(host().notifications.size(), 2u);
  SendMessage(tree, WM_LBUTTONDBLCLK, 0, 0);
  EXPECT_EQ(host().notifications.back().code, 0x69);

  // Placed below the first window so that neither covers the other's clicks and pixels; its own id
  // is 32.
  HWND list = pctest::createControl("PltTree", "", 3, 10, 220, 200, 60, 32);
  UpdateWindow(list);
  const POINT lo = origin(list);
  PltTestClick(lo.x + 30, lo.y + 4);  // the first row
  PltPumpUntilIdle();
  EXPECT_EQ(PLTREEGETCURSEL(list), 1);
  const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
  EXPECT_EQ(PltScreenPixel(lo.x + 40, lo.y + 2), highlight);
  PltTestClick(lo.x + 150, lo.y + 4);  // beside the row's box: no node
  PltPumpUntilIdle();
  EXPECT_EQ(PLTREEGETCURSEL(list), 0);
  EXPECT_EQ(PltScreenPixel(lo.x + 40, lo.y + 2), highlight);  // the row stays highlighted
  BYTE record[plcustom::tree::kRecordSize];
  // The current record follows the highlighted row and not PLTREEGETCURSEL, which already answers
  // 0.
  PLTREEGETCURINFO(list, record);
  EXPECT_STREQ(reinterpret_cast<char*>(record + plcustom::tree::kText), "first");
}

TEST_F(TreeWindow, AFontChangeGrowsTheBoxesAndKeepsTheScrollCell) {
  HWND tree = make(1 | 0x40, 200, 80);
  // Taken from the window's DC before the change: this is the cell height scrolling keeps using
  // after the boxes have grown.
  TEXTMETRIC system{};
  HDC dc = GetDC(tree);
  GetTextMetrics(dc, &system);
  ReleaseDC(tree, dc);
  // Twice the height, so a scroll step taken from the new font would shift the picture by a
  // visibly different amount.
  HFONT big = CreateFont(system.tmHeight * 2, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Helv");
  EXPECT_EQ(PLTREESETFONT(tree, big, 1), 0);
  EXPECT_EQ(SendMessage(tree, WM_GETFONT, 0, 0), static_cast<LRESULT>(big));
  UpdateWindow(tree);
  // Line down moves the picture up by the creation cell height, however tall the new boxes are.
  const POINT o = origin(tree);
  RECT client;
  GetClientRect(tree, &client);
  // Reads the client row by row, so the pixel at x, y has the index y * client.right + x.
  auto snapshot = [&] {
    std::vector<COLORREF> pixels;
    for (int y = 0; y < client.bottom; ++y)
      for (int x = 0; x < client.right; ++x) pixels.push_back(PltScreenPixel(o.x + x, o.y + y));
    return pixels;
  };
  const std::vector<COLORREF> before = snapshot();
  SendMessage(tree, WM_VSCROLL, SB_LINEDOWN, 0);
  UpdateWindow(tree);
  ASSERT_EQ(GetScrollPos(tree, SB_VERT), 1);
  const std::vector<COLORREF> after = snapshot();
  int moved = 0;
  // Compares each pixel with the one a cell height lower in the earlier picture, leaving out the
  // bottom strip that scrolled in. With a height of 16 and 78 client rows, rows 0 to 61 are
  // compared.
  for (int y = 0; y + system.tmHeight < client.bottom; ++y)
    for (int x = 0; x < client.right; ++x)
      moved += after[y * client.right + x] == before[(y + system.tmHeight) * client.right + x] ? 1 : 0;
  EXPECT_EQ(moved, (client.bottom - system.tmHeight) * client.right);
  // Without this a blank window would pass, as it matches itself at any shift.
  EXPECT_NE(after, before);
  // The control goes first, as a font must not be deleted while a window still draws with it.
  DestroyWindow(tree);
  DeleteObject(big);
}

TEST_F(TreeWindow, ALayoutFailingInAHandlerDestroysTheWindowCleanly) {
  HWND tree = make(1 | 0x40, 200, 80);
  // Leaves that fit the 16-bit coordinates in the system font, and not in the large one.
  HFONT huge = CreateFont(48, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Helv");
  HDC dc = GetDC(tree);
  SIZE small{}, large{};
  GetTextExtentPoint(dc, "Leaf", 4, &small);
  HGDIOBJ old = SelectObject(dc, huge);
  GetTextExtentPoint(dc, "Leaf", 4, &large);
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  // The old font goes back before the DC is released, so that the large one is not left selected
  // in it.
  SelectObject(dc, old);
  ReleaseDC(tree, dc);
  // Allows 30 pixels a leaf for padding and gap, which keeps the row near 56000 and each side near
  // 28000, under 32767. If "Leaf" is 32 wide, this gives 56000 / 62 = 903 leaves.
  const int leaves = 56000 / (small.cx + 30);  // centred: half of them on either side
  // Guards the premise on any font: counting text and gap alone, the row must already be too wide.
  // With 903 leaves the large text has to be at least 61 pixels wide.
  ASSERT_GT(leaves * (large.cx + 10), 64000);
  std::string wide = "Root";
  for (int i = 0; i < leaves; ++i) wide += "\n\tLeaf";
  ASSERT_EQ(PLTREESETNORMALFILE(tree, 0, file("tree_wide.txt", wide).c_str()), 1);
  EXPECT_EQ(PLTREESETFONT(tree, huge, 0), -1);  // the entry answers the failure
  EXPECT_TRUE(IsWindow(tree));
  // The answer has to be set up first, because SendMessage does not return until the message box
  // is closed.
  PltTestAnswerMessageBox("WM_SETFONT", IDOK);
  SendMessage(tree, WM_SETFONT, huge, 0);  // the message: the window tells so and goes away
  EXPECT_FALSE(IsWindow(tree));
  // A handle whose window is gone gets 0, as a null one does.
  EXPECT_EQ(PLTREEGETCURSEL(tree), 0);
  DeleteObject(huge);
  // Too wide to expand: the node stays collapsed and the call answers -1.
  HWND other = make(1, 200, 80);
  // "Holder" is collapsed after the load, so its 900 children take no room and the load succeeds;
  // expanding it is what needs the impossible layout.
  std::string tooWide = "Root\n\tHolder";
  for (int i = 0; i < 900; ++i) tooWide += "\n\t\tChild " + std::to_string(i);
  ASSERT_EQ(PLTREESETNORMALFILE(other, 0, file("tree_too_wide.txt", tooWide).c_str()), 1);
  EXPECT_EQ(PLTREEEXPANDNODE(other, 2), -1);
  // A first child that can't be selected proves that the node is still collapsed.
  EXPECT_EQ(PLTREESETCURSEL(other, 3, 0), 0);
}

TEST_F(TreeWindow, EmptyTreeShowsOnlyItsBackgroundUntilALoad) {
  // Bit 0x80 starts the tree without its sample.
  HWND tree = make(1 | 0x80, 200, 80);
  UpdateWindow(tree);
  const POINT o = origin(tree);
  RECT client;
  GetClientRect(tree, &client);
  // Black stands for frames, lines and text, so a count of 0 means that nothing but the background
  // was painted.
  auto blackPixels = [&] {
    int n = 0;
    for (int y = 0; y < client.bottom; ++y)
      for (int x = 0; x < client.right; ++x) n += PltScreenPixel(o.x + x, o.y + y) == RGB(0, 0, 0) ? 1 : 0;
    return n;
  };
  EXPECT_EQ(blackPixels(), 0);
  ASSERT_EQ(PLTREESETNORMALFILE(tree, 1, file("tree_one.txt", "One\n").c_str()), 1);
  EXPECT_GT(blackPixels(), 0);
}

// One picture to compare. The name is both the key of the golden image and the trace label;
// records chooses the record block with brushes in place of the sample.
struct Look {
  const char* name;
  DWORD style;
  bool records;
};

TEST_F(TreeWindow, LooksOfTheStyles) {
  const Look looks[] = {
      {"tree_top_down", 1, false},                      // the sample: shadows under collapsed nodes
      {"tree_left_right_round_double", 2 | 0x8 | 0x10 | 0x4, false},
      {"tree_list", 3, false},                          // "+" in the squares of collapsed nodes
      {"tree_records_brushes", 1 | 0x40, true},         // type 3 has no brush: no fill
  };
  HGLOBAL brushes = PLCREATEBRUSHTABLE(2);
  // The arguments after the table are the cell index, the record type it serves and the colour, so
  // only types 1 and 2 are filled.
  PLSETBRUSHTABLECELL(brushes, 0, 1, RGB(255, 255, 128));
  PLSETBRUSHTABLECELL(brushes, 1, 2, RGB(128, 200, 255));
  for (const Look& look : looks) {
    SCOPED_TRACE(look.name);
    HWND tree = make(look.style, 360, 200);
    if (look.records) {
      HGLOBAL block = records();
      PLTREEICONCOLOR(tree, brushes, 2);
      ASSERT_EQ(PLTREESETDATAHANDLE(tree, block, 0), 1);
      PLTREEDELETEDATAHANDLE(block);
    }
    // Item 2 is selected in every look, so each golden image covers the selected state too.
    PLTREESETCURSEL(tree, 2, 0);
    InvalidateRect(tree, nullptr, TRUE);
    UpdateWindow(tree);
    EXPECT_EQ(pctest::compareWithGolden(tree, look.name), 0);
    // Each window must go before the next is made at the same place, and the last one before the
    // brush table is deleted.
    DestroyWindow(tree);
  }
  PLDELETEBRUSHTABLE(brushes);
}

TEST_F(TreeWindow, BitmapIconsAreCopiedAtTheCharacterHeight) {
  HWND tree = make(3, 200, 100);
  HGLOBAL block = records();
  ASSERT_EQ(PLTREESETDATAHANDLE(tree, block, 0), 1);
  PLTREEDELETEDATAHANDLE(block);
  HGLOBAL table = PLCREATEBMPTABLE(1);
  EXPECT_EQ(PLTREEICONBMP(tree, table, 1), 1);
  // Answers 1 now that a bitmap table is set; a tree without one answers 0 for the same call.
  EXPECT_EQ(PLTREEDRAWICON(tree, 1, 0, 0), 1);
  DestroyWindow(tree);
  EXPECT_EQ(PLDELETEBMPTABLE(table), 1);  // the table stays the caller's
}

// Runs the modal style dialog on a style record in global memory and checks the DWORD it leaves
// there. Every test frees the block it got from record().
class TreeStyleDialog : public ::testing::Test {
 protected:
  void SetUp() override { pctest::createHost(); }
  void TearDown() override { pctest::destroyHost(); }
  static HGLOBAL record(DWORD style) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, ctl::kStyleSize);
    // The LockedBlock temporary lives to the end of this statement, so the pointer it gives must
    // not be kept beyond it.
    ctl::putDword(platform::LockedBlock<BYTE>(block).get(), ctl::kStyleStyle, style);
    return block;
  }
  static DWORD styleOf(HGLOBAL block) {
    const DWORD style = ctl::getDword(platform::LockedBlock<BYTE>(block).get(), ctl::kStyleStyle);
    return style;
  }
  // BM_SETCHECK alone sends the dialog no BN_CLICKED, so the click is reported by hand; the dialog
  // then updates the buttons that depend on it.
  static void click(HWND dialog, int id) {
    SendMessage(GetDlgItem(dialog, id), BM_SETCHECK, 1, 0);
    SendMessage(dialog, WM_COMMAND, id, MAKELPARAM(GetDlgItem(dialog, id), BN_CLICKED));
  }
  // The dialog call blocks, so the handler has to be in place before it. With an act the handler
  // runs it and presses OK, without one it presses Cancel, and the dialog's result comes back. The
  // handler holds its own copy of act, as it stays set after run returns.
  SHORT run(HGLOBAL block, std::function<void(HWND)> act) {
    host().onDialogIdle = [act](HWND dialog) {
      const int answer = act ? IDOK : IDCANCEL;
      if (act) act(dialog);
      SendMessage(dialog, WM_COMMAND, answer, MAKELPARAM(GetDlgItem(dialog, answer), BN_CLICKED));
    };
    return PLTTREESTYLE(host().window, block, nullptr, nullptr);
  }
};

TEST_F(TreeStyleDialog, ShowsAndStoresTheStyleBits) {
  HGLOBAL block = record(WS_CHILD | 1 | 0x4 | 0x10 | 0x40);
  EXPECT_EQ(run(block,
                [](HWND d) {
                  // Buttons 80, 81 and 82 stand for the layouts 1, 2 and 3. Button 85 is checked
                  // because the bit behind 86 is clear; the two are alternatives.
                  EXPECT_EQ(IsDlgButtonChecked(d, 80), 1u);
                  EXPECT_EQ(IsDlgButtonChecked(d, 84), 1u);
                  EXPECT_EQ(IsDlgButtonChecked(d, 85), 1u);
                  EXPECT_EQ(IsDlgButtonChecked(d, 88), 1u);
                  EXPECT_EQ(IsDlgButtonChecked(d, 89), 1u);
                  EXPECT_EQ(IsDlgButtonChecked(d, 90), 0u);
                  // Going through click lets the dialog see the new layout; the plain check marks
                  // after it are only read when OK is pressed.
                  click(d, 81);
                  CheckDlgButton(d, 85, 0);
                  CheckDlgButton(d, 86, 1);
                  CheckDlgButton(d, 89, 0);
                  CheckDlgButton(d, 3, 1);
                }),
            1);
  // Layout 1 became 2, 0x40 went with button 89, and buttons 86 and 3 added 0x8 and 0x20 between
  // them. WS_CHILD, which the dialog does not offer, comes through unchanged.
  EXPECT_EQ(styleOf(block), WS_CHILD | 2u | 0x4u | 0x8u | 0x10u | 0x20u);
  // The list style disables the box choices and keeps their bits.
  EXPECT_EQ(run(block,
                [](HWND d) {
                  click(d, 82);
                  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, 83)));
                  // The mark disappears although the bit is kept, so the stored style can't be
                  // rebuilt from the disabled buttons alone.
                  EXPECT_EQ(IsDlgButtonChecked(d, 86), 0u);
                }),
            1);
  EXPECT_EQ(styleOf(block), WS_CHILD | 3u | 0x4u | 0x8u | 0x10u | 0x20u);
  // Opened again on a stored list style, the dialog must disable the box choices from the start,
  // without a click.
  EXPECT_EQ(run(block,
                [](HWND d) {
                  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, 87)));
                  EXPECT_EQ(IsDlgButtonChecked(d, 82), 1u);
                }),
            1);
  // Taken before the cancelled run, which must leave the block exactly as it is.
  const DWORD kept = styleOf(block);
  EXPECT_EQ(run(block, nullptr), 0);  // Cancel
  EXPECT_EQ(styleOf(block), kept);
  GlobalFree(block);
}

}  // namespace
