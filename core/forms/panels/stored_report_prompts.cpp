// Stored report prompts: placeholders filled from the script's prompt text, or from the prompt
// form BPEXEC, which shows one labelled input box per prompt row and runs the statement on OK.
// Every prompt row of the dialog is looked up by its position order, however many there are.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "forms/panels/stored_reports.h"
#include "plt_script_api.h"
#include "model/task_state.h"
#include "plt.h"
#include "plt_sql.h"
#include "win16.h"

namespace plt::forms::reports {
namespace {

constexpr COLORREF kWhite = 0x00FFFFFF;
// These match the select list in askPrompts, which run() repeats for the menu form's PROMPT: value
// is column 5, position order 6, type 7, title 8. Reordering either list changes what these
// constants read.
constexpr int kPromptTypeColumn = 7, kPromptTitleColumn = 8, kPromptOrderColumn = 6, kPromptValueColumn = 5;

// Accepts an optional sign, digits and at most one point: "-12.5", ".5" and "5." pass, while
// "1e5", "1.2.3", a lone "-" and empty text do not.
bool isNumber(const std::string& value) {
  size_t i = value.empty() || (value[0] != '+' && value[0] != '-') ? 0 : 1;
  bool digits = false, point = false;
  for (; i < value.size(); ++i) {
    if (value[i] == '.' && !point) {
      point = true;
    } else if (value[i] >= '0' && value[i] <= '9') {
      digits = true;
    } else {
      return false;
    }
  }
  return digits;
}

int fieldCount() {
  const int* counts = storedReports().promptCounts;
  return counts[kPromptChar] + counts[kPromptDate] + counts[kPromptNumeric];
}

std::string numbered(const char* prefix, int k) { return prefix + std::to_string(k); }

void deleteFields(HWND promptForm) {
  for (int k = 1, count = fieldCount(); k <= count; ++k) {
    _PLOBJDELETE(promptForm, numbered("CHAR", k).c_str());
    _PLOBJDELETE(promptForm, numbered("TCHAR", k).c_str());
  }
  for (int& count : storedReports().promptCounts) count = 0;
}

// OK: the statement filled with the entered values goes back to the menu form and runs.
void substituteEntered(HWND promptForm) {
  StoredReportState& s = storedReports();
  int rows = _PLGETNBROW(promptForm, "TEMP");
  _PLCLEAR(promptForm, "REQUEST");
  for (const std::string& line : objectLines(s.menu, "SQLREQUEST")) {
    std::string filled = fillPlaceholders(line, [&](int n, bool quoted) -> std::optional<std::string> {
      for (int k = 1; k <= rows; ++k) {
        // The placeholder's number is a position order, not a row index: "?3" takes the first row
        // whose order column reads 3. A placeholder used twice gets the same value twice.
        if (std::atoi(objectText(promptForm, "TEMP", k, kPromptOrderColumn).c_str()) != n) continue;
        std::string entered = objectText(promptForm, numbered("CHAR", k).c_str(), 1, 1);
        // EXECPROC later copies TEMP to the menu form's PROMPT, so the entered value must be in
        // its column by then.
        _PLSETTEXT(promptForm, "TEMP", entered.c_str(), static_cast<int16_t>(k), kPromptValueColumn);
        return sqlLiteral(entered, quoted);
      }
      return std::nullopt;
    });
    _PLADDLINE(promptForm, "REQUEST", filled.c_str());
  }
  _PLCLEAR(s.menu, "SQLREQUEST");
  _PLOBJCOPYDATAW(promptForm, "REQUEST", s.menu, "SQLREQUEST");
  runReportStatement();
  deleteFields(promptForm);
}

// Has to run before buildFields, which starts its copies from the label pattern's size and
// position set here, and before the prompt query, since it clears TEMP.
void layOut(HWND form) {
  _PLOBJSETSIZE(form, "TCHAR", 291, 21);
  _PLOBJSETPOS(form, "TCHAR", 3, 15);
  _PLOBJSETSIZE(form, "OK", 67, 24);
  _PLOBJSETPOS(form, "OK", 307, 14);
  _PLOBJSETSIZE(form, "CANCEL", 67, 24);
  _PLOBJSETPOS(form, "CANCEL", 307, 50);
  _PLOBJSETSIZE(form, "CHAR", 291, 21);
  _PLOBJSETPOS(form, "CHAR", 501, 120);
  _PLSETBKCOLOR(form, "TCHAR", kWhite);
  _PLSETBKCOLOR(form, "CHAR", kWhite);
  for (const char* hidden : {"TNUM", "REQUEST", "CHAR", "NUM", "TEMP"}) _PLHIDE(form, hidden);
  for (const char* shown : {"TCHAR", "OK", "CANCEL"}) _PLSHOW(form, shown);
  SetWindowText(_PLWINGETHANDLE(form, "OK"), "Ok");
  SetWindowText(_PLWINGETHANDLE(form, "CANCEL"), "Cancel");
  _PLCLEAR(form, "TEMP");
  SetScrollRange(form, SB_VERT, 0, 20, TRUE);
}

// One label and one input box per typed prompt row, 2h + 5 apart, each labelled by its title
// or by its table, column and operator.
void buildFields(HWND form) {
  StoredReportState& s = storedReports();
  for (int& count : s.promptCounts) count = 0;
  int rows = _PLGETNBROW(form, "TEMP");
  for (int row = 1; row <= rows; ++row) {
    int kind = promptKind(objectText(form, "TEMP", row, kPromptTypeColumn));
    if (kind >= 0) ++s.promptCounts[kind];
  }
  LONG size = _PLOBJGETSIZE(form, "TCHAR"), position = _PLOBJGETPOS(form, "TCHAR");
  int h = HIWORD(size), x = static_cast<int16_t>(LOWORD(position)), y = static_cast<int16_t>(HIWORD(position));
  for (int k = 1, count = fieldCount(); k <= count; ++k) {
    // With the label pattern 21 high at y 15, pair 1 has its label at 15 and its box at 15 + 21 +
    // 1 = 37; pair 2 moves down 2 * 21 + 5 = 47, to 62 and 84.
    if (k > 1) y += 2 * h + 5;
    std::string label = numbered("TCHAR", k), box = numbered("CHAR", k);
    _PLOBJDUPLICATE(form, "TCHAR", form, label.c_str(), static_cast<int16_t>(x), static_cast<int16_t>(y));
    _PLOBJDUPLICATE(form, "CHAR", form, box.c_str(), static_cast<int16_t>(x), static_cast<int16_t>(y + h + 1));
    for (const std::string& copy : {label, box}) {
      if (_PLISHIDDEN(form, copy.c_str())) _PLSHOW(form, copy.c_str());
      _PLSETBKCOLOR(form, copy.c_str(), kWhite);
    }
  }
  for (const char* pattern : {"CHAR", "TCHAR", "NUM", "TNUM"}) {
    if (!_PLISHIDDEN(form, pattern)) _PLHIDE(form, pattern);
  }
  for (int row = 1; row <= rows; ++row) {
    std::string title = objectText(form, "TEMP", row, kPromptTitleColumn);
    if (title.empty()) {
      title = objectText(form, "TEMP", row, 2) + " " + objectText(form, "TEMP", row, 3) + " " +
              objectText(form, "TEMP", row, 4);
    }
    _PLSETTEXT(form, numbered("TCHAR", row).c_str(), title.c_str(), 0, 1);
  }
}

// The prompt form's loop. Without a user to answer (the headless screen with nothing arriving
// for 100 ms of the layer's clock) the form is closed as by its system menu.
void promptLoop(HWND form) {
  constexpr int kIdleRounds = 10;
  constexpr DWORD kIdleStep = 10;
  StoredReportState& s = storedReports();
  bool headless = std::strcmp(PltDisplayName(), "headless") == 0;
  int idle = 0;
  MSG message;
  while (s.promptLoop && IsWindow(form)) {
    // Peeking lets the headless case count its empty rounds; with a real screen WaitMessage blocks
    // until something arrives, so the loop does not spin.
    if (!PeekMessage(&message, 0, 0, 0, PM_REMOVE)) {
      if (!headless) {
        WaitMessage();
      } else if (++idle < kIdleRounds) {
        PltSleep(kIdleStep);
      } else {
        // EXECPROC turns this into the Cancel command, so an unattended form leaves the same way
        // as a cancelled one. The loop goes on until the resulting WM_CLOSE clears the flag.
        PostMessage(form, WM_SYSCOMMAND, SC_CLOSE, 0);
      }
      continue;
    }
    idle = 0;
    // The peek has removed the quit message from the queue; posting it again with its exit code
    // lets an outer message loop end as well.
    if (message.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    if (PltCallMessageFilter(&message)) continue;
    TranslateMessage(&message);
    DispatchMessage(&message);
  }
  s.promptLoop = false;
}

}  // namespace

int promptKind(const std::string& type) {
  if (type == "CHAR") return kPromptChar;
  if (type == "DATE") return kPromptDate;
  if (type == "NUMERIC") return kPromptNumeric;
  return -1;
}

// O'Brien becomes O''Brien where the statement already has the quotes, and 'O''Brien' where it has
// none. The loop drops the outer quotes that _PLQUOTESTR added; the last line puts them back where
// needed.
std::string sqlLiteral(const std::string& value, bool quoted) {
  char buffer[256] = {};
  _PLQUOTESTR(value.c_str(), "'", buffer);
  size_t length = std::strlen(buffer);
  std::string doubled;
  // Inside the literal the tildes are doubled as well: the statement's object references between
  // tildes are filled in after, and "~~" in a literal stands for one tilde.
  for (size_t i = 1; i + 1 < length; ++i) doubled += buffer[i] == '~' ? std::string("~~") : std::string(1, buffer[i]);
  // Inside quotes a number is text like anything else. Outside them 12.5 goes in bare, while 12a
  // and an empty value become '12a' and ''.
  if (quoted || isNumber(value)) return quoted ? doubled : value;
  return "'" + doubled + "'";
}

// Filled-in text goes straight to the output and is not scanned again, so a "?" or a quote within
// a value has no effect. For "A = ?1 AND B = '?2'" the callback gets (1, false), then (2, true).
std::string fillPlaceholders(const std::string& line,
                             const std::function<std::optional<std::string>(int n, bool quoted)>& value) {
  std::string out;
  // An odd count means the position is inside a literal; a doubled '' adds two and leaves that
  // unchanged. The count starts afresh with each line.
  int quotes = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '?') {
      if (line[i] == '\'') ++quotes;
      out += line[i];
      continue;
    }
    int n = 0;
    while (i + 1 < line.size() && line[i + 1] >= '0' && line[i + 1] <= '9') {
      // Once n reaches 100000, further digits are consumed but not added, so n stays below 1000000
      // and cannot overflow, and no digit leaks into the output.
      if (n < 100000) n = n * 10 + (line[i + 1] - '0');
      ++i;
    }
    if (std::optional<std::string> filled = value(n, quotes % 2 == 1)) out += *filled;
  }
  return out;
}

