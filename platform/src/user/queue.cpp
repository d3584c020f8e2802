// Sending and posting messages, the per-task queue and the retrieval order of GetMessage.
#include "display/display.h"
#include "kernel.h"
#include "user/user_internal.h"

namespace user {
namespace {

// Messages travel by two routes here: sending calls the window procedure at once through callProc
// and returns its answer, while posting appends to a task's queue for later. GetMessage,
// PeekMessage and WaitMessage share peekInternal, which tries posted messages, the quit flag,
// input, painting and timers in that order. When it finds nothing, its callers present the
// display, and the two blocking ones sleep for waitBudget and look again. Apart from WM_QUIT, a
// message found also leaves its time and position in the queue for GetMessageTime and
// GetMessagePos.
constexpr HWND kBroadcast = 0xFFFF;

// Both bounds zero means no range filter; otherwise both ends are included.
bool inRange(UINT message, UINT first, UINT last) {
  return (first == 0 && last == 0) || (message >= first && message <= last);
}

bool matches(const MSG& m, HWND filter, UINT first, UINT last) {
  if (!inRange(m.message, first, last)) return false;
  return !filter || m.hwnd == filter || IsChild(filter, m.hwnd);
}

void retrieved(Queue& q, const MSG& m) {
  q.lastTime = m.time;
  q.lastPos = m.pt;
}

// Takes the oldest match, which need not be the front one: messages that fail the filter stay
// queued in their order.
bool takeFrom(std::deque<MSG>& list, Queue& q, MSG* out, HWND filter, UINT first, UINT last, bool remove) {
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (!matches(*it, filter, first, last)) continue;
    *out = *it;
    // The erase invalidates the iterator, so the message is copied out first and read from there
    // afterwards.
    if (remove) list.erase(it);
    retrieved(q, *out);
    return true;
  }
  return false;
}

struct QueuePoll {
  PLTQUEUEPOLL procedure;
  // Set while the procedure runs, so that a poll which itself looks at the queue is not entered
  // again.
  bool running = false;
  // The procedure's last answer in milliseconds, a cap on the next sleep; negative sets no cap.
  int wanted = -1;
};
std::vector<QueuePoll>& queuePolls() {
  static std::vector<QueuePoll> polls;
  return polls;
}

void runQueuePolls() {
  // Indexes afresh at each step because a procedure may add another poll, and the growing vector
  // would leave a held reference or iterator dangling.
  for (size_t i = 0; i < queuePolls().size(); ++i) {
    if (queuePolls()[i].running) continue;
    queuePolls()[i].running = true;
    int wanted = queuePolls()[i].procedure();
    queuePolls()[i].running = false;
    queuePolls()[i].wanted = wanted;
  }
}

bool peekInternal(MSG* out, HWND filter, UINT first, UINT last, bool remove) {
  ensureInitialised();
  display::Poll();
  caretTick();
  HTASK task = currentTask();
  Queue& q = queueOf(task);
  if (takeFrom(q.posted, q, out, filter, first, last, remove)) return true;
  // Work from outside comes in behind the messages already posted, as a peer's posted answer would.
  runQueuePolls();
  if (takeFrom(queueOf(task).posted, queueOf(task), out, filter, first, last, remove)) return true;
  // The quit flag is read only after the posted list, so matching messages posted before
  // PostQuitMessage still come out first. The window filter does not hold WM_QUIT back, but the
  // message range does.
  if (q.quit && inRange(WM_QUIT, first, last)) {
    *out = MSG{0, WM_QUIT, static_cast<WPARAM>(q.exitCode), 0, GetTickCount(), cursorPos()};
    if (remove) q.quit = false;
    return true;
  }
  // Searches the input again after each successful cookRawInput, so raw input is worked through
  // only until a message matches.
  for (;;) {
    Queue& qi = queueOf(task);
    if (takeFrom(qi.input, qi, out, filter, first, last, remove)) {
      // Only a removed message is applied; a mere peek would otherwise apply the same key again
      // later.
      if (remove) applyKeyMessage(*out);
      return true;
    }
    if (!cookRawInput()) break;
  }
  // WM_PAINT is made up on the spot and sits in no list, so remove has no effect: it comes back
  // for as long as findPaintWindow names a window.
  if (inRange(WM_PAINT, first, last)) {
    HWND h = findPaintWindow(task, filter);
    if (h) {
      *out = MSG{h, showsClassIcon(windowOf(h)) ? static_cast<UINT>(WM_PAINTICON) : static_cast<UINT>(WM_PAINT), 0, 0,
                 GetTickCount(), cursorPos()};
      retrieved(queueOf(task), *out);
      return true;
    }
  }
  if (nextTimerMessage(task, filter, first, last, remove, out)) {
    retrieved(queueOf(task), *out);
    return true;
  }
  return false;
}

// How long GetMessage may sleep: until the next timer, caret blink or the exit deadline.
int waitBudget() {
  DWORD now = GetTickCount();
  bool anyTimer = false, anyCaret = false;
  DWORD due = nextTimerDue(now, &anyTimer);
  DWORD caret = nextCaretDue(&anyCaret);
  // Stays -1 when nothing sets a limit.
  long best = -1;
  auto consider = [&](bool any, DWORD when) {
    if (!any) return;
    // The signed difference survives the wrap of the tick counter: now 0xFFFFFFF0 and when 0x10
    // give 32 ms. A time already past comes out negative and becomes 0.
    long d = static_cast<long>(static_cast<int32_t>(when - now));
    if (d < 0) d = 0;
    if (best < 0 || d < best) best = d;
  };
  consider(anyTimer, due);
  consider(anyCaret, caret);
  for (const QueuePoll& poll : queuePolls())
    if (poll.wanted >= 0 && (best < 0 || poll.wanted < best)) best = poll.wanted;
  long deadline = display::millisecondsToDeadline();
  if (deadline >= 0 && (best < 0 || deadline < best)) best = deadline;
  return static_cast<int>(best);
}

}  // namespace
}  // namespace user

