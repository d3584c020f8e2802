// The Insert Object dialog: the readable names of the registered server classes; OK or a double
// click copies the chosen class into the document's class buffer.
#include "class_registry.h"
#include "pltole_internal.h"

namespace {

constexpr int kTemplate = 1024;
constexpr int kList = 1024;
// The class buffer of the dialog that runs (the dialog is modal, and a pointer does not fit in a
// window property).
char* g_classBuffer = nullptr;

void choose(HWND dialog) {
  char* buffer = g_classBuffer;
  HWND list = GetDlgItem(dialog, kList);
  const int selected = static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0));
  if (selected >= 0 && buffer != nullptr) {
    char line[256] = {};
    if (SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(selected), 0) < static_cast<LRESULT>(sizeof line)) {
      SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(selected), reinterpret_cast<LPARAM>(line));
      const std::string className = pltole::DESCRIPTIONCLASS(line);
      if (!className.empty()) lstrcpyn(buffer, className.c_str(), pltole::kWorkBufferSize);
    }
  }
  EndDialog(dialog, 1);
}

}  // namespace

PLT_API BOOL INSERTOBJECTPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      g_classBuffer = reinterpret_cast<char*>(lParam);
      pltole::FILLCLASSLIST(GetDlgItem(dialog, kList));
      return TRUE;
    case WM_COMMAND:
      if (wParam == IDOK || (wParam == kList && HIWORD(lParam) == LBN_DBLCLK)) {
        choose(dialog);
        return TRUE;
      }
      if (wParam == IDCANCEL) {
        EndDialog(dialog, 0);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

namespace pltole {

bool runInsertObject(HWND control, ClientDoc* doc) {
  return DialogBoxParam(library().instance, MAKEINTRESOURCE(kTemplate), control,
                        reinterpret_cast<DLGPROC>(INSERTOBJECTPROC), reinterpret_cast<LPARAM>(doc->classes)) == 1;
}

}  // namespace pltole
