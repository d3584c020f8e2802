// Sending and posting messages, the per-task queue and the retrieval order of GetMessage.
#include "display/display.h"
#include "kernel.h"
#include "user/user_internal.h"

namespace user {
namespace {

constexpr HWND kBroadcast = 0xFFFF;

bool InRange(UINT message, UINT first, UINT last) {
  return (first == 0 && last == 0) || (message >= first && message <= last);
}

bool Matches(const MSG& m, HWND filter, UINT first, UINT last) {
  if (!InRange(m.message, first, last)) return false;
  return !filter || m.hwnd == filter || IsChild(filter, m.hwnd);
}

void Retrieved(Queue& q, const MSG& m) {
  q.lastTime = m.time;
  q.lastPos = m.pt;
}

bool TakeFrom(std::deque<MSG>& list, Queue& q, MSG* out, HWND filter, UINT first, UINT last, bool remove) {
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (!Matches(*it, filter, first, last)) continue;
    *out = *it;
    if (remove) list.erase(it);
    Retrieved(q, *out);
    return true;
  }
  return false;
}

struct QueuePoll {
  PLTQUEUEPOLL procedure;
  bool running = false;
  int wanted = -1;
};
std::vector<QueuePoll>& QueuePolls() {
  static std::vector<QueuePoll> polls;
  return polls;
}

void RunQueuePolls() {
  for (size_t i = 0; i < QueuePolls().size(); ++i) {
    if (QueuePolls()[i].running) continue;
    QueuePolls()[i].running = true;
    int wanted = QueuePolls()[i].procedure();
    QueuePolls()[i].running = false;
    QueuePolls()[i].wanted = wanted;
  }
}

bool PeekInternal(MSG* out, HWND filter, UINT first, UINT last, bool remove) {
  EnsureInitialised();
  display::Poll();
  CaretTick();
  HTASK task = CurrentTask();
  Queue& q = QueueOf(task);
  if (TakeFrom(q.posted, q, out, filter, first, last, remove)) return true;
  // Work from outside comes in behind the messages already posted, as a peer's posted answer would.
  RunQueuePolls();
  if (TakeFrom(QueueOf(task).posted, QueueOf(task), out, filter, first, last, remove)) return true;
  if (q.quit && InRange(WM_QUIT, first, last)) {
    *out = MSG{0, WM_QUIT, static_cast<WPARAM>(q.exitCode), 0, GetTickCount(), CursorPos()};
    if (remove) q.quit = false;
    return true;
  }
  for (;;) {
    Queue& qi = QueueOf(task);
    if (TakeFrom(qi.input, qi, out, filter, first, last, remove)) {
      if (remove) ApplyKeyMessage(*out);
      return true;
    }
    if (!CookRawInput()) break;
  }
  if (InRange(WM_PAINT, first, last)) {
    HWND h = FindPaintWindow(task, filter);
    if (h) {
      *out = MSG{h, ShowsClassIcon(WindowOf(h)) ? static_cast<UINT>(WM_PAINTICON) : static_cast<UINT>(WM_PAINT), 0, 0,
                 GetTickCount(), CursorPos()};
      Retrieved(QueueOf(task), *out);
      return true;
    }
  }
  if (NextTimerMessage(task, filter, first, last, remove, out)) {
    Retrieved(QueueOf(task), *out);
    return true;
  }
  return false;
}

// How long GetMessage may sleep: until the next timer, caret blink or the exit deadline.
int WaitBudget() {
  DWORD now = GetTickCount();
  bool anyTimer = false, anyCaret = false;
  DWORD due = NextTimerDue(now, &anyTimer);
  DWORD caret = NextCaretDue(&anyCaret);
  long best = -1;
  auto consider = [&](bool any, DWORD when) {
    if (!any) return;
    long d = static_cast<long>(static_cast<int32_t>(when - now));
    if (d < 0) d = 0;
    if (best < 0 || d < best) best = d;
  };
  consider(anyTimer, due);
  consider(anyCaret, caret);
  for (const QueuePoll& poll : QueuePolls())
    if (poll.wanted >= 0 && (best < 0 || poll.wanted < best)) best = poll.wanted;
  long deadline = display::MillisecondsToDeadline();
  if (deadline >= 0 && (best < 0 || deadline < best)) best = deadline;
  return static_cast<int>(best);
}

}  // namespace
}  // namespace user

using namespace user;

PLT_API LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (hwnd == kBroadcast) {
    // To every top-level window as they stand now (WM_DDE_INITIATE, WM_WININICHANGE).
    std::vector<HWND> tops = Desktop()->children;
    for (HWND top : tops)
      if (WindowOf(top)) SendMessage(top, message, wParam, lParam);
    return 0;
  }
  Window* w = WindowOf(hwnd);
  if (!w) return 0;
  bool otherTask = w->task != 0 && w->task != CurrentTask();
  if (otherTask) Manager().sendDepthOtherTask++;
  LRESULT r = CallProc(w->procToken, hwnd, message, wParam, lParam);
  if (otherTask) Manager().sendDepthOtherTask--;
  return r;
}

