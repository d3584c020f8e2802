// Drawing of the chart server's chart with the layer's GDI: axes, bars, lines and areas over the
// rows (bars grouped or stacked, upright or lying), or a pie, with labels beside the rows and a
// legend of the columns' colours.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "chart_state.h"

namespace gswdll {
namespace {

constexpr COLORREF kColours[] = {0x00C06020, 0x002080E0, 0x0040A040, 0x002020C0,
                                 0x00A040A0, 0x0000C0C0, 0x00808080, 0x00604000};
constexpr int kSwatch = 10;  // a legend's colour square
constexpr int kPercentStyle = 0x1800;  // pies: percentages on the slices
constexpr int kStackedStyle = 0x2000, kHorizontalStyle = 0x0800, kStackedPercentStyle = 0x1000;  // bars
constexpr double kPi = 3.14159265358979323846;

COLORREF colourOf(int n) { return kColours[n % (sizeof kColours / sizeof kColours[0])]; }

bool isPie(int kind) { return kind == 1 || kind == 2; }

// Where the parts of a chart go in a picture of the given size: the margin, the text line, the
// band under the axis for the labels, the room left of it for the values, and the legend's column.
struct Layout {
  int width = kChartWidth, height = kChartHeight;
  int margin = 16;
  int line = 16;  // the height of a line of text
  int axisLeft = 56;
  int labelBand = 28;
  int legendLeft = 0;  // 0: no legend
  int plotRight = 0;   // where the plot ends, before the legend
};

int textWidth(HDC dc, const std::string& s) {
  SIZE size{};
  GetTextExtentPoint(dc, s.c_str(), static_cast<int>(s.size()), &size);
  return size.cx;
}
bool isLine(int kind) { return kind == 6 || kind == 7 || kind == 8 || kind == 10; }

RECT rectOf(int left, int top, int right, int bottom) {
  return RECT{static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(right),
              static_cast<int16_t>(bottom)};
}

void text(HDC dc, const std::string& s, RECT r, UINT format) {
  DrawText(dc, s.c_str(), static_cast<int>(s.size()), &r, format | DT_SINGLELINE | DT_NOPREFIX);
}

void swatch(HDC dc, const RECT& r, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  HGDIOBJ old = SelectObject(dc, brush);
  Rectangle(dc, r.left, r.top, r.right, r.bottom);
  SelectObject(dc, old);
  DeleteObject(brush);
}

void legend(HDC dc, const std::vector<std::string>& names, const Layout& l) {
  int left = l.legendLeft;
  for (size_t i = 0; i < names.size(); ++i) {
    int top = l.margin + static_cast<int>(i) * (l.line + 2);
    if (top + l.line > l.height) break;
    int square = (l.line - kSwatch) / 2;
    swatch(dc, rectOf(left, top + square, left + kSwatch, top + square + kSwatch), colourOf(static_cast<int>(i)));
    text(dc, names[i], rectOf(left + kSwatch + 4, top, l.width - 2, top + l.line), DT_LEFT | DT_VCENTER);
  }
}

void drawPie(HDC dc, const Chart& c, const Layout& l) {
  std::vector<double> slices(c.rows, 0.0);
  for (int r = 0; r < c.rows; ++r) {
    for (int col = 0; col < c.columns; ++col) slices[r] += std::fabs(c.values[static_cast<size_t>(r) * c.columns + col]);
  }
  double total = 0;
  for (double v : slices) total += v;
  if (total <= 0) return;
  int size = std::max(2, std::min(l.plotRight - l.margin, l.height - l.margin * 2));
  int cx = l.margin + size / 2, cy = l.height / 2, radius = size / 2;
  double angle = 0;
  for (int r = 0; r < c.rows; ++r) {
    double sweep = 2 * kPi * slices[r] / total;
    if (sweep <= 0) continue;
    HBRUSH brush = CreateSolidBrush(colourOf(r));
    HGDIOBJ old = SelectObject(dc, brush);
    auto at = [&](double a, double reach, int* x, int* y) {
      *x = cx + static_cast<int>(std::lround(reach * std::cos(a)));
      *y = cy - static_cast<int>(std::lround(reach * std::sin(a)));
    };
    int x3, y3, x4, y4;
    at(angle, radius, &x3, &y3);
    at(angle + sweep, radius, &x4, &y4);
    if (sweep >= 2 * kPi - 1e-9) Ellipse(dc, cx - radius, cy - radius, cx + radius, cy + radius);
    else Pie(dc, cx - radius, cy - radius, cx + radius, cy + radius, x3, y3, x4, y4);
    SelectObject(dc, old);
    DeleteObject(brush);
    if ((c.style & kPercentStyle) == kPercentStyle) {
      char percent[16];
      std::snprintf(percent, sizeof percent, "%.0f%%", 100.0 * slices[r] / total);
      int tx, ty;
      at(angle + sweep / 2, radius * 0.65, &tx, &ty);
      int half = textWidth(dc, percent) / 2 + 1;
      text(dc, percent, rectOf(tx - half, ty - l.line / 2, tx + half, ty + l.line / 2 + 1), DT_CENTER | DT_VCENTER);
    }
    angle += sweep;
  }
}

// How bars stand: side by side in a group per row, or stacked into one bar per row (the values
// as they are, or as percentages of the row's total), upright or lying.
struct BarStyle {
  bool stacked = false;
  bool percent = false;
  bool horizontal = false;
};
BarStyle barStyleOf(int style) {
  BarStyle b;
  b.percent = (style & kStackedPercentStyle) != 0;
  b.stacked = b.percent || (style & kStackedStyle) != 0;
  b.horizontal = (style & kHorizontalStyle) != 0;
  return b;
}

// The value drawn for a cell: a percentage of its row's total for percentile bars.
double shownValue(const Chart& c, const BarStyle& b, int r, int col) {
  double v = c.values[static_cast<size_t>(r) * c.columns + col];
  if (!b.percent) return v;
  double total = 0;
  for (int k = 0; k < c.columns; ++k) total += std::fabs(c.values[static_cast<size_t>(r) * c.columns + k]);
  return total > 0 ? 100.0 * v / total : 0.0;
}

// The lowest and highest value the axis must hold, 0 among them.
void valueRange(const Chart& c, const BarStyle& b, bool bars, double* low, double* high) {
  *low = *high = 0;
  for (int r = 0; r < c.rows; ++r) {
    double up = 0, down = 0;
    for (int col = 0; col < c.columns; ++col) {
      double v = shownValue(c, b, r, col);
      if (bars && b.stacked) {
        (v >= 0 ? up : down) += v;
      } else {
        up = std::max(up, v);
        down = std::min(down, v);
      }
      *low = std::min(*low, down);
      *high = std::max(*high, up);
    }
  }
  if (*high == *low) *high = *low + 1;
}

void drawAxesChart(HDC dc, const Chart& c, const Layout& l, double low, double high) {
  bool bars = !isLine(c.kind);
  BarStyle b = c.kind == 3 || c.kind == 4 ? barStyleOf(c.style) : BarStyle{};
  int top = l.margin, bottom = l.height - l.labelBand, left = l.axisLeft, right = l.plotRight;
  // The value axis runs up (bottom to top) or, for lying bars, right (left to right).
  int from = b.horizontal ? left : bottom, to = b.horizontal ? right : top;
  auto at = [&](double v) { return from + static_cast<int>(std::lround((v - low) * (to - from) / (high - low))); };
  MoveTo(dc, left, top);
  LineTo(dc, left, bottom);
  LineTo(dc, right, bottom);
  char number[32];
  auto valueText = [&](double v) {
    std::snprintf(number, sizeof number, "%g", v);
    int p = at(v);
    int half = textWidth(dc, number) / 2 + 1;
    if (b.horizontal) text(dc, number, rectOf(p - half, bottom + 2, p + half, bottom + 2 + l.line), DT_CENTER | DT_VCENTER);
    else text(dc, number, rectOf(0, p - l.line / 2, left - 3, p + l.line / 2 + 1), DT_RIGHT | DT_VCENTER);
  };
  valueText(high);
  valueText(low);
  int zero = at(0);
  if (zero != from) {
    MoveTo(dc, b.horizontal ? zero : left, b.horizontal ? top : zero);
    LineTo(dc, b.horizontal ? zero : right, b.horizontal ? bottom : zero);
  }
  int span = b.horizontal ? bottom - top : right - left;
  int group = std::max(1, span / std::max(1, c.rows));
  int start = b.horizontal ? top : left;
  if (!bars) {
    for (int col = 0; col < c.columns; ++col) {
      HPEN pen = CreatePen(PS_SOLID, 3, colourOf(col));
      HGDIOBJ old = SelectObject(dc, pen);
      for (int r = 0; r < c.rows; ++r) {
        int x = start + group * r + group / 2, y = at(shownValue(c, b, r, col));
        if (r == 0) MoveTo(dc, x, y);
        else LineTo(dc, x, y);
      }
      SelectObject(dc, old);
      DeleteObject(pen);
    }
  } else {
    int bar = std::max(1, b.stacked ? group / 2 : group / (c.columns + 1));
    for (int r = 0; r < c.rows; ++r) {
      double up = 0, down = 0;
      for (int col = 0; col < c.columns; ++col) {
        double v = shownValue(c, b, r, col), base = 0;
        if (b.stacked) base = v >= 0 ? std::exchange(up, up + v) : std::exchange(down, down + v);
        int across = start + group * r + (b.stacked ? group / 4 : bar / 2 + bar * col);
        int p0 = at(base), p1 = at(base + v);
        RECT cell = b.horizontal ? rectOf(std::min(p0, p1), across, std::max(p0, p1) + 1, across + bar)
                                 : rectOf(across, std::min(p0, p1), across + bar, std::max(p0, p1) + 1);
        swatch(dc, cell, colourOf(col));
      }
    }
  }
  for (int r = 0; r < c.rows && r < static_cast<int>(c.labels.size()); ++r) {
    int p = start + group * r;
    if (b.horizontal) text(dc, c.labels[r], rectOf(0, p, left - 3, p + group), DT_RIGHT | DT_VCENTER);
    else text(dc, c.labels[r], rectOf(p, bottom + 2, p + group, bottom + 2 + l.line), DT_CENTER | DT_VCENTER);
  }
}

// The layout of the chart in its picture, measured with the DC's font: the margins shrink with
// small pictures, the value axis takes the width of its numbers (or, for lying bars, of the labels),
// and the legend the width of its longest name, at most two fifths of the picture.
Layout layoutOf(HDC dc, const Chart& c, double low, double high) {
  Layout l;
  l.width = c.width;
  l.height = c.height;
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  l.line = std::max<int>(8, metrics.tmHeight);
  l.margin = std::clamp(std::min(l.width, l.height) / 20, 3, 16);
  l.labelBand = l.line + 4;
  l.plotRight = l.width - l.margin;
  if (!c.legends.empty()) {
    int widest = 0;
    for (const std::string& name : c.legends) widest = std::max(widest, textWidth(dc, name));
    int column = std::min(kSwatch + 4 + widest + 2, l.width * 2 / 5);
    l.legendLeft = l.width - column;
    l.plotRight = l.legendLeft - l.margin;
  }
  bool lying = (c.kind == 3 || c.kind == 4) && barStyleOf(c.style).horizontal;
  int values = 0;
  char number[32];
  for (double v : {low, high}) {
    std::snprintf(number, sizeof number, "%g", v);
    values = std::max(values, textWidth(dc, number));
  }
  int labels = 0;
  for (const std::string& label : c.labels) labels = std::max(labels, textWidth(dc, label));
  l.axisLeft = std::min(l.margin + (lying ? labels : values) + 4, l.plotRight / 2);
  return l;
}

}  // namespace

HBITMAP drawChart(const Chart& c) {
  if (c.rows <= 0 || c.columns <= 0 || c.values.size() < static_cast<size_t>(c.rows) * c.columns) return 0;
  if (c.width <= 0 || c.height <= 0) return 0;
  HDC screen = GetDC(0);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, c.width, c.height);
  HDC dc = CreateCompatibleDC(screen);
  ReleaseDC(0, screen);
  if (bitmap == 0 || dc == 0) {
    if (bitmap != 0) DeleteObject(bitmap);
    if (dc != 0) DeleteDC(dc);
    return 0;
  }
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  HGDIOBJ oldFont = SelectObject(dc, GetStockObject(ANSI_VAR_FONT));
  PatBlt(dc, 0, 0, c.width, c.height, WHITENESS);
  SetBkMode(dc, TRANSPARENT);
  BarStyle b = c.kind == 3 || c.kind == 4 ? barStyleOf(c.style) : BarStyle{};
  double low = 0, high = 0;
  valueRange(c, b, !isLine(c.kind), &low, &high);
  Layout l = layoutOf(dc, c, low, high);
  if (isPie(c.kind)) drawPie(dc, c, l);
  else drawAxesChart(dc, c, l, low, high);
  if (!c.legends.empty()) legend(dc, c.legends, l);
  SelectObject(dc, oldFont);
  SelectObject(dc, oldBitmap);
  DeleteDC(dc);
  return bitmap;
}

}  // namespace gswdll