using namespace user;

namespace {
// To every top-level window as they stand now (WM_DDE_INITIATE, WM_WININICHANGE).
[[gnu::noinline]] LRESULT broadcast(UINT message, WPARAM wParam, LPARAM lParam) {
  // Works on a copy, since a window procedure may create or destroy windows during the loop;
  // windowOf then skips those that are gone.
  std::vector<HWND> tops = desktop()->children;
  for (HWND top : tops)
    if (windowOf(top)) SendMessage(top, message, wParam, lParam);
  return 0;
}

// A message to a window of another task is counted while it runs, for InSendMessage.
[[gnu::noinline]] LRESULT sendToOtherTask(const Window* w, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // A counter rather than a flag, because sends nest: an inner one goes from 1 to 2 and back, and
  // InSendMessage stays true for the outer one.
  manager().sendDepthOtherTask++;
  LRESULT r = callProc(w->procToken, hwnd, message, wParam, lParam);
  manager().sendDepthOtherTask--;
  return r;
}
}  // namespace

// The broadcast and a message to another task's window are kept apart, so that a message to a
// window of the calling task (nearly all of them) goes straight to its procedure.
PLT_API LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (hwnd == kBroadcast) return broadcast(message, wParam, lParam);
  const Window* w = windowOf(hwnd);
  if (!w) return 0;
  if (w->task != 0 && w->task != currentTask()) return sendToOtherTask(w, hwnd, message, wParam, lParam);
  return callProc(w->procToken, hwnd, message, wParam, lParam);
}

namespace {
// Fails without queueing when the list is at capacity. Time and cursor position are those of
// posting, not of retrieval.
BOOL postTo(HTASK task, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Queue& q = queueOf(task);
  if (q.posted.size() >= q.capacity) return FALSE;
  q.posted.push_back(MSG{hwnd, message, wParam, lParam, GetTickCount(), cursorPos()});
  return TRUE;
}
}  // namespace

PLT_API BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  ensureInitialised();
  if (hwnd == kBroadcast) {
    // No copy of the list is needed here, as posting runs no window procedure. The answer is TRUE
    // even if some queue was full.
    for (HWND top : desktop()->children)
      if (Window* w = windowOf(top)) postTo(w->task, top, message, wParam, lParam);
    return TRUE;
  }
  if (!hwnd) return postTo(currentTask(), 0, message, wParam, lParam);
  Window* w = windowOf(hwnd);
  if (!w) return FALSE;
  return postTo(w->task, hwnd, message, wParam, lParam);
}

