// Display DCs on the screen image, printer DCs writing PDF files, and the image helpers.
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "../../src/gdi/display_dc.h"
#include "gdi_fixture.h"

namespace {

// A screen pixel, read through a DC on the whole screen.
COLORREF ScreenAt(int x, int y) {
  // The pixel is read through a fresh DC over the whole screen, so neither the origin nor the
  // visible area of the DC under test can influence the answer.
  HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  COLORREF c = GetPixel(screen, x, y);
  DeleteDC(screen);
  return c;
}

TEST(GdiDisplay, DrawingLandsAtTheOriginInsideTheArea) {
  // Both rectangles are in screen coordinates and form an L: a 30 by 10 strip with a 10 by 20
  // block under its left end. DC point (15, 20) is screen (115, 70), which lies right of the
  // block's edge at 110.
  RECT visible[2] = {{100, 50, 130, 60}, {100, 60, 110, 80}};
  HDC dc = gdiCreateDisplayDC(100, 50, visible, 2);
  ASSERT_NE(dc, 0);
  // The fill would reach screen (139, 89), well past both rectangles, so the clipping alone
  // decides what turns white.
  RECT all{0, 0, 40, 40};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  EXPECT_EQ(ScreenAt(100, 50), kWhite);
  // Right and bottom edges are exclusive: (129, 59) is the last pixel of the strip, as (109, 79)
  // is of the block.
  EXPECT_EQ(ScreenAt(129, 59), kWhite);
  EXPECT_EQ(ScreenAt(115, 70), kBlack);  // outside both rectangles: untouched
  EXPECT_EQ(ScreenAt(109, 79), kWhite);
  EXPECT_EQ(GetPixel(dc, 0, 0), kWhite);
  EXPECT_EQ(GetPixel(dc, 15, 20), CLR_INVALID);

  // Both attributes are moved off their defaults so that the reset has something to undo. The
  // SetPixel further down also relies on it, since its (2, 2) must mean pixels and not twips.
  SetBkColor(dc, kRed);
  SetMapMode(dc, MM_TWIPS);
  gdiResetDisplayDC(dc);
  EXPECT_EQ(GetBkColor(dc), kWhite);
  EXPECT_EQ(GetMapMode(dc), MM_TEXT);

  RECT moved{0, 0, 10, 10};
  gdiSetDisplayDCArea(dc, 0, 0, &moved, 1);
  SetPixel(dc, 2, 2, kBlue);
  EXPECT_EQ(ScreenAt(2, 2), kBlue);
  EXPECT_TRUE(gdiReleaseDisplayDC(dc));
  EXPECT_FALSE(gdiReleaseDisplayDC(dc));
}

TEST(GdiDisplay, PngHelpersWriteAndCompare) {
  Canvas a(16, 8), b(16, 8);
  std::string dir = TempDir();
  SetPixel(a.dc(), 3, 3, kRed);
  ASSERT_TRUE(PltWriteDCToPNG(a.dc(), (dir + "/a.png").c_str()));
  ASSERT_TRUE(PltWriteBitmapToPNG(b.bitmap(), (dir + "/b.png").c_str()));
  EXPECT_EQ(PltCompareImages((dir + "/a.png").c_str(), (dir + "/a.png").c_str()), 0);
  // The two pictures have the same size and differ in the single red pixel. The negative results
  // below stand for a file that cannot be read (-1) and for sizes that do not match (-2).
  EXPECT_EQ(PltCompareImages((dir + "/a.png").c_str(), (dir + "/b.png").c_str()), 1);
  EXPECT_EQ(PltCompareImages((dir + "/a.png").c_str(), (dir + "/missing.png").c_str()), -1);
  Canvas small(4, 4);
  PltWriteDCToPNG(small.dc(), (dir + "/s.png").c_str());
  EXPECT_EQ(PltCompareImages((dir + "/a.png").c_str(), (dir + "/s.png").c_str()), -2);
}

// Collects what a shell command prints. The result is empty both when the command cannot be
// started and when it prints nothing, and the exit status is dropped, so callers can judge by the
// text only.
std::string RunCommand(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
  pclose(p);
  return out;
}

TEST(GdiPrinter, ThreePageJobGivesAPdfWithItsText) {
  std::string dir = TempDir();
  setenv("PELTRA_PRINT_DIR", dir.c_str(), 1);
  HDC dc = CreateDC("PDF", nullptr, nullptr, nullptr);
  ASSERT_NE(dc, 0);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 300);
  EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);
  POINT page;
  EXPECT_GT(Escape(dc, GETPHYSPAGESIZE, 0, nullptr, &page), 0);
  // 2550 pixels at 300 per inch make a page 8.5 inches wide.
  EXPECT_EQ(page.x, 2550);
  // The slash cannot stay in a file name; the path expected below has an underscore in its place.
  const char* name = "Quarterly/Report";
  ASSERT_GT(Escape(dc, STARTDOC, static_cast<int>(std::strlen(name)), name, nullptr), 0);
  const char* pages[3] = {"First page text", "Second page text", "Third page text"};
  HFONT font = CreateFont(-50, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Times New Roman");
  for (const char* text : pages) {
    // The font is selected anew for each page, so the text does not depend on a selection
    // outlasting NEWFRAME.
    SelectObject(dc, font);
    TextOut(dc, 300, 300, text, static_cast<int>(std::strlen(text)));
    Rectangle(dc, 250, 250, 1500, 450);
    ASSERT_GT(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 0);
  }
  ASSERT_GT(Escape(dc, ENDDOC, 0, nullptr, nullptr), 0);
  char file[512];
  ASSERT_GT(PltGetPrintFile(dc, file, sizeof file), 0);
  EXPECT_EQ(std::string(file), dir + "/Quarterly_Report.pdf");
  // The font has to leave the DC before it is deleted.
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
  DeleteDC(dc);
  ASSERT_TRUE(std::filesystem::exists(file));
  if (RunCommand("command -v pdftotext").empty()) GTEST_SKIP() << "pdftotext (poppler-utils) not installed";
  std::string text = RunCommand(std::string("pdftotext '") + file + "' -");
  for (const char* t : pages) EXPECT_NE(text.find(t), std::string::npos) << t << " in " << text;
  size_t feeds = 0;
  // pdftotext ends each page with a form feed, so the count of feeds is the count of pages.
  for (char ch : text) feeds += ch == '\f';
  EXPECT_EQ(feeds, 3u);
}

