// Tasks of the Windows-like layer.
//
// One process is one task by default: the first call of any task function creates it, and
// GetCurrentTask answers it. Tests (and only tests) create more tasks inside the process and switch
// between them, so that per-task state keyed by GetCurrentTask can be tested. Subsystems that keep
// per-task state register a hook that runs when a task ends, to free that state.
#pragma once
#include "../wintypes.h"

// Windows 3.1: low byte 3 (major), high byte 10 (minor); DOS 5.0 in the high word.
PLT_API DWORD GetVersion();

// The current task. Cannot fail.
PLT_API HTASK GetCurrentTask();
// TRUE when `task` is a live task.
PLT_API BOOL IsTask(HTASK task);
// Number of live tasks (1 unless a test created more).
PLT_API UINT GetNumTasks();
// Lets other tasks run. The tasks of one process share one thread, so this returns at once; the
// first call lets a WinExec that started this program return (PltProgramReady).
PLT_API void Yield();

// Test API (the layer's own addition).
// Creates a task (not made current). Returns 0 when the table of tasks (64) is full.
PLT_API HTASK PltCreateTask();
// Makes `task` the current task. Returns FALSE (nothing changed) for a task that is not live.
PLT_API BOOL PltSetCurrentTask(HTASK task);
// Ends `task`: runs the task-end hooks (newest first) with `task` made current for their duration,
// then frees the global blocks it still owns that are not GMEM_SHARE. If `task` was current, the
// process's first task becomes current. Returns FALSE for a task that is not live and for the
// process's first task, which lives as long as the process.
PLT_API BOOL PltEndTask(HTASK task);

// A hook run when a task ends; `context` is the value given at registration.
typedef void (*PLTTASKENDPROC)(HTASK task, void* context);
// Registers `proc` with `context`. Registering the same pair twice has no further effect.
// Returns FALSE only when memory runs out.
PLT_API BOOL PltAddTaskEndHook(PLTTASKENDPROC proc, void* context);
// Removes the pair. Returns FALSE when it was not registered.
PLT_API BOOL PltRemoveTaskEndHook(PLTTASKENDPROC proc, void* context);
