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

// Holds what is needed to work out a DC's origin and visible area afresh, which refreshDCAreas
// does while the DC is still out.
struct DCUse {
  HWND hwnd = 0;
  bool kept = false;  // a CS_OWNDC or CS_CLASSDC DC, which ReleaseDC does not destroy
  DCArea area = DCArea::kClient;
  BoxList painted;    // kPaint: the part being painted, in client coordinates
};
// Filled by makeDC. Ordinary entries go with ReleaseDC or dropPaintState; a window's own DC stays
// until releaseWindowDCs.
std::map<HDC, DCUse> g_dcs;

std::vector<RECT> rectsOf(const BoxList& list) { return list.toRects(); }

// Marks every part of hwnd and its descendants that lies under box (screen coordinates) invalid.
void invalidateArea(HWND hwnd, const Box& box, bool erase) {
  Window* w = windowOf(hwnd);
  // A hidden window ends the walk for its whole subtree.
  if (!w || !(w->style & WS_VISIBLE)) return;
  Box wb = screenWindowBox(hwnd).intersect(box);
  if (wb.empty()) return;
  Box cb = screenClientBox(hwnd);
  Box inClient = cb.intersect(box);
  // The hit part reaches beyond the client area, so the frame needs painting as well.
  if (wb.left < cb.left || wb.top < cb.top || wb.right > cb.right || wb.bottom > cb.bottom) w->framePending = true;
  if (inClient.empty()) return;
  // Update regions are kept in client coordinates, so they stay right when the window moves.
  w->update.add(inClient.offset(-cb.left, -cb.top));
  if (erase) w->erasePending = true;
  std::vector<HWND> children = w->children;
  // Children get only the part inside this client area, since nothing of them shows outside it.
  for (HWND c : children) invalidateArea(c, inClient, erase);
}

// The visible part of the window's update region, in screen coordinates.
BoxList visibleUpdate(HWND hwnd, const BoxList& update) {
  BoxList screen = update;
  POINT o = clientOrigin(hwnd);
  screen.offset(o.x, o.y);
  BoxList visible = visibleRegion(hwnd, true);
  BoxList area;
  // Both lists are in screen coordinates by now, and their common area is gathered box by box.
  for (const Box& b : screen.boxes())
    for (const Box& v : visible.boxes()) area.add(b.intersect(v));
  return area;
}

// The visible area of a DC's use now, in screen coordinates.
BoxList visibleArea(const DCUse& use) {
  switch (use.area) {
    case DCArea::kScreen: {
      BoxList all;
      all.add(desktop()->window);
      return all;
    }
    case DCArea::kParentClient: {
      // The window must exist here: GetDC checks before making the DC, and refreshDCAreas skips
      // windows that are gone.
      HWND parent = windowOf(use.hwnd)->parent;
      BoxList visible = visibleRegion(parent, true);
      visible.intersect(screenClientBox(parent));
      return visible;
    }
    case DCArea::kWindow: return visibleRegion(use.hwnd, false);
    case DCArea::kPaint: return visibleUpdate(use.hwnd, use.painted);
    case DCArea::kClient: break;
  }
  return visibleRegion(use.hwnd, true);
}

// The screen point of the DC's device origin.
POINT originOf(const DCUse& use) {
  // A CS_PARENTDC child keeps its own client origin; only its clipping comes from the parent.
  if (use.area == DCArea::kScreen) return POINT{0, 0};
  return use.area == DCArea::kWindow ? windowOrigin(use.hwnd) : clientOrigin(use.hwnd);
}

// Creates a DC for the use, or aims a kept one at it, and records it in g_dcs. A window or class
// with a kept DC gets the same handle each time with a new origin and area. Window DCs never use
// the kept one, as their origin is the window's corner.
HDC makeDC(DCUse use) {
  Window* w = windowOf(use.hwnd);
  POINT origin = originOf(use);
  std::vector<RECT> rects = rectsOf(visibleArea(use));
  bool client = use.area != DCArea::kWindow;
  HDC* kept = nullptr;
  // CS_OWNDC wins when the class has both styles.
  if (w && client && (w->cls->style & CS_OWNDC)) kept = &w->ownDC;
  else if (w && client && (w->cls->style & CS_CLASSDC)) kept = &w->cls->classDC;
  if (kept) {
    if (!*kept) *kept = gdiCreateDisplayDC(origin.x, origin.y, rects.data(), static_cast<int>(rects.size()));
    else gdiSetDisplayDCArea(*kept, origin.x, origin.y, rects.data(), static_cast<int>(rects.size()));
    use.kept = true;
    // The entry is overwritten, so a class DC counts as belonging to the window that asked last.
    if (*kept) g_dcs[*kept] = std::move(use);
    return *kept;
  }
  HDC dc = gdiCreateDisplayDC(origin.x, origin.y, rects.data(), static_cast<int>(rects.size()));
  if (dc) g_dcs[dc] = std::move(use);
  return dc;
}

