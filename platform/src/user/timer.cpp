// Timers on the layer's clock. A due timer yields one WM_TIMER when its task's queue has nothing
// else to give; the next one falls due an interval after that message was retrieved.
#include <algorithm>

#include "display/display.h"
#include "kernel.h"
#include "user/user_internal.h"

namespace user {

namespace {
// Keeps timers as plain entries and turns a due one into a message when a task asks for one.
// SetTimer stores the due time, nextTimerMessage picks from the task's due entries, and
// nextTimerDue gives the earliest due time of the current task. Times are compared through the
// signed 32-bit difference, so they survive the tick counter's wrap: due 0xFFFFFFF0 at now 0x10
// differs by 32 and counts as due.
bool due(DWORD now, DWORD due) { return static_cast<int32_t>(now - due) >= 0; }
}  // namespace

bool nextTimerMessage(HTASK task, HWND filter, UINT first, UINT last, bool remove, MSG* out) {
  // A filter of 0 to 0 accepts every message; any other range must contain WM_TIMER.
  if (!((first == 0 && last == 0) || (WM_TIMER >= first && WM_TIMER <= last))) return false;
  DWORD now = GetTickCount();
  Timer* best = nullptr;
  for (Timer& t : manager().timers) {
    if (t.task != task || !due(now, t.due)) continue;
    if (filter && t.hwnd != filter && !IsChild(filter, t.hwnd)) continue;
    // The longest overdue timer wins, so one with a short interval cannot starve the others.
    if (!best || static_cast<int32_t>(t.due - best->due) < 0) best = &t;
  }
  if (!best) return false;
  *out = MSG{best->hwnd, WM_TIMER, best->id, reinterpret_cast<LPARAM>(best->proc), now, cursorPos()};
  // Counting from now drops missed ticks: due at 1000 with interval 100, fetched at 1350, it is
  // next due at 1450. A peek without removal leaves it due.
  if (remove) best->due = now + best->interval;
  return true;
}

DWORD nextTimerDue(DWORD now, bool* any) {
  HTASK task = currentTask();
  DWORD best = now;
  *any = false;
  for (const Timer& t : manager().timers) {
    if (t.task != task) continue;
    if (!*any || static_cast<int32_t>(t.due - best) < 0) best = t.due;
    *any = true;
  }
  // When *any is false this is just now and means nothing.
  return best;
}

void killWindowTimers(HWND hwnd) {
  auto& v = manager().timers;
  v.erase(std::remove_if(v.begin(), v.end(), [&](const Timer& t) { return t.hwnd == hwnd; }), v.end());
}

}  // namespace user

using namespace user;

PLT_API UINT SetTimer(HWND hwnd, UINT id, UINT elapse, TIMERPROC proc) {
  ensureInitialised();
  // A zero interval would leave the timer due again at once, so 1 is the least.
  UINT interval = elapse ? elapse : 1;
  DWORD due = GetTickCount() + interval;
  auto& timers = manager().timers;
  if (hwnd) {
    Window* w = windowOf(hwnd);
    if (!w) return 0;
    for (Timer& t : timers)
      if (t.hwnd == hwnd && t.id == id) {
        // Setting an existing window timer again replaces its interval and procedure and restarts
        // its wait. It belongs to the window's task, whoever calls.
        t = Timer{hwnd, id, interval, proc, due, w->task};
        // 0 would read as failure, so a timer stored under id 0 reports 1.
        return id ? id : 1;
      }
    timers.push_back(Timer{hwnd, id, interval, proc, due, w->task});
    return id ? id : 1;
  }
  HTASK task = currentTask();
  for (int tries = 0; tries < 0x10000; ++tries) {
    UINT candidate = manager().nextTaskTimerId++;
    if (!manager().nextTaskTimerId) manager().nextTaskTimerId = 1;
    // Id 0 is skipped because it is the failure result.
    if (!candidate) continue;
    // Window timers may use the same number, since KillTimer matches handle and id together.
    bool used = std::any_of(timers.begin(), timers.end(), [&](const Timer& t) { return !t.hwnd && t.id == candidate; });
    if (used) continue;
    timers.push_back(Timer{0, candidate, interval, proc, due, task});
    return candidate;
  }
  return 0;
}

PLT_API BOOL KillTimer(HWND hwnd, UINT id) {
  auto& v = manager().timers;
  auto it = std::find_if(v.begin(), v.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
  if (it == v.end()) return FALSE;
  v.erase(it);
  return TRUE;
}
