/*
 * Checks the life of tasks: creating, switching to and ending them, the hooks called at an end,
 * and what becomes of a task's global memory. The tests share the process and its first task, so
 * each compares with the task and count it finds at its start and ends the tasks it creates.
 */
#include <gtest/gtest.h>

#include <vector>

#include "win16.h"

namespace {

// The two lists grow together: entries at the same index come from the same hook call.
struct HookLog {
  std::vector<HTASK> ended;
  std::vector<HTASK> currentDuringHook;
};

// The context is the pointer given at registration, here the test's HookLog. The current task is
// read inside the hook because it may differ once PltEndTask has returned.
void recordEnd(HTASK task, void* context) {
  auto* log = static_cast<HookLog*>(context);
  log->ended.push_back(task);
  log->currentDuringHook.push_back(GetCurrentTask());
}

TEST(Tasks, OneProcessIsOneTaskByDefault) {
  HTASK self = GetCurrentTask();
  EXPECT_NE(self, 0);
  EXPECT_TRUE(IsTask(self));
  EXPECT_FALSE(IsTask(0));
  EXPECT_FALSE(PltEndTask(self));  // the process's own task lives as long as the process
  Yield();
  EXPECT_EQ(GetCurrentTask(), self);
}

TEST(Tasks, CreateSwitchAndEnd) {
  HTASK self = GetCurrentTask();
  UINT before = GetNumTasks();
  HTASK other = PltCreateTask();
  ASSERT_NE(other, 0);
  EXPECT_NE(other, self);
  EXPECT_EQ(GetNumTasks(), before + 1);
  EXPECT_EQ(GetCurrentTask(), self);  // creating does not switch
  ASSERT_TRUE(PltSetCurrentTask(other));
  EXPECT_EQ(GetCurrentTask(), other);
  EXPECT_TRUE(PltEndTask(other));
  EXPECT_EQ(GetCurrentTask(), self);  // ending the current task returns to the first one
  EXPECT_FALSE(IsTask(other));
  EXPECT_FALSE(PltSetCurrentTask(other));
  EXPECT_FALSE(PltEndTask(other));
  EXPECT_EQ(GetNumTasks(), before);
}

TEST(Tasks, EndHooksRunWithTheEndingTaskCurrent) {
  HookLog log;
  ASSERT_TRUE(PltAddTaskEndHook(recordEnd, &log));
  ASSERT_TRUE(PltAddTaskEndHook(recordEnd, &log));  // a second registration changes nothing
  HTASK self = GetCurrentTask();
  HTASK other = PltCreateTask();
  ASSERT_TRUE(PltEndTask(other));
  EXPECT_EQ(log.ended, std::vector<HTASK>{other});
  EXPECT_EQ(log.currentDuringHook, std::vector<HTASK>{other});
  EXPECT_EQ(GetCurrentTask(), self);  // ending another task leaves the current one current
  // The registration holds a pointer to the local log, so it has to go before the log does.
  EXPECT_TRUE(PltRemoveTaskEndHook(recordEnd, &log));
  EXPECT_FALSE(PltRemoveTaskEndHook(recordEnd, &log));
  HTASK third = PltCreateTask();
  PltEndTask(third);
  // Still one entry: the end of the third task no longer reached the hook.
  EXPECT_EQ(log.ended.size(), 1u);
}

TEST(Tasks, EndingATaskFreesItsUnsharedBlocks) {
  HTASK self = GetCurrentTask();
  HTASK other = PltCreateTask();
  // A block belongs to the task that is current when it is allocated, so the switch must come
  // first.
  ASSERT_TRUE(PltSetCurrentTask(other));
  HGLOBAL own = GlobalAlloc(GMEM_MOVEABLE, 100);
  HGLOBAL shared = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, 100);
  EXPECT_EQ(GlobalLiveBlocks(other, nullptr, 0), 2u);
  ASSERT_TRUE(PltSetCurrentTask(self));
  ASSERT_TRUE(PltEndTask(other));
  EXPECT_EQ(GlobalSize(own), 0u);
  EXPECT_EQ(GlobalSize(shared), 100u);
  // The shared block outlived its task, so the test frees it itself; 0 means success.
  EXPECT_EQ(GlobalFree(shared), 0);
}

}  // namespace
