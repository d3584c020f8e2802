// Mouse input: hit testing (WM_NCHITTEST, HTTRANSPARENT), activation by click (WM_MOUSEACTIVATE),
// WM_SETCURSOR, capture, client and non-client button messages and double clicks.
#include <algorithm>
#include <cstdlib>

#include "display/display.h"
#include "kernel.h"
#include "user/user_internal.h"

namespace user {

namespace {

// Follows the pointer: keeps its position, clip rectangle and last press in one state record and
// turns raw mouse events into queued messages. cookMouse clamps the position, records the button,
// finds the target through the capture or by hit testing, settles activation and cursor, and then
// builds a client or non-client message, turning a quick second press into a double click and
// telling ancestors of client presses. Handlers of the messages sent on the way can destroy
// windows, so handles are checked again.
struct LastClick {
  bool valid = false;
  UINT message = 0;
  HWND hwnd = 0;
  int x = 0, y = 0;
  DWORD time = 0;
};

struct MouseData {
  POINT pos{0, 0};
  bool clipped = false;
  Box clip;
  LastClick last;
  UINT doubleClickTime = 500;
  bool swapped = false;
} g;

struct Hit {
  HWND hwnd = 0;
  int code = HTNOWHERE;
};

// The topmost window of list under the screen point whose hit test is not HTTRANSPARENT. Disabled
// child windows let the mouse through to their parent; a disabled top-level window answers HTERROR.
Hit findUnder(const std::vector<HWND>& list, POINT pt) {
  for (HWND h : list) {
    Window* w = windowOf(h);
    if (!w || !(w->style & WS_VISIBLE)) continue;
    if (!screenWindowBox(h).contains(pt.x, pt.y)) continue;
    if (w->style & WS_DISABLED) {
      if (isTopLevel(w)) return Hit{h, HTERROR};
      continue;
    }
    if (screenClientBox(h).contains(pt.x, pt.y) && !(w->style & WS_MINIMIZE)) {
      // A copy, because hit-test handlers may change the child list during the walk.
      std::vector<HWND> children = w->children;
      Hit inner = findUnder(children, pt);
      if (inner.hwnd) return inner;
    }
    // Testing the children sends messages, which may have destroyed this window.
    if (!windowOf(h)) continue;
    int code = static_cast<int16_t>(SendMessage(h, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y)));
    if (code != HTTRANSPARENT) return Hit{h, code};
  }
  return Hit{};
}

Hit hitAt(POINT pt) {
  std::vector<HWND> tops = desktop()->children;
  Hit hit = findUnder(tops, pt);
  if (!hit.hwnd) hit = Hit{manager().desktop, HTCLIENT};
  return hit;
}

bool isButtonDown(UINT m) { return m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_MBUTTONDOWN; }

void setButtonState(UINT m) {
  int vk = 0;
  bool down = false;
  switch (m) {
    case WM_LBUTTONDOWN: vk = VK_LBUTTON; down = true; break;
    case WM_LBUTTONUP: vk = VK_LBUTTON; break;
    case WM_RBUTTONDOWN: vk = VK_RBUTTON; down = true; break;
    case WM_RBUTTONUP: vk = VK_RBUTTON; break;
    case WM_MBUTTONDOWN: vk = VK_MBUTTON; down = true; break;
    case WM_MBUTTONUP: vk = VK_MBUTTON; break;
    default: return;
  }
  setAsyncKey(vk, down);
}

// A button pressed on a child window is told to its ancestors (nearest first) with the point in
// each one's client coordinates, unless a window on the way has WS_EX_NOPARENTNOTIFY.
void notifyParentsOfClick(HWND hwnd, UINT message, POINT screen) {
  for (HWND cur = hwnd;;) {
    Window* c = windowOf(cur);
    if (!c || !(c->style & WS_CHILD) || (c->exStyle & WS_EX_NOPARENTNOTIFY)) return;
    HWND parent = c->parent;
    if (!windowOf(parent) || parent == manager().desktop) return;
    POINT p = screen;
    ScreenToClient(parent, &p);
    SendMessage(parent, WM_PARENTNOTIFY, message, MAKELPARAM(p.x, p.y));
    cur = parent;
  }
}

}  // namespace

