// The panel built-ins of scripts (PanelAccess .. PanelLookUp, and FormLink, FormCount and FormSeek
// of a form's panel 1), the small accessors, and the panel entries for outside C libraries.
#include "forms/panels/panels.h"
#include "model/task_state.h"
#include "plt_panel.h"
#include "script/builtin_call.h"
#include "win16.h"

using namespace plt::script;

namespace plt::forms::panels {

namespace {

// The member pointer selects the clause, so both setters share one set of checks. The result is 0
// for an unknown pid or a text that is too long, and 1 once the clause is stored.
int32_t setClause(DWORD pid, const char* text, std::string Panel::*field) {
  Panel* panel = panelOfPid(pid);
  // The length is checked before anything is stored, so a refused text leaves the old clause in
  // place. Exactly kMostClause characters are still accepted.
  if (panel == nullptr || lstrlen(text) > static_cast<int>(kMostClause)) return 0;
  (panel->*field) = text != nullptr ? text : "";
  return 1;
}

// The caller's buffer must have room for kMostClause + 1 characters, since no size is passed in.
int32_t getClause(DWORD pid, char* buffer, std::string Panel::*field) {
  // Emptied before the lookup, so the caller finds a valid empty string even when the pid is
  // unknown.
  buffer[0] = '\0';
  Panel* panel = panelOfPid(pid);
  if (panel == nullptr) return 0;
  // The count given to lstrcpyn includes the closing zero, hence the + 1.
  lstrcpyn(buffer, (panel->*field).c_str(), static_cast<int>(kMostClause) + 1);
  return 1;
}

// Runs a small reader on the panel and answers 0 when the pid is unknown. A caller therefore can't
// tell a missing panel from a value that is 0.
template <typename Read>
int32_t readPanel(DWORD pid, Read read) {
  Panel* panel = panelOfPid(pid);
  return panel == nullptr ? 0 : read(*panel);
}

// The count passes through a signed 16-bit number before it is widened, so 40000 rows would be
// reported as -25536.
int32_t panelCount(DWORD pid) { return readPanel(pid, [](Panel& p) { return static_cast<int32_t>(static_cast<int16_t>(p.rowCount)); }); }

// A pid holds the panel number in its low word and the window in its high word: window 0x1234
// gives 0x12340001 for panel 1.
DWORD formPanel(HWND formWindow) { return MAKELONG(1, static_cast<WORD>(formWindow)); }

}  // namespace

int32_t PLPANELSETWHERECLAUSE(DWORD pid, const char* text) { return setClause(pid, text, &Panel::where); }
int32_t PLPANELSETORDERBY(DWORD pid, const char* text) { return setClause(pid, text, &Panel::orderBy); }
// A known panel without a clause gives 1 and an empty text; only the result tells it from an
// unknown pid, which gives 0.
int32_t PLPANELGETWHERECLAUSE(DWORD pid, char* buffer) { return getClause(pid, buffer, &Panel::where); }
int32_t PLPANELGETORDERBY(DWORD pid, char* buffer) { return getClause(pid, buffer, &Panel::orderBy); }

}  // namespace plt::forms::panels

