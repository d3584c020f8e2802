// SQLPrint and PrintTable: a query's rows or an object's contents printed by the report writer,
// under the report description the script names or under the default report laid out from one
// line of column titles.
#include <string>

#include "data/sql_connections.h"
#include "data/sql_requests.h"
#include "data/sql_statements.h"
#include "data/object_texts.h"
#include "model/content_files.h"
#include "model/form_record.h"
#include "model/object_data.h"
#include "model/table_cells.h"
#include "model/task_state.h"
#include "pltsql.h"
#include "plreport.h"
#include "win16.h"

namespace plt::data {

namespace {

constexpr int16_t kDefaultCount = 32000;

int16_t pageCount(int32_t count) { return count < 1 || count > kDefaultCount ? kDefaultCount : static_cast<int16_t>(count); }

// One column headed by 30 blanks, and the ten columns A to J of a data file.
std::string blankTitles() { return std::string(30, ' ') + "\r\n"; }
std::string letterTitles() {
  std::string titles;
  for (char letter = 'A'; letter <= 'J'; ++letter) {
    titles += letter;
    titles += std::string(9, ' ');
    titles += letter < 'J' ? "\t" : "\r\n";
  }
  return titles;
}

// Prints the data under the description (when one was read) or under the titles line.
int32_t printWith(HWND formWindow, HGLOBAL data, HGLOBAL description, const std::string& titles, int32_t count) {
  RP_SETENVIRONMENT(task().fieldSeparator);
  if (description != 0) return RP_PRINTREPORT(formWindow, data, description, pageCount(count), 1);
  if (titles.empty()) return 0;
  HGLOBAL line = NEWTEXTHANDLE(titles.c_str());
  if (line == 0) return 0;
  int32_t result = RP_PRINTREPORT(formWindow, data, line, pageCount(count), 0);
  GlobalFree(line);
  return result;
}

HGLOBAL descriptionOf(const char* report) { return report[0] != '\0' ? _READTEXTFILE(report) : 0; }

}  // namespace

int32_t SQLPRINTREPORT(HWND formWindow, int32_t value, const char* argument, const char* report, int32_t count) {
  SqlTarget target;
  if (!sqlTarget(value, &target)) return 0;
  HGLOBAL block = sqlRequestFromArgument(formWindow, argument, target.window);
  if (block == 0) return 0;
  LRESULT answer = SendMessage(target.window, SQLM_QUERY, target.cursor, MAKELONG(block, kPrintRowLimit));
  freeSqlBlock(block);
  auto rows = static_cast<HGLOBAL>(LOWORD(answer));
  auto titles = static_cast<HGLOBAL>(HIWORD(answer));
  int32_t result = 0;
  if (rows != 0) {
    HGLOBAL description = descriptionOf(report);
    std::string titleLine;
    if (titles != 0) titleLine = blockText(titles);
    result = printWith(formWindow, rows, description, titleLine, count);
    if (description != 0) GlobalFree(description);
    GlobalFree(rows);
  }
  if (titles != 0) GlobalFree(titles);
  return result;
}

int32_t PRINTTABLEREPORT(HWND formWindow, const char* source, const char* report, int32_t count) {
  HGLOBAL record = formOfWindow(formWindow);
  int index = findNamedObject(formWindow, source);
  HGLOBAL data = 0;
  std::string titles;
  if (index >= 0) {
    data = GETOBJECTDATATEXT(record, index, 0);
    WORD kind;
    {
      FormView form(record);
      kind = form.object(index).kind();
    }
    if (kind == kKindTable) {
      HGLOBAL text = TABLETITLESTEXT(record, index);
      titles = blockText(text);
      if (text != 0) GlobalFree(text);
    } else {
      titles = blankTitles();
    }
  } else if (!isObjectIdPointer(source) && source[0] != '\0') {
    data = _READTEXTFILE(source);
    titles = letterTitles();
  }
  if (data == 0) return 0;
  HGLOBAL description = descriptionOf(report);
  int32_t result = printWith(formWindow, data, description, titles, count);
  if (description != 0) GlobalFree(description);
  GlobalFree(data);
  return result;
}

}  // namespace plt::data
