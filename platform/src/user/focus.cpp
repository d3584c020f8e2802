// Focus, activation and capture.
#include <algorithm>

#include "user/user_internal.h"

namespace user {

namespace {

// Moves activation and input focus between windows and records which one has the mouse capture,
// all in the shared state that manager() returns. Activation tells the old window, then the tasks
// when they differ, then the new window, and ends by giving focus; SetFocus in turn activates the
// top-level window first when that is not active. Messages go out in the middle of these steps and
// their handlers may destroy windows or change activation, so handles are looked up again
// afterwards.
void sendActivateApp(HTASK task, BOOL activating, HTASK otherTask) {
  if (!task) return;
  // Works on a copy of the list, since a WM_ACTIVATEAPP handler may create or destroy top-level
  // windows while the loop runs.
  std::vector<HWND> tops = desktop()->children;
  for (HWND h : tops) {
    Window* w = windowOf(h);
    if (w && w->task == task) SendMessage(h, WM_ACTIVATEAPP, static_cast<WPARAM>(activating), MAKELPARAM(otherTask, 0));
  }
}

void deactivate(HWND old, HWND next) {
  if (!windowOf(old)) return;
  SendMessage(old, WM_NCACTIVATE, FALSE, 0);
  if (!windowOf(old)) return;
  SendMessage(old, WM_ACTIVATE, WA_INACTIVE, MAKELPARAM(next, IsIconic(old) ? 1 : 0));
}

bool focusInside(HWND root) {
  HWND f = manager().focus;
  return f && (f == root || IsChild(root, f));
}

}  // namespace

void activate(HWND hwnd, bool byMouse) {
  State& s = manager();
  Window* w = windowOf(hwnd);
  if (!w || !isTopLevel(w)) return;
  HWND old = s.active;
  if (old == hwnd) return;
  deactivate(old, hwnd);
  // The pointer from before deactivate() may be stale: the old window's handlers can have
  // destroyed this one.
  if (!(w = windowOf(hwnd))) return;
  s.active = hwnd;
  HTASK oldTask = s.activeTask, newTask = w->task;
  if (oldTask != newTask) {
    s.activeTask = newTask;
    sendActivateApp(oldTask, FALSE, newTask);
    sendActivateApp(newTask, TRUE, oldTask);
  }
  // A handler may have destroyed this window or activated another; that nested activation stands,
  // and going on would announce a window that is no longer active.
  if (!windowOf(hwnd) || s.active != hwnd) return;
  if (GetTopWindow(0) != hwnd) SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  if (!windowOf(hwnd) || s.active != hwnd) return;
  SendMessage(hwnd, WM_NCACTIVATE, TRUE, 0);
  if (!windowOf(hwnd) || s.active != hwnd) return;
  SendMessage(hwnd, WM_ACTIVATE, byMouse ? WA_CLICKACTIVE : WA_ACTIVE, MAKELPARAM(old, IsIconic(hwnd) ? 1 : 0));
  if (!windowOf(hwnd) || s.active != hwnd) return;
  // Focus already on this window or a descendant, perhaps set by its WM_ACTIVATE handler, is kept.
  // An iconic window is active with no focus.
  if (!focusInside(hwnd)) SetFocus(IsIconic(hwnd) ? 0 : hwnd);
}

void activateAnother(HWND leaving) {
  State& s = manager();
  Window* l = windowOf(leaving);
  HWND candidate = 0;
  if (l && l->owner && IsWindowVisible(l->owner) && IsWindowEnabled(l->owner)) candidate = l->owner;
  if (!candidate) {
    for (HWND h : desktop()->children) {
      Window* w = windowOf(h);
      if (h == leaving || !w || w->destroying || !isReallyVisible(h) || (w->style & WS_DISABLED)) continue;
      candidate = h;
      break;
    }
  }
  if (candidate) {
    activate(candidate, false);
    return;
  }
  HWND old = s.active;
  if (old == leaving) {
    deactivate(old, 0);
    s.active = 0;
    HTASK oldTask = s.activeTask;
    s.activeTask = 0;
    sendActivateApp(oldTask, FALSE, 0);
  }
  if (focusInside(leaving)) SetFocus(0);
}

void windowGoing(HWND hwnd) {
  State& s = manager();
  if (s.capture == hwnd) s.capture = 0;
  if (s.focus == hwnd) s.focus = 0;
  caretWindowGoing(hwnd);
}

}  // namespace user

using namespace user;

PLT_API HWND SetFocus(HWND hwnd) {
  ensureInitialised();
  State& s = manager();
  HWND old = s.focus;
  if (!hwnd) {
    if (old) {
      s.focus = 0;
      SendMessage(old, WM_KILLFOCUS, 0, 0);
    }
    return old;
  }
  Window* w = windowOf(hwnd);
  if (!w || w->destroying) return 0;
  if (w->style & WS_DISABLED) return 0;
  HWND top = topLevelOf(hwnd);
  if (top && s.active != top) {
    activate(top, false);
    if (!windowOf(hwnd)) return 0;
    // activate() may have moved the focus itself, so the window that loses it has to be read
    // again.
    old = s.focus;
  }
  if (old == hwnd) return old;
  s.focus = hwnd;
  if (windowOf(old)) SendMessage(old, WM_KILLFOCUS, hwnd, 0);
  // The WM_KILLFOCUS handler may have moved the focus on or destroyed the window; then no
  // WM_SETFOCUS is sent.
  if (s.focus == hwnd && windowOf(hwnd)) SendMessage(hwnd, WM_SETFOCUS, windowOf(old) ? old : 0, 0);
  return windowOf(old) ? old : 0;
}

PLT_API HWND GetFocus() { return manager().focus; }

PLT_API HWND SetActiveWindow(HWND hwnd) {
  ensureInitialised();
  HWND old = manager().active;
  Window* w = windowOf(hwnd);
  if (!w || !isTopLevel(w)) return 0;
  activate(hwnd, false);
  return old;
}

PLT_API HWND GetActiveWindow() { return manager().active; }

PLT_API HWND SetCapture(HWND hwnd) {
  HWND old = manager().capture;
  manager().capture = windowOf(hwnd) ? hwnd : 0;
  return old;
}

PLT_API void ReleaseCapture() { manager().capture = 0; }

PLT_API HWND GetCapture() { return manager().capture; }
