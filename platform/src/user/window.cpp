// The window manager's state, window creation and destruction, the window tree and its queries.
#include <algorithm>
#include <cstring>

#include "display/display.h"
#include "gdi.h"
#include "kernel.h"
#include "user/menu.h"
#include "user/user_internal.h"

namespace user {

namespace {

// Creates and destroys windows, links them into a tree under the desktop, and answers queries
// about that tree. State::windows owns the records, and byHandle is the quick table windowOf
// reads; the two must change together. CreateWindowEx links the record before sending the creation
// messages, and DestroyWindow works in two passes, WM_DESTROY from the parent down and
// WM_NCDESTROY from the children up. A message can destroy the very window it is sent to, so
// handles are kept across sends and looked up again. This procedure paints the desktop's
// background and icon titles.
LRESULT desktopProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ERASEBKGND) {
    RECT r;
    GetClientRect(hwnd, &r);
    FillRect(static_cast<HDC>(wParam), &r, PltSysColorBrush(COLOR_BACKGROUND));
    paintIconTitles(static_cast<HDC>(wParam));
    return 1;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// Hands out even numbers from 0x0100 upwards, skipping handles still in use. A counter that wraps
// below 0x0100 is set back there, so 0 is never given to a window.
HWND newHandle() {
  State& s = manager();
  for (;;) {
    HWND h = s.nextHandle;
    s.nextHandle = static_cast<HWND>(s.nextHandle + 2);
    if (s.nextHandle < 0x0100) s.nextHandle = 0x0100;
    if (!s.windows.count(h)) return h;
  }
}

void removeFromParent(Window* w) {
  Window* p = windowOf(w->parent);
  if (!p) return;
  auto& c = p->children;
  c.erase(std::remove(c.begin(), c.end(), w->hwnd), c.end());
}

// WM_PARENTNOTIFY goes to each ancestor of a child window, nearest first, up to the top-level one.
void notifyParents(HWND hwnd, UINT event) {
  Window* w = windowOf(hwnd);
  if (!w || !(w->style & WS_CHILD) || (w->exStyle & WS_EX_NOPARENTNOTIFY)) return;
  // The values name the window the event is about, and stay the same for every ancestor told.
  LPARAM lParam = MAKELPARAM(hwnd, w->id);
  HWND cur = hwnd;
  for (;;) {
    Window* c = windowOf(cur);
    if (!c || !(c->style & WS_CHILD)) break;
    HWND parent = c->parent;
    if (!windowOf(parent) || parent == manager().desktop) break;
    SendMessage(parent, WM_PARENTNOTIFY, event, lParam);
    Window* p = windowOf(parent);
    // An ancestor with this style is told itself but ends the walk, so those above it hear
    // nothing.
    if (!p || (p->exStyle & WS_EX_NOPARENTNOTIFY)) break;
    cur = parent;
  }
}

void defaultPlacement(int& x, int& y, int& cx, int& cy) {
  int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
  if (x == CW_USEDEFAULT) {
    // Eight cascade places are used in turn: with a step of 24 they run from 0 to 168, and the
    // ninth window is back at 0.
    int n = manager().defaultPosCount++ % 8;
    x = step * n;
    y = step * n;
  }
  // A default width decides the height too, whatever cy held: a 640 by 480 screen gives 480 by
  // 360.
  if (cx == CW_USEDEFAULT) {
    cx = sw * 3 / 4;
    cy = sh * 3 / 4;
  }
}

// Sends WM_DESTROY to the window and then to its children, parents first.
void sendDestroy(HWND hwnd) {
  Window* w = windowOf(hwnd);
  if (!w) return;
  // Set before anything is sent, so that a DestroyWindow call from the window's own procedure
  // returns at once instead of starting a second destruction.
  w->destroying = true;
  windowGoing(hwnd);
  SendMessage(hwnd, WM_DESTROY, 0, 0);
  w = windowOf(hwnd);
  if (!w) return;
  // Copied after WM_DESTROY, so children the procedure has already destroyed are left out, and the
  // loop is unaffected by changes to the list.
  std::vector<HWND> children = w->children;
  for (HWND c : children) sendDestroy(c);
}

// WM_NCDESTROY, children first, then the record goes.
void freeWindow(HWND hwnd) {
  Window* w = windowOf(hwnd);
  if (!w) return;
  // The copy is needed because each child removes itself from w->children as it is freed.
  std::vector<HWND> children = w->children;
  for (HWND c : children) freeWindow(c);
  SendMessage(hwnd, WM_NCDESTROY, 0, 0);
  w = windowOf(hwnd);
  if (!w) return;
  // A window that is no child owns its menu bar: the menu goes with it, as does its system menu.
  if (!(w->style & WS_CHILD) && w->menu && IsMenu(w->menu)) DestroyMenu(w->menu);
  // The procedure may have destroyed the menu already, hence the IsMenu check.
  if (w->systemMenu && IsMenu(w->systemMenu)) DestroyMenu(w->systemMenu);
  killWindowTimers(hwnd);
  releaseWindowDCs(w);
  dropPaintState(hwnd);
  if (w->cls) w->cls->windowCount--;
  removeFromParent(w);
  // The WM_NCDESTROY handler could have set these again after windowGoing, so no reference to the
  // handle is left behind here.
  if (manager().capture == hwnd) manager().capture = 0;
  if (manager().focus == hwnd) manager().focus = 0;
  if (manager().active == hwnd) manager().active = 0;
  // Cleared before the record is erased; otherwise windowOf would return a pointer to freed
  // memory. From the next line on, w is dead.
  manager().byHandle[hwnd] = nullptr;
  manager().windows.erase(hwnd);
}

// A task that ends takes its windows, its queue and its timers with it.
void taskEnded(HTASK task, void*) {
  // The handles are collected first, since DestroyWindow changes the desktop's child list.
  std::vector<HWND> tops;
  for (HWND h : desktop()->children)
    if (windowOf(h) && windowOf(h)->task == task) tops.push_back(h);
  // A window owned by an earlier one in the list may be gone already; DestroyWindow then returns
  // FALSE and does no harm.
  for (HWND h : tops) DestroyWindow(h);
  auto& timers = manager().timers;
  // Freed windows took their own timers along; this catches the task's timers that have no window.
  timers.erase(std::remove_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.task == task; }), timers.end());
  manager().queues.erase(task);
}

}  // namespace

