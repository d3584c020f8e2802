// Clip text out and in, clearing data, the clipboard, and the clip text against Python's csv
// module reading it as TAB-separated text.
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "kernel/locked_block.h"
#include "sheet_fixture.h"

#include "kernel.h"

namespace sheet::testing {
namespace {

std::string globalString(HGLOBAL block) {
  if (block == 0) return "<none>";
  std::string text(platform::LockedBlock<const char>(block).get());
  GlobalFree(block);
  return text;
}

TEST_F(SheetTest, ClipOutWritesTabsAndLineEnds) {
  ASSERT_TRUE(SSSETDATA(h, 1, 1, "a"));
  ASSERT_TRUE(SSSETDATA(h, 1, 2, "c"));
  ASSERT_TRUE(SSSETDATA(h, 2, 2, "d"));
  EXPECT_EQ(globalString(SSCLIPOUT(h, 1, 1, 2, 2)), "a\t\r\nc\td\r\n");
  ASSERT_TRUE(SSSETDATA(h, 0, 2, "head"));
  // A column of -1 takes the whole row, from header column 0 up to the last data column, here 2.
  EXPECT_EQ(globalString(SSCLIPOUT(h, -1, 2, -1, 2)), "head\tc\td\r\n");
  EXPECT_EQ(globalString(SSCLIPOUT(h, 5, 5, 6, 6)), "<none>");  // beyond the data
}

TEST_F(SheetTest, ClipInStoresWhatFitsAndSkipsTheRest) {
  const char text[] = "a\tb\r\nc";
  // The count of 7 takes in the terminating zero after six characters; the last line needs no line
  // end.
  ASSERT_TRUE(SSCLIPIN(h, 1, 1, 2, 2, text, 7));
  EXPECT_EQ(data(1, 1), "a");
  EXPECT_EQ(data(2, 1), "b");
  EXPECT_EQ(data(1, 2), "c");
  const char wide[] = "1\t2\t3\r\n4\t5\t6\r\n7\t8\t9\r\n";
  // Three fields meet two columns: the third on each line is skipped, so 4 still starts row 6, and
  // the third line is dropped.
  ASSERT_TRUE(SSCLIPIN(h, 5, 5, 6, 6, wide, sizeof wide - 1));
  EXPECT_EQ(data(6, 5), "2");
  EXPECT_EQ(data(7, 5), "");
  EXPECT_EQ(data(5, 6), "4");
  EXPECT_EQ(data(5, 7), "");
}

TEST_F(SheetTest, ClipInParsesByTheCellType) {
  setType(1, -1, integerType());
  const char text[] = "12\tx\r\nabc\r\n";
  ASSERT_TRUE(SSCLIPIN(h, 1, 1, 2, 2, text, sizeof text - 1));
  EXPECT_EQ(data(1, 1), "12");
  EXPECT_EQ(data(2, 1), "x");
  EXPECT_EQ(data(1, 2), "0");  // STRINGTOLONG of a text without digits
}

TEST_F(SheetTest, ClearingRowsToTheEndShrinksTheExtent) {
  for (int r = 1; r <= 8; ++r) ASSERT_TRUE(SSSETDATA(h, 2, r, "x"));
  ASSERT_TRUE(SSCLEARDATARANGE(h, -1, 3, -1, 4));
  EXPECT_EQ(sheet->dataRows, 9);
  ASSERT_TRUE(SSCLEARDATARANGE(h, -1, 5, -1, 8));
  // The extent is cut to the first cleared row, 5, though rows 3 and 4 are empty as well. The
  // earlier clearing left it at 9 because rows 5 to 8 still held data.
  EXPECT_EQ(sheet->dataRows, 5);
  EXPECT_EQ(data(2, 2), "x");
}

TEST_F(SheetTest, CopyPasteAndCutThroughTheClipboard) {
  ASSERT_TRUE(SSSETDATA(h, 1, 1, "one"));
  // No block has been selected, so just the active cell is copied.
  ASSERT_TRUE(SSCLIPBOARDCOPY(h));
  SSSETACTIVECELL(h, 3, 3);
  ASSERT_TRUE(SSCLIPBOARDPASTE(h));
  EXPECT_EQ(data(3, 3), "one");
  EXPECT_EQ(data(4, 3), "");
  ASSERT_TRUE(SSSETDATA(h, 2, 1, "two"));
  ASSERT_TRUE(SSSETLOCK(h, 2, 1, TRUE));
  POINT first{1, 1}, last{2, 1};
  SSSETSELECTBLOCK(h, &first, &last);
  ASSERT_TRUE(SSCLIPBOARDCUT(h));
  EXPECT_EQ(data(1, 1), "");
  EXPECT_EQ(data(2, 1), "two");  // locked cells keep their data
}

TEST_F(SheetTest, ClipTextReadsAsTabSeparatedRowsInPython) {
  if (std::system("command -v python3 >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not installed";
  const char* cells[3][3] = {{"name", "", "x y"}, {"1.5", "-2", ""}, {"last", "row", "end"}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) ASSERT_TRUE(SSSETDATA(h, c + 1, r + 1, cells[r][c]));
  std::string text = globalString(SSCLIPOUT(h, 1, 1, 3, 3));
  std::string path = ::testing::TempDir() + "sheet_clip.txt";
  // The unnamed stream closes at the end of this statement, so the file is complete before Python
  // opens it; binary mode keeps the CR LF pairs.
  std::ofstream(path, std::ios::binary) << text;
  std::string script = "import csv,sys; rows=list(csv.reader(open(sys.argv[1],newline=''),delimiter='\\t'));"
                       "print('|'.join(','.join(r) for r in rows))";
  std::string command = "python3 -c \"" + script + "\" " + path;
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char line[512] = {};
  // The script joins the rows with | into one line, so a single read gets the whole answer.
  fgets(line, sizeof line, pipe);
  pclose(pipe);
  EXPECT_STREQ(line, "name,,x y|1.5,-2,|last,row,end\n");
  // And back: Python writes TAB text with CR LF line ends, the sheet reads it.
  std::string writer = "import csv,sys; w=csv.writer(open(sys.argv[1],'w',newline=''),delimiter='\\t',"
                       "lineterminator='\\r\\n'); w.writerows([['p','q'],['','r']])";
  ASSERT_EQ(std::system(("python3 -c \"" + writer + "\" " + path).c_str()), 0);
  std::ifstream in(path, std::ios::binary);
  std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_TRUE(SSCLIPIN(h, 5, 5, 6, 6, written.c_str(), static_cast<LONG>(written.size())));
  EXPECT_EQ(data(5, 5), "p");
  EXPECT_EQ(data(6, 5), "q");
  EXPECT_EQ(data(5, 6), "");
  EXPECT_EQ(data(6, 6), "r");
}

}  // namespace
}  // namespace sheet::testing
