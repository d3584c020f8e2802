// GetOpenFileName and GetSaveFileName: file name, file list, directory list, file types and drives,
// with the checks the flags ask for before the dialog ends.
#include <algorithm>
#include <string>
#include <vector>

#include "dialog/commdlg_common.h"
#include "dialog/template_writer.h"

namespace commdlg {

namespace {

// Runs the open and save dialogs from a template built in memory and writes the answer into the
// caller's OPENFILENAME. runFileDialog checks the structure, notes the current directory and hands
// a FileDialog to runDialog; init fills the controls, and each later move goes through enter. The
// DOS current drive and directory are shared state: enter changes them, and the lists and relative
// names are read against them. ok decides whether the typed text is a move or an answer, and an
// answer passes validate, unless the flags skip it, before finish stores it. GetFileTitle is
// separate and works on the string alone.
constexpr int kLabel = 0xFFFF;
constexpr int kBufferTooSmall = 3;  // EndDialog value: the caller's buffer cannot hold the name

// The flags shape the layout: multiple selection changes the style of the file list, while the
// help button and the read-only box exist only when the flags call for them.
std::vector<uint8_t> fileTemplate(const std::string& caption, DWORD flags) {
  using dialog::TemplateWriter;
  // LBS_NOTIFY is what makes the lists send the selection and double-click codes that Handle waits
  // for. LBS_SORT lets lowerItems add strings back without caring about their order.
  DWORD list = WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_SORT | LBS_NOTIFY | LBS_HASSTRINGS;
  TemplateWriter t(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 36, 24, 264, 134, caption, 8, "MS Sans Serif");
  t.Item(dialog::kStaticClass, "File &Name:", stc3, SS_LEFT, 6, 6, 76, 9)
      .Item(dialog::kEditClass, "", edt1, WS_BORDER | WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL | ES_OEMCONVERT, 6, 16, 90, 12)
      .Item(dialog::kListBoxClass, "", lst1, list | ((flags & OFN_ALLOWMULTISELECT) ? LBS_EXTENDEDSEL : 0), 6, 32, 90, 68)
      .Item(dialog::kStaticClass, "&Directories:", kLabel, SS_LEFT, 110, 6, 92, 9)
      .Item(dialog::kStaticClass, "", stc1, SS_LEFT | SS_NOPREFIX, 110, 18, 92, 9)
      .Item(dialog::kListBoxClass, "", lst2, list, 110, 32, 92, 68)
      .Item(dialog::kStaticClass, "List Files of &Type:", stc2, SS_LEFT, 6, 104, 90, 9)
      .Item(dialog::kComboBoxClass, "", cmb1, CBS_DROPDOWNLIST | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 6, 114, 90, 36)
      .Item(dialog::kStaticClass, "Dri&ves:", stc4, SS_LEFT, 110, 104, 92, 9)
      .Item(dialog::kComboBoxClass, "", cmb2, CBS_DROPDOWNLIST | WS_VSCROLL | WS_BORDER | WS_TABSTOP | CBS_SORT, 110, 114, 92, 68)
      .Item(dialog::kButtonClass, "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 208, 6, 50, 14)
      .Item(dialog::kButtonClass, "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 208, 24, 50, 14);
  if (flags & OFN_SHOWHELP) t.Item(dialog::kButtonClass, "&Help", pshHelp, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 208, 46, 50, 14);
  if (!(flags & OFN_HIDEREADONLY))
    t.Item(dialog::kButtonClass, "&Read Only", chx1, BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 208, 68, 50, 12);
  return t.Bytes();
}

// Works on its own copy, since AnsiLowerBuff changes the characters in place.
std::string lower(std::string s) {
  AnsiLowerBuff(s.data(), static_cast<UINT>(s.size()));
  return s;
}

bool hasWildcard(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

// The description / pattern pairs of a filter list ended by an empty text.
std::vector<std::pair<std::string, std::string>> filters(LPCSTR list) {
  std::vector<std::pair<std::string, std::string>> out;
  // Each step passes a string and its terminator. "Text", "*.txt" and an empty string give one
  // pair, and the empty string then stops the loop. A null list gives no pairs.
  for (const char* p = list; p && *p;) {
    std::string description = p;
    p += description.size() + 1;
    std::string pattern = p;
    p += pattern.size() + 1;
    out.emplace_back(description, pattern);
    // A description followed by an empty pattern means p has just stepped over the closing
    // terminator, so going on would read past the list. The pair is still kept, and init replaces
    // its empty pattern with "*.*".
    if (pattern.empty()) break;
  }
  return out;
}

// The box takes its title from the dialog, so it follows lpstrTitle when the caller set one.
void sayProblem(HWND dlg, const std::string& text, UINT type = MB_OK | MB_ICONEXCLAMATION) {
  char caption[80] = {};
  GetWindowText(dlg, caption, sizeof caption);
  MessageBox(dlg, text.c_str(), caption, type);
}

// Handles the messages of one dialog run. It keeps the caller's structure by pointer and writes
// results straight into it, so the structure must outlive the run.
class FileDialog : public Handler {
 public:
  FileDialog(OPENFILENAME* ofn, bool save) : ofn_(ofn), save_(save) {}

  BOOL Handle(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_INITDIALOG) {
      init(dlg);
      return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    // The notification code sits in the high word of lParam and the control's id in wParam. The
    // cast keeps negative codes negative.
    int code = static_cast<int16_t>(HIWORD(lParam));
    switch (wParam) {
      case IDOK:
        ok(dlg);
        return TRUE;
      case IDCANCEL:
        EndDialog(dlg, IDCANCEL);
        return TRUE;
      case IDABORT:  // a hook ends the dialog: the low word of lParam is the answer (1 for OK)
        EndDialog(dlg, LOWORD(lParam));
        return TRUE;
      case lst1:
        // ok reads the edit control, not the list, so the names have to be copied there when the
        // selection changes; a double click then accepts what the first click put there.
        if (code == LBN_SELCHANGE) showChosenFiles(dlg);
        else if (code == LBN_DBLCLK) ok(dlg);
        return TRUE;
      case lst2:
        if (code == LBN_DBLCLK) {
          char dir[128] = {};
          // DlgDirSelect gives the directory with its backslash, so "sub\" and "*.txt" join to
          // "sub\*.txt".
          if (DlgDirSelect(dlg, dir, lst2)) enter(dlg, std::string(dir) + pattern_);
        }
        return TRUE;
      case cmb1:
        if (code == CBN_SELCHANGE) {
          int sel = static_cast<int>(SendDlgItemMessage(dlg, cmb1, CB_GETCURSEL, 0, 0));
          // The position in cmb1 is used as an index into filters_. That holds because init adds
          // the items in vector order and the combo box has no CBS_SORT.
          if (sel >= 0 && sel < static_cast<int>(filters_.size())) {
            pattern_ = filters_[static_cast<size_t>(sel)].second;
            enter(dlg, pattern_);
            SetDlgItemText(dlg, edt1, pattern_.c_str());
          }
        }
        return TRUE;
      case cmb2:
        if (code == CBN_SELCHANGE) {
          char drive[16] = {};
          DlgDirSelectComboBox(dlg, drive, cmb2);
          // A drive comes back as "c:", which makes "c:*.txt". With no backslash in it, the
          // listing shows whatever directory is current on that drive.
          if (drive[0]) enter(dlg, std::string(drive) + pattern_);
        }
        return TRUE;
      default:
        return FALSE;
    }
  }

 private:
  void init(HWND dlg) {
    filters_ = filters(ofn_->lpstrFilter);
    std::vector<std::pair<std::string, std::string>> custom = filters(ofn_->lpstrCustomFilter);
    // nFilterIndex counts from 1, so 2 means filters_[1]. Zero asks for the custom filter, which
    // is put in front below if it has a pattern.
    size_t index = ofn_->nFilterIndex ? ofn_->nFilterIndex - 1 : 0;
    if (ofn_->nFilterIndex == 0 && !custom.empty() && !custom.front().second.empty()) {
      filters_.insert(filters_.begin(), custom.front());
      index = 0;
    }
    for (const auto& f : filters_) SendDlgItemMessage(dlg, cmb1, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.first.c_str()));
    // An index past the end falls back to the first filter. With no filters it stays 0, and the
    // size test below then chooses "*.*".
    if (index >= filters_.size()) index = 0;
    SendDlgItemMessage(dlg, cmb1, CB_SETCURSEL, index, 0);
    pattern_ = index < filters_.size() && !filters_[index].second.empty() ? filters_[index].second : "*.*";
    std::string initial = ofn_->lpstrFile ? ofn_->lpstrFile : "";
    // A pattern in lpstrFile overrides the chosen filter and is not kept as a file name.
    if (hasWildcard(initial)) {
      pattern_ = initial;
      initial.clear();
    }
    // A doubled backslash does no harm: "c:\" gives "c:\\*.txt", which DlgDirList splits into the
    // directory "\" and the pattern "*.txt".
    if (ofn_->lpstrInitialDir && *ofn_->lpstrInitialDir) enter(dlg, std::string(ofn_->lpstrInitialDir) + "\\" + pattern_);
    else enter(dlg, pattern_);
    SetDlgItemText(dlg, edt1, initial.empty() ? pattern_.c_str() : initial.c_str());
    CheckDlgButton(dlg, chx1, (ofn_->Flags & OFN_READONLY) ? 1 : 0);
    if (ofn_->lpstrTitle) SetWindowText(dlg, ofn_->lpstrTitle);
  }

  // Lists the directory and files of spec (a pattern, possibly with a drive and directory).
  void enter(HWND dlg, const std::string& spec) {
    // DlgDirList writes the bare pattern back into its path argument, so it needs a writable
    // buffer. A spec longer than 159 characters is cut.
    char path[160];
    lstrcpyn(path, spec.c_str(), sizeof path);
    // Several patterns ("*.txt;*.doc"): the first one moves and lists, the others add to the list.
    std::string all = path;
    // "c:\docs\*.txt;*.doc" gives "c:\docs\*.txt" here and leaves "*.doc" for the loop. Without a
    // semicolon the whole text is the first pattern.
    std::string first = all.substr(0, all.find(';'));
    lstrcpyn(path, first.c_str(), sizeof path);
    // When the directory cannot be entered, DlgDirList fails before it clears anything, so the old
    // lists stay on screen.
    if (!DlgDirList(dlg, path, lst1, stc1, 0)) return;
    std::string rest = all.find(';') == std::string::npos ? "" : all.substr(all.find(';') + 1);
    // LB_DIR adds without clearing, so these files join the first pattern's. Empty pieces, as in
    // "*.doc;;*.rtf", are skipped.
    for (size_t from = 0; !rest.empty() && from <= rest.size();) {
      size_t to = rest.find(';', from);
      std::string one = rest.substr(from, to == std::string::npos ? std::string::npos : to - from);
      if (!one.empty()) SendDlgItemMessage(dlg, lst1, LB_DIR, 0, reinterpret_cast<LPARAM>(one.c_str()));
      if (to == std::string::npos) break;
      from = to + 1;
    }
    lowerItems(dlg, lst1, LB_GETCOUNT, LB_GETTEXT, LB_DELETESTRING, LB_ADDSTRING);
    char any[] = "*.*";
    // Directories are listed with "*.*", because the file pattern would hide most of them. The
    // static id is 0 since the first call has already set that text.
    DlgDirList(dlg, any, lst2, 0, DDL_DIRECTORY | DDL_EXCLUSIVE);
    lowerItems(dlg, lst2, LB_GETCOUNT, LB_GETTEXT, LB_DELETESTRING, LB_ADDSTRING);
    char drives[] = "*.*";
    DlgDirListComboBox(dlg, drives, cmb2, 0, DDL_DRIVES | DDL_EXCLUSIVE);
    // Builds the entry in the form the drive list uses: drive 2 gives "[-c-]".
    char current[8] = {'[', '-', static_cast<char>('a' + DosGetDrive()), '-', ']', 0};
    SendDlgItemMessage(dlg, cmb2, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(current));
  }

  // File names are shown in lower case, as the Windows 3.1 dialog shows them.
  static void lowerItems(HWND dlg, int id, UINT count, UINT get, UINT del, UINT add) {
    int n = static_cast<int>(SendDlgItemMessage(dlg, id, count, 0, 0));
    // All texts are read before any is removed, because adding to a sorted list while reading it
    // would move the items still to come.
    std::vector<std::string> items;
    for (int i = 0; i < n; ++i) {
      char buf[80] = {};
      SendDlgItemMessage(dlg, id, get, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf));
      items.push_back(lower(buf));
    }
    // Deleting from the end keeps the lower indexes valid.
    for (int i = n - 1; i >= 0; --i) SendDlgItemMessage(dlg, id, del, static_cast<WPARAM>(i), 0);
    for (const std::string& s : items) SendDlgItemMessage(dlg, id, add, 0, reinterpret_cast<LPARAM>(s.c_str()));
  }

  void showChosenFiles(HWND dlg) {
    HWND list = GetDlgItem(dlg, lst1);
    std::string names;
    int n = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
      // An extended-selection list is asked about each item; a single-selection list has just one
      // current index to compare.
      bool chosen = (ofn_->Flags & OFN_ALLOWMULTISELECT) ? SendMessage(list, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0
                                                         : SendMessage(list, LB_GETCURSEL, 0, 0) == i;
      if (!chosen) continue;
      char buf[80] = {};
      SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf));
      // Joined with spaces, as in "a.txt b.txt", the form ok recognises as several names.
      names += (names.empty() ? "" : " ") + std::string(buf);
    }
    // With nothing selected, whatever the user typed stays.
    if (!names.empty()) SetDlgItemText(dlg, edt1, names.c_str());
  }

