// The script timers: eight per task, each (form window, id), the id of slot n being n + 1. The
// running form turns every WM_TIMER into a call of the form's "TimerEvent" procedure with the
// id; a closing form's timers are killed and their slots cleared.
#include <array>

#include "forms/window/form_hooks.h"
#include "plt_script_api.h"
#include "model/task_state.h"
#include "script/builtin_call.h"

using namespace plt::script;

using namespace plt;
using namespace plt::forms;

namespace {

constexpr size_t kTimerSlots = 8;

struct ScriptTimers {
  std::array<HWND, kTimerSlots> window{};
  std::array<WORD, kTimerSlots> id{};
};

ScriptTimers& timers() { return task().scriptTimers.get<ScriptTimers>(); }

void KILLWINDOWTIMERS(HWND formWindow, LPARAM) {
  ScriptTimers& t = timers();
  for (size_t slot = 0; slot < kTimerSlots; ++slot) {
    if (t.id[slot] == 0 || t.window[slot] != formWindow) continue;
    KillTimer(formWindow, t.id[slot]);
    t.id[slot] = 0;
    t.window[slot] = 0;
  }
}

const bool kTimerHookRegistered = [] {
  registerFormHook(FormHook::kKillWindowTimers, KILLWINDOWTIMERS);
  return true;
}();

}  // namespace

PLT_API int16_t _PLSETTIMER(HWND formWindow, int16_t milliseconds) {
  PLT_ENTRY(0);
  ScriptTimers& t = timers();
  for (size_t slot = 0; slot < kTimerSlots; ++slot) {
    if (t.id[slot] != 0) continue;
    auto id = static_cast<WORD>(slot + 1);
    if (SetTimer(formWindow, id, static_cast<UINT>(static_cast<WORD>(milliseconds)), nullptr) == 0) return 0;
    t.window[slot] = formWindow;
    t.id[slot] = id;
    return static_cast<int16_t>(id);
  }
  return 0;
}

PLT_API int16_t _PLKILLTIMER(HWND formWindow, int16_t id) {
  PLT_ENTRY(0);
  ScriptTimers& t = timers();
  for (size_t slot = 0; slot < kTimerSlots; ++slot) {
    if (t.id[slot] == 0 || t.id[slot] != id || t.window[slot] != formWindow) continue;
    BOOL killed = KillTimer(formWindow, t.id[slot]);
    t.id[slot] = 0;
    t.window[slot] = 0;
    return static_cast<int16_t>(killed);
  }
  return 0;
}

namespace plt::forms {

namespace {

bool runTimerBuiltin(BuiltinCall& call) {
  switch (call.code) {
    case kBiSetTimer: call.result.number = _PLSETTIMER(call.context.formWindow, call.shortArgument(0)); return true;
    case kBiKillTimer: call.result.number = _PLKILLTIMER(call.context.formWindow, call.shortArgument(0)); return true;
    default: return false;
  }
}

}  // namespace

const bool kWorkerRegistered = registerBuiltinWorker(BuiltinFamily::kTimer, runTimerBuiltin);

}  // namespace plt::forms
