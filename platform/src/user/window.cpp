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

LRESULT DesktopProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ERASEBKGND) {
    RECT r;
    GetClientRect(hwnd, &r);
    FillRect(static_cast<HDC>(wParam), &r, PltSysColorBrush(COLOR_BACKGROUND));
    PaintIconTitles(static_cast<HDC>(wParam));
    return 1;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

HWND NewHandle() {
  State& s = Manager();
  for (;;) {
    HWND h = s.nextHandle;
    s.nextHandle = static_cast<HWND>(s.nextHandle + 2);
    if (s.nextHandle < 0x0100) s.nextHandle = 0x0100;
    if (!s.windows.count(h)) return h;
  }
}

void RemoveFromParent(Window* w) {
  Window* p = WindowOf(w->parent);
  if (!p) return;
  auto& c = p->children;
  c.erase(std::remove(c.begin(), c.end(), w->hwnd), c.end());
}

// WM_PARENTNOTIFY goes to each ancestor of a child window, nearest first, up to the top-level one.
void NotifyParents(HWND hwnd, UINT event) {
  Window* w = WindowOf(hwnd);
  if (!w || !(w->style & WS_CHILD) || (w->exStyle & WS_EX_NOPARENTNOTIFY)) return;
  LPARAM lParam = MAKELPARAM(hwnd, w->id);
  HWND cur = hwnd;
  for (;;) {
    Window* c = WindowOf(cur);
    if (!c || !(c->style & WS_CHILD)) break;
    HWND parent = c->parent;
    if (!WindowOf(parent) || parent == Manager().desktop) break;
    SendMessage(parent, WM_PARENTNOTIFY, event, lParam);
    Window* p = WindowOf(parent);
    if (!p || (p->exStyle & WS_EX_NOPARENTNOTIFY)) break;
    cur = parent;
  }
}

void DefaultPlacement(int& x, int& y, int& cx, int& cy) {
  int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
  if (x == CW_USEDEFAULT) {
    int n = Manager().defaultPosCount++ % 8;
    x = step * n;
    y = step * n;
  }
  if (cx == CW_USEDEFAULT) {
    cx = sw * 3 / 4;
    cy = sh * 3 / 4;
  }
}

// Sends WM_DESTROY to the window and then to its children, parents first.
void SendDestroy(HWND hwnd) {
  Window* w = WindowOf(hwnd);
  if (!w) return;
  w->destroying = true;
  WindowGoing(hwnd);
  SendMessage(hwnd, WM_DESTROY, 0, 0);
  w = WindowOf(hwnd);
  if (!w) return;
  std::vector<HWND> children = w->children;
  for (HWND c : children) SendDestroy(c);
}

// WM_NCDESTROY, children first, then the record goes.
void FreeWindow(HWND hwnd) {
  Window* w = WindowOf(hwnd);
  if (!w) return;
  std::vector<HWND> children = w->children;
  for (HWND c : children) FreeWindow(c);
  SendMessage(hwnd, WM_NCDESTROY, 0, 0);
  w = WindowOf(hwnd);
  if (!w) return;
  // A window that is no child owns its menu bar: the menu goes with it, as does its system menu.
  if (!(w->style & WS_CHILD) && w->menu && IsMenu(w->menu)) DestroyMenu(w->menu);
  if (w->systemMenu && IsMenu(w->systemMenu)) DestroyMenu(w->systemMenu);
  KillWindowTimers(hwnd);
  ReleaseWindowDCs(w);
  DropPaintState(hwnd);
  if (w->cls) w->cls->windowCount--;
  RemoveFromParent(w);
  if (Manager().capture == hwnd) Manager().capture = 0;
  if (Manager().focus == hwnd) Manager().focus = 0;
  if (Manager().active == hwnd) Manager().active = 0;
  Manager().byHandle[hwnd] = nullptr;
  Manager().windows.erase(hwnd);
}

// A task that ends takes its windows, its queue and its timers with it.
void TaskEnded(HTASK task, void*) {
  std::vector<HWND> tops;
  for (HWND h : Desktop()->children)
    if (WindowOf(h) && WindowOf(h)->task == task) tops.push_back(h);
  for (HWND h : tops) DestroyWindow(h);
  auto& timers = Manager().timers;
  timers.erase(std::remove_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.task == task; }), timers.end());
  Manager().queues.erase(task);
}

}  // namespace

State& Manager() {
  static State state;
  return state;
}