bool substitutePassedPrompts(const char* prompts, int promptCount) {
  // One prompt takes the whole text, ";" and all; more are separated by ";".
  std::vector<std::string> values(1);
  for (const char* p = prompts; *p != '\0'; ++p) {
    if (*p == ';' && promptCount > 1) {
      values.emplace_back();
    } else {
      values.back() += *p;
    }
  }
  // Checked before anything on the form changes. Text passed to a report without prompts still
  // makes one value, so it is refused as well.
  if (static_cast<int>(values.size()) != promptCount) return false;  // one ";" fewer than prompts
  StoredReportState& s = storedReports();
  size_t next = 0;
  _PLCLEAR(s.menu, "TEMPREQUEST");
  for (const std::string& line : objectLines(s.menu, "SQLREQUEST")) {
    std::string filled = fillPlaceholders(line, [&](int n, bool quoted) -> std::optional<std::string> {
      if (n == 0) return std::nullopt;
      return sqlLiteral(next < values.size() ? values[next++] : std::string(), quoted);
    });
    _PLADDLINE(s.menu, "TEMPREQUEST", filled.c_str());
  }
  _PLCLEAR(s.menu, "SQLREQUEST");
  _PLOBJCOPYDATA(s.menu, "TEMPREQUEST", "SQLREQUEST");
  // The engine's prompt requests read the values the run was given: value k is the prompt row
  // k-th in position order.
  std::vector<int> rows(static_cast<size_t>(promptCount));
  for (int row = 1; row <= promptCount; ++row) rows[static_cast<size_t>(row - 1)] = row;
  auto order = [&](int row) { return std::atoi(objectText(s.menu, "PROMPT", row, kPromptOrderColumn).c_str()); };
  // PROMPT was queried without an order, so the rows are sorted here by number. If rows 1, 2, 3
  // have orders 2, 3, 1, the sorted list is 3, 1, 2 and the first value goes to row 3. Equal
  // orders keep their row sequence.
  std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) { return order(a) < order(b); });
  for (size_t k = 0; k < rows.size(); ++k) {
    _PLSETTEXT(s.menu, "PROMPT", values[k].c_str(), static_cast<int16_t>(rows[k]), kPromptValueColumn);
  }
  return true;
}

