// Window positions: coordinates, SetWindowPos and its messages, ShowWindow, minimise and maximise.
#include <algorithm>

#include "gdi.h"
#include "user/user_internal.h"

namespace user {

namespace {

// SetWindowPos strips this bit from the WINDOWPOS it sends, so window procedures don't see it. It
// only rules out keeping the old pixels and makes the final message report a size change even when
// the client area is as large as before.
constexpr UINT kStateChanged = 0x8000;  // internal: minimised / maximised / restored, WM_SIZE is due

// The parent's children list runs from front to back: index 0 is the top of the Z order and
// push_back puts a window at the bottom.
void placeInZOrder(Window* w, HWND after) {
  Window* p = windowOf(w->parent);
  if (!p) return;
  auto& c = p->children;
  // Removed before the search, so a window told to go behind itself is not found in the list and
  // is put on top like HWND_TOP.
  c.erase(std::remove(c.begin(), c.end(), w->hwnd), c.end());
  if (after == HWND_BOTTOM) {
    c.push_back(w->hwnd);
    return;
  }
  auto it = after == HWND_TOP ? c.end() : std::find(c.begin(), c.end(), after);
  if (it == c.end()) {
    // On top, but below the topmost windows when this one is not topmost.
    auto pos = c.begin();
    // With children {T1, T2, A, B}, T1 and T2 topmost, raising the ordinary window B gives {T1,
    // T2, B, A}.
    if (!(w->exStyle & WS_EX_TOPMOST))
      while (pos != c.end() && windowOf(*pos) && (windowOf(*pos)->exStyle & WS_EX_TOPMOST)) ++pos;
    c.insert(pos, w->hwnd);
    // A top-level window that comes to the top keeps the windows it owns above it.
    if (p->hwnd == manager().desktop) {
      // Collected first and moved afterwards, because erasing inside the loop over c would
      // invalidate its iterators. With {W, A, P} and P owned by W, the result is {P, W, A};
      // several owned windows keep their order among themselves.
      std::vector<HWND> owned;
      bool topmost = (w->exStyle & WS_EX_TOPMOST) != 0;
      for (HWND h : c)
        if (h != w->hwnd && windowOf(h) && windowOf(h)->owner == w->hwnd && ((windowOf(h)->exStyle & WS_EX_TOPMOST) != 0) == topmost)
          owned.push_back(h);
      for (HWND h : owned) c.erase(std::find(c.begin(), c.end(), h));
      c.insert(std::find(c.begin(), c.end(), w->hwnd), owned.begin(), owned.end());
    }
  } else {
    // Directly below the given sibling; here neither the topmost rule nor the owned windows are
    // considered.
    c.insert(it + 1, w->hwnd);
  }
}

// Focus leaves a window that is hidden; activation moves to another top-level window.
void hiddenWindowLeaves(HWND hwnd) {
  // Called once WS_VISIBLE is already cleared. The focus may be on the window itself or anywhere
  // below it; a child hands it to its parent, a top-level window leaves no focus at all.
  HWND focus = manager().focus;
  if (focus && (focus == hwnd || IsChild(hwnd, focus))) {
    Window* w = windowOf(hwnd);
    HWND parent = w && (w->style & WS_CHILD) ? w->parent : 0;
    SetFocus(parent);
  }
  if (manager().active == hwnd) activateAnother(hwnd);
}

// Icons fill the bottom of the parent's client area from the left. With a spacing of 75 and an
// icon 32 wide, slot 0 starts at (75 - 32) / 2 = 21 and slot 1 at 96. There is no second row: the
// slots simply run on to the right until one is free.
void nextIconPosition(Window* w, int* x, int* y) {
  Window* p = windowOf(w->parent);
  int spacing = GetSystemMetrics(SM_CXICONSPACING);
  int height = p->client.bottom - p->client.top;
  int slot = 0;
  for (;;) {
    int cx = slot * spacing + (spacing - GetSystemMetrics(SM_CXICON)) / 2;
    int cy = height - GetSystemMetrics(SM_CYICONSPACING) + 4;
    bool taken = false;
    for (HWND s : p->children) {
      Window* o = windowOf(s);
      // Only an icon standing exactly on the slot occupies it, so one that was moved elsewhere
      // leaves its slot free. The window itself is skipped, or its own position could count
      // against it.
      if (o && o != w && (o->style & WS_MINIMIZE) && o->window.left == cx && o->window.top == cy) taken = true;
    }
    if (!taken) {
      *x = cx;
      *y = cy;
      return;
    }
    ++slot;
  }
}

// Owned popups are hidden while their owner is minimised and come back when it is restored; each
// is asked with WM_SHOWWINDOW (SW_PARENTCLOSING / SW_PARENTOPENING), whose default processing acts.
void tellOwnedPopups(HWND owner, bool opening) {
  // The handles are copied before anything is sent, since a window procedure may create, destroy
  // or reorder windows and so change the desktop's list.
  std::vector<HWND> owned;
  for (HWND h : desktop()->children) {
    Window* o = windowOf(h);
    // Only popups whose visibility still has to change are asked: hidden ones when opening,
    // visible ones when closing.
    if (o && o->owner == owner && (o->style & WS_POPUP) && ((o->style & WS_VISIBLE) != 0) != opening) owned.push_back(h);
  }
  for (HWND h : owned) SendMessage(h, WM_SHOWWINDOW, opening, opening ? SW_PARENTOPENING : SW_PARENTCLOSING);
}

long Area(const BoxList& list) {
  long a = 0;
  for (const Box& b : list.boxes()) a += long(b.right - b.left) * (b.bottom - b.top);
  return a;
}

// What Windows keeps on the screen when a window only moves or only changes size: a moved window's
// pixels are copied to the new place and only what was hidden before is repainted; a window sized
// with its client area staying in place (and without CS_HREDRAW / CS_VREDRAW for the changed
// direction) repaints its frame and the newly exposed part of the client. Answers false when the
// whole window must be repainted instead.
bool keepBits(HWND hwnd, const Box& oldScreen, const Box& oldClientScreen, const BoxList& oldVisible, bool moved,
              bool sized) {
  // The window already has its new geometry here, so the new boxes are read from it, while the old
  // boxes and the old visible region must have been taken by the caller before the change.
  Window* w = windowOf(hwnd);
  Box newScreen = screenWindowBox(hwnd);
  Box newClientScreen = screenClientBox(hwnd);
  if (moved && !sized) {
    // Copying needs every old pixel to have been on the screen. A window of 100 by 80 must have
    // had 8000 visible pixels; if another window or the screen edge hid some, there is nothing to
    // copy for them.
    if (Area(oldVisible) != long(oldScreen.right - oldScreen.left) * (oldScreen.bottom - oldScreen.top)) return false;
    int dx = newScreen.left - oldScreen.left, dy = newScreen.top - oldScreen.top;
    HDC dc = GetWindowDC(hwnd);  // clipped to where the window is visible now
    // Device coordinates start at the window's new corner, so the old picture lies at (-dx, -dy).
    // Moved from x = 10 to x = 30, dx is 20 and the source starts at -20.
    BitBlt(dc, 0, 0, newScreen.right - newScreen.left, newScreen.bottom - newScreen.top, dc, -dx, -dy, SRCCOPY);
    ReleaseDC(hwnd, dc);
    BoxList exposed;
    // What the window used to cover and no longer does belongs to whatever lies behind it and has
    // to be repainted there.
    exposed.add(oldScreen);
    exposed.subtract(newScreen);
    for (const Box& b : exposed.boxes()) invalidateScreen(b);
    return true;
  }
  // A change of both place and size is not handled here, and neither is a call with no geometry
  // change, such as a pure Z order change.
  if (!sized || moved) return false;
  if (newClientScreen.left != oldClientScreen.left || newClientScreen.top != oldClientScreen.top) return false;
  bool wider = (newClientScreen.right - newClientScreen.left) != (oldClientScreen.right - oldClientScreen.left);
  bool taller = (newClientScreen.bottom - newClientScreen.top) != (oldClientScreen.bottom - oldClientScreen.top);
  if ((wider && (w->cls->style & CS_HREDRAW)) || (taller && (w->cls->style & CS_VREDRAW))) return false;
  BoxList exposed;
  exposed.add(oldScreen);
  exposed.subtract(newScreen);
  for (const Box& b : exposed.boxes()) invalidateScreen(b);
  // Looked up again after the invalidation; if the window is gone there is nothing left to
  // repaint, and the answer is still true.
  if (!(w = windowOf(hwnd))) return true;
  w->framePending = true;
  BoxList fresh;
  // Only growth leaves something here. A client area going from 200 to 260 wide with the same
  // height gives one strip, x from 200 to 260 in client coordinates; a shrinking one gives none.
  fresh.add(newClientScreen);
  fresh.subtract(oldClientScreen);
  for (const Box& b : fresh.boxes()) {
    RECT r = b.offset(-newClientScreen.left, -newClientScreen.top).toRect();
    InvalidateRect(hwnd, &r, TRUE);
  }
  return true;
}

}  // namespace

namespace {

// Icon titles are written in the small sans-serif face, wrapped at the icon spacing.
constexpr UINT kIconTitleFormat = DT_CENTER | DT_WORDBREAK | DT_NOPREFIX;
HFONT newIconTitleFont() { return CreateFont(13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "MS Sans Serif"); }

}  // namespace

// The title's box under the icon: as wide as its wrapped lines (at most the icon spacing), centred
// under the icon but kept inside the parent's client area, as many lines high as fit there.
Box iconTitleBox(HWND hwnd) {
  // An empty box means "no title", which callers test with empty(). The coordinates are relative
  // to the parent's client area, like the window's own box.
  Window* w = windowOf(hwnd);
  if (!w || !isTopLevel(w) || !(w->style & WS_MINIMIZE) || !(w->style & WS_VISIBLE) || w->text.empty()) return {};
  Window* parent = windowOf(w->parent);
  if (!parent) return {};
  int spacing = GetSystemMetrics(SM_CXICONSPACING);
  HDC dc = GetDC(0);
  HFONT font = newIconTitleFont();
  HGDIOBJ old = SelectObject(dc, font);
  // Measured two pixels narrower than the spacing, which leaves a margin of one pixel on each
  // side; the margin is added back to the width below and taken off again when the text is drawn.
  RECT lines{0, 0, static_cast<int16_t>(spacing - 2), 0};
  DrawText(dc, w->text.c_str(), -1, &lines, kIconTitleFormat | DT_CALCRECT);
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  // The font has to be out of the device context before it is deleted.
  SelectObject(dc, old);
  DeleteObject(font);
  ReleaseDC(0, dc);
  int width = std::min(spacing, lines.right + 2);
  int areaWidth = parent->client.right - parent->client.left, areaHeight = parent->client.bottom - parent->client.top;
  // An icon from 0 to 32 with a title 60 wide would start at (0 + 32 - 60) / 2 = -14 and is moved
  // to 0. The inner max keeps the upper limit from falling below the lower one, which std::clamp
  // requires.
  int left = std::clamp((w->window.left + w->window.right - width) / 2, 0, std::max(0, areaWidth - width));
  int top = w->window.bottom + 1;
  int lineHeight = std::max<int>(1, metrics.tmHeight);
  // Rounded down to whole lines so that no line is cut through: with 38 pixels left and lines of
  // 13, room is 26. At least one line is kept even where none fits.
  int room = std::max(lineHeight, (areaHeight - top) / lineHeight * lineHeight);
  return {left, top, left + width, top + std::min<int>(lines.bottom, room)};
}

// The box is worked out from the window's present state, so a change of style, place or text needs
// a call before it, for the old title, and one after it, for the new one.
void invalidateIconTitle(HWND hwnd) {
  Box b = iconTitleBox(hwnd);
  if (b.empty()) return;
  RECT r = b.toRect();
  InvalidateRect(manager().desktop, &r, TRUE);
}

// The titles under minimised windows, drawn on the desktop (which clips its children away).
void paintIconTitles(HDC dc) {
  HFONT font = newIconTitleFont();
  HGDIOBJ oldFont = SelectObject(dc, font);
  for (HWND h : desktop()->children) {
    Box b = iconTitleBox(h);
    if (b.empty()) continue;
    // Needs no null check: a box that is not empty proves that the handle names a window.
    Window* w = windowOf(h);
    RECT r = b.toRect();
    if (w->active) FillRect(dc, &r, PltSysColorBrush(COLOR_ACTIVECAPTION));
    // Transparent, so that the text does not paint its own background over the caption colour
    // filled in for the active icon.
    int mode = SetBkMode(dc, TRANSPARENT);
    COLORREF old = SetTextColor(dc, GetSysColor(w->active ? COLOR_CAPTIONTEXT : COLOR_WINDOWTEXT));
    RECT text{static_cast<int16_t>(r.left + 1), r.top, static_cast<int16_t>(r.right - 1), r.bottom};
    DrawText(dc, w->text.c_str(), -1, &text, kIconTitleFormat);
    SetTextColor(dc, old);
    SetBkMode(dc, mode);
  }
  SelectObject(dc, oldFont);
  DeleteObject(font);
}

// Each client box is stored relative to the client area of the window's parent, so the screen
// position is the sum along the chain up to the desktop, which itself is not added. A child client
// at (10, 20) in a top-level client at (104, 122) gives (114, 142). An unknown handle gives (0,
// 0).
POINT clientOrigin(HWND hwnd) {
  POINT pt{0, 0};
  for (Window* w = windowOf(hwnd); w && w->hwnd != manager().desktop; w = windowOf(w->parent)) {
    pt.x = static_cast<int16_t>(pt.x + w->client.left);
    pt.y = static_cast<int16_t>(pt.y + w->client.top);
  }
  return pt;
}

POINT windowOrigin(HWND hwnd) {
  Window* w = windowOf(hwnd);
  if (!w) return POINT{0, 0};
  POINT parent = clientOrigin(w->parent);
  return POINT{static_cast<int16_t>(parent.x + w->window.left), static_cast<int16_t>(parent.y + w->window.top)};
}

// The window box, like the client box, is relative to the parent's client area, so the offset is
// the parent's origin and not the window's own.
Box screenWindowBox(HWND hwnd) {
  Window* w = windowOf(hwnd);
  if (!w) return {};
  POINT o = clientOrigin(w->parent);
  return w->window.offset(o.x, o.y);
}

Box screenClientBox(HWND hwnd) {
  Window* w = windowOf(hwnd);
  if (!w) return {};
  POINT o = clientOrigin(w->parent);
  return w->client.offset(o.x, o.y);
}

// Every window up the chain must have WS_VISIBLE, the desktop included, and the chain must reach
// the desktop; one that ends earlier counts as not visible.
bool isReallyVisible(HWND hwnd) {
  for (Window* w = windowOf(hwnd); w; w = windowOf(w->parent)) {
    if (!(w->style & WS_VISIBLE)) return false;
    // A minimised window shows its icon alone: its children are not seen.
    if (w->hwnd != hwnd && (w->style & WS_MINIMIZE)) return false;
    if (w->hwnd == manager().desktop) return true;
  }
  return false;
}

void minimizeWindow(HWND hwnd, bool activate) {
  Window* w = windowOf(hwnd);
  if (!w || (w->style & WS_MINIMIZE)) return;
  // A maximised window's current box is not the one to come back to, so the normal box saved
  // earlier is kept.
  if (!(w->style & WS_MAXIMIZE)) w->normal = w->window;
  int x = 0, y = 0;
  nextIconPosition(w, &x, &y);
  w->style = (w->style & ~WS_MAXIMIZE) | WS_MINIMIZE;
  bool wasVisible = (w->style & WS_VISIBLE) != 0;
  if (!wasVisible) SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
  // The handler of WM_SHOWWINDOW may have destroyed the window.
  if (!windowOf(hwnd)) return;
  UINT flags = SWP_FRAMECHANGED | SWP_SHOWWINDOW | kStateChanged | (activate ? 0 : SWP_NOACTIVATE);
  SetWindowPos(hwnd, HWND_TOP, x, y, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), flags);
  // An icon made without activation must not stay the active window. The focus then leaves it and
  // its children in either case, because a minimised window's children are not seen.
  if (!activate && manager().active == hwnd) activateAnother(hwnd);
  if (manager().focus && (manager().focus == hwnd || IsChild(hwnd, manager().focus))) SetFocus(0);
  tellOwnedPopups(hwnd, false);
}

