// RP_PRINTREPORT end to end: the default report from a titles line, described reports with groups
// and totals, refusals, page limits and strips; checked in the printed PDF with poppler.
#include "run/report_run.h"

#include <array>

#include "lang/compiler.h"
#include "print/print_api.h"
#include "report_testing.h"

namespace report {
namespace {

using testing::pdfPages;
using testing::pdfText;

class ReportRunTest : public testing::PrintFixture {
 protected:
  int16_t printReport(const std::string& data, const std::string& layout, int16_t maxPages, bool interpret) {
    HGLOBAL d = testing::globalText(data), l = testing::globalText(layout);
    int16_t result = RP_PRINTREPORT(0, d, l, maxPages, interpret ? 1 : 0);
    // Neither handle is freed by the report.
    EXPECT_NE(GlobalSize(d), 0u);
    EXPECT_NE(GlobalSize(l), 0u);
    GlobalFree(d);
    GlobalFree(l);
    return result;
  }
  std::string printedPdf() const { return pdf("PeltraReport"); }
};

TEST_F(ReportRunTest, DefaultReportFromATitlesLine) {
  ASSERT_EQ(printReport("Smith\tBoston\r\nJones;Denver\r\n", "Customer name\tCity of residence", 32000, false), 1);
  if (!testing::havePoppler()) GTEST_SKIP() << "poppler-utils not installed";
  std::string text = pdfText(printedPdf());
  for (const char* word : {"Customername", "Cityofresidence", "Smith", "Boston", "Jones", "Denver", "-1-"})
    EXPECT_NE(text.find(word), std::string::npos) << word << " in " << text;
}

TEST_F(ReportRunTest, RefusesWithoutPrinterLayoutOrWhileBusy) {
  EXPECT_EQ(printReport("a\r", "REPORT LAYOUT", 10, true), 0);           // syntax error
  EXPECT_EQ(printReport("a\r", "\tSecond", 10, false), 0);                // no first title
  reportBusy() = true;
  EXPECT_EQ(printReport("a\r", "Title", 10, false), 0);
  reportBusy() = false;
  WriteProfileString("windows", "device", "PDF Printer,PDF");
  EXPECT_EQ(printReport("a\r", "Title", 10, false), 0);
  EXPECT_FALSE(std::filesystem::exists(printedPdf()));
}

const char* const kSalesLayout =
    "REPORT LAYOUT\n"
    "FONTS 1 \"Arial\" 10 BOLD\n 2 \"Arial\" 9\n"
    "PAGE MARGINS 1 1 1 1 INCH HEADER \"Sales by region\" FONT 1 CENTER FOOTER \"Page &p\" FONT 2 RIGHT\n"
    "COLUMNS FONT 1\n"
    "1 \"Region\" FONT 2 WIDTH 12 ASC 1\n"
    "2 \"Amount\" FONT 2 RIGHT WIDTH 12\n"
    "COMPUTES\n"
    "BREAK ON 1 FONT 1 LABEL ON 2 \"Subtotal\" SUM ON 2\n"
    "BREAK ON 0 FONT 1 LABEL ON 1 \"Grand total\" LEFT SUM ON 2\n";

TEST_F(ReportRunTest, GroupsPrintTheirTotalsAndTheReportTotal) {
  ASSERT_EQ(printReport("East\t10.25\rEast\t5.50\rWest\t100.00\r", kSalesLayout, 32000, true), 1);
  if (!testing::havePoppler()) GTEST_SKIP() << "poppler-utils not installed";
  std::string text = pdfText(printedPdf());
  EXPECT_NE(text.find("Salesbyregion"), std::string::npos) << text;
  EXPECT_NE(text.find("Page1"), std::string::npos) << text;
  EXPECT_NE(text.find("Subtotal15.75"), std::string::npos) << text;
  EXPECT_NE(text.find("Subtotal100.00"), std::string::npos) << text;
  EXPECT_NE(text.find("Grandtotal"), std::string::npos) << text;
  EXPECT_NE(text.find("115.75"), std::string::npos) << text;
  // The group value prints on the group's first row only.
  EXPECT_EQ(text.find("East") , text.rfind("East")) << text;
}

// The look of the page: the header centred at the top margin, the framed table at the left margin
// and the footer at the right end of the bottom margin.
TEST_F(ReportRunTest, HeaderTableAndFooterStandWhereTheMarginsSay) {
  ASSERT_EQ(printReport("East\t10.25\rWest\t100.00\r", kSalesLayout, 32000, true), 1);
  if (!testing::havePoppler()) GTEST_SKIP() << "poppler-utils not installed";
  testing::GreyPage page = testing::renderPage(printedPdf(), 1, 40);  // Letter: 340 x 440 pixels
  ASSERT_EQ(page.width, 340);
  auto darkBox = [&](int top, int bottom) {
    int left = page.width, right = -1, first = -1;
    for (int y = top; y < bottom; ++y)
      for (int x = 0; x < page.width; ++x)
        if (page.Dark(x, y)) {
          left = std::min(left, x);
          right = std::max(right, x);
          if (first < 0) first = y;
        }
    return std::array<int, 3>{left, right, first};
  };
  auto header = darkBox(0, 48);  // one inch is 40 pixels; the header text sits under it
  EXPECT_GE(header[2], 40);
  EXPECT_NEAR((header[0] + header[1]) / 2, 170, 6);
  auto table = darkBox(58, 120);
  EXPECT_NEAR(table[0], 40, 2);  // the frame's left rule at the left margin
  auto footer = darkBox(360, 440);
  EXPECT_NEAR(footer[1], 300, 3);  // right-aligned at the right margin
  EXPECT_LE(footer[2], 400);       // its line ends at the bottom margin
}

TEST_F(ReportRunTest, MaxPagesStopsAndLongReportsBreakPages) {
  std::string data;
  for (int i = 0; i < 200; ++i) data += "Row" + std::to_string(i) + "\t" + std::to_string(i) + "\r\n";
  ASSERT_EQ(printReport(data, "Item\tValue", 32000, false), 1);
  if (!testing::havePoppler()) GTEST_SKIP() << "poppler-utils not installed";
  int pages = pdfPages(printedPdf());
  EXPECT_GE(pages, 2);
  EXPECT_NE(pdfText(printedPdf(), pages, pages).find("Row199"), std::string::npos);
  EXPECT_NE(pdfText(printedPdf(), 2, 2).find("-2-"), std::string::npos);
  ASSERT_EQ(printReport(data, "Item\tValue", 1, false), 1);
  EXPECT_EQ(pdfPages(printedPdf()), 1);
}

TEST_F(ReportRunTest, ABreakPageContinuesTheBlockOnTheNextPage) {
  const char* layout =
      "REPORT LAYOUT FONTS 1 \"Arial\" 10 COLUMNS 1 \"Item\" FONT 1 WIDTH 20 2 \"Value\" FONT 1 WIDTH 10\n"
      "COMPUTES BREAK ON 0 FONT 1 LABEL ON 1 \"Before\" SUM ON 2 BREAKPAGE LABEL ON 1 \"After\" COUNT ON 2\n";
  ASSERT_EQ(printReport("a\t1\rb\t2\r", layout, 32000, true), 1);
  if (!testing::havePoppler()) GTEST_SKIP() << "poppler-utils not installed";
  ASSERT_EQ(pdfPages(printedPdf()), 2);
  std::string first = pdfText(printedPdf(), 1, 1), second = pdfText(printedPdf(), 2, 2);
  // SUM and COUNT of one column share its totals cell: COUNT's "2" lands in front of SUM's "3".
  EXPECT_NE(first.find("Before23"), std::string::npos) << first;
  EXPECT_EQ(first.find("After"), std::string::npos) << first;
  EXPECT_NE(second.find("After23"), std::string::npos) << second;
  EXPECT_NE(second.find("-2-"), std::string::npos) << second;
}

TEST_F(ReportRunTest, ARowTallerThanThePagePrintsAloneOnItsPage) {
  const char* layout = "REPORT LAYOUT FONTS 1 \"Arial\" 10 2 \"Arial\" 700 COLUMNS 1 \"T\" FONT 2 WIDTH 1\n";
  ASSERT_EQ(printReport("a\rb\r", layout, 32000, true), 1);
  if (!testing::havePoppler()) GTEST_SKIP() << "poppler-utils not installed";
  EXPECT_EQ(pdfPages(printedPdf()), 2);
}

TEST_F(ReportRunTest, WideColumnsPrintInStripsOfOnePage) {
  const char* layout =
      "REPORT LAYOUT FONTS 1 \"Arial\" 10 COLUMNS 1 \"First\" FONT 1 WIDTH 60 2 \"Second\" FONT 1 WIDTH 60 "
      "3 \"Third\" FONT 1 WIDTH 500\n";
  ASSERT_EQ(printReport("alpha\tbeta\tgamma\r", layout, 32000, true), 1);
  if (!testing::havePoppler()) GTEST_SKIP() << "poppler-utils not installed";
  ASSERT_EQ(pdfPages(printedPdf()), 3);
  EXPECT_NE(pdfText(printedPdf(), 1, 1).find("alpha"), std::string::npos);
  EXPECT_NE(pdfText(printedPdf(), 2, 2).find("beta"), std::string::npos);
  EXPECT_NE(pdfText(printedPdf(), 3, 3).find("gamma"), std::string::npos);
  // Every strip of the page carries the page's number.
  EXPECT_NE(pdfText(printedPdf(), 3, 3).find("-1-"), std::string::npos);
}

TEST_F(ReportRunTest, PlaceholdersOfHeadersFootersAndLabels) {
  PLTDATETIME when = {1993, 12, 24, 5, 15, 5, 0, 0};
  PltClockFix(&when, 1000);
  reportSettings() = ReportSettings{};
  reportSettings().dateOrder = 1;
  reportSettings().dateSeparator = '.';
  report::currentRun().page = 7;
  report::currentRun().lastDataRow = SIZE_MAX;
  EXPECT_EQ(REPORTEXPANDTEXT("&d &t p&Pq &&p [&3] &x&"), "24.12.93 3:05 PM p7q &7 [ ] &x&");
  reportSettings().timeStyle = 1;
  reportSettings().dateOrder = 2;
  EXPECT_EQ(REPORTEXPANDTEXT("&D &T"), "93.12.24 15:05");
  reportSettings() = ReportSettings{};
  report::currentRun().page = 0;
  PltClockRelease();
}

}  // namespace
}  // namespace report

