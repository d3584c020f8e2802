// The module-wide colour and font pools: every sheet refers to colours and fonts by their
// 1-based index in these tables.
#pragma once

#include <cstdint>

#include "gdi.h"
#include "wintypes.h"

namespace sheet {

class SheetView;

// 0 for 0xFFFFFFFF; the index of an equal colour or of a new entry; -1 when full.
int COLORPOOLADD(COLORREF colour);
// False when the index is not between 1 and the count.
bool COLORPOOLGET(int index, COLORREF* colour);
int colorPoolCount();
// The solid brush of an entry (made when the colour was added); 0 for an index outside the pool.
HBRUSH colorPoolBrush(int index);
// The colours of two pool entries set as the DC's background and text colours (the system window
// colours for an index without an entry); answers the background's brush, or the system window
// brush when the pool has none for it (an index of a full pool). For the editors' WM_CTLCOLOR.
HBRUSH setPoolColours(HDC dc, int back, int fore);

struct FontEntry {
  LOGFONT logFont{};
  HFONT font = 0;
  int8_t owned = 0;  // nonzero: the pool deletes the font; -1 a font a loaded sheet created
  int16_t lineHeight = 0;
  double heightUnits = 0;
};

// The index of the font (an entry of equal LOGFONT bytes: a handle alone may be one
// a deleted font left to a new font) or of a new entry; -1
// when full. *duplicate (when given) becomes 1 when an equal font under another handle was found
// for an owned flag of -1.
int FONTPOOLADD(SheetView& view, HFONT font, int owned, int* duplicate);
// Null when the index is not between 1 and the count.
const FontEntry* FONTPOOLGET(int index);
int fontPoolCount();

// Releases both pools when no sheet is left.
void releasePoolsWhenUnused(int sheetCount);

}  // namespace sheet