void EnsureInitialised() {
  State& s = Manager();
  if (s.initialised) return;
  s.initialised = true;
  display::Init();
  WNDCLASS wc{};
  wc.style = CS_GLOBALCLASS;
  wc.lpfnWndProc = DesktopProc;
  wc.lpszClassName = "#32769";
  RegisterClass(&wc);
  auto desk = std::make_unique<Window>();
  desk->hwnd = NewHandle();
  desk->cls = FindClass("#32769", 0);
  desk->cls->windowCount++;
  desk->procToken = desk->cls->procToken;
  desk->style = WS_VISIBLE | WS_CLIPCHILDREN;
  desk->window = {0, 0, display::ScreenWidth(), display::ScreenHeight()};
  desk->client = desk->window;
  desk->task = 0;
  s.desktop = desk->hwnd;
  s.byHandle[desk->hwnd] = desk.get();
  s.windows[desk->hwnd] = std::move(desk);
  InvalidateWholeWindow(s.desktop);
  PltAddTaskEndHook(TaskEnded, nullptr);
  std::vector<PLTCLASSINIT> inits = s.classInits;
  for (PLTCLASSINIT init : inits) init();
}

Window* WindowOf(HWND hwnd) {
  return Manager().byHandle[hwnd];  // handle 0 is never a window's
}

Window* Desktop() {
  EnsureInitialised();
  return WindowOf(Manager().desktop);
}

HTASK CurrentTask() { return GetCurrentTask(); }

Queue& QueueOf(HTASK task) {
  Queue& q = Manager().queues[task];
  q.task = task;
  return q;
}

bool IsTopLevel(const Window* w) { return w && w->parent == Manager().desktop; }

HWND TopLevelOf(HWND hwnd) {
  Window* w = WindowOf(hwnd);
  while (w && !IsTopLevel(w) && w->hwnd != Manager().desktop) w = WindowOf(w->parent);
  return w && w->hwnd != Manager().desktop ? w->hwnd : 0;
}

bool SameText(const std::string& a, const std::string& b) {
  return a.size() == b.size() && lstrcmpi(a.c_str(), b.c_str()) == 0;
}

std::string NameKey(LPCSTR nameOrId) {
  if (!nameOrId) return std::string();
  if (IS_INTRESOURCE(nameOrId)) return "#" + std::to_string(static_cast<unsigned>(reinterpret_cast<uintptr_t>(nameOrId)));
  return std::string(nameOrId);
}

}  // namespace user

using namespace user;

PLT_API HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                            int width, int height, HWND parent, HMENU menu, HINSTANCE hInstance, LPVOID param) {
  EnsureInitialised();
  WndClass* cls = FindClass(className, hInstance);
  if (!cls) return 0;
  State& s = Manager();
  HWND parentHwnd = s.desktop, owner = 0;
  // An overlapped window placed by default and created visible is shown with y as the show command.
  int showCommand = (!(style & (WS_CHILD | WS_POPUP)) && x == CW_USEDEFAULT && y != CW_USEDEFAULT && y >= SW_HIDE &&
                     y <= SW_RESTORE)
                        ? y
                        : SW_SHOW;
  if (style & WS_CHILD) {
    if (!WindowOf(parent)) return 0;
    parentHwnd = parent;
  } else if (parent) {
    owner = TopLevelOf(parent);
    if (!owner) return 0;
  }
  if (!(style & (WS_CHILD | WS_POPUP))) {
    style |= WS_CLIPSIBLINGS | WS_CAPTION;
    DefaultPlacement(x, y, width, height);
  } else {
    if (x == CW_USEDEFAULT) x = y = 0;
    if (width == CW_USEDEFAULT) width = height = 0;
  }
  auto win = std::make_unique<Window>();
  Window* w = win.get();
  w->hwnd = NewHandle();
  w->cls = cls;
  w->procToken = cls->procToken;
  w->style = style & ~WS_VISIBLE;
  w->exStyle = exStyle;
  w->hInstance = hInstance;
  w->parent = parentHwnd;
  w->owner = owner;
  w->task = CurrentTask();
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
  Window* p = WindowOf(parentHwnd);
  p->children.insert(p->children.begin(), hwnd);

  if (!(style & (WS_CHILD | WS_POPUP)) || (style & WS_THICKFRAME)) {
    MINMAXINFO mmi;
    GetMinMaxInfo(hwnd, &mmi);
    if (!(w = WindowOf(hwnd))) return 0;
    int cx = std::clamp(width, static_cast<int>(mmi.ptMinTrackSize.x), std::max<int>(mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x));
    int cy = std::clamp(height, static_cast<int>(mmi.ptMinTrackSize.y), std::max<int>(mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y));
    if (style & WS_THICKFRAME || !(style & (WS_CHILD | WS_POPUP))) {
      w->window.right = w->window.left + cx;
      w->window.bottom = w->window.top + cy;
      w->normal = w->window;
    }
  }
  CREATESTRUCT cs{param, hInstance, menu, parent, static_cast<int16_t>(w->window.bottom - w->window.top),
                  static_cast<int16_t>(w->window.right - w->window.left), static_cast<int16_t>(w->window.top),
                  static_cast<int16_t>(w->window.left), static_cast<LONG>(style), windowName, className, exStyle};
  if (!SendMessage(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    if (WindowOf(hwnd)) FreeWindow(hwnd);
    return 0;
  }
  if (!(w = WindowOf(hwnd))) return 0;
  NCCALCSIZE_PARAMS nc{};
  nc.rgrc[0] = w->window.toRect();
  SendMessage(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&nc));
  if (!(w = WindowOf(hwnd))) return 0;
  w->client = Box::fromRect(nc.rgrc[0]);
  if (SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    if (WindowOf(hwnd)) DestroyWindow(hwnd);
    return 0;
  }
  if (!(w = WindowOf(hwnd))) return 0;
  Box client = w->client;
  SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right - client.left, client.bottom - client.top));
  if (!WindowOf(hwnd)) return 0;
  SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(client.left, client.top));
  if (!WindowOf(hwnd)) return 0;
  NotifyParents(hwnd, WM_CREATE);
  if (!(w = WindowOf(hwnd))) return 0;
  if (style & (WS_MINIMIZE | WS_MAXIMIZE)) {
    w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
    bool visible = style & WS_VISIBLE;
    if (style & WS_MINIMIZE) MinimizeWindow(hwnd, visible);
    else MaximizeWindow(hwnd, visible);
    if (!WindowOf(hwnd)) return 0;
  }
  if (style & WS_VISIBLE) ShowWindow(hwnd, showCommand);
  return WindowOf(hwnd) ? hwnd : 0;
}