namespace report {
namespace {

// A window that presses Cancel in the report's progress box when its posted message arrives,
// which the report's abort procedure dispatches while the first page is drawn.
LRESULT CALLBACK cancelWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_USER) {
    RP_PRINTDLGPROC(0, WM_COMMAND, IDCANCEL, 0);
    return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

// A report prints in its layout's orientation and puts the printer's own orientation back at its end.
TEST_F(ReportRunTest, ReportsPrintInTheirOrientationAndRestoreThePrinters) {
  if (!testing::havePoppler()) GTEST_SKIP() << "poppler-utils not installed";
  const char* const landscape = "REPORT LAYOUT\nPAGE LANDSCAPE MARGINS 1 1 1 1 INCH\nCOLUMNS\n1 \"Region\" WIDTH 12\n";
  const char* const portrait = "REPORT LAYOUT\nPAGE PORTRAIT MARGINS 1 1 1 1 INCH\nCOLUMNS\n1 \"Region\" WIDTH 12\n";
  struct Case {
    const char* kept;  // [PDF Printer] Orientation before and after
    const char* layout;
    bool interpret;
    std::pair<int, int> page;
  };
  const Case cases[] = {
      {"1", landscape, true, {792, 612}},
      {"2", portrait, true, {612, 792}},
      {"2", "Region", false, {612, 792}},  // the default report is portrait
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    WriteProfileString("PDF Printer", "Orientation", c.kept);
    ASSERT_EQ(printReport("East\r", c.layout, 32000, c.interpret), 1);
    EXPECT_EQ(testing::pdfPageSize(printedPdf()), c.page);
    EXPECT_NE(pdfText(printedPdf()).find("East"), std::string::npos);
    char kept[8] = {};
    GetProfileString("PDF Printer", "Orientation", "", kept, sizeof kept);
    EXPECT_STREQ(kept, c.kept);
  }
}

TEST_F(ReportRunTest, CancelEndsTheDocumentWithoutOutputAndAnswersOne) {
  WNDCLASS wc{};
  wc.lpfnWndProc = cancelWindowProc;
  wc.lpszClassName = "PlReportCancelTest";
  RegisterClass(&wc);
  HWND owner = CreateWindow("PlReportCancelTest", "owner", WS_OVERLAPPED, 0, 0, 100, 100, 0, 0, 0, nullptr);
  ASSERT_NE(owner, 0);
  PostMessage(owner, WM_USER, 0, 0);
  HGLOBAL d = testing::globalText("a\rb\r"), l = testing::globalText("Title");
  EXPECT_EQ(RP_PRINTREPORT(owner, d, l, 32000, 0), 1);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_FALSE(std::filesystem::exists(printedPdf()));
  GlobalFree(d);
  GlobalFree(l);
  DestroyWindow(owner);
}

}  // namespace
}  // namespace report
