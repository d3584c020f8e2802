// The form master: a form made a data-entry screen for one table through its panel 1, with
// immediate statements built from the values on display (FormRequest, FormUpdate, FormInsert,
// FormDelete) and wrapping moves (FormNext, FormPrior).
#include <cctype>
#include <cstring>

#include "data/sql_statements.h"
#include "forms/window/form_master.h"
#include "forms/panels/panels.h"
#include "model/pass_on_entry.h"
#include "model/task_state.h"
#include "plt_panel.h"
#include "script/builtins.h"
#include "win16.h"
#include "sql_type_codes.h"

namespace plt::forms::panels {

namespace {

// Builds SQL text from the values shown on a panel's lines, stores it as the panel's statement,
// fires the matching statement event and runs it on the panel's query connection. Selects fill the
// result table that the panel displays; inserts, updates, deletes and read-backs go through the
// work table. The key columns tie a displayed line to its database row, and the rowsPresent flag
// decides whether an update request changes rows or inserts one. Script commands work on panel 1,
// while the exported functions take a panel number.
constexpr WORD kFormMasterOptions = 0x72;

Panel* formPanelOf(HWND window, int number) { return FINDPANEL(window, number); }

// The literal for a column without a value; a bit column gets 0 instead of NULL.
std::string emptyLiteral(const Panel& panel, int column) { return panel.columns[column].type == sql_type::kBit ? "0" : "NULL"; }

// "select a ,b ... from t"
void selectList(const Panel& panel, data::StatementText* text) { data::BUILDPANELSELECT(panelShape(panel), text); }

void runInto(Panel& panel, int16_t destination) { runStatement(panel, panel.queryConnection, destination); }

// The select of FormRequest; `fallback` lets an empty key turn it into a query by example.
int32_t formSelect(Panel& panel, bool fallback) {
  SetFocus(panel.window);
  data::StatementText text;
  selectList(panel, &text);
  bool first = true;
  Panel* master = masterOf(panel);
  if (master != nullptr) {
    // A detail panel is bound to its master's values, so query by example is switched off. If a
    // linked master value is empty, the request ends with 0 before any rows are cleared.
    fallback = false;
    for (size_t k = 0; k < panel.masterLinks.size(); ++k) {
      std::string condition = PANELVALUECONDITION(*master, panel.masterLinks[k], 0, true);
      if (condition.empty()) return 0;
      data::appendCondition(&text, &first, panel.columns[panel.detailLinks[k]].name, condition);
    }
  }
  bool byExample = false;
  for (int key : panel.keys) {
    std::string condition = PANELVALUECONDITION(panel, key, 0, true);
    if (!condition.empty()) {
      data::appendCondition(&text, &first, panel.columns[key].name, condition);
    } else if (fallback) {
      // One empty key discards every condition collected so far. With keys a and b and only a
      // filled in, the select starts over from all filled columns, a among them; without fallback
      // b is just skipped and a alone selects.
      byExample = true;
      break;
    }
  }
  if (byExample) {
    text.clear();
    selectList(panel, &text);
    first = true;
  }
  // No condition has been added yet, because there are no filled keys or the select started over.
  // Each filled column then narrows the query, and with none filled the select has no condition at
  // all.
  if (first) {
    for (int j = 0; j < panel.tableColumns; ++j) {
      std::string condition = PANELVALUECONDITION(panel, j, 0, true);
      if (!condition.empty()) data::appendCondition(&text, &first, panel.columns[j].name, condition);
    }
  }
  setStatementText(panel, text.text());
  // Taken before the validation, after which the panel may no longer exist. The lookup by pid
  // shows whether this object is still the registered one before it is touched again.
  DWORD pid = panel.pid();
  PLPANELVALIDATE(pid, 3);
  if (panelOfPid(pid) != &panel) return 0;
  Panel* alive = &panel;
  // Set a second time, so the statement is the select whatever the validation left there.
  setStatementText(*alive, text.text());
  CLEARRESULTTABLE(*alive);
  FIREPANELEVENT(*alive, kGroupStatements, kEventQuery);
  runInto(*alive, alive->resultTable);
  alive->rowCount = resultRows(*alive);
  // Rows count from 1, and 0 stands for no row.
  alive->firstRow = alive->currentRow = alive->rowCount != 0 ? 1 : 0;
  alive->rowsPresent = alive->rowCount != 0;
  SHOWPANELROWS(*alive);
  return alive->rowCount;
}

// A condition that is a pattern ("like '%abc'", after any operator).
bool isPattern(const std::string& condition) {
  size_t start = condition.find_first_not_of(" =<>!");
  return start != std::string::npos && condition.compare(start, 5, "like ") == 0;
}

// The plain value of a column on line 0 for an INSERT, without its operator; a value typed as a
// pattern ("*abc") is no value and goes in as the empty literal.
std::string insertValue(const Panel& panel, int column) {
  if (isPattern(PANELVALUECONDITION(panel, column, 0, true))) return emptyLiteral(panel, column);
  std::string condition = PANELVALUECONDITION(panel, column, 0, false);
  // Strips the leading operator and blanks: "= 'abc'" becomes "'abc'". If nothing else is left,
  // the column goes in as its empty literal.
  size_t start = condition.find_first_not_of(" =<>!");
  if (start == std::string::npos) return emptyLiteral(panel, column);
  return condition.substr(start);
}

// Reads line c back by its keys into the result row; the work table's row count, 0 without keys.
int readLineBack(Panel& panel, int line) {
  data::StatementText text;
  selectList(panel, &text);
  for (int j = 0; j < panel.tableColumns; ++j) {
    // A column may have fewer bindings than the panel has lines, so the index is checked first.
    if (line < static_cast<int>(panel.columns[j].bindings.size())) {
      PanelBinding& binding = panel.columns[j].bindings[line];
      binding.flags = static_cast<WORD>((binding.flags & ~kBindingEdited) | 1);
    }
  }
  bool first = true;
  for (int key : panel.keys) {
    std::string condition = PANELVALUECONDITION(panel, key, line, false);
    if (!condition.empty()) data::appendCondition(&text, &first, panel.columns[key].name, condition);
  }
  // Without a key condition the select would read arbitrary rows, so it is not run and the answer
  // is 0, the same as for a row not found.
  if (first) return 0;
  setStatementText(panel, text.text());
  runInto(panel, panel.workTable);
  WORD rows = workRows(panel);
  if (rows == 0) return 0;
  for (int j = 1; j <= panel.tableColumns; ++j) setResultCell(panel, panel.firstRow + line, j, workCell(panel, 1, j));
  return rows;
}

// Without key columns nothing is inserted; the panel is cleared and the answer is 0. In the other
// cases it is 1, even when the insert event answers 0 and so stops the statement.
int insertRow(Panel& panel, bool requestAfter) {
  if (panel.keys.empty()) {
    PLPANELCLEAR(panel.pid());
    return 0;
  }
  data::StatementText text;
  text.append("insert into " + panel.table + " (");
  std::string names, values;
  for (int j = 0; j < panel.tableColumns; ++j) {
    // Names and values grow in the same loop, so each value stands at its column's position, as in
    // "(a ,b) values ('x' ,NULL)".
    names += (j > 0 ? " ," : "") + panel.columns[j].name;
    values += (j > 0 ? " ," : "") + insertValue(panel, j);
  }
  text.append(names);
  text.append(")");
  text.append(" values (");
  text.append(values);
  text.append(")");
  setStatementText(panel, text.text());
  if (FIREPANELEVENT(panel, kGroupStatements, kEventInsert) == 0) return 1;
  runInto(panel, panel.workTable);
  // Selects the new row back by its keys, only after an insert without error and without the
  // switch to query by example.
  if (requestAfter && sqlErrorCode() == 0) formSelect(panel, false);
  return 1;
}

int updateRows(Panel& panel) {
  if (panel.keys.empty()) return 0;
  char saved = task().fieldSeparator;
  // Changed for the whole loop and put back after it. The loop leaves lines early with continue,
  // never with return, so the restore is always reached.
  task().fieldSeparator = '\t';
  std::string table = objectNameById(panel.window, panel.resultTable);
  for (int line = 0; line < panel.lines; ++line) {
    data::StatementText text;
    text.append("update " + panel.table + " set ");
    for (int j = 0; j < panel.tableColumns; ++j) {
      std::string value = PANELVALUECONDITION(panel, j, line, false);
      if (value.empty()) value = "= " + emptyLiteral(panel, j);
      text.append((j == 0 ? " " : ",") + panel.columns[j].name + " " + value);
    }
    int row = panel.firstRow + line;
    bool first = true;
    for (int key : panel.keys) {
      if (resultCell(panel, row, key + 1).empty()) continue;
      // The new values come from the displayed line, but the condition points at the key cell of
      // the result table, so a key edited on screen still finds its old row. Row 3 with the first
      // column as key gives "~T(3,1)~" for a table T, in quotes unless the column is numeric.
      std::string reference = "~" + table + "(" + std::to_string(row) + "," + std::to_string(key + 1) + ")~";
      bool numeric = data::panelColumnType(panel.serverType, panel.columns[key].type) == data::PanelColumnType::kNumeric;
      data::appendCondition(&text, &first, panel.columns[key].name, "= " + (numeric ? reference : "'" + reference + "'"));
    }
    // Lines whose key cells are all empty, such as blank lines after the last row, are skipped; an
    // update without a condition would change the whole table.
    if (first) continue;
    setStatementText(panel, text.text());
    if (FIREPANELEVENT(panel, kGroupStatements, kEventUpdate) == 0) continue;
    runInto(panel, panel.workTable);
    // Shows the row as the database now holds it.
    if (sqlErrorCode() == 0) readLineBack(panel, line);
  }
  task().fieldSeparator = saved;
  SHOWPANELROWS(panel);
  return 1;
}

// Emptying the statement first means that a caller which returns early does not leave the previous
// statement behind.
void prepareStatement(Panel& panel) {
  SetFocus(panel.window);
  setStatementText(panel, "");
}

}  // namespace

int32_t formMasterRequest(HWND window, int number, bool fallback) {
  Panel* panel = formPanelOf(window, number);
  return panel != nullptr ? formSelect(*panel, fallback) : 0;
}

int32_t formMasterMove(HWND window, int number, int sign) {
  Panel* panel = formPanelOf(window, number);
  if (panel == nullptr) return 0;
  SetFocus(window);
  // Moves by a full page: with 10 lines, sign -1 moves by -10.
  PANELMOVEWRAP(*panel, sign * panel->lines);
  SHOWPANELROWS(*panel);
  return 1;
}

int32_t formMasterClear(HWND window, int number) {
  Panel* panel = formPanelOf(window, number);
  return panel != nullptr ? PLPANELCLEAR(panel->pid()) : 0;
}

int32_t formMasterUpdate(HWND window, int number) {
  Panel* panel = formPanelOf(window, number);
  if (panel == nullptr) return 0;
  prepareStatement(*panel);
  // Whether rows are present decides the statement: after a select that found none, the values on
  // display are inserted as a new row.
  return panel->rowsPresent ? updateRows(*panel) : insertRow(*panel, true);
}

int32_t formMasterInsert(HWND window, int number) {
  Panel* panel = formPanelOf(window, number);
  if (panel == nullptr) return 0;
  SetFocus(window);
  // Drops the rows shown so far. Unlike the insert made through formMasterUpdate, this one does
  // not select the new row back.
  CLEARRESULTTABLE(*panel);
  return insertRow(*panel, false);
}

int32_t formMasterDelete(HWND window, int number) {
  Panel* panel = formPanelOf(window, number);
  if (panel == nullptr) return 0;
  prepareStatement(*panel);
  if (!panel->rowsPresent || panel->firstRow == 0 || panel->keys.empty()) return 0;
  data::StatementText text;
  text.append("delete from " + panel->table + " ");
  bool first = true;
  for (int key : panel->keys) {
    std::string condition = PANELVALUECONDITION(*panel, key, 0, false);
    if (!condition.empty()) data::appendCondition(&text, &first, panel->columns[key].name, condition);
  }
  // With every key value empty the statement would delete the whole table, so it is not run.
  if (first) return 0;
  setStatementText(*panel, text.text());
  if (FIREPANELEVENT(*panel, kGroupStatements, kEventDelete) == 0) {
    SHOWPANELROWS(*panel);
    return 0;
  }
  runInto(*panel, panel->workTable);
  // The row is looked up again by its keys. If it is still found, the delete did not take effect
  // and the result rows are kept.
  if (sqlErrorCode() != 0 || readLineBack(*panel, 0) != 0) {
    SHOWPANELROWS(*panel);
    return 0;
  }
  WORD row = panel->firstRow;
  deleteResultRow(*panel, row);
  // Deleting row 3 of 5 leaves firstRow at 3, where the old row 4 now stands. Deleting row 5 of 5
  // moves back to row 4. Deleting the only row leaves no rows, so the panel is cleared and the
  // next update inserts.
  if (row != panel->rowCount) {
    --panel->rowCount;
  } else {
    --panel->firstRow;
    --panel->currentRow;
    if (--panel->rowCount == 0) panel->rowsPresent = false;
  }
  if (panel->rowCount != 0) {
    PANELSEEKROW(*panel, panel->firstRow);
    SHOWPANELROWS(*panel);
  } else {
    PLPANELCLEAR(panel->pid());
  }
  return 1;
}

void formMasterCommand(HWND window, WORD code, const char* text1, const char* text2) {
  using namespace script;
  switch (code) {
    case kCmdSqlAccess: {
      int32_t pid = PLPANELACCESS(window, 1, "", 1, text1, text2);
      if (pid != 0) PLPANELOPTIONS(static_cast<DWORD>(pid), kFormMasterOptions);
      return;
    }
    case kCmdFormRequest: formMasterRequest(window, 1, true); return;
    case kCmdFormNext: formMasterMove(window, 1, 1); return;
    case kCmdFormPrior: formMasterMove(window, 1, -1); return;
    // The panel id packs the panel number into the low word and the window handle into the high
    // word.
    case kCmdFormFirst: PLPANELFIRST(MAKELONG(1, static_cast<WORD>(window))); return;
    case kCmdFormLast: PLPANELLAST(MAKELONG(1, static_cast<WORD>(window))); return;
    case kCmdFormClear: formMasterClear(window, 1); return;
    default: break;
  }
  // FormUpdate, FormInsert, FormDelete: "n /B" or "n /A" runs the second text on connection n
  // before or after the form's statement.
  auto trimmed = [](const char* text) {
    std::string s = text != nullptr ? text : "";
    size_t start = s.find_first_not_of(' ');
    return start == std::string::npos ? std::string() : s.substr(start);
  };
  std::string first = trimmed(text1), second = trimmed(text2);
  int connection = 0;
  char timing = 0;
  // Only a single digit from 1 to 9 counts as a connection: "3 /b" gives connection 3 and timing
  // B, while "12 /B" fails because a 2 stands where the slash should be. When the form does not
  // match, the second text is not run but the form's own statement still is.
  if (!first.empty() && !second.empty() && first[0] >= '1' && first[0] <= '9') {
    size_t i = first.find_first_not_of(' ', 1);
    if (i != std::string::npos && first[i] == '/' && i + 1 < first.size()) {
      char t = static_cast<char>(toupper(static_cast<unsigned char>(first[i + 1])));
      if (t == 'B' || t == 'A') {
        connection = first[0] - '0';
        timing = t;
      }
    }
  }
  auto extra = [&] { data::SQLQUERY(window, connection, "", second.c_str(), 0); };
  if (timing == 'B') extra();
  if (code == kCmdFormUpdate) formMasterUpdate(window, 1);
  if (code == kCmdFormInsert) formMasterInsert(window, 1);
  if (code == kCmdFormDelete) formMasterDelete(window, 1);
  if (timing == 'A') extra();
}

}  // namespace plt::forms::panels

