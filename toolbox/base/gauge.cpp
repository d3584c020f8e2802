// The gauge control: its record, sizing rules, drawing and exports.
#include "pltdll/gauge.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "gdi.h"
#include "kernel.h"
#include "kernel/locked_block.h"
#include "user.h"
#include "user/dialog.h"

namespace {

// Counts the terminating null, so a title has at most 49 characters.
constexpr size_t kTitleSize = 50;

// One record per gauge, in a global block whose handle is kept in window word 0. The exports reach
// it through `lockGauge`.
struct GaugeRecord {
  COLORREF background;
  COLORREF body;
  COLORREF fourth;  // kept for callers; not drawn
  COLORREF column;
  SHORT lineHeight;
  SHORT charWidth;
  HWND window;
  // Where the value was last drawn; `drawGauge` fills it in only when the value box is shown.
  RECT valueText;
  char title[kTitleSize];
  // GAUGESETRANGE and GAUGESETPOS keep the position from exceeding the maximum.
  SHORT minimum, maximum, position;
  SHORT columnTop;  // -1 before the first drawing
  SHORT width, height;
  // Set by `sizeGauge` on WM_SIZE and read when painting.
  SHORT tooSmall, noBoxes, noNumbers;
  char previousTitle[kTitleSize];  // what GAUGESETTITLE hands back
};

// Checked before window word 0 is read, since in a window of another class that word would not be
// a gauge's handle. The names are compared without regard to case.
bool isGauge(HWND hwnd) {
  if (hwnd == 0 || !IsWindow(hwnd)) return false;
  char name[16];
  GetClassName(hwnd, name, sizeof name);
  return lstrcmpi(name, "kxGauge") == 0 || lstrcmpi(name, "KxProGauge") == 0;
}

// The gauge's record, locked for the guard's life; null when it has none.
platform::LockedBlock<GaugeRecord> lockGauge(HWND hwnd) {
  // A handle of 0 gives an empty guard, which callers must test before using the record.
  return platform::LockedBlock<GaugeRecord>(isGauge(hwnd) ? HGLOBAL(GetWindowWord(hwnd, 0)) : 0);
}

// The caller owns the font and must select it out of the DC before deleting it.
HFONT helvFont(const GaugeRecord& g, int weight) {
  return CreateFont(g.lineHeight, g.charWidth, 0, 0, weight, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "Helv");
}

// Measures the fixed font size: the window's font, then the bold "Helv" of that size.
void measureFont(HWND hwnd, GaugeRecord& g) {
  HDC dc = GetDC(hwnd);
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  g.lineHeight = SHORT(tm.tmHeight + tm.tmExternalLeading);
  g.charWidth = tm.tmAveCharWidth;
  // The size measured first is only the request for the bold font; the sizes kept are those of the
  // font actually obtained.
  HFONT bold = helvFont(g, FW_BOLD);
  HGDIOBJ old = SelectObject(dc, bold);
  GetTextMetrics(dc, &tm);
  g.lineHeight = SHORT(tm.tmHeight + tm.tmExternalLeading);
  // Halfway between average and widest character: 6 and 14 give 10.
  g.charWidth = SHORT((tm.tmAveCharWidth + tm.tmMaxCharWidth) / 2);
  SelectObject(dc, old);
  DeleteObject(bold);
  ReleaseDC(hwnd, dc);
  RECT client;
  GetClientRect(hwnd, &client);
  int height = client.bottom - client.top;
  // The layout needs eleven text lines. In a lower window both sizes shrink: at height 110 a line
  // height of 16 becomes 10.
  if (height < 11 * g.lineHeight) g.lineHeight = g.charWidth = SHORT(height / 11);
  g.width = SHORT(client.right - client.left);
  g.height = SHORT(height);
}

// Returns 0 on failure too, so the window is still created, but without a record: it paints
// nothing and the exports return 0 or null.
LRESULT createGauge(HWND hwnd) {
  HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_SHARE, sizeof(GaugeRecord));
  if (handle == 0) {
    MessageBox(hwnd, "fail alloc", "", MB_OK);
    return 0;
  }
  platform::LockedBlock<GaugeRecord> g(handle);
  if (!g) {
    MessageBox(hwnd, "fail loc", "", MB_OK);
    // The handle is not yet stored in the window, so nothing else would free it.
    GlobalFree(handle);
    return 0;
  }
  g->background = RGB(128, 128, 128);
  g->body = RGB(255, 255, 255);
  g->fourth = RGB(0, 0, 0);
  g->column = RGB(255, 0, 0);
  g->window = hwnd;
  g->minimum = 0;
  g->maximum = 100;
  g->position = 0;
  g->columnTop = -1;
  measureFont(hwnd, *g.get());
  g.unlock();
  // Stored last, so that the window refers only to a completely filled record.
  SetWindowWord(hwnd, 0, WORD(handle));
  return 0;
}