void mouseState(WPARAM* keys) {
  WPARAM k = 0;
  if (asyncDown(VK_LBUTTON)) k |= MK_LBUTTON;
  if (asyncDown(VK_RBUTTON)) k |= MK_RBUTTON;
  if (asyncDown(VK_MBUTTON)) k |= MK_MBUTTON;
  if (asyncDown(VK_SHIFT)) k |= MK_SHIFT;
  if (asyncDown(VK_CONTROL)) k |= MK_CONTROL;
  *keys = k;
}

POINT cursorPos() { return g.pos; }

void setCursorPosInternal(int x, int y) {
  if (g.clipped) {
    // The right edge is outside the rectangle: with a clip from 100 to 200, x = 250 becomes 199.
    // The screen clamp comes last, so the position stays on the display even when the clip reaches
    // beyond it.
    x = std::max(g.clip.left, std::min(x, g.clip.right - 1));
    y = std::max(g.clip.top, std::min(y, g.clip.bottom - 1));
  }
  x = std::max(0, std::min(x, display::screenWidth() - 1));
  y = std::max(0, std::min(y, display::screenHeight() - 1));
  g.pos = POINT{static_cast<int16_t>(x), static_cast<int16_t>(y)};
}

// Turns one raw mouse event into a message in the queue of the window's task.
bool cookMouse(const RawInput& in) {
  setCursorPosInternal(in.x, in.y);
  POINT pt = g.pos;
  UINT message = in.message;
  // Done before the message is built, so mouseState reports a pressed button as down in its own
  // button-down message.
  setButtonState(message);
  State& s = manager();
  Hit hit;
  // A window with the capture gets client coordinates wherever the pointer is, even negative ones,
  // and the activation, WM_SETCURSOR and HTERROR steps below are skipped.
  if (windowOf(s.capture)) hit = Hit{s.capture, HTCLIENT};
  else hit = hitAt(pt);
  if (!windowOf(hit.hwnd)) return true;
  if (!windowOf(s.capture)) {
    bool eat = false;
    if (isButtonDown(message) && hit.code != HTERROR) {
      HWND top = topLevelOf(hit.hwnd);
      if (top && top != s.active) {
        LRESULT r = SendMessage(hit.hwnd, WM_MOUSEACTIVATE, top, MAKELPARAM(hit.code, message));
        // An answer of 0 is treated like MA_ACTIVATE. Activation happens before the press is
        // queued, so its messages are sent ahead of the button message.
        if (r == 0 || r == MA_ACTIVATE || r == MA_ACTIVATEANDEAT) activate(top, true);
        eat = r == MA_ACTIVATEANDEAT || r == 4;  // 4: no activation, message eaten
      }
    }
    if (!windowOf(hit.hwnd)) return true;
    SendMessage(hit.hwnd, WM_SETCURSOR, hit.hwnd, MAKELPARAM(hit.code, message));
    if (hit.code == HTERROR) {
      if (isButtonDown(message)) MessageBeep(0);
      return true;
    }
    if (eat || !windowOf(hit.hwnd)) return true;
  }
  Window* w = windowOf(hit.hwnd);
  MSG m{hit.hwnd, message, 0, 0, in.time, pt};
  if (hit.code == HTCLIENT) {
    POINT c = pt;
    ScreenToClient(hit.hwnd, &c);
    mouseState(&m.wParam);
    m.lParam = MAKELPARAM(c.x, c.y);
  } else {
    // Client and non-client mouse messages run in the same order, so the offset carries over:
    // WM_LBUTTONDOWN, 0x201, becomes 0xA1, WM_NCLBUTTONDOWN.
    m.message = message - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
    m.wParam = static_cast<WPARAM>(static_cast<UINT>(hit.code));
    m.lParam = MAKELPARAM(pt.x, pt.y);
  }
  if (isButtonDown(message)) {
    LastClick& last = g.last;
    // The metrics give the full width and height of the area, so half of each is the limit to
    // either side.
    int cx = GetSystemMetrics(SM_CXDOUBLECLK) / 2, cy = GetSystemMetrics(SM_CYDOUBLECLK) / 2;
    // Times are subtracted unsigned, which stays right when the tick count wraps. Comparing
    // m.message keeps a client press and a non-client press from pairing up.
    bool again = last.valid && last.message == m.message && last.hwnd == hit.hwnd &&
                 in.time - last.time <= g.doubleClickTime && std::abs(pt.x - last.x) <= cx &&
                 std::abs(pt.y - last.y) <= cy;
    bool allowed = hit.code != HTCLIENT || (w->cls->style & CS_DBLCLKS);
    if (again && allowed) {
      // A third quick press then starts a new pair instead of making a second double click.
      last.valid = false;
      m.message += 2;  // ...BUTTONDOWN -> ...BUTTONDBLCLK
    } else {
      last = LastClick{true, m.message, hit.hwnd, pt.x, pt.y, in.time};
    }
  }
  if (isButtonDown(message) && hit.code == HTCLIENT) {
    notifyParentsOfClick(hit.hwnd, message, pt);
    // A parent's WM_PARENTNOTIFY handler may have destroyed the window, so w is fetched anew
    // before its task is used.
    if (!(w = windowOf(hit.hwnd))) return true;
  }
  queueOf(w->task).input.push_back(m);
  return true;
}

}  // namespace user

