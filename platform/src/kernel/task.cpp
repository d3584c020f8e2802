// Tasks: the process's own task, the tasks tests create, and the hooks run when a task ends.
#include <algorithm>
#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

#include "global_heap.h"
#include "handle_table.h"
#include "kernel.h"

namespace {

constexpr HANDLE kFirstTask = 0x0107;
constexpr unsigned kMaxTasks = 64;

struct Task {
  bool ending = false;
};

struct TaskRegistry {
  std::mutex mutex;
  platform::HandleTable<Task> tasks{kFirstTask, 8, kMaxTasks};
  HTASK first = 0;
  std::atomic<HTASK> current{0};  // written under the mutex, read without it by GetCurrentTask
  std::vector<std::pair<PLTTASKENDPROC, void*>> hooks;

  TaskRegistry() { first = current = tasks.issue(Task()); }
};

// Never destroyed: libraries ask for the current task in their clean-ups at exit too.
TaskRegistry& registry() {
  static TaskRegistry& instance = *new TaskRegistry;
  return instance;
}

}  // namespace

PLT_API HTASK GetCurrentTask() {
  return registry().current.load();
}

PLT_API BOOL IsTask(HTASK task) {
  TaskRegistry& reg = registry();
  std::lock_guard<std::mutex> guard(reg.mutex);
  return reg.tasks.find(task) != nullptr;
}

PLT_API UINT GetNumTasks() {
  TaskRegistry& reg = registry();
  std::lock_guard<std::mutex> guard(reg.mutex);
  return UINT(reg.tasks.live());
}

PLT_API void Yield() {
  PltProgramReady();
}

PLT_API HTASK PltCreateTask() {
  TaskRegistry& reg = registry();
  std::lock_guard<std::mutex> guard(reg.mutex);
  return reg.tasks.issue(Task());
}

PLT_API BOOL PltSetCurrentTask(HTASK task) {
  TaskRegistry& reg = registry();
  std::lock_guard<std::mutex> guard(reg.mutex);
  if (!reg.tasks.find(task)) return FALSE;
  reg.current = task;
  return TRUE;
}

PLT_API BOOL PltEndTask(HTASK task) {
  TaskRegistry& reg = registry();
  std::vector<std::pair<PLTTASKENDPROC, void*>> hooks;
  HTASK previous;
  {
    std::lock_guard<std::mutex> guard(reg.mutex);
    Task* record = reg.tasks.find(task);
    if (!record || record->ending || task == reg.first) return FALSE;
    record->ending = true;
    hooks = reg.hooks;
    previous = reg.current;
    reg.current = task;
  }
  // Hooks run unlocked and newest first: they may call any task function.
  for (auto hook = hooks.rbegin(); hook != hooks.rend(); ++hook) hook->first(task, hook->second);
  platform::freeTaskBlocks(task);

  std::lock_guard<std::mutex> guard(reg.mutex);
  reg.tasks.release(task);
  // A hook may have switched tasks; whatever was current before stays so unless it has ended.
  reg.current = (previous != task && reg.tasks.find(previous)) ? previous : reg.first;
  return TRUE;
}

PLT_API BOOL PltAddTaskEndHook(PLTTASKENDPROC proc, void* context) {
  if (!proc) return FALSE;
  TaskRegistry& reg = registry();
  std::lock_guard<std::mutex> guard(reg.mutex);
  auto entry = std::make_pair(proc, context);
  if (std::find(reg.hooks.begin(), reg.hooks.end(), entry) == reg.hooks.end()) reg.hooks.push_back(entry);
  return TRUE;
}

PLT_API BOOL PltRemoveTaskEndHook(PLTTASKENDPROC proc, void* context) {
  TaskRegistry& reg = registry();
  std::lock_guard<std::mutex> guard(reg.mutex);
  auto found = std::find(reg.hooks.begin(), reg.hooks.end(), std::make_pair(proc, context));
  if (found == reg.hooks.end()) return FALSE;
  reg.hooks.erase(found);
  return TRUE;
}
