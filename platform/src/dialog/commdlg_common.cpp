// Running the common dialogs: templates, hooks and the extended error.
#include "dialog/commdlg_common.h"

#include <algorithm>

#include "dialog/dialog_internal.h"
#include "kernel/locked_block.h"
#include "user/kept_state.h"

namespace commdlg {

namespace {

// The extended error that CommDlgExtendedError answers. runDialog clears it at its start, but a
// checkCall that passes leaves the old value in place.
DWORD g_error = 0;

// The run a common dialog window belongs to, kept in its window record from its WM_INITDIALOG on.
struct RunningIn {
  // Borrowed from runDialog's caller, which stays inside runDialog until the modal loop has ended,
  // so the pointer outlives the window.
  const Run* run = nullptr;
};
constexpr user::StateSlot kRunSlot = &user::Window::commonDialog;

// Messages that come before WM_INITDIALOG find no record here and answer FALSE, so DefDlgProc
// gives them their default handling.
BOOL commonProc(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    const Run* run = reinterpret_cast<const Run*>(lParam);
    user::stateOf<RunningIn>(dlg, kRunSlot).run = run;
    BOOL focus = run->handler->Handle(dlg, message, wParam, lParam);
    // At WM_INITDIALOG the hook runs after the handler, so it sees the controls already filled in.
    // It gets hookData in place of the Run pointer, and its answer replaces the handler's about
    // the focus.
    if (run->hook) return static_cast<BOOL>(run->hook(dlg, message, wParam, run->hookData));
    return focus;
  }
  const RunningIn* running = user::findState<RunningIn>(dlg, kRunSlot);
  if (!running) return FALSE;
  const Run* run = running->run;
  if (message == WM_NCDESTROY) {
    user::dropState(dlg, kRunSlot);
    return FALSE;
  }
  if (run->hook && run->hook(dlg, message, wParam, lParam)) return TRUE;
  // The hook may have destroyed the dialog, and the handler must not work on a dead window.
  if (!IsWindow(dlg)) return TRUE;
  return run->handler->Handle(dlg, message, wParam, lParam);
}

// The handle flag wins when both template flags are set. The bytes are copied, so no block has to
// stay locked while the dialog is built.
bool templateBytes(const Run& run, std::vector<uint8_t>* out) {
  if (run.useTemplateHandle) {
    platform::LockedBlock<const uint8_t> p(run.templateHandle);
    if (!p) {
      setError(CDERR_NOTEMPLATE);
      return false;
    }
    out->assign(p.get(), p.get() + GlobalSize(run.templateHandle));
    return true;
  }
  if (run.useTemplateName) {
    if (!run.hInstance) {
      setError(CDERR_NOHINSTANCE);
      return false;
    }
    HRSRC res = FindResource(run.hInstance, run.templateName, RT_DIALOG);
    if (!res) {
      setError(CDERR_FINDRESFAILURE);
      return false;
    }
    HGLOBAL block = LoadResource(run.hInstance, res);
    platform::LockedBlock<const uint8_t> p(block);
    if (!p) {
      FreeResource(block);
      setError(CDERR_LOADRESFAILURE);
      return false;
    }
    out->assign(p.get(), p.get() + SizeofResource(run.hInstance, res));
    // The lock has to go before the resource it holds is freed.
    p.unlock();
    FreeResource(block);
    return true;
  }
  *out = run.builtIn;
  return true;
}

}  // namespace

void setError(DWORD error) { g_error = error; }

// The builtIn bytes and the handler are left for the caller to fill in. The handler must be set
// before runDialog, as commonProc calls it without a null test.
Run makeRun(HWND owner, HINSTANCE hInstance, DWORD flags, DWORD nameFlag, DWORD handleFlag, DWORD hookFlag,
            LPCSTR templateName, HGLOBAL templateHandle, COMMDLGHOOKPROC hook, LPARAM data) {
  Run run;
  run.owner = owner;
  run.hInstance = hInstance;
  run.useTemplateName = (flags & nameFlag) != 0;
  run.templateName = templateName;
  run.useTemplateHandle = (flags & handleFlag) != 0;
  run.templateHandle = templateHandle;
  run.hook = (flags & hookFlag) ? hook : nullptr;
  run.hookData = data;
  return run;
}

bool checkCall(DWORD structSize, DWORD flags, DWORD hookFlag, COMMDLGHOOKPROC hook) {
  // structSize is the caller's idea of the size (the Windows 3.x one is as good as ours).
  if (structSize == 0) {
    setError(CDERR_STRUCTSIZE);
    return false;
  }
  if ((flags & hookFlag) && !hook) {
    setError(CDERR_NOHOOK);
    return false;
  }
  return true;
}

int runDialog(const Run& run) {
  g_error = 0;
  std::vector<uint8_t> bytes;
  if (!templateBytes(run, &bytes)) return -1;
  HWND dlg = PltCreateDialogFromBytes(run.useTemplateName || run.useTemplateHandle ? run.hInstance : 0, bytes.data(),
                                      static_cast<DWORD>(bytes.size()), run.owner, commonProc,
                                      reinterpret_cast<LPARAM>(&run));
  if (!dlg) {
    setError(CDERR_DIALOGFAILURE);
    return -1;
  }
  // This returns only after the dialog is over, which is what makes passing the address of run to
  // commonProc sound.
  return dialog::runModal(dlg, run.owner);
}

std::string itemText(HWND dlg, int id) {
  HWND h = GetDlgItem(dlg, id);
  if (!h) return "";
  int n = GetWindowTextLength(h);
  // One more byte than the text needs, for the terminator: a length of 5 makes a 6-byte buffer,
  // cut back to the 5 characters copied.
  std::string s(static_cast<size_t>(n) + 1, '\0');
  int got = GetWindowText(h, s.data(), n + 1);
  s.resize(static_cast<size_t>(std::max(0, got)));
  return s;
}

}  // namespace commdlg

PLT_API DWORD CommDlgExtendedError() { return commdlg::g_error; }
