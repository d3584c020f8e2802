// Raw input in arrival order and the test API that injects it; modal answers for tests.
#include <algorithm>
#include <deque>
#include <string>

#include "display/display.h"
#include "kernel.h"
#include "user/user_internal.h"

namespace user {

bool cookRawInput() {
  State& s = manager();
  if (s.raw.empty()) return false;
  RawInput in = s.raw.front();
  s.raw.pop_front();
  return in.kind == RawInput::Mouse ? cookMouse(in) : cookKey(in);
}

void pushMouse(UINT message, int x, int y) {
  ensureInitialised();
  RawInput in{RawInput::Mouse, message, x, y, 0, GetTickCount()};
  auto& raw = manager().raw;
  // As in Windows, a move replaces a move still waiting at the end of the input.
  if (message == WM_MOUSEMOVE && !raw.empty() && raw.back().kind == RawInput::Mouse && raw.back().message == WM_MOUSEMOVE)
    raw.back() = in;
  else
    raw.push_back(in);
}

namespace {
struct Answer {
  std::string caption;
  int id;
};
std::deque<Answer> g_answers;
}  // namespace

}  // namespace user

using namespace user;

PLT_API void PltTestMouse(int action, int x, int y) {
  static const UINT kMessages[] = {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN,
                                   WM_RBUTTONUP, WM_MBUTTONDOWN, WM_MBUTTONUP};
  if (action < 0 || action > PLT_MOUSE_MUP) return;
  pushMouse(kMessages[action], x, y);
}

PLT_API void PltTestClick(int x, int y) {
  pushMouse(WM_LBUTTONDOWN, x, y);
  pushMouse(WM_LBUTTONUP, x, y);
}

PLT_API void PltTestAdvance(DWORD ms) {
  ensureInitialised();
  // Step to each timer or caret blink that falls due inside the interval, so they fire in order.
  DWORD end = GetTickCount() + ms;
  PltPumpUntilIdle();
  for (;;) {
    DWORD now = GetTickCount();
    long left = static_cast<int32_t>(end - now);
    if (left <= 0) break;
    bool anyTimer = false, anyCaret = false;
    DWORD due = nextTimerDue(now, &anyTimer);
    DWORD caret = nextCaretDue(&anyCaret);
    long step = left;
    if (anyTimer) step = std::min<long>(step, std::max<long>(0, static_cast<int32_t>(due - now)));
    if (anyCaret) step = std::min<long>(step, std::max<long>(0, static_cast<int32_t>(caret - now)));
    if (step == 0) step = 1;
    PltClockAdvance(static_cast<DWORD>(step));
    PltPumpUntilIdle();
  }
}

PLT_API void PltTestAnswerMessageBox(LPCSTR caption, int id) {
  g_answers.push_back(Answer{caption ? caption : "", id});
}

PLT_API BOOL PltTestTakeAnswer(LPCSTR caption, int* id) {
  std::string key = caption ? caption : "";
  for (auto it = g_answers.begin(); it != g_answers.end(); ++it) {
    if (!sameText(it->caption, key)) continue;
    if (id) *id = it->id;
    g_answers.erase(it);
    return TRUE;
  }
  return FALSE;
}

PLT_API BOOL MessageBeep(UINT type) {
  display::beep();
  return TRUE;
}

PLT_API int PltTestBeepCount() { return display::beepCount(); }
