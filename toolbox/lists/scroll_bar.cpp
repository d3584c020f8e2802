// The scroll bar: button layout and hit test, the press loop and painting.
#include "pltdll/scroll_bar.h"

#include <initializer_list>

#include "base/button_hold.h"
#include "base/drawing.h"
#include "base/startup.h"
#include "base/window_block.h"
#include "gdi.h"
#include "kernel.h"
#include "user.h"

namespace {

// Draws up to three pairs of scroll buttons and sends WM_VSCROLL repeatedly while one is held.
// layout() alone decides where buttons lie, and both painting and hit testing go through it, so
// what is drawn and what reacts stay the same. A press runs its own loop until the mouse button is
// released, changing the shown state through the record. That record sits in a global block from
// WM_CREATE to WM_DESTROY and also owns the button bitmaps, which are loaded when first drawn.
constexpr COLORREF kLightGrey = RGB(192, 192, 192);
constexpr COLORREF kGrey = RGB(128, 128, 128);

struct Slot {
  HBITMAP normal;
  const char* normalName;
  HBITMAP disabled;
  const char* disabledName;
};

struct ScrlBarRecord {
  SHORT pressed;  // scroll code of the button shown pressed, -1 for none
  SHORT buttonHeight;
  Slot slots[6];  // line up, line down, page up, page down, home, end
};

struct Pair {
  LONG style;
  int top, bottom;  // scroll codes
  int topSlot, bottomSlot;
};
// The order fixes the nesting: the first pair in use takes the outer ends and later ones lie
// further in. The slot numbers must match the order of the names in create().
const Pair kPairs[] = {{kScrlBarHomeEnd, SB_TOP, SB_BOTTOM, 4, 5},
                       {kScrlBarPage, SB_PAGEUP, SB_PAGEDOWN, 2, 3},
                       {kScrlBarLine, SB_LINEUP, SB_LINEDOWN, 0, 1}};

struct RecordLock : pltdll::WindowBlockLock<ScrlBarRecord> {
  explicit RecordLock(HWND hwnd) : WindowBlockLock(hwnd, 0) {}
};

struct Button {
  int code = -1;
  int slot = -1;
  RECT rect{};
  RECT hit{};  // the button and its separator
};

// The buttons of the layout in order, pairs from the ends inwards: visit(button, separator y).
template <typename Visit>
void layout(HWND hwnd, int height, Visit visit) {
  RECT client;
  GetClientRect(hwnd, &client);
  LONG style = GetWindowLong(hwnd, GWL_STYLE);
  int t = client.top, b = client.bottom;
  auto rect = [&](int top, int bottom) { return RECT{client.left, SHORT(top), client.right, SHORT(bottom)}; };
  for (const Pair& pair : kPairs) {
    if ((style & pair.style) == 0) continue;
    // With height 14 in a client area of 0 to 100, the first pair takes 0 to 14 and 86 to 100,
    // with separators at 14 and 85. The next pair takes 15 to 29 and 71 to 85, with separators at
    // 29 and 70.
    visit(Button{pair.top, pair.topSlot, rect(t, t + height), rect(t, t + height + 1)}, t + height);
    t += height + 1;
    visit(Button{pair.bottom, pair.bottomSlot, rect(b - height, b), rect(b - height - 1, b)}, b - height - 1);
    b -= height + 1;
  }
}

// The first button whose hit rectangle holds the point, or code -1.
Button hitTest(HWND hwnd, int height, POINT point) {
  Button found;
  layout(hwnd, height, [&](const Button& button, int) {
    if (found.code < 0 && PtInRect(&button.hit, point)) found = button;
  });
  return found;
}

void drawButton(HWND hwnd, HDC dc, Slot& slot, RECT r, bool pressed) {
  HBRUSH grey = CreateSolidBrush(kLightGrey);
  FillRect(dc, &r, grey);
  DeleteObject(grey);
  int shift = 0;
  // A pressed button has one frame instead of two and its picture moves one pixel right and down.
  if (pressed) {
    pltdll::DRAW3DFRAME(dc, &r, 1, kGrey, kLightGrey, true, false);
    shift = 1;
  } else {
    pltdll::DRAW3DFRAME(dc, &r, 1, RGB(255, 255, 255), kGrey, true, false);
    pltdll::SHRINKRECT(&r, 1, 1);
    pltdll::DRAW3DFRAME(dc, &r, 1, kLightGrey, kGrey, true, false);
  }
  pltdll::SHRINKRECT(&r, 1, 1);
  bool enabled = IsWindowEnabled(hwnd);
  // A reference, so that a bitmap loaded here stays in the record for later paints until destroy()
  // deletes it. If loading fails, the button is left without a picture and the next paint tries
  // again.
  HBITMAP& glyph = enabled ? slot.normal : slot.disabled;
  if (glyph == 0) glyph = LoadBitmap(GetModuleHandle("PLTDLL"), enabled ? slot.normalName : slot.disabledName);
  if (glyph == 0) return;
  BITMAP info{};
  GetObject(glyph, sizeof info, &info);
  int x = r.left + (r.right - r.left - info.bmWidth) / 2 + shift, y = r.top + (r.bottom - r.top - info.bmHeight) / 2 + shift;
  pltdll::DRAWBITMAPCENTERED(dc, glyph, &r, x, y);
}

void paint(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC screen = BeginPaint(hwnd, &ps);
  RecordLock record(hwnd);
  RECT client;
  GetClientRect(hwnd, &client);
  if (!record || client.right <= 0 || client.bottom <= 0) {
    EndPaint(hwnd, &ps);
    return;
  }
  // Everything is drawn into a bitmap and copied in one go, which avoids flicker.
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  HBRUSH background = IsWindowEnabled(hwnd) ? CreateSolidBrush(GetSysColor(COLOR_SCROLLBAR)) : 0;
  FillRect(dc, &client, background != 0 ? background : HBRUSH(GetStockObject(WHITE_BRUSH)));
  if (background != 0) DeleteObject(background);
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
  ScrlBarRecord* r = record.operator->();
  layout(hwnd, r->buttonHeight, [&](const Button& button, int separator) {
    RECT overlap;
    // Buttons outside the update rectangle can be skipped because the context from BeginPaint
    // clips the final copy to the update region.
    if (IntersectRect(&overlap, &button.rect, &ps.rcPaint)) drawButton(hwnd, dc, r->slots[button.slot], button.rect, r->pressed == button.code);
    if (separator >= ps.rcPaint.top && separator < ps.rcPaint.bottom) {
      MoveTo(dc, client.left, separator);
      LineTo(dc, client.right, separator);
    }
  });
  SelectObject(dc, oldPen);
  BitBlt(screen, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
  // The bitmap must be out of the context before it can be deleted.
  SelectObject(dc, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(dc);
  EndPaint(hwnd, &ps);
}

// Does nothing if the state is already shown, so the hold loop can call it on each pass without
// repainting. The lock ends before UpdateWindow, whose painting locks the record again.
void showPressed(HWND hwnd, const Button& button, int code) {
  {
    RecordLock r(hwnd);
    if (!r || r->pressed == code) return;
    r->pressed = static_cast<SHORT>(code);
  }
  InvalidateRect(hwnd, &button.hit, FALSE);
  UpdateWindow(hwnd);
}

void press(HWND hwnd, POINT point) {
  int height;
  {
    RecordLock r(hwnd);
    if (!r) return;
    // Copied out so that no lock is held during the loop, whose messages may even destroy the
    // window and its record.
    height = r->buttonHeight;
  }
  Button button = hitTest(hwnd, height, point);
  if (button.code < 0) return;
  SetCapture(hwnd);
  DWORD t0 = GetTickCount();
  pltdll::waitSince(t0, pltdll::kHoldFirstDelay);
  // The body runs once even after a short click: its first pass sends the first message.
  do {
    if (GetTickCount() - t0 >= pltdll::kHoldRepeat) {
      POINT cursor;
      GetCursorPos(&cursor);
      ScreenToClient(hwnd, &cursor);
      // While the pointer is off the button it is shown released and sends nothing; moving back
      // resumes the scrolling.
      if (PtInRect(&button.hit, cursor)) {
        showPressed(hwnd, button, button.code);
        pltdll::SENDTOSELFANDPARENT(hwnd, WM_VSCROLL, button.code, MAKELONG(0, hwnd));
      } else {
        showPressed(hwnd, button, -1);
      }
      // Counted from after the message was handled, so a slow handler does not cause a burst of
      // repeats.
      t0 = GetTickCount();
    } else {
      PltSleep(1);
    }
  } while (IsWindow(hwnd) && pltdll::mouseButtonHeld());
  // A handler may have destroyed the window, in which case nothing is left to release or redraw.
  if (!IsWindow(hwnd)) return;
  ReleaseCapture();
  showPressed(hwnd, button, -1);
}

LRESULT create(HWND hwnd) {
  HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(ScrlBarRecord));
  if (handle == 0) return -1;
  SetWindowWord(hwnd, 0, handle);
  RecordLock r(hwnd);
  // The zeroed block would mean SB_LINEUP, which is 0, and show that button as pressed.
  r->pressed = -1;
  r->buttonHeight = static_cast<SHORT>(GetSystemMetrics(SM_CYVSCROLL) - 2);
  static const char* const kNames[6][2] = {{"sbrup", "sbrupd"},     {"sbrdn", "sbrdnd"},     {"sbrpgup", "sbrpgupd"},
                                           {"sbrpgdn", "sbrpgdnd"}, {"sbrhome", "sbrhomed"}, {"sbrend", "sbrendd"}};
  for (int i = 0; i < 6; ++i) r->slots[i] = Slot{0, kNames[i][0], 0, kNames[i][1]};
  return 0;
}

// The bitmaps go first, since their handles are held in the block that is freed afterwards.
void destroy(HWND hwnd) {
  {
    RecordLock r(hwnd);
    if (r)
      for (Slot& slot : r->slots)
        for (HBITMAP bitmap : {slot.normal, slot.disabled})
          if (bitmap != 0) DeleteObject(bitmap);
  }
  pltdll::freeWindowBlock(hwnd, 0);
}

}  // namespace

PLT_API LRESULT KXSCRLBARWNDFN(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      return create(hwnd);
    case WM_DESTROY:
      destroy(hwnd);
      return 0;
    case WM_PAINT:
      paint(hwnd);
      return 0;
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_ERASEBKGND:
      // Claims the erasing as done, because paint() fills the whole client area itself.
      return 1;
    case WM_LBUTTONDOWN:
    // With CS_DBLCLKS the second of two quick clicks arrives as a double click; it must scroll
    // like any other press.
    case WM_LBUTTONDBLCLK:
      press(hwnd, POINT{SHORT(LOWORD(lParam)), SHORT(HIWORD(lParam))});
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

PLT_API SHORT REGISTERSCRLBARCLASS(HINSTANCE instance) {
  const UINT style = CS_GLOBALCLASS | CS_NOKEYCVT | CS_CLASSDC | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  return pltdll::registerControlClass(instance, "kxScrlBar", KXSCRLBARWNDFN, style, 4) ? 1 : 0;
}
