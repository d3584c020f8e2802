// The script editor (see pltcomp_editor.h).
#include "pltcomp_editor.h"

#include <map>

#include "pltcomp_files.h"
#include "pltcomp_window.h"
#include "win16.h"

namespace pltcomp {

namespace {

constexpr const char* kCaption = "Peltra Compiler";
constexpr int kMessagesHeight = 84;
// The most text the edit area holds; a longer source is refused rather than cut.
constexpr size_t kEditLimit = 0xFFFE;

// The edit control itself holds the text and its modified flag, so the file name is all that has
// to be kept beside the window.
struct Editor {
  std::string file;  // as given, empty while untitled
};

// openEditorWindow adds a window's entry once the window exists, and WM_DESTROY erases it. A
// reference into the map stays valid until that erase, whatever happens to other entries.
std::map<HWND, Editor>& editors() {
  static std::map<HWND, Editor> all;
  return all;
}

HWND sourceArea(HWND window) { return GetDlgItem(window, kEditorSource); }
HWND messageList(HWND window) { return GetDlgItem(window, kEditorMessages); }

void tell(HWND owner, const std::string& text) { MessageBox(owner, text.c_str(), kCaption, MB_OK | MB_ICONSTOP); }

// The edit area's lines end in CR LF: a line feed alone becomes one.
std::string withLineBreaks(const std::string& text) {
  std::string shown;
  for (size_t k = 0; k < text.size(); ++k) {
    // "a\nb" becomes "a\r\nb", while "a\r\nb" stays as it is. The test for k == 0 keeps a leading
    // line feed from looking at a character before the text.
    if (text[k] == '\n' && (k == 0 || text[k - 1] != '\r')) shown += '\r';
    shown += text[k];
  }
  return shown;
}

std::string sourceText(HWND window) {
  HWND area = sourceArea(window);
  // The extra character is room for the terminating zero that GetWindowText writes. For "abc" the
  // buffer is 4 long and the answer is 3, so the resize drops the zero again.
  std::string text(static_cast<size_t>(GetWindowTextLength(area)) + 1, '\0');
  text.resize(static_cast<size_t>(GetWindowText(area, text.data(), static_cast<int>(text.size()))));
  return text;
}

bool askFileName(HWND window, Editor& e) {
  char name[260] = "*.PLS";
  OPENFILENAME ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = window;
  // Pairs of label and pattern, each ended by a zero. The literal's own closing zero is the second
  // one in a row that ends the list.
  ofn.lpstrFilter = "Scripts (*.PLS)\0*.PLS\0All files (*.*)\0*.*\0";
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = name;
  ofn.nMaxFile = sizeof name;
  ofn.lpstrDefExt = "PLS";
  ofn.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;
  // A cancelled dialog leaves e.file empty, so the source stays untitled and the next save asks
  // again.
  if (!GetSaveFileName(&ofn)) return false;
  e.file = name;
  SetWindowText(window, ("Peltra Compiler - " + e.file).c_str());
  return true;
}

// Answers true only once the text is written; compile and mayClose go no further without that.
bool save(HWND window, Editor& e) {
  if (e.file.empty() && !askFileName(window, e)) return false;
  if (!writeSourceFile(e.file, sourceText(window))) {
    tell(window, "Cannot write " + e.file);
    return false;
  }
  // Cleared only after a successful write, so that after a failed one mayClose still asks about
  // the changes.
  SendMessage(sourceArea(window), EM_SETMODIFY, 0, 0);
  return true;
}

// Selects the source's line (1-based) and gives the edit area the focus.
void selectLine(HWND window, int line) {
  HWND area = sourceArea(window);
  LRESULT start = SendMessage(area, EM_LINEINDEX, static_cast<WPARAM>(line - 1), 0);
  if (line < 1 || start < 0) return;
  // EM_LINELENGTH takes a character position in the line, not the line's number.
  LRESULT length = SendMessage(area, EM_LINELENGTH, static_cast<WPARAM>(start), 0);
  // Start and end share one 32-bit value, 16 bits each; positions up to kEditLimit (0xFFFE) fit.
  SendMessage(area, EM_SETSEL, 0, MAKELPARAM(start, start + length));
  SetFocus(area);
}

// Saving comes first because the library is named after the file, and an untitled source gets its
// name there. If the save fails or is cancelled, the earlier message stays in the list.
void compile(HWND window, Editor& e) {
  if (!save(window, e)) return;
  Build build = buildLibrary(e.file, sourceText(window));
  HWND list = messageList(window);
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  std::string message = build.written ? build.library + ": compiled without errors" : build.report;
  LRESULT item = SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(message.c_str()));
  // Stays 0 when the source compiled but the library could not be written: that message belongs to
  // no line.
  int line = build.compiled.ok ? 0 : build.compiled.line;
  // The line travels with the list item, where showChosenMessage finds it on a later click;
  // selectLine ignores a 0.
  SendMessage(list, LB_SETITEMDATA, static_cast<WPARAM>(item), line);
  if (line > 0) selectLine(window, line);
}

void showChosenMessage(HWND window) {
  HWND list = messageList(window);
  LRESULT chosen = SendMessage(list, LB_GETCURSEL, 0, 0);
  if (chosen >= 0) selectLine(window, static_cast<int>(SendMessage(list, LB_GETITEMDATA, static_cast<WPARAM>(chosen), 0)));
}

// A changed source is saved first when the user wants it; false when the window stays.
bool mayClose(HWND window, Editor& e) {
  if (!SendMessage(sourceArea(window), EM_GETMODIFY, 0, 0)) return true;
  std::string question = "Save modifications of: " + (e.file.empty() ? std::string("(untitled)") : e.file);
  int answer = MessageBox(window, question.c_str(), kCaption, MB_YESNOCANCEL | MB_ICONQUESTION);
  // A failed write or a cancelled name dialog keeps the window open, just as Cancel does.
  if (answer == IDYES) return save(window, e);
  return answer == IDNO;
}

void layOut(HWND window, int width, int height) {
  // A height of 480 gives 396 to the source and 84 to the messages; a height of 100, not above
  // 168, is halved into 50 and 50.
  int messagesTop = height > kMessagesHeight * 2 ? height - kMessagesHeight : height / 2;
  MoveWindow(sourceArea(window), 0, 0, width, messagesTop, TRUE);
  MoveWindow(messageList(window), 0, messagesTop, width, height - messagesTop, TRUE);
}

LRESULT CALLBACK editorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto found = editors().find(window);
  if (found == editors().end()) return DefWindowProc(window, message, wParam, lParam);
  Editor& e = found->second;
  switch (message) {
    case WM_COMMAND:
      switch (static_cast<WORD>(wParam)) {
        case kEditorSave: save(window, e); return 0;
        case kEditorCompile: compile(window, e); return 0;
        // Goes through WM_CLOSE so that Exit asks about unsaved changes too.
        case kEditorExit: SendMessage(window, WM_CLOSE, 0, 0); return 0;
        case kEditorMessages:
          if (HIWORD(lParam) == LBN_SELCHANGE || HIWORD(lParam) == LBN_DBLCLK) showChosenMessage(window);
          return 0;
        default: return 0;
      }
    case WM_SIZE: layOut(window, LOWORD(lParam), HIWORD(lParam)); return 0;
    case WM_SETFOCUS: SetFocus(sourceArea(window)); return 0;
    case WM_CLOSE:
      // DestroyWindow sends WM_DESTROY before it returns, which erases the entry; `e` must not be
      // used after it.
      if (mayClose(window, e)) DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      editors().erase(found);
      // Ends the GetMessage loop in editSource, and with it the program.
      PostQuitMessage(0);
      return 0;
    default: return DefWindowProc(window, message, wParam, lParam);
  }
}

