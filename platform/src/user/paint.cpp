// Update regions, WM_PAINT and WM_NCPAINT scheduling, display DCs of windows, scrolling.
#include <algorithm>
#include <map>

#include "display/display.h"
#include "gdi.h"
#include "gdi/display_dc.h"
#include "user/user_internal.h"

namespace user {

namespace {

// What a display DC covers: its visible area is worked out again whenever windows move, appear, go
// or change places (RefreshDCAreas), as Windows does for the DCs that are out, so that drawing
// after a child window appeared does not land on the child.
enum class DCArea {
  kScreen,        // GetDC(0): the whole screen, over every window
  kClient,        // the window's client area less what covers it
  kParentClient,  // a CS_PARENTDC child: its parent's visible client area
  kWindow,        // GetWindowDC: the whole window
  kPaint,         // BeginPaint and erasing: the client area within the painted part
};

struct DCUse {
  HWND hwnd = 0;
  bool kept = false;  // a CS_OWNDC or CS_CLASSDC DC, which ReleaseDC does not destroy
  DCArea area = DCArea::kClient;
  BoxList painted;    // kPaint: the part being painted, in client coordinates
};
std::map<HDC, DCUse> g_dcs;

std::vector<RECT> Rects(const BoxList& list) { return list.toRects(); }

// Marks every part of hwnd and its descendants that lies under box (screen coordinates) invalid.
void InvalidateArea(HWND hwnd, const Box& box, bool erase) {
  Window* w = WindowOf(hwnd);
  if (!w || !(w->style & WS_VISIBLE)) return;
  Box wb = ScreenWindowBox(hwnd).intersect(box);
  if (wb.empty()) return;
  Box cb = ScreenClientBox(hwnd);
  Box inClient = cb.intersect(box);
  if (wb.left < cb.left || wb.top < cb.top || wb.right > cb.right || wb.bottom > cb.bottom) w->framePending = true;
  if (inClient.empty()) return;
  w->update.add(inClient.offset(-cb.left, -cb.top));
  if (erase) w->erasePending = true;
  std::vector<HWND> children = w->children;
  for (HWND c : children) InvalidateArea(c, inClient, erase);
}

// The visible part of the window's update region, in screen coordinates.
BoxList VisibleUpdate(HWND hwnd, const BoxList& update) {
  BoxList screen = update;
  POINT o = ClientOrigin(hwnd);
  screen.offset(o.x, o.y);
  BoxList visible = VisibleRegion(hwnd, true);
  BoxList area;
  for (const Box& b : screen.boxes())
    for (const Box& v : visible.boxes()) area.add(b.intersect(v));
  return area;
}

// The visible area of a DC's use now, in screen coordinates.
BoxList VisibleArea(const DCUse& use) {
  switch (use.area) {
    case DCArea::kScreen: {
      BoxList all;
      all.add(Desktop()->window);
      return all;
    }
    case DCArea::kParentClient: {
      HWND parent = WindowOf(use.hwnd)->parent;
      BoxList visible = VisibleRegion(parent, true);
      visible.intersect(ScreenClientBox(parent));
      return visible;
    }
    case DCArea::kWindow: return VisibleRegion(use.hwnd, false);
    case DCArea::kPaint: return VisibleUpdate(use.hwnd, use.painted);
    case DCArea::kClient: break;
  }
  return VisibleRegion(use.hwnd, true);
}

// The screen point of the DC's device origin.
POINT OriginOf(const DCUse& use) {
  if (use.area == DCArea::kScreen) return POINT{0, 0};
  return use.area == DCArea::kWindow ? WindowOrigin(use.hwnd) : ClientOrigin(use.hwnd);
}

HDC MakeDC(DCUse use) {
  Window* w = WindowOf(use.hwnd);
  POINT origin = OriginOf(use);
  std::vector<RECT> rects = Rects(VisibleArea(use));
  bool client = use.area != DCArea::kWindow;
  HDC* kept = nullptr;
  if (w && client && (w->cls->style & CS_OWNDC)) kept = &w->ownDC;
  else if (w && client && (w->cls->style & CS_CLASSDC)) kept = &w->cls->classDC;
  if (kept) {
    if (!*kept) *kept = GdiCreateDisplayDC(origin.x, origin.y, rects.data(), static_cast<int>(rects.size()));
    else GdiSetDisplayDCArea(*kept, origin.x, origin.y, rects.data(), static_cast<int>(rects.size()));
    use.kept = true;
    if (*kept) g_dcs[*kept] = std::move(use);
    return *kept;
  }
  HDC dc = GdiCreateDisplayDC(origin.x, origin.y, rects.data(), static_cast<int>(rects.size()));
  if (dc) g_dcs[dc] = std::move(use);
  return dc;
}

void SubtractSiblingsAbove(BoxList& region, HWND hwnd) {
  Window* w = WindowOf(hwnd);
  Window* p = w ? WindowOf(w->parent) : nullptr;
  if (!p) return;
  bool clip = IsTopLevel(w) || (w->style & WS_CLIPSIBLINGS);
  if (!clip) return;
  // Siblings lie in the parent's client coordinates: one origin places them all on the screen.
  POINT origin = ClientOrigin(w->parent);
  for (HWND s : p->children) {
    if (s == hwnd || region.empty()) break;
    Window* o = WindowOf(s);
    if (o && (o->style & WS_VISIBLE)) region.subtract(o->window.offset(origin.x, origin.y));
  }
}

// Sends WM_NCPAINT for a pending frame; false when the window went away meanwhile.
bool PaintPendingFrame(HWND hwnd) {
  Window* w = WindowOf(hwnd);
  if (!w) return false;
  if (w->framePending) {
    w->framePending = false;
    SendMessage(hwnd, WM_NCPAINT, 1, 0);
  }
  return WindowOf(hwnd) != nullptr;
}

}  // namespace

bool ShowsClassIcon(const Window* w) { return (w->style & WS_MINIMIZE) && w->cls->hIcon; }

BoxList VisibleRegion(HWND hwnd, bool client) {
  BoxList region;
  Window* w = WindowOf(hwnd);
  if (!w || !IsReallyVisible(hwnd)) return region;
  region.add(client ? ScreenClientBox(hwnd) : ScreenWindowBox(hwnd));
  if (w->style & WS_CLIPCHILDREN || hwnd == Manager().desktop)
    for (HWND c : w->children)
      if (WindowOf(c) && (WindowOf(c)->style & WS_VISIBLE)) region.subtract(ScreenWindowBox(c));
  for (HWND cur = hwnd; cur && cur != Manager().desktop; cur = WindowOf(cur)->parent) {
    SubtractSiblingsAbove(region, cur);
    Window* c = WindowOf(cur);
    if (WindowOf(c->parent)) region.intersect(ScreenClientBox(c->parent));
  }
  return region;
}

void InvalidateScreen(const Box& screenBox) {
  InvalidateArea(Desktop()->hwnd, screenBox, true);
}

void InvalidateWholeWindow(HWND hwnd) {
  Window* w = WindowOf(hwnd);
  if (!w) return;
  w->framePending = true;
  InvalidateArea(hwnd, ScreenWindowBox(hwnd), true);
}

void EraseNow(HWND hwnd) {
  if (!WindowOf(hwnd) || !IsReallyVisible(hwnd) || !PaintPendingFrame(hwnd)) return;
  Window* w = WindowOf(hwnd);
  if (w->erasePending && !w->update.empty()) {
    w->erasePending = false;
    HDC dc = MakeDC(DCUse{hwnd, false, DCArea::kPaint, w->update});
    if (dc) {
      if (!SendMessage(hwnd, ShowsClassIcon(w) ? WM_ICONERASEBKGND : WM_ERASEBKGND, dc, 0))
        if (Window* again = WindowOf(hwnd)) again->erasePending = true;
      ReleaseDC(hwnd, dc);
    }
  }
  if (!(w = WindowOf(hwnd))) return;
  std::vector<HWND> children = w->children;
  for (HWND c : children) EraseNow(c);
}

HWND FindPaintWindow(HTASK task, HWND filter) {
  // The desktop belongs to no task: whoever looks for work paints it.
  Window* desk = Desktop();
  if (!desk->update.empty() || desk->framePending) {
    desk->framePending = false;
    SendMessage(desk->hwnd, WM_PAINT, 0, 0);
  }
  std::vector<HWND> stack(Desktop()->children.rbegin(), Desktop()->children.rend());
  while (!stack.empty()) {
    HWND h = stack.back();
    stack.pop_back();
    Window* w = WindowOf(h);
    if (!w || !(w->style & WS_VISIBLE)) continue;
    bool mine = w->task == task && (!filter || h == filter || IsChild(filter, h));
    if (mine && w->update.empty() && !w->internalPaint && !PaintPendingFrame(h)) continue;
    if (!(w = WindowOf(h))) continue;
    if (mine && (!w->update.empty() || w->internalPaint)) return h;
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) stack.push_back(*it);
  }
  return 0;
}

