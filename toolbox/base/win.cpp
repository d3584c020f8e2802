// PLTDLL window routines.
#include "base/win.h"

#include <algorithm>
#include <vector>

#include "base/drawing.h"
#include "gdi.h"
#include "kernel.h"
#include "user.h"

namespace {
// Paints a message line along the bottom of a window, tiles the visible children of a parent, and
// draws lines and outlines. The menu help call loads a string, has the line's background painted
// and then writes the text over it, so the paint must come first. Tiling picks a column count from
// the number of windows and the client width, then moves the windows column by column. The
// routines keep no state between calls.
constexpr int kMenuHelpLength = 150;

RECT clientOf(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  return client;
}
}  // namespace

PLT_API void MSGLINEPAINT(HWND window, HDC dc) {
  RECT client = clientOf(window);
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_MENU));
  HGDIOBJ previous = SelectObject(dc, brush);
  // The rectangle reaches one pixel past the left, right and bottom edges, so only its top border
  // shows. With a client bottom of 200, a text height of 16 and no external leading, that border
  // lies at 183.
  Rectangle(dc, client.left - 1, client.bottom + metrics.tmExternalLeading - metrics.tmHeight - 1, client.right + 1,
            client.bottom + 1);
  SelectObject(dc, previous);
  DeleteObject(brush);
}

PLT_API void MSGLINETEXTOUT(HWND window, LPCSTR text) {
  HDC dc = GetDC(window);
  if (dc == 0) return;
  RECT client = clientOf(window);
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  HFONT font = CreateFont(metrics.tmHeight + metrics.tmExternalLeading, metrics.tmAveCharWidth, 0, 0, 700, 0, 0, 0,
                          ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY,
                          VARIABLE_PITCH | FF_SWISS, "HELV");
  HGDIOBJ previous = SelectObject(dc, font);
  TEXTMETRIC bold{};
  // Measured again because the font mapper may pick another height than the one asked for; the
  // text has to end at the client's bottom edge.
  GetTextMetrics(dc, &bold);
  SetBkColor(dc, GetSysColor(COLOR_MENU));
  TextOut(dc, client.left, client.bottom - bold.tmHeight, text, lstrlen(text));
  SelectObject(dc, previous);
  DeleteObject(font);
  ReleaseDC(window, dc);
}

PLT_API void MSGLINEMENUHELP(HWND window, WORD id) {
  char text[kMenuHelpLength + 1] = "";
  // A missing string gives an empty text, so the line is still repainted and the old help
  // disappears.
  if (LoadString(GetWindowWord(window, GWW_HINSTANCE), id, text, sizeof text) <= 0) text[0] = '\0';
  HDC dc = GetDC(window);
  if (dc != 0) {
    MSGLINEPAINT(window, dc);
    ReleaseDC(window, dc);
  }
  MSGLINETEXTOUT(window, text);
}

// Writes only right and bottom, as a width and a height: a 300 by 200 client with frames of 4
// gives 308 and 208.
PLT_API void GETCHILDSIZE(HWND window, LPRECT rect) {
  RECT client = clientOf(window);
  rect->right = static_cast<int16_t>(client.right - client.left + 2 * GetSystemMetrics(SM_CXFRAME));
  rect->bottom = static_cast<int16_t>(client.bottom - client.top + 2 * GetSystemMetrics(SM_CYFRAME));
}

namespace pltdll {
// The count sets the columns and a narrow client caps them: 7 windows ask for 3, but a width of
// 250 with a minimum of 100 allows 2. The result never exceeds a positive window count, which TILE
// relies on.
int tileColumns(int windows, int width, int minimumWidth) {
  int columns = windows > 20 ? 5 : windows > 12 ? 4 : windows > 6 ? 3 : windows > 2 ? 2 : 1;
  if (width < 2 * minimumWidth) return std::min(columns, 1);
  if (width < 3 * minimumWidth) return std::min(columns, 2);
  return columns;
}
}  // namespace pltdll