  static std::string directory() {
    char dir[80] = {};
    DosGetCurrentDir(0, dir, sizeof dir);
    std::string s(1, static_cast<char>('a' + DosGetDrive()));
    s += ":\\";
    s += dir;
    return lower(s);
  }

  // Tries the text as several names, then a pattern, then a directory, and last a file. Patterns
  // and directories only move the lists and leave the dialog open.
  void ok(HWND dlg) {
    std::string name = itemText(dlg, edt1);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    while (!name.empty() && name.front() == ' ') name.erase(0, 1);
    if (name.empty()) return;
    if ((ofn_->Flags & OFN_ALLOWMULTISELECT) && name.find(' ') != std::string::npos) {
      // The answer is the directory followed by the names: "c:\docs a.txt b.txt". The directory
      // has 7 characters, so the names start at offset 8.
      finish(dlg, directory() + " " + lower(name), directory().size() + 1);
      return;
    }
    if (hasWildcard(name)) {
      // The colon counts as a separator too, so "d:*.c" leaves "*.c" as the pattern; the drive
      // must not stay in it, because later moves put their own path in front.
      size_t slash = name.find_last_of("\\:");
      pattern_ = slash == std::string::npos ? name : name.substr(slash + 1);
      enter(dlg, name);
      SetDlgItemText(dlg, edt1, pattern_.c_str());
      return;
    }
    WORD attr = 0;
    bool exists = DosGetFileAttr(name.c_str(), &attr) == 0;
    // back() is valid here because an empty name returned earlier.
    if (name.back() == ':' || name.back() == '\\' || (exists && (attr & DOS_ATTR_DIRECTORY))) {
      // "c:" gets no backslash, since that would turn the drive's current directory into its root.
      std::string dir = name.back() == ':' || name.back() == '\\' ? name : name + "\\";
      enter(dlg, dir + pattern_);
      SetDlgItemText(dlg, edt1, pattern_.c_str());
      return;
    }
    char full[260] = {};
    if (DosQualifyPath(name.c_str(), full, sizeof full) != 0) {
      sayProblem(dlg, name + "\nThe filename is not valid.");
      return;
    }
    std::string path = full;
    // The offset stays right when an extension is appended, as that only lengthens the end. For
    // "c:\docs\a.txt" it is 8.
    size_t fileStart = path.find_last_of('\\') + 1;
    // The search starts at the file name, so a dot in a directory name does not count as an
    // extension.
    bool hasExtension = path.find('.', fileStart) != std::string::npos;
    if (!hasExtension && ofn_->lpstrDefExt && *ofn_->lpstrDefExt) {
      path += std::string(".") + ofn_->lpstrDefExt;
    }
    // Asked again because the default extension may have changed which file is meant: "report" can
    // be missing while "report.txt" exists.
    exists = DosGetFileAttr(path.c_str(), &attr) == 0;
    if (!(ofn_->Flags & OFN_NOVALIDATE) && !validate(dlg, path, exists, attr)) return;
    finish(dlg, lower(path), fileStart);
  }