void maximizeWindow(HWND hwnd, bool activate) {
  Window* w = windowOf(hwnd);
  if (!w) return;
  // Saved only from the normal state; otherwise the icon's box or the maximised box would replace
  // the one restoreWindow needs.
  if (!(w->style & (WS_MINIMIZE | WS_MAXIMIZE))) w->normal = w->window;
  MINMAXINFO mmi;
  getMinMaxInfo(hwnd, &mmi);
  if (!(w = windowOf(hwnd))) return;
  // Must come before WS_MINIMIZE is cleared: without that bit iconTitleBox answers with an empty
  // box and the old title would stay on the desktop.
  invalidateIconTitle(hwnd);
  w->style = (w->style & ~WS_MINIMIZE) | WS_MAXIMIZE;
  if (!(w->style & WS_VISIBLE)) SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
  if (!windowOf(hwnd)) return;
  UINT flags = SWP_FRAMECHANGED | SWP_SHOWWINDOW | kStateChanged | (activate ? 0 : SWP_NOACTIVATE);
  SetWindowPos(hwnd, HWND_TOP, mmi.ptMaxPosition.x, mmi.ptMaxPosition.y, mmi.ptMaxSize.x, mmi.ptMaxSize.y, flags);
}

void restoreWindow(HWND hwnd, bool activate) {
  Window* w = windowOf(hwnd);
  if (!w) return;
  bool wasIconic = (w->style & WS_MINIMIZE) != 0;
  // Copied now, because the messages sent below can change or destroy the window.
  Box n = w->normal;
  invalidateIconTitle(hwnd);
  w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
  if (!(w->style & WS_VISIBLE)) SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
  if (!windowOf(hwnd)) return;
  UINT flags = SWP_FRAMECHANGED | SWP_SHOWWINDOW | kStateChanged | (activate ? 0 : SWP_NOACTIVATE);
  SetWindowPos(hwnd, HWND_TOP, n.left, n.top, n.right - n.left, n.bottom - n.top, flags);
  if (wasIconic && windowOf(hwnd)) tellOwnedPopups(hwnd, true);
}

}  // namespace user

