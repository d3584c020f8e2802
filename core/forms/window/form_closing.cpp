// Closing a running form (its WM_DESTROY): the unload event, the resources of scripts released
// with the task's last running form, the animation back to the calling object and the notice to
// the form that opened it, and the end of the run.
#include "forms/window/form_hooks.h"
#include "forms/window/running_forms.h"
#include "model/form_record.h"
#include "model/task_state.h"
#include "model/zoom_effect.h"
#include "script/interpreter.h"
#include "script/script_libraries.h"
#include "win16.h"

namespace plt::forms {

namespace {

// Takes one running form apart in a fixed order: its unload action runs while the record is still
// attached, then hooks release what the form used, then the record and run data go. The count of
// running forms, lowered right after the unload event, decides between two endings: other forms
// remain and the owner is told, or the whole run ends. The run and host fields of the task state
// pick the debug, edit and standalone variants.
constexpr WPARAM kCompilerRunEnded = 258;
constexpr int kCloseZoomSteps = 40, kCloseZoomTrail = 8, kCloseZoomSecondSteps = 30;

// The animation from the closing window back to the rectangle it was opened from (kept in
// client coordinates of its owner).
void zoomBack(HWND window, HWND owner) {
  if (runField(window, run::kNoZoom) != 0) return;
  RECT from;
  GetWindowRect(window, &from);
  // The rectangle is kept as four 16-bit words at offsets 0, 2, 4 and 6. The cast keeps the sign,
  // so 0xFFF6 becomes -10 for a point left of or above the owner's client area.
  POINT a{static_cast<int16_t>(runField(window, run::kZoomRect)), static_cast<int16_t>(runField(window, run::kZoomRect + 2))};
  POINT b{static_cast<int16_t>(runField(window, run::kZoomRect + 4)), static_cast<int16_t>(runField(window, run::kZoomRect + 6))};
  ClientToScreen(owner, &a);
  ClientToScreen(owner, &b);
  HDC dc = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  if (dc == 0) return;
  ZOOMEFFECT(dc, from, RECT{a.x, a.y, b.x, b.y}, kCloseZoomSteps, kCloseZoomTrail, kCloseZoomSecondSteps, kCloseZoomTrail);
  DeleteDC(dc);
}

}  // namespace

void closeRunningForm(HWND window) {
  RunningForms& forms = runningForms();
  TaskState& state = task();
  FORMEVENT(window, kFormUnload, kFormUnload, 0);
  int remaining = --forms.runningCount;
  if (remaining <= 0) {
    forms.runningCount = 0;
    runFormHook(FormHook::kEndTaskDde, window);
    RELEASESCRIPTRESOURCES();
    runFormHook(FormHook::kCloseChartServer, window);
    if (forms.paintInfo != 0) GlobalFree(forms.paintInfo);
    forms.paintInfo = 0;
  }
  runFormHook(FormHook::kKillWindowTimers, window);
  if (state.run.debugMode != 0 && state.run.execScript != 0) {
    if (state.host.compilerWindow != 0) PostMessage(state.host.compilerWindow, WM_COMMAND, kCompilerRunEnded, 0);
    state.run.execScript = 0;
  }
  script::freeFormLibraries(window);
  if (runField(window, run::kPanels) != 0) runFormHook(FormHook::kReleaseWindowPanels, window);
  // Owner and record are fetched now, because the record word is cleared and the run record freed
  // further down.
  HWND owner = static_cast<HWND>(runField(window, run::kOwner));
  HGLOBAL record = formOfWindow(window);
  if (remaining <= 0) {
    runFormHook(FormHook::kCloseScriptFiles, window);
  } else {
    runFormHook(FormHook::kEndWindowDde, window);
  }
  // Cleared before the release, so the window word does not go on holding the handle of a released
  // record.
  SetWindowWord(window, kRunWordRecord, 0);
  SetWindowWord(window, kRunWordPressed, static_cast<WORD>(-1));
  if (record != 0) PLRELEASEPLTSTRUCT(record);
  if (remaining > 0) {
    bool topLevel = (GetWindowLong(window, GWL_STYLE) & WS_CHILD) == 0;
    HWND parent = GetParent(window);
    if (topLevel && parent != 0) BringWindowToTop(parent);
    // The test window sends its owner no notice. A child form skips the animation but still posts
    // one.
    if (window != state.run.testWindow && owner != 0 && IsWindow(owner)) {
      if (topLevel) zoomBack(window, owner);
      PostMessage(owner, kMsgPopupClosed, 0, 0);
    }
  }
  if (state.run.editMode != 0 && window == state.run.testWindow) DELETETESTFILES(window);
  // Must stay behind zoomBack, which reads this window's run fields.
  freeRunRecord(window);
  if (forms.acceleratorTarget == window) forms.acceleratorTarget = 0;
  if (remaining <= 0) {
    if (state.run.editMode != 0) {
      state.run.runMode = 0;
      if (state.host.mainWindow != 0) {
        ShowWindow(state.host.mainWindow, SW_SHOWNORMAL);
        EnableWindow(state.host.mainWindow, TRUE);
      }
    } else if (state.host.mainWindow != 0 && IsWindow(state.host.mainWindow)) {
      DestroyWindow(state.host.mainWindow);
    }
  }
  // Reset last, since the owner notice and the test file cleanup above compare against it.
  if (window == state.run.testWindow) state.run.testWindow = 0;
}

}  // namespace plt::forms
