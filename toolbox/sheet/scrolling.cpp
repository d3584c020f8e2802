// Scrolling the view: moving the pixels of the scrolled area, the two scroll bars' range,
// position and visibility, the scroll bar actions, and placing a cell in view.
#include <algorithm>
#include <cstdlib>

#include "sheet_window.h"
#include "pltdll/sheet_window_exports.h"

namespace sheet {

namespace {

// Keeps the first scrolling column and row, the pixels on screen and the two scroll bars in step.
// A thumb move goes through scrollBarAction to setViewStart, which changes the view and hands the
// pixel distance to SHEETSCROLLH or SHEETSCROLLV; these shift the pixels, paint, update the bar
// and then notify the owner. SHEETSHOWCELL works out the view for a wanted cell and either uses
// the same two functions or repaints a whole area. Both routes undraw the active cell and leave
// the cell edit before the new view takes effect, and a refused leave keeps the old one.
int totalSize(Sheet& sheet, bool cols, int from, int to) {
  int sum = 0;
  for (int i = from; i < to; ++i) sum += cols ? SHEETCOLWIDTHPX(sheet, i) : SHEETROWHEIGHTPX(sheet, i);
  return sum;
}

// The pixel distance between two first scrolling columns (rows), stopping once it exceeds limit.
int distance(Sheet& sheet, bool cols, int from, int to, int limit) {
  // Moving back gives a negative result: from 5 to 2 with 60 pixel columns is -180. Once the sum
  // exceeds limit the result is no longer exact, which is enough for SHEETSHOWCELL, as it then
  // repaints instead of shifting.
  int sign = to < from ? -1 : 1, sum = 0;
  for (int i = std::min(from, to); i < std::max(from, to) && sum <= limit; ++i)
    sum += cols ? SHEETCOLWIDTHPX(sheet, i) : SHEETROWHEIGHTPX(sheet, i);
  return sign * sum;
}

// Only -1 in both places means no block; a single -1 still counts as one.
bool hasBlock(const Sheet& sheet) { return !(sheet.blockCol1 == -1 && sheet.blockRow1 == -1); }

// The smallest first scrolling column (row) with which everything before `end` fits beside the
// headers and frozen cells. With a size of 300, 50 fixed pixels, cells of 100 and end 10, the sum
// is 150 at 9, 250 at 8 and 350 at 7, so the answer is 8. If even the last cell does not fit,
// min() still returns that cell rather than `end`.
int firstFor(Sheet& sheet, bool cols, int end) {
  int fixed = cols ? firstScrollCol(sheet) : firstScrollRow(sheet);
  int size = cols ? sheet.display().clientWidth() : sheet.display().clientHeight();
  int sum = totalSize(sheet, cols, 0, fixed);
  for (int i = end - 1; i >= fixed; --i) {
    sum += cols ? SHEETCOLWIDTHPX(sheet, i) : SHEETROWHEIGHTPX(sheet, i);
    if (sum > size) return std::min(i + 1, end - 1);
  }
  return fixed;
}

void updateBar(Sheet& sheet, bool vertical) {
  SheetWindow& w = *windowOf(sheet);
  if (sheet.loading) return;
  HWND bar = vertical ? w.vScrollWnd : w.hScrollWnd;
  bool& shown = vertical ? w.vScrollShown : w.hScrollShown;
  shown = true;
  bool wanted = vertical ? sheet.vScrollBar : sheet.hScrollBar;
  bool virtualBar = vertical && sheet.virtualMode && (sheet.vStyle & 1);
  if (!wanted) {
    shown = false;
    if (bar != 0) {
      ShowScrollBar(bar, SB_CTL, FALSE);
      SetScrollRange(bar, SB_CTL, 0, 0, TRUE);
    }
    return;
  }
  int first = vertical ? firstScrollRow(sheet) : firstScrollCol(sheet);
  int headers = vertical ? sheet.headerRows : sheet.headerCols;
  int max = vertical ? sheet.maxRows : sheet.maxCols;
  // A negative maximum means the sheet has no limit of its own.
  int limitMax = max < 0 ? kNoLimit - 1 : max;
  int data = vertical ? sheet.dataRows : sheet.dataCols;
  // Unless the range runs to the limit, it covers at least 19 rows or 7 columns past the headers,
  // or reaches the last data line if that is further. With one header row, 5 data rows give
  // max(20, 4) = 20 and 200 data rows give 199, or 100 if the limit is 100.
  int rangeMax = sheet.scrollRangeToMax ? limitMax : std::min(std::max(headers + (vertical ? 19 : 7), data - 1), limitMax);
  if (sheet.scrollStopsAtLast) rangeMax = std::min(rangeMax, vertical ? SHEETMAXTOPROW(sheet) : SHEETMAXLEFTCOL(sheet));
  int position = vertical ? sheet.topRow : sheet.leftCol;
  // Here the bar covers vPhysSize positions starting at vPhysTop instead of the whole sheet, and
  // its position counts from 1: top row 120 with vPhysTop 101 is position 20. scrollBarAction
  // applies the reverse, so the two formulas must change together.
  if (virtualBar) {
    rangeMax = sheet.vPhysSize;
    if (sheet.scrollStopsAtLast)
      rangeMax = std::min<int>(rangeMax, SHEETTOPROWFOR(sheet, sheet.vPhysTop + sheet.vPhysSize) - sheet.vPhysTop);
    position = sheet.topRow - sheet.vPhysTop + 1;
  }
  bool hide = false;
  // The bar is hidden when the measured columns (rows) fit the client area, one pixel over
  // included. At most indexes 0 to 50 are added up.
  if (sheet.autoHideScrollBars) {
    int last = std::min(50, (vertical ? sheet.rowLimit() : sheet.colLimit()) - 1);
    int extent = totalSize(sheet, !vertical, 0, last + 1);
    RECT client = SHEETCLIENTRECT(sheet);
    hide = extent <= (vertical ? client.bottom : client.right) + 1;
  }
  if (!hide && first < rangeMax) {
    if (bar != 0) {
      ShowScrollBar(bar, SB_CTL, TRUE);
      // The range is set without a redraw because SetScrollPos right after it redraws the bar once
      // with both values.
      SetScrollRange(bar, SB_CTL, first, rangeMax, FALSE);
      SetScrollPos(bar, SB_CTL, position, TRUE);
    }
    return;
  }
  if (bar != 0) {
    // There is nothing to scroll: a bar that is not hidden stays visible over the empty range 0 to
    // -1.
    ShowScrollBar(bar, SB_CTL, !hide);
    SetScrollRange(bar, SB_CTL, 0, hide ? 0 : -1, TRUE);
  }
  if (hide) shown = false;
  if (virtualBar) return;
  // With no range left the user could not scroll back, so a view standing further on returns to
  // the first scrolling column (row). A virtual bar is left out, since its short range says
  // nothing about the rows outside it.
  int16_t& view = vertical ? sheet.topRow : sheet.leftCol;
  if (view > first) {
    view = static_cast<int16_t>(first);
    InvalidateRect(w.hwnd, nullptr, TRUE);
  }
}

}  // namespace

void SHEETSCROLLDC(Sheet& sheet, int x, int y, const RECT& rect) {
  SheetWindow& w = *windowOf(sheet);
  int width = rect.right - rect.left, height = rect.bottom - rect.top;
  // A shift as long as the area leaves no pixel to reuse, so the whole area is repainted.
  if ((x == 0 && std::abs(y) >= height) || (y == 0 && std::abs(x) >= width)) {
    InvalidateRect(w.hwnd, &rect, TRUE);
    return;
  }
  // Damage waiting to be painted inside the scrolled area moves with its pixels; damage outside
  // it (headers, frozen cells) stays where it is.
  RECT pending, inside;
  if (GetUpdateRect(w.hwnd, &pending, FALSE) && IntersectRect(&inside, &pending, &rect)) {
    // The old place is validated because other pixels move into it, and the part pushed out of the
    // area is dropped. Damage at 10 to 30 in an area from 0 to 200 moved by -20 becomes -10 to 10,
    // clipped to 0 to 10.
    ValidateRect(w.hwnd, &inside);
    OffsetRect(&inside, x, y);
    RECT moved;
    if (IntersectRect(&moved, &inside, &rect)) InvalidateRect(w.hwnd, &moved, TRUE);
  }
  // Keeps whether the pixels scrolled so far add up to an odd number: 3 and then 4 give 1 and 1.
  // Direction does not matter, since a step back changes the parity just as a step forward does.
  if (x != 0) w.scrollFlagH = (std::abs(x) + w.scrollFlagH) % 2;
  if (y != 0) w.scrollFlagV = (std::abs(y) + w.scrollFlagV) % 2;
  HDC dc = GetDC(w.hwnd);
  RECT uncovered{};
  // ScrollDC only reports the strip it uncovers and does not invalidate it, so the InvalidateRect
  // below is what gets it painted.
  ScrollDC(dc, x, y, &rect, &rect, 0, &uncovered);
  ReleaseDC(w.hwnd, dc);
  InvalidateRect(w.hwnd, &uncovered, TRUE);
}

// A positive dx moves the view towards later columns, so the pixels go left by the same amount.
void SHEETSCROLLH(Sheet& sheet, int dx) {
  if (dx == 0) return;
  HWND hwnd = sheet.window;
  RECT area = SHEETSCROLLAREA(sheet, 1);
  SHEETSCROLLDC(sheet, -dx, 0, area);
  // Scrolling back moves the pixel column from the area's left edge inwards: with left 40 and dx
  // -60 it now lies at 100. While there is a block, that one column is painted anew.
  if (dx < 0 && hasBlock(sheet)) {
    RECT edge{static_cast<int16_t>(area.left - dx), area.top, static_cast<int16_t>(area.left - dx + 1), area.bottom};
    InvalidateRect(hwnd, &edge, TRUE);
  }
  // Paints at once, so that the new cells are on screen before the owner is notified.
  UpdateWindow(hwnd);
  SHEETUPDATEHSCROLL(sheet);
  sheetNotifyCommand(sheet, 0x3E);
}

void SHEETSCROLLV(Sheet& sheet, int dy) {
  if (dy == 0) return;
  HWND hwnd = sheet.window;
  RECT area = SHEETSCROLLAREA(sheet, 2);
  SHEETSCROLLDC(sheet, 0, -dy, area);
  // The same as in SHEETSCROLLH, for the pixel row that stood at the area's top edge.
  if (dy < 0 && hasBlock(sheet)) {
    RECT edge{area.left, static_cast<int16_t>(area.top - dy), area.right, static_cast<int16_t>(area.top - dy + 1)};
    InvalidateRect(hwnd, &edge, TRUE);
  }
  UpdateWindow(hwnd);
  SHEETUPDATEVSCROLL(sheet);
  sheetNotifyCommand(sheet, 0x3D);
}

// SHEETSETLEFTCOL / SHEETSETTOPROW: the thumb's new first scrolling column (row).
void setViewStart(Sheet& sheet, bool cols, int index) {
  if (!leaveEditForMove(sheet)) return;
  // The active cell has to be undrawn while the view is still the old one, because its place on
  // screen depends on it.
  SHEETDRAWACTIVECELL(sheet, false);
  int first = cols ? firstScrollCol(sheet) : firstScrollRow(sheet);
  int16_t& view = cols ? sheet.leftCol : sheet.topRow;
  // Both sums must be taken before the assignment below, as `view` refers to the sheet's own
  // field. With 60 pixel columns and first 1, going from 3 to 6 gives 120 and 300, a scroll of
  // 180.
  int before = totalSize(sheet, cols, first, view), after = totalSize(sheet, cols, first, index);
  view = static_cast<int16_t>(index);
  cols ? SHEETSCROLLH(sheet, after - before) : SHEETSCROLLV(sheet, after - before);
}

void setLeftCol(Sheet& sheet, int col) { setViewStart(sheet, true, col); }
void setTopRow(Sheet& sheet, int row) { setViewStart(sheet, false, row); }

void SHEETUPDATEHSCROLL(Sheet& sheet) { updateBar(sheet, false); }
void SHEETUPDATEVSCROLL(Sheet& sheet) { updateBar(sheet, true); }

int SHEETTOPROWFOR(Sheet& sheet, int end) { return firstFor(sheet, false, end); }
// rowLimit() is one past the last row, so this is the top row that brings the last row fully into
// view.
int SHEETMAXTOPROW(Sheet& sheet) { return firstFor(sheet, false, sheet.rowLimit()); }
int SHEETMAXLEFTCOL(Sheet& sheet) { return firstFor(sheet, true, sheet.colLimit()); }

void scrollBarAction(Sheet& sheet, bool vertical, int code, int position) {
  SheetWindow& w = *windowOf(sheet);
  HWND hwnd = sheet.window;
  if (vertical) {
    w.lastMoveKey = 0;
    sheet.prevTopRow = sheet.topRow;
  } else {
    sheet.prevLeftCol = sheet.leftCol;
  }
  // Outstanding damage is painted for the old view before any pixels are shifted.
  UpdateWindow(hwnd);
  switch (code) {
    case SB_LINEUP: vertical ? SHEETMOVEUP(sheet, false) : SHEETMOVELEFT(sheet, false); break;
    case SB_LINEDOWN: vertical ? SHEETMOVEDOWN(sheet, false) : SHEETMOVERIGHT(sheet, false); break;
    case SB_PAGEUP: vertical ? SHEETPAGEUP(sheet, false) : SHEETPAGELEFT(sheet, false); break;
    case SB_PAGEDOWN: vertical ? SHEETPAGEDOWN(sheet, false) : SHEETPAGERIGHT(sheet, false); break;
    case SB_THUMBPOSITION: {
      int target = position;
      if (vertical && sheet.virtualMode && (sheet.vStyle & 1)) target = position + sheet.vPhysTop - 1;
      int largest = vertical ? (sheet.scrollStopsAtLast ? SHEETMAXTOPROW(sheet) : sheet.rowLimit() - 1)
                             : (sheet.scrollStopsAtLast ? SHEETMAXLEFTCOL(sheet) : sheet.colLimit() - 1);
      int current = vertical ? sheet.topRow : sheet.leftCol;
      // A target outside the range is ignored, not moved to the nearest end.
      if (target > largest || target == current || target < (vertical ? firstScrollRow(sheet) : firstScrollCol(sheet)))
        break;
      vertical ? setTopRow(sheet, target) : setLeftCol(sheet, target);
      break;
    }
    case SB_TOP:
      if (vertical) SHEETMOVETOP(sheet, false);
      break;
    case SB_BOTTOM:
      if (vertical) SHEETMOVEBOTTOM(sheet, false, true);
      break;
    default: break;
  }
}

bool SHEETSHOWCELL(Sheet& sheet, int position, int col, int row) {
  SheetWindow& w = *windowOf(sheet);
  sheet.prevLeftCol = sheet.leftCol;
  sheet.prevTopRow = sheet.topRow;
  int oldLeft = sheet.leftCol, oldTop = sheet.topRow;
  // The new first column (row) that shows `index` at the place (0 start, 1 middle, 2 end, 3 as
  // far as needed).
  auto place = [&](bool cols, int index, int where) {
    int first = cols ? firstScrollCol(sheet) : firstScrollRow(sheet);
    int current = cols ? sheet.leftCol : sheet.topRow;
    int size = cols ? sheet.display().clientWidth() : sheet.display().clientHeight();
    // The far edge of `index` in pixels when the view starts at `start`; it grows as `start` goes
    // back.
    auto edge = [&](int start) {
      return (cols ? SHEETCOLPOS(sheet, start, index) + SHEETCOLWIDTHPX(sheet, index)
                   : SHEETROWPOS(sheet, start, index) + SHEETROWHEIGHTPX(sheet, index));
    };
    // Headers and frozen cells do not scroll, so the view cannot start before `first`.
    if (where == 0) return std::max(index, first);
    if (where == 3) {
      if (index >= first && index < current) return index;
      int lastFull = cols ? SHEETLASTFULLCOL(sheet, current) : SHEETLASTFULLROW(sheet, current);
      // A cell that is fully in view, frozen or already the first one needs no move, even if it is
      // wider or taller than the window.
      if (index <= current || index <= lastFull) return current;
      return std::max(first, firstFor(sheet, cols, index + 1));
    }
    int limit = where == 1 ? size / 2 : size - 1;
    int chosen = index;
    // Goes back from the cell as long as its far edge stays short of the limit. If that edge lies
    // at 250 for start 9 and at 350 for start 8, a size of 300 gives 9 for the end place (limit
    // 299) and 10 for the middle (limit 150) when index is 10.
    for (int candidate = index - 1; candidate >= (cols ? sheet.headerCols : sheet.headerRows); --candidate) {
      if (edge(candidate) >= limit) break;
      chosen = candidate;
    }
    return std::max(chosen, first);
  };
  if (position < 10) {
    // Values 0 to 8 form a grid of three by three: 5 gives across 2 (end) and down 1 (middle),
    // while 9 moves both axes only as far as needed. From 10 on the view stays as it is and only
    // the active cell is drawn.
    int across = position == 9 ? 3 : position % 3, down = position == 9 ? 3 : position / 3;
    if (col != -1) sheet.leftCol = static_cast<int16_t>(place(true, col, across));
    if (row != -1) sheet.topRow = static_cast<int16_t>(place(false, row, down));
  }
  int newLeft = sheet.leftCol, newTop = sheet.topRow;
  bool colsChanged = newLeft != oldLeft, rowsChanged = newTop != oldTop;
  if (!colsChanged && !rowsChanged) {
    SHEETDRAWACTIVECELL(sheet, true);
    return true;
  }
  // The new view was stored just to compare it. The old one goes back so that the active cell is
  // undrawn in its old place, and so that a refused leave returns with the view unchanged.
  sheet.leftCol = static_cast<int16_t>(oldLeft);
  sheet.topRow = static_cast<int16_t>(oldTop);
  SHEETDRAWACTIVECELL(sheet, false);
  if (!leaveEditForMove(sheet)) return false;
  sheet.leftCol = static_cast<int16_t>(newLeft);
  sheet.topRow = static_cast<int16_t>(newTop);
  RECT client = SHEETCLIENTRECT(sheet);
  int dx = distance(sheet, true, oldLeft, newLeft, client.right);
  int dy = distance(sheet, false, oldTop, newTop, client.bottom);
  // A move along both axes sends the single code 0x3F in place of 0x3D and 0x3E.
  if (colsChanged && rowsChanged) {
    invalidateArea(sheet, 0);  // the header and frozen strips move along one axis each
    SHEETUPDATEVSCROLL(sheet);
    SHEETUPDATEHSCROLL(sheet);
    sheetNotifyCommand(sheet, 0x3F);
  } else if (rowsChanged) {
    // SHEETSCROLLV would paint at once through UpdateWindow, so while notifyDepth is not 0 the
    // area is only invalidated. It also updates the bar and notifies by itself, which is why only
    // this branch does so here.
    if (std::abs(dy) >= client.bottom || sheet.notifyDepth != 0) {
      invalidateArea(sheet, 2);
      SHEETUPDATEVSCROLL(sheet);
      sheetNotifyCommand(sheet, 0x3D);
    } else {
      SHEETSCROLLV(sheet, dy);
    }
  } else {
    if (std::abs(dx) >= client.right || sheet.notifyDepth != 0) {
      invalidateArea(sheet, 1);
      SHEETUPDATEHSCROLL(sheet);
      sheetNotifyCommand(sheet, 0x3E);
    } else {
      SHEETSCROLLH(sheet, dx);
    }
  }
  if (!SHEETDESTROYED(w.hwnd)) SHEETDRAWACTIVECELL(sheet, true);
  return true;
}

}  // namespace sheet