using namespace user;

PLT_API void GetWindowRect(HWND hwnd, LPRECT rect) {
  if (rect) *rect = windowOf(hwnd) ? screenWindowBox(hwnd).toRect() : RECT{0, 0, 0, 0};
}

PLT_API void GetClientRect(HWND hwnd, LPRECT rect) {
  if (!rect) return;
  Window* w = windowOf(hwnd);
  *rect = w ? RECT{0, 0, static_cast<int16_t>(w->client.right - w->client.left),
                   static_cast<int16_t>(w->client.bottom - w->client.top)}
            : RECT{0, 0, 0, 0};
}

PLT_API void ClientToScreen(HWND hwnd, LPPOINT point) {
  if (!point || !windowOf(hwnd)) return;
  POINT o = clientOrigin(hwnd);
  point->x = static_cast<int16_t>(point->x + o.x);
  point->y = static_cast<int16_t>(point->y + o.y);
}

PLT_API void ScreenToClient(HWND hwnd, LPPOINT point) {
  if (!point || !windowOf(hwnd)) return;
  POINT o = clientOrigin(hwnd);
  point->x = static_cast<int16_t>(point->x - o.x);
  point->y = static_cast<int16_t>(point->y - o.y);
}

// A handle of 0 stands for the screen. With origins (100, 50) and (30, 20), the point (5, 5)
// becomes (75, 35).
PLT_API void MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
  if (!points) return;
  POINT a = from ? clientOrigin(from) : POINT{0, 0};
  POINT b = to ? clientOrigin(to) : POINT{0, 0};
  for (UINT i = 0; i < count; ++i) {
    points[i].x = static_cast<int16_t>(points[i].x + a.x - b.x);
    points[i].y = static_cast<int16_t>(points[i].y + a.y - b.y);
  }
}