namespace {
BOOL PostTo(HTASK task, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Queue& q = QueueOf(task);
  if (q.posted.size() >= q.capacity) return FALSE;
  q.posted.push_back(MSG{hwnd, message, wParam, lParam, GetTickCount(), CursorPos()});
  return TRUE;
}
}  // namespace

PLT_API BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  EnsureInitialised();
  if (hwnd == kBroadcast) {
    for (HWND top : Desktop()->children)
      if (Window* w = WindowOf(top)) PostTo(w->task, top, message, wParam, lParam);
    return TRUE;
  }
  if (!hwnd) return PostTo(CurrentTask(), 0, message, wParam, lParam);
  Window* w = WindowOf(hwnd);
  if (!w) return FALSE;
  return PostTo(w->task, hwnd, message, wParam, lParam);
}

PLT_API BOOL PostAppMessage(HTASK task, UINT message, WPARAM wParam, LPARAM lParam) {
  EnsureInitialised();
  return PostTo(task ? task : CurrentTask(), 0, message, wParam, lParam);
}

PLT_API void PostQuitMessage(int exitCode) {
  EnsureInitialised();
  Queue& q = QueueOf(CurrentTask());
  q.quit = true;
  q.exitCode = exitCode;
}

// A program's first look at its queue is its first yield: a WinExec waiting on it may return.
PLT_API BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT first, UINT last, UINT removeFlags) {
  PltProgramReady();
  MSG local;
  if (!PeekInternal(msg ? msg : &local, hwnd, first, last, (removeFlags & PM_REMOVE) != 0)) {
    display::Present();
    return FALSE;
  }
  return TRUE;
}

PLT_API BOOL GetMessage(LPMSG msg, HWND hwnd, UINT first, UINT last) {
  PltProgramReady();
  MSG local;
  LPMSG out = msg ? msg : &local;
  while (!PeekInternal(out, hwnd, first, last, true)) {
    display::Present();
    display::Wait(WaitBudget());
  }
  if (out->message == WM_QUIT) display::QuitRetrieved();
  return out->message != WM_QUIT;
}

PLT_API void WaitMessage() {
  PltProgramReady();
  MSG m;
  while (!PeekInternal(&m, 0, 0, 0, false)) {
    display::Present();
    display::Wait(WaitBudget());
  }
}

PLT_API LRESULT DispatchMessage(const MSG* msg) {
  if (!msg) return 0;
  if (msg->message == WM_TIMER && msg->lParam) {
    auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
    proc(msg->hwnd, WM_TIMER, static_cast<UINT>(msg->wParam), GetTickCount());
    return 0;
  }
  return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

PLT_API BOOL InSendMessage() { return Manager().sendDepthOtherTask > 0; }

PLT_API DWORD GetMessagePos() {
  Queue& q = QueueOf(CurrentTask());
  return static_cast<DWORD>(MAKELONG(q.lastPos.x, q.lastPos.y));
}

PLT_API LONG GetMessageTime() { return static_cast<LONG>(QueueOf(CurrentTask()).lastTime); }

PLT_API BOOL SetMessageQueue(int size) {
  if (size < 1 || size > 120) return FALSE;
  Queue& q = QueueOf(CurrentTask());
  q.posted.clear();
  q.capacity = static_cast<size_t>(size);
  return TRUE;
}

PLT_API DWORD GetQueueStatus(UINT flags) {
  Queue& q = QueueOf(CurrentTask());
  DWORD status = 0;
  if (!q.posted.empty()) status |= 0x0008;  // QS_POSTMESSAGE
  if (!q.input.empty() || !Manager().raw.empty()) status |= 0x0007;
  return status & flags;
}

PLT_API BOOL GetInputState() { return !Manager().raw.empty() || !QueueOf(CurrentTask()).input.empty(); }

PLT_API void PltAddQueuePoll(PLTQUEUEPOLL poll) {
  if (poll) QueuePolls().push_back(QueuePoll{poll});
}

PLT_API void PltSetMessageFilter(PLTMESSAGEFILTER filter) { Manager().filter = filter; }

PLT_API BOOL PltCallMessageFilter(MSG* msg) { return Manager().filter && msg ? Manager().filter(msg) : FALSE; }

PLT_API int PltPumpUntilIdle() {
  int count = 0;
  MSG m;
  while (count < 100000 && PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
    if (m.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(m.wParam));  // leave it for the program's own loop
      break;
    }
    ++count;
    if (PltCallMessageFilter(&m)) continue;
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
  display::Present();
  return count;
}
