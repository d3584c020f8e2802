// The colour palette's pure parts: the grid text, the default colours, the cell layout, the hit
// test and the keyboard moves.
#pragma once

#include "wintypes.h"

namespace plcustom::palette {

// At most this many cells, so that the cell rectangle block stays within one 64 KB segment.
constexpr DWORD kMostCells = 8191;

struct Grid {
  int rows;
  int columns;
};
// Rows, then columns, from the start of the text: digits, anything else skipped, digits. A text
// that does not give two numbers of at least 1, or gives more than kMostCells cells, is 2 x 8.
Grid parseGrid(const char* text);
// The colour of cell j of n: one red cell, the 16 named colours, or a spectrum from black to white.
COLORREF defaultColour(int j, int n);
// Writes one rectangle (left, top, right, bottom; 16-bit each) per cell over a client of w x h.
void layOut(BYTE* cells, int rows, int columns, int w, int h);
RECT cellRect(const BYTE* cells, int index);
// The first cell holding the point clamped into the client area, or 0.
int hitTest(const BYTE* cells, int count, int w, int h, int x, int y);
// The selection after a key (VK_ code); -1 for keys the palette ignores.
int keyMove(int key, int index, int count, int columns);

}  // namespace plcustom::palette
