// The virtual mode's row buffer: the sheet holds a window of rows and, before it paints rows
// outside that window, gives up the rows it no longer needs and asks its owner (1298) for the new
// ones, which the owner stores with the ordinary data calls.
#include <algorithm>

#include "attributes.h"
#include "geometry.h"
#include "pltdll/sheet_exports.h"
#include "sheet_window.h"
#include "pltdll/sheet_notifications.h"

namespace sheet {

using namespace sheet_notice;

namespace {

// Moves the sheet's window of loaded rows, vPhysTop to vPhysTop + vPhysSize - 1, so that it covers
// the rows on screen. virtualRowsNeeded tells when a refill is due; the refill clears what is too
// far away, asks the owner for the rest and joins the new rows to those kept. The owner runs
// during the request and may destroy the sheet, so that is tested before the sheet is used again.
constexpr int kToTopKey = 5, kToBottomKey = 6;
// Tells the owner why rows are wanted: the direction of scrolling or a jump to either end.
enum Reason : int16_t { kBelow = 1, kAbove = 2, kJumpTop = 3, kJumpBottom = 4 };

struct Request {
  int16_t first, count, delivered, reason, toTop, atEnd;
};

// Asks the owner for rows; the rows it delivered (never more than asked).
int ask(Sheet& s, Request& request) {
  // The owner answers in the same array, in words 2, 4 and 5.
  int16_t words[6] = {request.first, request.count, 0, request.reason, 0, 0};
  SHEETNOTIFY(s, kFillRows, controlIdOf(s.window), reinterpret_cast<LPARAM>(words));
  // An answer of 25 to a request for 20 counts as 20, a negative one as 0.
  request.delivered = std::clamp<int16_t>(words[2], 0, request.count);
  request.toTop = words[4];
  request.atEnd = words[5];
  return request.delivered;
}

void clearRows(Sheet& s, int first, int last) {
  if (first <= last) SSCLEARRANGE(s.window, -1, static_cast<SHORT>(first), -1, static_cast<SHORT>(last));
}

}  // namespace

bool virtualRowsNeeded(Sheet& s) {
  if (!s.virtualMode) return false;
  // Rows 21 to 60 loaded and row 61 partly visible is enough to need a refill.
  return s.topRow < s.vPhysTop || SHEETLASTPARTROW(s, s.topRow) >= s.vPhysTop + s.vPhysSize;
}

void SHEETVIRTUALREFILL(Sheet& s) {
  SheetWindow* w = windowOf(s);
  if (w == nullptr) return;
  int16_t redraw = s.redraw;
  // Drawing stays off while rows are cleared, stored and moved.
  s.redraw = 0;
  int lastStarted = SHEETLASTPARTROW(s, s.topRow);
  int shown = lastStarted - s.topRow + 1;
  int size = std::max<int>(s.vBufferSize, shown), keep = std::max<int>(shown, s.vBufferOverlap);
  int kept = 0;
  Request request{};
  if (s.topRow < s.vPhysTop) {
    int first = s.topRow, count = size;
    // With rows 101 to 160 loaded, top row 91, size 50 and keep 20, rows 101 to 120 stay and 51 to
    // 100 are requested.
    if (s.vPhysSize > 0 && size >= s.vPhysTop - s.topRow) {
      count = std::min(size, s.vPhysTop - 1);
      kept = std::min<int>(keep, s.vPhysSize);
      first = s.vPhysTop - count;
    }
    if (s.vPhysSize > 0) clearRows(s, s.vPhysTop + kept, s.vPhysTop + s.vPhysSize - 1);
    if (count > 0) {
      bool jump = w->lastMoveKey == kToTopKey;
      request = Request{static_cast<int16_t>(jump ? s.headerRows : first), static_cast<int16_t>(count), 0,
                        jump ? kJumpTop : kAbove, 0, 0};
      int delivered = ask(s, request);
      if (SHEETDESTROYED(s.window)) return;
      s.vPhysTop = request.first;
      s.vPhysSize = static_cast<int16_t>(delivered + kept);
      // Rows missing from the answer would leave a hole before the kept ones: if 45 of 50 arrive,
      // they move down by 5.
      if (kept > 0 && delivered < count) {
        int gap = count - delivered;
        SSMOVERANGE(s.window, -1, request.first, -1, static_cast<SHORT>(request.first + delivered - 1), -1,
                    static_cast<SHORT>(request.first + gap));
        s.vPhysTop = static_cast<int16_t>(s.vPhysTop + gap);
      }
      if (s.vStyle & 2) SHEETUPDATEVSCROLL(s);
    }
  } else if (lastStarted >= s.vPhysTop + s.vPhysSize) {
    int first = s.topRow, start = s.topRow;
    bool ok = true;
    if (s.vPhysSize > 0) {
      if (s.vPhysSize < s.topRow - s.vPhysTop) {
        clearRows(s, s.vPhysTop, s.vPhysTop + s.vPhysSize - 1);
      } else {
        kept = std::min<int>(keep, s.vPhysSize);
        first = s.vPhysTop + s.vPhysSize;
        start = first - kept;
        // A failed clear matters only if there were rows to clear.
        ok = SSCLEARRANGE(s.window, -1, s.vPhysTop, -1, static_cast<SHORT>(start - 1)) != 0 || start <= s.vPhysTop;
      }
    }
    if (ok) {
      bool jump = w->lastMoveKey == kToBottomKey;
      // With 1000 rows and size 50 the request starts at 951.
      if (jump && kept == 0) first = start = std::max<int>(s.maxRows - size + 1, s.headerRows);
      int count = std::min(size, s.maxRows - first + 1);
      if (count > 0) {
        request = Request{static_cast<int16_t>(first), static_cast<int16_t>(count), 0, jump ? kJumpBottom : kBelow, 0, 0};
        int delivered = ask(s, request);
        if (SHEETDESTROYED(s.window)) return;
        s.vPhysTop = static_cast<int16_t>(start);
        s.vPhysSize = static_cast<int16_t>(delivered + kept);
        int last = s.vPhysTop + s.vPhysSize - 1;
        // The owner has no more rows, so the sheet ends at the last one loaded, but keeps at least
        // one row.
        if (request.atEnd && last < s.maxRows && s.vMax == -1) setMaxRows(s, std::max(last, 1));
        if (s.vStyle & 2) SHEETUPDATEVSCROLL(s);
      }
    }
  }
  // The delivered rows are the first ones, so buffer, top row and active row move up by the same
  // distance.
  if (request.toTop && s.vPhysTop > s.headerRows) {
    int distance = s.vPhysTop - s.headerRows;
    SSMOVERANGE(s.window, -1, s.vPhysTop, -1, static_cast<SHORT>(s.vPhysTop + s.vPhysSize - 1), -1, s.headerRows);
    s.topRow = static_cast<int16_t>(std::max<int>(s.topRow - distance, s.headerRows));
    s.activeRow = static_cast<int16_t>(std::max<int>(s.activeRow - distance, s.headerRows));
    s.vPhysTop = s.headerRows;
    InvalidateRect(s.window, nullptr, FALSE);
  }
  s.redraw = redraw;
}

}  // namespace sheet
