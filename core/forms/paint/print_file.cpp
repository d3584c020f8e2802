// PrintFile: a text file printed on the default printer (WIN.INI [windows] device=), line by
// line in the printer's font; a line that begins with a form feed starts a new page, and a NUL,
// Ctrl-Z or byte 255 ends the text. While the printer works, the host program's modeless cancel
// dialog "AbortDlg1" gets its messages through the job's abort procedure; cancelling there ends
// the job, which then counts as not printed.
#include "forms/paint/print_file.h"

#include <algorithm>
#include <string>
#include <vector>

#include "forms/paint/form_print.h"
#include "forms/paint/text_file_lines.h"
#include "model/task_state.h"
#include "script/builtin_call.h"
#include "win16.h"

using namespace plt::script;

using namespace plt;
using namespace plt::forms;

namespace {

constexpr UINT kStringCannotPrint = 520;
constexpr char kFormFeed = 12;
constexpr int kCancelItem = 2;
constexpr int kFileNameItem = 400;

// The task's file print job: the file's name, the abort flag and the cancel dialog.
struct FilePrintState {
  std::string fileName;
  bool aborted = false;
  HWND dialog = 0;
};
FilePrintState& filePrint() { return task().filePrinting.get<FilePrintState>(); }

// The file's lines up to the end of its text; false when it cannot be read.
bool readLines(const char* name, std::vector<std::string>* lines) {
  HFILE file = _lopen(name, OF_READ);
  if (file == HFILE_ERROR) return false;
  for (;;) {
    TextLine line = readTextLine(file, true);
    if (!line.anyByte) break;
    lines->push_back(std::move(line.text));
    if (line.end != LineEnd::kNewline) break;
  }
  _lclose(file);
  return true;
}

void showError(UINT id) {
  char text[81] = {};
  LoadString(task().host.instance, id, text, sizeof text);
  MessageBox(0, text, nullptr, MB_ICONSTOP | MB_TASKMODAL);
}

int32_t printFile(HWND owner, const char* name) {
  FilePrintState& state = filePrint();
  state = FilePrintState{};
  state.fileName = name;
  OFSTRUCT ofs{};
  std::vector<std::string> lines;
  if (OpenFile(name, &ofs, OF_EXIST) == HFILE_ERROR || !readLines(name, &lines)) return 0;
  HDC dc = PRINTERDCFROMPROFILE();
  if (dc == 0) return 0;
  SetAbortProc(dc, ABORTPROC1);
  DOCINFO info{};
  info.cbSize = sizeof info;
  info.lpszDocName = name;
  if (StartDoc(dc, &info) <= 0) {
    showError(kStringCannotPrint);
    DeleteDC(dc);
    return 0;
  }
  // Without the host's template the file prints without a cancel dialog.
  state.dialog = CreateDialog(task().host.instance, "AbortDlg1", owner, ABORTDLG1);
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  int lineHeight = std::max(1, static_cast<int>(metrics.tmHeight + metrics.tmExternalLeading));
  int width = GetDeviceCaps(dc, HORZRES), height = GetDeviceCaps(dc, VERTRES);
  int perPage = std::max(2, height / lineHeight - 1);
  bool failed = StartPage(dc) <= 0;
  int counter = 1;
  auto eject = [&] {
    counter = 1;
    failed = EndPage(dc) <= 0 || StartPage(dc) <= 0;
  };
  for (size_t i = 0; i < lines.size() && !failed && !state.aborted; ++i) {
    if (!lines[i].empty() && lines[i][0] == kFormFeed) {
      eject();
      continue;
    }
    RECT r{0, static_cast<int16_t>(counter * lineHeight), static_cast<int16_t>(width), static_cast<int16_t>(height)};
    DrawText(dc, lines[i].c_str(), -1, &r, DT_NOPREFIX | DT_EXTERNALLEADING | DT_EXPANDTABS);
    if (++counter >= perPage) eject();
  }
  if (!failed && !state.aborted) failed = EndPage(dc) <= 0 || EndDoc(dc) <= 0;
  bool printed = !failed && !state.aborted;
  if (!printed) AbortDoc(dc);
  if (state.dialog != 0) DestroyWindow(state.dialog);
  state.dialog = 0;
  DeleteDC(dc);
  return printed ? 1 : 0;
}

}  // namespace

PLT_API BOOL ABORTPROC1(HDC, int) {
  PLT_ENTRY(FALSE);
  FilePrintState& state = filePrint();
  MSG message;
  while (!state.aborted && PeekMessage(&message, 0, 0, 0, PM_REMOVE)) {
    if (state.dialog != 0 && IsDialogMessage(state.dialog, &message)) continue;
    TranslateMessage(&message);
    DispatchMessage(&message);
  }
  return state.aborted ? FALSE : TRUE;
}

PLT_API BOOL ABORTDLG1(HWND dialog, UINT message, WPARAM, LPARAM) {
  PLT_ENTRY(FALSE);
  if (message == WM_INITDIALOG) {
    SetFocus(GetDlgItem(dialog, kCancelItem));
    SetDlgItemText(dialog, kFileNameItem, filePrint().fileName.c_str());
    return TRUE;
  }
  if (message == WM_COMMAND) {
    filePrint().aborted = true;
    return TRUE;
  }
  return FALSE;
}

namespace plt::forms {

namespace {

bool runPrintFileBuiltin(BuiltinCall& call) {
  if (call.code != kBiPrintFile) return false;
  call.result.number = printFile(call.context.formWindow, call[0].text);
  return true;
}

}  // namespace

const bool kWorkerRegistered = registerBuiltinWorker(BuiltinFamily::kPrintFile, runPrintFileBuiltin);

}  // namespace plt::forms