std::atomic<State*> madeManager{nullptr};

// The function-local static is built once, and the pointer is published with release order
// afterwards, so a reader in manager() that sees it also sees a finished State. Being cold and not
// inlined, it keeps the slow path out of every manager() call.
[[gnu::noinline, gnu::cold]] State& makeManager() {
  static State state;
  madeManager.store(&state, std::memory_order_release);
  return state;
}

void ensureInitialised() {
  State& s = manager();
  if (s.initialised) return;
  // Set before the work below, because functions used there may call ensureInitialised again and
  // must not start over.
  s.initialised = true;
  display::init();
  WNDCLASS wc{};
  wc.style = CS_GLOBALCLASS;
  wc.lpfnWndProc = desktopProc;
  wc.lpszClassName = "#32769";
  RegisterClass(&wc);
  // The desktop is put together by hand: CreateWindowEx needs an existing desktop to use as the
  // parent.
  auto desk = std::make_unique<Window>();
  desk->hwnd = newHandle();
  desk->cls = findClass("#32769", 0);
  desk->cls->windowCount++;
  desk->procToken = desk->cls->procToken;
  desk->style = WS_VISIBLE | WS_CLIPCHILDREN;
  desk->window = {0, 0, display::screenWidth(), display::screenHeight()};
  desk->client = desk->window;
  desk->task = 0;
  s.desktop = desk->hwnd;
  // The raw pointer has to be taken before the next statement moves ownership into the map.
  s.byHandle[desk->hwnd] = desk.get();
  s.windows[desk->hwnd] = std::move(desk);
  invalidateWholeWindow(s.desktop);
  PltAddTaskEndHook(taskEnded, nullptr);
  // Copied so that an initialiser which registers another one does not disturb the loop.
  std::vector<PLTCLASSINIT> inits = s.classInits;
  for (PLTCLASSINIT init : inits) init();
}

Window* windowOf(HWND hwnd) {
  // The table has 0x10000 entries, one for every 16-bit handle, so no range check is needed.
  return manager().byHandle[hwnd];  // handle 0 is never a window's
}

Window* desktop() {
  ensureInitialised();
  return windowOf(manager().desktop);
}

HTASK currentTask() { return GetCurrentTask(); }

// A task gets its queue on the first request; the reference stays good until taskEnded erases the
// entry, as std::map does not move its elements.
Queue& queueOf(HTASK task) {
  Queue& q = manager().queues[task];
  q.task = task;
  return q;
}

