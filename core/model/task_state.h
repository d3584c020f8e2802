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

#include <cassert>
#include <memory>

#include "model/far_heap.h"
#include "model/intl_records.h"
#include "wintypes.h"


namespace plt {

// The values the host hands the library (program, windows, classes registered, the compiler's
// window ...): written only by the host's _SET* entries, read by the library.
struct HostValues {
  char commandLine[128] = {};
  char appName[15] = {};
  char appTitle[25] = {};
  HINSTANCE instance = 0;
  WORD windowsVersion = 0;
  WORD viewFormat = 0;
  char inFile[80] = {};
  HWND mainWindow = 0;
  HWND statusWindow = 0;
  WORD orderingMode = 0;
  WORD multiInstance = 1;
  WORD classInitiated = 0;
  WORD tableClassCreated = 0;
  WORD tstClassRegistered = 0;
  WORD isEditLineRegistered = 0;
  HWND compilerWindow = 0;
  HGLOBAL plxFileName = 0;
  DISPATCHPROC dispatchProc = nullptr;
  HWND sqlWindows[9] = {};
};

// The state of running forms: whether forms run (runMode) and whether the designer is the host
// (editMode), the form under test, the current MDI child, and the script debugger's state. The
// host sets them through its _SET* entries; the running forms change them as forms open, close
// and run scripts.
struct RunState {
  WORD runMode = 1;
  WORD editMode = 1;
  HWND testWindow = 0;
  HWND curTestWindow = 0;
  HWND mdiCurrent = 0;
  WORD execScript = 0;
  WORD debugMode = 0;
  WORD traceType = 0;
  HGLOBAL debugBlock = 0;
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
  DWORD frameStyle = 0;  // frame word pair of new objects' styles
  WORD alignment = 0;    // text alignment word of new objects' styles
  // Fonts, heights in twips: the default font of new objects and the font last chosen in the
  // font dialog; both are built on first use (needsDefaultFont until then).
  LOGFONT defaultFont{};
  LOGFONT chosenFont{};
  bool needsDefaultFont = true;
};

// One part of a task's state whose type belongs to a layer above the model: made on first use
// (default-constructed) by get<T>() and freed with the task's state. A slot holds one type only,
// the one its owner names.
class TaskSlot {
 public:
  template <typename T>
  T& get() {
    if (!object_) {
      object_ = Object(new T(), [](void* object) { delete static_cast<T*>(object); });
      type_ = &typeTag<T>;
    }
    assert(type_ == &typeTag<T>);
    return *static_cast<T*>(object_.get());
  }

 private:
  template <typename T>
  static constexpr char typeTag = 0;
  using Object = std::unique_ptr<void, void (*)(void*)>;
  Object object_{nullptr, [](void*) {}};
  const char* type_ = nullptr;
};

struct TaskState {
  HostValues host;
  RunState run;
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

  // The state the other parts of the library keep per task, each slot used by the one file that
  // owns its type (named beside it).
  TaskSlot fileWriter;      // model/form_file_writer.cpp: WriterFlags
  TaskSlot fileCommands;    // model/file_commands.cpp: FileCommandState
  TaskSlot directoryDialog; // model/directory_dialog.cpp: DirectoryDialogState
  TaskSlot runtimePack;     // model/runtime_pack.cpp: PackState
  TaskSlot customControls;  // model/custom_classes.cpp: CustomControlTables
  TaskSlot script;          // script/script_state.h: ScriptState
  TaskSlot fieldChecks;     // script/check_runs.cpp: CheckRuns
  TaskSlot dbase;           // script/dbase_files.cpp: DbaseState
  TaskSlot dde;             // script/dde_client.cpp: DdeState
  TaskSlot messageWait;     // script/message_wait.cpp: WaitState
  TaskSlot tables;          // forms/objects/table_window.cpp: TableTask
  TaskSlot actions;         // forms/builtins/actions_run.cpp: ActionState
  TaskSlot drag;            // forms/objects/object_drag.cpp: DragState
  TaskSlot runningForms;    // forms/window/run_form_record.cpp: RunningForms
  TaskSlot lineEdits;       // forms/objects/line_edit_view.cpp: LineEditTask
  TaskSlot objectControls;  // forms/window/subclass_proc.cpp: ObjectControlState
  TaskSlot drops;           // forms/objects/object_drop.cpp: DropTask
  TaskSlot panels;          // forms/panels/panel_registry.cpp: PanelRegistry
  TaskSlot scriptFiles;     // forms/builtins/script_files.cpp: ScriptFiles
  TaskSlot scriptTimers;    // forms/window/script_timers.cpp: ScriptTimers
  TaskSlot printing;        // forms/paint/twips_render.cpp: PrintTask
  TaskSlot filePrinting;    // forms/paint/print_file.cpp: FilePrintState
  TaskSlot designerState;   // designer/designer_state.cpp: DesignerState
  TaskSlot charts;          // forms/objects/charts.cpp: ChartServer
  TaskSlot validationGenerator;  // designer/generator_validation_compile.cpp: ValidationTask
  TaskSlot storedReports;   // forms/panels/stored_report_run.cpp: StoredReportState
  TaskSlot sheetDialogs;    // designer/sheet_dialogs.cpp: SheetDialogState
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