void sizeGauge(GaugeRecord& g, HWND hwnd, int height) {
  int l = g.lineHeight;
  LONG style = GetWindowLong(hwnd, GWL_STYLE) & (kGaugeTitleBox | kGaugeValueBox);
  // With a line height of 16, the boxes go below a height of 160, the numbers below 96, and at 48
  // or less nothing is drawn.
  g.noBoxes = height < 10 * l && style != 0;
  g.noNumbers = height < 6 * l;
  g.tooSmall = height <= 3 * l;
}

// Fills a shape's interior with a colour using the DC's current pen.
template <typename Draw>
void withBrush(HDC dc, COLORREF colour, Draw draw) {
  // The brush is current only while `draw` runs. The old one is selected back first, as a GDI
  // object must not be deleted while selected.
  HBRUSH brush = CreateSolidBrush(colour);
  HGDIOBJ old = SelectObject(dc, brush);
  draw();
  SelectObject(dc, old);
  DeleteObject(brush);
}

// A white box with a black frame 2 pixels wide, for the title and the value.
void drawBox(HDC dc, int left, int top, int right, int bottom) {
  HPEN pen = CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  withBrush(dc, RGB(255, 255, 255), [&] { Rectangle(dc, left, top, right, bottom); });
  SelectObject(dc, oldPen);
  DeleteObject(pen);
}