PLT_API BOOL SSSHOWCELL(HWND h, SHORT col, SHORT row, SHORT position) {
  sheet::Sheet* s = sheet::sheetOf(h);
  // SHEETSHOWCELL uses the window without checking it, so a sheet without one has to be turned
  // away here.
  if (s == nullptr || sheet::windowOf(*s) == nullptr) return FALSE;
  // Turns the caller's number into an internal index: with 2 header columns, 1 becomes 2 and
  // -32767 becomes 0. -1 passes through and leaves that axis where it is.
  int c = col == -1 ? -1 : (col < 0 ? col + 32767 : col + s->headerCols - 1);
  int r = row == -1 ? -1 : (row < 0 ? row + 32767 : row + s->headerRows - 1);
  if (c >= s->colLimit() || r >= s->rowLimit()) return FALSE;
  return sheet::SHEETSHOWCELL(*s, position, c, r);
}

PLT_API BOOL SSSHOWACTIVECELL(HWND h, SHORT position) {
  sheet::Sheet* s = sheet::sheetOf(h);
  if (s == nullptr || sheet::windowOf(*s) == nullptr) return FALSE;
  // The active cell is already held as internal indexes, so no conversion is needed.
  return sheet::SHEETSHOWCELL(*s, position, s->activeCol, s->activeRow);
}