namespace plt::forms {

namespace {

// The return value says only whether the code belongs to this worker. Whether the operation itself
// succeeded is in the call's result.
bool runPanelBuiltin(BuiltinCall& call) {
  using namespace plt::forms::panels;
  // A reference, so assigning r in a case fills the script's result directly.
  int32_t& r = call.result.number;
  // Taken before the code is looked at. PanelAccess, FormLink and FormSeek have something else in
  // argument 0, and their cases leave pid alone.
  auto pid = static_cast<DWORD>(call[0].number);
  // The three form built-ins take no pid; they reach their panel through the window of the running
  // script.
  HWND form = call.context.formWindow;
  switch (call.code) {
    case kBiPanelAccess:
      // Argument 0 is a form window here, not a pid.
      r = PLPANELACCESS(static_cast<HWND>(call[0].number), call[1].number, call[2].text, call[3].number, call[4].text,
                        call[5].text);
      return true;
    case kBiPanelReleaseAccess: r = PLPANELRELEASEACCESS(pid); return true;
    // Arguments 0 and 1 are both pids, the master first and the detail second.
    case kBiPanelLink: r = PLPANELLINK(pid, static_cast<DWORD>(call[1].number), call[2].text, call[3].text); return true;
    case kBiPanelUnlink: r = PLPANELUNLINK(pid); return true;
    case kBiPanelLookUp:
      r = PLPANELLOOKUP(pid, static_cast<DWORD>(call[1].number), call[2].text, call[3].text, call[4].number, call[5].text);
      return true;
    case kBiPanelSubLink: r = PLPANELSUBLINK(pid, call[1].number, call[2].text, call[3].text, call[4].text); return true;
    case kBiPanelCount: r = panelCount(pid); return true;
    case kBiPanelSeek: r = PLPANELSEEK(pid, call[1].number); return true;
    case kBiPanelRequest: r = PLPANELREQUEST(pid); return true;
    case kBiPanelNext: r = PLPANELNEXT(pid); return true;
    case kBiPanelPrior: r = PLPANELPRIOR(pid); return true;
    case kBiPanelFirst: r = PLPANELFIRST(pid); return true;
    case kBiPanelLast: r = PLPANELLAST(pid); return true;
    case kBiPanelRefresh: r = PLPANELREFRESH(pid); return true;
    case kBiPanelCurRow: r = PLPANELCURROW(pid); return true;
    case kBiPanelDeleteRow: r = PLPANELDELETEROW(pid); return true;
    case kBiPanelClear: r = PLPANELCLEAR(pid); return true;
    case kBiPanelCancelEvent: r = PLPANELCANCELEVENT(pid); return true;
    case kBiPanelEnterQuery: r = PLPANELENTERQUERY(pid); return true;
    case kBiPanelPrepareQuery: r = PLPANELPREPAREQUERY(pid); return true;
    case kBiPanelExecQuery: r = PLPANELEXECQUERY(pid); return true;
    case kBiPanelSetWhereClause: r = PLPANELSETWHERECLAUSE(pid, call[1].text); return true;
    case kBiPanelSetOrderBy: r = PLPANELSETORDERBY(pid, call[1].text); return true;
    // The answer is a text, so the success number is dropped. An unknown pid shows up as an empty
    // text, because getClause empties the buffer first.
    case kBiPanelGetWhereClause: PLPANELGETWHERECLAUSE(pid, call.result.text); return true;
    case kBiPanelGetOrderBy: PLPANELGETORDERBY(pid, call.result.text); return true;
    // Gives 0 for an unknown pid too, the same as for a panel without an error.
    case kBiPanelError: r = readPanel(pid, [](Panel& p) { return static_cast<int32_t>(p.lastError); }); return true;
    case kBiPanelStatus: r = readPanel(pid, [](Panel& p) { return static_cast<int32_t>(p.status); }); return true;
    case kBiPanelOptions: r = PLPANELOPTIONS(pid, call[1].number); return true;
    case kBiPanelValidate: r = PLPANELVALIDATE(pid, call[1].number); return true;
    // Works on panel 1 with connection 1 and an empty key, so the script passes only the target
    // and the statement.
    case kBiFormLink: r = PLPANELSUBLINK(formPanel(form), 1, "", call[0].text, call[1].text); return true;
    case kBiFormCount: r = panelCount(formPanel(form)); return true;
    // The row is argument 0, where PanelSeek has it in argument 1 behind the pid.
    case kBiFormSeek: r = PLPANELSEEK(formPanel(form), call[0].number); return true;
    default: return false;
  }
}

}  // namespace

// The variable exists for its initialiser, which registers the worker before main code runs.
// Nothing else in this file refers to runPanelBuiltin, so without this line the script built-ins
// would not reach it.
const bool kWorkerRegistered = registerBuiltinWorker(BuiltinFamily::kPanel, runPanelBuiltin);

}  // namespace plt::forms

using namespace plt::forms::panels;