void drawGauge(HDC dc, HWND hwnd, GaugeRecord& g) {
  RECT client;
  GetClientRect(hwnd, &client);
  LONG style = GetWindowLong(hwnd, GWL_STYLE);
  bool titleBox = (style & kGaugeTitleBox) && !g.noBoxes;
  bool valueBox = (style & kGaugeValueBox) && !g.noBoxes;
  const int l = g.lineHeight, cw = g.charWidth;
  const int left = client.left, right = client.right;
  // The boxes take their room from the body: one line at the top for the title, one and a half at
  // the bottom for the value. `W` and `H` measure what is left, and the shapes are fractions of
  // them.
  const int top = client.top + (titleBox ? l : 0);
  const int bottom = client.bottom - (valueBox ? 3 * l / 2 : 0);
  const int W = right - left, H = bottom - top;

  HBRUSH background = CreateSolidBrush(g.background);
  FillRect(dc, &client, background);
  DeleteObject(background);
  withBrush(dc, g.body, [&] { RoundRect(dc, left + W / 10, top + H / 10, right - W / 10, bottom - H / 10, W / 2, W / 2); });
  withBrush(dc, RGB(255, 255, 255),
            [&] { RoundRect(dc, W / 5, top + H / 20, 13 * W / 40, bottom - H / 15, W / 6, W / 6); });
  const int scaleHeight = 7 * H / 10 - 2;
  // Multiplies before dividing to keep precision: with H 200 the scale is 138 high, and position
  // 50 of 100 gives 69. A maximum of 0 gives an empty column instead of a division by zero.
  const int columnHeight = g.maximum != 0 ? g.position * scaleHeight / g.maximum : 0;
  g.columnTop = SHORT(bottom - H / 7 - columnHeight);
  // Column and bulb share a brush and a centre line, so they merge into one shape. The column runs
  // down into the bulb and thus shows even at position 0.
  withBrush(dc, g.column, [&] {
    RoundRect(dc, W / 5, g.columnTop, 13 * W / 40, bottom - H / 15, W / 6, W / 6);
    Ellipse(dc, 2 * W / 20, bottom - H / 7, 17 * W / 40, bottom - H / 20);
  });

  SetBkMode(dc, TRANSPARENT);
  HFONT normal = helvFont(g, FW_NORMAL);
  HGDIOBJ oldFont = SelectObject(dc, normal);
  const int step = scaleHeight / 5;
  int value = g.minimum;
  // Marks climb from the column's base: with H 200 and range 0 to 100 they are 27 pixels apart and
  // read 0, 20 and so on to 100. The test of `step` prevents an endless loop when the scale is
  // under 5 pixels high.
  for (int y = bottom - H / 7; y > top + H / 10 && step > 0; y -= step, value += g.maximum / 5) {
    MoveTo(dc, left + 2 * W / 5, y);
    LineTo(dc, right - W / 10, y);
    if (!g.noNumbers) {
      char text[8];
      int length = std::snprintf(text, sizeof text, "%d", value);
      TextOut(dc, left + 2 * W / 5, y - l, text, length);
    }
  }
  HFONT heavy = helvFont(g, FW_HEAVY);
  SelectObject(dc, heavy);
  if (titleBox) {
    int length = lstrlen(g.title);
    // The extra character width leaves half a character of margin on each side of the title.
    int boxWidth = LOWORD(GetTextExtent(dc, g.title, length)) + cw;
    int x = (client.right - client.left - boxWidth) / 2;
    // A title wider than the window starts at the left edge, and its box is cut at the right one.
    if (x < 0) x = 0;
    if (x + boxWidth > client.right) boxWidth = client.right - x;
    int boxTop = l / 4, boxBottom = l / 4 + 3 * l / 2;
    drawBox(dc, x, boxTop, x + boxWidth, boxBottom);
    int textHeight = HIWORD(GetTextExtent(dc, g.title, length));
    TextOut(dc, x + cw / 2, boxTop + (boxBottom - boxTop - textHeight) / 2, g.title, length);
  }
  if (valueBox) {
    int digits = 1;
    // Counts the digits of the maximum, not of the position, so the box keeps its width as the
    // value changes: a maximum of 100 gives 3 digits and a box 6 characters wide.
    for (int m = g.maximum < 0 ? -g.maximum : g.maximum; m >= 10; m /= 10) ++digits;
    int d = digits + 2;
    int x = (W - d * cw) / 2 - cw / 2;
    int boxTop = bottom - l / 4, boxBottom = bottom + 5 * l / 4;
    drawBox(dc, x, boxTop, x + (d + 1) * cw, boxBottom);
    g.valueText = RECT{SHORT(x + cw / 2), SHORT(boxTop - l / 4), SHORT(x + (d + 1) * cw - cw / 2), SHORT(boxBottom)};
    char text[8];
    int length = std::snprintf(text, sizeof text, "%d", g.position);
    DrawText(dc, text, length, &g.valueText, DT_CENTER | DT_SINGLELINE);
  }
  // Takes the heavy font out of the DC so that both fonts can be deleted.
  SelectObject(dc, oldFont);
  DeleteObject(normal);
  DeleteObject(heavy);
}

// Draws into a memory bitmap that starts as the screen's contents, then copies it back at once.
void paintGauge(HWND hwnd, GaugeRecord* g) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  // Without a record, or when too small, nothing is drawn, but BeginPaint and EndPaint still run:
  // they validate the window, which would otherwise keep receiving WM_PAINT.
  if (g != nullptr && !g->tooSmall) {
    RECT client;
    GetClientRect(hwnd, &client);
    int width = client.right - client.left, height = client.bottom - client.top;
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, dc, 0, 0, SRCCOPY);
    drawGauge(memory, hwnd, *g);
    BitBlt(dc, 0, 0, width, height, memory, 0, 0, SRCCOPY);
    // The bitmap must leave the memory DC before it is deleted.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
  }
  EndPaint(hwnd, &ps);
}

void freeRecord(HWND hwnd) {
  HGLOBAL handle = HGLOBAL(GetWindowWord(hwnd, 0));
  if (handle != 0) GlobalFree(handle);
  // Clearing the word makes a second call do nothing. That happens on WM_CLOSE, where
  // DestroyWindow brings a WM_DESTROY after the record is already freed.
  SetWindowWord(hwnd, 0, 0);
}

// Trims leading and trailing white space in place.
void trimInPlace(LPSTR text) {
  size_t start = 0, length = std::strlen(text);
  while (start < length && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
  while (length > start && std::isspace(static_cast<unsigned char>(text[length - 1]))) --length;
  // The two ranges may overlap, hence memmove. Text of white space alone ends up empty.
  std::memmove(text, text + start, length - start);
  text[length - start] = '\0';
}

}  // namespace

