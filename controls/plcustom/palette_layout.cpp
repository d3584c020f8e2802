// The colour palette's pure parts (see palette_layout.h).
#include "palette_layout.h"

#include "custom_control.h"
#include "win16.h"

namespace plcustom::palette {

namespace {

// Reads the digits at `*p` as a number (0 when there are none), at most 5 of them.
int readNumber(const char** p) {
  // Digits after the fifth are passed over but not counted in, so "1234567" gives 12345 and the
  // pointer still ends behind the whole number.
  int value = 0;
  for (int n = 0; **p >= '0' && **p <= '9'; ++*p)
    if (n++ < 5) value = value * 10 + (**p - '0');
  return value;
}

constexpr COLORREF kNamed[16] = {
    RGB(0, 0, 0),       RGB(255, 0, 0),   RGB(255, 255, 0), RGB(0, 255, 0),   RGB(0, 255, 255), RGB(0, 0, 255),
    RGB(255, 0, 255),   RGB(255, 255, 255), RGB(128, 128, 128), RGB(128, 0, 0), RGB(128, 128, 0), RGB(0, 128, 0),
    RGB(0, 128, 128),   RGB(0, 0, 128),   RGB(128, 0, 128), RGB(192, 192, 192)};

// The offset of cell `index` of a row or column whose first `remainder` cells are size + 1 wide
// and the others size, packed from 0.
int edge(int index, int size, int remainder) {
  // For a width of 20 and 6 columns, size is 3 and remainder 2: the cells start at 0, 4, 8, 11, 14
  // and 17.
  return index < remainder ? index * (size + 1) : remainder + index * size;
}

}  // namespace

Grid parseGrid(const char* text) {
  // A null text is read as an empty one and so ends in the 2 x 8 default.
  const char* p = text != nullptr ? text : "";
  const int rows = readNumber(&p);
  while (*p != '\0' && (*p < '0' || *p > '9')) ++p;
  const int columns = readNumber(&p);
  // A missing number reads as 0 and is caught here: "12" has no columns and gives 2 x 8, while "3
  // x 5" gives 3 rows and 5 columns.
  if (rows < 1 || columns < 1 || static_cast<DWORD>(rows) * static_cast<DWORD>(columns) > kMostCells) return {2, 8};
  return {rows, columns};
}

COLORREF defaultColour(int j, int n) {
  // One cell needs its own case, because the spectrum divides by n - 1.
  if (n == 1) return RGB(255, 0, 0);
  if (n == 16) return kNamed[j];
  // The spectrum has seven segments of 255 steps, 1785 in all; `s` is the segment and `h` the step
  // within it. For n 15, cell 3 gives s = 21 / 14 = 1 and h = 382 - 255 = 127, so RGB(255, 127,
  // 0). The last cell gives s = 7, which is white.
  const long s = static_cast<long>(j) * 7 / (n - 1);
  const int h = static_cast<int>(static_cast<long>(j) * 1785 / (n - 1) - s * 255);
  switch (s) {
    case 0: return RGB(h, 0, 0);
    case 1: return RGB(255, h, 0);
    case 2: return RGB(255 - h, 255, 0);
    case 3: return RGB(0, 255, h);
    case 4: return RGB(0, 255 - h, 255);
    case 5: return RGB(h, 0, 255);
    case 6: return RGB(255, h, 255);
    default: return RGB(255, 255, 255);
  }
}

void layOut(BYTE* cells, int rows, int columns, int w, int h) {
  // Rows and columns must be at least 1. The pixels left over by the division go one each to the
  // first columns and rows, so the cells fill the client area exactly.
  const int cw = w / columns, wr = w % columns, ch = h / rows, hr = h % rows;
  for (int i = 0; i < rows * columns; ++i) {
    const int c = i % columns, r = i / columns;
    const int left = edge(c, cw, wr), top = edge(r, ch, hr);
    // The right and bottom edges are exclusive and equal the start of the next cell, so neighbours
    // neither overlap nor leave a gap.
    const int right = left + cw + (c < wr ? 1 : 0), bottom = top + ch + (r < hr ? 1 : 0);
    ctl::putWord(cells, 8 * i, static_cast<WORD>(left));
    ctl::putWord(cells, 8 * i + 2, static_cast<WORD>(top));
    ctl::putWord(cells, 8 * i + 4, static_cast<WORD>(right));
    ctl::putWord(cells, 8 * i + 6, static_cast<WORD>(bottom));
  }
}

RECT cellRect(const BYTE* cells, int index) {
  return RECT{static_cast<int16_t>(ctl::getWord(cells, 8 * index)), static_cast<int16_t>(ctl::getWord(cells, 8 * index + 2)),
              static_cast<int16_t>(ctl::getWord(cells, 8 * index + 4)),
              static_cast<int16_t>(ctl::getWord(cells, 8 * index + 6))};
}

int hitTest(const BYTE* cells, int count, int w, int h, int x, int y) {
  if (x < 0) x = 0;
  if (y < 0) y = 0;
  if (x >= w) x = w - 1;
  if (y >= h) y = h - 1;
  for (int i = 0; i < count; ++i) {
    const RECT r = cellRect(cells, i);
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return i;
  }
  // Reached when no cell holds the point, for instance in an empty client area, where clamping
  // gives -1.
  return 0;
}

int keyMove(int key, int index, int count, int columns) {
  const bool oneRow = count <= columns;
  // In a single row, up and down would have no other row to go to, so they act as left and right.
  if (oneRow && key == VK_UP) key = VK_LEFT;
  if (oneRow && key == VK_DOWN) key = VK_RIGHT;
  switch (key) {
    case VK_HOME: return 0;
    case VK_END: return count - 1;
    case VK_LEFT: case VK_BACK: return index == 0 ? count - 1 : index - 1;
    case VK_RIGHT: case VK_SPACE: return index == count - 1 ? 0 : index + 1;
    case VK_UP:
      if (index == 0) return count - 1;
      // From the top row the move goes to the bottom of the column to the left: with 2 x 8 cells,
      // index 3 gives 15 - 5 = 10.
      if (index < columns) return count - 1 - (columns - index) % columns;
      return index - columns;
    case VK_DOWN:
      if (index == count - 1) return 0;
      // The reverse of the move above: from the bottom row to the top of the next column, so index
      // 10 of 16 gives 11 % 8 = 3.
      if (index + columns >= count) return (index + 1) % columns;
      return index + columns;
    default:
      return -1;
  }
}

}  // namespace plcustom::palette