void DropPaintState(HWND hwnd) {
  for (auto it = g_dcs.begin(); it != g_dcs.end();) {
    if (it->second.hwnd == hwnd && !it->second.kept) {
      GdiReleaseDisplayDC(it->first);
      it = g_dcs.erase(it);
    } else {
      ++it;
    }
  }
}

void RefreshDCAreas() {
  for (const auto& [dc, use] : g_dcs) {
    if (use.area == DCArea::kScreen || !WindowOf(use.hwnd)) continue;
    POINT origin = OriginOf(use);
    std::vector<RECT> rects = Rects(VisibleArea(use));
    GdiSetDisplayDCArea(dc, origin.x, origin.y, rects.data(), static_cast<int>(rects.size()));
  }
}

void ReleaseWindowDCs(Window* w) {
  if (w->ownDC) {
    g_dcs.erase(w->ownDC);
    GdiReleaseDisplayDC(w->ownDC);
    w->ownDC = 0;
  }
}

}  // namespace user

using namespace user;

PLT_API void InvalidateRect(HWND hwnd, LPCRECT rect, BOOL erase) {
  EnsureInitialised();
  if (!hwnd) {
    InvalidateScreen(Desktop()->window);
    return;
  }
  Window* w = WindowOf(hwnd);
  if (!w) return;
  Box cb = ScreenClientBox(hwnd);
  Box area = rect ? Box::fromRect(*rect).offset(cb.left, cb.top).intersect(cb) : cb;
  if (area.empty()) return;
  w->update.add(area.offset(-cb.left, -cb.top));
  if (erase) w->erasePending = true;
  if (!(w->style & WS_CLIPCHILDREN)) {
    std::vector<HWND> children = w->children;
    for (HWND c : children) InvalidateArea(c, area, erase != 0);
  }
}

