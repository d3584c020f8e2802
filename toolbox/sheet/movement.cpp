// Moving the active cell: the common worker that checks locks and data limits and asks the
// owner (leave cell 1289, leave row 1292), the arrow, Home/End, page and Tab movements, and
// SSSETACTIVECELL's lighter move. One axis type serves columns and rows.
#include <algorithm>

#include "attributes.h"
#include "cell_types.h"
#include "pltdll/sheet_exports.h"
#include "sheet_window.h"
#include "pltdll/sheet_notifications.h"

namespace sheet {

using namespace sheet_notice;

namespace {


// The column or the row side of the sheet, so each movement is written once.
struct Axis {
  Sheet& s;
  bool cols;
  // view, active and corner return references, so assigning to them changes the sheet itself.
  int16_t& view() const { return cols ? s.leftCol : s.topRow; }
  int16_t& active() const { return cols ? s.activeCol : s.activeRow; }
  int16_t& corner() const { return cols ? s.blockAnchorCol : s.blockAnchorRow; }
  int headers() const { return cols ? s.headerCols : s.headerRows; }
  int first() const { return cols ? firstScrollCol(s) : firstScrollRow(s); }
  int last() const { return (cols ? s.colLimit() : s.rowLimit()) - 1; }
  int data() const { return cols ? s.dataCols : s.dataRows; }
  int size(int i) const { return cols ? SHEETCOLWIDTHPX(s, i) : SHEETROWHEIGHTPX(s, i); }
  int client() const { return cols ? s.display().clientWidth() : s.display().clientHeight(); }
  bool fullyShown(int i) const { return cols ? SHEETISCOLVISIBLE(s, i, 1) : SHEETISROWVISIBLE(s, i, 1); }
  // Gives -1 without a window; page guards against that by taking the larger of this and the view.
  int lastFull() const {
    SheetWindow* w = windowOf(s);
    return w == nullptr ? -1 : (cols ? w->rightFullCol : w->bottomFullRow);
  }
  int lastShown() const { return cols ? s.rightCol : s.bottomRow; }
  int maxView() const { return cols ? SHEETMAXLEFTCOL(s) : SHEETMAXTOPROW(s); }
  void scroll(int amount) const { cols ? SHEETSCROLLH(s, amount) : SHEETSCROLLV(s, amount); }
  void updateBar() const { cols ? SHEETUPDATEHSCROLL(s) : SHEETUPDATEVSCROLL(s); }
  WORD viewCode() const { return cols ? 0x3E : 0x3D; }
  int part() const { return cols ? 1 : 2; }
};

// While this is set, movements shift the block's free corner and leave the active cell where it
// is.
bool extending(Sheet& s) {
  SheetWindow* w = windowOf(s);
  return w != nullptr && w->extendSelection;
}

// Callers record 1 and 2 for arrow steps, 3 and 4 for pages, 5 and 6 for the top and bottom;
// toCorner uses 5 and 2. It is set only when the top row has changed.
void setLastMoveKey(Sheet& s, int code) {
  if (SheetWindow* w = windowOf(s)) w->lastMoveKey = code;
}

int external(int index, int headers) { return index - headers + 1; }

}  // namespace

// The block always runs between the active cell and the given corner, whichever is smaller: active
// column 5 and corner 2 give 2 to 5. The old selection is hidden before the fields change, because
// afterwards its extent is no longer known.
void SHEETEXTENDBLOCK(Sheet& s, int col, int row) {
  showSelection(s, false);
  s.blockAnchorCol = static_cast<int16_t>(col);
  s.blockAnchorRow = static_cast<int16_t>(row);
  // Whole rows (columns) stay whole.
  if (s.blockCol2 != -1) {
    s.blockCol1 = std::min(s.activeCol, s.blockAnchorCol);
    s.blockCol2 = std::max(s.activeCol, s.blockAnchorCol);
  }
  if (s.blockRow2 != -1) {
    s.blockRow1 = std::min(s.activeRow, s.blockAnchorRow);
    s.blockRow2 = std::max(s.activeRow, s.blockAnchorRow);
  }
  showSelection(s, true);
  sheetNotifyCommand(s, 0x37);
}

namespace {

void deselect(Sheet& s) {
  if (s.blockCol1 == -1 && s.blockRow1 == -1) return;
  showSelection(s, false);
  SSDESELECTBLOCK(s.window);
}

// The checks of a cell the active cell enters while the permanent edit mode is on: a locked
// cell may be unlocked by the receiver of 1284; the data limits always refuse. A zero answer
// adds a beep. False when refused (or the window is gone).
bool enterAllowed(Sheet& s, int col, int row) {
  if (!s.editModePermanent) return true;
  HWND hwnd = s.window;
  int ec = external(col, s.headerCols), er = external(row, s.headerRows);
  LRESULT answer = 0;
  // The lock is tested again after the notification, so what counts is whether the receiver has
  // really unlocked the cell; its answer only decides about the beep.
  if (SHEETISCELLLOCKED(s, col, row)) {
    answer = SHEETNOTIFY(s, kLockedCell, controlIdOf(hwnd), MAKELPARAM(ec, er));
    if (SHEETDESTROYED(hwnd)) return false;
    if (!SHEETISCELLLOCKED(s, col, row)) return true;
  } else if (s.keepInDataCols && s.keepInDataRows && col > s.dataCols && row > s.dataRows) {
    answer = SHEETNOTIFY(s, kPastBoth, controlIdOf(hwnd), MAKELPARAM(ec, er));
  } else if (s.keepInDataCols && col > s.dataCols) {
    answer = SHEETNOTIFY(s, kPastDataCols, controlIdOf(hwnd), ec);
  } else if (s.keepInDataRows && row > s.dataRows) {
    answer = SHEETNOTIFY(s, kPastDataRows, controlIdOf(hwnd), er);
  } else {
    return true;
  }
  if (answer == 0 && !SHEETDESTROYED(hwnd)) MessageBeep(0);
  return false;
}

// Filter for SHEETNEXTCELL and SHEETPREVCELL. Outside the permanent edit mode any column with a
// width will do; row heights are checked by the callers.
bool cellTakesInput(Sheet& s, int col, int row) {
  if (SHEETCOLWIDTHPX(s, col) <= 0) return false;
  if (!s.editModePermanent) return true;
  uint8_t code = typeCode(CELLTYPEOF(s, col, row));
  return code != kTypeStaticText && code != kTypeOwnerDraw && code != kTypePicture && !SHEETISCELLLOCKED(s, col, row);
}

// Whether the row is passed over by the vertical moves.
bool rowSkipped(Sheet& s, int row) {
  return SHEETROWHEIGHTPX(s, row) == 0 || (s.editModePermanent && SHEETISCELLLOCKED(s, s.activeCol, row));
}

// Along the columns only hidden ones are passed over; along the rows locked cells count too, while
// the permanent edit mode is on.
bool skipped(const Axis& a, int i) { return a.cols ? a.size(i) == 0 : rowSkipped(a.s, i); }

// A step of an arrow movement along the axis (-1 back, +1 forward).
void arrow(const Axis& a, int step, bool move) {
  Sheet& s = a.s;
  HWND hwnd = s.window;
  if (!leaveEditForMove(s)) return;
  bool extend = extending(s);
  int c = extend ? a.corner() : a.active();
  int other = extend ? (a.cols ? s.blockAnchorRow : s.blockAnchorCol) : (a.cols ? s.activeRow : s.activeCol);
  if (!extend && move) deselect(s);
  SHEETDRAWACTIVECELL(s, false);
  int prevView = a.view(), prevActive = a.active();
  // When the starting cell is not fully visible, the key only brings it back into view: with
  // active row 5 scrolled off, the first press shows row 5 again. The search starts at the cell
  // itself and moves off it only if it is one to be skipped.
  if (move && !(a.fullyShown(c) && (a.cols ? SHEETISROWVISIBLE(s, other, 1) : SHEETISCOLVISIBLE(s, other, 1)))) {
    int k = c;
    for (int i = c; step < 0 ? i >= a.headers() : i <= a.last(); i += step)
      if (!skipped(a, i)) {
        k = i;
        break;
      }
    if (extend) {
      a.corner() = static_cast<int16_t>(k);
      SHEETSHOWCELL(s, 9, a.cols ? k : -1, a.cols ? -1 : k);
      return;
    }
    a.active() = static_cast<int16_t>(k);
    if (SHEETMOVEACTIVE(s, a.cols ? prevActive : -1, -1, a.cols ? -1 : prevActive, -1))
      SHEETSHOWCELL(s, 9, s.activeCol, s.activeRow);
    return;
  }
  int amount = 0, found = -1;
  if (move && step < 0) {
    for (int k = c; k > a.headers();) {
      // Going back, the view gives way only when the start is the first one shown: from 10 with
      // view 10 the view becomes 9 and amount the negative size of 9.
      if (k == c && k == a.view() && a.view() > a.first()) {
        a.view() = static_cast<int16_t>(a.view() - 1);
        amount = -a.size(a.view());
      }
      --k;
      if (!skipped(a, k)) {
        found = k;
        break;
      }
    }
  } else if (move) {
    for (int k = c; k < a.last();) {
      // From the last fixed column or row the step leads to the first one shown, not to the
      // scrolled-off neighbour: with first() 2 and view() 10, 1 is followed by 10.
      int next = k == a.first() - 1 ? a.view() : k + 1;
      // Drops columns or rows at the front until the next one fits entirely. The second condition
      // ends the loop when that one is itself larger than the window.
      while (!a.fullyShown(next) && next > a.view()) {
        amount += a.size(a.view());
        a.view() = static_cast<int16_t>(a.view() + 1);
      }
      if (!skipped(a, next)) {
        found = next;
        break;
      }
      k = next;
    }
    // Nothing to land on: the view changes made during the search are taken back, otherwise the
    // view would have moved without the cell.
    if (found == -1) {
      a.view() = static_cast<int16_t>(prevView);
      amount = 0;
    }
  } else if (step < 0) {
    for (int k = a.view() - 1; k >= a.first(); --k)
      if (a.size(k) > 0) {
        a.view() = static_cast<int16_t>(k);
        amount = -a.size(k);
        break;
      }
  } else {
    int lastAllowed = s.scrollStopsAtLast ? a.maxView() : a.last();
    for (int k = a.view() + 1; k <= lastAllowed; ++k)
      if (a.size(k) > 0) {
        // The ones passed over have size 0, so the size of the old first one is the whole
        // distance.
        amount = a.size(a.view());
        a.view() = static_cast<int16_t>(k);
        break;
      }
  }
  if (found != -1) (extend ? a.corner() : a.active()) = static_cast<int16_t>(found);
  if (!extend && move) {
    int prevTop = a.cols ? -1 : prevView, prevLeft = a.cols ? prevView : -1;
    // The values before the step are handed over so that a refusal can restore them; -1 marks what
    // this axis did not change. On false the cell is already redrawn or the window is gone, so
    // nothing more may be done here.
    if (!SHEETMOVEACTIVE(s, a.cols ? prevActive : -1, prevLeft, a.cols ? -1 : prevActive, prevTop)) return;
  }
  if (!a.cols && a.view() != prevView) setLastMoveKey(s, step < 0 ? 1 : 2);
  if (amount != 0) a.scroll(amount);
  else SHEETDRAWACTIVECELL(s, true);
  if (SHEETDESTROYED(hwnd)) return;
  if (extend && move) SHEETEXTENDBLOCK(s, s.blockAnchorCol, s.blockAnchorRow);
  // The active row did not change, so the owner is told that the movement ran into the top (0x3A)
  // or the bottom (0x39).
  if (!a.cols && move && !extend && a.active() == prevActive) sheetNotifyCommand(s, step < 0 ? 0x3A : 0x39);
}

// Home (start) and End (finish) along the axis; toLast goes to the last column or row rather
// than the last one with data.
bool toEdge(const Axis& a, bool end, bool move, bool toLast) {
  Sheet& s = a.s;
  HWND hwnd = s.window;
  if (!leaveEditForMove(s)) return false;
  bool extend = extending(s);
  int prevActive = a.active(), prevView = a.view();
  auto worker = [&]() {
    return SHEETMOVEACTIVE(s, a.cols ? prevActive : -1, a.cols ? prevView : -1, a.cols ? -1 : prevActive,
                      a.cols ? -1 : prevView);
  };
  auto extendTo = [&](int i) {
    SHEETEXTENDBLOCK(s, a.cols ? i : s.blockAnchorCol, a.cols ? s.blockAnchorRow : i);
  };
  int target;
  if (!end) {
    target = a.headers();
  } else {
    target = toLast ? a.last() : a.data() - 1;
    // Without data the target falls back to the first cell behind the headers, and the next line
    // keeps it within the sheet: 8 data columns with one header column give 7.
    if (a.data() == a.headers() && (a.cols ? s.maxCols : s.maxRows) >= a.headers()) target = a.headers();
    target = std::min(std::max(target, a.headers()), a.last());
  }
  // End needs a new view only if the target lies outside the fully shown part; Home needs one
  // whenever the sheet is scrolled.
  bool viewMoves = end ? (target < a.view() || target > a.lastFull()) : a.view() > a.first();
  if (!end && !viewMoves && a.active() > a.lastShown()) {
    SHEETDRAWACTIVECELL(s, true);
    return true;
  }
  SHEETDRAWACTIVECELL(s, false);
  if (viewMoves) {
    int newView;
    if (end) {
      int fixed = 0;
      for (int i = 0; i < a.first(); ++i) fixed += a.size(i);
      int sum = fixed;
      newView = a.first();
      // Walks back from the target while everything still fits beside the fixed part, which puts
      // the target at the far edge. Client 300, fixed 50, sizes 100, target 9: 150, 250, then 350
      // is too much, so the view starts at 8.
      for (int i = target; i >= a.first(); --i) {
        sum += a.size(i);
        if (sum > a.client()) break;
        newView = i;
      }
      newView = std::max(newView, a.first());
      if (newView > target) newView = target;
    } else {
      // Hidden columns or rows at the start are passed over, for the view and for the cell
      // separately, since the cell may land in the fixed part.
      newView = a.first();
      while (newView < a.last() && a.size(newView) == 0) ++newView;
      target = a.headers();
      while (target < a.last() && a.size(target) == 0) ++target;
    }
    a.view() = static_cast<int16_t>(newView);
    if (move) {
      // End along the rows puts the active cell on the new top row, not on the last row; every
      // other case, extending included, goes to the target itself.
      int moving = end && !a.cols && !extend ? newView : target;
      if (extend) a.corner() = static_cast<int16_t>(target);
      else a.active() = static_cast<int16_t>(moving);
      if (!extend && !worker()) return true;
    }
    if (SHEETDESTROYED(hwnd)) return true;
    // Compared only after the worker, because a receiver may have changed the view in the
    // meantime.
    if (a.view() != prevView) {
      if (!a.cols) setLastMoveKey(s, end ? 6 : 5);
      invalidateArea(s, a.part());
      a.updateBar();
      sheetNotifyCommand(s, a.viewCode());
      if (SHEETDESTROYED(hwnd)) return true;
    }
    if (extend && move) extendTo(target);
    else if (end && !a.cols && move) SHEETSHOWCELL(s, 9, s.activeCol, s.activeRow);
    SHEETDRAWACTIVECELL(s, true);
    return true;
  }
  if (move) {
    if (extend) {
      extendTo(target);
    } else {
      a.active() = static_cast<int16_t>(target);
      if (worker()) SHEETDRAWACTIVECELL(s, true);
    }
  } else {
    SHEETDRAWACTIVECELL(s, true);
  }
  return true;
}

void page(const Axis& a, bool forward, bool move) {
  Sheet& s = a.s;
  if (!leaveEditForMove(s)) return;
  bool extend = extending(s);
  int prevActive = a.active(), prevView = a.view();
  if (forward) {
    // The new page starts behind the last one fully shown. Taking at least the view itself
    // guarantees progress when not even the first one fits entirely.
    int b = std::max(a.lastFull(), static_cast<int>(a.view()));
    if (b >= a.last()) {
      toEdge(a, true, move, true);
      return;
    }
    // Looks ahead at how far the next page would reach. If it would take in the last one, toEdge
    // aligns the end of the sheet with the window's edge instead of leaving empty space.
    int e = a.cols ? SHEETLASTFULLCOL(s, b + 1) : SHEETLASTFULLROW(s, b + 1);
    if (e + 1 == a.last() + 1 || e == -1) {
      toEdge(a, true, move, true);
      return;
    }
    SHEETDRAWACTIVECELL(s, false);
    a.view() = static_cast<int16_t>(b + 1);
  } else {
    // At the start of the sheet paging back goes on only for rows with move, since the active row
    // can still jump to the top.
    if (!(a.view() > a.first() || (move && !a.cols))) {
      SHEETDRAWACTIVECELL(s, true);
      return;
    }
    int sum = 0;
    for (int i = 0; i < a.first(); ++i) sum += a.size(i);
    int n = -1;
    // Looks back from the view for the first one that no longer fits beside the fixed part. Client
    // 100, fixed 20, rows of 20, view 10: row 6 fills the 100, row 5 exceeds it, so the new view
    // is 6. If all fit, the start is reached and toEdge finishes the job.
    for (int i = a.view() - 1; i >= a.headers(); --i) {
      sum += a.size(i);
      if (sum > a.client()) {
        n = i;
        break;
      }
    }
    if (n == -1) {
      toEdge(a, false, move, false);
      return;
    }
    SHEETDRAWACTIVECELL(s, false);
    // When the one just before the view is already too large to fit, n + 1 would be the old view
    // and the page would not move; n is taken then.
    a.view() = static_cast<int16_t>(std::max(n + 1 == prevView ? n : n + 1, a.first()));
  }
  // Back at the first scrollable one, the cell goes on to the first behind the headers, so the
  // fixed part can be reached by paging.
  int moving = !forward && a.view() == a.first() ? a.headers() : a.view();
  if (move) (extend ? a.corner() : a.active()) = static_cast<int16_t>(moving);
  if (!extend && move &&
      !SHEETMOVEACTIVE(s, a.cols ? prevActive : -1, a.cols ? prevView : -1, a.cols ? -1 : prevActive,
                       a.cols ? -1 : prevView))
    return;
  int amount = 0;
  for (int i = std::min<int>(prevView, a.view()); i < std::max<int>(prevView, a.view()); ++i) amount += a.size(i);
  // Scrolls by at least the client's size, even when the pages passed over measure less.
  a.scroll(forward ? std::max(amount, a.client()) : -std::max(amount, a.client()));
  if (SHEETDESTROYED(s.window)) return;
  SHEETDRAWACTIVECELL(s, true);
  if (extend && move) SHEETEXTENDBLOCK(s, s.blockAnchorCol, s.blockAnchorRow);
  if (!a.cols && a.view() != prevView) setLastMoveKey(s, forward ? 4 : 3);
}

}  // namespace

// True when no edit is open any more. If the edit survives leaveEdit, the calling movement has to
// stop.
bool leaveEditForMove(Sheet& sheet) {
  if (!sheet.editing) return true;
  sheet.display().leaveEdit(true);
  return !sheet.editing;
}

// Called after the new cell and view are stored; the arguments hold the old values, -1 for those
// not changed. True means the caller may go on showing the cell. False means the old place, or a
// receiver's scrolling, has been drawn already or the window no longer exists, so the caller must
// stop.
bool SHEETMOVEACTIVE(Sheet& s, int prevCol, int prevLeft, int prevRow, int prevTop) {
  HWND hwnd = s.window;
  // In mode 1 the move is accepted without checks or notifications.
  if (s.operationMode == 1) return true;
  int pc = prevCol == -1 ? s.activeCol : prevCol, pr = prevRow == -1 ? s.activeRow : prevRow;
  if (pc == s.activeCol && pr == s.activeRow) return true;
  bool refused = !enterAllowed(s, s.activeCol, s.activeRow);
  if (SHEETDESTROYED(hwnd)) return false;
  if (!refused) {
    // In mode 2 a change of row sends the leave-row notification instead of the leave-cell one,
    // and the sheet already shows the new position during it. Field 7 of the record carries the
    // refusal.
    if (s.operationMode == 2 && pr != s.activeRow) {
      int16_t record[8];
      fillLeaveRowRecord(s, pr, record);
      // A snapshot taken just before the call; any difference afterwards can only come from the
      // receiver.
      int16_t newCol = s.activeCol, newRow = s.activeRow, newLeft = s.leftCol, newTop = s.topRow;
      SHEETNOTIFY(s, kLeaveRow, controlIdOf(hwnd), reinterpret_cast<LPARAM>(record));
      if (SHEETDESTROYED(hwnd)) return false;
      refused = record[7] != 0;
      if (!refused && s.rowEditActive) {
        // Leaving the row ends its edit; the row left loses its buttons.
        s.rowEditActive = 0;
        SHEETREPAINTROWMARKS(s, prevLeft, pr, prevTop);
      }
      if (s.leftCol != newLeft || s.topRow != newTop) {  // a receiver scrolled the sheet
        SHEETDRAWACTIVECELL(s, true);
        return false;
      }
      if (s.activeCol != newCol || s.activeRow != newRow) return true;  // a receiver moved the cell
    } else {
      int16_t record[4] = {static_cast<int16_t>(external(pc, s.headerCols)), static_cast<int16_t>(external(pr, s.headerRows)),
                           static_cast<int16_t>(external(s.activeCol, s.headerCols)),
                           static_cast<int16_t>(external(s.activeRow, s.headerRows))};
      // During the notification the sheet shows the previous cell and does not paint.
      int16_t newCol = s.activeCol, newRow = s.activeRow, newLeft = s.leftCol, newTop = s.topRow;
      s.activeCol = static_cast<int16_t>(pc);
      s.activeRow = static_cast<int16_t>(pr);
      // The view goes back only on the axes the caller passed; the others have not been moved.
      if (prevLeft != -1) s.leftCol = static_cast<int16_t>(prevLeft);
      if (prevTop != -1) s.topRow = static_cast<int16_t>(prevTop);
      int16_t shownCol = s.activeCol, shownRow = s.activeRow, shownLeft = s.leftCol, shownTop = s.topRow;
      int16_t redraw = s.redraw;
      s.redraw = 0;
      LRESULT answer = SHEETNOTIFY(s, kLeaveCell, controlIdOf(hwnd), reinterpret_cast<LPARAM>(record));
      if (SHEETDESTROYED(hwnd)) return false;
      // Painting is restored only after the destroyed test, because writing to the sheet of a
      // destroyed window must be avoided, and before any of the drawing below.
      s.redraw = redraw;
      if (s.leftCol != shownLeft || s.topRow != shownTop) {  // a receiver scrolled the sheet
        SHEETDRAWACTIVECELL(s, true);
        return false;
      }
      // The receiver's choice of cell is kept: the new position is not put back, and the old view
      // stays with it.
      if (s.activeCol != shownCol || s.activeRow != shownRow) return true;  // a receiver moved the cell
      // No receiver interfered, so the new position returns; a refusal then undoes it below in the
      // same way as one from enterAllowed.
      s.activeCol = newCol;
      s.activeRow = newRow;
      s.leftCol = newLeft;
      s.topRow = newTop;
      refused = answer != 0;
    }
  }
  if (!refused && s.buttonDrawMode != 0 && s.operationMode != 2) SHEETREPAINTMARKS(s, prevCol, prevLeft, prevRow, prevTop);
  if (refused) {
    // Only the values the caller passed are restored. The cell is drawn here, which is why callers
    // draw nothing after a false result.
    if (prevCol != -1) s.activeCol = static_cast<int16_t>(prevCol);
    if (prevLeft != -1) s.leftCol = static_cast<int16_t>(prevLeft);
    if (prevRow != -1) s.activeRow = static_cast<int16_t>(prevRow);
    if (prevTop != -1) s.topRow = static_cast<int16_t>(prevTop);
    SHEETDRAWACTIVECELL(s, true);
    return false;
  }
  return true;
}

void SHEETMOVELEFT(Sheet& sheet, bool move) { arrow(Axis{sheet, true}, -1, move); }
void SHEETMOVERIGHT(Sheet& sheet, bool move) { arrow(Axis{sheet, true}, 1, move); }
void SHEETMOVEUP(Sheet& sheet, bool move) { arrow(Axis{sheet, false}, -1, move); }
void SHEETMOVEDOWN(Sheet& sheet, bool move) { arrow(Axis{sheet, false}, 1, move); }
// The last argument of toEdge matters only for the End direction; the two Home movements pass
// false.
bool SHEETMOVEHOME(Sheet& sheet, bool move) { return toEdge(Axis{sheet, true}, false, move, false); }
bool SHEETMOVETOP(Sheet& sheet, bool move) { return toEdge(Axis{sheet, false}, false, move, false); }
bool SHEETMOVEEND(Sheet& sheet, bool move, bool toLast) { return toEdge(Axis{sheet, true}, true, move, toLast); }
bool SHEETMOVEBOTTOM(Sheet& sheet, bool move, bool toLast) { return toEdge(Axis{sheet, false}, true, move, toLast); }
void SHEETPAGEUP(Sheet& sheet, bool move) { page(Axis{sheet, false}, false, move); }
void SHEETPAGEDOWN(Sheet& sheet, bool move) { page(Axis{sheet, false}, true, move); }
void SHEETPAGELEFT(Sheet& sheet, bool move) { page(Axis{sheet, true}, false, move); }
void SHEETPAGERIGHT(Sheet& sheet, bool move) { page(Axis{sheet, true}, true, move); }

// Ctrl+Home and Ctrl+End: the first data cell, or the last cell with data, with the view.
static void toCorner(Sheet& s, bool end, bool move) {
  HWND hwnd = s.window;
  if (!leaveEditForMove(s)) return;
  bool extend = extending(s);
  if (!extend && move) deselect(s);
  int col = s.headerCols, row = s.headerRows;
  if (end) {
    // The data counts include the headers, so the last data cell is one less; without data the
    // first cell behind the headers is used, limited to the sheet.
    col = s.dataCols > s.headerCols ? s.dataCols - 1 : s.headerCols;
    row = s.dataRows > s.headerRows ? s.dataRows - 1 : s.headerRows;
    col = std::min(col, s.colLimit() - 1);
    row = std::min(row, s.rowLimit() - 1);
  }
  int prevCol = s.activeCol, prevRow = s.activeRow, prevLeft = s.leftCol, prevTop = s.topRow;
  SHEETDRAWACTIVECELL(s, false);
  Axis cols{s, true}, rows{s, false};
  int newLeft = cols.first(), newTop = rows.first();
  if (end) {
    // Leaves the view alone if the target is already fully shown; otherwise it is placed at the
    // far edge by the same backward sum as in toEdge.
    auto fit = [&](const Axis& a, int target) {
      if (target >= a.view() && target <= a.lastFull()) return static_cast<int>(a.view());
      int sum = 0;
      for (int i = 0; i < a.first(); ++i) sum += a.size(i);
      int chosen = a.first();
      for (int i = target; i >= a.first(); --i) {
        sum += a.size(i);
        if (sum > a.client()) break;
        chosen = i;
      }
      return std::min(chosen, target);
    };
    newLeft = std::max(fit(cols, col), cols.first());
    newTop = std::max(fit(rows, row), rows.first());
  }
  if (move) {
    // When extending, only the view is set here; the corner follows at the end through
    // SHEETEXTENDBLOCK, once the window has been invalidated.
    if (extend) {
      s.leftCol = static_cast<int16_t>(newLeft);
      s.topRow = static_cast<int16_t>(newTop);
    } else {
      s.activeCol = static_cast<int16_t>(col);
      s.activeRow = static_cast<int16_t>(row);
      s.leftCol = static_cast<int16_t>(newLeft);
      s.topRow = static_cast<int16_t>(newTop);
      if (!SHEETMOVEACTIVE(s, prevCol, prevLeft, prevRow, prevTop)) return;
    }
  } else {
    s.leftCol = static_cast<int16_t>(newLeft);
    s.topRow = static_cast<int16_t>(newTop);
  }
  // Compared with the sheet's fields rather than newLeft and newTop, since SHEETMOVEACTIVE may
  // have let a receiver move things.
  bool colsMoved = s.leftCol != prevLeft, rowsMoved = s.topRow != prevTop;
  if (rowsMoved) setLastMoveKey(s, end ? 2 : 5);
  if (colsMoved || rowsMoved) {
    invalidateArea(s, colsMoved && rowsMoved ? 0 : colsMoved ? 1 : 2);
    SHEETUPDATEVSCROLL(s);
    SHEETUPDATEHSCROLL(s);
    sheetNotifyCommand(s, colsMoved && rowsMoved ? 0x3F : colsMoved ? 0x3E : 0x3D);
    if (SHEETDESTROYED(hwnd)) return;
  }
  if (extend && move) SHEETEXTENDBLOCK(s, col, row);
  SHEETDRAWACTIVECELL(s, true);
}

void ctrlHome(Sheet& sheet, bool move) { toCorner(sheet, false, move); }
void ctrlEnd(Sheet& sheet, bool move) { toCorner(sheet, true, move); }

bool SHEETNEXTCELL(Sheet& s) {
  HWND hwnd = s.window;
  if (!leaveEditForMove(s)) return false;
  int lastCol = s.colLimit() - 1;
  int c = s.activeCol, r = s.activeRow, startRow = r;
  bool found = false;
  while (!found && r < s.rowLimit() && !(s.keepInDataRows && r > s.dataRows)) {
    if (SHEETROWHEIGHTPX(s, r) > 0) {
      while (c < lastCol && !(s.keepInDataCols && c > s.dataCols)) {
        // Only in the starting row does the step from the last fixed column skip to the first one
        // shown. Later rows are searched from their first column, scrolled-off columns included.
        c = (c == firstScrollCol(s) - 1 && r == startRow) ? s.leftCol : c + 1;
        if (cellTakesInput(s, c, r)) {
          found = true;
          break;
        }
      }
    }
    if (found) break;
    r = r == firstScrollRow(s) - 1 ? s.topRow : r + 1;
    // One before the first data column, so that the c + 1 above starts the next row at headerCols.
    c = s.headerCols - 1;
  }
  if (!found) {
    SHEETDRAWACTIVECELL(s, true);
    sheetNotifyCommand(s, 0x39);
    return true;
  }
  SHEETDRAWACTIVECELL(s, false);
  int prevCol = s.activeCol, prevLeft = s.leftCol, prevRow = s.activeRow;
  s.activeCol = static_cast<int16_t>(c);
  s.activeRow = static_cast<int16_t>(r);
  if (SHEETMOVEACTIVE(s, prevCol, prevLeft, prevRow, -1) && !SHEETDESTROYED(hwnd)) {
    // A target in the fixed columns, as after a wrap to the next row, brings the scrolled columns
    // back to their start, so the row is seen from its beginning.
    if (c < firstScrollCol(s) && s.leftCol != firstScrollCol(s)) {
      s.leftCol = static_cast<int16_t>(firstScrollCol(s));
      invalidateArea(s, 0);
      SHEETUPDATEHSCROLL(s);
    }
    SHEETSHOWCELL(s, 9, s.activeCol, s.activeRow);
  }
  return true;
}

bool SHEETPREVCELL(Sheet& s) {
  if (!leaveEditForMove(s)) return false;
  int c = s.activeCol, r = s.activeRow;
  bool found = false;
  for (; r >= s.headerRows && !found; --r) {
    if (SHEETROWHEIGHTPX(s, r) <= 0) {
      // One past the last column, so that the search in the row above begins at its last column.
      c = s.colLimit();
      continue;
    }
    for (int k = c - 1; k >= s.headerCols; --k)
      if (cellTakesInput(s, k, r)) {
        c = k;
        found = true;
        break;
      }
    // Leaves before the loop's --r, which would otherwise move the row off the cell found.
    if (found) break;
    c = s.colLimit();
  }
  if (!found) {
    SHEETDRAWACTIVECELL(s, true);
    sheetNotifyCommand(s, 0x3A);
    return true;
  }
  SHEETDRAWACTIVECELL(s, false);
  int prevCol = s.activeCol, prevRow = s.activeRow;
  s.activeCol = static_cast<int16_t>(c);
  s.activeRow = static_cast<int16_t>(r);
  if (SHEETMOVEACTIVE(s, prevCol, -1, prevRow, -1) && !SHEETDESTROYED(s.window))
    SHEETSHOWCELL(s, 9, s.activeCol, s.activeRow);
  return true;
}

// Sends no leave-cell or leave-row notification; only the entry checks apply. They run before the
// position is stored, so a refusal has nothing to restore and just draws the old cell again.
bool gotoCell(Sheet& s, int col, int row, bool show) {
  if (!leaveEditForMove(s)) return false;
  SHEETDRAWACTIVECELL(s, false);
  HWND hwnd = s.window;
  if (!enterAllowed(s, col, row)) {
    if (!SHEETDESTROYED(hwnd)) SHEETDRAWACTIVECELL(s, true);
    return false;
  }
  s.activeCol = static_cast<int16_t>(col);
  s.activeRow = static_cast<int16_t>(row);
  if (show) SHEETSHOWCELL(s, 9, col, row);
  else SHEETDRAWACTIVECELL(s, true);
  return true;
}

}  // namespace sheet
