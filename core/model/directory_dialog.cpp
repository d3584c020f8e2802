// The directory dialog (see file_dialog.h): the common open dialog over the core library's
// template "GETDIRECTORY", whose hook takes OK as the choice of the directory the dialog shows.
#include <algorithm>
#include <string>

#include "commdlg.h"
#include "model/file_dialog.h"
#include "model/task_state.h"
#include "user/dlgs.h"
#include "win16.h"

namespace plt {
namespace {

constexpr int kShownDirectory = 80;
constexpr DWORD kFileBuffer = 256;

// The dialog record of the task's open directory dialog, kept by its hook.
struct DirectoryDialogState {
  OPENFILENAME* record = nullptr;
};
DirectoryDialogState& directoryDialog() { return task().directoryDialog.get<DirectoryDialogState>(); }

}  // namespace
}  // namespace plt

using namespace plt;

PLT_API UINT DIRECTORYHOOKPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  PLT_ENTRY(0);
  if (message == WM_INITDIALOG) {
    directoryDialog().record = reinterpret_cast<OPENFILENAME*>(lParam);
    SetFocus(GetDlgItem(dialog, lst2));
    return FALSE;  // the focus is set
  }
  if (message != WM_COMMAND || wParam != IDOK) return FALSE;
  HWND list = GetDlgItem(dialog, lst2);
  if (GetFocus() == list && SendMessage(list, LB_GETCURSEL, 0, 0) >= 0) {
    SendMessage(dialog, WM_COMMAND, lst2, MAKELPARAM(list, LBN_DBLCLK));
    return TRUE;
  }
  OPENFILENAME* record = directoryDialog().record;
  if (record != nullptr && record->lpstrFile != nullptr) {
    GetDlgItemText(dialog, stc1, record->lpstrFile, static_cast<int>(std::min<DWORD>(record->nMaxFile, kShownDirectory + 1)));
  }
  PostMessage(dialog, WM_COMMAND, IDABORT, MAKELPARAM(IDOK, 0));
  return TRUE;
}

BOOL plt::DIRECTORYDIALOG(HWND owner, LPSTR directory) {
  char file[kFileBuffer] = {};
  // The initial directory without its final "\" ("F:\" starts in "F:", the drive's root).
  std::string initial = directory != nullptr ? directory : "";
  if (!initial.empty() && initial.back() == '\\') initial.pop_back();
  OPENFILENAME ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.hInstance = GetModuleHandle("PLT");
  ofn.lpstrFile = file;
  ofn.nMaxFile = kFileBuffer;
  ofn.lpstrInitialDir = initial.empty() ? nullptr : initial.c_str();
  ofn.Flags = OFN_HIDEREADONLY | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE;
  ofn.lpfnHook = DIRECTORYHOOKPROC;
  ofn.lpTemplateName = "GETDIRECTORY";
  OPENFILENAME* outer = directoryDialog().record;
  BOOL chosen = GetOpenFileName(&ofn);
  directoryDialog().record = outer;
  if (!chosen) return FALSE;
  if (directory != nullptr) lstrcpyn(directory, file, kShownDirectory + 1);
  return TRUE;
}