bool isTopLevel(const Window* w) { return w && w->parent == manager().desktop; }

// Climbs the parent links until just below the desktop. A top-level window gives itself; the
// desktop and dead handles give 0.
HWND topLevelOf(HWND hwnd) {
  Window* w = windowOf(hwnd);
  while (w && !isTopLevel(w) && w->hwnd != manager().desktop) w = windowOf(w->parent);
  return w && w->hwnd != manager().desktop ? w->hwnd : 0;
}

bool sameText(const std::string& a, const std::string& b) {
  // Letter case is ignored through lstrcmpi, and the sizes are compared first as a cheap way out.
  return a.size() == b.size() && lstrcmpi(a.c_str(), b.c_str()) == 0;
}

std::string nameKey(LPCSTR nameOrId) {
  if (!nameOrId) return std::string();
  // An ordinal becomes text, 5 giving "#5", so names and ordinals can be stored and compared
  // alike.
  if (IS_INTRESOURCE(nameOrId)) return "#" + std::to_string(static_cast<unsigned>(reinterpret_cast<uintptr_t>(nameOrId)));
  return std::string(nameOrId);
}

}  // namespace user

using namespace user;

PLT_API HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                            int width, int height, HWND parent, HMENU menu, HINSTANCE hInstance, LPVOID param) {
  ensureInitialised();
  WndClass* cls = findClass(className, hInstance);
  if (!cls) return 0;
  State& s = manager();
  HWND parentHwnd = s.desktop, owner = 0;
  // An overlapped window placed by default and created visible is shown with y as the show command.
  int showCommand = (!(style & (WS_CHILD | WS_POPUP)) && x == CW_USEDEFAULT && y != CW_USEDEFAULT && y >= SW_HIDE &&
                     y <= SW_RESTORE)
                        ? y
                        : SW_SHOW;
  if (style & WS_CHILD) {
    if (!windowOf(parent)) return 0;
    parentHwnd = parent;
  } else if (parent) {
    // For a window that is no child, the parent argument means the owner, raised to its top-level
    // window; in the tree it still hangs under the desktop.
    owner = topLevelOf(parent);
    if (!owner) return 0;
  }
  if (!(style & (WS_CHILD | WS_POPUP))) {
    // An overlapped window gets a caption and sibling clipping even when the caller left them out.
    style |= WS_CLIPSIBLINGS | WS_CAPTION;
    defaultPlacement(x, y, width, height);
  } else {
    // Default placement is for overlapped windows; here a default x zeroes y too, and a default
    // width zeroes the height.
    if (x == CW_USEDEFAULT) x = y = 0;
    if (width == CW_USEDEFAULT) width = height = 0;
  }
  auto win = std::make_unique<Window>();
  Window* w = win.get();
  w->hwnd = newHandle();
  w->cls = cls;
  w->procToken = cls->procToken;
  // The window stays hidden while the creation messages run; ShowWindow at the end makes it
  // visible if that was asked for.
  w->style = style & ~WS_VISIBLE;
  w->exStyle = exStyle;
  w->hInstance = hInstance;
  w->parent = parentHwnd;
  w->owner = owner;
  w->task = currentTask();
  if (style & WS_CHILD)
    w->id = menu;
  else
    w->menu = menu ? menu : (!cls->menuName.empty() ? LoadMenu(hInstance, cls->menuName.c_str()) : 0);
  w->extra.assign(static_cast<size_t>(cls->cbWndExtra), 0);
  w->window = {x, y, x + width, y + height};
  w->normal = w->window;
  w->client = w->window;
  cls->windowCount++;
  HWND hwnd = w->hwnd;
  s.byHandle[hwnd] = win.get();
  s.windows[hwnd] = std::move(win);
  Window* p = windowOf(parentHwnd);
  // The front of the list is the top of the z-order, so a new window starts above its siblings.
  p->children.insert(p->children.begin(), hwnd);

  if (!(style & (WS_CHILD | WS_POPUP)) || (style & WS_THICKFRAME)) {
    MINMAXINFO mmi;
    getMinMaxInfo(hwnd, &mmi);
    if (!(w = windowOf(hwnd))) return 0;
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow.
    int cx = std::clamp(width, static_cast<int>(mmi.ptMinTrackSize.x), std::max<int>(mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x));
    int cy = std::clamp(height, static_cast<int>(mmi.ptMinTrackSize.y), std::max<int>(mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y));
    if (style & WS_THICKFRAME || !(style & (WS_CHILD | WS_POPUP))) {
      w->window.right = w->window.left + cx;
      w->window.bottom = w->window.top + cy;
      w->normal = w->window;
    }
  }
  // The procedure sees the arguments after defaults and size limits are applied, and the style
  // with WS_VISIBLE still in it, although the record lacks that bit for now.
  CREATESTRUCT cs{param, hInstance, menu, parent, static_cast<int16_t>(w->window.bottom - w->window.top),
                  static_cast<int16_t>(w->window.right - w->window.left), static_cast<int16_t>(w->window.top),
                  static_cast<int16_t>(w->window.left), static_cast<LONG>(style), windowName, className, exStyle};
  if (!SendMessage(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    // A refused WM_NCCREATE skips WM_DESTROY: the window gets WM_NCDESTROY and its record goes.
    if (windowOf(hwnd)) freeWindow(hwnd);
    return 0;
  }
  if (!(w = windowOf(hwnd))) return 0;
  NCCALCSIZE_PARAMS nc{};
  nc.rgrc[0] = w->window.toRect();
  SendMessage(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&nc));
  if (!(w = windowOf(hwnd))) return 0;
  // The client area is settled before WM_CREATE, so the procedure can already lay out its contents
  // by it.
  w->client = Box::fromRect(nc.rgrc[0]);
  if (SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    // Refusal at this stage takes the full route, WM_DESTROY included.
    if (windowOf(hwnd)) DestroyWindow(hwnd);
    return 0;
  }
  if (!(w = windowOf(hwnd))) return 0;
  Box client = w->client;
  SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right - client.left, client.bottom - client.top));
  if (!windowOf(hwnd)) return 0;
  SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(client.left, client.top));
  if (!windowOf(hwnd)) return 0;
  notifyParents(hwnd, WM_CREATE);
  if (!(w = windowOf(hwnd))) return 0;
  if (style & (WS_MINIMIZE | WS_MAXIMIZE)) {
    // The bits are cleared first so that the calls below start from a restored window. If both
    // were asked for, minimising wins.
    w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
    bool visible = style & WS_VISIBLE;
    if (style & WS_MINIMIZE) minimizeWindow(hwnd, visible);
    else maximizeWindow(hwnd, visible);
    if (!windowOf(hwnd)) return 0;
  }
  if (style & WS_VISIBLE) ShowWindow(hwnd, showCommand);
  return windowOf(hwnd) ? hwnd : 0;
}

