// The print API: refusals without a job, fonts, pens, the pending line, columns and page breaks,
// checked in the PDF that the job writes.
#include "print/print_api.h"

#include "report_testing.h"

namespace report {
namespace {

using testing::pdfPages;
using testing::pdfText;

// The tests open a job with PLPRINTSTART, call the print functions, check what they answer, and
// close it with PLPRINTEND before reading the PDF written under the job's name. The open job and
// the cell separator are shared by the whole process, so the fixture resets both after each of its
// tests. Where poppler is missing, the PDF checks are skipped, in most tests only after the
// answers of the calls have been checked. The cell reader is tested by itself, without a job.
class PrintApi : public testing::PrintFixture {
 protected:
  void TearDown() override {
    // A failed ASSERT leaves a test with its job still open, and the next PLPRINTSTART would then
    // answer 0. With no job open this call just answers 0.
    PLPRINTEND(0);
    RP_SETENVIRONMENT(';');
    PrintFixture::TearDown();
  }
};

TEST_F(PrintApi, EverythingButTheSettersRefusesWithoutAJob) {
  EXPECT_EQ(PLPRINTEND(0), 0);
  EXPECT_EQ(PLPRINTDEFFONT("Arial", 10, 0), 0);
  EXPECT_EQ(PLPRINTSETPEN(0, 1), 0);
  EXPECT_EQ(PLPRINTSETMARGINS(1, 1, 1, 1), 0);
  EXPECT_EQ(PLPRINTDEFCOL(100, 0, 0), 0);
  EXPECT_EQ(PLPRINTTEXTLINE("x"), 0);
  EXPECT_EQ(PLPRINTSTRING("x", 0), 0);
  EXPECT_EQ(PLPRINTSKIPPAGE(), 0);
  EXPECT_EQ(PLPRINTGETTEXTDIMS("x", 0), 0u);
  EXPECT_EQ(PLPRINTGETPAGEDIMS(), 0u);
  EXPECT_EQ(PLPRINTDRAWLINE(10, 10), 0);
  EXPECT_EQ(PLPRINTGETDC(), 0);
  EXPECT_EQ(PLPRINTGETPOS(), 0u);
  EXPECT_EQ(PLPRINTSETPOS(1, 1), 0u);
  // The pending setting works without a job and answers the value just given; the second call also
  // switches it off again for later tests.
  EXPECT_EQ(PLSETPRINTPENDING(1), 1);
  EXPECT_EQ(PLSETPRINTPENDING(0), 0);
  PLPRINTRESETCOL();
}

TEST_F(PrintApi, OneJobAtATimeWithFontsPensAndPageSize) {
  ASSERT_EQ(PLPRINTSTART(0, "Job one", 0, kUnitTwips, 0), 1);
  HDC dc = PLPRINTGETDC();
  ASSERT_NE(dc, 0);
  // The refused second start must leave the first job alone, so its device context is compared
  // again below.
  EXPECT_EQ(PLPRINTSTART(0, "Job two", 0, kUnitTwips, 0), 0);
  EXPECT_EQ(PLPRINTGETDC(), dc);
  EXPECT_EQ(GetMapMode(dc), MM_ANISOTROPIC);
  // A Letter page less a quarter inch each side, in twips.
  EXPECT_EQ(PLPRINTGETPAGEDIMS(), MAKELONG(8 * 1440, 10 * 1440 + 720));
  EXPECT_EQ(PLPRINTSETMARGINS(1440, 1440, 1440, 1440), 1);
  // Margins count from the paper's edge, not from the printable area: 8.5 - 2 = 6.5 inches wide
  // and 11 - 2 = 9 high.
  EXPECT_EQ(PLPRINTGETPAGEDIMS(), MAKELONG(6 * 1440 + 720, 9 * 1440));
  EXPECT_EQ(PLPRINTDEFFONT("", 0, 0), 0);
  // New fonts are numbered from 1, since the count of 16 below includes an entry 0 that exists
  // from the start. The loop runs through the fifteen style combinations other than 0.
  for (int i = 1; i < 16; ++i) EXPECT_EQ(PLPRINTDEFFONT("Arial", 10, static_cast<int16_t>(i & 15)), i);
  // The table is full by now: a further font answers the last number, 15, and the count stays at
  // 16.
  EXPECT_EQ(PLPRINTDEFFONT("Arial", 12, 0), 15);
  EXPECT_EQ(printFontCount(), 16);
  // Pen style 9 is out of range but accepted; the pen read back below has style 6.
  EXPECT_EQ(PLPRINTSETPEN(9, 20), 1);
  LOGPEN pen{};
  // Selecting a stock pen returns the job's own pen, which can then be examined and is selected
  // again afterwards.
  HGDIOBJ current = SelectObject(dc, GetStockObject(BLACK_PEN));
  GetObject(current, sizeof(pen), &pen);
  SelectObject(dc, current);
  EXPECT_EQ(pen.lopnStyle, 6);
  EXPECT_NE(PLPRINTEND(0), 0);
  EXPECT_EQ(PLPRINTGETDC(), 0);
}

TEST_F(PrintApi, PendingPiecesJoinIntoOneLine) {
  ASSERT_EQ(PLPRINTSTART(0, "pieces", 0, kUnitTwips, 0), 1);
  int16_t plain = PLPRINTDEFFONT("Arial", 12, 0);
  int16_t bold = PLPRINTDEFFONT("Arial", 12, 1);
  EXPECT_EQ(PLPRINTSTRING("ab", plain), 1);
  // The lone CR is dropped and CR LF ends the line, so "ab" and this piece print as "abcd"
  // although their fonts differ.
  EXPECT_EQ(PLPRINTSTRING("c\rd\r\n", bold), 1);
  DWORD afterLine = PLPRINTGETPOS();
  // Positions are packed with x in the low word and y in the high word; the line end returns x to
  // 0 and moves y down.
  EXPECT_EQ(LOWORD(afterLine), 0);
  EXPECT_GT(HIWORD(afterLine), 0);
  EXPECT_EQ(PLPRINTSTRING("second", plain), 1);
  // Asking for the position prints the pending text and answers the start of its line.
  EXPECT_EQ(PLPRINTGETPOS(), afterLine);
  // PLPRINTSETPOS answers the position it replaces.
  EXPECT_EQ(PLPRINTSETPOS(0, 2000), afterLine);
  EXPECT_EQ(PLPRINTSTRING("\r\n", 0), 1);
  EXPECT_GT(HIWORD(PLPRINTGETPOS()), 2000);
  ASSERT_NE(PLPRINTEND(0), 0);
  // Comes after the job has ended, so the checks above still run on a machine without poppler.
  if (!testing::havePoppler()) GTEST_SKIP() << "poppler-utils not installed";
  std::string text = pdfText(pdf("pieces"));
  EXPECT_NE(text.find("abcd"), std::string::npos) << text;
  EXPECT_NE(text.find("second"), std::string::npos) << text;
}

TEST_F(PrintApi, ColumnsTakeCellsByTheSeparatorAndClipThem) {
  RP_SETENVIRONMENT(',');
  ASSERT_EQ(PLPRINTSTART(0, "columns", 0, kUnitTwips, 0), 1);
  int16_t font = PLPRINTDEFFONT("Arial", 10, 0);
  EXPECT_EQ(PLPRINTDEFCOL(1440, 0, font), 1);
  // A column of width 0 still gets a number and still takes its cell: "hidden" is swallowed here,
  // and "right" lands in column 3.
  EXPECT_EQ(PLPRINTDEFCOL(0, 0, font), 2);
  EXPECT_EQ(PLPRINTDEFCOL(1440, 1, font), 3);
  // Sixteen W in 10 point Arial need about 3000 twips, so in 1000 only the first few can show.
  EXPECT_EQ(PLPRINTDEFCOL(1000, 2, font), 4);
  EXPECT_EQ(PLPRINTTEXTLINE(" left ,hidden\tright,WWWWWWWWWWWWWWWW"), 1);
  ASSERT_NE(PLPRINTEND(0), 0);
  if (!testing::havePoppler()) GTEST_SKIP() << "poppler-utils not installed";
  std::string text = pdfText(pdf("columns"));
  EXPECT_NE(text.find("left"), std::string::npos) << text;
  EXPECT_NE(text.find("right"), std::string::npos) << text;
  EXPECT_EQ(text.find("hidden"), std::string::npos) << text;
  EXPECT_NE(text.find("WW"), std::string::npos) << text;
  EXPECT_EQ(text.find("WWWWWWWWWWWWWWWW"), std::string::npos) << text;
}

TEST_F(PrintApi, ALineThatEndsOnThePageBottomStaysOnThePage) {
  ASSERT_EQ(PLPRINTSTART(0, "pages", 0, kUnitTwips, 0), 1);
  int16_t font = PLPRINTDEFFONT("Arial", 10, 0);
  PLPRINTDEFCOL(4000, 0, font);
  int16_t lineHeight = static_cast<int16_t>(HIWORD(PLPRINTGETTEXTDIMS("x", font)));
  int16_t height = static_cast<int16_t>(HIWORD(PLPRINTGETPAGEDIMS()));
  // The line's bottom falls exactly on the page height, which still counts as fitting, and the
  // position then rests at the height without a new page.
  PLPRINTSETPOS(0, static_cast<int16_t>(height - lineHeight));
  PLPRINTTEXTLINE("fits");
  EXPECT_EQ(HIWORD(PLPRINTGETPOS()), height);
  // One unit lower the bottom would be at height + 1, so the line moves to the top of page 2 and
  // ends at y = lineHeight.
  PLPRINTSETPOS(0, static_cast<int16_t>(height - lineHeight + 1));
  PLPRINTTEXTLINE("next page");
  EXPECT_EQ(HIWORD(PLPRINTGETPOS()), lineHeight);
  ASSERT_NE(PLPRINTEND(0), 0);
  if (!testing::havePoppler()) GTEST_SKIP() << "poppler-utils not installed";
  EXPECT_EQ(pdfPages(pdf("pages")), 2);
  EXPECT_NE(pdfText(pdf("pages"), 1, 1).find("fits"), std::string::npos);
  // The extracted text is compared without blanks, hence "nextpage".
  EXPECT_NE(pdfText(pdf("pages"), 2, 2).find("nextpage"), std::string::npos);
}

TEST_F(PrintApi, LinesWithoutColumnsAndAfterANewJob) {
  ASSERT_EQ(PLPRINTSTART(0, "first", 0, kUnitHundredthInch, 0), 1);
  PLPRINTDEFCOL(300, 0, 0);
  PLPRINTEND(0);
  ASSERT_EQ(PLPRINTSTART(0, "plain", 0, kUnitTenthMm, 0), 1);
  // The column defined in the first job must not carry over into the second.
  EXPECT_EQ(printColumnCount(), 0);
  PLPRINTGETTEXTDIMS("", PLPRINTDEFFONT("Arial", 10, 0));  // selects the font
  EXPECT_EQ(PLPRINTTEXTLINE("a\tplain line"), 1);
  EXPECT_GT(HIWORD(PLPRINTGETPOS()), 0);
  EXPECT_EQ(PLPRINTDRAWLINE(1000, 100), 1);
  // Drawing a line moves the position to the line's end point.
  EXPECT_EQ(PLPRINTGETPOS(), MAKELONG(1000, 100));
  ASSERT_NE(PLPRINTEND(0), 0);
  if (!testing::havePoppler()) GTEST_SKIP() << "poppler-utils not installed";
  EXPECT_NE(pdfText(pdf("plain")).find("plainline"), std::string::npos);
}

// The orientation asked for becomes the printer's own (it stays so after the job); a printer whose
// driver has no device-mode function keeps its own.
TEST_F(PrintApi, LandscapeJobsTurnThePageAndThePrintersSetting) {
  if (!testing::havePoppler()) GTEST_SKIP() << "poppler-utils not installed";
  struct Case {
    const char* device;
    int16_t landscape;
    DWORD pageDims;
    // In points, 72 to the inch: 11 x 8.5 inches is 792 x 612.
    std::pair<int, int> pdfPage;
    const char* kept;  // [PDF Printer] Orientation afterwards
  };
  // The order matters, because each job leaves its orientation behind: the second case has to turn
  // the "2" of the first back to "1", and the third, whose driver cannot switch, must still find
  // that "1".
  const Case cases[] = {
      {"PDF Printer,PDF,FILE:", 1, MAKELONG(10 * 1440 + 720, 8 * 1440), {792, 612}, "2"},
      {"PDF Printer,PDF,FILE:", 0, MAKELONG(8 * 1440, 10 * 1440 + 720), {612, 792}, "1"},
      {"PDF Printer,NODRIVER,FILE:", 1, MAKELONG(8 * 1440, 10 * 1440 + 720), {612, 792}, "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.device) + (c.landscape ? " landscape" : " portrait"));
    WriteProfileString("windows", "device", c.device);
    ASSERT_EQ(PLPRINTSTART(0, "turned", 0, kUnitTwips, c.landscape), 1);
    EXPECT_EQ(PLPRINTGETPAGEDIMS(), c.pageDims);
    PLPRINTSTRING("across\r\n", 0);
    ASSERT_NE(PLPRINTEND(0), 0);
    EXPECT_EQ(testing::pdfPageSize(pdf("turned")), c.pdfPage);
    char kept[8] = {};
    GetProfileString("PDF Printer", "Orientation", "", kept, sizeof kept);
    EXPECT_STREQ(kept, c.kept);
  }
}

// Leading blanks are skipped, a cell past the last one is empty, and CR ends the line, so cell 1
// of "a\rb" is empty. The buffer of 8 holds seven characters and the terminating zero, which cuts
// "long cell text" to "long ce".
TEST(PrintCells, CellsEndAtTabSeparatorCrOrNul) {
  RP_SETENVIRONMENT(',');
  char cell[8];
  struct Case {
    int n;
    const char* line;
    const char* cell;
  } cases[] = {{0, "a,b\tc", "a"}, {1, "a,b\tc", "b"}, {2, "a,b\tc", "c"}, {3, "a,b\tc", ""},
               {1, "  x  , long cell text\r\nnext", "long ce"}, {1, "a\rb", ""}, {0, "", ""}};
  for (const Case& c : cases) {
    EXPECT_EQ(readCell(c.n, c.line, cell, sizeof(cell)), static_cast<int>(std::strlen(c.cell))) << c.line;
    EXPECT_STREQ(cell, c.cell) << c.line;
  }
  // This test does not use the fixture, so it has to put the separator back itself.
  RP_SETENVIRONMENT(';');
}

}  // namespace
}  // namespace report

namespace report {
namespace {

TEST_F(PrintApi, TheCancelBoxStopsDrawingUntilTheJobEnds) {
  HWND owner = CreateWindow("STATIC", "owner", WS_OVERLAPPED, 0, 0, 100, 100, 0, 0, 0, nullptr);
  // The third argument, 1, asks for the cancel box; the owner window is disabled while the job
  // runs.
  ASSERT_EQ(PLPRINTSTART(owner, "cancelled job", 1, kUnitTwips, 0), 1);
  EXPECT_FALSE(IsWindowEnabled(owner));
  HWND box = FindWindow(nullptr, "Print");
  ASSERT_NE(box, 0);
  char name[32] = {};
  GetDlgItemText(box, 10, name, sizeof(name));
  EXPECT_STREQ(name, "cancelled job");
  EXPECT_EQ(PLPRINTTEXTLINE("before"), 1);
  // Calls the box's procedure directly with the Cancel command, as a click would, so no message
  // loop is needed.
  EXPECT_TRUE(PR_DLGPROC(box, WM_COMMAND, IDCANCEL, 0));
  // FALSE from an abort procedure tells GDI to give up the job.
  EXPECT_FALSE(PR_ABORTPROC(PLPRINTGETDC(), 0));
  EXPECT_EQ(PLPRINTTEXTLINE("after"), 0);
  EXPECT_EQ(PLPRINTSTRING("after", 0), 0);
  EXPECT_EQ(PLPRINTSKIPPAGE(), 0);
  // After a cancel the job must still be ended: this call enables the owner again and removes the
  // box.
  EXPECT_NE(PLPRINTEND(owner), 0);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_FALSE(IsWindow(box));
  DestroyWindow(owner);
}

}  // namespace
}  // namespace report