void subtractSiblingsAbove(BoxList& region, HWND hwnd) {
  Window* w = windowOf(hwnd);
  Window* p = w ? windowOf(w->parent) : nullptr;
  if (!p) return;
  // A child without WS_CLIPSIBLINGS may draw over its siblings, so nothing is cut off for it.
  bool clip = isTopLevel(w) || (w->style & WS_CLIPSIBLINGS);
  if (!clip) return;
  // Siblings lie in the parent's client coordinates: one origin places them all on the screen.
  POINT origin = clientOrigin(w->parent);
  for (HWND s : p->children) {
    // The list runs from the top down; everything from hwnd onward lies below it and hides
    // nothing.
    if (s == hwnd || region.empty()) break;
    Window* o = windowOf(s);
    if (o && (o->style & WS_VISIBLE)) region.subtract(o->window.offset(origin.x, origin.y));
  }
}

// Sends WM_NCPAINT for a pending frame; false when the window went away meanwhile.
bool paintPendingFrame(HWND hwnd) {
  // Returns true also when no frame was pending. The handler may destroy the window, so callers
  // must look it up again after this.
  Window* w = windowOf(hwnd);
  if (!w) return false;
  if (w->framePending) {
    // Cleared before sending, so that a request made by the handler is not lost.
    w->framePending = false;
    SendMessage(hwnd, WM_NCPAINT, 1, 0);
  }
  return windowOf(hwnd) != nullptr;
}

}  // namespace

// Chooses between the icon messages and the ordinary paint and erase messages.
bool showsClassIcon(const Window* w) { return (w->style & WS_MINIMIZE) && w->cls->hIcon; }

// Starts from the window's own box, takes out its children if it clips them, then climbs to the
// desktop. At each level it removes the siblings above and cuts to the parent's client, so a
// window covering an ancestor also hides this one. The result is in screen coordinates and empty
// if the window is not visible.
BoxList visibleRegion(HWND hwnd, bool client) {
  BoxList region;
  Window* w = windowOf(hwnd);
  if (!w || !isReallyVisible(hwnd)) return region;
  region.add(client ? screenClientBox(hwnd) : screenWindowBox(hwnd));
  if (w->style & WS_CLIPCHILDREN || hwnd == manager().desktop)
    for (HWND c : w->children)
      if (windowOf(c) && (windowOf(c)->style & WS_VISIBLE)) region.subtract(screenWindowBox(c));
  for (HWND cur = hwnd; cur && cur != manager().desktop; cur = windowOf(cur)->parent) {
    subtractSiblingsAbove(region, cur);
    Window* c = windowOf(cur);
    if (windowOf(c->parent)) region.intersect(screenClientBox(c->parent));
  }
  return region;
}

void invalidateScreen(const Box& screenBox) {
  invalidateArea(desktop()->hwnd, screenBox, true);
}

void invalidateWholeWindow(HWND hwnd) {
  Window* w = windowOf(hwnd);
  if (!w) return;
  // Set here as well because invalidateArea does nothing for a hidden window; its frame request
  // thus waits until it is shown.
  w->framePending = true;
  invalidateArea(hwnd, screenWindowBox(hwnd), true);
}

// Paints the pending frame, erases the background and goes on to the children. The update region
// is left alone, so WM_PAINT still follows.
void eraseNow(HWND hwnd) {
  if (!windowOf(hwnd) || !isReallyVisible(hwnd) || !paintPendingFrame(hwnd)) return;
  Window* w = windowOf(hwnd);
  if (w->erasePending && !w->update.empty()) {
    // Cleared before sending; a zero answer means that the handler did not erase, and the flag
    // goes back so that BeginPaint asks again.
    w->erasePending = false;
    HDC dc = makeDC(DCUse{hwnd, false, DCArea::kPaint, w->update});
    if (dc) {
      if (!SendMessage(hwnd, showsClassIcon(w) ? WM_ICONERASEBKGND : WM_ERASEBKGND, dc, 0))
        if (Window* again = windowOf(hwnd)) again->erasePending = true;
      ReleaseDC(hwnd, dc);
    }
  }
  if (!(w = windowOf(hwnd))) return;
  // The list is copied because the messages sent to one child may change the window's children.
  std::vector<HWND> children = w->children;
  for (HWND c : children) eraseNow(c);
}