PLT_API void TILE(HWND parent, HWND first) {
  if (first == 0) first = GetWindow(parent, GW_CHILD);
  if (first == 0) return;
  // Raising the first window puts it at the head of the sibling order, so the walk below starts
  // there and still meets the others.
  BringWindowToTop(first);
  std::vector<HWND> windows;
  for (HWND child = first; child != 0; child = GetWindow(child, GW_HWNDNEXT)) {
    if (IsWindowVisible(child)) windows.push_back(child);
  }
  if (windows.empty()) return;
  RECT client = clientOf(parent);
  int width = client.right - client.left;
  int height = client.bottom - client.top;
  int minimumWidth = GetSystemMetrics(SM_CXMIN);
  int minimumHeight = GetSystemMetrics(SM_CYMIN);
  int columns = pltdll::tileColumns(static_cast<int>(windows.size()), width, minimumWidth);
  // Dealt from the last column leftwards, so the right-hand columns get the extra windows.
  std::vector<int> perColumn(static_cast<size_t>(columns), 0);
  // Seven windows in three columns give 2, 2 and 3.
  for (size_t i = 0; i < windows.size(); ++i) ++perColumn[static_cast<size_t>(columns - 1 - static_cast<int>(i) % columns)];
  int columnWidth = width / columns;
  size_t next = 0;
  for (int column = 0; column < columns; ++column) {
    int rows = perColumn[static_cast<size_t>(column)];
    // No column is empty, as there are never more columns than windows, so the division is sound.
    int rowHeight = height / rows;
    int x = client.left + column * columnWidth;
    // The last column takes the division's remainder: a width of 302 in three columns gives 100,
    // 100 and 102.
    int thisWidth = column == columns - 1 ? width - column * columnWidth : columnWidth;
    for (int row = 0; row < rows; ++row) {
      int y = client.top + row * rowHeight - 1;
      int w = std::max(thisWidth, minimumWidth) + 1;
      int h = row == rows - 1 ? client.bottom - y : std::max(rowHeight, minimumHeight) + 1;
      SetWindowPos(windows[next++], 0, x, y, w, h, SWP_NOACTIVATE | SWP_NOZORDER);
    }
  }
}

PLT_API void LINE(HDC dc, SHORT x1, SHORT y1, SHORT x2, SHORT y2) {
  MoveTo(dc, x1, y1);
  LineTo(dc, x2, y2);
}

// Draws the four edges without filling the inside, which Rectangle would do with the current
// brush.
PLT_API void OLRECT(HDC dc, LPCRECT rect) {
  POINT corners[5] = {{rect->left, rect->top}, {rect->right, rect->top}, {rect->right, rect->bottom},
                      {rect->left, rect->bottom}, {rect->left, rect->top}};
  Polyline(dc, corners, 5);
}

PLT_API void OLLINE(HDC dc, SHORT x1, SHORT y1, SHORT x2, SHORT y2, SHORT thickness) {
  if (thickness <= 0) return;
  if (thickness == 1) {
    LINE(dc, x1, y1, x2, y2);
    return;
  }
  // Centres the outline on the line: thickness 3 gives shift 1 and b 2, so a line from (10,10) to
  // (50,10) is framed by x 9 to 51 and y 9 to 11.
  int shift = (thickness - 1) / 2;
  int b = thickness - 1;
  bool firstIsLeft = x1 <= x2;
  int px = (firstIsLeft ? x1 : x2) - shift, py = (firstIsLeft ? y1 : y2) - shift;
  int qx = (firstIsLeft ? x2 : x1) - shift, qy = (firstIsLeft ? y2 : y1) - shift;
  // The outline wraps the squares at both ends, and the slope decides which of their corners lie
  // on it.
  bool rising = qy < py;
  using pltdll::pointAt;
  POINT outline[7] = {
      pointAt(px, py),
      rising ? pointAt(qx, qy) : pointAt(px + b, py),
      pointAt(qx + b, qy),
      pointAt(qx + b, qy + b),
      rising ? pointAt(px + b, py + b) : pointAt(qx, qy + b),
      pointAt(px, py + b),
      pointAt(px, py),
  };
  Polyline(dc, outline, 7);
}
