// The mouse on a sheet window: a click makes a cell active or selects rows, columns or the sheet
// by the headers, a double click starts editing, a drag extends the block (scrolling when the
// pointer leaves the cells), the right button is reported. The click work is posted, so that the
// focus change a click causes has finished before it acts.
#include <algorithm>

#include "attributes.h"
#include "cell_types.h"
#include "geometry.h"
#include "pltdll/sheet_exports.h"
#include "sheet_window.h"
#include "pltdll/sheet_window_exports.h"
#include "pltdll/sheet_notifications.h"

namespace sheet {

using namespace sheet_notice;

namespace {

// sheetMouse posts these to its own window, with x in wParam and y in lParam. The Enter key in
// keyboard.cpp sends the second one directly, so the numbers must match there.
constexpr UINT kClickWork = 1572, kDoubleClickWork = 1573;
// Stands for a header in the coordinates given to the owner and to callers, in place of a 1-based
// number.
constexpr int16_t kHeader = -32767;

bool down(int key) { return (GetKeyState(key) & 0x8000) != 0; }
bool hasBlock(const Sheet& s) { return !(s.blockCol1 == -1 && s.blockRow1 == -1); }
int external(int index, int headers) { return index - headers + 1; }
// Any negative index becomes kHeader, -2 included, so callers must rule out a point past the cells
// first. With one header column, index 3 is reported as 3.
int16_t noticeCoord(int index, int headers) { return static_cast<int16_t>(index < 0 ? kHeader : external(index, headers)); }

// One axis of SHEETCELLFROMPOINT: -1 before the first scanned cell (the headers), -2 past them.
int scanAxis(Sheet& s, bool cols, int p, int low, int high) {
  // Points outside the client range count as past the cells, also those before its start. The
  // upper bound is exclusive.
  if (p < low || p >= high) return -2;
  int headers = cols ? s.headerCols : s.headerRows;
  int first = cols ? firstScrollCol(s) : firstScrollRow(s);
  int view = cols ? s.leftCol : s.topRow;
  int limit = cols ? s.colLimit() : s.rowLimit();
  // Positions are measured from the current view and then shifted by the start of the client area,
  // so they compare directly with p.
  auto pos = [&](int i) { return low + (cols ? SHEETCOLPOS(s, view, i) : SHEETROWPOS(s, view, i)); };
  auto size = [&](int i) { return cols ? SHEETCOLWIDTHPX(s, i) : SHEETROWHEIGHTPX(s, i); };
  if (p < pos(headers)) return -1;
  for (int i = headers; i < limit;) {
    int at = pos(i);
    if (at >= high) break;
    // A cell of zero size can't satisfy this test, so hidden columns and rows are passed over.
    if (p >= at && p < at + size(i)) return i;
    // If scrolling starts at column 3 and the view at 10, the scan goes 1, 2 and then 10, leaving
    // out the columns scrolled away.
    if (++i >= first && i < view) i = view;  // past the frozen ones, the scrolling ones in view
  }
  return -2;
}

void deselect(Sheet& s) {
  // The list of kept blocks counts too: it can hold entries while no current block is set.
  if (!hasBlock(s) && s.multiBlocks.empty()) return;
  showSelection(s, false);
  SSDESELECTBLOCK(s.window);
}

// The cell for a dragging pointer: outside the cells the view scrolls one column or row toward
// it and the cell at that edge is taken. A direction not followed gives -1.
void dragCell(Sheet& s, int x, int y, bool followCols, bool followRows, int* col, int* row) {
  // Clamping moves a pointer outside the client area to its edge pixel, so that scanAxis doesn't
  // reject it: in an area from 0 to 300, x 350 is looked up as 299. The unclamped x and y still
  // choose the scroll direction below.
  RECT client = SHEETCLIENTRECT(s);
  *col = !followCols ? -1 : scanAxis(s, true, std::clamp<int>(x, client.left, client.right - 1), client.left, client.right);
  *row = !followRows ? -1 : scanAxis(s, false, std::clamp<int>(y, client.top, client.bottom - 1), client.top, client.bottom);
  if (followCols && (x < client.left + SHEETCOLPOS(s, s.leftCol, s.headerCols) || *col < 0)) {
    // Left of the first data cell the view goes back one column. The edge cell is read after the
    // scroll: with frozen columns it is the first of them, otherwise the new leftCol.
    if (x < client.left + SHEETCOLPOS(s, s.leftCol, s.headerCols)) {
      SHEETMOVELEFT(s, false);
      *col = s.frozenCols > 0 ? s.headerCols : s.leftCol;
    } else if (x >= client.right || *col == -2) {
      SHEETMOVERIGHT(s, false);
      *col = s.rightCol;
    }
  }
  if (followRows && (y < client.top + SHEETROWPOS(s, s.topRow, s.headerRows) || *row < 0)) {
    // The same for rows, with the frozen rows deciding between the first data row and the new
    // topRow.
    if (y < client.top + SHEETROWPOS(s, s.topRow, s.headerRows)) {
      SHEETMOVEUP(s, false);
      *row = s.frozenRows > 0 ? s.headerRows : s.topRow;
    } else if (y >= client.bottom || *row == -2) {
      SHEETMOVEDOWN(s, false);
      *row = s.bottomRow;
    }
  }
}

// Whole-row or whole-column blocks keep that direction.
void SHEETEXTENDTOPOINT(Sheet& s, int x, int y) {
  int col, row;
  // An end of -1 marks a block that spans the whole direction, so that direction is neither looked
  // up nor scrolled.
  dragCell(s, x, y, s.blockCol2 != -1, s.blockRow2 != -1, &col, &row);
  // A direction without a cell takes the anchor's value. A whole-row block anchored at row 5 and
  // dragged to row 8 is extended to the anchor column and row 8.
  if (col < 0) col = s.blockAnchorCol;
  if (row < 0) row = s.blockAnchorRow;
  if (col != s.blockAnchorCol || row != s.blockAnchorRow) SHEETEXTENDBLOCK(s, col, row);
}

// A row mode's highlight dragged to the row under the pointer: the active row changes without a
// notification.
void dragRowHighlight(Sheet& s, int x, int y) {
  int col, row;
  dragCell(s, x, y, false, true, &col, &row);
  // Also catches the -1 and -2 results. Leaving when the row is unchanged avoids redrawing on
  // every pointer move.
  if (row < s.headerRows || row == s.activeRow) return;
  // The highlight follows activeRow, so it must come off before the row changes and go back on
  // afterwards.
  SHEETDRAWACTIVECELL(s, false);
  s.activeRow = static_cast<int16_t>(row);
  SHEETDRAWACTIVECELL(s, true);
}

// A double click on a cell or a header (after the click made the cell active).
void doubleClick(Sheet& s, int col, int row, bool comboOpens) {
  HWND hwnd = s.window;
  if (col >= 0 && row >= 0) {
    // Applies only when the sheet is kept to its data: with dataCols at 10, index 11 is past it.
    bool pastCols = s.keepInDataCols && col > s.dataCols, pastRows = s.keepInDataRows && row > s.dataRows;
    if (pastCols || pastRows) {
      LRESULT answer = pastCols && pastRows
                           ? SHEETNOTIFY(s, kPastBoth, controlIdOf(hwnd),
                                         MAKELPARAM(external(col, s.headerCols), external(row, s.headerRows)))
                       : pastCols ? SHEETNOTIFY(s, kPastDataCols, controlIdOf(hwnd), external(col, s.headerCols))
                                  : SHEETNOTIFY(s, kPastDataRows, controlIdOf(hwnd), external(row, s.headerRows));
      // The owner's nonzero answer suppresses the beep. Past the data no editor opens, whatever
      // the answer.
      if (answer == 0 && !SHEETDESTROYED(hwnd) && !s.noBeep) MessageBeep(0);
      return;
    }
    // Opening a combo box by a single click also comes through here, and then no double click is
    // reported.
    if (!comboOpens) {
      LRESULT answer = SHEETNOTIFY(s, kDoubleClick, controlIdOf(hwnd),
                                   MAKELPARAM(external(col, s.headerCols), external(row, s.headerRows)));
      if (answer != 0 || SHEETDESTROYED(hwnd)) return;
    }
    // The active cell is compared again after the notification, so no editor opens on this cell if
    // the owner made another one active meanwhile.
    if (col == s.activeCol && row == s.activeRow) SHEETENTEREDIT(s, WM_LBUTTONDBLCLK, 0, 0);
    return;
  }
  // Only header double clicks are left to report; a point past the cells is dropped.
  if (col == -2 || row == -2) return;
  SHEETNOTIFY(s, kDoubleClick, controlIdOf(hwnd),
              MAKELPARAM(noticeCoord(col, s.headerCols), noticeCoord(row, s.headerRows)));
}

// A header click selecting whole rows, whole columns or the sheet, as selBlockOptions allows; the
// active cell goes to the first shown data cell of the selection. False when nothing is selected
// or the move was refused.
bool headerClick(Sheet& s, int col, int row, bool* selecting) {
  // Frozen cells stay in view, so the first data cell is the first frozen one if there are any,
  // otherwise the first cell of the scrolled view.
  int firstCol = s.frozenCols > 0 ? s.headerCols : s.leftCol, firstRow = s.frozenRows > 0 ? s.headerRows : s.topRow;
  // Bit 2 allows rows, bit 1 columns and bit 8 the whole sheet by the corner. With options 3 a row
  // or column header selects, but the corner does not.
  bool wholeRow = col == -1 && row >= 0 && (s.selBlockOptions & 2);
  bool wholeCol = row == -1 && col >= 0 && (s.selBlockOptions & 1);
  bool wholeSheet = col == -1 && row == -1 && (s.selBlockOptions & 8);
  if (!*selecting || !(wholeRow || wholeCol || wholeSheet)) {
    *selecting = false;
    return false;
  }
  // SHEETMOVEACTIVE is given the old position, so it is saved before the active cell is
  // overwritten.
  int prevCol = s.activeCol, prevRow = s.activeRow;
  SHEETDRAWACTIVECELL(s, false);
  s.activeCol = static_cast<int16_t>(wholeCol ? col : firstCol);
  s.activeRow = static_cast<int16_t>(wholeRow ? row : firstRow);
  if (!SHEETMOVEACTIVE(s, prevCol, -1, prevRow, -1)) return false;
  // A whole direction is stored as 0 to -1: a click on column 3 gives columns 3 to 3 and rows 0 to
  // -1. hasBlock still sees a block because of the 0, and a drag recognises the whole direction by
  // the -1.
  s.blockCol1 = static_cast<int16_t>(wholeCol ? col : 0);
  s.blockCol2 = static_cast<int16_t>(wholeCol ? col : -1);
  s.blockRow1 = static_cast<int16_t>(wholeRow ? row : 0);
  s.blockRow2 = static_cast<int16_t>(wholeRow ? row : -1);
  // The anchor needs a real cell in both directions, so the whole direction takes it from the
  // active cell.
  s.blockAnchorCol = static_cast<int16_t>(wholeCol ? col : s.activeCol);
  s.blockAnchorRow = static_cast<int16_t>(wholeRow ? row : s.activeRow);
  SHEETDRAWACTIVECELL(s, true);
  showSelection(s, true);
  return true;
}

// The click work of messages 1572 and 1573.
void clickWork(Sheet& s, bool doubled, int x, int y) {
  SheetWindow& w = *windowOf(s);
  HWND hwnd = s.window;
  // Cleared at the start, so that the test before a drag begins shows whether it was set during
  // this click.
  w.rowHighlightStale = false;
  w.buttonDown = false;
  s.selStartMessage = 0x201;
  // A drag that starts at this point takes the click over, and no cell is made active. Double
  // clicks skip this.
  if (!doubled && startDrag(s, x, y)) return;
  bool multi = down(VK_CONTROL) && s.allowMultiBlocks;
  if (down(VK_SHIFT) && !doubled && !rowModes(s) && (s.selBlockOptions & 4)) {
    // The list holds four values for each block: at 12 entries there are three blocks, and cutting
    // it to 8 drops the last. The highlight is hidden around the change so that it is redrawn from
    // the shorter list.
    if (s.multiBlockMode && s.multiBlocks.size() >= 4) {
      // The last block of the list is being extended again.
      showSelection(s, false);
      s.multiBlocks.resize(s.multiBlocks.size() - 4);
      showSelection(s, true);
    }
    // Without a block, the extension starts from the active cell, which also becomes the anchor.
    if (!hasBlock(s)) {
      s.blockCol1 = s.blockCol2 = s.blockAnchorCol = s.activeCol;
      s.blockRow1 = s.blockRow2 = s.blockAnchorRow = s.activeRow;
    }
    w.extendSelection = true;
    SHEETEXTENDTOPOINT(s, x, y);
    // The click work runs from a posted message, so the button may already be up. Capturing then
    // would leave no button release to end the drag.
    if (w.buttonHeld) {
      w.dragSelecting = true;
      SetCapture(hwnd);
    }
    return;
  }
  if (multi) {
    // The blocks selected stay; the selection is shown again once the new block is set.
    beginMultiBlock(s);
    showSelection(s, false);
  } else {
    deselect(s);
  }
  // Undoes the hiding above on every way out of the function, including the early returns, unless
  // the window has been destroyed. Without multiple blocks it does nothing.
  struct ShowAgain {
    Sheet& s;
    bool on;
    ~ShowAgain() {
      if (on && !SHEETDESTROYED(s.window)) showSelection(s, true);
    }
  } showAgain{s, multi};
  int col, row;
  SHEETCELLFROMPOINT(s, x, y, &col, &row);
  bool outside = col == -2 || row == -2;
  // The first click normally made the cell active already, so the second goes straight to editing.
  // The Enter key in keyboard.cpp relies on this path as well.
  if (doubled && col == s.activeCol && row == s.activeRow) {
    doubleClick(s, col, row, false);
    return;
  }
  // If the edit in progress can't be left, the active cell stays where it is and no click is
  // reported.
  if (!leaveEdit(s, 0) || SHEETDESTROYED(hwnd)) return;
  // Starts as a general permission to select; the branches below withdraw it for particular cells
  // and options.
  bool selecting = s.selBlockOptions != 0 && s.operationMode != 3 && !outside && s.maxRows != 0 && s.maxCols != 0;
  bool comboOpens = false, editorCell = false;
  if (col >= 0 && row >= 0) {
    int prevCol = s.activeCol, prevRow = s.activeRow;
    SHEETDRAWACTIVECELL(s, false);
    s.activeCol = static_cast<int16_t>(col);
    s.activeRow = static_cast<int16_t>(row);
    // The new position is already in activeCol and activeRow. The old one is passed along, and
    // false ends the click before any notification.
    bool moved = SHEETMOVEACTIVE(s, prevCol, -1, prevRow, -1);
    if (SHEETDESTROYED(hwnd)) return;
    UpdateWindow(hwnd);
    if (!moved) return;
    const CellTypeRecord& type = CELLTYPEOF(s, col, row);
    uint8_t code = typeCode(type);
    int cx, cy, cw, ch;
    SHEETCELLRECT(s, col, row, &cx, &cy, &cw, &ch);
    // In permanent edit mode a click anywhere in a combo box opens it, otherwise only one on its
    // button. For a cell at 100 with width 80 and a button 16 wide, that is x from 164 on.
    if (code == kTypeComboBox && (s.editModePermanent || x >= cx + cw - w.comboButtonWidth)) {
      comboOpens = true;
      selecting = false;
    } else if (code == kTypeButton || code == kTypeCheckBox) {
      // Button and check box cells are not drawn as active here, because the editor is started on
      // them further down, once the owner has been told of the click.
      editorCell = true;
      selecting = false;
    } else {
      SHEETDRAWACTIVECELL(s, true);
    }
    if (s.operationMode == 4) toggleRowMark(s);
    if (!(s.selBlockOptions & 4)) selecting = false;
    // The clicked cell becomes a one-cell block with itself as anchor, which is what a following
    // drag extends.
    if (selecting) {
      s.blockCol1 = s.blockCol2 = s.blockAnchorCol = static_cast<int16_t>(col);
      s.blockRow1 = s.blockRow2 = s.blockAnchorRow = static_cast<int16_t>(row);
    }
  } else if (!outside && col == -1 && row >= s.headerRows && row != s.activeRow && s.operationMode >= 2 &&
             s.operationMode <= 4) {
    // A row header click of the row modes makes that row active (mode 4 also flips its mark).
    int prevRow = s.activeRow;
    // Only the row changes, so -1 is passed in place of an old column. The branch reports the
    // click itself and returns, so no drag starts from a row header in these modes.
    SHEETDRAWACTIVECELL(s, false);
    s.activeRow = static_cast<int16_t>(row);
    bool moved = SHEETMOVEACTIVE(s, -1, -1, prevRow, -1);
    if (SHEETDESTROYED(hwnd) || !moved) return;
    if (s.operationMode == 4) toggleRowMark(s);
    SHEETDRAWACTIVECELL(s, true);
    SHEETNOTIFY(s, kClick, controlIdOf(hwnd), MAKELPARAM(kHeader, external(row, s.headerRows)));
    return;
  } else if (!outside) {
    // A header click that selects nothing is still reported below; only a destroyed window stops
    // it here.
    if (!headerClick(s, col, row, &selecting) && SHEETDESTROYED(hwnd)) return;
  }
  // Both cases continue as a double click, so kClick is not sent for them.
  if (doubled || comboOpens) {
    doubleClick(s, col, row, comboOpens);
    return;
  }
  if (outside) return;
  LRESULT answer = SHEETNOTIFY(s, kClick, controlIdOf(hwnd),
                               MAKELPARAM(noticeCoord(col, s.headerCols), noticeCoord(row, s.headerRows)));
  // A nonzero answer cancels what would follow: neither an editor nor a drag starts.
  if (answer != 0 || SHEETDESTROYED(hwnd)) return;
  if (editorCell) {
    int cx, cy, cw, ch;
    SHEETCELLRECT(s, col, row, &cx, &cy, &cw, &ch);
    // The editor gets the pointer relative to the cell: a click at 130,52 in a cell at 100,40 is
    // passed as 30,12.
    SHEETENTEREDIT(s, WM_LBUTTONDOWN, 0, MAKELPARAM(x - cx, y - cy));
    return;
  }
  // In the row modes a drag moves the highlight instead of extending a block. It needs the button
  // still down and the clicked row still active after the notification.
  if (rowModes(s) && col >= 0 && row >= 0 && row == s.activeRow && w.buttonHeld) {
    w.rowDrag = true;
    SetCapture(hwnd);
    return;
  }
  // The owner may have moved the focus while handling the click, and then no drag starts. The
  // flags set here last until the button is released.
  if (selecting && w.buttonHeld && GetFocus() == hwnd && !w.rowHighlightStale) {
    w.extendSelection = true;
    w.dragSelecting = true;
    SetCapture(hwnd);
  }
}

// The cursor of a pointer zone: the kind-1 value for 0, then the built-in shapes and handles.
HCURSOR zoneCursor(Sheet& s, int zone) {
  SheetWindow& w = *windowOf(s);
  // Zone 0 takes the value set for kind 1. If that is 0 too, the sheet's own cell cursor is used;
  // other values outside -1 to -3 are taken as cursor handles.
  if (zone == 0) zone = s.cursorByKind[0];
  switch (zone) {
    case 0: return w.cellCursor;
    case -1: return LoadCursor(0, IDC_ARROW);
    case -2: return w.colResizeCursor;
    case -3: return w.rowResizeCursor;
    default: return static_cast<HCURSOR>(zone);
  }
}

// The value of SSSETCURSOR's kind (1, 2, 4 ... 128).
int kindCursor(const Sheet& s, int kind) {
  // Finds the bit position of the kind: 8 gives entry 3 and 128 gives entry 7. The kind must be a
  // power of two up to 128.
  int i = 0;
  while ((1 << i) < kind) ++i;
  return s.cursorByKind[i];
}

void rightButton(Sheet& s, UINT message, int x, int y) {
  SheetWindow& w = *windowOf(s);
  if (message == WM_RBUTTONUP) {
    // A release is reported only if the press was seen here, so one that began in another window
    // is ignored.
    if (!w.rightButtonDown) return;
    w.rightButtonDown = false;
  } else {
    w.rightButtonDown = true;
  }
  int col, row;
  SHEETCELLFROMPOINT(s, x, y, &col, &row);
  if (col == -2 || row == -2) return;
  // The last field tells the event: 0 for a press, 1 for a release and 2 for any other message.
  // The array is on the stack, so its address is valid only while the notification runs.
  int16_t record[5] = {static_cast<int16_t>(col < 0 ? kHeader : col), static_cast<int16_t>(row < 0 ? kHeader : row),
                       static_cast<int16_t>(x), static_cast<int16_t>(y),
                       static_cast<int16_t>(message == WM_RBUTTONDOWN ? 0 : message == WM_RBUTTONUP ? 1 : 2)};
  SHEETNOTIFY(s, kRightButton, controlIdOf(s.window), reinterpret_cast<LPARAM>(record));
}

}  // namespace

bool SHEETCELLFROMPOINT(Sheet& sheet, int x, int y, int* col, int* row) {
  RECT client = SHEETCLIENTRECT(sheet);
  *col = scanAxis(sheet, true, x, client.left, client.right);
  *row = scanAxis(sheet, false, y, client.top, client.bottom);
  // Headers count as a hit: they give -1 and the result is still true. Only -2 in either direction
  // makes it false.
  return *col != -2 && *row != -2;
}

void pointerZoneAt(Sheet& s, int screenX, int screenY) {
  SheetWindow& w = *windowOf(s);
  RECT window;
  GetWindowRect(s.window, &window);
  POINT p{static_cast<int16_t>(screenX), static_cast<int16_t>(screenY)};
  // Outside the window the zone becomes -1, which zoneCursor shows as the arrow.
  if (!PtInRect(&window, p)) {
    w.pointerZone = -1;
    return;
  }
  ScreenToClient(s.window, &p);
  // Drag zones come first, so their cursor wins over whatever cell or header lies under the
  // pointer.
  int zone = dragZone(s, p.x, p.y);
  if (zone != 0) {
    w.pointerZone = zone;
    return;
  }
  RECT client = SHEETCLIENTRECT(s);
  int col, row;
  SHEETCELLFROMPOINT(s, p.x, p.y, &col, &row);
  int lastCol = s.colLimit() - 1, lastRow = s.rowLimit() - 1;
  // A -2 means the empty area beyond the last column only when that column is in view and the
  // point lies within the client area.
  bool pastCols = col == -2 && s.rightCol == lastCol && p.x >= client.left && p.x < client.right;
  bool pastRows = row == -2 && s.bottomRow == lastRow && p.y >= client.top && p.y < client.bottom;
  if (pastCols || pastRows) {
    w.pointerZone = kindCursor(s, 16);
  } else if (s.operationMode == 1 || s.operationMode == 3 || s.operationMode == 4) {
    // From here the order decides: in these modes the arrow replaces the header and cell cursors.
    // Below, the column test comes before the row test, so the corner gets the row headers'
    // cursor.
    w.pointerZone = -1;
  } else if (col == -1) {
    w.pointerZone = kindCursor(s, 128);
  } else if (row == -1) {
    w.pointerZone = kindCursor(s, 64);
  } else if (col < 0 || row < 0) {
    w.pointerZone = 0;
  } else if (SHEETISCELLLOCKED(s, col, row) || (s.keepInDataCols && col > s.dataCols) ||
             (s.keepInDataRows && row > s.dataRows)) {
    w.pointerZone = kindCursor(s, 32);
  } else {
    uint8_t code = typeCode(CELLTYPEOF(s, col, row));
    int cx, cy, cw, ch;
    SHEETCELLRECT(s, col, row, &cx, &cy, &cw, &ch);
    bool dropButton = code == kTypeComboBox && p.x >= cx + cw - w.comboButtonWidth;
    // A combo box counts only over its drop button. The 0 for ordinary cells is resolved to the
    // kind 1 value in zoneCursor.
    w.pointerZone = code == kTypeButton || code == kTypeCheckBox || dropButton ? kindCursor(s, 8) : 0;
  }
}

LRESULT sheetMouse(Sheet& s, UINT message, WPARAM wParam, LPARAM lParam) {
  SheetWindow& w = *windowOf(s);
  HWND hwnd = s.window;
  // The casts keep the sign, since a captured pointer can be left of or above the window: a low
  // word of 0xFFF6 must become -10, not 65526.
  int x = static_cast<int16_t>(LOWORD(lParam)), y = static_cast<int16_t>(HIWORD(lParam));
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      // Stays set until the button is released, which is how the posted click work knows whether a
      // drag can still start.
      w.buttonHeld = true;
      w.buttonDown = false;
      if (w.swallowClick) {
        w.swallowClick = false;
        return 0;
      }
      HWND focus = GetFocus();
      // Focus in the sheet, its child or its grandchild counts as already inside. From anywhere
      // else the sheet takes the focus before the click is posted.
      if (focus != hwnd && (focus == 0 || (GetParent(focus) != hwnd && GetParent(GetParent(focus)) != hwnd))) {
        w.buttonDown = true;
        SetFocus(hwnd);  // the focus-gain work runs at once and may swallow this click
        if (!s.firstClickActs && w.swallowClick) {
          w.swallowClick = false;
          w.buttonDown = false;
          return 0;
        }
      }
      PostMessage(hwnd, message == WM_LBUTTONDOWN ? kClickWork : kDoubleClickWork, static_cast<WPARAM>(x), y);
      return 0;
    }
    case kClickWork:
    case kDoubleClickWork:
      // The coordinates travel as whole message parameters and are cut back to 16 bits here, which
      // restores negative values.
      clickWork(s, message == kDoubleClickWork, static_cast<int16_t>(wParam), static_cast<int16_t>(lParam));
      return 0;
    case WM_MOUSEMOVE:
      SetClassWord(hwnd, GCW_HCURSOR, zoneCursor(s, w.pointerZone));
      if (dragMouseMove(s, x, y)) return 0;
      // The button state in the message is checked as well, so a drag whose release was missed
      // doesn't go on extending the block.
      if (w.dragSelecting && (wParam & MK_LBUTTON)) SHEETEXTENDTOPOINT(s, x, y);
      if (w.rowDrag && (wParam & MK_LBUTTON)) dragRowHighlight(s, x, y);
      s.selStartMessage = 0;
      return 0;
    case WM_LBUTTONUP:
      w.buttonHeld = false;
      if (dragButtonUp(s, x, y)) return 0;
      if (w.rowDrag) {
        ReleaseCapture();
        w.rowDrag = false;
      }
      if (w.dragSelecting) {
        ReleaseCapture();
        w.dragSelecting = false;
        w.extendSelection = false;
        // The finished block joins the list only on release. A later Shift click takes the last
        // entry off again to extend it.
        if (s.multiBlockMode && hasBlock(s)) addBlock(s, s.blockCol1, s.blockRow1, s.blockCol2, s.blockRow2);
        if (hasSelection(s)) sheetNotifyCommand(s, 0x36);
      }
      return DefWindowProc(hwnd, message, wParam, lParam);
    default:
      rightButton(s, message, x, y);
      return 0;
  }
}

}  // namespace sheet

