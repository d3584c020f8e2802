// The two file open dialogs (see pltdll/dialogs.h): OPENF1 with a file list beside a directory and
// drive list, OPENF2 with one list of files, directories and drives. Both keep their pattern and
// result library-wide and answer only a file that exists.
#include <cstring>
#include <string>

#include "base/messages.h"
#include "base/startup.h"
#include "base/strings.h"
#include "dialogs/list_items.h"
#include "pltdll/dialogs.h"
#include "pltdll/dos.h"
#include "win16.h"

namespace {

// Runs two modal file dialogs whose controls trade text with a pattern and a result held in
// library-wide state. A call enters through runOpen, which seeds the state, shows the dialog and
// copies the pattern and result back to the caller. Inside, leaving the edit may turn its text
// into the new pattern, a wildcard text or a chosen directory relists, and a plain name is
// accepted only if the file exists. DlgDirList also changes the current directory, and the later
// file listing and path building depend on that, so the directory must be listed first.
constexpr int kNameEdit = 300, kFileList = 301, kDirectoryList = 302, kPathText = 303;
constexpr int kOk = 100, kCancelOne = 101, kCancelTwo = 2;
constexpr int kNameField = 29;
constexpr int kEditSelection = 50;
constexpr int kEnableLength = 18;
constexpr size_t kPathLimit = 260;
constexpr UINT kDirectoriesAndDrives = DDL_EXCLUSIVE | DDL_DIRECTORY | DDL_DRIVES;
constexpr UINT kFilesDirectoriesAndDrives = DDL_DIRECTORY | DDL_DRIVES;

struct OpenState {
  std::string pattern = "*.*";
  std::string result;
};
// The dialog procedures reach their state through these two objects, so a second dialog of the
// same kind opened meanwhile would share its pattern and result.
OpenState one, two;

std::string trimmed(const std::string& text) {
  size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string itemText(HWND dialog, int id) {
  char text[kPathLimit] = {};
  GetDlgItemText(dialog, id, text, sizeof text);
  return text;
}

// OF_EXIST opens the file and closes it again, so no handle is left to release.
bool fileExists(const std::string& path) {
  OFSTRUCT ofs{};
  return !path.empty() && OpenFile(path.c_str(), &ofs, OF_EXIST) != HFILE_ERROR;
}

// A text with "..\" counts as well, so a typed parent directory is listed instead of being opened
// as a file.
bool hasWildcards(const std::string& text) {
  return text.find_first_of("*?") != std::string::npos || text.find("..\\") != std::string::npos;
}

// The current drive and directory: "C:\DIR" ("C:" at the root) and whether it is the root.
std::string currentDirectory(bool* root = nullptr) {
  char directory[kPathLimit] = {};
  SYSGETCURRENTDIR(0, directory);
  std::string path(1, static_cast<char>('A' + SYSGETDEFDRIVE() - 1));
  path += ":";
  if (directory[0] != '\0') path += std::string("\\") + directory;
  if (root != nullptr) *root = directory[0] == '\0';
  return path;
}

// `directory` (ending with "\" or ":", or empty for the current one) listed with the pattern.
void listInto(HWND dialog, const std::string& directory, const std::string& pattern, int list, UINT attributes) {
  // The current directory gets a separator added; a given one must already end in "\" or ":",
  // since the pattern is appended directly.
  std::string base = directory.empty() ? currentDirectory() + "\\" : directory;
  char path[kPathLimit] = {};
  // DlgDirList may write to the path it is given, so it gets a local copy rather than the string's
  // own storage.
  STRNNCPY(path, (base + pattern).c_str(), sizeof path);
  DlgDirList(dialog, path, list, kPathText, attributes);
}

// The selected entry of a directory list: "dir\" or "x:" (true), or a file name (false).
bool selectedEntry(HWND dialog, int list, std::string* entry) {
  // Without a selection the index is LB_ERR, the item comes back empty, and the answer is an empty
  // entry.
  std::string item = pltdll::listItem(GetDlgItem(dialog, list),
                                      static_cast<int>(SendMessage(GetDlgItem(dialog, list), LB_GETCURSEL, 0, 0)));
  if (item.empty()) {
    entry->clear();
    return false;
  }
  char text[kPathLimit] = {};
  if (item.size() + 2 >= sizeof text) {  // longer than any path: taken as a name, never copied whole
    *entry = item.substr(0, sizeof text - 1);
    return false;
  }
  // DlgDirSelect strips the list's decoration: "[WORK]" becomes "WORK\" and "[-c-]" becomes "c:".
  BOOL directory = DlgDirSelect(dialog, text, list);
  *entry = text;
  return directory != FALSE;
}

// The selected item as a field of 29 characters padded with blanks; empty when none.
std::string selectedName(HWND dialog, int list) {
  char name[kNameField + 1] = {};
  return LISTGETTEXT(GetDlgItem(dialog, list), name, sizeof name, 0) ? std::string(name) : std::string();
}

void enableOk(HWND dialog) {
  // Only the first 18 characters count, and blanks alone leave OK disabled.
  std::string text = itemText(dialog, kNameEdit).substr(0, kEnableLength);
  EnableWindow(GetDlgItem(dialog, kOk), !trimmed(text).empty());
}

// Edit notifications common to both dialogs.
void editNotified(HWND dialog, WORD code, void (*checkTyped)(HWND)) {
  // Entering the field selects its text, so typing replaces it; leaving it lets the dialog's own
  // check take over a new pattern.
  if (code == EN_SETFOCUS) SendMessage(GetDlgItem(dialog, kNameEdit), EM_SETSEL, 0, MAKELPARAM(0, kEditSelection));
  if (code == EN_CHANGE) enableOk(dialog);
  if (code == EN_KILLFOCUS) checkTyped(dialog);
}

// --- OPENF1

void showFileSelection(HWND dialog) {
  std::string name = selectedName(dialog, kFileList);
  // With no file selected the edit shows the pattern, which is also the state right after a
  // relisting.
  SetDlgItemText(dialog, kNameEdit, name.empty() ? one.pattern.c_str() : name.c_str());
}

// Takes the typed name as the new pattern unless it is an existing file: "C:\SRC\*.c" sets "*.c".
// A text without a separator is looked up in the directory the dialog shows, and an empty name
// keeps the old pattern.
void checkTypedOne(HWND dialog) {
  std::string text = itemText(dialog, kNameEdit);
  size_t split = text.find_last_of(":\\");
  std::string name = split == std::string::npos ? text : text.substr(split + 1);
  std::string full = text;
  if (split == std::string::npos) {
    std::string directory = itemText(dialog, kPathText);
    full = directory + (!directory.empty() && directory.back() == '\\' ? "" : "\\") + text;
  }
  if (fileExists(full)) return;
  name = trimmed(name);
  if (!name.empty()) one.pattern = name;
}

void refillFiles(HWND dialog) {
  HWND files = GetDlgItem(dialog, kFileList);
  SendMessage(files, LB_RESETCONTENT, 0, 0);
  // The pattern carries no directory, so the files come from the current one, which listInto must
  // have set before.
  SendMessage(files, LB_DIR, 0, reinterpret_cast<LPARAM>(one.pattern.c_str()));
}

void listDirectoryOne(HWND dialog, const std::string& directory) {
  listInto(dialog, directory, one.pattern, kDirectoryList, kDirectoriesAndDrives);
  refillFiles(dialog);
  showFileSelection(dialog);
  SetFocus(GetDlgItem(dialog, kNameEdit));
}

void openOne(HWND dialog) {
  // Must run before the wildcard test, because the listing below uses the pattern stored here.
  checkTypedOne(dialog);
  std::string text = trimmed(itemText(dialog, kNameEdit));
  if (hasWildcards(text)) {
    size_t split = text.find_last_of(":\\");
    // The separator stays with the directory, as listInto needs it: "C:\SRC\*.c" lists "C:\SRC\".
    // Without a separator the current directory is listed.
    listDirectoryOne(dialog, split == std::string::npos ? std::string() : text.substr(0, split + 1));
    return;
  }
  bool root;
  std::string directory = currentDirectory(&root);
  size_t split = text.find_last_of(":\\");
  std::string path = root ? directory + "\\" + text
                          : directory + "\\" + (split == std::string::npos ? text : text.substr(split + 1));
  // A file that does not exist leaves the dialog open and the result unchanged.
  if (!fileExists(path)) return;
  one.result = path;
  EndDialog(dialog, 1);
}

// --- OPENF2

void showListSelection(HWND dialog) {
  std::string entry;
  if (selectedEntry(dialog, kFileList, &entry)) {
    // A directory is shown with the pattern behind it, as in "WORK\*.*", so that OK then lists
    // instead of opening.
    SetDlgItemText(dialog, kNameEdit, (trimmed(entry) + two.pattern).c_str());
  } else {
    SetDlgItemText(dialog, kNameEdit, selectedName(dialog, kFileList).c_str());
  }
}

void listDirectoryTwo(HWND dialog, const std::string& directory) {
  listInto(dialog, directory, two.pattern, kFileList, kFilesDirectoriesAndDrives);
  // The first entry is selected so that showListSelection has something to show after a relisting.
  SendMessage(GetDlgItem(dialog, kFileList), LB_SETCURSEL, 0, 0);
}

void checkTypedTwo(HWND dialog) {
  std::string text = itemText(dialog, kNameEdit);
  std::string directory = itemText(dialog, kPathText);
  // The text is tried as typed and then, trimmed, in the directory shown; trimming matters because
  // names from the list are padded with blanks to 29 characters.
  if (fileExists(text) || fileExists(directory + (directory.ends_with("\\") ? "" : "\\") + trimmed(text))) return;
  text = trimmed(text);
  if (!text.empty() && text[0] == '*') {
    two.pattern = text;
    return;
  }
  // Cuts at the first separator, where checkTypedOne cuts at the last. For "C:\*.c" the search
  // finds 1, the step moves to the backslash at 2, and "*.c" remains.
  size_t at = text.find(":\\");
  if (at != std::string::npos) at += 1;
  else at = text.find_first_of(":\\");
  std::string rest = at == std::string::npos ? text : text.substr(at + 1);
  if (!rest.empty()) two.pattern = rest;
}

void openTwo(HWND dialog) {
  std::string text = trimmed(itemText(dialog, kNameEdit));
  if (text.empty()) return;
  if (hasWildcards(text)) {
    checkTypedTwo(dialog);
    std::string entry;
    // The directory comes from the list's selection, not from the typed text; with a file or
    // nothing selected the current one is listed again.
    listDirectoryTwo(dialog, selectedEntry(dialog, kFileList, &entry) ? entry : std::string());
    showListSelection(dialog);
    return;
  }
  std::string directory = itemText(dialog, kPathText);
  std::string path = directory + (directory.ends_with("\\") ? "" : "\\") + text;
  if (!fileExists(path)) return;
  two.result = path;
  EndDialog(dialog, 1);
}

void startDialog(HWND dialog, bool single) {
  HOURGLASSON();
  if (single) {
    SetDlgItemText(dialog, kNameEdit, one.pattern.c_str());
    listDirectoryOne(dialog, std::string());
  } else {
    two.result.clear();
    // The list is emptied and filled before its selection is copied to the edit, so the edit
    // reflects the new content.
    SendMessage(GetDlgItem(dialog, kFileList), LB_RESETCONTENT, 0, 0);
    listDirectoryTwo(dialog, std::string());
    showListSelection(dialog);
  }
  HOURGLASSOFF();
  // The focus is set here, which is why both dialog procedures answer FALSE to WM_INITDIALOG; TRUE
  // would let Windows move it to the default control.
  SetFocus(GetDlgItem(dialog, kNameEdit));
}

// Runs the dialog and hands back its pattern (cut to the caller's pattern text) and result.
SHORT runOpen(HWND owner, LPSTR pattern, LPSTR result, SHORT size, bool single) {
  if (pltdll::libraryInstance() == 0) return 0;
  OpenState& state = single ? one : two;
  state.pattern = pattern != nullptr && pattern[0] != '\0' ? trimmed(pattern) : "*.*";
  // A pattern of blanks alone trims to nothing and falls back to "*.*" too.
  if (state.pattern.empty()) state.pattern = "*.*";
  state.result.clear();
  int answer = DialogBox(pltdll::libraryInstance(), single ? "OPENF1" : "OPENF2", owner, single ? OPENF1 : OPENF2);
  if (pattern != nullptr) {
    // The caller's buffer is known to hold its own text: the new pattern is cut to that length.
    size_t room = std::strlen(pattern);
    // A caller passing "*.*" gets at most 3 characters back, so a new pattern "*.txt" returns as
    // "*.t". The copy then includes the terminator.
    std::string back = state.pattern.substr(0, room);
    std::memcpy(pattern, back.c_str(), back.size() + 1);
  }
  bool chosen = answer == 1;
  // A cancelled OPENF1 clears the caller's result, while a cancelled OPENF2 leaves it as it was.
  if (result != nullptr && size > 0 && (chosen || single)) {
    STRNNCPY(result, chosen ? state.result.c_str() : "", size);
    if (single) {
      size_t length = std::strlen(result);
      while (length > 0 && result[length - 1] == ' ') result[--length] = '\0';
    }
  }
  return chosen ? 1 : 0;
}

}  // namespace

PLT_API BOOL OPENF1(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    startDialog(dialog, true);
    return FALSE;
  }
  if (message != WM_COMMAND) return FALSE;
  WORD code = HIWORD(lParam);
  switch (wParam) {
    case kNameEdit: editNotified(dialog, code, checkTypedOne); return TRUE;
    case kFileList:
      if (code == LBN_SELCHANGE) showFileSelection(dialog);
      if (code == LBN_DBLCLK) openOne(dialog);
      return TRUE;
    case kDirectoryList: {
      std::string entry;
      selectedEntry(dialog, kDirectoryList, &entry);
      if (code == LBN_SELCHANGE) {
        // An entry like "WORK\" has no name after its separator, so checkTypedOne keeps the
        // pattern and the edit ends as "WORK\*.*".
        SetDlgItemText(dialog, kNameEdit, entry.c_str());
        checkTypedOne(dialog);
        SetDlgItemText(dialog, kNameEdit, (entry + one.pattern).c_str());
      }
      if (code == LBN_DBLCLK) listDirectoryOne(dialog, entry);
      return TRUE;
    }
    case kOk: openOne(dialog); return TRUE;
    case kCancelOne: case kCancelTwo: EndDialog(dialog, 0); return TRUE;
    default: return FALSE;
  }
}