// Works like a modal dialog: TEMP is filled, the fields are built from it, and promptLoop holds
// control until the form closes. EXECPROC runs the statement meanwhile.
bool askPrompts(int32_t queryId) {
  StoredReportState& s = storedReports();
  ShowWindow(s.menu, SW_HIDE);
  writeWorkForm(kPromptForm);
  _PLWINZOOM(0);
  s.promptLoop = true;
  s.promptAccepted = false;
  HWND form = _PLWINPOPUP(s.callingForm, 15, workFormFile(kPromptForm).c_str());
  s.promptForm = form;
  if (form == 0) {
    s.promptLoop = false;
    return false;
  }
  SetWindowText(form, "Prompt value");
  layOut(form);
  char statement[400];
  std::snprintf(statement, sizeof statement,
                "select PLTQUERYID,PLTTABLENAME,PLTCOLUMNNAME,PLTOPERATOR,PLTVALUE,PLTPOSITIONORDER,PLTCOLUMNTYPE,"
                "PLTPROMPTTITLE,PLTROWNUMBER from %s where PLTQUERYID = %ld order by PLTPOSITIONORDER",
                "PLTPROMPT", static_cast<long>(queryId));
  _PLSQLQUERY(form, s.connection, "TEMP", statement);
  buildFields(form);
  _PLWINSHOW(form);
  _PLDELAY(form, 100);
  _PLSETFOCUS(form, "char1");
  s.promptPrevious = LongToWndProc(SetWindowLong(form, GWL_WNDPROC, WndProcToLong(EXECPROC)));
  promptLoop(form);
  s.promptForm = 0;
  return s.promptAccepted;
}

}  // namespace plt::forms::reports