// Returns the first window of the task with something to paint, going from the top down and
// parents before children. Windows that need only a frame get WM_NCPAINT on the way and are not
// returned.
HWND findPaintWindow(HTASK task, HWND filter) {
  // The desktop belongs to no task: whoever looks for work paints it.
  Window* desk = desktop();
  if (!desk->update.empty() || desk->framePending) {
    desk->framePending = false;
    SendMessage(desk->hwnd, WM_PAINT, 0, 0);
  }
  // The stack takes children in reverse, so the topmost is popped first.
  std::vector<HWND> stack(desktop()->children.rbegin(), desktop()->children.rend());
  while (!stack.empty()) {
    HWND h = stack.back();
    stack.pop_back();
    Window* w = windowOf(h);
    if (!w || !(w->style & WS_VISIBLE)) continue;
    // Windows of other tasks are not returned, but the walk goes on into their children, which may
    // belong to this task.
    bool mine = w->task == task && (!filter || h == filter || IsChild(filter, h));
    if (mine && w->update.empty() && !w->internalPaint && !paintPendingFrame(h)) continue;
    if (!(w = windowOf(h))) continue;
    // Tested again because the frame handler may have invalidated the window.
    if (mine && (!w->update.empty() || w->internalPaint)) return h;
    for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) stack.push_back(*it);
  }
  return 0;
}

void dropPaintState(HWND hwnd) {
  for (auto it = g_dcs.begin(); it != g_dcs.end();) {
    // Kept DCs are passed over here; a window's own DC is released by releaseWindowDCs.
    if (it->second.hwnd == hwnd && !it->second.kept) {
      gdiReleaseDisplayDC(it->first);
      it = g_dcs.erase(it);
    } else {
      ++it;
    }
  }
}

// Gives each DC that is out a new origin and area under the same handle, so a program holding it
// goes on drawing in the right place. The screen DC never changes and is skipped.
void refreshDCAreas() {
  for (const auto& [dc, use] : g_dcs) {
    if (use.area == DCArea::kScreen || !windowOf(use.hwnd)) continue;
    POINT origin = originOf(use);
    std::vector<RECT> rects = rectsOf(visibleArea(use));
    gdiSetDisplayDCArea(dc, origin.x, origin.y, rects.data(), static_cast<int>(rects.size()));
  }
}

void releaseWindowDCs(Window* w) {
  if (w->ownDC) {
    g_dcs.erase(w->ownDC);
    gdiReleaseDisplayDC(w->ownDC);
    // Zeroed so that a second call does not release the handle again.
    w->ownDC = 0;
  }
}

}  // namespace user

using namespace user;

PLT_API void InvalidateRect(HWND hwnd, LPCRECT rect, BOOL erase) {
  ensureInitialised();
  if (!hwnd) {
    // A null window means the whole screen: every visible window is invalidated, and erased
    // whatever the erase argument says.
    invalidateScreen(desktop()->window);
    return;
  }
  Window* w = windowOf(hwnd);
  if (!w) return;
  Box cb = screenClientBox(hwnd);
  // The rectangle comes in client coordinates; it is moved to the screen and cut to the client
  // area.
  Box area = rect ? Box::fromRect(*rect).offset(cb.left, cb.top).intersect(cb) : cb;
  if (area.empty()) return;
  w->update.add(area.offset(-cb.left, -cb.top));
  if (erase) w->erasePending = true;
  // A parent that clips its children will not paint over them, so they stay valid.
  if (!(w->style & WS_CLIPCHILDREN)) {
    std::vector<HWND> children = w->children;
    for (HWND c : children) invalidateArea(c, area, erase != 0);
  }
}

PLT_API void InvalidateRgn(HWND hwnd, HRGN region, BOOL erase) {
  if (!region) {
    InvalidateRect(hwnd, nullptr, erase);
    return;
  }
  RECT box;
  // Results above 1 mean a region that is not empty. Its bounding box is invalidated, which may
  // take in more than the region itself.
  if (GetRgnBox(region, &box) > 1) InvalidateRect(hwnd, &box, erase);
}