using plt::passOn;

PLT_API LONG PLFORMMNEXT(HWND formWindow, int16_t panel) { return passOn<LONG>(plt::forms::panels::formMasterMove, formWindow, panel, 1); }
PLT_API LONG PLFORMMPRIOR(HWND formWindow, int16_t panel) { return passOn<LONG>(plt::forms::panels::formMasterMove, formWindow, panel, -1); }
PLT_API LONG PLFORMMCLEAR(HWND formWindow, int16_t panel) { return passOn<LONG>(plt::forms::panels::formMasterClear, formWindow, panel); }
PLT_API LONG PLFORMMUPDATE(HWND formWindow, int16_t panel) { return passOn<LONG>(plt::forms::panels::formMasterUpdate, formWindow, panel); }
PLT_API LONG PLFORMMINSERT(HWND formWindow, int16_t panel) { return passOn<LONG>(plt::forms::panels::formMasterInsert, formWindow, panel); }
PLT_API LONG PLFORMMDELETE(HWND formWindow, int16_t panel) { return passOn<LONG>(plt::forms::panels::formMasterDelete, formWindow, panel); }
// The row count of the select (the task's SQL error is asked as the select ends).
PLT_API LONG PLFORMMREQUEST(HWND formWindow, int16_t panel) {
  PLT_ENTRY(0);
  int32_t rows = plt::forms::panels::formMasterRequest(formWindow, panel, true);
  plt::forms::panels::sqlErrorCode();
  return rows;
}