TEST(GdiPrinter, DocInfoOutputAndAbort) {
  std::string dir = TempDir();
  HDC dc = CreateDC("PDF", "PDF Printer", "FILE:", nullptr);
  std::string out = dir + "/chosen.pdf";
  DOCINFO di{sizeof(DOCINFO), "ignored", out.c_str()};
  ASSERT_EQ(StartDoc(dc, &di), 1);
  TextOut(dc, 10, 10, "x", 1);
  EXPECT_GT(EndPage(dc), 0);
  EXPECT_GT(EndDoc(dc), 0);
  EXPECT_TRUE(std::filesystem::exists(out));
  DOCINFO gone{sizeof(DOCINFO), "gone", (dir + "/gone.pdf").c_str()};
  std::string gonePath = dir + "/gone.pdf";
  gone.lpszOutput = gonePath.c_str();
  StartDoc(dc, &gone);
  // Aborting must leave no file behind and also close the job, which is why the NEWFRAME below
  // reports an error.
  AbortDoc(dc);
  EXPECT_FALSE(std::filesystem::exists(gonePath));
  EXPECT_EQ(Escape(dc, NEWFRAME, 0, nullptr, nullptr), SP_ERROR);
  DeleteDC(dc);
}

}  // namespace

TEST(GdiPrinter, DefaultFontIsAPaperFontOfTenPoints) {
  HDC dc = CreateDC("PDF", "PDF Printer", "FILE:", nullptr);
  ASSERT_NE(dc, 0);
  TEXTMETRIC tm;
  ASSERT_TRUE(GetTextMetrics(dc, &tm));
  int dpi = GetDeviceCaps(dc, LOGPIXELSY);
  // Height without internal leading is the em size. At 300 dots per inch, 42 pixels give 42 * 720
  // / 300 = 100, ten points; the bounds below admit 9.5 to 12.5 points.
  int points10 = (tm.tmHeight - tm.tmInternalLeading) * 720 / dpi;  // tenths of a point
  EXPECT_GE(points10, 95);
  EXPECT_LE(points10, 125);
  // The same on an information context of the printer, which measures for it.
  HDC ic = CreateIC("PDF", "PDF Printer", "FILE:", nullptr);
  TEXTMETRIC icm;
  ASSERT_TRUE(GetTextMetrics(ic, &icm));
  EXPECT_EQ(icm.tmHeight, tm.tmHeight);
  DeleteDC(ic);
  DeleteDC(dc);
}