PLT_API HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height,
                          HWND parent, HMENU menu, HINSTANCE hInstance, LPVOID param) {
  return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menu, hInstance, param);
}

PLT_API BOOL DestroyWindow(HWND hwnd) {
  Window* w = windowOf(hwnd);
  if (!w || hwnd == manager().desktop) return FALSE;
  // A nested call made during destruction counts as success.
  if (w->destroying) return TRUE;
  notifyParents(hwnd, WM_DESTROY);
  if (!(w = windowOf(hwnd))) return TRUE;
  if (w->style & WS_VISIBLE) {
    SetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (!(w = windowOf(hwnd))) return TRUE;
  }
  if (isTopLevel(w)) {
    // Owned windows go before their owner, each through a full DestroyWindow, which in turn takes
    // the windows they own.
    std::vector<HWND> owned;
    for (HWND top : desktop()->children)
      if (windowOf(top) && windowOf(top)->owner == hwnd) owned.push_back(top);
    for (HWND o : owned) DestroyWindow(o);
  }
  if (!windowOf(hwnd)) return TRUE;
  // Noted now because destruction clears the active handle, and the choice of another window has
  // to wait until this one is gone.
  bool wasActive = manager().active == hwnd;
  sendDestroy(hwnd);
  freeWindow(hwnd);
  if (wasActive) activateAnother(hwnd);
  return TRUE;
}

PLT_API BOOL IsWindow(HWND hwnd) { return windowOf(hwnd) != nullptr; }

PLT_API BOOL IsWindowVisible(HWND hwnd) { return windowOf(hwnd) && isReallyVisible(hwnd); }

PLT_API BOOL IsWindowEnabled(HWND hwnd) {
  Window* w = windowOf(hwnd);
  return w && !(w->style & WS_DISABLED);
}

