// Waiting with the message pump (see message_wait.h).
#include "script/message_wait.h"

#include <vector>

#include "model/task_state.h"
#include "win16.h"

namespace plt::script {

namespace {

constexpr UINT kReplaceFormRequest = WM_USER + 11;
constexpr DWORD kSleepMs = 10;

struct WaitState {
  bool waiting = false;
};

// What would end a form or the program under the waiting script: it is held back and posted
// again once the wait is over, so the user's close is neither lost nor done mid-run.
bool holdsBack(const MSG& m) {
  return m.message == WM_QUIT || m.message == WM_DESTROY || m.message == kReplaceFormRequest ||
         (m.message == WM_SYSCOMMAND && (m.wParam & 0xFFF0) == SC_CLOSE);
}

}  // namespace

void pumpMessagesFor(DWORD milliseconds) {
  WaitState& state = task().messageWait.get<WaitState>();
  if (state.waiting) return;
  state.waiting = true;
  std::vector<MSG> held;
  DWORD start = GetTickCount();
  bool quit = false;
  for (;;) {
    MSG message;
    while (!quit && PeekMessage(&message, 0, 0, 0, PM_REMOVE)) {
      if (holdsBack(message)) {
        held.push_back(message);
        quit = message.message == WM_QUIT;
        continue;
      }
      TranslateMessage(&message);
      DispatchMessage(&message);
    }
    if (quit || GetTickCount() - start >= milliseconds) break;
    PltSleep(kSleepMs);
  }
  state.waiting = false;
  for (const MSG& m : held) {
    if (m.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(m.wParam));
    } else {
      PostMessage(m.hwnd, m.message, m.wParam, m.lParam);
    }
  }
}

}  // namespace plt::script