using namespace plt;
using namespace plt::forms;
using namespace plt::forms::reports;

PLT_API LRESULT EXECPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  PLT_ENTRY(DefWindowProc(window, message, wParam, lParam));
  StoredReportState& s = storedReports();
  WNDPROC previous = s.promptPrevious != nullptr ? s.promptPrevious : DefWindowProc;
  switch (message) {
    case WM_COMMAND:
      // Control ids follow the order of kPromptObjects, so 4 is OK and 5 below is CANCEL; an
      // object inserted before them would shift both.
      if (wParam == 4) {
        substituteEntered(window);
        // runReportStatement sets this flag on an SQL error. PROMPT then keeps its old rows and
        // askPrompts returns false, which ends the run.
        if (!s.cancel) {
          _PLCLEAR(s.menu, "PROMPT");
          _PLOBJCOPYDATAW(window, "TEMP", s.menu, "PROMPT");
          s.promptAccepted = true;
        }
        PostMessage(window, WM_CLOSE, 0, 0);
        return 1;
      }
      if (wParam == 5) {
        deleteFields(window);
        PostMessage(window, WM_CLOSE, 0, 0);
        s.cancel = true;
        return 1;
      }
      break;
    case WM_SYSCOMMAND:
      // Windows uses the low four bits of a system command itself, so they are masked off before
      // comparing.
      if ((wParam & 0xFFF0) == SC_CLOSE) {
        PostMessage(window, WM_COMMAND, 5, 0);
        return 1;
      }
      break;
    case WM_CLOSE:
      s.promptLoop = false;
      break;
    default:
      break;
  }
  return CallWindowProc(previous, window, message, wParam, lParam);
}
