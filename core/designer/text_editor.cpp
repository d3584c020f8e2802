// The multi-line text editor of the designer: edit 100 holds the text, button 101 stores it and
// closes, Cancel discards it, and Enter (the default command 1) puts a line break into the text.
#include <string>

#include "designer/designer_state.h"
#include "designer/status_line.h"
#include "model/object_commands.h"
#include "model/object_data.h"
#include "model/task_state.h"
#include "plt.h"
#include "win16.h"

using namespace plt;

namespace {

constexpr int kEdit = 100, kStore = 101;

// The block being edited; the dialog replaces it when the text is stored.
HGLOBAL& editing() { return designer::state().editorBlock; }

}  // namespace

PLT_API BOOL EDITORDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  PLT_ENTRY(FALSE);
  switch (message) {
    case WM_INITDIALOG:
      SetDlgItemText(dialog, kEdit, textOfBlock(editing()).c_str());
      SetFocus(GetDlgItem(dialog, kEdit));
      return FALSE;
    case WM_COMMAND:
      switch (wParam) {
        case kStore: {
          HWND edit = GetDlgItem(dialog, kEdit);
          int length = GetWindowTextLength(edit);
          std::string text(static_cast<size_t>(length) + 1, '\0');
          GetWindowText(edit, text.data(), length + 1);
          text.resize(static_cast<size_t>(length));
          HGLOBAL stored = text.empty() ? 0 : NEWTEXTHANDLE(text.c_str());
          if (!text.empty() && stored == 0) return TRUE;  // no memory: the dialog stays open
          if (editing() != 0) GlobalFree(editing());
          editing() = stored;
          EndDialog(dialog, 1);
          return TRUE;
        }
        case IDCANCEL:
          EndDialog(dialog, 0);
          return TRUE;
        case IDOK: {
          HWND edit = GetDlgItem(dialog, kEdit);
          if (task().host.windowsVersion > 2) {
            SendMessage(edit, WM_CHAR, 10, 0);
          } else {
            SendMessage(edit, WM_KEYDOWN, VK_RETURN, 0);
            SendMessage(edit, WM_CHAR, 13, 0);
          }
          SetFocus(edit);
          return TRUE;
        }
        default:
          return FALSE;
      }
    default:
      return FALSE;
  }
}

WORD EDITDATATEXTDLG(HWND owner, HGLOBAL* data) {
  editing() = *data;
  int result = DialogBox(task().host.instance, "SS_EDITPOP", owner, EDITORDLGPROC);
  if (result == 1) *data = editing();
  editing() = 0;
  return result == 1 ? 1 : 0;
}
