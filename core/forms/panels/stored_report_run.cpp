// PLREPORT, the stored report runner: the work forms, the report's rows read from the
// repository, its statement assembled from the query context, prompts, the result file and the
// hand-over to the report engine, which prints the report or previews it.
//
// Work files (the generated forms, the result rows ".QRS" and ".QFD") go to the temporary folder
// under a name that no file there holds yet, and are deleted when the run ends.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "forms/panels/stored_reports.h"
#include "plt_script_api.h"
#include "model/add_objects.h"
#include "model/form_record.h"
#include "model/le_bytes.h"
#include "model/task_state.h"
#include "plt.h"
#include "plt_sql.h"
#include "script/builtin_call.h"
#include "win16.h"

using namespace plt::script;

namespace plt::forms::reports {
namespace {

constexpr size_t kDescriptionNameWidth = 71;
constexpr int kTextSize = 256;

struct WorkObject {
  const char* name;
  WORD kind;
};

// The menu form's objects, in the order that gives them the ids 1 to 35.
constexpr WorkObject kMenuObjects[] = {
    {"COMMENT", 57},    {"QNAME", 57},       {"MAIN", 500},      {"WK", 51},         {"REFRESH", 51},
    {"ROWNUMBER", 51},  {"REPORTNAME", 51},  {"BOARD", 51},      {"CONNECT", 51},    {"COMMENTS", 51},
    {"RNAME", 57},      {"QUERY", 551},      {"QUERYEXE", 551},  {"REPORT", 551},    {"REPORTEXE", 551},
    {"REPORTVIEW", 551}, {"DELETE", 551},    {"QUERYCHECK", 551}, {"REPORTCHECK", 551}, {"TEMP1", 56},
    {"DBTABLES", 56},   {"PROMPT", 56},      {"LABEL", 56},      {"RESULTTABLE", 56}, {"XYZ", 56},
    {"TEMP", 56},       {"REPINFO", 56},     {"TABLE", 56},      {"REPTABLE", 56},   {"SQLREQUEST", 55},
    {"INFO", 55},       {"WHERECOND1", 55},  {"UNTITLE", 56},    {"FID92", 550},     {"TEMPREQUEST", 55}};
constexpr WorkObject kHiddenObjects[] = {{"MAIN", 500}};
constexpr WorkObject kPromptObjects[] = {{"MAIN", 500}, {"TCHAR", 51},   {"TNUM", 51},     {"OK", 551},
                                         {"CANCEL", 551}, {"REQUEST", 55}, {"CHAR", 550},  {"NUM", 550},
                                         {"TEMP", 56},  {"SQLREQUEST", 55}};

// Indexed by WorkForm, so the order has to be menu, hidden, prompt.
const char* const kWorkFormSuffix[] = {"M.PLT", "H.PLT", "E.PLT"};
// makeBaseName checks that these names are free and endRun deletes them; a new kind of work file
// missing here could overwrite an existing file and would stay on disk after the run.
const char* const kWorkFileSuffix[] = {".QRS", ".QFD", "M.PLT", "H.PLT", "E.PLT"};

// An ObjectDescriptionRecord: a hidden object of 100 x 100 at (100, 100).
void describe(const WorkObject& object, BYTE* bytes) {
  std::memset(bytes, 0, description::kSize);
  std::memcpy(bytes + description::kSignature, "OBJECT", 7);
  putU16(bytes, description::kVersion, 1);
  putU16(bytes, description::kBlockSize, description::kSize);
  putFixedText(bytes, description::kName, kDescriptionNameWidth, object.name);
  putU16(bytes, description::kKind, object.kind);
  putU16(bytes, description::kLeft, 100);
  putU16(bytes, description::kTop, 100);
  putU16(bytes, description::kWidth, 100);
  putU16(bytes, description::kHeight, 100);
  putU16(bytes, description::kFlags, 1);
}

// The prompt form's header: its place, size, colour, scroll bar and display state.
void promptFormHeader(HGLOBAL record) {
  FormView form(record);
  form.setLeft(150);
  form.setTop(116);
  form.setWidth(400);
  form.setHeight(320);
  // The client area is the window less its borders: with a frame 4 wide, 400 - 2 * 4 = 392. The
  // height below loses the caption as well.
  form.setClientWidth(static_cast<int16_t>(400 - 2 * GetSystemMetrics(SM_CXFRAME)));
  form.setClientHeight(static_cast<int16_t>(320 - 2 * GetSystemMetrics(SM_CYFRAME) - GetSystemMetrics(SM_CYCAPTION)));
  form.setBackColor(0x00C0C0C0);
  form.setStyle(form.style() | WS_VSCROLL);
  form.setScrollRange(FormAxis::down, 20);
}

// N comes from the array, so lists of different lengths share this code. A failed write is told in
// a message box but not returned to the caller.
template <size_t N>
void writeForm(WorkForm which, const WorkObject (&objects)[N], const char* failure) {
  HGLOBAL record = PLINITPLTSTRUCT();
  if (record != 0) {
    if (which == kPromptForm) promptFormHeader(record);
    BYTE bytes[description::kSize];
    for (const WorkObject& object : objects) {
      describe(object, bytes);
      // The handle goes by address, so this call can replace it; the save and the release below
      // work with whatever it then holds.
      PLADDPLTOBJECT(&record, object.name, object.kind, bytes);
    }
  }
  char path[kTextSize];
  lstrcpyn(path, workFormFile(which).c_str(), sizeof path);
  if (record == 0 || PLSAVEPLT(record, path) == 0) MessageBox(0, failure, "", MB_OK);
  if (record != 0) PLRELEASEPLTSTRUCT(record);
}

bool fileExists(const std::string& path) {
  OFSTRUCT ofs{};
  return OpenFile(path.c_str(), &ofs, OF_EXIST) != HFILE_ERROR;
}

// A temporary name "R" of the system's service whose work files are all free: the empty file
// the service made is kept while the run lasts.
bool makeBaseName(std::string* base) {
  for (int attempt = 0; attempt < 16; ++attempt) {
    char name[144] = {};
    if (GetTempFileName(0, "R", 0, name) == 0) return false;
    // Cuts off the last four characters, the ".TMP" the service adds: C:\TEMP\R12.TMP gives the
    // base C:\TEMP\R12.
    std::string candidate(name, std::strlen(name) >= 4 ? std::strlen(name) - 4 : 0);
    bool free = true;
    for (const char* suffix : kWorkFileSuffix) free = free && !fileExists(candidate + suffix);
    if (free) {
      *base = candidate;
      return true;
    }
    DosDelete(name);
  }
  return false;
}

}  // namespace

std::string objectText(HWND form, const char* object, int row, int column) {
  char buffer[kTextSize] = {};
  _PLGETTEXT(form, object, buffer, static_cast<int16_t>(row), static_cast<int16_t>(column));
  return buffer;
}

void clearAndQuery(HWND form, int16_t connection, const char* object, const std::string& statement) {
  _PLCLEAR(form, object);
  _PLSQLQUERY(form, connection, object, statement.c_str());
}

namespace {

// Creates the directory of a path holding ":" level by level; true when it exists afterwards.
bool makeDirectory(std::string path) {
  if (path.find(':') == std::string::npos) return false;
  while (!path.empty() && (path.back() == ' ' || path.back() == '\t')) path.pop_back();
  UINT last = 0;
  for (size_t at = path.find('\\'); at != std::string::npos; at = path.find('\\', at + 1)) {
    // The first backslash is the root and is skipped. For C:\A\B the loop makes C:\A and the line
    // after it C:\A\B; with a trailing backslash the loop has already made the last level.
    if (at != path.find('\\')) last = DosMakeDir(path.substr(0, at).c_str());
  }
  if (path.empty() || path.back() != '\\') last = DosMakeDir(path.c_str());
  // The last level decides, since upper levels may exist already. DOS answers 5, access denied,
  // for a directory that is already there.
  return last == 0 || last == 5;
}

// The repository keeps the path as the name in the PLTCOUNTER row with value -1. A path that
// cannot be created comes back empty, which sends reportDirectory on to its next source.
std::string repositoryDirectory(HWND menu, int16_t connection) {
  clearAndQuery(menu, connection, "WHERECOND1", "SELECT PLTCOUNTERNAME FROM PLTCOUNTER WHERE PLTCOUNTERVALUE = -1");
  std::vector<std::string> lines = objectLines(menu, "WHERECOND1");
  std::string directory = lines.empty() ? std::string() : lines.front();
  char drive[2] = {};
  GetProfileString("PLTMENU", "drive", "?", drive, sizeof drive);
  if (!directory.empty() && drive[0] != '?' && drive[0] != '\0') {
    size_t colon = directory.find(':');
    for (size_t i = 0; colon != std::string::npos && i < colon; ++i) directory[i] = ' ';
    // With drive D, C:\RPT becomes D:\RPT.
    directory[0] = drive[0];
  }
  return makeDirectory(directory) ? directory : std::string();
}

// The report directory: the repository's, else RPFILES, else the menu form's program folder.
std::string reportDirectory(HWND menu, int16_t connection) {
  // makeDirectory trims its own copy of the path, so trailing blanks still have to be removed
  // here.
  std::string directory = repositoryDirectory(menu, connection);
  while (!directory.empty() && (directory.back() == ' ' || directory.back() == '\t')) directory.pop_back();
  if (directory.empty()) {
    char value[kTextSize] = {};
    _PLGETDOSENV("RPFILES", value);
    directory = value;
  }
  if (directory.empty()) {
    char program[kTextSize] = {};
    GetModuleFileName(static_cast<HINSTANCE>(GetWindowWord(menu, GWW_HINSTANCE)), program, sizeof program);
    directory = program;
    size_t slash = directory.rfind('\\');
    directory = slash == std::string::npos ? std::string() : directory.substr(0, slash);
  }
  // run() appends the file name directly, so the result has to end with a backslash whichever
  // source it came from.
  if (directory.empty() || directory.back() != '\\') directory += '\\';
  return directory;
}

// Builds the literal a report name is compared with: Bob's becomes 'bob''s'. The given name is
// lowered but the column is not, so under a case-sensitive comparison the stored name must be in
// lower case to match.
std::string quotedLower(const char* name) {
  std::string literal = "'";
  for (const char* p = name; *p != '\0'; ++p) {
    char c = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    literal += c == '\'' ? std::string("''") : std::string(1, c);
  }
  return literal + "'";
}

// Opens a work form as a popup of `owner`; 0 when it cannot be opened.
HWND openWorkForm(HWND owner, WORD zoomObject, WorkForm which) {
  return _PLWINPOPUP(owner, zoomObject, workFormFile(which).c_str());
}

// Loads the engine once per task. A set module means that all the entries were found, which is why
// it is stored last.
bool loadEngine(ReportEngine& e) {
  if (e.module != 0) return true;
  HMODULE module = LoadLibrary("PLTUTIL.DLL");
  // Win16 LoadLibrary reports failure as a value below 32, not just as 0.
  if (module < HMODULE(32)) return false;
  auto take = [module](WORD ordinal, auto* proc) {
    FARPROC found = GetProcAddress(module, MAKEINTRESOURCE(ordinal));
    *proc = reinterpret_cast<std::remove_reference_t<decltype(*proc)>>(reinterpret_cast<void (*)()>(found));
    return *proc != nullptr;
  };
  using namespace pltutil;
  bool all = take(kPrintPage, &e.printPage) && take(kDrawPage, &e.drawPage) &&
             take(kOpenScreenJob, &e.openScreenJob) && take(kCloseJob, &e.closeJob) && take(kNextPage, &e.nextPage) &&
             take(kPrintReport, &e.printReport) && take(kPrintFromCurrent, &e.printFromCurrent) &&
             take(kScreenJobMark, &e.screenJobMark) && take(kPageBefore, &e.pageBefore) &&
             take(kJobBlock, &e.jobBlock) && take(kFirstPage, &e.firstPage) && take(kBeforeJob, &e.beforeJob);
  if (!all) {
    FreeLibrary(module);
    // Entries taken before the failing one point into the freed library, so the whole struct is
    // reset.
    e = ReportEngine{};
    return false;
  }
  e.module = module;
  return true;
}

// The run up to the hand-over; 0 when it stops (the run is then ended).
WORD run(HWND form, const char* name, const char* prompts, WORD printType) {
  StoredReportState& s = storedReports();
  // The early exits below return 0 without tidying up; PLREPORT then calls endRun, so a new exit
  // needs no cleanup of its own.
  writeWorkForm(kMenuForm);
  _PLWINZOOM(0);
  HWND menu = openWorkForm(form, 11, kMenuForm);
  if (menu == 0) return 0;
  _PLWINHIDE(menu);
  MoveWindow(menu, 150, 63, 460, 400, FALSE);
  ShowWindow(menu, SW_HIDE);
  SetWindowText(menu, "QRYMENU");
  s.menu = menu;
  // The engine sends its data requests to this window, so QRYMENUPROC has to be in place before
  // the engine gets the handle.
  s.menuPrevious = LongToWndProc(SetWindowLong(menu, GWL_WNDPROC, WndProcToLong(QRYMENUPROC)));
  _PLCLEAR(menu, "LABEL");
  _PLADDLINE(menu, "LABEL", name);
  // The cursor has to stay on row 1: storeTitleInfo takes its row number from here, and the report
  // title further down is read from the current row.
  _PLSETCURPOS(menu, "LABEL", 1, 1);
  clearAndQuery(menu, s.connection, "REPTABLE",
                "SELECT PLTREPORTNAME,PLTREPORTID,PLTQUERYID FROM PLTREPORT WHERE PLTREPORTNAME = " + quotedLower(name));
  if (_PLGETNBROW(menu, "REPTABLE") < 1) {
    char message[kTextSize + 64];
    std::snprintf(message, sizeof message, "Report name '%s' does not exists in the database.", name);
    MessageBox(menu, message, "Error", MB_OK | MB_TASKMODAL);
    return 0;
  }
  long reportId = std::atol(objectText(menu, "REPTABLE", 1, 2).c_str());
  long queryId = std::atol(objectText(menu, "REPTABLE", 1, 3).c_str());
  clearAndQuery(menu, s.connection, "WHERECOND1",
                "SELECT PLTQUERYCONTEXT FROM PLTQUERY WHERE PLTQUERYID = " + std::to_string(queryId));
  std::vector<std::string> context = objectLines(menu, "WHERECOND1");
  storeTitleInfo(menu, context);
  auto statement = contextSection(context, "###[SQL]");
  // An unknown query id and a context without an SQL section both end here, without a message box.
  if (context.empty() || !statement) return 0;
  _PLCLEAR(menu, "SQLREQUEST");
  for (const std::string& line : *statement) _PLADDLINE(menu, "SQLREQUEST", line.c_str());
  clearAndQuery(menu, s.connection, "PROMPT",
                "SELECT PLTQUERYID,PLTTABLENAME,PLTCOLUMNNAME,PLTOPERATOR,PLTVALUE,PLTPOSITIONORDER,PLTCOLUMNTYPE,"
                "PLTPROMPTTITLE,PLTROWNUMBER FROM PLTPROMPT WHERE PLTQUERYID=" + std::to_string(queryId));
  int promptCount = _PLGETNBROW(menu, "PROMPT");
  _PLCLEAR(menu, "REPORTNAME");
  _PLSETCURTEXT(menu, "REPORTNAME", (s.base + ".QRS").c_str());
  if (!s.directoryRead) {
    s.directory = reportDirectory(menu, s.connection);
    s.directoryRead = true;
  }
  char file[16];
  // Report 42 reads R0000042.PRD; up to seven digits the name keeps to the DOS limit of eight
  // characters.
  std::snprintf(file, sizeof file, "R%07ld.PRD", reportId);
  std::string descriptionFile = s.directory + file;
  _PLSAVE(menu, "REPINFO", (s.base + ".QFD").c_str());
  // Passed text wins over asking. Without it, a report with prompts asks for them and one without
  // prompts runs its statement directly.
  if (prompts[0] != '\0') {
    if (!substitutePassedPrompts(prompts, promptCount)) {
      MessageBox(0, "Incorrect number of prompts passed", nullptr, MB_OK);
      return 0;
    }
    if (!runReportStatement()) return 0;
  } else if (promptCount > 0) {
    // The OK button has already run the statement when this returns true, so the other two
    // branches call runReportStatement and this one does not.
    if (!askPrompts(static_cast<int32_t>(queryId))) return 0;
  } else if (!runReportStatement()) {
    return 0;
  }
  writeWorkForm(kHiddenForm);
  s.hidden = openWorkForm(menu, 16, kHiddenForm);
  if (s.hidden != 0) {
    SetWindowText(s.hidden, "HIDSCRIP");
    ShowWindow(s.hidden, SW_HIDE);
  }
  char label[kTextSize] = {};
  _PLGETCURTEXT(menu, "LABEL", label);
  std::string title = std::string(label) + " report";
  ReportEngine& e = s.engine;
  e.beforeJob(1);
  std::string result = s.base + ".QRS";
  if (printType == 0) {
    s.jobMode = kJobPrinter;
    e.printReport(menu, s.hidden, descriptionFile.c_str(), 0, 0, result.c_str(), title.c_str(), 0, 1, 0, 32000, 1);
    HWND hidden = s.hidden;
    // The work files go as soon as printReport returns, so this relies on the engine having read
    // the result by then. The run is thus already ended when 1 is returned, and PLREPORT does not
    // end it again.
    endRun();
    if (hidden != 0 && IsWindow(hidden)) _PLCLOSE(hidden);
    return 1;
  }
  s.jobMode = kJobScreen;
  HGLOBAL job = e.openScreenJob(menu, s.hidden, descriptionFile.c_str(), 0, 0, result.c_str());
  if (job == 0) return 0;
  e.screenJobMark();
  e.nextPage(job, 0, 1);
  // The run stays open for the preview: the menu form and the work files are kept, and PLREPORT
  // refuses a new run while that form exists.
  return 1;
}

}  // namespace

StoredReportState& storedReports() { return task().storedReports.get<StoredReportState>(); }

std::string workFormFile(WorkForm form) { return storedReports().base + kWorkFormSuffix[form]; }

void writeWorkForm(WorkForm which) {
  switch (which) {
    case kMenuForm: return writeForm(which, kMenuObjects, "PlSave failed");
    case kHiddenForm: return writeForm(which, kHiddenObjects, "PlSave BPHID failed");
    case kPromptForm: return writeForm(which, kPromptObjects, "PlSave failed");
  }
}

void endRun() {
  StoredReportState& s = storedReports();
  // With an empty base the suffixes alone, such as ".QRS", would be deleted in the current
  // directory.
  if (!s.base.empty()) {
    for (const char* suffix : kWorkFileSuffix) DosDelete((s.base + suffix).c_str());
    // makeBaseName kept this empty file to hold the name, so it is given up after the work files
    // are gone.
    DosDelete((s.base + ".TMP").c_str());
  }
  // The menu form closes after the current message; the task can start its next run at once.
  if (s.menu != 0 && IsWindow(s.menu)) PostMessage(s.menu, WM_CLOSE, 0, 0);
  s.menu = 0;
}

bool runReportStatement() {
  StoredReportState& s = storedReports();
  _PLSQLREQUEST(s.menu, "XYZ", "SQLREQUEST");
  // substituteEntered does not look at the return value; the cancel flag is what carries the
  // failure to EXECPROC.
  if (_PLSQLERROR(s.menu, 0) != 0) {
    s.cancel = true;
    return false;
  }
  _PLSAVE(s.menu, "XYZ", (s.base + ".QRS").c_str());
  return true;
}

// Takes the first line that equals the marker as a whole. After it, the lines "SELECT 1", "", "$"
// give "SELECT 1" and an empty line. A marker with nothing after it gives an empty section, which
// is not nullopt.
std::optional<std::vector<std::string>> contextSection(const std::vector<std::string>& lines, const char* marker) {
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] != marker) continue;
    std::vector<std::string> section;
    for (size_t j = i + 1; j < lines.size() && (lines[j].empty() || lines[j][0] != '$'); ++j) section.push_back(lines[j]);
    return section;
  }
  return std::nullopt;
}