PLT_API HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height,
                          HWND parent, HMENU menu, HINSTANCE hInstance, LPVOID param) {
  return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menu, hInstance, param);
}

PLT_API BOOL DestroyWindow(HWND hwnd) {
  Window* w = WindowOf(hwnd);
  if (!w || hwnd == Manager().desktop) return FALSE;
  if (w->destroying) return TRUE;
  NotifyParents(hwnd, WM_DESTROY);
  if (!(w = WindowOf(hwnd))) return TRUE;
  if (w->style & WS_VISIBLE) {
    SetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (!(w = WindowOf(hwnd))) return TRUE;
  }
  if (IsTopLevel(w)) {
    std::vector<HWND> owned;
    for (HWND top : Desktop()->children)
      if (WindowOf(top) && WindowOf(top)->owner == hwnd) owned.push_back(top);
    for (HWND o : owned) DestroyWindow(o);
  }
  if (!WindowOf(hwnd)) return TRUE;
  bool wasActive = Manager().active == hwnd;
  SendDestroy(hwnd);
  FreeWindow(hwnd);
  if (wasActive) ActivateAnother(hwnd);
  return TRUE;
}

PLT_API BOOL IsWindow(HWND hwnd) { return WindowOf(hwnd) != nullptr; }

PLT_API BOOL IsWindowVisible(HWND hwnd) { return WindowOf(hwnd) && IsReallyVisible(hwnd); }

PLT_API BOOL IsWindowEnabled(HWND hwnd) {
  Window* w = WindowOf(hwnd);
  return w && !(w->style & WS_DISABLED);
}

PLT_API BOOL IsChild(HWND parent, HWND hwnd) {
  Window* w = WindowOf(hwnd);
  while (w && (w->style & WS_CHILD)) {
    if (w->parent == parent) return TRUE;
    w = WindowOf(w->parent);
  }
  return FALSE;
}

PLT_API BOOL IsIconic(HWND hwnd) {
  Window* w = WindowOf(hwnd);
  return w && (w->style & WS_MINIMIZE);
}

PLT_API BOOL IsZoomed(HWND hwnd) {
  Window* w = WindowOf(hwnd);
  return w && (w->style & WS_MAXIMIZE);
}

PLT_API BOOL EnableWindow(HWND hwnd, BOOL enable) {
  Window* w = WindowOf(hwnd);
  if (!w) return FALSE;
  BOOL wasDisabled = (w->style & WS_DISABLED) != 0;
  if (enable && wasDisabled) {
    w->style &= ~WS_DISABLED;
    SendMessage(hwnd, WM_ENABLE, TRUE, 0);
  } else if (!enable && !wasDisabled) {
    w->style |= WS_DISABLED;
    HWND focus = Manager().focus;
    if (focus == hwnd || IsChild(hwnd, focus)) SetFocus(0);
    if (Manager().capture == hwnd) ReleaseCapture();
    SendMessage(hwnd, WM_ENABLE, FALSE, 0);
  }
  return wasDisabled;
}

PLT_API void SetWindowText(HWND hwnd, LPCSTR text) {
  SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""));
}

PLT_API int GetWindowText(HWND hwnd, LPSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  buffer[0] = '\0';
  return static_cast<int>(SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

PLT_API int GetWindowTextLength(HWND hwnd) { return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0)); }