PLT_API void InvalidateRgn(HWND hwnd, HRGN region, BOOL erase) {
  if (!region) {
    InvalidateRect(hwnd, nullptr, erase);
    return;
  }
  RECT box;
  if (GetRgnBox(region, &box) > 1) InvalidateRect(hwnd, &box, erase);
}

PLT_API void ValidateRect(HWND hwnd, LPCRECT rect) {
  Window* w = WindowOf(hwnd);
  if (!w) return;
  if (!rect) {
    w->update.clear();
    w->erasePending = false;
    w->internalPaint = false;
    return;
  }
  w->update.subtract(Box::fromRect(*rect));
}

PLT_API void ValidateRgn(HWND hwnd, HRGN region) {
  if (!region) {
    ValidateRect(hwnd, nullptr);
    return;
  }
  RECT box;
  if (GetRgnBox(region, &box) > 1) ValidateRect(hwnd, &box);
}

PLT_API BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase) {
  Window* w = WindowOf(hwnd);
  if (!w) return FALSE;
  if (rect) *rect = w->update.bounds().toRect();
  if (erase && !w->update.empty()) EraseNow(hwnd);
  return WindowOf(hwnd) && !WindowOf(hwnd)->update.empty();
}

PLT_API void UpdateWindow(HWND hwnd) {
  Window* w = WindowOf(hwnd);
  if (!w || !IsReallyVisible(hwnd)) return;
  if (w->update.empty() && !PaintPendingFrame(hwnd)) return;
  if (!(w = WindowOf(hwnd))) return;
  if (!w->update.empty() || w->internalPaint) {
    SendMessage(hwnd, ShowsClassIcon(w) ? WM_PAINTICON : WM_PAINT, 0, 0);
    if (!(w = WindowOf(hwnd))) return;
  }
  std::vector<HWND> children = w->children;
  for (HWND c : children) UpdateWindow(c);
}

PLT_API BOOL RedrawWindow(HWND hwnd, LPCRECT rect, HRGN region, UINT flags) {
  Window* w = WindowOf(hwnd);
  if (!w) return FALSE;
  if (flags & RDW_INVALIDATE) {
    if (region) InvalidateRgn(hwnd, region, (flags & RDW_ERASE) != 0);
    else InvalidateRect(hwnd, rect, (flags & RDW_ERASE) != 0);
    if (flags & RDW_FRAME) WindowOf(hwnd)->framePending = true;
  }
  if (flags & RDW_INTERNALPAINT) WindowOf(hwnd)->internalPaint = true;
  if (flags & RDW_VALIDATE) {
    if (region) ValidateRgn(hwnd, region);
    else ValidateRect(hwnd, rect);
  }
  if (flags & RDW_ERASENOW) EraseNow(hwnd);
  if (flags & RDW_UPDATENOW) UpdateWindow(hwnd);
  return TRUE;
}

PLT_API HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT ps) {
  Window* w = WindowOf(hwnd);
  if (!w || !ps) return 0;
  CaretHideForPaint(hwnd);
  if (!PaintPendingFrame(hwnd)) return 0;
  w = WindowOf(hwnd);
  Box bounds = w->update.bounds();
  BoxList painted = w->update;
  BoxList clip = VisibleUpdate(hwnd, painted);
  // Painting that does not clip children covers them: their frames and clients paint again after it.
  if (!(w->style & WS_CLIPCHILDREN)) {
    std::vector<HWND> children = w->children;
    for (HWND c : children)
      for (const Box& b : clip.boxes()) InvalidateArea(c, b, true);
    if (!(w = WindowOf(hwnd))) return 0;
  }
  bool erase = w->erasePending;
  w->update.clear();
  w->erasePending = false;
  w->internalPaint = false;
  HDC dc = MakeDC(DCUse{hwnd, false, DCArea::kPaint, painted});
  *ps = PAINTSTRUCT{};
  ps->hdc = dc;
  ps->rcPaint = bounds.toRect();
  ps->fErase = TRUE;
  if (erase && dc) {
    ps->fErase = SendMessage(hwnd, ShowsClassIcon(w) ? WM_ICONERASEBKGND : WM_ERASEBKGND, dc, 0) ? FALSE : TRUE;
  } else {
    ps->fErase = FALSE;
  }
  return dc;
}

