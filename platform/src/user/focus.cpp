// Focus, activation and capture.
#include <algorithm>

#include "user/user_internal.h"

namespace user {

namespace {

void SendActivateApp(HTASK task, BOOL activating, HTASK otherTask) {
  if (!task) return;
  std::vector<HWND> tops = Desktop()->children;
  for (HWND h : tops) {
    Window* w = WindowOf(h);
    if (w && w->task == task) SendMessage(h, WM_ACTIVATEAPP, static_cast<WPARAM>(activating), MAKELPARAM(otherTask, 0));
  }
}

void Deactivate(HWND old, HWND next) {
  if (!WindowOf(old)) return;
  SendMessage(old, WM_NCACTIVATE, FALSE, 0);
  if (!WindowOf(old)) return;
  SendMessage(old, WM_ACTIVATE, WA_INACTIVE, MAKELPARAM(next, IsIconic(old) ? 1 : 0));
}

bool FocusInside(HWND root) {
  HWND f = Manager().focus;
  return f && (f == root || IsChild(root, f));
}

}  // namespace

void Activate(HWND hwnd, bool byMouse) {
  State& s = Manager();
  Window* w = WindowOf(hwnd);
  if (!w || !IsTopLevel(w)) return;
  HWND old = s.active;
  if (old == hwnd) return;
  Deactivate(old, hwnd);
  if (!(w = WindowOf(hwnd))) return;
  s.active = hwnd;
  HTASK oldTask = s.activeTask, newTask = w->task;
  if (oldTask != newTask) {
    s.activeTask = newTask;
    SendActivateApp(oldTask, FALSE, newTask);
    SendActivateApp(newTask, TRUE, oldTask);
  }
  if (!WindowOf(hwnd) || s.active != hwnd) return;
  if (GetTopWindow(0) != hwnd) SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  if (!WindowOf(hwnd) || s.active != hwnd) return;
  SendMessage(hwnd, WM_NCACTIVATE, TRUE, 0);
  if (!WindowOf(hwnd) || s.active != hwnd) return;
  SendMessage(hwnd, WM_ACTIVATE, byMouse ? WA_CLICKACTIVE : WA_ACTIVE, MAKELPARAM(old, IsIconic(hwnd) ? 1 : 0));
  if (!WindowOf(hwnd) || s.active != hwnd) return;
  if (!FocusInside(hwnd)) SetFocus(IsIconic(hwnd) ? 0 : hwnd);
}

void ActivateAnother(HWND leaving) {
  State& s = Manager();
  Window* l = WindowOf(leaving);
  HWND candidate = 0;
  if (l && l->owner && IsWindowVisible(l->owner) && IsWindowEnabled(l->owner)) candidate = l->owner;
  if (!candidate) {
    for (HWND h : Desktop()->children) {
      Window* w = WindowOf(h);
      if (h == leaving || !w || w->destroying || !IsReallyVisible(h) || (w->style & WS_DISABLED)) continue;
      candidate = h;
      break;
    }
  }
  if (candidate) {
    Activate(candidate, false);
    return;
  }
  HWND old = s.active;
  if (old == leaving) {
    Deactivate(old, 0);
    s.active = 0;
    HTASK oldTask = s.activeTask;
    s.activeTask = 0;
    SendActivateApp(oldTask, FALSE, 0);
  }
  if (FocusInside(leaving)) SetFocus(0);
}

void WindowGoing(HWND hwnd) {
  State& s = Manager();
  if (s.capture == hwnd) s.capture = 0;
  if (s.focus == hwnd) s.focus = 0;
  CaretWindowGoing(hwnd);
}

}  // namespace user

using namespace user;

PLT_API HWND SetFocus(HWND hwnd) {
  EnsureInitialised();
  State& s = Manager();
  HWND old = s.focus;
  if (!hwnd) {
    if (old) {
      s.focus = 0;
      SendMessage(old, WM_KILLFOCUS, 0, 0);
    }
    return old;
  }
  Window* w = WindowOf(hwnd);
  if (!w || w->destroying) return 0;
  if (w->style & WS_DISABLED) return 0;
  HWND top = TopLevelOf(hwnd);
  if (top && s.active != top) {
    Activate(top, false);
    if (!WindowOf(hwnd)) return 0;
    old = s.focus;
  }
  if (old == hwnd) return old;
  s.focus = hwnd;
  if (WindowOf(old)) SendMessage(old, WM_KILLFOCUS, hwnd, 0);
  if (s.focus == hwnd && WindowOf(hwnd)) SendMessage(hwnd, WM_SETFOCUS, WindowOf(old) ? old : 0, 0);
  return WindowOf(old) ? old : 0;
}

PLT_API HWND GetFocus() { return Manager().focus; }

PLT_API HWND SetActiveWindow(HWND hwnd) {
  EnsureInitialised();
  HWND old = Manager().active;
  Window* w = WindowOf(hwnd);
  if (!w || !IsTopLevel(w)) return 0;
  Activate(hwnd, false);
  return old;
}

PLT_API HWND GetActiveWindow() { return Manager().active; }

PLT_API HWND SetCapture(HWND hwnd) {
  HWND old = Manager().capture;
  Manager().capture = WindowOf(hwnd) ? hwnd : 0;
  return old;
}

PLT_API void ReleaseCapture() { Manager().capture = 0; }

PLT_API HWND GetCapture() { return Manager().capture; }