PLT_API HWND GetDesktopWindow() { return Desktop()->hwnd; }

PLT_API HWND GetParent(HWND hwnd) {
  Window* w = WindowOf(hwnd);
  if (!w) return 0;
  return (w->style & WS_CHILD) ? w->parent : w->owner;
}

PLT_API HWND SetParent(HWND child, HWND newParent) {
  Window* w = WindowOf(child);
  if (!w || child == Manager().desktop) return 0;
  HWND target = newParent ? newParent : Manager().desktop;
  if (!WindowOf(target) || target == child || IsChild(child, target)) return 0;
  HWND old = w->parent;
  bool visible = (w->style & WS_VISIBLE) != 0;
  if (visible) ShowWindow(child, SW_HIDE);
  if (!(w = WindowOf(child)) || !WindowOf(target)) return 0;
  Box screen = ScreenWindowBox(child);
  RemoveFromParent(w);
  w->parent = target;
  WindowOf(target)->children.insert(WindowOf(target)->children.begin(), child);
  POINT o = ClientOrigin(target);
  Box moved = screen.offset(-o.x, -o.y);
  int dx = moved.left - w->window.left, dy = moved.top - w->window.top;
  w->window = w->window.offset(dx, dy);
  w->client = w->client.offset(dx, dy);
  if (visible) ShowWindow(child, SW_SHOWNA);
  return old == Manager().desktop ? 0 : old;
}

PLT_API HWND GetWindow(HWND hwnd, UINT relation) {
  Window* w = WindowOf(hwnd);
  if (!w) return 0;
  if (relation == GW_CHILD) return w->children.empty() ? 0 : w->children.front();
  if (relation == GW_OWNER) return w->owner;
  Window* p = WindowOf(w->parent);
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
BOOL EnumList(const std::vector<HWND>& list, WNDENUMPROC proc, LPARAM lParam, bool recurse, HTASK task, bool anyTask) {
  for (HWND h : list) {
    Window* w = WindowOf(h);
    if (!w) continue;
    std::vector<HWND> children = w->children;
    if (anyTask || w->task == task)
      if (!proc(h, lParam)) return FALSE;
    if (recurse && !EnumList(children, proc, lParam, true, task, anyTask)) return FALSE;
  }
  return TRUE;
}
}  // namespace

PLT_API BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam) {
  if (!proc) return FALSE;
  std::vector<HWND> tops = Desktop()->children;
  EnumList(tops, proc, lParam, false, 0, true);
  return TRUE;
}

PLT_API BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
  Window* w = WindowOf(parent);
  if (!w || !proc) return FALSE;
  std::vector<HWND> children = w->children;
  EnumList(children, proc, lParam, true, 0, true);
  return TRUE;
}

PLT_API BOOL EnumTaskWindows(HTASK task, WNDENUMPROC proc, LPARAM lParam) {
  if (!proc) return FALSE;
  std::vector<HWND> tops = Desktop()->children;
  EnumList(tops, proc, lParam, false, task, false);
  return TRUE;
}

PLT_API HWND FindWindow(LPCSTR className, LPCSTR windowName) {
  std::string cls = className ? NameKey(className) : std::string();
  for (HWND h : Desktop()->children) {
    Window* w = WindowOf(h);
    if (!w) continue;
    if (className && !(SameText(w->cls->name, cls) ||
                       (IS_INTRESOURCE(className) && w->cls->atom == reinterpret_cast<uintptr_t>(className))))
      continue;
    if (windowName && w->text != windowName) continue;
    return h;
  }
  return 0;
}

PLT_API HTASK GetWindowTask(HWND hwnd) {
  Window* w = WindowOf(hwnd);
  return w ? w->task : 0;
}

PLT_API BOOL SetProp(HWND hwnd, LPCSTR name, HANDLE data) {
  Window* w = WindowOf(hwnd);
  if (!w || !name) return FALSE;
  std::string key = NameKey(name);
  for (Property& p : w->props)
    if (SameText(p.name, key)) {
      p.data = data;
      return TRUE;
    }
  w->props.push_back({key, data});
  return TRUE;
}

PLT_API HANDLE GetProp(HWND hwnd, LPCSTR name) {
  Window* w = WindowOf(hwnd);
  if (!w || !name) return 0;
  std::string key = NameKey(name);
  for (Property& p : w->props)
    if (SameText(p.name, key)) return p.data;
  return 0;
}

PLT_API HANDLE RemoveProp(HWND hwnd, LPCSTR name) {
  Window* w = WindowOf(hwnd);
  if (!w || !name) return 0;
  std::string key = NameKey(name);
  for (auto it = w->props.begin(); it != w->props.end(); ++it)
    if (SameText(it->name, key)) {
      HANDLE data = it->data;
      w->props.erase(it);
      return data;
    }
  return 0;
}