PLT_API void EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
  if (ps && ps->hdc) ReleaseDC(hwnd, ps->hdc);
  CaretShowAfterPaint(hwnd);
}

PLT_API HDC GetDC(HWND hwnd) {
  EnsureInitialised();
  if (!hwnd) return MakeDC(DCUse{0, false, DCArea::kScreen, {}});
  Window* w = WindowOf(hwnd);
  if (!w) return 0;
  bool parentDC = (w->cls->style & CS_PARENTDC) && (w->style & WS_CHILD);
  return MakeDC(DCUse{hwnd, false, parentDC ? DCArea::kParentClient : DCArea::kClient, {}});
}

PLT_API HDC GetWindowDC(HWND hwnd) {
  EnsureInitialised();
  if (!hwnd) return GetDC(0);
  if (!WindowOf(hwnd)) return 0;
  return MakeDC(DCUse{hwnd, false, DCArea::kWindow, {}});
}

PLT_API int ReleaseDC(HWND hwnd, HDC hdc) {
  auto it = g_dcs.find(hdc);
  if (it == g_dcs.end()) return 0;
  if (it->second.kept) return 1;
  g_dcs.erase(it);
  GdiReleaseDisplayDC(hdc);
  return 1;
}

PLT_API HWND WindowFromDC(HDC hdc) {
  auto it = g_dcs.find(hdc);
  return it == g_dcs.end() ? 0 : it->second.hwnd;
}

PLT_API BOOL ScrollDC(HDC hdc, int dx, int dy, LPCRECT rect, LPCRECT clip, HRGN updateRegion, LPRECT update) {
  RECT box;
  if (rect) box = *rect;
  else GetClipBox(hdc, &box);
  Box area = Box::fromRect(box);
  if (clip) area = area.intersect(Box::fromRect(*clip));
  if (area.empty()) return FALSE;
  Box src = area.offset(-dx, -dy).intersect(area);
  if (!src.empty())
    BitBlt(hdc, src.left + dx, src.top + dy, src.right - src.left, src.bottom - src.top, hdc, src.left, src.top, SRCCOPY);
  BoxList uncovered;
  uncovered.add(area);
  uncovered.subtract(src.offset(dx, dy));
  Box bounds = uncovered.bounds();
  if (update) *update = bounds.toRect();
  if (updateRegion) SetRectRgn(updateRegion, bounds.left, bounds.top, bounds.right, bounds.bottom);
  return TRUE;
}

PLT_API void ScrollWindow(HWND hwnd, int dx, int dy, LPCRECT rect, LPCRECT clip) {
  Window* w = WindowOf(hwnd);
  if (!w) return;
  HideCaret(0);
  RECT client;
  GetClientRect(hwnd, &client);
  Box area = rect ? Box::fromRect(*rect).intersect(Box::fromRect(client)) : Box::fromRect(client);
  if (clip) area = area.intersect(Box::fromRect(*clip));
  if (IsReallyVisible(hwnd) && !area.empty()) {
    HDC dc = GetDC(hwnd);
    RECT a = area.toRect();
    RECT uncovered;
    ScrollDC(dc, dx, dy, &a, nullptr, 0, &uncovered);
    ReleaseDC(hwnd, dc);
    // Pending invalid parts move with the pixels; the uncovered strip becomes invalid.
    if ((w = WindowOf(hwnd))) {
      BoxList moved;
      for (const Box& b : w->update.boxes()) {
        if (b.intersect(area).empty()) moved.add(b);
        else moved.add(b.offset(dx, dy).intersect(area));
      }
      w->update = moved;
      BoxList strip;
      strip.add(area);
      strip.subtract(area.offset(dx, dy));
      for (const Box& b : strip.boxes()) {
        RECT r = b.toRect();
        InvalidateRect(hwnd, &r, TRUE);
      }
    }
  }
  if (!rect && !clip && (w = WindowOf(hwnd))) {
    std::vector<HWND> children = w->children;
    for (HWND c : children)
      if (Window* cw = WindowOf(c))
        SetWindowPos(c, 0, cw->window.left + dx, cw->window.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  ShowCaret(0);
}