LRESULT GAUGEWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      return createGauge(hwnd);
    case WM_SIZE:
    case WM_PAINT: {
      // The guard lasts to the end of the case, so the record stays locked during the whole sizing
      // or painting.
      platform::LockedBlock<GaugeRecord> g = lockGauge(hwnd);
      if (message == WM_SIZE) {
        if (g) sizeGauge(*g.get(), hwnd, HIWORD(lParam));
      } else {
        paintGauge(hwnd, g.get());
      }
      return 0;
    }
    case WM_CLOSE:
      freeRecord(hwnd);
      DestroyWindow(hwnd);
      return 0;
    case WM_DESTROY:  // a gauge destroyed without WM_CLOSE must not keep its record
      freeRecord(hwnd);
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

HGLOBAL GAUGESETRANGE(HWND hwnd, SHORT minimum, SHORT maximum) {
  platform::LockedBlock<GaugeRecord> g = lockGauge(hwnd);
  if (!g) return 0;
  g->minimum = minimum;
  g->maximum = maximum;
  // A lower maximum pulls the position down with it: 80 becomes 50 when the maximum is set to 50.
  if (g->position > maximum) g->position = maximum;
  g.unlock();
  InvalidateRect(hwnd, nullptr, TRUE);
  return g.handle();
}

HGLOBAL GAUGEGETRANGE(HWND hwnd, SHORT* minimum, SHORT* maximum) {
  platform::LockedBlock<GaugeRecord> g = lockGauge(hwnd);
  if (!g) return 0;
  if (minimum != nullptr) *minimum = g->minimum;
  if (maximum != nullptr) *maximum = g->maximum;
  return g.handle();
}

SHORT GAUGESETPOS(HWND hwnd, SHORT position) {
  platform::LockedBlock<GaugeRecord> g = lockGauge(hwnd);
  if (!g) return 0;
  // A position above the maximum is refused and changes nothing. The 0 returned then looks the
  // same as a previous position of 0.
  if (position > g->maximum) return 0;
  SHORT previous = g->position;
  g->position = position;
  bool drawnBefore = g->columnTop >= 0;
  g.unlock();
  // Before the first drawing the background is erased and painting waits for the normal WM_PAINT.
  // Later the gauge is repainted at once without erasing, which avoids flicker.
  InvalidateRect(hwnd, nullptr, !drawnBefore);
  if (drawnBefore) UpdateWindow(hwnd);
  return previous;
}

SHORT GAUGEGETPOS(HWND hwnd, SHORT* position) {
  platform::LockedBlock<GaugeRecord> g = lockGauge(hwnd);
  if (!g) return 0;
  SHORT value = g->position;
  if (position != nullptr) *position = value;
  return value;
}

SHORT GAUGESETCOLORS(HWND hwnd, COLORREF background, COLORREF body, COLORREF column, COLORREF fourth) {
  platform::LockedBlock<GaugeRecord> g = lockGauge(hwnd);
  if (!g) return 0;
  // A colour of 0 means "keep the present one", and black has that value too. Nothing is repainted
  // here; new colours show at the next painting. The column comes before `fourth`, unlike in the
  // record.
  if (background != 0) g->background = background;
  if (body != 0) g->body = body;
  if (column != 0) g->column = column;
  if (fourth != 0) g->fourth = fourth;
  return 1;
}

LPCSTR GAUGESETTITLE(HWND hwnd, LPSTR title) {
  platform::LockedBlock<GaugeRecord> g = lockGauge(hwnd);
  if (!g) return nullptr;
  // The old title is saved before it is overwritten, as the result points to this copy. The next
  // call replaces it, and it goes when the gauge's record is freed.
  std::memcpy(g->previousTitle, g->title, kTitleSize);
  if (title != nullptr) {
    // Trimming and cutting change the caller's own text, so it must be writable. A null title
    // changes nothing and just returns the present one.
    trimInPlace(title);
    // Cuts to 49 characters so that the copy below fits the record.
    if (std::strlen(title) >= kTitleSize) title[kTitleSize - 1] = '\0';
    std::strcpy(g->title, title);
  }
  LPCSTR previous = g->previousTitle;
  g.unlock();  // the block never moves while it exists, so the text stays readable
  InvalidateRect(hwnd, nullptr, FALSE);
  UpdateWindow(hwnd);
  return previous;
}
