// The chart server called in the order the core library calls it: after GSClipWrite the chart is
// a bitmap on the clipboard, drawn in the columns' colours; without values nothing is written.
// Bars stand as their style word says: grouped or stacked, upright or lying, and stacked
// percentile bars of every row reach the axis's end.
#include <gtest/gtest.h>

#include <set>
#include <vector>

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
void GSPictureSize(int16_t, int16_t);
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

// Where the clipboard bitmap holds the two columns' colours.
struct ColourPlaces {
  std::set<int> columns[2], rows[2];
  long area[2] = {};
  static bool overlap(const std::set<int>& a, const std::set<int>& b) {
    for (int n : a) {
      if (b.count(n) != 0) return true;
    }
    return false;
  }
  bool shareColumns() const { return overlap(columns[0], columns[1]); }
  bool shareRows() const { return overlap(rows[0], rows[1]); }
  double widthRatio() const { return double(columns[0].size()) / double(columns[1].size()); }
  double heightRatio() const { return double(rows[0].size()) / double(rows[1].size()); }
};

ColourPlaces placesOnClipboard() {
  const COLORREF colours[2] = {0x00C06020, 0x002080E0};
  ColourPlaces places;
  if (!OpenClipboard(0)) return places;
  auto bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
  BITMAP info{};
  if (bitmap != 0 && GetObject(bitmap, sizeof info, &info) != 0 && info.bmBitsPixel == 24) {
    std::vector<BYTE> bits(static_cast<size_t>(info.bmWidthBytes) * info.bmHeight);
    GetBitmapBits(bitmap, static_cast<LONG>(bits.size()), bits.data());
    for (int y = 0; y < info.bmHeight; ++y) {
      for (int x = 0; x < info.bmWidth; ++x) {
        const BYTE* p = bits.data() + static_cast<size_t>(y) * info.bmWidthBytes + x * 3;
        for (int k = 0; k < 2; ++k) {
          if (RGB(p[2], p[1], p[0]) != colours[k]) continue;
          places.columns[k].insert(x);
          places.rows[k].insert(y);
          ++places.area[k];
        }
      }
    }
  }
  CloseClipboard();
  return places;
}

// A bar chart of rows x 2 values in the style, without labels or legends, on the clipboard.
ColourPlaces barChart(int16_t style, const std::vector<double>& values) {
  int16_t window = GSOpenWin(0.25, 0.06, 0.5, 0.4, 1000.0, 128, 4, "");
  AGAmp(static_cast<int16_t>(values.size() / 2), 2, values.data());
  AGShow(3, style, 0);
  GSClipWrite(0.0, 0.0, 1.0, 1.0, 2, 1);
  AGReset();
  GSCloseWin(&window);
  return placesOnClipboard();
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

// The clipboard bitmap's size, and how many of its pixels right of x are black (legend text).
struct Picture {
  int width = 0, height = 0;
  long blackFrom(int x) const { return black[static_cast<size_t>(x)]; }
  std::vector<long> black;  // per x: black pixels at that x and right of it
};
Picture pictureOnClipboard() {
  Picture p;
  if (!OpenClipboard(0)) return p;
  if (auto bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP))) {
    BITMAP info{};
    GetObject(bitmap, sizeof info, &info);
    p.width = info.bmWidth;
    p.height = info.bmHeight;
    HDC dc = CreateCompatibleDC(0);
    HGDIOBJ old = SelectObject(dc, bitmap);
    p.black.assign(static_cast<size_t>(p.width) + 1, 0);
    for (int x = p.width - 1; x >= 0; --x) {
      p.black[static_cast<size_t>(x)] = p.black[static_cast<size_t>(x) + 1];
      for (int y = 0; y < p.height; ++y) p.black[static_cast<size_t>(x)] += GetPixel(dc, x, y) == 0 ? 1 : 0;
    }
    SelectObject(dc, old);
    DeleteDC(dc);
  }
  CloseClipboard();
  return p;
}

// A chart is drawn at the size it is given (its object's), small ones with their legend inside the
// picture; without a size, or with a size of 0, at the server's own.
TEST(ChartServer, ThePictureTakesTheSizeItIsGiven) {
  ASSERT_NE(GSOpenServer("", "C"), -1);
  ASSERT_NE(AGOpen(), -1);
  const double values[] = {30, 45, 42, 18, 35, 30};
  const char* labels[] = {"North", "South", "East"};
  const char* legends[] = {"Q1", "Q2"};
  struct Case {
    int16_t kind, width, height;
    int expectedWidth, expectedHeight;
  };
  const Case cases[] = {{3, 225, 150, 225, 150}, {1, 140, 95, 140, 95}, {3, 0, 0, kChartWidth, kChartHeight},
                        {6, -1, 40, kChartWidth, kChartHeight}};
  for (const Case& c : cases) {
    emptyClipboard();
    int16_t window = GSOpenWin(0.25, 0.06, 0.5, 0.4, 1000.0, 128, 4, "");
    AGLabels(3, labels);
    AGLegend(c.kind == 1 ? 3 : 2, c.kind == 1 ? labels : legends);
    AGAmp(3, 2, values);
    AGShow(c.kind, c.kind == 3 ? 0x2000 : 0, 0);
    GSPictureSize(c.width, c.height);
    GSClipWrite(0.0, 0.0, 1.0, 1.0, 2, 1);
    Picture p = pictureOnClipboard();
    EXPECT_EQ(p.width, c.expectedWidth) << c.width << "x" << c.height;
    EXPECT_EQ(p.height, c.expectedHeight) << c.width << "x" << c.height;
    // The legend's names, in the picture's right part.
    if (p.width > 0) EXPECT_GT(p.blackFrom(p.width * 3 / 5), 20) << c.width << "x" << c.height;
    AGReset();
    GSCloseWin(&window);
  }
  emptyClipboard();
  AGClose();
  GSCloseServer();
}

TEST(ChartServer, BarsStandAsTheirStyleSays) {
  ASSERT_NE(GSOpenServer("", "C"), -1);
  ASSERT_NE(AGOpen(), -1);
  // One row of 3 and 5: the first column's bar is 3/5 of the second's along the value axis.
  struct Case {
    const char* name;
    int16_t style;
    bool shareColumns, shareRows;
    double widthRatio, heightRatio;
  };
  for (const Case& c : {Case{"grouped", 0, false, true, 1.0, 0.6}, Case{"stacked", 0x2000, true, false, 1.0, 0.6},
                        Case{"lying grouped", 0x0800, true, false, 0.6, 1.0},
                        Case{"lying stacked", 0x2800, false, true, 0.6, 1.0}}) {
    ColourPlaces places = barChart(c.style, {3, 5});
    ASSERT_GT(places.area[1], 1000) << c.name;
    EXPECT_EQ(places.shareColumns(), c.shareColumns) << c.name;
    EXPECT_EQ(places.shareRows(), c.shareRows) << c.name;
    EXPECT_NEAR(places.widthRatio(), c.widthRatio, 0.04) << c.name;
    EXPECT_NEAR(places.heightRatio(), c.heightRatio, 0.04) << c.name;
  }
  // A row of 1 and 1 beside one of 30 and 30: stacked, the first bar is a sliver; percentile,
  // both bars are whole, so the first colour covers about twice as much.
  double stacked = barChart(0x2000, {1, 1, 30, 30}).area[0], percentile = barChart(0x1000, {1, 1, 30, 30}).area[0];
  EXPECT_GT(percentile, 1.8 * stacked);
  emptyClipboard();
  AGClose();
  GSCloseServer();
}

}  // namespace
