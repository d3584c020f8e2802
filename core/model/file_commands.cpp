// The file commands of a form window (see file_commands.h).
#include "model/file_commands.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "model/file_dialog.h"
#include "model/form_file_reader.h"
#include "model/form_file_writer.h"
#include "model/form_record.h"
#include "model/host_interface.h"
#include "model/runtime_pack.h"
#include "model/selection_export.h"
#include "model/task_state.h"
#include "win16.h"

namespace plt {
namespace {

// Leaves room for the NUL in the 128-byte name buffers of these commands.
constexpr size_t kMaxFormFileName = 127;
constexpr size_t kMaxTitle = 119;
constexpr int kAnswerYes = 6, kAnswerNo = 7, kAnswerCancel = 2;

// Kept per task and shared by the commands. An empty name means the form has no file yet, which
// makes Save turn into Save As; the modified mark decides whether New, Open and the exit check ask
// first.
struct FileCommandState {
  std::string currentFile;
  bool modified = false;
};

FileCommandState& fileState() { return task().fileCommands.get<FileCommandState>(); }

std::string hostString(UINT id, const char* fallback, int size) {
  std::string text(static_cast<size_t>(size) + 1, '\0');
  if (LoadString(task().host.instance, id, text.data(), size + 1) == 0) return fallback;
  // Going through c_str cuts the text at its NUL; returning the buffer itself would keep the
  // padding.
  return text.c_str();
}

std::string untitled() { return hostString(kStringUntitled, "(untitled)", 40); }

// The pattern of the form file dialogs: string 31 of the window's instance (13 characters).
std::string formFilePattern(HWND window) {
  char pattern[14] = {};
  auto instance = static_cast<HINSTANCE>(window != 0 ? GetWindowWord(window, GWW_HINSTANCE) : 0);
  // Without a window, or when it gives no instance, the string comes from the host; without the
  // string the pattern is "*.PLT".
  if (instance == 0) instance = task().host.instance;
  if (LoadString(instance, kStringFilePattern, pattern, sizeof pattern) <= 0) return "*.PLT";
  return pattern;
}

// The form file dialogs list the pattern's files first ("PLT files(*.PLT)"), then all files.
BOOL formFileDialog(HWND window, LPCSTR title, LPSTR fileName, WORD flags) {
  std::string pattern = formFilePattern(window);
  char filter[80];
  patternFilter(pattern.c_str(), filter, sizeof filter);
  return FILEDIALOG(window, title, pattern.c_str(), filter, fileName, 128, flags);
}

void postFormChanged(HWND formWindow) {
  if (task().run.editMode && task().host.statusWindow != 0) {
    PostMessage(task().host.statusWindow, kStatusFormChanged, formWindow, 0);
  }
}

// The window whose title names the form: the parent in the designer, the window in the player.
HWND titleWindow(HWND formWindow) {
  HWND parent = GetParent(formWindow);
  return task().run.editMode && parent != 0 ? parent : formWindow;
}

void putRecordInWindow(HWND window, HGLOBAL record) {
  SetWindowWord(window, kFormWindowWordRecord, record);
  // A value that belonged to the former record would not fit the new one, so the current word is
  // reset with every record stored here.
  SetWindowWord(window, kFormWindowWordCurrent, static_cast<WORD>(-1));
}

// Asks to save a modified form; false when the answer was Cancel.
bool mayDiscardChanges(HWND window) {
  if (!fileState().modified) return true;
  // Yes and No both let the caller go on. A save that reports 0 after Yes comes back from
  // ASKSAVECHANGES as Cancel, so it stops the caller too.
  return ASKSAVECHANGES(window, fileState().currentFile.c_str()) != kAnswerCancel;
}

void newForm(HWND window) {
  ShowWindow(window, SW_HIDE);
  RELEASEFORMOFWINDOW(window);
  putRecordInWindow(window, NEWFORMRECORD());
  postFormChanged(window);
  setCurrentFormFile("");
  SETFORMTITLE(titleWindow(window), "");
  setFormModified(false);
  RESETFORMDISPLAY(window);
  RECT client{};
  GetClientRect(window, &client);
  // Sends the unchanged client size, so the window runs its size handling for the new form.
  SendMessage(window, WM_SIZE, 0, MAKELONG(client.right, client.bottom));
  if (task().host.mainWindow != 0) InvalidateRect(task().host.mainWindow, nullptr, TRUE);
  ShowWindow(window, SW_SHOW);
}

// Frees the window's form and gives it the named one (its full path becoming the current form
// file, named in the title), or an empty form when there is no name or it cannot be read.
void loadNamedForm(HWND window, LPCSTR fileName) {
  // The old form is gone before the read, so a file that cannot be read leaves an empty form;
  // OPENFORMINDESIGNER reads first and keeps the old one on failure.
  RELEASEFORMOFWINDOW(window);
  char name[128];
  lstrcpyn(name, fileName, sizeof name);
  HGLOBAL record = name[0] != '\0' ? PLREADPLT(name, 0) : 0;
  if (record != 0) {
    setCurrentFormFile(name);
    SETFORMTITLE(titleWindow(window), name);
    setFormModified(false);
  } else {
    record = NEWFORMRECORD();
  }
  putRecordInWindow(window, record);
  postFormChanged(window);
  RESETFORMDISPLAY(window);
}

// Save As: the dialog starts with the last part of the current name; the chosen file becomes the
// current form file and names the window.
WORD saveFormAs(HWND window) {
  const std::string& current = fileState().currentFile;
  // Both "\" and ":" end a path part: "C:\FORMS\A.PLT" and "C:A.PLT" start the dialog with
  // "A.PLT".
  size_t slash = current.find_last_of("\\:");
  char name[128];
  lstrcpyn(name, slash == std::string::npos ? current.c_str() : current.c_str() + slash + 1, sizeof name);
  if (!SAVEFORMWITHDIALOG(window, name, 1, 1)) return 0;
  setCurrentFormFile(name);
  SETFORMTITLE(titleWindow(window), name);
  setFormModified(false);
  return 1;
}

}  // namespace

std::string currentFormFile() { return fileState().currentFile; }

void setCurrentFormFile(const char* name) {
  fileState().currentFile = std::string(name != nullptr ? name : "").substr(0, kMaxFormFileName);
}

bool formModified() { return fileState().modified; }
void setFormModified(bool modified) { fileState().modified = modified; }

// In the designer the form is loaded at once and the result is 0. In the player no form record
// goes into the window here: the names are set and 1 is returned, or 0 when a pack cannot be
// started.
WORD openChosenFormFile(HWND formWindow, LPCSTR fileName) {
  if (task().run.editMode) {
    ShowWindow(formWindow, SW_HIDE);
    loadNamedForm(formWindow, fileName);
    ShowWindow(formWindow, SW_SHOW);
    return 0;
  }
  setCurrentFormFile(fileName);
  _SETINFILE(fileName);
  size_t length = std::strlen(fileName);
  if (length > 0 && fileName[length - 1] == 'R') {
    char pack[128];
    lstrcpyn(pack, fileName, sizeof pack);
    if (_INITPLR(pack) == 0) return 0;
    // The pack's first entry names the main form: "MAIN.PLR" runs as "MAIN.PLT", a bare name as it is.
    char main[128];
    packMainFormName(pack, 'T', main, sizeof main);
    // Replaces the pack in the in-file by its main form, while the current form file keeps the
    // pack's name.
    _SETINFILE(main);
  }
  return 1;
}

}  // namespace plt

