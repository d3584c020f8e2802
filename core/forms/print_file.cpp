// PrintFile: a text file printed on the default printer (WIN.INI [windows] device=), line by
// line in the printer's font; a line that begins with a form feed starts a new page. The job's
// abort procedure lets the task's messages run while the printer works.
#include <algorithm>
#include <string>
#include <vector>

#include "forms/form_print.h"
#include "model/task_state.h"
#include "script/builtin_call.h"
#include "win16.h"

using namespace plt;

namespace {

constexpr UINT kStringCannotPrint = 520;
constexpr size_t kLineLimit = 255;
constexpr char kFormFeed = 12;

// The file's lines, each without its CR LF and cut to 255 characters; false when it cannot be read.
bool readLines(const char* name, std::vector<std::string>* lines) {
  HFILE file = _lopen(name, OF_READ);
  if (file == HFILE_ERROR) return false;
  std::string text;
  char piece[4096];
  for (UINT got; (got = _lread(file, piece, sizeof piece)) != 0 && got != static_cast<UINT>(HFILE_ERROR);) {
    text.append(piece, got);
  }
  _lclose(file);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines->push_back(line.substr(0, kLineLimit));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return true;
}

BOOL CALLBACK keepPrinting(HDC, int) {
  MSG message;
  while (PeekMessage(&message, 0, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessage(&message);
  }
  return TRUE;
}

void showError(UINT id) {
  char text[81] = {};
  LoadString(task().host.instance, id, text, sizeof text);
  MessageBox(0, text, nullptr, MB_ICONSTOP | MB_TASKMODAL);
}

int32_t printFile(const char* name) {
  OFSTRUCT ofs{};
  std::vector<std::string> lines;
  if (OpenFile(name, &ofs, OF_EXIST) == HFILE_ERROR || !readLines(name, &lines)) return 0;
  HDC dc = PRINTERDCFROMPROFILE();
  if (dc == 0) return 0;
  SetAbortProc(dc, keepPrinting);
  DOCINFO info{};
  info.cbSize = sizeof info;
  info.lpszDocName = name;
  if (StartDoc(dc, &info) <= 0) {
    showError(kStringCannotPrint);
    DeleteDC(dc);
    return 0;
  }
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
  for (size_t i = 0; i < lines.size() && !failed; ++i) {
    if (!lines[i].empty() && lines[i][0] == kFormFeed) {
      eject();
      continue;
    }
    RECT r{0, static_cast<int16_t>(counter * lineHeight), static_cast<int16_t>(width), static_cast<int16_t>(height)};
    DrawText(dc, lines[i].c_str(), -1, &r, DT_NOPREFIX | DT_EXTERNALLEADING | DT_EXPANDTABS);
    if (++counter >= perPage) eject();
  }
  if (!failed) failed = EndPage(dc) <= 0 || EndDoc(dc) <= 0;
  if (failed) AbortDoc(dc);
  DeleteDC(dc);
  return failed ? 0 : 1;
}

}  // namespace

namespace plt::script {

bool runPrintFileBuiltin(BuiltinCall& call) {
  if (call.code != kBiPrintFile) return false;
  call.result.number = printFile(call[0].text);
  return true;
}

}  // namespace plt::script