PLT_API BOOL PostAppMessage(HTASK task, UINT message, WPARAM wParam, LPARAM lParam) {
  ensureInitialised();
  return postTo(task ? task : currentTask(), 0, message, wParam, lParam);
}

// Sets a flag instead of posting, so a full queue cannot refuse it; a second call before retrieval
// replaces the exit code.
PLT_API void PostQuitMessage(int exitCode) {
  ensureInitialised();
  Queue& q = queueOf(currentTask());
  q.quit = true;
  q.exitCode = exitCode;
}

// A program's first look at its queue is its first yield: a WinExec waiting on it may return.
PLT_API BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT first, UINT last, UINT removeFlags) {
  PltProgramReady();
  MSG local;
  if (!peekInternal(msg ? msg : &local, hwnd, first, last, (removeFlags & PM_REMOVE) != 0)) {
    display::present();
    return FALSE;
  }
  return TRUE;
}

PLT_API BOOL GetMessage(LPMSG msg, HWND hwnd, UINT first, UINT last) {
  PltProgramReady();
  MSG local;
  LPMSG out = msg ? msg : &local;
  while (!peekInternal(out, hwnd, first, last, true)) {
    display::present();
    display::Wait(waitBudget());
  }
  if (out->message == WM_QUIT) display::quitRetrieved();
  return out->message != WM_QUIT;
}

// Peeks without removing, so the message that ends the wait is still there for the next
// GetMessage.
PLT_API void WaitMessage() {
  PltProgramReady();
  MSG m;
  while (!peekInternal(&m, 0, 0, 0, false)) {
    display::present();
    display::Wait(waitBudget());
  }
}

PLT_API LRESULT DispatchMessage(const MSG* msg) {
  if (!msg) return 0;
  // A timer with a callback bypasses the window procedure, and the callback gets the current tick
  // count, not the message's time.
  if (msg->message == WM_TIMER && msg->lParam) {
    auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
    proc(msg->hwnd, WM_TIMER, static_cast<UINT>(msg->wParam), GetTickCount());
    return 0;
  }
  return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

PLT_API BOOL InSendMessage() { return manager().sendDepthOtherTask > 0; }

PLT_API DWORD GetMessagePos() {
  Queue& q = queueOf(currentTask());
  return static_cast<DWORD>(MAKELONG(q.lastPos.x, q.lastPos.y));
}

PLT_API LONG GetMessageTime() { return static_cast<LONG>(queueOf(currentTask()).lastTime); }

PLT_API BOOL SetMessageQueue(int size) {
  if (size < 1 || size > 120) return FALSE;
  Queue& q = queueOf(currentTask());
  // Resizing discards the posted messages still waiting; input and a pending quit stay.
  q.posted.clear();
  q.capacity = static_cast<size_t>(size);
  return TRUE;
}

PLT_API DWORD GetQueueStatus(UINT flags) {
  Queue& q = queueOf(currentTask());
  DWORD status = 0;
  if (!q.posted.empty()) status |= 0x0008;  // QS_POSTMESSAGE
  // Input sets all three low bits together, since its kinds are not told apart. Raw input is held
  // by the manager, not by one task's queue.
  if (!q.input.empty() || !manager().raw.empty()) status |= 0x0007;
  return status & flags;
}

PLT_API BOOL GetInputState() { return !manager().raw.empty() || !queueOf(currentTask()).input.empty(); }

PLT_API void PltAddQueuePoll(PLTQUEUEPOLL poll) {
  if (poll) queuePolls().push_back(QueuePoll{poll});
}

PLT_API void PltSetMessageFilter(PLTMESSAGEFILTER filter) { manager().filter = filter; }

PLT_API BOOL PltCallMessageFilter(MSG* msg) { return manager().filter && msg ? manager().filter(msg) : FALSE; }

PLT_API int PltPumpUntilIdle() {
  int count = 0;
  MSG m;
  // The limit ends the loop even when a window keeps asking for WM_PAINT. Messages taken by the
  // filter count too, WM_QUIT does not.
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
  display::present();
  return count;
}