PLT_API void ValidateRect(HWND hwnd, LPCRECT rect) {
  Window* w = windowOf(hwnd);
  if (!w) return;
  // Without a rectangle the erase and internal paint requests go too; with one, only that part
  // leaves the update region.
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
  Window* w = windowOf(hwnd);
  if (!w) return FALSE;
  // Read before erasing, since the erase handler may change the region or destroy the window.
  if (rect) *rect = w->update.bounds().toRect();
  if (erase && !w->update.empty()) eraseNow(hwnd);
  return windowOf(hwnd) && !windowOf(hwnd)->update.empty();
}

// Paints the window at once by sending, not posting, then does the same for its children. With an
// empty update region only a pending frame is sent here; otherwise BeginPaint sends it.
PLT_API void UpdateWindow(HWND hwnd) {
  Window* w = windowOf(hwnd);
  if (!w || !isReallyVisible(hwnd)) return;
  if (w->update.empty() && !paintPendingFrame(hwnd)) return;
  if (!(w = windowOf(hwnd))) return;
  if (!w->update.empty() || w->internalPaint) {
    SendMessage(hwnd, showsClassIcon(w) ? WM_PAINTICON : WM_PAINT, 0, 0);
    if (!(w = windowOf(hwnd))) return;
  }
  std::vector<HWND> children = w->children;
  for (HWND c : children) UpdateWindow(c);
}

PLT_API BOOL RedrawWindow(HWND hwnd, LPCRECT rect, HRGN region, UINT flags) {
  Window* w = windowOf(hwnd);
  if (!w) return FALSE;
  // The order of the flags matters: marking and validating come first, so that the erase and
  // update at the end act on the final state.
  if (flags & RDW_INVALIDATE) {
    if (region) InvalidateRgn(hwnd, region, (flags & RDW_ERASE) != 0);
    else InvalidateRect(hwnd, rect, (flags & RDW_ERASE) != 0);
    if (flags & RDW_FRAME) windowOf(hwnd)->framePending = true;
  }
  if (flags & RDW_INTERNALPAINT) windowOf(hwnd)->internalPaint = true;
  if (flags & RDW_VALIDATE) {
    if (region) ValidateRgn(hwnd, region);
    else ValidateRect(hwnd, rect);
  }
  if (flags & RDW_ERASENOW) eraseNow(hwnd);
  if (flags & RDW_UPDATENOW) UpdateWindow(hwnd);
  return TRUE;
}

PLT_API HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT ps) {
  Window* w = windowOf(hwnd);
  if (!w || !ps) return 0;
  caretHideForPaint(hwnd);
  // The frame goes first because its handler may invalidate more or destroy the window; the update
  // region is read only after it.
  if (!paintPendingFrame(hwnd)) return 0;
  w = windowOf(hwnd);
  Box bounds = w->update.bounds();
  BoxList painted = w->update;
  BoxList clip = visibleUpdate(hwnd, painted);
  // Painting that does not clip children covers them: their frames and clients paint again after it.
  if (!(w->style & WS_CLIPCHILDREN)) {
    std::vector<HWND> children = w->children;
    for (HWND c : children)
      for (const Box& b : clip.boxes()) invalidateArea(c, b, true);
    if (!(w = windowOf(hwnd))) return 0;
  }
  bool erase = w->erasePending;
  // Cleared before the erase message, so anything invalidated while erasing counts as new. The DC
  // clips to the copy in painted instead.
  w->update.clear();
  w->erasePending = false;
  w->internalPaint = false;
  HDC dc = makeDC(DCUse{hwnd, false, DCArea::kPaint, painted});
  *ps = PAINTSTRUCT{};
  ps->hdc = dc;
  ps->rcPaint = bounds.toRect();
  ps->fErase = TRUE;
  if (erase && dc) {
    // A zero answer leaves fErase set, which tells the program to erase the background itself.
    ps->fErase = SendMessage(hwnd, showsClassIcon(w) ? WM_ICONERASEBKGND : WM_ERASEBKGND, dc, 0) ? FALSE : TRUE;
  } else {
    ps->fErase = FALSE;
  }
  return dc;
}

// Gives back the DC, which survives if it is a kept one, and undoes the caret hiding of BeginPaint
// even when ps is null.
PLT_API void EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
  if (ps && ps->hdc) ReleaseDC(hwnd, ps->hdc);
  caretShowAfterPaint(hwnd);
}

PLT_API HDC GetDC(HWND hwnd) {
  ensureInitialised();
  if (!hwnd) return makeDC(DCUse{0, false, DCArea::kScreen, {}});
  Window* w = windowOf(hwnd);
  if (!w) return 0;
  // CS_PARENTDC counts only for child windows; such a child may draw anywhere in its parent's
  // visible client area.
  bool parentDC = (w->cls->style & CS_PARENTDC) && (w->style & WS_CHILD);
  return makeDC(DCUse{hwnd, false, parentDC ? DCArea::kParentClient : DCArea::kClient, {}});
}

