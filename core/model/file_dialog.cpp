// The file dialog (see file_dialog.h).
#include "model/file_dialog.h"

#include <cstdio>
#include <cstring>

#include "commdlg.h"
#include "win16.h"

namespace plt {

namespace {

// Turns a "|"-separated filter and a file pattern into the structure the common open and save
// dialogs take, then runs one of them. The pattern is first split into an initial directory and a
// default extension. A separate helper builds filter text from a pattern, ending in the "|" that
// the dialog code takes as its separator.
constexpr char kAllFiles[] = "All Files(*.*)|*.*|";

// The pattern's initial directory and default extension.
void splitPattern(LPCSTR pattern, char* directory, size_t directorySize, char* extension, size_t extensionSize) {
  directory[0] = '\0';
  extension[0] = '\0';
  if (pattern == nullptr) return;
  const char* separator = nullptr;
  const char* point = nullptr;
  for (const char* p = pattern; *p != '\0'; ++p) {
    if (*p == ':' || *p == '\\') {
      separator = p;
      // A point before a separator belongs to a directory name, so "A.B\C" does not yield an
      // extension from "A.B".
      point = nullptr;
    } else if (*p == '.') {
      point = p;
    }
  }
  if (point != nullptr) {
    lstrcpyn(extension, point + 1, static_cast<int>(extensionSize));
  } else if (separator != nullptr) {
    // Without a point, the text after the last separator serves as the extension: "C:\FORMS\PLT"
    // gives "PLT".
    lstrcpyn(extension, separator + 1, static_cast<int>(extensionSize));
  }
  if (separator == nullptr) return;
  size_t length = static_cast<size_t>(separator - pattern);
  // A root ("C:", "\" or "C:\") keeps its final character.
  if (*separator == ':' || length + 1 == 1 || length + 1 == 3) ++length;
  lstrcpyn(directory, pattern, static_cast<int>(length < directorySize ? length + 1 : directorySize));
}

}  // namespace

BOOL FILEDIALOG(HWND owner, LPCSTR title, LPCSTR pattern, LPCSTR filter, LPSTR file, WORD size, WORD flags) {
  char list[256];
  lstrcpyn(list, filter != nullptr ? filter : kAllFiles, sizeof list);
  size_t length = std::strlen(list);
  if (length > 0) {
    // The final separator becomes a NUL next to the string's own terminator, giving the double NUL
    // that ends the dialog's filter list.
    char separator = list[length - 1];
    for (size_t i = 0; i < length; ++i) {
      if (list[i] == separator) list[i] = '\0';
    }
  }
  char directory[128], extension[8];
  splitPattern(pattern, directory, sizeof directory, extension, sizeof extension);
  OPENFILENAME ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = list;
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = file;
  ofn.nMaxFile = size;
  ofn.lpstrInitialDir = directory[0] != '\0' ? directory : nullptr;
  ofn.lpstrTitle = title;
  ofn.lpstrDefExt = extension[0] != '\0' ? extension : nullptr;
  // Only the exact value selects saving; other flags open.
  if (flags == kFileDialogSave) {
    ofn.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST;
    return GetSaveFileName(&ofn);
  }
  ofn.Flags = OFN_FILEMUSTEXIST | ((flags & kFileDialogMultiSelect) != 0 ? OFN_ALLOWMULTISELECT : 0);
  return GetOpenFileName(&ofn);
}

// `pattern` must not be null. "*.PLT" gives "PLT files(*.PLT)|*.PLT|All Files (*.*)|*.*|".
void patternFilter(LPCSTR pattern, char* out, size_t size) {
  const char* point = std::strrchr(pattern, '.');
  if (point == nullptr) {
    lstrcpyn(out, "All Files (*.*)|*.*|", static_cast<int>(size));
    return;
  }
  std::snprintf(out, size, "%s files(%s)|%s|All Files (*.*)|*.*|", point + 1, pattern, pattern);
}

}  // namespace plt
