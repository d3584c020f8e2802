// The connect dialog "CONNECT": server, user, password and database; "Ok" binds the driver for the
// window being connected and ends the dialog with the connect result.
#include "sqlfront_internal.h"

namespace {

// The ids have to match the controls of the dialog's template; the texts are set, limited and read
// through them.
constexpr int kServerField = 201;
constexpr int kUserField = 202;
constexpr int kPasswordField = 203;
constexpr int kDatabaseField = 204;

// GetDlgItemText counts the closing NUL in its length, hence most + 1. The buffer holds 128 bytes,
// so `most` must not exceed 127.
std::string fieldText(HWND dialog, int id, size_t most) {
  char buffer[128] = {};
  GetDlgItemText(dialog, id, buffer, static_cast<int>(most + 1));
  std::string text(buffer);
  for (char& c : buffer) c = 0;
  return text;
}

}  // namespace

PLT_API BOOL CONNECTSQL(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: {
      const struct { int id; size_t most; } fields[] = {{kServerField, sqlfront::kServerChars},
                                                        {kUserField, sqlfront::kUserChars},
                                                        {kPasswordField, sqlfront::kPasswordChars},
                                                        {kDatabaseField, sqlfront::kDatabaseChars}};
      for (const auto& field : fields) {
        SetDlgItemText(dialog, field.id, "");
        // The same limits are used for reading, so a text typed within them is not cut by
        // fieldText.
        SendDlgItemMessage(dialog, field.id, EM_LIMITTEXT, field.most, 0);
      }
      return TRUE;
    }
    case WM_COMMAND:
      if (wParam == IDOK) {
        sqlfront::ConnectionTexts texts;
        texts.server = fieldText(dialog, kServerField, sqlfront::kServerChars);
        texts.user = fieldText(dialog, kUserField, sqlfront::kUserChars);
        texts.password = fieldText(dialog, kPasswordField, sqlfront::kPasswordChars);
        texts.database = fieldText(dialog, kDatabaseField, sqlfront::kDatabaseChars);
        HWND window = sqlfront::connectionBeingMade();
        // The window may have been destroyed while the dialog was open; the result is then 0,
        // which is also what Cancel gives.
        LRESULT result = window != 0 && IsWindow(window) ? sqlfront::bindDriver(window, texts) : 0;
        // bindDriver wipes these two itself, but it is not called when the window is gone.
        sqlfront::wipe(texts.user);
        sqlfront::wipe(texts.password);
        EndDialog(dialog, static_cast<int>(result));
        return TRUE;
      }
      if (wParam == IDCANCEL) {
        EndDialog(dialog, 0);
        return TRUE;
      }
      break;
  }
  return FALSE;
}