using namespace sheet;

PLT_API BOOL SSGETCELLFROMPIXEL(HWND h, SHORT* col, SHORT* row, SHORT x, SHORT y) {
  Sheet* s = sheetOf(h);
  // Fails without touching the outputs if there is no sheet or window, or if the point is past the
  // cells. Either output pointer may be null.
  if (s == nullptr || windowOf(*s) == nullptr) return FALSE;
  int c, r;
  if (!SHEETCELLFROMPOINT(*s, x, y, &c, &r)) return FALSE;
  if (col != nullptr) *col = static_cast<SHORT>(c == -1 ? kHeader : external(c, s->headerCols));
  if (row != nullptr) *row = static_cast<SHORT>(r == -1 ? kHeader : external(r, s->headerRows));
  return TRUE;
}

PLT_API BOOL SSGETCLIENTRECT(HWND h, RECT* rect) {
  Sheet* s = sheetOf(h);
  if (s == nullptr || windowOf(*s) == nullptr || rect == nullptr) return FALSE;
  *rect = SHEETCLIENTRECT(*s);
  return TRUE;
}

PLT_API BOOL SSGETCELLRECT(HWND h, SHORT col, SHORT row, RECT* rect) {
  Sheet* s = sheetOf(h);
  if (s == nullptr || windowOf(*s) == nullptr || rect == nullptr) return FALSE;
  // Converts the caller's numbers to internal indices. A cell that is not shown gives FALSE and
  // leaves the rectangle unchanged.
  int c = normalizeCol(*s, col), r = normalizeRow(*s, row);
  if (!cellShown(*s, c, r)) return FALSE;
  int x, y, width, height;
  SHEETCELLRECT(*s, c, r, &x, &y, &width, &height);
  *rect = RECT{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(x + width),
               static_cast<int16_t>(y + height)};
  return TRUE;
}
