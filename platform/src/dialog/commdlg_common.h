// What the common dialogs share: finding their template (built-in or the caller's), running them
// modally with the caller's hook in front of their own handling, and the extended error.
#pragma once

#include <string>
#include <vector>

#include "user/dlgs.h"
#include "win16.h"

namespace commdlg {

// The dialog's own handling of a message; TRUE when it handled it (as a dialog procedure answers).
class Handler {
 public:
  virtual ~Handler() = default;
  virtual BOOL Handle(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) = 0;
};

struct Run {
  HWND owner = 0;
  HINSTANCE hInstance = 0;
  bool useTemplateName = false;    // the caller's template by name from hInstance
  LPCSTR templateName = nullptr;
  bool useTemplateHandle = false;  // the caller's template in a global block
  HGLOBAL templateHandle = 0;
  std::vector<uint8_t> builtIn;
  COMMDLGHOOKPROC hook = nullptr;  // null when the ENABLEHOOK flag is clear
  LPARAM hookData = 0;             // the caller's structure, given to the hook's WM_INITDIALOG
  Handler* handler = nullptr;
};

// A run from the caller's structure: its owner and instance, which of the template flags and the
// hook flag are set in flags, the template name or handle and the hook.
Run makeRun(HWND owner, HINSTANCE hInstance, DWORD flags, DWORD nameFlag, DWORD handleFlag, DWORD hookFlag,
            LPCSTR templateName, HGLOBAL templateHandle, COMMDLGHOOKPROC hook, LPARAM data);
// The checks every dialog makes first: a structure size and, with the hook flag, a hook. Sets the
// extended error and answers false when one fails.
bool checkCall(DWORD structSize, DWORD flags, DWORD hookFlag, COMMDLGHOOKPROC hook);

// Runs the dialog; answers IDOK, IDCANCEL (or another EndDialog value), or -1 with the extended
// error set when the template cannot be had or the dialog cannot be created.
int runDialog(const Run& run);

void setError(DWORD error);

// Text of a dialog item.
std::string itemText(HWND dlg, int id);

}  // namespace commdlg