// Grows a client rectangle to the window rectangle around it. With frame widths of 4, a caption
// metric of 20 and a menu of 18, {0, 0, 200, 100} becomes {-4, -41, 204, 104}, the top being 0 - 4
// - 19 - 18.
PLT_API void AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle) {
  if (!rect) return;
  if (!(style & (WS_CHILD | WS_POPUP))) style |= WS_CAPTION;
  int cx = 0, cy = 0;
  frameWidths(style, exStyle, &cx, &cy);
  rect->left = static_cast<int16_t>(rect->left - cx);
  rect->right = static_cast<int16_t>(rect->right + cx);
  rect->top = static_cast<int16_t>(rect->top - cy);
  rect->bottom = static_cast<int16_t>(rect->bottom + cy);
  // WS_CAPTION consists of two bits, WS_BORDER and WS_DLGFRAME, so both must be compared; a plain
  // bit test would also take a window with only a border for one with a caption.
  if ((style & WS_CAPTION) == WS_CAPTION) rect->top = static_cast<int16_t>(rect->top - (GetSystemMetrics(SM_CYCAPTION) - 1));
  if (menu) rect->top = static_cast<int16_t>(rect->top - GetSystemMetrics(SM_CYMENU));
}

PLT_API void AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) { AdjustWindowRectEx(rect, style, menu, 0); }

