// Message order: sent before posted, WM_PAINT only when the queue is empty, WM_TIMER last, WM_QUIT.
#include "user_test_util.h"

using namespace usertest;

namespace {

// Each test starts with one visible window, w_, whose creation messages have been pumped and
// dropped, so what a test finds in Log() or in the queue comes from its own calls.
class QueueTest : public UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    RegisterRecordingClass("QWin");
    w_ = create("w", "QWin", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    // Showing the window leaves a paint pending; unless it is handled here, a WM_PAINT would turn
    // up among the messages the tests fetch.
    PltPumpUntilIdle();
    Log().clear();
  }
  // A window of a second task, made while that task is current; the calling task is current again.
  HWND windowOfAnotherTask(HTASK* second) {
    HTASK first = GetCurrentTask();
    *second = PltCreateTask();
    // Gives 0 when the task cannot be made or made current, so callers assert on the handle before
    // they use it.
    if (*second == 0 || !PltSetCurrentTask(*second)) return 0;
    // A window belongs to the task that is current when it is created, hence the switch around
    // this call.
    HWND theirs = create("t2", "QWin", WS_POPUP, 0, 0, 10, 10);
    PltSetCurrentTask(first);
    return theirs;
  }
  HWND w_ = 0;
};

TEST_F(QueueTest, APostedMessageArrivesAfterTheSentOnes) {
  // The handler answers only WM_CLOSE + 0x1000. That number has no entry in MessageName, so the
  // nested send leaves no line in the log, and WM_USER goes on to DefWindowProc.
  Handlers()[w_] = [](HWND h, UINT m, WPARAM, LPARAM, LRESULT*) {
    if (m == WM_USER) {
      PostMessage(h, WM_USER + 1, 0, 0);  // runs after this handler has returned
      SendMessage(h, WM_CLOSE + 0x1000, 0, 0);
      Log().push_back("w:handler-end");
    }
    return m == WM_CLOSE + 0x1000;
  };
  SendMessage(w_, WM_USER, 0, 0);
  Log().push_back("sent-returned");
  PltPumpUntilIdle();
  std::vector<std::string> expected = {"w:WM_USER", "w:handler-end", "sent-returned", "w:WM_USER+1"};
  EXPECT_EQ(Log(), expected);
}

TEST_F(QueueTest, PaintComesOnlyWhenNothingIsPostedAndTimersComeLast) {
  SetTimer(w_, 1, 50, nullptr);
  // The 50 ms timer is due before anything is posted, yet it must still be fetched last.
  PltClockAdvance(60);
  InvalidateRect(w_, nullptr, FALSE);
  PostMessage(w_, WM_USER, 0, 0);
  PostMessage(w_, WM_USER + 1, 0, 0);
  MSG m;
  std::vector<UINT> order;
  for (int i = 0; i < 4 && PeekMessage(&m, 0, 0, 0, PM_REMOVE); ++i) {
    order.push_back(m.message);
    // Dispatching matters: WM_PAINT stays pending until BeginPaint validates the window, so
    // without it the next peek would return WM_PAINT again and not WM_TIMER.
    DispatchMessage(&m);
  }
  std::vector<UINT> expected = {WM_USER, WM_USER + 1, WM_PAINT, WM_TIMER};
  EXPECT_EQ(order, expected);
  // A due timer gives one message, not one per elapsed interval.
  EXPECT_FALSE(PeekMessage(&m, 0, 0, 0, PM_REMOVE));
  KillTimer(w_, 1);
}

