// The status bar: attributes, panes and their units and layout, painting, the mouse record.
#include "pltdll/status_bar.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/caller_buffer.h"
#include "base/drawing.h"
#include "base/startup.h"
#include "gdi.h"
#include "kernel.h"
#include "user.h"
#include "user/controls.h"
#include "user/dialog.h"

namespace {

// Runs a status bar window from a record kept per window handle: KXSTATUSBARWNDFN adds the record
// at WM_CREATE, looks it up for later messages and erases it at WM_DESTROY. setPanes copies the
// caller's definitions into panes, and layOut turns their gaps and sizes into pixel positions.
// Painting, hit testing and the rectangle query all read those positions, so layOut has to run
// after a change of panes or of window size. The vertical extent is not stored: band works it out
// from the current font whenever it is needed.
struct Pane {
  int16_t id;
  SHORT left, width;  // pixels, computed
  // Both are in the pane's unit, or the bar's when the pane names none; a size of -1 asks for an
  // equal share of the width left over.
  LONG gap, size;
  std::string text;
  // Tells a pane with no text from one with an empty text; drawText leaves at once when it is
  // false.
  bool hasText;
  LONG flags;
  // Used by gauge panes; a nonzero percentage prints the number over the gauge.
  int16_t value, minimum, maximum, percentage;
};

struct StatusBar {
  // A copy of the window style taken at creation, so a later change of the window's own style does
  // not reach the bar.
  LONG style;
  int dpiX;
  // 0 means the device context's default font. The font stays the property of whoever set it and
  // is not deleted here.
  HFONT font;
  COLORREF topLine, face, shadow, highlight, text, gauge;
  std::vector<Pane> panes;
};

// The bar's state, kept by window handle (the window word holds a marker that it exists).
std::vector<std::pair<HWND, StatusBar>>& bars() {
  static std::vector<std::pair<HWND, StatusBar>> all;
  return all;
}
// A linear search that answers null for an unknown window. The pointer leads into the vector, so
// it holds only until another bar is created or destroyed.
StatusBar* barOf(HWND hwnd) {
  for (auto& entry : bars())
    if (entry.first == hwnd) return &entry.second;
  return nullptr;
}

// Bits 5 to 9 of a pane's flags; when they are all clear, the pane takes its unit from the bar's
// style.
constexpr LONG kUnitBits = 0x03E0;

// Converts a horizontal measure to pixels; the first unit bit that matches wins. For example, 720
// twips at 96 dots per inch give 720 * 96 / 1440 = 48 pixels.
int toPixels(HWND hwnd, const StatusBar& bar, LONG value, LONG flags) {
  LONG unit = (flags & kUnitBits) != 0 ? flags : bar.style;
  RECT client;
  GetClientRect(hwnd, &client);
  // The wider type keeps the multiplications below from overflowing before their division.
  long long v = value;
  if (unit & kPaneUnitScreenPercent) return static_cast<int>(v * GetSystemMetrics(SM_CXSCREEN) / 100);
  if (unit & kPaneUnitClientPercent) return static_cast<int>(v * client.right / 100);
  if (unit & kPaneUnitTwips) return static_cast<int>(v * bar.dpiX / 1440);
  // Four horizontal dialog units make one average character width. The product is cut to 16 bits
  // before the division: 40 units at a base of 8 give 320 / 4 = 80.
  if (unit & kPaneUnitDialog) return static_cast<uint16_t>(v * LOWORD(GetDialogBaseUnits())) / 4;
  // No unit bit set: the value is already in pixels.
  return static_cast<int>(v);
}

// Works in two passes, because a sharing pane's width depends on all the fixed ones. In pixels,
// with a client width of 400 and panes of gap 5, size 100 and gap 5, size -1, the sum is 110, the
// margin makes it 115 and the share is 285: the panes span 5 to 105 and 110 to 395.
void layOut(HWND hwnd, StatusBar& bar) {
  RECT client;
  GetClientRect(hwnd, &client);
  long sum = 0;
  int sharing = 0;
  for (const Pane& p : bar.panes) {
    sum += toPixels(hwnd, bar, p.gap, p.flags);
    if (p.size == -1) ++sharing;
    else sum += toPixels(hwnd, bar, p.size, p.flags);
  }
  long share = 0;
  if (sharing > 0) {
    // The first pane's gap is repeated at the right end; a nonzero `sharing` guarantees that
    // panes[0] exists.
    sum += toPixels(hwnd, bar, bar.panes[0].gap, bar.panes[0].flags);  // a margin on the right
    share = (client.right - sum) / sharing;
    // When the fixed panes already overfill the bar, sharing panes shrink to nothing instead of
    // getting a negative width.
    if (share < 0) share = 0;
  }
  long x = 0;
  for (Pane& p : bar.panes) {
    x += toPixels(hwnd, bar, p.gap, p.flags);
    p.left = static_cast<SHORT>(x);
    p.width = static_cast<SHORT>(p.size == -1 ? share : toPixels(hwnd, bar, p.size, p.flags));
    x += p.width;
  }
}

// Measured anew at each call, so a changed font needs no stored height to be updated.
int textHeight(HWND hwnd, const StatusBar& bar) {
  HDC dc = GetDC(hwnd);
  HGDIOBJ old = bar.font != 0 ? SelectObject(dc, bar.font) : 0;
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  if (old != 0) SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  return tm.tmHeight;
}

// The band the panes occupy.
void band(HWND hwnd, const StatusBar& bar, int* top, int* bottom) {
  RECT client;
  GetClientRect(hwnd, &client);
  // Row 0 holds the highlight; with a top line the highlight moves to row 1, so the band's space
  // starts one row lower.
  int t = client.top + ((bar.style & kStatusTopLine) ? 2 : 1);
  // The band is the text height plus one pixel above and below for the frame, centred in what
  // remains. With a client height of 24, a top line and text of 16, top is 2 + (24 - 2 - 16 - 2) /
  // 2 = 4 and bottom is 22.
  int h = textHeight(hwnd, bar);
  *top = t + (client.bottom - t - h - 2) / 2;
  *bottom = *top + h + 2;
}

// In client coordinates, with the pane's one-pixel frame included.
RECT paneRect(HWND hwnd, const StatusBar& bar, const Pane& p) {
  int top, bottom;
  band(hwnd, bar, &top, &bottom);
  return RECT{p.left, SHORT(top), SHORT(p.left + p.width), SHORT(bottom)};
}

// With duplicate ids the first pane wins. The pointer is valid until setPanes rebuilds the vector.
Pane* paneById(StatusBar& bar, int id) {
  for (Pane& p : bar.panes)
    if (p.id == id) return &p;
  return nullptr;
}

void fill(HDC dc, const RECT& r, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

// Draws the same centred text twice in swapped colours, each time clipped to its own part, so the
// digits change colour exactly where the filled part ends. For a range of 0 to 200 and a value of
// 50, the text is "25%" and a pane from 10 to 110 is filled up to 10 + 100 * 50 / 200 = 35.
void drawGauge(HDC dc, const StatusBar& bar, const Pane& p, RECT r) {
  // At least 1, which keeps the two divisions by `range` from dividing by zero.
  int range = p.maximum - p.minimum > 1 ? p.maximum - p.minimum : 1;
  int v = p.value - p.minimum;
  // Stays empty without the percentage flag; the opaque ExtTextOut calls still fill both parts.
  char text[16] = "";
  if (p.percentage) snprintf(text, sizeof text, "%d%%", v * 100 / range);
  int filled = r.left + (r.right - r.left) * v / range;
  SIZE x{};
  GetTextExtentPoint(dc, "X", 1, &x);
  int cx = (r.left + r.right) / 2, cy = r.top + (r.bottom - r.top - x.cy) / 2;
  UINT oldAlign = SetTextAlign(dc, TA_CENTER);
  // A value past the maximum stops at the right edge, which leaves `rest` empty.
  RECT done = {r.left, r.top, SHORT(filled < r.right ? filled : r.right), r.bottom};
  RECT rest = {done.right, r.top, r.right, r.bottom};
  SetTextColor(dc, bar.face);
  SetBkColor(dc, bar.gauge);
  ExtTextOut(dc, cx, cy, ETO_OPAQUE | ETO_CLIPPED, &done, text, static_cast<UINT>(strlen(text)), nullptr);
  SetTextColor(dc, bar.gauge);
  SetBkColor(dc, bar.face);
  ExtTextOut(dc, cx, cy, ETO_OPAQUE | ETO_CLIPPED, &rest, text, static_cast<UINT>(strlen(text)), nullptr);
  SetTextAlign(dc, oldAlign);
}

// Alignment may come from the pane or from the bar, and centring wins over right alignment. A text
// of 30 pixels in a pane of 100 starts at 4 by default, at 35 centred and at 66 on the right.
void drawText(HDC dc, const StatusBar& bar, const Pane& p, RECT r) {
  if (!p.hasText) return;
  SIZE size{};
  GetTextExtentPoint(dc, p.text.c_str(), static_cast<int>(p.text.size()), &size);
  int width = r.right - r.left, offset = 4;
  if ((p.flags | bar.style) & kStatusCentre) offset = (width - size.cx) / 2;
  else if ((p.flags | bar.style) & kStatusRight) offset = width - size.cx - 4;
  // A text wider than its pane starts at the left edge, so its beginning stays visible.
  if (offset < 0) offset = 0;
  int top = r.top + (r.bottom - r.top - size.cy) / 2;
  RECT t = {SHORT(r.left + offset), SHORT(top > r.top ? top : r.top), r.right, r.bottom};
  SetTextColor(dc, bar.text);
  DrawText(dc, p.text.c_str(), -1, &t, DT_SINGLELINE | DT_NOPREFIX);
}

// Composes the whole bar in a memory bitmap and copies the invalid part to the screen in one step,
// which avoids flicker.
void paint(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC screen = BeginPaint(hwnd, &ps);
  StatusBar* bar = barOf(hwnd);
  RECT client;
  GetClientRect(hwnd, &client);
  // EndPaint is needed on this path too, since it validates the window; otherwise WM_PAINT would
  // keep coming.
  if (bar == nullptr || client.right <= 0 || client.bottom <= 0) {
    EndPaint(hwnd, &ps);
    return;
  }
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  fill(dc, client, bar->face);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, bar->text);
  SetBkColor(dc, bar->face);
  HGDIOBJ oldFont = bar->font != 0 ? SelectObject(dc, bar->font) : 0;
  int y = 0;
  if (bar->style & kStatusTopLine) fill(dc, RECT{0, 0, client.right, 1}, bar->topLine), y = 1;
  fill(dc, RECT{0, SHORT(y), client.right, SHORT(y + 1)}, bar->highlight);
  // A bar without panes shows its window text instead, cut to 100 characters and the terminator.
  if (bar->panes.empty()) {
    char text[101];
    GetWindowText(hwnd, text, sizeof text);
    int top, bottom;
    band(hwnd, *bar, &top, &bottom);
    RECT r = {4, SHORT(top), client.right, SHORT(bottom)};
    DrawText(dc, text, -1, &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  }
  for (const Pane& p : bar->panes) {
    RECT r = paneRect(hwnd, *bar, p), overlap;
    // A pane outside the update rectangle can be skipped because the final BitBlt does not copy
    // its area.
    if (!IntersectRect(&overlap, &r, &ps.rcPaint)) continue;
    if (!(p.flags & kPaneNoFrame)) {
      bool raised = (p.flags & kPaneRaised) != 0;
      pltdll::DRAW3DFRAME(dc, &r, 1, raised ? bar->highlight : bar->shadow, raised ? bar->shadow : bar->highlight, true, false);
      // The contents get the inside of the frame, so that they do not paint over it.
      pltdll::SHRINKRECT(&r, 1, 1);
    }
    if (p.flags & kPaneGauge) {
      drawGauge(dc, *bar, p, r);
    } else if (p.flags & kPaneOwnerDraw) {
      // A gauge drawn earlier leaves its own colours in the device context, so they are set again
      // for the parent.
      SetTextColor(dc, bar->text);
      SetBkColor(dc, bar->face);
      DRAWITEMSTRUCT item{};
      item.CtlType = 500;
      item.CtlID = GetWindowWord(hwnd, GWW_ID);
      item.itemID = static_cast<UINT>(p.id);
      item.itemAction = 1;
      item.hwndItem = hwnd;
      item.hDC = dc;
      item.rcItem = r;
      // Must be sent, not posted: `item` lives on this stack, and its device context is deleted
      // when painting ends.
      SendMessage(GetParent(hwnd), WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&item));
    } else {
      drawText(dc, *bar, p, r);
    }
  }
  if (oldFont != 0) SelectObject(dc, oldFont);
  BitBlt(screen, ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left, ps.rcPaint.bottom - ps.rcPaint.top, dc,
         ps.rcPaint.left, ps.rcPaint.top, SRCCOPY);
  // A bitmap has to be selected out of its device context before it can be deleted.
  SelectObject(dc, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(dc);
  EndPaint(hwnd, &ps);
}

void repaintPane(HWND hwnd, StatusBar& bar, const Pane& p) {
  RECT r = paneRect(hwnd, bar, p);
  InvalidateRect(hwnd, &r, FALSE);
  UpdateWindow(hwnd);
}

// Replaces all panes; a count of 0 or null definitions leave the bar without any. What `data`
// points to depends on the gauge flag: three 16-bit numbers (minimum, maximum, percentage) for a
// gauge, otherwise a text, which is copied into the pane.
LRESULT setPanes(HWND hwnd, StatusBar& bar, WPARAM count, const StatusPaneDef* defs) {
  bar.panes.clear();
  if (count > 0 && defs != nullptr) {
    for (WPARAM i = 0; i < count; ++i) {
      const StatusPaneDef& d = defs[i];
      Pane p{d.id, 0, 0, d.gap, d.width, "", false, d.flags, 0, 0, 0, 0};
      if ((d.flags & kPaneGauge) && d.data != nullptr) {
        const auto* values = static_cast<const int16_t*>(d.data);
        p.minimum = values[0], p.maximum = values[1], p.percentage = values[2];
      } else if (!(d.flags & kPaneGauge) && d.data != nullptr) {
        p.text = static_cast<const char*>(d.data);
        p.hasText = true;
      }
      bar.panes.push_back(p);
    }
    // Runs after the loop, as the shares depend on the full set of panes.
    layOut(hwnd, bar);
  }
  InvalidateRect(hwnd, nullptr, FALSE);
  return 1;
}

// The parent learns of a click with the pane under the pointer.
LRESULT mouse(HWND hwnd, StatusBar& bar, UINT message, WPARAM keys, LPARAM lParam) {
  static const struct {
    UINT message;
    WORD action;
  } kActions[] = {{WM_LBUTTONDOWN, 1}, {WM_LBUTTONUP, 2}, {WM_LBUTTONDBLCLK, 3},
                  {WM_RBUTTONDOWN, 4}, {WM_RBUTTONUP, 5}, {WM_RBUTTONDBLCLK, 6}};
  // The casts keep the sign, so a negative coordinate does not turn into a large positive one.
  int x = static_cast<SHORT>(LOWORD(lParam)), y = static_cast<SHORT>(HIWORD(lParam));
  int top, bottom;
  band(hwnd, bar, &top, &bottom);
  // Stays -1 when the pointer is above, below or between the panes.
  int16_t id = -1;
  if (y >= top && y < bottom)
    for (const Pane& p : bar.panes)
      if (x >= p.left && x < p.left + p.width) {
        id = p.id;
        break;
      }
  // The record is pane id, x, y, key flags and action; the loop below fills in the action.
  WORD record[5] = {static_cast<WORD>(id), static_cast<WORD>(x), static_cast<WORD>(y), static_cast<WORD>(keys), 0};
  for (const auto& a : kActions)
    if (a.message == message) record[4] = a.action;
  SendMessage(GetParent(hwnd), kStatusMouse, GetWindowWord(hwnd, GWW_ID), reinterpret_cast<LPARAM>(record));
  return 0;
}

// Reads six colours of four bytes each, lowest byte first, so `in` must hold 24 bytes. The bytes
// 10 20 30 00 (hex) become 0x00302010. Reading bytewise makes no demand on the buffer's alignment.
void attributesIn(StatusBar& bar, const BYTE* in) {
  auto get = [&](int at) { return COLORREF(in[at] | in[at + 1] << 8 | in[at + 2] << 16 | DWORD(in[at + 3]) << 24); };
  bar.topLine = get(0), bar.face = get(4), bar.shadow = get(8), bar.highlight = get(12), bar.text = get(16), bar.gauge = get(20);
}

// The inverse of attributesIn: same order of colours and bytes, 24 bytes written.
void attributesOut(const StatusBar& bar, BYTE* out) {
  COLORREF values[6] = {bar.topLine, bar.face, bar.shadow, bar.highlight, bar.text, bar.gauge};
  for (int i = 0; i < 6; ++i)
    for (int b = 0; b < 4; ++b) out[i * 4 + b] = static_cast<BYTE>(values[i] >> (8 * b));
}

}  // namespace

// The first switch also covers messages that may come without a record; the second is reached only
// with one.
PLT_API LRESULT KXSTATUSBARWNDFN(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  StatusBar* bar = message == WM_CREATE ? nullptr : barOf(hwnd);
  switch (message) {
    case WM_CREATE: {
      HDC dc = GetDC(0);
      int dpi = GetDeviceCaps(dc, LOGPIXELSX);
      ReleaseDC(0, dc);
      StatusBar fresh{GetWindowLong(hwnd, GWL_STYLE), dpi, 0, RGB(0, 0, 0), GetSysColor(COLOR_BTNFACE),
                      GetSysColor(COLOR_BTNSHADOW), RGB(255, 255, 255), GetSysColor(COLOR_BTNTEXT),
                      GetSysColor(COLOR_BTNTEXT), {}};
      bars().emplace_back(hwnd, fresh);
      SetWindowWord(hwnd, 0, 1);
      return 0;
    }
    case WM_DESTROY:
      for (auto it = bars().begin(); it != bars().end(); ++it)
        if (it->first == hwnd) {
          bars().erase(it);
          break;
        }
      return 0;
    case WM_SIZE:
      if (bar != nullptr) layOut(hwnd, *bar);
      return 0;
    case WM_PAINT:
      paint(hwnd);
      return 0;
    // Claims the background as erased, because paint fills the whole client area itself.
    case WM_ERASEBKGND:
      return 1;
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_SETTEXT: {
      LRESULT result = DefWindowProc(hwnd, message, wParam, lParam);
      InvalidateRect(hwnd, nullptr, FALSE);
      return result;
    }
    // No new layout is needed: the font affects only heights, and these are measured at use.
    case WM_SETFONT:
      if (bar != nullptr) bar->font = HFONT(wParam);
      if (lParam != 0) InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_GETFONT: {
      if (bar != nullptr && bar->font != 0) return bar->font;
      HDC dc = GetDC(hwnd);
      // SelectObject answers the font that was selected before, which is the default being asked
      // for; the next line puts it back.
      HGDIOBJ font = SelectObject(dc, GetStockObject(SYSTEM_FONT));
      SelectObject(dc, font);
      ReleaseDC(hwnd, dc);
      return font;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
      return bar != nullptr ? mouse(hwnd, *bar, message, wParam, lParam) : 0;
    default:
      break;
  }
  if (bar == nullptr) return DefWindowProc(hwnd, message, wParam, lParam);
  // Looked up before the message is known. Where wParam is not a pane id, as in kStatusSetPanes,
  // the result goes unused.
  Pane* pane = paneById(*bar, static_cast<int16_t>(wParam));
  switch (message) {
    case kStatusSetAttributes:
      if (lParam != 0) attributesIn(*bar, reinterpret_cast<const BYTE*>(lParam));
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case kStatusGetAttributes:
      if (lParam != 0) attributesOut(*bar, reinterpret_cast<BYTE*>(lParam));
      return 0;
    case kStatusSetPanes:
      return setPanes(hwnd, *bar, wParam, reinterpret_cast<const StatusPaneDef*>(lParam));
    case kStatusSetText:
      if (pane == nullptr) return 0;
      // A null text takes the pane's text away, while an empty string keeps it as an empty text.
      pane->hasText = lParam != 0;
      pane->text = lParam != 0 ? reinterpret_cast<const char*>(lParam) : "";
      repaintPane(hwnd, *bar, *pane);
      return 1;
    case kStatusGetText:
      if (pane != nullptr && lParam != 0) pltdll::copyToCallerBuffer(reinterpret_cast<char*>(lParam), pane->text.c_str());
      return 0;
    case kStatusPaneRect:
      if (pane != nullptr && lParam != 0) {
        RECT r = paneRect(hwnd, *bar, *pane);
        // Answers the area inside the one-pixel frame, where the contents are drawn.
        InflateRect(&r, -1, -1);
        *reinterpret_cast<RECT*>(lParam) = r;
      }
      return 0;
    case kStatusGaugeValue:
      if (pane != nullptr && (pane->flags & kPaneGauge)) {
        pane->value = static_cast<int16_t>(LOWORD(lParam));
        repaintPane(hwnd, *bar, *pane);
      }
      return 0;
    case kStatusGaugeRange:
      // The low word is the minimum and the high word the maximum, both signed; the current value
      // is left as it is.
      if (pane != nullptr && (pane->flags & kPaneGauge)) {
        pane->minimum = static_cast<int16_t>(LOWORD(lParam));
        pane->maximum = static_cast<int16_t>(HIWORD(lParam));
        repaintPane(hwnd, *bar, *pane);
      }
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

PLT_API SHORT REGISTERSTATUSBARCLASS(HINSTANCE instance) {
  // CS_DBLCLKS is needed for the double-click messages that `mouse` reports; the two redraw styles
  // repaint the whole bar when its size changes.
  const UINT style = CS_GLOBALCLASS | CS_NOKEYCVT | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  return pltdll::registerControlClass(instance, "kxStatusBar", KXSTATUSBARWNDFN, style, 4) ? 1 : 0;
}

PLT_API HWND KXCREATESTATUSBAR(HWND parent, LONG style, SHORT x, SHORT y, SHORT width, SHORT height,
                               const StatusPaneDef* panes, SHORT count) {
  HWND bar = CreateWindow("kxStatusBar", "", WS_CHILD | WS_VISIBLE | style, x, y, width, height, parent, 0,
                          HINSTANCE(GetWindowWord(parent, GWW_HINSTANCE)), nullptr);
  // The panes can only be sent once the window exists; setPanes then does the layout, so no
  // further WM_SIZE is needed.
  if (bar != 0 && panes != nullptr) SendMessage(bar, kStatusSetPanes, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(panes));
  return bar;
}
