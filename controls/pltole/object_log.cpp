// PLTOLE's object names and error log (see object_log.h).
#include "object_log.h"

#include "win16.h"

namespace pltole {

namespace {

// Draws object names from one running counter and adds text to the log, opening and closing the
// file on each call.
constexpr const char* kPrefix = "OLE";
constexpr const char* kLogName = "pltole.err";
int g_counter = 999;

}  // namespace

std::string NEXTOBJECTNAME() {
  ++g_counter;
  char name[32];
  wsprintf(name, "%s[%d]", kPrefix, g_counter);
  return name;
}

void restartObjectNames() { g_counter = 1000; }

std::string errorLine(int method, int status) {
  char line[64];
  wsprintf(line, "Method:  %d, Error: %d\r\n", method, status);
  return line;
}

void appendToErrorLog(const std::string& text) {
  OFSTRUCT of{};
  HFILE file = OpenFile(kLogName, &of, OF_WRITE);
  // OF_CREATE empties a file that exists, so it is tried only after the plain open has failed.
  if (file == HFILE_ERROR) file = OpenFile(kLogName, &of, OF_CREATE | OF_WRITE);
  if (file == HFILE_ERROR) return;
  // Origin 2 is the end of the file, so earlier entries are kept.
  _llseek(file, 0, 2);
  _lwrite(file, text.data(), static_cast<UINT>(text.size()));
  _lclose(file);
}

}  // namespace pltole
