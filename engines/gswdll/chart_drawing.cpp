// Drawing of the chart server's chart with the layer's GDI: axes, bars, lines and areas over the
// rows, or a pie, with labels under the rows and a legend of the columns' colours.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "chart_state.h"

namespace gswdll {
namespace {

constexpr COLORREF kColours[] = {0x00C06020, 0x002080E0, 0x0040A040, 0x002020C0,
                                 0x00A040A0, 0x0000C0C0, 0x00808080, 0x00604000};
constexpr int kMargin = 16;
constexpr int kAxisLeft = 56;
constexpr int kLabelBand = 28;
constexpr int kLegendWidth = 110;
constexpr int kLegendLine = 18;
constexpr int kPercentStyle = 0x1800;
constexpr double kPi = 3.14159265358979323846;

COLORREF colourOf(int n) { return kColours[n % (sizeof kColours / sizeof kColours[0])]; }

bool isPie(int kind) { return kind == 1 || kind == 2; }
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

void legend(HDC dc, const std::vector<std::string>& names, int left) {
  for (size_t i = 0; i < names.size(); ++i) {
    int top = kMargin + static_cast<int>(i) * kLegendLine;
    swatch(dc, rectOf(left, top + 3, left + 12, top + 15), colourOf(static_cast<int>(i)));
    text(dc, names[i], rectOf(left + 16, top, kChartWidth - 4, top + kLegendLine), DT_LEFT | DT_VCENTER);
  }
}

void drawPie(HDC dc, const Chart& c, int right) {
  std::vector<double> slices(c.rows, 0.0);
  for (int r = 0; r < c.rows; ++r) {
    for (int col = 0; col < c.columns; ++col) slices[r] += std::fabs(c.values[static_cast<size_t>(r) * c.columns + col]);
  }
  double total = 0;
  for (double v : slices) total += v;
  if (total <= 0) return;
  int size = std::min(right - kMargin * 2, kChartHeight - kMargin * 2);
  int cx = kMargin + size / 2, cy = kChartHeight / 2, radius = size / 2;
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
      text(dc, percent, rectOf(tx - 24, ty - 8, tx + 24, ty + 8), DT_CENTER | DT_VCENTER);
    }
    angle += sweep;
  }
}

void drawAxesChart(HDC dc, const Chart& c, int right) {
  double low = 0, high = 0;
  for (double v : c.values) {
    low = std::min(low, v);
    high = std::max(high, v);
  }
  if (high == low) high = low + 1;
  int top = kMargin, bottom = kChartHeight - kLabelBand, left = kAxisLeft;
  auto yOf = [&](double v) { return bottom - static_cast<int>(std::lround((v - low) * (bottom - top) / (high - low))); };
  // Axes, with the top and bottom values.
  MoveTo(dc, left, top);
  LineTo(dc, left, bottom);
  LineTo(dc, right, bottom);
  char number[32];
  std::snprintf(number, sizeof number, "%g", high);
  text(dc, number, rectOf(0, top - 8, left - 4, top + 8), DT_RIGHT | DT_VCENTER);
  std::snprintf(number, sizeof number, "%g", low);
  text(dc, number, rectOf(0, bottom - 8, left - 4, bottom + 8), DT_RIGHT | DT_VCENTER);
  int zero = yOf(0);
  if (zero != bottom) {
    MoveTo(dc, left, zero);
    LineTo(dc, right, zero);
  }
  int group = std::max(1, (right - left) / std::max(1, c.rows));
  auto value = [&](int r, int col) { return c.values[static_cast<size_t>(r) * c.columns + col]; };
  if (isLine(c.kind)) {
    for (int col = 0; col < c.columns; ++col) {
      HPEN pen = CreatePen(PS_SOLID, 3, colourOf(col));
      HGDIOBJ old = SelectObject(dc, pen);
      for (int r = 0; r < c.rows; ++r) {
        int x = left + group * r + group / 2, y = yOf(value(r, col));
        if (r == 0) MoveTo(dc, x, y);
        else LineTo(dc, x, y);
      }
      SelectObject(dc, old);
      DeleteObject(pen);
    }
  } else {
    int bar = std::max(1, group / (c.columns + 1));
    for (int r = 0; r < c.rows; ++r) {
      for (int col = 0; col < c.columns; ++col) {
        int x = left + group * r + bar / 2 + bar * col, y = yOf(value(r, col));
        swatch(dc, rectOf(x, std::min(y, zero), x + bar, std::max(y, zero) + 1), colourOf(col));
      }
    }
  }
  for (int r = 0; r < c.rows && r < static_cast<int>(c.labels.size()); ++r) {
    int x = left + group * r;
    text(dc, c.labels[r], rectOf(x, bottom + 4, x + group, kChartHeight - 4), DT_CENTER | DT_VCENTER);
  }
}

}  // namespace

HBITMAP drawChart(const Chart& c) {
  if (c.rows <= 0 || c.columns <= 0 || c.values.size() < static_cast<size_t>(c.rows) * c.columns) return 0;
  HDC screen = GetDC(0);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, kChartWidth, kChartHeight);
  HDC dc = CreateCompatibleDC(screen);
  ReleaseDC(0, screen);
  if (bitmap == 0 || dc == 0) {
    if (bitmap != 0) DeleteObject(bitmap);
    if (dc != 0) DeleteDC(dc);
    return 0;
  }
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  HGDIOBJ oldFont = SelectObject(dc, GetStockObject(ANSI_VAR_FONT));
  PatBlt(dc, 0, 0, kChartWidth, kChartHeight, WHITENESS);
  SetBkMode(dc, TRANSPARENT);
  int right = c.legends.empty() ? kChartWidth - kMargin : kChartWidth - kLegendWidth - kMargin;
  if (isPie(c.kind)) drawPie(dc, c, right);
  else drawAxesChart(dc, c, right);
  if (!c.legends.empty()) legend(dc, c.legends, right + kMargin);
  SelectObject(dc, oldFont);
  SelectObject(dc, oldBitmap);
  DeleteDC(dc);
  return bitmap;
}

}  // namespace gswdll