PLT_API BOOL IsChild(HWND parent, HWND hwnd) {
  Window* w = windowOf(hwnd);
  // The climb stops at the first window without WS_CHILD, so ownership does not count, and neither
  // a window itself nor the desktop above a top-level window is matched by it.
  while (w && (w->style & WS_CHILD)) {
    if (w->parent == parent) return TRUE;
    w = windowOf(w->parent);
  }
  return FALSE;
}

PLT_API BOOL IsIconic(HWND hwnd) {
  Window* w = windowOf(hwnd);
  return w && (w->style & WS_MINIMIZE);
}

PLT_API BOOL IsZoomed(HWND hwnd) {
  Window* w = windowOf(hwnd);
  return w && (w->style & WS_MAXIMIZE);
}

PLT_API BOOL EnableWindow(HWND hwnd, BOOL enable) {
  Window* w = windowOf(hwnd);
  if (!w) return FALSE;
  BOOL wasDisabled = (w->style & WS_DISABLED) != 0;
  if (enable && wasDisabled) {
    w->style &= ~WS_DISABLED;
    SendMessage(hwnd, WM_ENABLE, TRUE, 0);
  } else if (!enable && !wasDisabled) {
    w->style |= WS_DISABLED;
    HWND focus = manager().focus;
    // Focus has to leave the whole subtree, since a child of a disabled window should not go on
    // receiving keys.
    if (focus == hwnd || IsChild(hwnd, focus)) SetFocus(0);
    if (manager().capture == hwnd) ReleaseCapture();
    SendMessage(hwnd, WM_ENABLE, FALSE, 0);
  }
  // The result is the earlier state, not success: TRUE means the window was disabled before the
  // call.
  return wasDisabled;
}

PLT_API void SetWindowText(HWND hwnd, LPCSTR text) {
  SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""));
}

PLT_API int GetWindowText(HWND hwnd, LPSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  // Emptied first, so the caller gets a valid string even if the procedure writes nothing.
  buffer[0] = '\0';
  return static_cast<int>(SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

PLT_API int GetWindowTextLength(HWND hwnd) { return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0)); }

PLT_API HWND GetDesktopWindow() { return desktop()->hwnd; }

PLT_API HWND GetParent(HWND hwnd) {
  Window* w = windowOf(hwnd);
  if (!w) return 0;
  // A window that is no child reports its owner, or 0 without one, and not the desktop it hangs
  // under.
  return (w->style & WS_CHILD) ? w->parent : w->owner;
}

PLT_API HWND SetParent(HWND child, HWND newParent) {
  Window* w = windowOf(child);
  if (!w || child == manager().desktop) return 0;
  HWND target = newParent ? newParent : manager().desktop;
  // Moving a window under itself or one of its descendants would close a loop in the tree, and the
  // walks up the parents would not end.
  if (!windowOf(target) || target == child || IsChild(child, target)) return 0;
  HWND old = w->parent;
  bool visible = (w->style & WS_VISIBLE) != 0;
  if (visible) ShowWindow(child, SW_HIDE);
  // Hiding runs window procedures, which may have destroyed either window.
  if (!(w = windowOf(child)) || !windowOf(target)) return 0;
  Box screen = screenWindowBox(child);
  removeFromParent(w);
  w->parent = target;
  windowOf(target)->children.insert(windowOf(target)->children.begin(), child);
  POINT o = clientOrigin(target);
  // The window keeps its place on the screen while its coordinates change: at screen 150, 120
  // under a parent whose client area starts at 100, 100 it is stored at 50, 20.
  Box moved = screen.offset(-o.x, -o.y);
  int dx = moved.left - w->window.left, dy = moved.top - w->window.top;
  w->window = w->window.offset(dx, dy);
  w->client = w->client.offset(dx, dy);
  if (visible) ShowWindow(child, SW_SHOWNA);
  // A former parent that was the desktop is reported as 0, the same value as failure.
  return old == manager().desktop ? 0 : old;
}

PLT_API HWND GetWindow(HWND hwnd, UINT relation) {
  Window* w = windowOf(hwnd);
  if (!w) return 0;
  if (relation == GW_CHILD) return w->children.empty() ? 0 : w->children.front();
  if (relation == GW_OWNER) return w->owner;
  Window* p = windowOf(w->parent);
  // The desktop has no parent, so it has no siblings to offer.
  if (!p) return 0;
  auto& sib = p->children;
  auto it = std::find(sib.begin(), sib.end(), hwnd);
  switch (relation) {
    case GW_HWNDFIRST: return sib.front();
    case GW_HWNDLAST: return sib.back();
    case GW_HWNDNEXT: return (it != sib.end() && it + 1 != sib.end()) ? *(it + 1) : 0;
    case GW_HWNDPREV: return (it != sib.end() && it != sib.begin()) ? *(it - 1) : 0;
    default: return 0;
  }
}

