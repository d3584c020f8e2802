// SCROLLBAR: the scroll-bar control. Clicks on arrows and shaft send WM_HSCROLL / WM_VSCROLL to the
// parent and repeat while the button is held (on the layer's clock); dragging the thumb sends
// SB_THUMBTRACK and SB_THUMBPOSITION. The parent sets the new position, as in Windows.
#include <algorithm>
#include "controls/control_util.h"
#include "user/kept_state.h"

namespace controls {

namespace {

// Draws a scroll bar and turns mouse, timer and key input into scroll messages for the parent.
// Window messages enter at scrollProc; measure works out the geometry from the size, range and
// position, and painting, hit testing and dragging all rely on it, so they agree on where the
// parts lie. ScrollState is kept per window, and its trackPart links press, repeat, drag and
// release. User input does not change pos: the parent has to answer with SBM_SETPOS or
// SBM_SETRANGE.
constexpr UINT kRepeatTimer = 1;
constexpr UINT kFirstDelay = 400;
constexpr UINT kRepeatDelay = 50;
// Must differ from every SB_ code; SB_LINEUP is 0, so zero could not mean "nothing pressed".
constexpr int kNoPart = -1;

struct ScrollState {
  int minPos = 0, maxPos = 100, pos = 0;
  // ESB_DISABLE_ bits; zero leaves both arrows enabled.
  UINT disabledArrows = 0;
  int trackPart = kNoPart;  // the SB_ code being repeated, or SB_THUMBTRACK
  int thumbOffset = 0;      // cursor offset into the thumb while dragging
  // Start of the dragged thumb in pixels along the bar, not a scroll position; positionAt converts
  // it.
  int trackPos = 0;
};

ScrollState& State(HWND hwnd) { return user::stateOf<ScrollState>(hwnd); }

bool vertical(HWND hwnd) { return windowStyle(hwnd) & SBS_VERT; }

struct Layout {
  int length = 0;  // along the bar
  int arrow = 0;   // arrow and thumb size
  int thumbStart = 0;
  bool showThumb = false;
};

// Arrows and thumb are squares as long as the bar is broad, and the arrows shrink to half the
// length on a short bar. The thumb travels over the shaft less its own size. A bar 200 long and 16
// broad has a shaft of 168 and a travel of 152, so position 50 in 0..100 puts the thumb at 16 +
// 152 * 50 / 100 = 92.
Layout measure(HWND hwnd) {
  RECT rc;
  GetClientRect(hwnd, &rc);
  const ScrollState& s = State(hwnd);
  Layout l;
  bool v = vertical(hwnd);
  l.length = v ? rc.bottom : rc.right;
  int breadth = v ? rc.right : rc.bottom;
  l.arrow = std::min(breadth, l.length / 2);
  int shaft = l.length - 2 * l.arrow;
  // Without room for the thumb, or with an empty or reversed range, there is no thumb; this also
  // keeps span above zero for the division.
  l.showThumb = shaft >= l.arrow && s.maxPos > s.minPos;
  if (l.showThumb) {
    int span = s.maxPos - s.minPos;
    l.thumbStart = l.arrow + static_cast<int>(static_cast<long>(shaft - l.arrow) * (s.pos - s.minPos) / span);
  }
  return l;
}

// Tests run from the outer parts inwards, each relying on the ones before. With the thumb at 92 on
// a bar 200 long and 16 broad, 16..91 pages up, 92..107 is the thumb and 108..183 pages down.
// Coordinates beyond either end count as that end's arrow.
int partAt(HWND hwnd, int along) {
  Layout l = measure(hwnd);
  if (along < l.arrow) return SB_LINEUP;
  if (along >= l.length - l.arrow) return SB_LINEDOWN;
  if (!l.showThumb) return kNoPart;
  if (along < l.thumbStart) return SB_PAGEUP;
  if (along >= l.thumbStart + l.arrow) return SB_PAGEDOWN;
  return SB_THUMBTRACK;
}

// Converts a thumb start back to a position, using the same travel as measure (length less two
// arrows and the thumb). A start of 102 on a bar 200 long and 16 broad with range 0..100 gives 86
// * 100 / 152 = 56, rounded down. With no travel the current position is returned, which avoids
// dividing by zero.
int positionAt(HWND hwnd, int thumbStart) {
  Layout l = measure(hwnd);
  const ScrollState& s = State(hwnd);
  int shaft = l.length - 3 * l.arrow;
  if (shaft <= 0) return s.pos;
  int p = s.minPos + static_cast<int>(static_cast<long>(thumbStart - l.arrow) * (s.maxPos - s.minPos) / shaft);
  return std::clamp(p, s.minPos, s.maxPos);
}

// Packs the position into the low word and the bar's handle into the high word of lParam. The send
// is synchronous, so the parent may move or even destroy the bar before it returns; callers check
// IsWindow before using the window again.
void sendScroll(HWND hwnd, int code, int pos) {
  HWND parent = GetParent(hwnd);
  if (parent)
    SendMessage(parent, vertical(hwnd) ? WM_VSCROLL : WM_HSCROLL, static_cast<WPARAM>(code),
                MAKELPARAM(static_cast<WORD>(pos), hwnd));
}

bool arrowDisabled(const ScrollState& s, int part) {
  return (part == SB_LINEUP && (s.disabledArrows & ESB_DISABLE_LTUP)) ||
         (part == SB_LINEDOWN && (s.disabledArrows & ESB_DISABLE_RTDN));
}

RECT partRect(HWND hwnd, int from, int to) {
  RECT rc;
  GetClientRect(hwnd, &rc);
  return vertical(hwnd) ? makeRect(0, from, rc.right, to) : makeRect(from, 0, to, rc.bottom);
}

// Draws the button face and a triangle whose size is a quarter of the shorter side, at least 2. In
// a 16 by 16 square at the origin, the up arrow has its tip at (8,5) and its base from (4,9) to
// (12,9). Pressing shifts it by one pixel both ways.
void drawArrow(HWND hwnd, HDC hdc, const RECT& r, int part, bool pressed, bool disabled) {
  fillSys(hdc, r, COLOR_BTNFACE);
  frameSys(hdc, r, COLOR_WINDOWFRAME);
  RECT in = makeRect(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1);
  drawRaised(hdc, in, pressed);
  int cx = (r.left + r.right) / 2 + (pressed ? 1 : 0), cy = (r.top + r.bottom) / 2 + (pressed ? 1 : 0);
  int size = std::max(2, std::min(r.right - r.left, r.bottom - r.top) / 4);
  bool v = vertical(hwnd);
  bool back = part == SB_LINEUP;
  POINT tri[3];
  auto P = [](int x, int y) { return POINT{static_cast<int16_t>(x), static_cast<int16_t>(y)}; };
  if (v) {
    int tip = back ? cy - size / 2 - 1 : cy + size / 2 + 1;
    int base = back ? tip + size : tip - size;
    tri[0] = P(cx, tip), tri[1] = P(cx - size, base), tri[2] = P(cx + size, base);
  } else {
    int tip = back ? cx - size / 2 - 1 : cx + size / 2 + 1;
    int base = back ? tip + size : tip - size;
    tri[0] = P(tip, cy), tri[1] = P(base, cy - size), tri[2] = P(base, cy + size);
  }
  HBRUSH brush = PltSysColorBrush(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT);
  HPEN pen = CreatePen(0, 1, GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
  HGDIOBJ oldBrush = SelectObject(hdc, brush), oldPen = SelectObject(hdc, pen);
  Polygon(hdc, tri, 3);
  // The old objects go back first, because a pen must not be deleted while it is selected.
  SelectObject(hdc, oldBrush);
  SelectObject(hdc, oldPen);
  DeleteObject(pen);
}

void paint(HWND hwnd, HDC hdc) {
  RECT rc;
  GetClientRect(hwnd, &rc);
  if (windowStyle(hwnd) & SBS_SIZEBOX) {
    fillSys(hdc, rc, COLOR_BTNFACE);
    return;
  }
  const ScrollState& s = State(hwnd);
  Layout l = measure(hwnd);
  HBRUSH shaftBrush = controlBrush(hwnd, hdc, CTLCOLOR_SCROLLBAR);
  RECT shaft = partRect(hwnd, l.arrow, l.length - l.arrow);
  FillRect(hdc, &shaft, shaftBrush);
  frameSys(hdc, partRect(hwnd, 0, l.length), COLOR_WINDOWFRAME);
  drawArrow(hwnd, hdc, partRect(hwnd, 0, l.arrow), SB_LINEUP, s.trackPart == SB_LINEUP, arrowDisabled(s, SB_LINEUP));
  drawArrow(hwnd, hdc, partRect(hwnd, l.length - l.arrow, l.length), SB_LINEDOWN, s.trackPart == SB_LINEDOWN,
            arrowDisabled(s, SB_LINEDOWN));
  if (l.showThumb) {
    // During a drag the thumb follows the cursor even if the parent has not set a position. After
    // release it is drawn from pos again, so it jumps back if the parent ignored the drag.
    int start = s.trackPart == SB_THUMBTRACK ? s.trackPos : l.thumbStart;
    RECT thumb = partRect(hwnd, start, start + l.arrow);
    fillSys(hdc, thumb, COLOR_BTNFACE);
    frameSys(hdc, thumb, COLOR_WINDOWFRAME);
    RECT in = makeRect(thumb.left + 1, thumb.top + 1, thumb.right - 1, thumb.bottom - 1);
    drawRaised(hdc, in, false);
  }
}

// The signed casts matter under capture: left of or above the bar the word 0xFFFB must read as -5,
// not 65531.
int positionAlong(HWND hwnd, LPARAM lParam) {
  return vertical(hwnd) ? static_cast<int16_t>(HIWORD(lParam)) : static_cast<int16_t>(LOWORD(lParam));
}

void repaintControl(HWND hwnd) {
  InvalidateRect(hwnd, nullptr, FALSE);
  UpdateWindow(hwnd);
}

void setPos(HWND hwnd, int pos, bool redraw) {
  ScrollState& s = State(hwnd);
  // Ordering the bounds first keeps std::clamp valid when the parent sets a minimum above the
  // maximum.
  s.pos = std::clamp(pos, std::min(s.minPos, s.maxPos), std::max(s.minPos, s.maxPos));
  if (redraw) repaintControl(hwnd);
}

LRESULT scrollProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      State(hwnd) = ScrollState{};
      return 0;
    case WM_NCDESTROY:
      user::dropState(hwnd);
      break;
    case WM_PAINT:
      return paintWith(hwnd, paint);
    case WM_ERASEBKGND:
      return 1;
    case WM_LBUTTONDOWN:
    // A quick second press arrives as a double click and must count as another press.
    case WM_LBUTTONDBLCLK: {
      if (windowStyle(hwnd) & SBS_SIZEBOX) return 0;
      int along = positionAlong(hwnd, lParam);
      int part = partAt(hwnd, along);
      ScrollState& s = State(hwnd);
      if (part == kNoPart || arrowDisabled(s, part) || s.disabledArrows == ESB_DISABLE_BOTH) return 0;
      // Capture brings the moves and the release here even when the cursor leaves the bar.
      SetCapture(hwnd);
      if (windowStyle(hwnd) & WS_TABSTOP) SetFocus(hwnd);
      if (part == SB_THUMBTRACK) {
        Layout l = measure(hwnd);
        s.trackPart = SB_THUMBTRACK;
        // Remembering where the thumb was gripped stops it jumping to the cursor: gripped at 100
        // with its start at 92, the offset is 8, and a move to 110 puts the start at 102.
        s.thumbOffset = along - l.thumbStart;
        s.trackPos = l.thumbStart;
        repaintControl(hwnd);
        return 0;
      }
      s.trackPart = part;
      repaintControl(hwnd);
      sendScroll(hwnd, part, 0);
      if (IsWindow(hwnd)) SetTimer(hwnd, kRepeatTimer, kFirstDelay, nullptr);
      return 0;
    }
    case WM_MOUSEMOVE: {
      ScrollState& s = State(hwnd);
      if (s.trackPart != SB_THUMBTRACK) return 0;
      Layout l = measure(hwnd);
      s.trackPos = std::clamp(positionAlong(hwnd, lParam) - s.thumbOffset, l.arrow, l.length - 2 * l.arrow);
      int pos = positionAt(hwnd, s.trackPos);
      repaintControl(hwnd);
      sendScroll(hwnd, SB_THUMBTRACK, pos);
      return 0;
    }
    case WM_TIMER: {
      if (wParam != kRepeatTimer) return 0;
      const ScrollState& s = State(hwnd);
      if (s.trackPart == kNoPart || s.trackPart == SB_THUMBTRACK) return 0;
      POINT pt;
      GetCursorPos(&pt);
      ScreenToClient(hwnd, &pt);
      int part = s.trackPart;
      // Setting the same timer again replaces the long first delay with the short one. It comes
      // before the send, so the window is not touched after the parent has run.
      SetTimer(hwnd, kRepeatTimer, kRepeatDelay, nullptr);
      // Page clicks repeat only while the cursor stays on that side of the thumb.
      if (partAt(hwnd, vertical(hwnd) ? pt.y : pt.x) == part) sendScroll(hwnd, part, 0);
      return 0;
    }
    case WM_LBUTTONUP:
    case WM_CANCELMODE: {
      ScrollState& s = State(hwnd);
      if (s.trackPart == kNoPart) return 0;
      int part = s.trackPart;
      // Cleared before anything is sent, so a nested cancel returns at once and the last repaint
      // shows no pressed part.
      s.trackPart = kNoPart;
      KillTimer(hwnd, kRepeatTimer);
      if (GetCapture() == hwnd) ReleaseCapture();
      if (part == SB_THUMBTRACK) sendScroll(hwnd, SB_THUMBPOSITION, positionAt(hwnd, s.trackPos));
      if (IsWindow(hwnd)) sendScroll(hwnd, SB_ENDSCROLL, 0);
      if (IsWindow(hwnd)) repaintControl(hwnd);
      return 0;
    }
    case WM_KEYDOWN: {
      int code = -1;
      switch (wParam) {
        case VK_UP: case VK_LEFT: code = SB_LINEUP; break;
        case VK_DOWN: case VK_RIGHT: code = SB_LINEDOWN; break;
        case VK_PRIOR: code = SB_PAGEUP; break;
        case VK_NEXT: code = SB_PAGEDOWN; break;
        case VK_HOME: code = SB_TOP; break;
        case VK_END: code = SB_BOTTOM; break;
        default: break;
      }
      if (code < 0) break;
      sendScroll(hwnd, code, 0);
      if (IsWindow(hwnd)) sendScroll(hwnd, SB_ENDSCROLL, 0);
      return 0;
    }
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS;
    case WM_ENABLE:
      repaintControl(hwnd);
      return 0;
    case SBM_SETPOS: {
      int old = State(hwnd).pos;
      setPos(hwnd, static_cast<int16_t>(wParam), lParam != 0);
      return old;
    }
    case SBM_GETPOS:
      return State(hwnd).pos;
    case SBM_SETRANGE: {
      ScrollState& s = State(hwnd);
      s.minPos = static_cast<int16_t>(wParam);
      s.maxPos = static_cast<int16_t>(lParam);
      // Clamps the old position to the new range: 80 becomes 50 when 0..100 shrinks to 0..50. Both
      // limits must be stored first.
      setPos(hwnd, s.pos, false);
      repaintControl(hwnd);
      return 0;
    }
    case SBM_GETRANGE: {
      int* out = reinterpret_cast<int*>(lParam);
      if (out) {
        out[0] = State(hwnd).minPos;
        out[1] = State(hwnd).maxPos;
      }
      return 0;
    }
    case SBM_ENABLE_ARROWS:
      State(hwnd).disabledArrows = static_cast<UINT>(wParam & ESB_DISABLE_BOTH);
      repaintControl(hwnd);
      return TRUE;
    default:
      break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

void registerScrollBar() { registerControlClass("SCROLLBAR", scrollProc, IDC_ARROW); }

}  // namespace controls

PLT_API BOOL EnableScrollBar(HWND hwnd, int bar, UINT arrows) {
  if (bar != SB_CTL || !IsWindow(hwnd)) return FALSE;
  return static_cast<BOOL>(SendMessage(hwnd, SBM_ENABLE_ARROWS, arrows, 0));
}
