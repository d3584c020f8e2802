// The debug log (see debug_log.h).
#include "model/debug_log.h"

#include <cstring>

#include "model/form_record.h"
#include "model/intl_format.h"
#include "model/running_form_hooks.h"
#include "model/shared_routines.h"
#include "model/task_state.h"
#include "win16.h"

namespace {

// Appends lines to a log file whose name and line formats are string resources of the host
// program. Each logged entry opens the file, moves to its end, writes and closes it again, so no
// handle is kept between calls. The task's debugLogStarted flag is the only state carried over,
// and it makes the header appear once.
constexpr UINT kLogFileString = 45;
constexpr UINT kLogHeaderString = 46;
constexpr UINT kLogUnknownString = 47;
constexpr UINT kLogSqlString = 49;

void hostString(UINT id, char* buffer, int size) {
  // The buffer starts as an empty text in case LoadString stores nothing.
  buffer[0] = '\0';
  LoadString(plt::task().host.instance, id, buffer, size);
}

void writeText(HFILE file, const char* text) { _lwrite(file, text, static_cast<UINT>(std::strlen(text))); }

// The last component of a DOS path.
const char* lastComponent(const char* path) {
  const char* last = path;
  for (const char* p = path; *p != '\0'; ++p) {
    // For "C:\APP\~F.FRM" the result points at "~F.FRM"; a path that ends in a separator gives an
    // empty text.
    if (*p == '\\' || *p == ':' || *p == '/') last = p + 1;
  }
  return last;
}

}  // namespace

WORD LOGUNKNOWNOBJECT(HWND formWindow, WORD type, LPCSTR text) {
  plt::TaskState& state = plt::task();
  if (state.run.editMode == 0 || state.run.runMode == 0) return 0;
  if (state.settings.debug == 0) return 1;
  char name[128];
  hostString(kLogFileString, name, sizeof name);
  char path[256];
  MODULEDIRFILE(formWindow, name, path);
  HFILE file = _lopen(path, WRITE);
  // Creating truncates an existing file, so it is tried only after opening has failed.
  if (file == HFILE_ERROR) file = _lcreat(path, 0);
  if (file == HFILE_ERROR) return 0;
  _llseek(file, 0, 2);

  char format[256];
  char line[1024];
  if (!state.debugLogStarted) {
    state.debugLogStarted = true;
    char date[16];
    char time[24];
    plt::scriptDateText(date);
    plt::scriptTimeText(time);
    hostString(kLogHeaderString, format, sizeof format);
    wsprintf(line, format, date, time);
    writeText(file, line);
  }
  if (type == kLogUnknownObject) {
    char formFile[128] = {};
    plt::runningFormFileName(formWindow, formFile, sizeof formFile);
    // The designer's test copy of a form carries a "~" name: name the edited file instead.
    if (lastComponent(formFile)[0] == '~' || formFile[0] == '\0') {
      std::strncpy(formFile, state.host.inFile, sizeof formFile - 1);
    }
    hostString(kLogUnknownString, format, sizeof format);
    wsprintf(line, format, text, formFile);
    writeText(file, line);
  } else if (type == kLogSqlText) {
    hostString(kLogSqlString, format, sizeof format);
    // The SQL text goes straight to the file and not through `line`, so it may be longer than that
    // buffer.
    writeText(file, format);
    writeText(file, text);
    writeText(file, "\r\n");
  }
  _lclose(file);
  return 1;
}