// The exported entries share their names with functions in the panels namespace, which the using
// directive above also makes visible. The full qualification is needed: a bare name could be
// ambiguous or call the entry itself. PLT_ENTRY comes before the work in each entry, with its own
// form for the one that returns nothing.
PLT_API LONG PLPANELACCESS(HWND formWindow, int16_t number, LPCSTR alias, int16_t connection, LPCSTR keys, LPCSTR table) {
  PLT_ENTRY(0);
  return plt::forms::panels::PLPANELACCESS(formWindow, number, alias, connection, keys, table);
}
PLT_API LONG PLPANELRELEASEACCESS(DWORD pid) { PLT_ENTRY(0); return plt::forms::panels::PLPANELRELEASEACCESS(pid); }
PLT_API LONG PLPANELSETWHERECLAUSE(DWORD pid, LPCSTR text) { PLT_ENTRY(0); return plt::forms::panels::PLPANELSETWHERECLAUSE(pid, text); }
PLT_API LONG PLPANELSETORDERBY(DWORD pid, LPCSTR text) { PLT_ENTRY(0); return plt::forms::panels::PLPANELSETORDERBY(pid, text); }
// The outside caller must supply kMostClause + 1 characters, as no length is passed.
PLT_API LONG PLPANELGETWHERECLAUSE(DWORD pid, LPSTR buffer) { PLT_ENTRY(0); return plt::forms::panels::PLPANELGETWHERECLAUSE(pid, buffer); }
PLT_API LONG PLPANELGETORDERBY(DWORD pid, LPSTR buffer) { PLT_ENTRY(0); return plt::forms::panels::PLPANELGETORDERBY(pid, buffer); }
// There is no panel function behind this entry; it reads the field through the same helper as the
// script built-in.
PLT_API LONG PLPANELERROR(DWORD pid) { PLT_ENTRY(0); return readPanel(pid, [](Panel& p) { return static_cast<int32_t>(p.lastError); }); }
PLT_API LONG PLPANELSTATUS(DWORD pid) { PLT_ENTRY(0); return readPanel(pid, [](Panel& p) { return static_cast<int32_t>(p.status); }); }
PLT_API LONG PLPANELOPTIONS(DWORD pid, LONG options) { PLT_ENTRY(0); return plt::forms::panels::PLPANELOPTIONS(pid, options); }
PLT_API LONG PLPANELCOUNT(DWORD pid) { PLT_ENTRY(0); return panelCount(pid); }
PLT_API LONG PLPANELCURROW(DWORD pid) { PLT_ENTRY(0); return plt::forms::panels::PLPANELCURROW(pid); }
PLT_API LONG PLPANELENTERQUERY(DWORD pid) { PLT_ENTRY(0); return plt::forms::panels::PLPANELENTERQUERY(pid); }
PLT_API LONG PLPANELPREPAREQUERY(DWORD pid) { PLT_ENTRY(0); return plt::forms::panels::PLPANELPREPAREQUERY(pid); }
PLT_API LONG PLPANELEXECQUERY(DWORD pid) { PLT_ENTRY(0); return plt::forms::panels::PLPANELEXECQUERY(pid); }
PLT_API LONG PLPANELREQUEST(DWORD pid) { PLT_ENTRY(0); return plt::forms::panels::PLPANELREQUEST(pid); }
PLT_API LONG PLPANELREFRESH(DWORD pid) { PLT_ENTRY(0); return plt::forms::panels::PLPANELREFRESH(pid); }
PLT_API LONG PLPANELCLEAR(DWORD pid) { PLT_ENTRY(0); return plt::forms::panels::PLPANELCLEAR(pid); }
PLT_API LONG PLTABLE2PANEL(DWORD pid) { PLT_ENTRY(0); return plt::forms::panels::PLTABLE2PANEL(pid); }
PLT_API LONG PLPANELFIRST(DWORD pid) { PLT_ENTRY(0); return plt::forms::panels::PLPANELFIRST(pid); }
PLT_API LONG PLPANELLAST(DWORD pid) { PLT_ENTRY(0); return plt::forms::panels::PLPANELLAST(pid); }
PLT_API LONG PLPANELNEXT(DWORD pid) { PLT_ENTRY(0); return plt::forms::panels::PLPANELNEXT(pid); }
PLT_API LONG PLPANELPRIOR(DWORD pid) { PLT_ENTRY(0); return plt::forms::panels::PLPANELPRIOR(pid); }
// Only the low 16 bits of the result are returned, while _PLFORMSEEK hands back the whole number.
PLT_API WORD PLPANELSEEK(DWORD pid, LONG row) { PLT_ENTRY(0); return static_cast<WORD>(plt::forms::panels::PLPANELSEEK(pid, row)); }
PLT_API LONG PLPANELLINK(DWORD master, DWORD detail, LPCSTR masterColumns, LPCSTR detailColumns) {
  PLT_ENTRY(0);
  return plt::forms::panels::PLPANELLINK(master, detail, masterColumns, detailColumns);
}
// The link is undone from the detail's side, so this takes the detail's pid and not the master's.
PLT_API LONG PLPANELUNLINK(DWORD detail) { PLT_ENTRY(0); return plt::forms::panels::PLPANELUNLINK(detail); }
PLT_API LONG PLPANELLOOKUP(DWORD master, DWORD detail, LPCSTR masterColumns, LPCSTR detailColumns, LONG mode,
                           LPCSTR table) {
  PLT_ENTRY(0);
  return plt::forms::panels::PLPANELLOOKUP(master, detail, masterColumns, detailColumns, mode, table);
}
PLT_API LONG PLPANELSUBLINK(DWORD pid, LONG connection, LPCSTR key, LPCSTR target, LPCSTR statement) {
  PLT_ENTRY(0);
  return plt::forms::panels::PLPANELSUBLINK(pid, connection, key, target, statement);
}
PLT_API LONG PLPANELCANCELEVENT(DWORD pid) { PLT_ENTRY(0); return plt::forms::panels::PLPANELCANCELEVENT(pid); }
PLT_API LONG PLPANELDELETEROW(DWORD pid) { PLT_ENTRY(0); return plt::forms::panels::PLPANELDELETEROW(pid); }
// The new row goes behind the last one. Scripts have no case for this in runPanelBuiltin.
PLT_API LONG PLPANELADDROW(DWORD pid) { PLT_ENTRY(0); return plt::forms::panels::PLPANELADDROW(pid); }
// Does the same as PLPANELADDROW: the row is appended, not placed before the current one.
PLT_API LONG PLPANELINSERTROW(DWORD pid) { PLT_ENTRY(0); return plt::forms::panels::PLPANELADDROW(pid); }
// Gives 1 while the panel's change list holds at least one entry.
PLT_API LONG PANELMODIFIED(DWORD pid) { PLT_ENTRY(0); return plt::forms::panels::PANELMODIFIED(pid); }
PLT_API LONG PLPANELVALIDATE(DWORD pid, LONG action) { PLT_ENTRY(0); return plt::forms::panels::PLPANELVALIDATE(pid, action); }
PLT_API void PLPANELVALIDATE2(DWORD pid, LONG action) { PLT_ENTRY_VOID(); plt::forms::panels::PLPANELVALIDATE2(pid, action); }
PLT_API LONG PLPANELVALIDATEALL(DWORD pid, int16_t action) {
  PLT_ENTRY(0);
  return plt::forms::panels::PLPANELVALIDATEALL(pid, action);
}
// Like the script's FormLink it uses panel 1 and connection 1, but here the caller chooses the
// key.
PLT_API LONG _PLFORMLINK(HWND formWindow, LPCSTR key, LPCSTR object, LPCSTR query) {
  PLT_ENTRY(0);
  return plt::forms::panels::PLPANELSUBLINK(formPanel(formWindow), 1, key, object, query);
}
// A form without a panel 1 counts as 0 rows.
PLT_API LONG _PLFORMCOUNT(HWND formWindow) { PLT_ENTRY(0); return panelCount(formPanel(formWindow)); }
PLT_API LONG _PLFORMSEEK(HWND formWindow, LONG row) { PLT_ENTRY(0); return plt::forms::panels::PLPANELSEEK(formPanel(formWindow), row); }