PLT_API BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  Window* w = windowOf(hwnd);
  if (!w || hwnd == manager().desktop) return FALSE;
  bool visible = (w->style & WS_VISIBLE) != 0;
  // After this, a show or hide flag that is still set means a real change of visibility, which the
  // tests further down rely on.
  if (visible) flags &= ~SWP_SHOWWINDOW;
  else flags &= ~SWP_HIDEWINDOW;
  // A child is never activated here; the request is remembered before SWP_NOACTIVATE is forced on
  // and is answered with WM_CHILDACTIVATE at the end.
  bool childActivates = (w->style & WS_CHILD) && !(flags & SWP_NOACTIVATE);
  if (w->style & WS_CHILD) flags |= SWP_NOACTIVATE;
  WINDOWPOS wp{hwnd, insertAfter, static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(cx),
               static_cast<int16_t>(cy), static_cast<UINT>(flags & 0x7FFF)};
  // For a part that is not to change, the current values are filled in, so the handler sees real
  // geometry and the comparison below finds no difference.
  if (flags & SWP_NOMOVE) {
    wp.x = static_cast<int16_t>(w->window.left);
    wp.y = static_cast<int16_t>(w->window.top);
  }
  if (flags & SWP_NOSIZE) {
    wp.cx = static_cast<int16_t>(w->window.right - w->window.left);
    wp.cy = static_cast<int16_t>(w->window.bottom - w->window.top);
  }
  // The handler may rewrite the position, the size and hwndInsertAfter; the values it leaves in wp
  // are the ones applied.
  SendMessage(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
  if (!(w = windowOf(hwnd))) return FALSE;
  // Everything old is recorded before the new geometry is stored, since it can't be recovered
  // afterwards and keepBits depends on it.
  Box oldScreen = screenWindowBox(hwnd);
  Box oldClientScreen = screenClientBox(hwnd);
  invalidateIconTitle(hwnd);  // the title under an icon goes where the icon goes
  BoxList oldVisible = visibleRegion(hwnd, false);
  Box oldWindow = w->window, oldClient = w->client;
  Box newWindow{wp.x, wp.y, wp.x + std::max<int>(0, wp.cx), wp.y + std::max<int>(0, wp.cy)};
  bool moved = newWindow.left != oldWindow.left || newWindow.top != oldWindow.top;
  bool sized = (newWindow.right - newWindow.left) != (oldWindow.right - oldWindow.left) ||
               (newWindow.bottom - newWindow.top) != (oldWindow.bottom - oldWindow.top);
  // WM_NCCALCSIZE receives the new window box in rgrc[0] and leaves the new client box there.
  // SWP_FRAMECHANGED asks for it even at an unchanged size, as the frame parts may differ. The new
  // boxes are stored only after the message.
  if (sized || (flags & SWP_FRAMECHANGED)) {
    NCCALCSIZE_PARAMS nc{};
    nc.rgrc[0] = newWindow.toRect();
    nc.rgrc[1] = oldWindow.toRect();
    nc.rgrc[2] = oldClient.toRect();
    nc.lppos = &wp;
    SendMessage(hwnd, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&nc));
    if (!(w = windowOf(hwnd))) return FALSE;
    w->window = newWindow;
    w->client = Box::fromRect(nc.rgrc[0]);
  } else if (moved) {
    w->window = newWindow;
    w->client = oldClient.offset(newWindow.left - oldWindow.left, newWindow.top - oldWindow.top);
  }
  bool zChanged = false;
  if (!(flags & SWP_NOZORDER)) {
    Window* p = windowOf(w->parent);
    std::vector<HWND> before = p ? p->children : std::vector<HWND>();
    placeInZOrder(w, wp.hwndInsertAfter);
    zChanged = p && before != p->children;
  }
  if (flags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
  if (flags & SWP_HIDEWINDOW) w->style &= ~WS_VISIBLE;
  bool changed = moved || sized || zChanged || (flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW | SWP_FRAMECHANGED));
  // Comes after place, order and visibility are all settled and before anything is drawn, so that
  // device contexts use the new areas.
  if (changed) refreshDCAreas();
  bool clientMoved = w->client.left != oldClient.left || w->client.top != oldClient.top;
  bool clientSized = (w->client.right - w->client.left) != (oldClient.right - oldClient.left) ||
                     (w->client.bottom - w->client.top) != (oldClient.bottom - oldClient.top);

  if (flags & SWP_HIDEWINDOW) hiddenWindowLeaves(hwnd);
  if (!(flags & SWP_NOACTIVATE) && isTopLevel(windowOf(hwnd)) && isReallyVisible(hwnd) && manager().active != hwnd)
    activate(hwnd, false);
  if (!(w = windowOf(hwnd))) return TRUE;

  // Old pixels are worth keeping only if the window was visible before, still is, and neither its
  // order, its frame nor its state changed.
  bool plain = visible && !zChanged && isReallyVisible(hwnd) &&
               !(flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW | SWP_FRAMECHANGED | SWP_NOCOPYBITS | kStateChanged));
  if (changed && !(flags & SWP_NOREDRAW)) {
    if (!(plain && keepBits(hwnd, oldScreen, oldClientScreen, oldVisible, moved, sized))) {
      // The old place is repainted only if the window could be seen there; the new place is then
      // repainted in full.
      if (visible) invalidateScreen(oldScreen);
      if (isReallyVisible(hwnd)) invalidateWholeWindow(hwnd);
    }
    if (isReallyVisible(hwnd)) eraseNow(hwnd);
  } else if (flags & SWP_FRAMECHANGED) {
    // Reached when SWP_NOREDRAW suppresses painting: the frame is only marked as due.
    w->framePending = true;
  }
  if (!windowOf(hwnd)) return TRUE;
  invalidateIconTitle(hwnd);
  // The flags reported are derived from what really happened to the client area. After a pure
  // move, SWP_NOSIZE is set and SWP_NOMOVE is clear, whatever the caller passed.
  UINT done = wp.flags & ~(SWP_NOMOVE | SWP_NOSIZE);
  if (!clientMoved) done |= SWP_NOMOVE;
  if (!clientSized && !(flags & kStateChanged)) done |= SWP_NOSIZE;
  // Read from the window again, because activation and erasing above run code that may have moved
  // it once more.
  WINDOWPOS after{hwnd, wp.hwndInsertAfter, static_cast<int16_t>(windowOf(hwnd)->window.left),
                  static_cast<int16_t>(windowOf(hwnd)->window.top),
                  static_cast<int16_t>(windowOf(hwnd)->window.right - windowOf(hwnd)->window.left),
                  static_cast<int16_t>(windowOf(hwnd)->window.bottom - windowOf(hwnd)->window.top), done};
  SendMessage(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&after));
  if (childActivates && windowOf(hwnd)) SendMessage(hwnd, WM_CHILDACTIVATE, 0, 0);
  return TRUE;
}

