// The task table and the entry protocol (see task_state.h).
#include "model/task_state.h"

#include <new>
#include <vector>

#include "model/gdi_cache.h"
#include "win16.h"

namespace plt {

namespace {

constexpr WORD kTableGrowth = 10;

struct TaskEntry {
  HTASK task = 0;
  TaskState* state = nullptr;
};

// Held once for all tasks: the table of registered tasks, in order of arrival.
struct TaskTable {
  std::vector<TaskEntry> entries = std::vector<TaskEntry>(kTableGrowth);
  WORD count = 0;
};

// Never destroyed: a task's state goes when the layer ends the task (its end-of-task hook, below)
// or when it unregisters, never in the exit handlers, whose order no library controls. The state
// of a task still running when the process ends goes with the process.
TaskTable& table() {
  static TaskTable& instance = *new TaskTable;
  return instance;
}

TaskState* g_current = nullptr;

void showOutOfMemory() { MessageBox(GetFocus(), "Out of Memory in DLL", "Memory Error", MB_OK); }

int findEntry(HTASK task) {
  TaskTable& t = table();
  for (WORD i = 0; i < t.count; ++i) {
    if (t.entries[i].task == task) return i;
  }
  return -1;
}

void removeEntry(int index) {
  TaskTable& t = table();
  // The task's GDI objects go with its state; they are released with that state selected.
  TaskState* previous = g_current;
  g_current = t.entries[index].state;
  releaseGdiCaches();
  g_current = previous == t.entries[index].state ? nullptr : previous;
  delete t.entries[index].state;
  t.entries[index] = t.entries[t.count - 1];
  t.entries[t.count - 1] = TaskEntry{};
  --t.count;
}

// A task that ends can call no more: its state goes with it.
void forgetEndedTask(HTASK task, void*) {
  int index = findEntry(task);
  if (index >= 0) removeEntry(index);
}

TaskState* createState(HTASK task) {
  TaskTable& t = table();
  if (t.count == t.entries.size()) {
    try {
      t.entries.resize(t.entries.size() + kTableGrowth);
    } catch (const std::bad_alloc&) {
      showOutOfMemory();
      return nullptr;
    }
  }
  TaskState* state = new (std::nothrow) TaskState();
  if (state == nullptr) {
    showOutOfMemory();
    return nullptr;
  }
  static bool hooked = false;
  if (!hooked) {
    hooked = true;
    PltAddTaskEndHook(forgetEndedTask, nullptr);
  }
  t.entries[t.count++] = TaskEntry{task, state};
  return state;
}

}  // namespace

TaskState& task() { return *g_current; }

bool hasTask() { return g_current != nullptr; }

TaskScope::TaskScope() : previous_(g_current), state_(TASKDATASEG()) {
  if (state_ != nullptr) g_current = state_;
}

TaskScope::~TaskScope() { g_current = previous_; }

WORD taskTableCapacity() { return static_cast<WORD>(table().entries.size()); }

WORD taskTableCount() { return table().count; }

HTASK taskTableEntry(WORD index) { return index < table().count ? table().entries[index].task : 0; }

}  // namespace plt

plt::TaskState* TASKDATASEG() {
  HTASK task = GetCurrentTask();
  int index = plt::findEntry(task);
  if (index >= 0) return plt::table().entries[index].state;
  return plt::createState(task);
}

PLT_API void UNREGISTERTASK() {
  int index = plt::findEntry(GetCurrentTask());
  if (index < 0) return;
  plt::removeEntry(index);
}