void storeTitleInfo(HWND menu, const std::vector<std::string>& context) {
  if (auto title = contextSection(context, "###[TITLEINFO]")) {
    std::string joined;
    // A break goes in once there is text, so blank lines at the start vanish while inner ones
    // stay: "", "A", "", "B" becomes "A", an empty line and "B".
    for (const std::string& line : *title) joined += (joined.empty() ? "" : "\n") + line;
    _PLSETTEXT(menu, "TEMP", joined.c_str(), _PLGETCURROW(menu, "LABEL"), 4);
  }
}

// Returns copies, so callers may clear or refill the object while going through the lines. Each
// line passes through objectText and is held to its buffer size.
std::vector<std::string> objectLines(HWND form, const char* object) {
  std::vector<std::string> lines;
  for (int row = 1, count = _PLGETNBROW(form, object); row <= count; ++row) lines.push_back(objectText(form, object, row, 1));
  // An edit box's text ends with a line break: no line follows it.
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

}  // namespace plt::forms::reports

using namespace plt;
using namespace plt::forms;
using namespace plt::forms::reports;

PLT_API WORD PLREPORT(HWND form, WORD connection, LPCSTR name, LPCSTR prompts, WORD printType) {
  PLT_ENTRY(0);
  StoredReportState& s = storedReports();
  // One run per task: a preview still open holds the menu form.
  if (s.menu != 0 && IsWindow(s.menu)) return 0;
  // The engine is loaded before a name is made, so a missing library leaves no temporary file. No
  // window of the run is open yet, so this exit does not call endRun.
  if (!loadEngine(s.engine) || !makeBaseName(&s.base)) return 0;
  s.callingForm = form;
  s.connection = static_cast<int16_t>(connection);
  s.cancel = false;
  s.menu = s.hidden = s.preview = 0;
  // Null texts are replaced by empty ones here because run() reads prompts[0] and builds strings
  // from name without a test.
  WORD result = run(form, name != nullptr ? name : "", prompts != nullptr ? prompts : "", printType);
  if (result == 0) endRun();
  return result;
}

namespace plt::forms {

namespace {

// Returning false tells that the call was some other builtin. The script's arguments are
// connection, report name, prompt text and print type; the calling form comes from the context.
bool runStoredReportBuiltin(BuiltinCall& call) {
  if (call.code != kBiPrintReport) return false;
  const BuiltinCall& a = call;
  call.result.number = PLREPORT(call.context.formWindow, static_cast<WORD>(a[0].number), a[1].text, a[2].text,
                                static_cast<WORD>(a[3].number));
  return true;
}

}  // namespace

// Initializing this constant is what registers the worker; no other code here calls for it.
const bool kWorkerRegistered = registerBuiltinWorker(BuiltinFamily::kStoredReport, runStoredReportBuiltin);

}  // namespace plt::forms