PLT_API BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  return SetWindowPos(hwnd, 0, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// Without SWP_NOACTIVATE, so a visible top-level window is activated as well as raised.
PLT_API BOOL BringWindowToTop(HWND hwnd) {
  return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// The result is the visibility before the call, not success, so it is taken before any message is
// sent.
PLT_API BOOL ShowWindow(HWND hwnd, int command) {
  Window* w = windowOf(hwnd);
  if (!w) return FALSE;
  BOOL wasVisible = (w->style & WS_VISIBLE) != 0;
  bool child = (w->style & WS_CHILD) != 0;
  switch (command) {
    case SW_HIDE:
      if (!wasVisible) return FALSE;
      SendMessage(hwnd, WM_SHOWWINDOW, FALSE, 0);
      SetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      return wasVisible;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
      minimizeWindow(hwnd, command == SW_SHOWMINIMIZED && !child);
      // minimizeWindow returns at once for a window that is already an icon; this still moves the
      // activation away from it.
      if (command == SW_MINIMIZE && manager().active == hwnd) activateAnother(hwnd);
      return wasVisible;
    case SW_SHOWMAXIMIZED:
      maximizeWindow(hwnd, !child);
      return wasVisible;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
      // A window in neither state has nothing to restore and is shown like any other below.
      if (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) {
        restoreWindow(hwnd, !child);
        return wasVisible;
      }
      break;
    default:
      break;
  }
  bool activate = !child && (command == SW_SHOW || command == SW_SHOWNORMAL || command == SW_RESTORE);
  if (!wasVisible) {
    SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
    if (!windowOf(hwnd)) return FALSE;
  }
  UINT flags = SWP_NOMOVE | SWP_NOSIZE | (wasVisible ? 0 : SWP_SHOWWINDOW) | (activate ? 0 : SWP_NOACTIVATE);
  // A visible window that is not to be activated also keeps its place in the Z order; one that is
  // only now appearing goes to the top even without activation.
  if (wasVisible && !activate) flags |= SWP_NOZORDER;
  SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, flags);
  return wasVisible;
}