PLT_API BOOL OPENF2(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    startDialog(dialog, false);
    return FALSE;
  }
  if (message != WM_COMMAND) return FALSE;
  WORD code = HIWORD(lParam);
  switch (wParam) {
    case kNameEdit: editNotified(dialog, code, checkTypedTwo); return TRUE;
    case kFileList: {
      if (code == LBN_SELCHANGE) showListSelection(dialog);
      if (code != LBN_DBLCLK) return TRUE;
      std::string entry;
      if (selectedEntry(dialog, kFileList, &entry)) {
        listDirectoryTwo(dialog, entry);
        showListSelection(dialog);
      } else {
        // The selection change that precedes a double click has already put the file name in the
        // edit, where openTwo reads it.
        openTwo(dialog);
      }
      return TRUE;
    }
    case kOk: openTwo(dialog); return TRUE;
    case kCancelTwo: EndDialog(dialog, 0); return TRUE;
    default: return FALSE;
  }
}

PLT_API SHORT DLGFILEOPENONE(HWND owner, LPSTR pattern, LPSTR result, SHORT size) {
  return runOpen(owner, pattern, result, size, true);
}

PLT_API SHORT DLGFILEOPENTWO(HWND owner, LPSTR pattern, LPSTR result, SHORT size) {
  return runOpen(owner, pattern, result, size, false);
}