using namespace user;

PLT_API HWND WindowFromPoint(POINT point) {
  ensureInitialised();
  return hitAt(point).hwnd;
}

PLT_API HWND ChildWindowFromPoint(HWND parent, POINT point) {
  Window* p = windowOf(parent);
  if (!p) return 0;
  RECT r;
  GetClientRect(parent, &r);
  if (point.x < r.left || point.y < r.top || point.x >= r.right || point.y >= r.bottom) return 0;
  POINT screen = point;
  ClientToScreen(parent, &screen);
  // Goes by rectangles alone: no WM_NCHITTEST is sent, and hidden or disabled children count too.
  // The first match in list order wins.
  for (HWND h : p->children)
    if (screenWindowBox(h).contains(screen.x, screen.y)) return h;
  return parent;
}

PLT_API UINT GetDoubleClickTime() { return static_cast<UINT>(g.doubleClickTime); }

PLT_API void SetDoubleClickTime(UINT ms) { g.doubleClickTime = ms ? ms : 500; }

PLT_API BOOL SwapMouseButton(BOOL swap) {
  BOOL old = g.swapped;
  g.swapped = swap != 0;
  return old;
}

PLT_API void GetCursorPos(LPPOINT point) {
  if (point) *point = g.pos;
}

PLT_API void SetCursorPos(int x, int y) {
  // The move is queued so that windows hear of it, and the position is also set at once so that
  // GetCursorPos sees it before that event is processed.
  pushMouse(WM_MOUSEMOVE, x, y);
  setCursorPosInternal(x, y);
}

PLT_API void ClipCursor(LPCRECT rect) {
  g.clipped = rect != nullptr;
  if (rect) {
    g.clip = Box::fromRect(*rect);
    // Pulls the pointer inside at once; no mouse move is queued for it.
    setCursorPosInternal(g.pos.x, g.pos.y);
  }
}

PLT_API void GetClipCursor(LPRECT rect) {
  if (!rect) return;
  *rect = g.clipped ? g.clip.toRect()
                    : RECT{0, 0, static_cast<int16_t>(display::screenWidth()), static_cast<int16_t>(display::screenHeight())};
}
