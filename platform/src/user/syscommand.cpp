// System commands of the default procedure: moving and sizing with the mouse (modal tracking as
// Windows does it), minimise, maximise, restore, close, window scroll-bar clicks; and the window
// scroll-bar state.
#include <algorithm>

#include "display/display.h"
#include "gdi.h"
#include "user/user_internal.h"

namespace user {

namespace {

// Turns system commands into window changes and keeps the window scroll bars' range and position.
// sysCommand is the entry: it hands moves and sizes to moveOrSize, scroll-bar clicks to
// scrollClick, menu commands to the hook stored here, and the rest to ShowWindow or WM_CLOSE. Both
// mouse gestures run inside trackMouse, a nested message loop that holds its caller until the
// gesture ends, so the window is looked up again afterwards. The scroll functions work on the
// Window record, or by message on a scroll-bar control when the bar is SB_CTL.
PLTMENUCOMMAND g_menuCommand = nullptr;

// Runs the mouse until the left button is released, calling onMove with each cursor position.
// When the headless display has no more input the gesture ends where the cursor is.
template <typename F>
POINT trackMouse(HWND hwnd, F onMove) {
  SetCapture(hwnd);
  POINT last = cursorPos();
  for (;;) {
    MSG m;
    // Mouse messages are taken out without being dispatched, so the gesture consumes them;
    // keyboard and other messages stay queued for the normal loop.
    if (!PeekMessage(&m, 0, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
      // On a real display an empty queue means waiting for more input, unless the window has been
      // destroyed in the meantime.
      if (display::isHeadless() || !windowOf(hwnd)) break;
      display::present();
      display::Wait(50);
      continue;
    }
    last = m.pt;
    // The release point goes to onMove as well, so the final position counts even when no move
    // message came before it.
    if (m.message == WM_MOUSEMOVE || m.message == WM_LBUTTONUP) onMove(m.pt);
    if (m.message == WM_LBUTTONUP) break;
  }
  // Another window may have taken the capture during the gesture; it is then left alone.
  if (GetCapture() == hwnd) ReleaseCapture();
  return last;
}

// The tracking outline of a move or a size, inverted on the screen so that drawing it twice erases it.
void invertOutline(HWND hwnd, const Box& box) {
  Window* w = windowOf(hwnd);
  if (!w || box.empty()) return;
  // The box is in the parent's client coordinates, like Window::window, and the screen DC needs
  // screen ones.
  POINT o = clientOrigin(w->parent);
  Box b = box.offset(o.x, o.y);
  int t = GetSystemMetrics(SM_CXFRAME);
  HDC dc = GetDC(0);
  PatBlt(dc, b.left, b.top, b.right - b.left, t, DSTINVERT);
  PatBlt(dc, b.left, b.bottom - t, b.right - b.left, t, DSTINVERT);
  // The side bars leave out the corners, which the top and bottom bars have already inverted; a
  // second inversion would erase them. A box 60 high with t = 4 gets side bars 52 high, starting 4
  // below its top.
  PatBlt(dc, b.left, b.top + t, t, b.bottom - b.top - 2 * t, DSTINVERT);
  PatBlt(dc, b.right - t, b.top + t, t, b.bottom - b.top - 2 * t, DSTINVERT);
  ReleaseDC(0, dc);
}

// Drags an outline while the window itself stays put, then places the window once with
// SetWindowPos. Maximised windows are neither moved nor sized.
void moveOrSize(HWND hwnd, WPARAM command, LPARAM lParam) {
  Window* w = windowOf(hwnd);
  if (!w || (w->style & WS_MAXIMIZE)) return;
  // The words are read as signed, since screen coordinates can be negative: 0xFFFB becomes -5.
  POINT start{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
  if (!lParam) start = cursorPos();
  Box from = w->window;
  MINMAXINFO mmi;
  getMinMaxInfo(hwnd, &mmi);
  // The low four bits of the command carry the edge, so they are masked off before comparing:
  // 0xF008 is SC_SIZE with edge 8.
  bool sizing = (command & 0xFFF0) == SC_SIZE;
  int edge = static_cast<int>(command & 0x000F);  // 1 left 2 right 3 top 4 top-left 5 top-right 6 bottom 7 bottom-left 8 bottom-right
  Box target = from;
  invertOutline(hwnd, target);
  trackMouse(hwnd, [&](POINT p) {
    int dx = p.x - start.x, dy = p.y - start.y;
    invertOutline(hwnd, target);
    // Each step starts again from the original box and the total distance, so limits applied at
    // one position leave no error behind when the cursor comes back.
    target = from;
    if (!sizing) {
      target = from.offset(dx, dy);
      invertOutline(hwnd, target);
      return;
    }
    if (edge == 1 || edge == 4 || edge == 7) target.left += dx;
    if (edge == 2 || edge == 5 || edge == 8) target.right += dx;
    if (edge == 3 || edge == 4 || edge == 5) target.top += dy;
    if (edge >= 6) target.bottom += dy;
    int width = std::clamp(target.right - target.left, static_cast<int>(mmi.ptMinTrackSize.x), static_cast<int>(mmi.ptMaxTrackSize.x));
    int height = std::clamp(target.bottom - target.top, static_cast<int>(mmi.ptMinTrackSize.y), static_cast<int>(mmi.ptMaxTrackSize.y));
    // The edge opposite the dragged one stays fixed when the size is limited. With left 100, right
    // 300 and a minimum width of 100, dragging the left edge by 150 gives width 50, raised to 100,
    // so left becomes 200.
    if (edge == 1 || edge == 4 || edge == 7) target.left = target.right - width;
    else target.right = target.left + width;
    if (edge == 3 || edge == 4 || edge == 5) target.top = target.bottom - height;
    else target.bottom = target.top + height;
    invertOutline(hwnd, target);
  });
  // The outline is on the screen an odd number of times inverted at this point; one more inversion
  // removes it.
  invertOutline(hwnd, target);
  if (!windowOf(hwnd)) return;
  // A press and release without a net change sends no SetWindowPos and so causes no move or size
  // messages.
  if (target.left == from.left && target.top == from.top && target.right == from.right && target.bottom == from.bottom) return;
  SetWindowPos(hwnd, 0, target.left, target.top, target.right - target.left, target.bottom - target.top,
               SWP_NOZORDER | SWP_NOACTIVATE | (sizing ? 0 : SWP_NOSIZE));
}

// Sends the scroll messages of one click, ending with SB_ENDSCROLL if the window still exists. The
// stored position is not changed here; that is left to the window's procedure, through
// SetScrollPos.
void scrollClick(HWND hwnd, bool vertical, LPARAM lParam) {
  POINT pt{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
  int part = scrollBarPart(hwnd, vertical, pt);
  if (part < 0) return;
  UINT message = vertical ? WM_VSCROLL : WM_HSCROLL;
  if (part == SB_THUMBPOSITION) {
    // Dragging the thumb: SB_THUMBTRACK while it moves, SB_THUMBPOSITION where it is released.
    int bar = vertical ? 1 : 0;
    int pos = windowOf(hwnd)->scrollPos[bar];
    trackMouse(hwnd, [&](POINT p) {
      int now = scrollPosAt(hwnd, vertical, p);
      // Moves that leave the thumb on the same position send nothing.
      if (now == pos || !windowOf(hwnd)) return;
      pos = now;
      // This is the 16-bit message layout: the code in wParam, the position in the low word of
      // lParam, and 0 in the high word because no control is involved.
      SendMessage(hwnd, message, SB_THUMBTRACK, MAKELPARAM(pos, 0));
    });
    if (windowOf(hwnd)) SendMessage(hwnd, message, SB_THUMBPOSITION, MAKELPARAM(pos, 0));
  } else {
    Window* w = windowOf(hwnd);
    int bar = vertical ? 1 : 0;
    SendMessage(hwnd, message, static_cast<WPARAM>(part), MAKELPARAM(w->scrollPos[bar], 0));
    // The empty callback just holds the gesture open until the button is up, so that SB_ENDSCROLL
    // comes after the release.
    trackMouse(hwnd, [](POINT) {});
  }
  if (windowOf(hwnd)) SendMessage(hwnd, message, SB_ENDSCROLL, 0);
}

// Rejects SB_CTL and SB_BOTH as well as dead windows, so a non-null result means bar can index the
// two-element scroll arrays.
Window* barOwner(HWND hwnd, int bar) {
  Window* w = windowOf(hwnd);
  return (w && (bar == SB_HORZ || bar == SB_VERT)) ? w : nullptr;
}

}  // namespace

LRESULT sysCommand(HWND hwnd, WPARAM command, LPARAM lParam) {
  switch (command & 0xFFF0) {
    case SC_MOVE:
    case SC_SIZE: moveOrSize(hwnd, command, lParam); return 0;
    case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); return 0;
    case SC_MAXIMIZE: ShowWindow(hwnd, SW_SHOWMAXIMIZED); return 0;
    case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); return 0;
    case SC_CLOSE: SendMessage(hwnd, WM_CLOSE, 0, 0); return 0;
    case SC_VSCROLL: scrollClick(hwnd, true, lParam); return 0;
    case SC_HSCROLL: scrollClick(hwnd, false, lParam); return 0;
    case SC_MOUSEMENU:
    case SC_KEYMENU:
      // The hook receives the command unmasked, low bits included. With no hook set, menu commands
      // do nothing.
      if (g_menuCommand) g_menuCommand(hwnd, command, lParam);
      return 0;
    default: return 0;
  }
}

}  // namespace user

using namespace user;

PLT_API void PltSetMenuCommandHook(PLTMENUCOMMAND hook) { g_menuCommand = hook; }

PLT_API int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
  if (bar == SB_CTL) return static_cast<int>(SendMessage(hwnd, SBM_SETPOS, static_cast<WPARAM>(pos), redraw));
  Window* w = barOwner(hwnd, bar);
  if (!w) return 0;
  int old = w->scrollPos[bar];
  // The range may be given backwards, and std::clamp needs its lower bound first. In a range of 10
  // to 0, position 15 is stored as 10.
  w->scrollPos[bar] = std::clamp(pos, std::min(w->scrollMin[bar], w->scrollMax[bar]), std::max(w->scrollMin[bar], w->scrollMax[bar]));
  if (redraw && isReallyVisible(hwnd)) paintFrame(hwnd);
  return old;
}