using namespace plt;

void SETFORMTITLE(HWND window, LPCSTR fileName) {
  std::string file = fileName != nullptr && fileName[0] != '\0' ? fileName : untitled();
  std::string title = std::string(task().host.appName) + " - " + file;
  SetWindowText(window, title.substr(0, kMaxTitle).c_str());
}

WORD ASKSAVECHANGES(HWND window, LPCSTR fileName) {
  std::string format = hostString(kStringSaveQuestion, "Save modifications of: %s", 34);
  std::string name = fileName != nullptr && fileName[0] != '\0' ? fileName : untitled();
  char question[200];
  wsprintf(question, format.c_str(), name.c_str());
  int answer = MessageBox(window, question, task().host.appName, MB_YESNOCANCEL | MB_ICONQUESTION);
  // The save runs through the main window and is sent, not posted, because its result is needed
  // now. A result of 0 becomes Cancel, so callers keep the form.
  if (answer == kAnswerYes && task().host.mainWindow != 0 &&
      SendMessage(task().host.mainWindow, WM_COMMAND, kFileSave, 0) == 0) {
    return kAnswerCancel;
  }
  // Any other result, such as 0 when the box could not be shown, counts as Cancel, so the changes
  // are kept.
  return answer == kAnswerYes || answer == kAnswerNo ? static_cast<WORD>(answer) : kAnswerCancel;
}

