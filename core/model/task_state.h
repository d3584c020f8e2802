// The core library's private state per calling task, and the entry protocol.
//
// PLT is one library used by several programs at once (the player, the designer host, libraries
// that scripts call). Everything it remembers lives in a `TaskState`, one per calling task, found
// through the `TaskTable` by the caller's task and made on the task's first call. A new state
// holds the values the library had when it was loaded: the default member values below.
//
// Entry protocol: every exported function, window procedure and dialog procedure starts with
// PLT_ENTRY (or PLT_ENTRY_VOID), which selects the calling task's state for the rest of the call
// and restores the previous selection on return. Internal routines run on the state of the entry
// that called them and reach it through plt::task().
#pragma once

#include "plt.h"

#include <map>
#include <memory>
#include <typeindex>

#include "model/far_heap.h"
#include "model/intl_records.h"
#include "wintypes.h"


namespace plt {

// The values of the host interface (setters and getters of the host).
struct HostValues {
  char commandLine[128] = {};
  char appName[15] = {};
  char appTitle[25] = {};
  HINSTANCE instance = 0;
  WORD windowsVersion = 0;
  WORD viewFormat = 0;
  WORD runMode = 1;
  char inFile[80] = {};
  HWND mainWindow = 0;
  HWND mdiCurrent = 0;
  HWND statusWindow = 0;
  WORD orderingMode = 0;
  WORD multiInstance = 1;
  WORD classInitiated = 0;
  WORD tableClassCreated = 0;
  WORD tstClassRegistered = 0;
  WORD isEditLineRegistered = 0;
  WORD debugMode = 0;
  HWND compilerWindow = 0;
  HGLOBAL plxFileName = 0;
  HWND curTestWindow = 0;
  WORD execScript = 0;
  HWND testWindow = 0;
  HGLOBAL debugBlock = 0;
  WORD traceType = 0;
  WORD editMode = 1;
  DISPATCHPROC dispatchProc = nullptr;
  HWND sqlWindows[9] = {};
};

// Screen metrics taken by _INITSYS from the host window.
struct ScreenMetrics {
  WORD charWidth = 0;
  WORD lineHeight = 0;
  WORD dpiX = 96;
  WORD dpiY = 96;
  WORD dialogRowHeight = 0;
};

// Settings read from the application's section of WIN.INI by _INITSYS.
struct HostSettings {
  WORD fidGen = 0;
  WORD debug = 0;
  WORD toolBox = 1;
  WORD customToolBox = 1;
  WORD rulers = 0;
  WORD snap = 1;
  WORD rulerUnit = 0;
  WORD horzSpacing = 0;
  WORD vertSpacing = 0;
  WORD sThousand = 0;
  WORD stripTableBlanks = 1;
};

// The designer's current choices for new objects (changed by the designer's commands).
struct DesignerStyle {
  COLORREF penColor = 0;
  WORD penWidth = 1;
  COLORREF fillColor = 0x00FFFFFF;
  WORD fillPattern = 42;
  COLORREF textColor = 0;
  WORD dataFieldPlacement = 16;
};

struct TaskState {
  HostValues host;
  ScreenMetrics screen;
  HostSettings settings;
  DesignerStyle designer;
  IntlRecord intl;
  IntlInfo intlInfo;
  // Separator of cells in table and list data text besides TAB; 0 until _INTERNATIONAL runs.
  char fieldSeparator = 0;
  // NVCTL: 0 not loaded yet, below 32 the load error, else the module.
  HMODULE nvctl = 0;
  // Font (kind 0) and brush (kind 1) caches, global blocks; 0 until first used.
  HGLOBAL gdiCache[2] = {};
  // The debug log's header line is written once in the task's life.
  bool debugLogStarted = false;
  // Today and now, as the last format samples saw them (day, month, year; hour, minute, second).
  WORD dateSample[3] = {};
  WORD timeSample[3] = {};
  FarHeap farHeap;

  TaskState() = default;
  TaskState(const TaskState&) = delete;
  TaskState& operator=(const TaskState&) = delete;

  // Per-task state of other parts of the library: one default-constructed T per task, made on
  // first use and freed with the task's state.
  template <typename T>
  T& part() {
    auto found = parts_.find(std::type_index(typeid(T)));
    if (found == parts_.end()) {
      found = parts_.emplace(std::type_index(typeid(T)), Part(new T(), [](void* p) { delete static_cast<T*>(p); }))
                  .first;
    }
    return *static_cast<T*>(found->second.get());
  }

 private:
  using Part = std::unique_ptr<void, void (*)(void*)>;
  std::map<std::type_index, Part> parts_;
};

// The state selected by the running entry. Only valid inside an entry (PLT_ENTRY).
TaskState& task();
bool hasTask();

// Selects the calling task's state for the lifetime of the scope and restores the previous
// selection afterwards. False when the caller has no state and none could be made (after the
// out-of-memory message); the entry must then touch no state.
class TaskScope {
 public:
  TaskScope();
  ~TaskScope();
  TaskScope(const TaskScope&) = delete;
  TaskScope& operator=(const TaskScope&) = delete;
  explicit operator bool() const { return state_ != nullptr; }

 private:
  TaskState* previous_;
  TaskState* state_;
};

// Number of entries the task table has room for, and in use (10 at load, grown by 10).
WORD taskTableCapacity();
WORD taskTableCount();
// The task whose state is in entry `index`, 0 outside the entries in use.
HTASK taskTableEntry(WORD index);

}  // namespace plt

#define PLT_ENTRY(failure)          \
  ::plt::TaskScope pltTaskScope_;   \
  if (!pltTaskScope_) return failure
#define PLT_ENTRY_VOID()          \
  ::plt::TaskScope pltTaskScope_; \
  if (!pltTaskScope_) return

// The caller's state, made from the load-time values on the task's first call; nullptr when it
// cannot be made (after the message "Out of Memory in DLL").
plt::TaskState* TASKDATASEG();