PLT_API int GetScrollPos(HWND hwnd, int bar) {
  if (bar == SB_CTL) return static_cast<int>(SendMessage(hwnd, SBM_GETPOS, 0, 0));
  Window* w = barOwner(hwnd, bar);
  return w ? w->scrollPos[bar] : 0;
}

PLT_API void SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw) {
  if (bar == SB_CTL) {
    SendMessage(hwnd, SBM_SETRANGE, static_cast<WPARAM>(minPos), maxPos);
    return;
  }
  Window* w = barOwner(hwnd, bar);
  if (!w) return;
  w->scrollMin[bar] = minPos;
  w->scrollMax[bar] = maxPos;
  // A position outside the new range is pulled to its nearer end: 80 becomes 50 when the range
  // shrinks to 0..50.
  w->scrollPos[bar] = std::clamp(w->scrollPos[bar], std::min(minPos, maxPos), std::max(minPos, maxPos));
  DWORD flag = bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
  // Equal ends mean there is nothing to scroll, so the bar is hidden; differing ends bring it
  // back.
  bool shown = (w->style & flag) != 0, wanted = minPos != maxPos;
  if (shown != wanted) {
    ShowScrollBar(hwnd, bar, wanted);
    // ShowScrollBar has the frame worked out again, so no separate paint follows, and this happens
    // whatever redraw says.
    return;
  }
  if (redraw && isReallyVisible(hwnd)) paintFrame(hwnd);
}

PLT_API void GetScrollRange(HWND hwnd, int bar, LPINT minPos, LPINT maxPos) {
  // Both ends read as 0 for a dead window or an unknown bar.
  int range[2] = {0, 0};
  if (bar == SB_CTL) {
    SendMessage(hwnd, SBM_GETRANGE, 0, reinterpret_cast<LPARAM>(range));
  } else if (Window* w = barOwner(hwnd, bar)) {
    range[0] = w->scrollMin[bar];
    range[1] = w->scrollMax[bar];
  }
  if (minPos) *minPos = range[0];
  if (maxPos) *maxPos = range[1];
}

PLT_API void ShowScrollBar(HWND hwnd, int bar, BOOL show) {
  Window* w = windowOf(hwnd);
  if (!w || bar == SB_CTL) {
    // For SB_CTL the handle is the control itself, which is shown or hidden as a whole window.
    if (w) ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE);
    return;
  }
  DWORD flags = bar == SB_BOTH ? (WS_HSCROLL | WS_VSCROLL) : bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
  DWORD style = show ? (w->style | flags) : (w->style & ~flags);
  if (style == w->style) return;
  w->style = style;
  // SWP_FRAMECHANGED makes the client area be recalculated, because a bar takes its room from it.
  SetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}
