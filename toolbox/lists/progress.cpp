// The progress bar: range and position, and the two-coloured painting.
#include "pltdll/progress.h"

#include <cstdio>
#include <cstring>

#include "base/startup.h"
#include "base/window_block.h"
#include "gdi.h"
#include "kernel.h"
#include "user.h"

namespace {

// Shows a position within a range as a bar in two colours, with an optional percentage across it.
// The state lives in a global memory block whose handle is kept in the window's extra bytes at
// offset 0, made on WM_CREATE and freed on WM_DESTROY. Each message that needs it takes a short
// lock through RecordLock. Setting a position limits it to the range and repaints at once, and
// painting derives both the percentage and the dividing line from it.
struct ProgressRecord {
  SHORT minimum, maximum, position;
  HFONT font;
};

struct RecordLock : pltdll::WindowBlockLock<ProgressRecord> {
  explicit RecordLock(HWND hwnd) : WindowBlockLock(hwnd, 0) {}
};

void paint(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RecordLock r(hwnd);
  if (!r) {
    EndPaint(hwnd, &ps);
    return;
  }
  RECT client;
  GetClientRect(hwnd, &client);
  // An empty or reversed range counts as 1, so the divisions below never divide by zero.
  int span = r->maximum - r->minimum > 0 ? r->maximum - r->minimum : 1;
  int done = r->position - r->minimum;
  LONG style = GetWindowLong(hwnd, GWL_STYLE);
  char text[16] = "";
  // With a range of 50 to 250 and position 100, done is 50 and span 200, which gives 25%. The
  // product is computed as a long because it can exceed 16 bits.
  if (!(style & kProgressNoText)) snprintf(text, sizeof text, "%ld%%", static_cast<long>(done) * 100 / span);
  SetBkColor(dc, GetSysColor(COLOR_WINDOW));
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  // The system colours are set first as defaults; the parent may replace them here, and the final
  // pair is read back below.
  HBRUSH brush = HBRUSH(SendMessage(GetParent(hwnd), WM_CTLCOLOR, dc, MAKELONG(hwnd, 102)));
  HGDIOBJ oldBrush = brush != 0 ? SelectObject(dc, brush) : 0;
  HGDIOBJ oldFont = r->font != 0 ? SelectObject(dc, r->font) : 0;
  UINT oldAlign = SetTextAlign(dc, TA_CENTER);
  COLORREF background = GetBkColor(dc), foreground = GetTextColor(dc);
  RECT filled = client, rest = client;
  if (style & kProgressVertical) {
    // A vertical bar grows from the bottom: with a height of 200 and a quarter done, the filled
    // part starts at 150.
    filled.top = SHORT(client.bottom - static_cast<long>(done) * client.bottom / span);
    rest.bottom = filled.top;
  } else {
    filled.right = SHORT(static_cast<long>(done) * client.right / span);
    rest.left = filled.right;
  }
  SIZE x{};
  GetTextExtentPoint(dc, "X", 1, &x);
  int tx = client.right / 2, ty = (client.bottom - x.cy) / 2;
  UINT length = static_cast<UINT>(strlen(text));
  SetBkColor(dc, foreground);
  SetTextColor(dc, background);
  // The same text is drawn twice in the same place with the colours swapped, each time clipped to
  // one part, so a letter on the dividing line changes colour there. ETO_OPAQUE fills the part
  // even when the text is empty.
  ExtTextOut(dc, tx, ty, ETO_OPAQUE | ETO_CLIPPED, &filled, text, length, nullptr);
  SetBkColor(dc, background);
  SetTextColor(dc, foreground);
  ExtTextOut(dc, tx, ty, ETO_OPAQUE | ETO_CLIPPED, &rest, text, length, nullptr);
  SetTextAlign(dc, oldAlign);
  if (oldFont != 0) SelectObject(dc, oldFont);
  if (oldBrush != 0) SelectObject(dc, oldBrush);
  EndPaint(hwnd, &ps);
}

}  // namespace

PLT_API LRESULT KXPROGRESSWNDFN(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(ProgressRecord));
      if (handle == 0) return -1;
      SetWindowLong(hwnd, 0, handle);
      RecordLock r(hwnd);
      // The zeroed block already gives a minimum and position of 0 and no font.
      r->maximum = 100;
      return 0;
    }
    case WM_DESTROY:
      pltdll::freeWindowBlock(hwnd, 0);
      return 0;
    case WM_PAINT:
      paint(hwnd);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_SETFONT: {
      RecordLock r(hwnd);
      if (r) r->font = HFONT(wParam);
      if (lParam != 0) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    case WM_GETFONT: {
      RecordLock r(hwnd);
      if (r && r->font != 0) return r->font;
      return GetStockObject(SYSTEM_FONT);
    }
    case kProgressGetRange: {
      RecordLock r(hwnd);
      return r ? MAKELONG(r->minimum, r->maximum) : 0;
    }
    case kProgressGetPos: {
      RecordLock r(hwnd);
      return r ? r->position : 0;
    }
    case kProgressSetRange: {
      RecordLock r(hwnd);
      if (r) {
        r->minimum = static_cast<SHORT>(LOWORD(lParam));
        r->maximum = static_cast<SHORT>(HIWORD(lParam));
        // A new range restarts the bar at its minimum.
        r->position = r->minimum;
      }
      return 0;
    }
    case kProgressSetPos: {
      {
        // The inner scope ends the lock before UpdateWindow paints, which takes a lock of its own.
        RecordLock r(hwnd);
        if (!r) return 0;
        SHORT position = static_cast<SHORT>(wParam);
        r->position = position < r->minimum ? r->minimum : position > r->maximum ? r->maximum : position;
      }
      // No erasing is needed, as painting covers the whole client area; this avoids flicker.
      InvalidateRect(hwnd, nullptr, FALSE);
      UpdateWindow(hwnd);
      return 0;
    }
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

PLT_API SHORT REGISTERPROGRESSCLASS(HINSTANCE instance) {
  const UINT style = CS_GLOBALCLASS | CS_NOKEYCVT | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  return pltdll::registerControlClass(instance, "kxProgress", KXPROGRESSWNDFN, style, 4) ? 1 : 0;
}
