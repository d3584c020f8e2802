// The services that the drivers and the core call: SQL type classes, catalog titles, cutting a
// result text, the message pump and the per-task error slots.
#include <cstring>

#include "kernel/locked_block.h"
#include "sql_harness.h"

namespace {

using ServiceTest = SqlTest;

// Fills a block with lines of 100 bytes, the line feeds at offsets 99, 199 and so on. No
// terminator is written, so readers must stop at GlobalSize. The caller frees the block.
HGLOBAL linesBlock(DWORD bytes) {
  HGLOBAL block = GlobalAlloc(GHND, bytes);
  platform::LockedBlock<char> blockLock(block);
  char* text = blockLock.get();
  for (DWORD i = 0; i < bytes; ++i) text[i] = (i % 100 == 99) ? '\n' : 'x';
  return block;
}

// The rows include neighbours of each class: -5 is text but -6 is not, and 9 to 11 are dates while
// 8, 12 and 13 are not.
TEST(SqlTypeClasses, TextAndDateTypes) {
  const struct { SHORT type; SHORT text; SHORT date; } cases[] = {
      {1, 1, 0}, {12, 1, 0}, {-1, 1, 0}, {-2, 1, 0}, {-5, 1, 0}, {-6, 0, 0}, {0, 0, 0},
      {2, 0, 0}, {8, 0, 0}, {9, 0, 1}, {10, 0, 1}, {11, 0, 1}, {13, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ISSQLTEXT(SQLSERVER, c.type), c.text) << c.type;
    EXPECT_EQ(ISSQLDATE(ORACLE, c.type), c.date) << c.type;
  }
}

TEST_F(ServiceTest, CatalogTitlesEndWithCrLf) {
  HGLOBAL titles = 0;
  EXPECT_EQ(PLTSQLSYSBUILDCOLUMNS(1, &titles), 5);
  EXPECT_EQ(takeText(titles), "TABLE_QUALIFIER\tTABLE_OWNER\tTABLE_NAME\tTABLE_TYPE\tREMARKS\r\n");
  titles = 0;
  // A kind without columns still yields a block holding just the line end, unlike kind 13 below,
  // which yields no block.
  EXPECT_EQ(PLTSQLSYSBUILDCOLUMNS(3, &titles), 0);
  EXPECT_EQ(takeText(titles), "\r\n");
  titles = 0;
  EXPECT_EQ(PLTSQLSYSBUILDCOLUMNS(10, &titles), 9);
  std::string types = takeText(titles);
  EXPECT_EQ(types.rfind("TYPE_NAME\tSQL_TYPE\t", 0), 0u);
  // 13 is the length of the expected ending: a tab, ten letters, carriage return and line feed.
  EXPECT_EQ(types.substr(types.size() - 13), "\tSEARCHABLE\r\n");
  titles = 0;
  EXPECT_EQ(PLTSQLSYSBUILDCOLUMNS(13, &titles), 0);  // no such kind: nothing is built
  EXPECT_EQ(titles, 0);
}

// The cut goes back to the last line feed within the remainder: 130 050 less 64 000 leaves 66 050,
// and the line feed at 65 999 makes it 66 000.
TEST_F(ServiceTest, ShrinkKeepsWholeLines) {
  const struct { DWORD size; DWORD kept; } cases[] = {
      {20000, 20000},    // below 32 500: only the beep
      {40000, 8000},     // 40 000 - 32 000, at a line feed
      {130050, 66000},   // from 128 000 on, 64 000 go
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    HGLOBAL block = linesBlock(c.size);
    int beeps = PltTestBeepCount();
    // Takes the handle's address, so the block is read through the variable again afterwards.
    PLTSQLSHRINKBUFFER(&block);
    EXPECT_EQ(PltTestBeepCount(), beeps + 1);
    platform::LockedBlock<const char> blockLock(block);
    const char* text = blockLock.get();
    size_t length = strnlen(text, GlobalSize(block));
    // A block that was not cut holds no zero byte, so the count runs to its full size.
    EXPECT_EQ(length, c.size == c.kept ? GlobalSize(block) : c.kept);
    if (c.size != c.kept) {
      // The block itself must shrink too, with only a little room beyond the text.
      EXPECT_LT(GlobalSize(block), c.kept + 40);
      EXPECT_EQ(text[length - 1], '\n');
    }
    blockLock.unlock();
    GlobalFree(block);
  }
  HGLOBAL none = 0;
  PLTSQLSHRINKBUFFER(&none);
  EXPECT_EQ(none, 0);
}

TEST_F(ServiceTest, PumpStopsAtTheBreakRequest) {
  HWND window = newConnection();
  PostMessage(owner, WM_USER + 5, 0, 0);
  PostMessage(window, SQLM_BREAK, 0, 0);
  PostMessage(owner, WM_USER + 6, 0, 0);
  // The first message is dispatched, the break is used up and ends the pump with 1.
  EXPECT_EQ(PROCESSMESSAGE(0), 1);
  MSG left;
  ASSERT_TRUE(PeekMessage(&left, 0, 0, 0, PM_REMOVE));  // the message after the break waits
  EXPECT_EQ(left.message, static_cast<UINT>(WM_USER + 6));
  EXPECT_EQ(PROCESSMESSAGE(0), 0);  // empty queue
  PostQuitMessage(4);
  EXPECT_EQ(PROCESSMESSAGE(0), 0);
  ASSERT_TRUE(PeekMessage(&left, 0, 0, 0, PM_REMOVE));  // the quit stays for the program's loop
  EXPECT_EQ(left.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(left.wParam, 4u);
}

TEST_F(ServiceTest, ErrorsAreKeptPerTask) {
  HTASK first = GetCurrentTask();
  HTASK other = PltCreateTask();
  ASSERT_NE(other, 0);
  // The error functions work on the slot of the current task, so switching tasks switches slots.
  // PLTSQLTASKERROR names its task and needs no switch.
  ASSERT_TRUE(PltSetCurrentTask(other));
  PLTSQLSETSQLERROR(PLTSQL_ERR_MEMORY);
  PLTSQLSETSQLERROR(12345);  // not one of PLTSQL's own: nothing
  EXPECT_EQ(PLTSQLTASKERROR(other), PLTSQL_ERR_MEMORY);
  PltSetCurrentTask(first);
  EXPECT_EQ(PLTSQLTASKERROR(first), 0);
  // A null text counts as an empty line, and the code is still recorded.
  PLTSQLACCUMERRORMSG(nullptr, 5);
  EXPECT_EQ(PLTSQLTASKERROR(first), 5);
  EXPECT_EQ(PLTSQLTASKERROR(other), PLTSQL_ERR_MEMORY);
  EXPECT_EQ(PLTSQLRELEASEERRMSG(), 0);
  EXPECT_EQ(PLTSQLTASKERROR(first), 0);
  PltEndTask(other);  // its slot and text go with it
  EXPECT_EQ(PLTSQLTASKERROR(other), 0);
  // With no task holding errors any more, a new one is kept and released as before.
  PLTSQLSETSQLERROR(PLTSQL_ERR_NOT_CONNECTED);
  EXPECT_EQ(PLTSQLTASKERROR(first), PLTSQL_ERR_NOT_CONNECTED);
  // Release returns early when the count of slots holding errors is zero. Had the ended task been
  // counted off twice, the count would now be 0 instead of 1, and this call would leave the code
  // in place.
  EXPECT_EQ(PLTSQLRELEASEERRMSG(), 0);
  EXPECT_EQ(PLTSQLTASKERROR(first), 0);
}

TEST_F(ServiceTest, LongErrorTextsGrowTheirBlock) {
  HWND window = newConnection();
  std::string line(700, 'e');
  // Each line takes 702 bytes with its line end. The block starts at 1000 bytes; the second line
  // needs 1405 and the third 2107, so it grows by 1000 each time, and the fourth fits with 2809.
  for (int i = 0; i < 4; ++i) PLTSQLACCUMERRORMSG(line.c_str(), i + 1);
  EXPECT_EQ(PLTSQLTASKERROR(GetCurrentTask()), 1);
  char buffer[4000];
  EXPECT_EQ(SendMessage(window, SQLM_ERROR_TEXT, sizeof buffer - 1, reinterpret_cast<LPARAM>(buffer)), 4 * 702);
  EXPECT_EQ(std::string(buffer).substr(700, 4), "\r\nee");
  PLTSQLRELEASEERRMSG();
}

TEST_F(ServiceTest, TasksBeyondTheTableKeepNoErrors) {
  std::vector<HTASK> tasks;
  HTASK first = GetCurrentTask();
  // There are 30 slots, so the last of 31 tasks finds none, whether or not the first task holds
  // one.
  for (int i = 0; i < 31; ++i) {
    HTASK task = PltCreateTask();
    ASSERT_NE(task, 0);
    tasks.push_back(task);
    PltSetCurrentTask(task);
    PLTSQLACCUMERRORMSG("x", 1);
  }
  // Starts at 7 so that the 0 below proves the function wrote it.
  WORD created = 7;
  EXPECT_EQ(PLTSQLGETTASKENTRY(tasks.back(), &created), -1);
  EXPECT_EQ(created, 0);
  EXPECT_EQ(PLTSQLTASKERROR(tasks.back()), 0);
  // Back to the first task before the others end, as TearDown counts the blocks of the current
  // task. Ending them gives their slots back for later tests.
  PltSetCurrentTask(first);
  for (HTASK task : tasks) PltEndTask(task);
}

}  // namespace
