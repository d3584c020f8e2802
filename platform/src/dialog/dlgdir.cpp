// DlgDirList and DlgDirSelect with their combo-box forms: a directory listing in a list, the
// current directory in a static, and the chosen entry back as a name, "dir\" or "x:".
#include <string>

#include "win16.h"

namespace dialog {

namespace {

bool hasWildcard(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

std::string currentDirectory() {
  char dir[80] = {};
  DosGetCurrentDir(0, dir, sizeof dir);
  std::string s(1, static_cast<char>('A' + DosGetDrive()));
  s += ":\\";
  s += dir;
  AnsiLowerBuff(s.data(), static_cast<UINT>(s.size()));
  return s;
}

// Moves to the drive and directory part of path and leaves the file pattern in it; answers
// false when the directory does not exist.
bool enterDirectory(LPSTR path, std::string* spec) {
  std::string p = path && *path ? path : "*.*";
  if (p.size() >= 2 && p[1] == ':') {
    char letter = static_cast<char>(p[0] & ~0x20);
    if (letter < 'A' || letter > 'Z') return false;
    DosSetDrive(static_cast<UINT>(letter - 'A'));
    if (DosGetDrive() != static_cast<UINT>(letter - 'A')) return false;
    p = p.substr(2);
  }
  size_t slash = p.find_last_of('\\');
  std::string dir, file = p;
  if (!hasWildcard(p)) {
    // A plain name of a directory means everything in it.
    WORD attr = 0;
    if (!p.empty() && DosGetFileAttr(p.c_str(), &attr) == 0 && (attr & DOS_ATTR_DIRECTORY)) {
      dir = p;
      file = "*.*";
      slash = std::string::npos;
    }
  }
  if (slash != std::string::npos) {
    dir = slash == 0 ? "\\" : p.substr(0, slash);
    file = p.substr(slash + 1);
  }
  if (!dir.empty() && DosSetCurrentDir(dir.c_str()) != 0) return false;
  if (file.empty()) file = "*.*";
  *spec = file;
  return true;
}

int list(HWND dialog, LPSTR path, int idList, int idStatic, UINT attributes, UINT resetMessage, UINT dirMessage) {
  std::string spec;
  if (!enterDirectory(path, &spec)) return FALSE;
  if (path) lstrcpy(path, spec.c_str());
  if (idList) {
    HWND list = GetDlgItem(dialog, idList);
    if (!list) return FALSE;
    SendMessage(list, resetMessage, 0, 0);
    SendMessage(list, dirMessage, attributes & ~DDL_POSTMSGS, reinterpret_cast<LPARAM>(spec.c_str()));
  }
  if (idStatic) SetDlgItemText(dialog, idStatic, currentDirectory().c_str());
  return TRUE;
}

// The selected entry: "[dir]" becomes "dir\", "[-x-]" becomes "x:"; TRUE for those two.
BOOL Select(HWND dialog, LPSTR buffer, int id, UINT getCur, UINT getText, UINT getLength) {
  HWND list = GetDlgItem(dialog, id);
  if (!list || !buffer) return FALSE;
  int sel = static_cast<int>(SendMessage(list, getCur, 0, 0));
  if (sel < 0) return FALSE;
  int length = static_cast<int>(SendMessage(list, getLength, static_cast<WPARAM>(sel), 0));
  if (length < 0) return FALSE;
  std::string text(static_cast<size_t>(length) + 1, '\0');
  SendMessage(list, getText, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(length));
  BOOL isDir = FALSE;
  if (text.size() >= 5 && text.compare(0, 2, "[-") == 0 && text.compare(text.size() - 2, 2, "-]") == 0) {
    text = text.substr(2, text.size() - 4) + ":";
    isDir = TRUE;
  } else if (text.size() >= 2 && text.front() == '[' && text.back() == ']') {
    text = text.substr(1, text.size() - 2) + "\\";
    isDir = TRUE;
  }
  lstrcpy(buffer, text.c_str());
  return isDir;
}

}  // namespace

}  // namespace dialog

PLT_API int DlgDirList(HWND dialog, LPSTR path, int idList, int idStatic, UINT attributes) {
  return dialog::list(dialog, path, idList, idStatic, attributes, LB_RESETCONTENT, LB_DIR);
}
PLT_API int DlgDirListComboBox(HWND dialog, LPSTR path, int idCombo, int idStatic, UINT attributes) {
  return dialog::list(dialog, path, idCombo, idStatic, attributes, CB_RESETCONTENT, CB_DIR);
}
PLT_API BOOL DlgDirSelect(HWND dialog, LPSTR buffer, int idList) {
  return dialog::Select(dialog, buffer, idList, LB_GETCURSEL, LB_GETTEXT, LB_GETTEXTLEN);
}
PLT_API BOOL DlgDirSelectComboBox(HWND dialog, LPSTR buffer, int idCombo) {
  return dialog::Select(dialog, buffer, idCombo, CB_GETCURSEL, CB_GETLBTEXT, CB_GETLBTEXTLEN);
}