  // Applies the checks the flags ask for, and false keeps the dialog open. The order matters: a
  // missing path is reported before a missing file, and OFN_FILEMUSTEXIST refuses a missing file
  // before OFN_CREATEPROMPT could offer to create it.
  bool validate(HWND dlg, const std::string& path, bool exists, WORD attr) {
    DWORD flags = ofn_->Flags;
    std::string dir = path.substr(0, path.find_last_of('\\'));
    WORD dirAttr = 0;
    // For a file in the root, such as "c:\a.txt", dir is just "c:". It counts as existing without
    // an attribute query.
    bool dirExists = dir.size() <= 2 || (DosGetFileAttr(dir.c_str(), &dirAttr) == 0 && (dirAttr & DOS_ATTR_DIRECTORY));
    std::string shown = lower(path);
    if ((flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) && !dirExists) {
      sayProblem(dlg, shown + "\nPath does not exist.\nPlease verify the correct path was given.");
      return false;
    }
    if ((flags & OFN_FILEMUSTEXIST) && !exists) {
      sayProblem(dlg, shown + "\nFile not found.\nPlease verify the correct filename was given.");
      return false;
    }
    if ((flags & OFN_CREATEPROMPT) && !exists) {
      if (MessageBox(dlg, (shown + "\nThis file does not exist.\nCreate the file?").c_str(), caption(dlg).c_str(),
                     MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    }
    if ((flags & OFN_NOREADONLYRETURN) && exists && (attr & DOS_ATTR_READONLY)) {
      sayProblem(dlg, shown + "\nThis file exists and is read-only.\nUse a different filename.");
      return false;
    }
    if (save_ && (flags & OFN_OVERWRITEPROMPT) && exists) {
      if (MessageBox(dlg, (shown + " already exists.\nDo you want to replace it?").c_str(), caption(dlg).c_str(),
                     MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return false;
    }
    return true;
  }

  static std::string caption(HWND dlg) {
    char caption[80] = {};
    GetWindowText(dlg, caption, sizeof caption);
    return caption;
  }

  // Stores the answer and ends the dialog. fileStart is the offset in result where the file name,
  // or the first of several, begins.
  void finish(HWND dlg, const std::string& result, size_t fileStart) {
    if (!ofn_->lpstrFile || ofn_->nMaxFile < result.size() + 1) {
      if (ofn_->lpstrFile && ofn_->nMaxFile >= 2) {
        // The needed size, terminator included, goes into the first two bytes, low byte first: 299
        // characters need 300, stored as 0x2C and 0x01.
        ofn_->lpstrFile[0] = static_cast<char>((result.size() + 1) & 0xFF);
        ofn_->lpstrFile[1] = static_cast<char>((result.size() + 1) >> 8);
      }
      setError(FNERR_BUFFERTOOSMALL);
      EndDialog(dlg, kBufferTooSmall);
      return;
    }
    lstrcpy(ofn_->lpstrFile, result.c_str());
    ofn_->nFileOffset = static_cast<UINT>(fileStart);
    size_t dot = result.find('.', fileStart);
    // For "c:\docs\a.txt" the dot is at 9 and the extension at 10. With no dot, or with several
    // names, the offset points at the terminator, so the comparison below sees an empty extension.
    ofn_->nFileExtension = static_cast<UINT>(dot == std::string::npos || result.find(' ', fileStart) != std::string::npos
                                                 ? result.size()
                                                 : dot + 1);
    // Both bits are cleared first so that values from the caller or an earlier call cannot survive
    // into the answer.
    ofn_->Flags &= ~(OFN_EXTENSIONDIFFERENT | OFN_READONLY);
    if (ofn_->lpstrDefExt && lstrcmpi(result.c_str() + ofn_->nFileExtension, ofn_->lpstrDefExt) != 0)
      ofn_->Flags |= OFN_EXTENSIONDIFFERENT;
    if (IsDlgButtonChecked(dlg, chx1)) ofn_->Flags |= OFN_READONLY;
    if (ofn_->lpstrFileTitle && ofn_->nMaxFileTitle > 0)
      lstrcpyn(ofn_->lpstrFileTitle, result.c_str() + fileStart, static_cast<int>(ofn_->nMaxFileTitle));
    int sel = static_cast<int>(SendDlgItemMessage(dlg, cmb1, CB_GETCURSEL, 0, 0));
    // Stored counting from 1 again. A caller that passed 0 may have the custom pair in front,
    // which shifts every position by one, so its 0 is left alone.
    if (sel >= 0 && ofn_->nFilterIndex != 0) ofn_->nFilterIndex = static_cast<DWORD>(sel + 1);
    EndDialog(dlg, IDOK);
  }

  OPENFILENAME* ofn_;
  bool save_;
  // The bare file pattern, added to each directory or drive the user moves to.
  std::string pattern_ = "*.*";
  // Kept in the same order as the items of cmb1.
  std::vector<std::pair<std::string, std::string>> filters_;
};

BOOL runFileDialog(LPOPENFILENAME ofn, bool save) {
  if (!ofn || !checkCall(ofn->lStructSize, ofn->Flags, OFN_ENABLEHOOK, ofn->lpfnHook)) return FALSE;
  // The current directory, to go back to with OFN_NOCHANGEDIR.
  UINT drive = DosGetDrive();
  char dir[80] = {};
  DosGetCurrentDir(0, dir, sizeof dir);
  // Lives on this stack frame, which is enough because runDialog returns only after the dialog has
  // ended.
  FileDialog handler(ofn, save);
  Run run = makeRun(ofn->hwndOwner, ofn->hInstance, ofn->Flags, OFN_ENABLETEMPLATE, OFN_ENABLETEMPLATEHANDLE,
                    OFN_ENABLEHOOK, ofn->lpTemplateName, ofn->hInstance, ofn->lpfnHook, reinterpret_cast<LPARAM>(ofn));
  run.builtIn = fileTemplate(save ? "Save As" : "Open", ofn->Flags);
  run.handler = &handler;
  int result = runDialog(run);
  // Done after a cancel as well, since browsing alone changes the directory. The drive is set
  // first because the path below names none.
  if (ofn->Flags & OFN_NOCHANGEDIR) {
    DosSetDrive(drive);
    // The saved directory has no leading backslash: "docs" becomes "\docs", and the root, saved as
    // an empty string, becomes "\".
    std::string back = std::string("\\") + dir;
    DosSetCurrentDir(back.c_str());
  }
  // A cancel and kBufferTooSmall both come out as FALSE.
  return result == IDOK;
}

}  // namespace

}  // namespace commdlg

PLT_API BOOL GetOpenFileName(LPOPENFILENAME ofn) { return commdlg::runFileDialog(ofn, false); }
PLT_API BOOL GetSaveFileName(LPOPENFILENAME ofn) { return commdlg::runFileDialog(ofn, true); }

// Gives 0 on success, -1 for a name that cannot be used, and otherwise the buffer size needed.
// "c:\docs\a.txt" yields "a.txt", which needs 6 with its terminator.
PLT_API int GetFileTitle(LPCSTR file, LPSTR title, UINT size) {
  if (!file || !*file) return -1;
  std::string s = file;
  size_t start = s.find_last_of("\\:/");
  std::string name = start == std::string::npos ? s : s.substr(start + 1);
  // A path ending in a separator leaves no name and is refused, as is a pattern.
  if (name.empty() || name.find_first_of("*?") != std::string::npos) return -1;
  if (!title || size < name.size() + 1) return static_cast<int>(name.size() + 1);
  lstrcpy(title, name.c_str());
  return 0;
}