TEST_F(QueueTest, PeekFiltersAndNoRemove) {
  PostMessage(w_, WM_USER, 1, 0);
  PostMessage(w_, WM_KEYDOWN, 2, 0);
  MSG m;
  // The filter reaches past the WM_USER posted first. PM_NOREMOVE leaves the key message in place,
  // so the second peek finds it again and the third finds nothing.
  ASSERT_TRUE(PeekMessage(&m, 0, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE));
  EXPECT_EQ(m.message, WM_KEYDOWN);
  ASSERT_TRUE(PeekMessage(&m, 0, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE));
  EXPECT_FALSE(PeekMessage(&m, 0, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE));
  HWND other = create("o", "QWin", WS_POPUP, 0, 0, 1, 1);
  EXPECT_FALSE(PeekMessage(&m, other, 0, 0, PM_REMOVE));  // the remaining message is for w_
  ASSERT_TRUE(PeekMessage(&m, w_, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.wParam, 1u);
  // The fixture holds the clock still, so the time of posting equals the time now.
  EXPECT_EQ(m.time, GetTickCount());
}

TEST_F(QueueTest, QuitComesAfterPostedMessagesAndEndsGetMessage) {
  PostQuitMessage(3);
  // WM_QUIT is asked for first but handed out last, and GetMessage answers FALSE for it with the
  // exit code in wParam.
  PostMessage(w_, WM_USER, 0, 0);
  MSG m;
  ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
  EXPECT_EQ(m.message, WM_USER);
  EXPECT_FALSE(GetMessage(&m, 0, 0, 0));
  EXPECT_EQ(m.message, WM_QUIT);
  EXPECT_EQ(m.wParam, 3u);
}

TEST_F(QueueTest, TheQueueHoldsWhatSetMessageQueueAllows) {
  EXPECT_FALSE(SetMessageQueue(0));
  ASSERT_TRUE(SetMessageQueue(2));
  EXPECT_TRUE(PostMessage(w_, WM_USER, 0, 0));
  EXPECT_TRUE(PostMessage(w_, WM_USER, 0, 0));
  EXPECT_FALSE(PostMessage(w_, WM_USER, 0, 0));
  EXPECT_FALSE(PostMessage(0x7777, WM_USER, 0, 0));  // no such window
  // TearDown does not touch the queue size, so it is raised again here for the tests that follow.
  SetMessageQueue(120);
}

TEST_F(QueueTest, TimersFireOnTheLayerClock) {
  // Static because the timer callback is a plain function pointer and its lambda can capture
  // nothing; cleared in case the test runs more than once in a process.
  static std::vector<UINT> fired;
  fired.clear();
  // Without a window the system chooses the timer's id, and KillTimer below needs the returned
  // value.
  UINT taskTimer = SetTimer(0, 0, 100, [](HWND, UINT, UINT id, DWORD) { fired.push_back(id); });
  ASSERT_NE(taskTimer, 0u);
  SetTimer(w_, 7, 250, nullptr);
  PltTestAdvance(99);
  EXPECT_TRUE(fired.empty());
  PltTestAdvance(1);
  EXPECT_EQ(fired.size(), 1u);
  // The clock goes from 100 to 500, and PltTestAdvance delivers every interval on the way: 200,
  // 300, 400 and 500 add four to the first.
  PltTestAdvance(400);
  EXPECT_EQ(fired.size(), 5u);
  int windowTimers = 0;
  for (const std::string& e : Log()) windowTimers += e == "w:WM_TIMER";
  EXPECT_EQ(windowTimers, 2);  // at 250 and 500
  EXPECT_TRUE(KillTimer(0, taskTimer));
  EXPECT_FALSE(KillTimer(0, taskTimer));
  // Replacing a window timer keeps one timer of that id.
  SetTimer(w_, 7, 10, nullptr);
  Log().clear();
  PltTestAdvance(10);
  EXPECT_EQ(of("w"), std::vector<std::string>{"WM_TIMER"});
  // Timers die with their window.
  DestroyWindow(w_);
  EXPECT_FALSE(KillTimer(w_, 7));
}

TEST_F(QueueTest, QueuesArePerTask) {
  HTASK first = GetCurrentTask();
  HTASK second = 0;
  HWND theirs = windowOfAnotherTask(&second);
  ASSERT_TRUE(theirs);
  EXPECT_EQ(GetWindowTask(theirs), second);
  EXPECT_EQ(GetCurrentTask(), first);
  // The message goes to the queue of the window's task, not to that of the caller.
  PostMessage(theirs, WM_USER, 0, 0);
  MSG m;
  EXPECT_FALSE(PeekMessage(&m, 0, WM_USER, WM_USER, PM_REMOVE));  // not in this task's queue
  PltSetCurrentTask(second);
  EXPECT_TRUE(PeekMessage(&m, 0, WM_USER, WM_USER, PM_REMOVE));
  SetTimer(theirs, 1, 10, nullptr);
  // The first task is current again before the second ends, so the checks below run in a task that
  // still exists.
  PltSetCurrentTask(first);
  // Ending the task takes its windows and timers with it.
  EXPECT_TRUE(PltEndTask(second));
  EXPECT_FALSE(IsWindow(theirs));
  EXPECT_FALSE(KillTimer(theirs, 1));
}

TEST_F(QueueTest, ASentMessageAnswersItsResultAndCountsAsAnotherTasksOnlyWhileItRuns) {
  HTASK second = 0;
  HWND theirs = windowOfAnotherTask(&second);
  ASSERT_TRUE(theirs);
  std::vector<BOOL> seen;
  // Both windows get a copy of this handler, but the copies share one vector, so seen lists the
  // answers in sending order.
  auto answer = [&seen](HWND, UINT m, WPARAM, LPARAM, LRESULT* result) {
    if (m != WM_USER + 5) return false;
    seen.push_back(InSendMessage());
    *result = 0x12345;
    return true;
  };
  Handlers()[w_] = answer;
  Handlers()[theirs] = answer;
  // The result needs more than 16 bits, so a return value cut to a WORD would fail here.
  EXPECT_EQ(SendMessage(w_, WM_USER + 5, 0, 0), 0x12345);
  EXPECT_EQ(SendMessage(theirs, WM_USER + 5, 0, 0), 0x12345);
  EXPECT_FALSE(InSendMessage());
  EXPECT_EQ(seen, (std::vector<BOOL>{FALSE, TRUE}));
  // A broadcast reaches both top-level windows and answers 0; an unknown window answers 0.
  seen.clear();
  EXPECT_EQ(SendMessage(0xFFFF, WM_USER + 5, 0, 0), 0);
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_EQ(SendMessage(0x7777, WM_USER + 5, 0, 0), 0);
  EXPECT_TRUE(PltEndTask(second));
}

}  // namespace