HMENU editorMenu() {
  HMENU file = CreatePopupMenu();
  AppendMenu(file, MF_STRING, kEditorSave, "&Save");
  AppendMenu(file, MF_STRING, kEditorCompile, "&Compile");
  AppendMenu(file, MF_SEPARATOR, 0, nullptr);
  AppendMenu(file, MF_STRING, kEditorExit, "E&xit");
  HMENU bar = CreateMenu();
  AppendMenu(bar, MF_POPUP, static_cast<UINT>(file), "&File");
  return bar;
}

// The file's text, empty for a new file; false when it exists but cannot be shown whole.
bool readForEditing(const std::string& file, std::string* text) {
  OFSTRUCT of{};
  // OF_EXIST only tests for the file. A missing one counts as success with empty text.
  if (file.empty() || OpenFile(file.c_str(), &of, OF_EXIST) == HFILE_ERROR) return true;
  if (!readSourceFile(file, text)) {
    tell(0, "Cannot read " + file);
    return false;
  }
  *text = withLineBreaks(*text);
  // Measured after the conversion, since added carriage returns count: 60000 characters with 6000
  // lone line feeds become 66000, above 65534.
  if (text->size() > kEditLimit) {
    tell(0, file + " is too long to edit here (at most " + std::to_string(kEditLimit) + " characters)");
    return false;
  }
  return true;
}

}  // namespace

HWND openEditorWindow(const std::string& file) {
  std::string text;
  if (!readForEditing(file, &text)) return 0;
  HWND window = createCompilerWindow(file, editorProc, 120, 80, 640, 480);
  if (window == 0) return 0;
  // From here on editorProc handles the window's messages itself; without an entry they get
  // default processing.
  editors()[window].file = file;
  SetMenu(window, editorMenu());
  HINSTANCE instance = PltProgramInstance();
  HWND area = CreateWindow("EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE |
                                           ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_WANTRETURN,
                           0, 0, 0, 0, window, static_cast<HMENU>(kEditorSource), instance, nullptr);
  CreateWindow("LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 0, 0, 0,
               0, window, static_cast<HMENU>(kEditorMessages), instance, nullptr);
  SendMessage(area, WM_SETFONT, static_cast<WPARAM>(GetStockObject(ANSI_FIXED_FONT)), 0);
  SendMessage(area, EM_LIMITTEXT, kEditLimit, 0);
  SetWindowText(area, text.c_str());
  RECT client;
  GetClientRect(window, &client);
  // Both children were made with no size, so they are placed here before the window is shown.
  layOut(window, client.right, client.bottom);
  ShowWindow(window, SW_SHOWNORMAL);
  SetFocus(area);
  return window;
}

}  // namespace pltcomp