WORD SAVEFORMWITHDIALOG(HWND window, LPSTR fileName, WORD ask, WORD count) {
  HGLOBAL record = formOfWindow(window);
  if (record == 0) return 0;
  // With `ask` set, the chosen name is written to `fileName`, which must then hold 128 bytes.
  // Cancelling returns 0 without a message.
  if (ask && !formFileDialog(window, "Save", fileName, kFileDialogSave)) {
    return 0;
  }
  // The count mode is switched off right after the write, so a later save does not inherit it.
  setCountSave(count != 0);
  WORD saved = PLSAVEPLT(record, fileName);
  setCountSave(false);
  if (!saved) MessageBox(window, "Could not save the file.", "Corvanta", MB_OK | MB_ICONEXCLAMATION);
  return saved;
}

void RELEASEFORMOFWINDOW(HWND window) {
  HGLOBAL record = formOfWindow(window);
  if (record != 0) PLRELEASEPLTSTRUCT(record);
  // The window drops the freed handle at once; a second call then finds no record and frees
  // nothing.
  putRecordInWindow(window, 0);
  postFormChanged(window);
}

HGLOBAL NEWFORMRECORD() { return PLINITPLTSTRUCT(); }

void LOADFORMINTOWINDOW(HWND window) { loadNamedForm(window, task().host.inFile); }

void GETCURRENTFORMFILE(LPSTR buffer) { lstrcpyn(buffer, currentFormFile().c_str(), kMaxFormFileName + 1); }

WORD OPENFORMINDESIGNER(HWND formWindow, LPSTR fileName) {
  HGLOBAL record = PLREADPLT(fileName, 1);
  if (record == 0) return 0;
  RELEASEFORMOFWINDOW(formWindow);
  ShowWindow(formWindow, SW_HIDE);
  WORD saved = 0;
  {
    // The saved selection moves from the record to the window's current word, where other loads
    // put -1, and the record's field is cleared.
    FormView form(record);
    saved = form.u16(header::kSavedSelection);
    form.setU16(header::kSavedSelection, 0);
  }
  SetWindowWord(formWindow, kFormWindowWordRecord, record);
  SetWindowWord(formWindow, kFormWindowWordCurrent, saved);
  postFormChanged(formWindow);
  if (task().host.mainWindow != 0) InvalidateRect(task().host.mainWindow, nullptr, TRUE);
  ShowWindow(formWindow, SW_SHOW);
  return 1;
}

// The result depends on the command: Save and Save As give 1 when the file was written, the exit
// check 1 when the form may go, Open 1 when the player has a form to run; New gives 0 whether or
// not it was done.
PLT_API WORD _PROCEEDFILEIO(HWND formWindow, WORD command) {
  PLT_ENTRY(0);
  switch (command) {
    case kFileNew:
      if (!task().run.editMode || !mayDiscardChanges(formWindow)) return 0;
      newForm(formWindow);
      return 0;
    case kFileOpen: {
      if (!mayDiscardChanges(formWindow)) return 0;
      char name[128] = {};
      if (!formFileDialog(formWindow, "Open", name, 0)) return 0;
      return openChosenFormFile(formWindow, name);
    }
    case kFileSave: {
      if (fileState().currentFile.empty()) return saveFormAs(formWindow);
      char name[128];
      lstrcpyn(name, fileState().currentFile.c_str(), sizeof name);
      if (!SAVEFORMWITHDIALOG(formWindow, name, 0, 1)) return 0;
      // Reached after a successful write; when the write fails, a modified form stays marked, and
      // the next New, Open or exit check still asks.
      setFormModified(false);
      return 1;
    }
    case kFileSaveAs:
      return saveFormAs(formWindow);
    case kFileExitCheck:
      return mayDiscardChanges(formWindow) ? 1 : 0;
    case kFileExportSelection:
      return formOfWindow(formWindow) != 0 ? EXPORTSELECTION(formWindow) : 0;
    default:
      return 0;
  }
}
