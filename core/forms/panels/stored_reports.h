// Stored reports: reports kept in the SQL repository's tables (PLTREPORT, PLTQUERY, PLTPROMPT,
// PLTCOUNTER), run with PLREPORT through generated work forms, their prompts filled from the
// script's text or asked in a prompt form, and handed to the report engine PLTUTIL, which prints
// them or shows them page by page in the preview window. The exports (PLREPORT, QRYMENUPROC,
// SCRNVIEWPROC, EXECPROC) are declared in plt_sql.h.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "pltutil.h"
#include "win16.h"

namespace plt::forms::reports {

// The report engine's entries, taken by ordinal when a task's first run loads it.
struct ReportEngine {
  HMODULE module = 0;
  PUPRINTPAGEPROC printPage = nullptr;
  PUDRAWPAGEPROC drawPage = nullptr;
  PUOPENSCREENJOBPROC openScreenJob = nullptr;
  PUCLOSEJOBPROC closeJob = nullptr;
  PUNEXTPAGEPROC nextPage = nullptr;
  PUPRINTREPORTPROC printReport = nullptr;
  PUPRINTFROMCURRENTPROC printFromCurrent = nullptr;
  PUSCREENJOBMARKPROC screenJobMark = nullptr;
  PUPAGEBEFOREPROC pageBefore = nullptr;
  PUJOBBLOCKPROC jobBlock = nullptr;
  PUFIRSTPAGEPROC firstPage = nullptr;
  PUBEFOREJOBPROC beforeJob = nullptr;
};

enum JobMode { kJobScreen = 1, kJobPrinter = 2 };
enum PromptKind { kPromptChar = 0, kPromptDate = 1, kPromptNumeric = 2 };
// The kind of a prompt row's type text ("CHAR", "DATE", "NUMERIC"); -1 for any other.
int promptKind(const std::string& type);

// One per task.
struct StoredReportState {
  ReportEngine engine;
  HWND callingForm = 0;
  HWND menu = 0;
  HWND hidden = 0;
  int16_t connection = 0;
  bool cancel = false;
  int jobMode = kJobScreen;
  WNDPROC menuPrevious = nullptr;
  WNDPROC promptPrevious = nullptr;
  std::string directory;  // the report directory, read once per task
  bool directoryRead = false;
  std::string base;       // the work files' path without extension, made for each run
  bool promptLoop = false;
  bool promptAccepted = false;
  HWND promptForm = 0;
  int promptCounts[3] = {};
  HWND preview = 0;
  bool pageShown = false;
  int16_t scale = 0;
  HGLOBAL page = 0;
};

StoredReportState& storedReports();

// The work forms of a run, written beside the work files: the menu form, the hidden form and
// the prompt form.
enum WorkForm { kMenuForm, kHiddenForm, kPromptForm };
std::string workFormFile(WorkForm form);
// Generates the work form and writes it to its file (a message box tells of a failed write).
void writeWorkForm(WorkForm form);

// Ends the run: the work forms and files are removed and the menu form is closed.
void endRun();
// Runs the statement held in the menu form's SQLREQUEST into XYZ on connection 1 and saves the
// rows as the result file; false (the cancel flag set) on an SQL error.
bool runReportStatement();

// The lines of a query context's section after the marker line, up to a line beginning with
// "$"; nullopt when no line equals the marker.
std::optional<std::vector<std::string>> contextSection(const std::vector<std::string>& lines, const char* marker);
// The title section of a query context, its lines joined by LF, into the menu form's TEMP at
// LABEL's current row, column 4.
void storeTitleInfo(HWND menu, const std::vector<std::string>& context);
// An object's text at a row and column (256 bytes at most), and a query into a cleared object.
std::string objectText(HWND form, const char* object, int row, int column);
void clearAndQuery(HWND form, int16_t connection, const char* object, const std::string& statement);
// The lines of an object of the form (an edit box's lines, a table's rows' first cells).
std::vector<std::string> objectLines(HWND form, const char* object);

// A statement line with its placeholders ("?" and digits, no digits read as 0) filled: `value`
// answers the text that replaces placeholder n (told whether it stands inside single quotes),
// or nullopt to drop it.
std::string fillPlaceholders(const std::string& line,
                             const std::function<std::optional<std::string>(int n, bool quoted)>& value);
// A value as it goes into a statement: its single quotes doubled; outside quotes, a value that
// is no number is put between single quotes.
std::string sqlLiteral(const std::string& value, bool quoted);
// Fills the menu form's SQLREQUEST with the ";"-separated values (the whole text for a report of
// one prompt) and gives them to the PROMPT rows by position order; false when their number is not
// the prompt count.
bool substitutePassedPrompts(const char* prompts, int promptCount);
// Shows the prompt form and runs its loop; true when the user accepted and the statement ran.
bool askPrompts(int32_t queryId);

// The engine's data requests (message 1115 to the menu window).
void answerQueryRequest(HGLOBAL block);
void answerPromptRequest(HGLOBAL block, int32_t number);

}  // namespace plt::forms::reports
