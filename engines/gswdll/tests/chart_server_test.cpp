// The chart server called in the order the core library calls it: after GSClipWrite the chart is
// a bitmap on the clipboard, drawn in the columns' colours; without values nothing is written.
#include <gtest/gtest.h>

#include "gswdll.h"
#include "win16.h"

extern "C" {
int16_t GSOpenServer(LPCSTR, LPCSTR);
int16_t AGOpen();
void AGClose();
void GSCloseServer();
int16_t GSOpenWin(double, double, double, double, double, int16_t, int16_t, LPCSTR);
void GSCloseWin(int16_t*);
void AGLabels(int16_t, LPCSTR*);
void AGLegend(int16_t, LPCSTR*);
void AGAmp(int16_t, int16_t, const double*);
void AGShow(int16_t, int16_t, int16_t);
void GSClipWrite(double, double, double, double, int16_t, int16_t);
void AGReset();
}

namespace {

// How many pixels of the clipboard's bitmap have the colour; -1 without a bitmap.
long clipboardPixels(COLORREF colour) {
  if (!OpenClipboard(0)) return -1;
  HBITMAP bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
  long count = -1;
  if (bitmap != 0) {
    HDC dc = CreateCompatibleDC(0);
    HGDIOBJ old = SelectObject(dc, bitmap);
    count = 0;
    for (int y = 0; y < kChartHeight; y += 2)
      for (int x = 0; x < kChartWidth; x += 2) count += GetPixel(dc, x, y) == colour ? 1 : 0;
    SelectObject(dc, old);
    DeleteDC(dc);
  }
  CloseClipboard();
  return count;
}

void emptyClipboard() {
  OpenClipboard(0);
  EmptyClipboard();
  CloseClipboard();
}

TEST(ChartServer, ChartsGoToTheClipboardAsBitmaps) {
  EXPECT_EQ(AGOpen(), -1) << "before the server";
  ASSERT_NE(GSOpenServer("", "C"), -1);
  ASSERT_NE(AGOpen(), -1);
  const double values[] = {3, 5, 4, 1, 6, 2};
  const char* labels[] = {"North", "South", "East"};
  const char* legends[] = {"1993", "1994"};
  struct Case {
    const char* name;
    int16_t kind;
  };
  for (const Case& c : {Case{"bars", 3}, Case{"lines", 6}, Case{"pie", 1}}) {
    emptyClipboard();
    int16_t window = GSOpenWin(0.25, 0.06, 0.5, 0.4, 1000.0, 128, 4, "");
    EXPECT_GT(window, 0) << c.name;
    AGLabels(3, labels);
    AGLegend(2, legends);
    AGAmp(3, 2, values);
    AGShow(c.kind, 0, 0);
    GSClipWrite(0.0, 0.0, 1.0, 1.0, 2, 1);
    EXPECT_GT(clipboardPixels(0x00C06020), 50) << c.name << ": the first colour";
    EXPECT_GT(clipboardPixels(0x002080E0), 50) << c.name << ": the second colour";
    AGReset();
    GSCloseWin(&window);
    EXPECT_EQ(window, 0);
  }
  emptyClipboard();
  GSClipWrite(0.0, 0.0, 1.0, 1.0, 2, 1);
  EXPECT_EQ(clipboardPixels(0), -1) << "no values, no chart";
  AGClose();
  GSCloseServer();
}

}  // namespace
