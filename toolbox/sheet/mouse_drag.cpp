// Dragging on a sheet window: a column or row border in the headers resizes, following a one-pixel
// line; with option 29 the border of the selected block drags the block, shown as a frame, to a
// place where it is copied or moved once the owner has been asked (1299).
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "geometry.h"
#include "kernel.h"
#include "kernel/locked_block.h"
#include "pltdll/sheet_exports.h"
#include "sheet_window.h"
#include "pltdll/sheet_notifications.h"

namespace sheet {

using namespace sheet_notice;

namespace {

// Both are pixel distances: kGrab reaches to either side of a header border, while kEdge is
// measured only inwards from the block's outer lines.
constexpr int kGrab = 2, kEdge = 3;

// Turns an internal index into the number the SS calls take: with one header column index 3 gives
// 3, with two it gives 2. A negative index stays -1, the mark for whole rows or columns.
int external(int index, int headers) { return index < 0 ? -1 : index - headers + 1; }
bool down(int key) { return (GetKeyState(key) & 0x8000) != 0; }

// One axis of the sheet as the drag code walks it.
struct Axis {
  Sheet& s;
  bool cols;
  int size(int i) const { return cols ? SHEETCOLWIDTHPX(s, i) : SHEETROWHEIGHTPX(s, i); }
  int headers() const { return cols ? s.headerCols : s.headerRows; }
  int first() const { return cols ? firstScrollCol(s) : firstScrollRow(s); }
  int view() const { return cols ? s.leftCol : s.topRow; }
  int limit() const { return cols ? s.colLimit() : s.rowLimit(); }
  int pos(int i) const { return cols ? SHEETCOLPOS(s, s.leftCol, i) : SHEETROWPOS(s, s.topRow, i); }
  // The record's own setting wins: 1 allows and any value other than 0 and 1 forbids. With 0, or
  // without a record, the sheet's bit decides, 1 for columns and 2 for rows.
  bool resizable(int i) {
    uint8_t value = 0;
    if (cols) {
      if (ColumnRecord* c = SHEETFINDCOL(s, i)) value = c->userResize;
    } else if (RowRecord* r = SHEETFINDROW(s, i)) {
      value = r->userResize;
    }
    return value == 1 || (value == 0 && (s.userResize & (cols ? 1 : 2)) != 0);
  }
};

// SHEETCOLRESIZEHIT / SHEETROWRESIZEHIT: the border under the point in the header area (its
// offset from the client's edge), or -1; *index the column or row above or left of it.
int resizeHit(Sheet& s, bool cols, int x, int y, int* index) {
  Axis a{s, cols};
  Axis other{s, !cols};
  RECT client = SHEETCLIENTRECT(s);
  int across = cols ? y - client.top : x - client.left, along = cols ? x - client.left : y - client.top;
  // Columns are resized only from within the header rows and rows only from within the header
  // columns, so the other axis tells where the data area begins.
  if (across >= other.pos(other.headers())) return -1;
  int end = (cols ? client.right - client.left : client.bottom - client.top) + 2;
  int position = 0;
  for (int i = 0; i < a.limit() && position < end;) {
    position += a.size(i);
    // The first border in reach wins. Hidden columns add nothing to the position, so the index
    // found is the visible one before them; startResize then steps on to the hidden ones.
    if (std::abs(along - position) <= kGrab) {
      if (!a.resizable(i)) return -1;
      *index = i;
      return position;
    }
    // Behind the last fixed column or row the walk jumps to the first one shown: with first() 2
    // and view() 10, index 1 is followed by 10. Without the jump, scrolled-off sizes would shift
    // the borders that follow.
    if (++i >= a.first() && i < a.view()) i = a.view();
  }
  return -1;
}

// Mode 0 draws, 1 moves, 2 erases the tracking line.
void SHEETRESIZELINE(Sheet& s, int mode, int x, int y) {
  SheetWindow& w = *windowOf(s);
  bool cols = w.resizeKind == 2;
  RECT client = SHEETCLIENTRECT(s);
  Axis a{s, cols};
  // Taking off the grab offset keeps the line as far from the pointer as the border was when the
  // button went down, so the line does not jump at the start.
  int p = (cols ? x - client.left : y - client.top) - w.resizeGrab;
  p = std::max(p, a.pos(a.headers()));
  p = std::min(p, (cols ? client.right - client.left : client.bottom - client.top) - 1);
  // This bound comes last and so overrides the client's edge. It is the near edge of the resized
  // column or row, which keeps the size worked out in endResize from going below zero.
  p = std::max(p, w.resizeLimit);
  int length = cols ? client.bottom - client.top : client.right - client.left;
  HDC dc = GetDC(s.window);
  auto invert = [&](int at) {
    if (cols) PatBlt(dc, client.left + at, client.top, 1, length, DSTINVERT);
    else PatBlt(dc, client.left, client.top + at, length, 1, DSTINVERT);
  };
  // At mode 0 resizePos is still left from an earlier drag, so it must not be inverted then.
  if (mode != 0) invert(w.resizePos);
  if (mode != 2) invert(p);
  ReleaseDC(s.window, dc);
  // Stored in mode 2 as well, because endResize reads the release position from here after erasing
  // the line.
  w.resizePos = p;
}

void startResize(Sheet& s, bool cols, int index, int border, int x, int y) {
  SheetWindow& w = *windowOf(s);
  Axis a{s, cols};
  // A border under hidden columns or rows brings back the last of them first.
  int i = index;
  while (i + 1 < a.limit() && a.size(i + 1) == 0) ++i;
  // With 3 visible, 4 and 5 hidden and 6 visible, dragging the border of 3 resizes 5. When the
  // hidden run reaches the end of the sheet, the visible index is kept.
  if (i + 1 < a.limit()) index = i;
  int16_t first = cols ? s.blockCol1 : s.blockRow1, last = cols ? s.blockCol2 : s.blockRow2;
  // A block that contains the resized index stays selected, because endResize may apply the size
  // to all of it. Otherwise it is dropped; an end of -1 means the block has no far limit on this
  // axis.
  if (!(s.blockCol1 == -1 && s.blockRow1 == -1) && (index < first || (last != -1 && index > last))) {
    showSelection(s, false);
    SSDESELECTBLOCK(s.window);
  }
  // When the edit cannot be left, neither the capture nor resizeKind is set, so no drag begins,
  // yet startDrag still reports the press as handled.
  if (!leaveEdit(s, 0)) return;
  SetCapture(s.window);
  // 2 stands for columns, 1 for rows and 0 for no resize. SHEETRESIZELINE and endResize take their
  // axis from it, so it has to be set before the first line is drawn.
  w.resizeKind = cols ? 2 : 1;
  w.resizeGrab = (cols ? x - SHEETCLIENTRECT(s).left : y - SHEETCLIENTRECT(s).top) - border;
  w.resizeStart = border;
  w.resizeLimit = border - a.size(index);
  w.resizeIndex = index;
  SHEETRESIZELINE(s, 0, x, y);
}

void endResize(Sheet& s, int x, int y) {
  SheetWindow& w = *windowOf(s);
  bool cols = w.resizeKind == 2;
  ReleaseCapture();
  // This call also moves resizePos to the release point, so it has to come before the size is
  // computed.
  SHEETRESIZELINE(s, 2, x, y);
  Axis a{s, cols};
  // The old size plus the distance the line travelled: a border at 100 of a column 60 wide,
  // released at 130, gives 130 - 100 + 60 = 90.
  int pixels = w.resizePos - w.resizeStart + a.size(w.resizeIndex);
  // Only a block of entire columns (or rows) passes the new size on to all its members; a block of
  // cells leaves the resize to the one index dragged.
  bool wholeBlock = cols ? (s.blockCol1 != -1 && s.blockRow1 == 0 && s.blockRow2 == -1)
                         : (s.blockRow1 != -1 && s.blockCol1 == 0 && s.blockCol2 == -1);
  bool inBlock = wholeBlock && w.resizeIndex >= (cols ? s.blockCol1 : s.blockRow1) &&
                 w.resizeIndex <= (cols ? s.blockCol2 : s.blockRow2);
  int first = inBlock ? (cols ? s.blockCol1 : s.blockRow1) : w.resizeIndex;
  int last = inBlock ? (cols ? s.blockCol2 : s.blockRow2) : w.resizeIndex;
  // Property 8 is switched off while the sizes are set one by one, and afterwards gets back the
  // value this call returned.
  BOOL redraw = SSSETBOOL(s.window, 8, FALSE);
  for (int i = first; i <= last; ++i) {
    SHORT n = static_cast<SHORT>(external(i, a.headers()));
    if (cols) SSSETCOLWIDTHINPIXELS(s.window, n, static_cast<SHORT>(pixels));
    else SSSETROWHEIGHTINPIXELS(s.window, n, static_cast<SHORT>(pixels));
  }
  SSSETBOOL(s.window, 8, redraw);
  // A reference, so that the second test below sees where the first movement has put the active
  // cell.
  int16_t& active = cols ? s.activeCol : s.activeRow;
  // A size of 0 hides the range, so the active cell must leave it. It goes forward first; if it is
  // still inside, for instance because the range reaches the end of the sheet, it goes back.
  if (pixels == 0 && active >= first && active <= last) {
    cols ? SHEETMOVERIGHT(s, true) : SHEETMOVEDOWN(s, true);
    if (active >= first && active <= last) cols ? SHEETMOVELEFT(s, true) : SHEETMOVEUP(s, true);
  }
  w.resizeKind = 0;
  SHEETNOTIFY(s, cols ? kColumnsResized : kRowsResized, controlIdOf(s.window), MAKELPARAM(first, last));
}

// An end column of -1 means the block spans all columns, hence whole rows; wholeCols is the same
// for the end row. Both hold when the block covers the entire sheet.
bool wholeRows(const Sheet& s) { return s.blockCol2 == -1; }
bool wholeCols(const Sheet& s) { return s.blockRow2 == -1; }

// The point lies on an edge of a block that may be dragged.
bool SHEETBLOCKBORDERHIT(Sheet& s, int x, int y, int* col, int* row) {
  if (!s.blockDragDrop || !s.multiBlocks.empty() || (s.blockCol1 == -1 && s.blockRow1 == -1)) return false;
  // A block of a single cell is not draggable by its border.
  if (s.blockCol1 == s.blockCol2 && s.blockRow1 == s.blockRow2) return false;
  int c, r;
  SHEETCELLFROMPOINT(s, x, y, &c, &r);
  RECT client = SHEETCLIENTRECT(s);
  int px = x - client.left, py = y - client.top;
  bool inCols = wholeRows(s) || (c >= s.blockCol1 && c <= s.blockCol2);
  bool inRows = wholeCols(s) || (r >= s.blockRow1 && r <= s.blockRow2);
  auto rowLine = [&](int i) { return SHEETROWPOS(s, s.topRow, i); };
  auto colLine = [&](int i) { return SHEETCOLPOS(s, s.leftCol, i); };
  if (!wholeCols(s) && SHEETISROWVISIBLE(s, s.blockRow1, 0) && inCols && py >= rowLine(s.blockRow1) &&
      py <= rowLine(s.blockRow1) + kEdge) {
    *col = c;
    *row = s.blockRow1;
    return true;
  }
  if (!wholeRows(s) && SHEETISCOLVISIBLE(s, s.blockCol1, 0) && inRows && px >= colLine(s.blockCol1) &&
      px <= colLine(s.blockCol1) + kEdge) {
    *col = s.blockCol1;
    *row = r;
    return true;
  }
  if (!wholeCols(s) && SHEETISROWVISIBLE(s, s.blockRow2, 0) && inCols) {
    int line = rowLine(s.blockRow2) + SHEETROWHEIGHTPX(s, s.blockRow2);
    // The band lies inside the block: a last row starting at 40 with height 20 ends at 60 and is
    // hit from 57 to 60.
    if (py >= line - kEdge && py <= line) {
      *col = c;
      *row = s.blockRow2;
      return true;
    }
  }
  if (!wholeRows(s) && SHEETISCOLVISIBLE(s, s.blockCol2, 0) && inRows) {
    int line = colLine(s.blockCol2) + SHEETCOLWIDTHPX(s, s.blockCol2);
    if (px >= line - kEdge && px <= line) {
      *col = s.blockCol2;
      *row = r;
      return true;
    }
  }
  return false;
}

// The drop area: the block's size from the drop cell; -1 for whole rows or columns.
struct Area {
  int col1, row1, col2, row2;
};
// Adds the block's extent to the drop cell: columns 2 to 4 dropped at 7 give 7 to 9.
Area dropArea(const Sheet& s, const SheetWindow& w) {
  return Area{w.dropCol, w.dropRow, wholeRows(s) ? -1 : w.dropCol + (s.blockCol2 - s.blockCol1),
              wholeCols(s) ? -1 : w.dropRow + (s.blockRow2 - s.blockRow1)};
}

// The frame of the drop area, two pixels wide, inverted on the window.
void SHEETDRAGFRAME(Sheet& s, bool show) {
  SheetWindow& w = *windowOf(s);
  // Showing and hiding are the same inversion, so a repeated request would undo the frame. For the
  // same reason dropCol and dropRow may change only while the frame is hidden.
  if (show == w.frameShown) return;
  Area a = dropArea(s, w);
  RECT outer;
  if (SHEETRANGERECT(s, &outer, a.col1, a.row1, a.col2, a.row2)) {
    HDC dc = GetDC(s.window);
    int edge = 2;
    // The side strips start below the top strip and end above the bottom one; overlapping corners
    // would be inverted twice and vanish.
    RECT strips[4] = {{outer.left, outer.top, outer.right, static_cast<int16_t>(outer.top + edge)},
                      {outer.left, static_cast<int16_t>(outer.bottom - edge), outer.right, outer.bottom},
                      {outer.left, static_cast<int16_t>(outer.top + edge), static_cast<int16_t>(outer.left + edge),
                       static_cast<int16_t>(outer.bottom - edge)},
                      {static_cast<int16_t>(outer.right - edge), static_cast<int16_t>(outer.top + edge), outer.right,
                       static_cast<int16_t>(outer.bottom - edge)}};
    for (const RECT& strip : strips) InvertRect(dc, &strip);
    ReleaseDC(s.window, dc);
  }
  w.frameShown = show;
}

// Works in whole cells: the drop cell shifts by as many columns and rows as the pointer has
// crossed since the last call, so the block keeps its place relative to the pointer. Each axis is
// limited on its own, and whole rows move only vertically, whole columns only horizontally.
void dragMove(Sheet& s, int x, int y) {
  SheetWindow& w = *windowOf(s);
  int c, r;
  if (!SHEETCELLFROMPOINT(s, x, y, &c, &r) || c < 0 || r < 0) return;
  if (c == w.dragCol && r == w.dragRow) return;
  SHEETDRAGFRAME(s, false);
  int dc = c - w.dragCol, dr = r - w.dragRow;
  if (w.dropCol + dc >= s.headerCols && (s.blockCol2 - s.blockCol1) + w.dropCol + dc <= s.maxCols + 1 && !wholeRows(s))
    w.dropCol = static_cast<int16_t>(w.dropCol + dc);
  if (w.dropRow + dr >= s.headerRows && (s.blockRow2 - s.blockRow1) + w.dropRow + dr <= s.maxRows && !wholeCols(s))
    w.dropRow = static_cast<int16_t>(w.dropRow + dr);
  // The pointer's cell is noted even when a limit held the area still, so the next step is counted
  // from here.
  w.dragCol = static_cast<int16_t>(c);
  w.dragRow = static_cast<int16_t>(r);
  SHEETDRAGFRAME(s, true);
}

// Whether a cell of the area holds a value (only rows with a record are looked at).
bool areaHoldsData(Sheet& s, const Area& a) {
  int lastRow = a.row2 == -1 ? s.rowLimit() - 1 : a.row2, lastCol = a.col2 == -1 ? s.colLimit() - 1 : a.col2;
  for (int r = a.row1; r <= lastRow && r < s.allocRows; ++r) {
    if (SHEETFINDROW(s, r) == nullptr) continue;
    for (int c = a.col1; c <= lastCol && c < s.allocCols; ++c)
      if (CellRecord* cell = findCell(s, c, r); cell != nullptr && !cell->value.empty()) return true;
  }
  return false;
}

// Calls clear(col1, row1, col2, row2) (external numbers, -1 for whole rows or columns) for the
// parts of the source block outside the drop area, so that a move never wipes what it dropped.
template <class Clear>
void clearOutside(Sheet& s, const Area& src, const Area& dst, Clear clear) {
  auto ec = [&](int i) { return static_cast<SHORT>(external(i, s.headerCols)); };
  auto er = [&](int i) { return static_cast<SHORT>(external(i, s.headerRows)); };
  bool rows = src.col2 == -1, cols = src.row2 == -1;
  int srcRow2 = cols ? s.rowLimit() - 1 : src.row2, dstRow2 = cols ? s.rowLimit() - 1 : dst.row2;
  int srcCol2 = rows ? s.colLimit() - 1 : src.col2, dstCol2 = rows ? s.colLimit() - 1 : dst.col2;
  int overlapTop = std::max(src.row1, dst.row1), overlapBottom = std::min(srcRow2, dstRow2);
  int overlapLeft = std::max(src.col1, dst.col1), overlapRight = std::min(srcCol2, dstCol2);
  auto band = [&](int c1, int r1, int c2, int r2) {
    if (c1 > c2 || r1 > r2) return;
    clear(rows ? SHORT(-1) : ec(c1), cols ? SHORT(-1) : er(r1), rows ? SHORT(-1) : ec(c2), cols ? SHORT(-1) : er(r2));
  };
  // Without an overlap the whole source is one band.
  if (overlapTop > overlapBottom || overlapLeft > overlapRight) {
    band(src.col1, src.row1, srcCol2, srcRow2);
    return;
  }
  // Up to four bands surround the overlap: above and below at full width, then left and right
  // beside it. For a source of 2 to 5 both ways dropped at 4, rows 2 to 3 are cleared across 2 to
  // 5, then columns 2 to 3 in rows 4 to 5; the other two bands are empty.
  band(src.col1, src.row1, srcCol2, overlapTop - 1);
  band(src.col1, overlapBottom + 1, srcCol2, srcRow2);
  band(src.col1, overlapTop, overlapLeft - 1, overlapBottom);
  band(overlapRight + 1, overlapTop, srcCol2, overlapBottom);
}

// SHEETDROPBLOCK.
void SHEETDROPBLOCK(Sheet& s) {
  SheetWindow& w = *windowOf(s);
  HWND hwnd = s.window;
  SHEETDRAGFRAME(s, false);
  // Released on its own place, the block stays as it is and the owner is not asked.
  if (w.dropCol == s.blockCol1 && w.dropRow == s.blockRow1) return;
  Area src{s.blockCol1, s.blockRow1, wholeRows(s) ? -1 : s.blockCol2, wholeCols(s) ? -1 : s.blockRow2};
  Area dst = dropArea(s, w);
  // Fields 0 to 3 hold the source, 4 to 7 the drop area, 8 whether that holds data, 9 whether to
  // copy. The receiver may set 10 to transfer data as text only, or 11 to cancel. Field 9 is read
  // again afterwards, so its answer, not the Ctrl key, finally decides.
  int16_t record[12] = {static_cast<int16_t>(src.col1), static_cast<int16_t>(src.row1), static_cast<int16_t>(src.col2),
                        static_cast<int16_t>(src.row2), static_cast<int16_t>(dst.col1), static_cast<int16_t>(dst.row1),
                        static_cast<int16_t>(dst.col2), static_cast<int16_t>(dst.row2)};
  record[8] = areaHoldsData(s, dst) ? 1 : 0;
  record[9] = down(VK_CONTROL) ? 1 : 0;
  SHEETNOTIFY(s, kBlockDropped, controlIdOf(hwnd), reinterpret_cast<LPARAM>(record));
  // The receiver may have destroyed the window, so this test comes before the sheet is used again.
  if (SHEETDESTROYED(hwnd) || record[11] != 0) return;
  showSelection(s, false);
  // From here on the block fields no longer describe the source; src and dst were taken before for
  // that reason.
  SSDESELECTBLOCK(hwnd);
  bool copy = record[9] != 0;
  auto ec = [&](int i) { return static_cast<SHORT>(external(i, s.headerCols)); };
  auto er = [&](int i) { return static_cast<SHORT>(external(i, s.headerRows)); };
  SHORT c1 = ec(src.col1), r1 = er(src.row1), c2 = ec(src.col2), r2 = er(src.row2);
  if (src.col2 == -1) c1 = -1;
  if (src.row2 == -1) r1 = -1;
  if (record[10] == 0) {
    // Cells go with their attributes; the source keeps what the drop area covers.
    SHORT destCol = src.col2 == -1 ? SHORT(1) : ec(dst.col1), destRow = src.row2 == -1 ? SHORT(1) : er(dst.row1);
    // The source is cleared only after the copy has succeeded, so a failed move loses nothing.
    if (SSCOPYRANGE(hwnd, c1, r1, c2, r2, destCol, destRow) && !copy)
      clearOutside(s, src, dst, [&](SHORT a, SHORT b, SHORT c, SHORT d) { SSCLEARRANGE(hwnd, a, b, c, d); });
  } else {
    HGLOBAL text = SSCLIPOUT(hwnd, c1, r1, c2, r2);
    bool stored = false;
    if (text != 0) {
      platform::LockedBlock<const char> textLock(text);
      const char* p = textLock.get();
      // The length is bounded by the size of the memory block, so text without a terminating zero
      // is not read past its end.
      stored = p != nullptr && SSCLIPIN(hwnd, dst.col2 == -1 ? SHORT(-1) : ec(dst.col1), dst.row2 == -1 ? SHORT(-1) : er(dst.row1),
                                        ec(dst.col2), er(dst.row2), p, static_cast<LONG>(strnlen(p, GlobalSize(text))));
      // The memory must be unlocked before it is freed on the next line.
      textLock.unlock();
      GlobalFree(text);
    }
    if (stored && !copy)
      clearOutside(s, src, dst, [&](SHORT a, SHORT b, SHORT c, SHORT d) { SSCLEARDATARANGE(hwnd, a, b, c, d); });
  }
  // The active cell is taken off the screen while its old position is still stored, and drawn
  // again once the fields hold the new one. Whole rows keep the active column and whole columns
  // the active row.
  SHEETDRAWACTIVECELL(s, false);
  if (src.col2 != -1) s.activeCol = static_cast<int16_t>(dst.col1);
  if (src.row2 != -1) s.activeRow = static_cast<int16_t>(dst.row1);
  s.blockCol1 = static_cast<int16_t>(src.col2 == -1 ? 0 : dst.col1);
  s.blockCol2 = static_cast<int16_t>(dst.col2);
  s.blockRow1 = static_cast<int16_t>(src.row2 == -1 ? 0 : dst.row1);
  s.blockRow2 = static_cast<int16_t>(dst.row2);
  SHEETDRAWACTIVECELL(s, true);
  showSelection(s, true);
}

}  // namespace

// Tests in the same order as startDrag, so the zone reported is the drag a press at this point
// would begin.
int dragZone(Sheet& s, int x, int y) {
  int index, col, row;
  if (resizeHit(s, false, x, y, &index) >= 0) return -3;
  if (resizeHit(s, true, x, y, &index) >= 0) return -2;
  return SHEETBLOCKBORDERHIT(s, x, y, &col, &row) ? -1 : 0;
}

bool startDrag(Sheet& s, int x, int y) {
  SheetWindow& w = *windowOf(s);
  int index, col, row;
  int border = resizeHit(s, false, x, y, &index);
  if (border >= 0) {
    startResize(s, false, index, border, x, y);
    return true;
  }
  border = resizeHit(s, true, x, y, &index);
  if (border >= 0) {
    startResize(s, true, index, border, x, y);
    return true;
  }
  if (!SHEETBLOCKBORDERHIT(s, x, y, &col, &row)) return false;
  SetCapture(s.window);
  w.blockDragging = true;
  w.dragCol = static_cast<int16_t>(col);
  w.dragRow = static_cast<int16_t>(row);
  // The drop cell starts at the block's own corner and no frame is drawn yet, so a release without
  // movement ends in SHEETDROPBLOCK's early return.
  w.dropCol = s.blockCol1;
  w.dropRow = s.blockRow1;
  return true;
}

// True means a running drag used the movement. Without a drag only the cursor is set, and it is
// left alone when the point is on no border.
bool dragMouseMove(Sheet& s, int x, int y) {
  SheetWindow& w = *windowOf(s);
  if (w.resizeKind != 0) {
    SHEETRESIZELINE(s, 1, x, y);
    return true;
  }
  if (w.blockDragging) {
    dragMove(s, x, y);
    return true;
  }
  int index, col, row;
  if (resizeHit(s, false, x, y, &index) >= 0) SetCursor(LoadCursor(0, IDC_SIZENS));
  else if (resizeHit(s, true, x, y, &index) >= 0) SetCursor(LoadCursor(0, IDC_SIZEWE));
  else if (SHEETBLOCKBORDERHIT(s, x, y, &col, &row)) SetCursor(LoadCursor(0, IDC_ARROW));
  return false;
}

bool dragButtonUp(Sheet& s, int x, int y) {
  SheetWindow& w = *windowOf(s);
  if (w.resizeKind != 0) {
    endResize(s, x, y);
    return true;
  }
  if (!w.blockDragging) return false;
  ReleaseCapture();
  // The drag is ended before the drop, since the drop calls the owner, which may destroy the
  // window; w is not touched after it.
  w.blockDragging = false;
  SHEETDROPBLOCK(s);
  return true;
}

}  // namespace sheet