PLT_API HWND GetTopWindow(HWND hwnd) { return GetWindow(hwnd ? hwnd : GetDesktopWindow(), GW_CHILD); }

PLT_API HWND GetNextWindow(HWND hwnd, UINT relation) {
  return (relation == GW_HWNDNEXT || relation == GW_HWNDPREV) ? GetWindow(hwnd, relation) : 0;
}

namespace {
// Calls proc for a window before its children and passes FALSE up through the recursion, so one
// refusal ends the whole walk. Callers pass copies of the lists, because proc may destroy or
// reorder windows; those gone by their turn are skipped.
BOOL enumList(const std::vector<HWND>& list, WNDENUMPROC proc, LPARAM lParam, bool recurse, HTASK task, bool anyTask) {
  for (HWND h : list) {
    Window* w = windowOf(h);
    if (!w) continue;
    // Copied before proc runs, as w may be dead afterwards.
    std::vector<HWND> children = w->children;
    if (anyTask || w->task == task)
      if (!proc(h, lParam)) return FALSE;
    if (recurse && !enumList(children, proc, lParam, true, task, anyTask)) return FALSE;
  }
  return TRUE;
}
}  // namespace

PLT_API BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam) {
  if (!proc) return FALSE;
  std::vector<HWND> tops = desktop()->children;
  enumList(tops, proc, lParam, false, 0, true);
  return TRUE;
}

PLT_API BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
  Window* w = windowOf(parent);
  if (!w || !proc) return FALSE;
  std::vector<HWND> children = w->children;
  enumList(children, proc, lParam, true, 0, true);
  return TRUE;
}

PLT_API BOOL EnumTaskWindows(HTASK task, WNDENUMPROC proc, LPARAM lParam) {
  if (!proc) return FALSE;
  std::vector<HWND> tops = desktop()->children;
  enumList(tops, proc, lParam, false, task, false);
  return TRUE;
}

PLT_API HWND FindWindow(LPCSTR className, LPCSTR windowName) {
  std::string cls = className ? nameKey(className) : std::string();
  // The list runs from the top of the z-order, so the topmost of several matches is returned.
  for (HWND h : desktop()->children) {
    Window* w = windowOf(h);
    if (!w) continue;
    if (className && !(sameText(w->cls->name, cls) ||
                       (IS_INTRESOURCE(className) && w->cls->atom == reinterpret_cast<uintptr_t>(className))))
      continue;
    // Titles must match exactly, letter case included, unlike class names. A null title matches
    // every window.
    if (windowName && w->text != windowName) continue;
    return h;
  }
  return 0;
}

PLT_API HTASK GetWindowTask(HWND hwnd) {
  Window* w = windowOf(hwnd);
  return w ? w->task : 0;
}

PLT_API BOOL SetProp(HWND hwnd, LPCSTR name, HANDLE data) {
  Window* w = windowOf(hwnd);
  if (!w || !name) return FALSE;
  // Names and ordinals share one key form, and setting a key that exists replaces its data instead
  // of adding a second entry.
  std::string key = nameKey(name);
  for (Property& p : w->props)
    if (sameText(p.name, key)) {
      p.data = data;
      return TRUE;
    }
  w->props.push_back({key, data});
  return TRUE;
}

PLT_API HANDLE GetProp(HWND hwnd, LPCSTR name) {
  Window* w = windowOf(hwnd);
  if (!w || !name) return 0;
  std::string key = nameKey(name);
  for (Property& p : w->props)
    if (sameText(p.name, key)) return p.data;
  // 0 stands for a missing property as well as for one stored with 0.
  return 0;
}

PLT_API HANDLE RemoveProp(HWND hwnd, LPCSTR name) {
  Window* w = windowOf(hwnd);
  if (!w || !name) return 0;
  std::string key = nameKey(name);
  for (auto it = w->props.begin(); it != w->props.end(); ++it)
    if (sameText(it->name, key)) {
      // Read before the entry is erased. The handle itself is not freed, so it is the caller's to
      // deal with.
      HANDLE data = it->data;
      w->props.erase(it);
      return data;
    }
  return 0;
}
