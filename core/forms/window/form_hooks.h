// Hooks of the running forms that other subsystems fill in by registration when they are built:
// what a running form asks of field checking, timers, DDE, the chart server, panels
// and script files. A hook nobody registered does nothing.
#pragma once

#include "win16.h"

namespace plt::forms {

enum class FormHook : int {
  kEvaluateFields,      // WM_USER+10 with wParam -1: the fields' evaluation, lParam as received
  kKillWindowTimers,    // a closing form: the script timers of this window
  kEndWindowDde,        // a closing form that is not the last: the DDE conversations of this form
  kReleaseWindowPanels, // a closing form with panels: the panels of this window
  kEndTaskDde,          // the last running form closes: every DDE conversation of the task
  kCloseChartServer,    // the last running form closes: the chart server
  kCloseScriptFiles,    // the last running form closes: the script file table
  kCount
};

using FormHookProc = void (*)(HWND formWindow, LPARAM value);

// Registers `proc` for the hook (replacing an earlier one; nullptr removes it); answers the
// procedure it replaced, so that a stand-in can put it back.
FormHookProc registerFormHook(FormHook hook, FormHookProc proc);
// Runs the hook's procedure, if one is registered.
void runFormHook(FormHook hook, HWND formWindow, LPARAM value = 0);

}  // namespace plt::forms