PLT_API HDC GetWindowDC(HWND hwnd) {
  ensureInitialised();
  if (!hwnd) return GetDC(0);
  if (!windowOf(hwnd)) return 0;
  return makeDC(DCUse{hwnd, false, DCArea::kWindow, {}});
}

PLT_API int ReleaseDC(HWND hwnd, HDC hdc) {
  auto it = g_dcs.find(hdc);
  if (it == g_dcs.end()) return 0;
  // A kept DC is reported as released but stays alive and registered for the next GetDC.
  if (it->second.kept) return 1;
  g_dcs.erase(it);
  gdiReleaseDisplayDC(hdc);
  return 1;
}

PLT_API HWND WindowFromDC(HDC hdc) {
  auto it = g_dcs.find(hdc);
  // A screen DC also gives 0, as it is recorded without a window.
  return it == g_dcs.end() ? 0 : it->second.hwnd;
}

PLT_API BOOL ScrollDC(HDC hdc, int dx, int dy, LPCRECT rect, LPCRECT clip, HRGN updateRegion, LPRECT update) {
  RECT box;
  if (rect) box = *rect;
  else GetClipBox(hdc, &box);
  Box area = Box::fromRect(box);
  if (clip) area = area.intersect(Box::fromRect(*clip));
  if (area.empty()) return FALSE;
  // Keeps only source pixels whose target lies inside the area. With an area 50 high and dy -10,
  // rows 10 to 50 are copied to 0 to 40, and rows 40 to 50 are uncovered. A scroll longer than the
  // area copies nothing and uncovers all of it.
  Box src = area.offset(-dx, -dy).intersect(area);
  if (!src.empty())
    BitBlt(hdc, src.left + dx, src.top + dy, src.right - src.left, src.bottom - src.top, hdc, src.left, src.top, SRCCOPY);
  BoxList uncovered;
  uncovered.add(area);
  uncovered.subtract(src.offset(dx, dy));
  // A diagonal scroll uncovers an L shape, whose bounds are the whole area.
  Box bounds = uncovered.bounds();
  if (update) *update = bounds.toRect();
  if (updateRegion) SetRectRgn(updateRegion, bounds.left, bounds.top, bounds.right, bounds.bottom);
  return TRUE;
}

PLT_API void ScrollWindow(HWND hwnd, int dx, int dy, LPCRECT rect, LPCRECT clip) {
  Window* w = windowOf(hwnd);
  if (!w) return;
  // The caret must be off the screen while pixels move, or a copy of it would stay behind.
  // ShowCaret at the end balances this.
  HideCaret(0);
  RECT client;
  GetClientRect(hwnd, &client);
  Box area = rect ? Box::fromRect(*rect).intersect(Box::fromRect(client)) : Box::fromRect(client);
  if (clip) area = area.intersect(Box::fromRect(*clip));
  if (isReallyVisible(hwnd) && !area.empty()) {
    HDC dc = GetDC(hwnd);
    RECT a = area.toRect();
    RECT uncovered;
    ScrollDC(dc, dx, dy, &a, nullptr, 0, &uncovered);
    ReleaseDC(hwnd, dc);
    // Pending invalid parts move with the pixels; the uncovered strip becomes invalid.
    if ((w = windowOf(hwnd))) {
      BoxList moved;
      for (const Box& b : w->update.boxes()) {
        if (b.intersect(area).empty()) moved.add(b);
        else moved.add(b.offset(dx, dy).intersect(area));
      }
      w->update = moved;
      BoxList strip;
      strip.add(area);
      strip.subtract(area.offset(dx, dy));
      // The strip is invalidated box by box, so a diagonal scroll does not repaint the whole area.
      for (const Box& b : strip.boxes()) {
        RECT r = b.toRect();
        InvalidateRect(hwnd, &r, TRUE);
      }
    }
  }
  // Child windows move only when the whole client area scrolls. Their boxes are in the parent's
  // client coordinates, so adding dx and dy gives the new position directly.
  if (!rect && !clip && (w = windowOf(hwnd))) {
    std::vector<HWND> children = w->children;
    for (HWND c : children)
      if (Window* cw = windowOf(c))
        SetWindowPos(c, 0, cw->window.left + dx, cw->window.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  ShowCaret(0);
}
