// The reading half of a panel: query-by-example mode, building and running the query into the
// result table, showing a page of rows in the bound objects, clearing, and the moves over the rows.
#include "forms/objects/field_checking.h"
#include "forms/panels/panels.h"
#include "model/form_record.h"
#include "model/table_cells.h"
#include "model/task_state.h"
#include "win16.h"

namespace plt::forms::panels {

namespace {

// Builds a panel's query, runs it into the result table and shows a page of its rows in the bound
// objects. PLPANELPREPAREQUERY writes the select into the statement object, and PLPANELEXECQUERY
// runs whatever text stands there, so the first must come before the second. Moves only change
// firstRow and currentRow; SHOWPANELROWS then maps display lines to result rows through lineMap,
// fills the objects and refreshes the details, which take the same path in turn. The status bits
// tell the steps apart: query mode, displaying and already clear.
void focusForm(const Panel& panel) { SetFocus(panel.window); }

// The link conditions of a detail (BUILDPANELWHERE step 1); false when the master shows no value.
bool appendLinkConditions(const Panel& panel, data::StatementText* text, bool* first) {
  Panel* master = masterOf(panel);
  if (master == nullptr || panel.lookupMode >= 1) return true;
  for (size_t k = 0; k < panel.masterLinks.size(); ++k) {
    const PanelColumn& masterColumn = master->columns[panel.masterLinks[k]];
    const std::string& detailName = panel.columns[panel.detailLinks[k]].name;
    // A master column shown on several lines becomes an "in" list. The first character of each
    // condition is overwritten by a blank or a comma, so "=3" and "=7" give "in ( 3,7)"; a
    // condition must therefore start with a one-character operator. Lines without a value are
    // skipped.
    if (masterColumn.bindings.size() > 1) {
      bool any = false;
      for (size_t line = 0; line < masterColumn.bindings.size(); ++line) {
        std::string condition = PANELVALUECONDITION(*master, panel.masterLinks[k], static_cast<int>(line), false);
        if (condition.empty()) continue;
        condition[0] = any ? ',' : ' ';
        text->append(any ? condition : (*first ? " where " : " and ") + detailName + " in (" + condition);
        *first = false;
        any = true;
      }
      if (!any) return false;
      text->append(")");
    } else {
      std::string condition = PANELVALUECONDITION(*master, panel.masterLinks[k], 0, false);
      if (condition.empty()) return false;
      data::appendCondition(text, first, detailName, condition);
    }
  }
  return true;
}

bool BUILDPANELWHERE(const Panel& panel, data::StatementText* text) {
  bool first = true;
  if (!appendLinkConditions(panel, text, &first)) return false;
  if (!panel.where.empty()) {
    text->append(first ? " where " : " and ");
    text->append(panel.where);
    first = false;
  }
  // In query mode the texts typed on the first line become further conditions. They are read from
  // the bound objects, so this must happen before PLPANELEXECQUERY clears the display.
  if ((panel.status & kStatusQuery) != 0) {
    for (int j = 0; j < panel.tableColumns; ++j) {
      std::string condition = PANELVALUECONDITION(panel, j, 0, true);
      if (!condition.empty()) data::appendCondition(text, &first, panel.columns[j].name, condition);
    }
  }
  return true;
}

// Rows count from 1, and position 0 stands for an empty result.
void setRowsFromCount(Panel& panel) {
  WORD start = panel.rowCount != 0 ? 1 : 0;
  panel.firstRow = panel.currentRow = start;
  panel.rowsPresent = start != 0;
}

void applyChecking(Panel& panel, bool on) {
  for (const PanelColumn& column : panel.columns) {
    for (const PanelBinding& binding : column.bindings) {
      SETCHECKING(panel.window, objectIdPointer(binding.id), on ? 1 : 0, 0);
    }
  }
}

// Shows the rows after a move: the common tail of every move export.
int32_t moveAndShow(DWORD pid, void (*move)(Panel&, int32_t), int32_t argument, bool lines, int sign) {
  // With `lines` set the argument is ignored and the distance is one page in the direction of
  // `sign`: 10 lines and -1 move by -10.
  Panel* panel = panelOfPid(pid);
  if (panel == nullptr) return 0;
  panel->lastError = 0;
  focusForm(*panel);
  move(*panel, lines ? sign * panel->lines : argument);
  SHOWPANELROWS(*panel);
  return 1;
}

}  // namespace

void SETQUERYMODE(Panel& panel, bool on) {
  if (on) {
    panel.status |= kStatusQuery;
  } else {
    panel.status &= static_cast<WORD>(~kStatusQuery);
  }
  // Input checking is off exactly while query mode is on. The details follow their master into and
  // out of the mode; the recursion ends because PLPANELLINK refuses cycles.
  applyChecking(panel, !on);
  for (DWORD detail : panel.details) {
    if (Panel* d = panelOfPid(detail)) SETQUERYMODE(*d, on);
  }
}

// Normally the lines take consecutive rows: with firstRow 9, 10 rows and 4 lines the map is 9, 10,
// kNoRowLine + 2, kNoRowLine + 3. Under a master of several lines, each line instead takes the
// detail row that matches the master row on the same line. Values from kNoRowLine up mean that the
// line has no row.
void BUILDLINEMAP(Panel& panel) {
  WORD first = panel.firstRow == 0 ? 1 : panel.firstRow;
  Panel* master = masterOf(panel);
  bool aligned = panel.rowCount != 0 && master != nullptr && master->lines > 1;
  int resultIndex = objectIndexById(panel.window, panel.resultTable);
  for (int i = 0; i < panel.lines; ++i) {
    auto none = static_cast<WORD>(kNoRowLine + i);
    if (!aligned) {
      DWORD row = static_cast<DWORD>(first) + i;
      panel.lineMap[i] = row > panel.rowCount ? none : static_cast<WORD>(row);
      continue;
    }
    panel.lineMap[i] = none;
    if (i >= master->lines || i >= static_cast<int>(master->lineMap.size())) continue;
    WORD masterRow = master->lineMap[i];
    if (masterRow >= kNoRowLine || masterRow > master->rowCount) continue;
    std::string texts;
    std::vector<WORD> columns;
    // The search texts are packed one after the other, each ended by a NUL, beside a parallel list
    // of 1-based column numbers.
    for (size_t k = 0; k < panel.masterLinks.size(); ++k) {
      texts += shownResultCell(*master, masterRow, panel.masterLinks[k] + 1);
      texts.push_back('\0');
      columns.push_back(static_cast<WORD>(panel.detailLinks[k] + 1));
    }
    int row = TABLEFINDROW(panel.window, resultIndex, static_cast<int>(columns.size()), texts.c_str(), columns.data());
    if (row > 0) panel.lineMap[i] = static_cast<WORD>(row);
  }
}

void SHOWPANELROWS(Panel& panel) {
  // Each text set raises the box's change script: a panel it releases stays in memory meanwhile.
  PanelEventScope scope;
  if (panel.lookupMode == 2) {
    panel.rowCount = resultRows(panel);
    setRowsFromCount(panel);
  }
  // The separator belongs to the whole task, so it stays a TAB through the details and sublinks
  // too and is put back at the end. An early return in between would leave it changed.
  char savedSeparator = task().fieldSeparator;
  task().fieldSeparator = '\t';
  panel.status |= kStatusDisplaying;
  BUILDLINEMAP(panel);
  for (int j = 0; j < panel.tableColumns; ++j) {
    const PanelColumn& column = panel.columns[j];
    for (size_t i = 0; i < column.bindings.size(); ++i) {
      // Binding i of a column stands on display line i. A line without a row gets an empty text,
      // which removes what the previous page showed there.
      WORD row = panel.lineMap[i];
      std::string text = row < kNoRowLine ? shownResultCell(panel, row, j + 1) : std::string();
      showInBinding(panel, column.bindings[i], text);
    }
  }
  panel.status &= static_cast<WORD>(~kStatusDisplaying);
  // The details come after the bound objects are filled, since their link conditions read the
  // master's values from those objects.
  REFRESHDETAILS(panel);
  if (panel.details.empty()) EVALUATEFIELDS(panel.window, nullptr);
  RUNSUBLINKS(panel);
  task().fieldSeparator = savedSeparator;
}

void CLEARRESULTTABLE(Panel& panel) {
  clearTableObject(panel.window, panel.resultTable);
  panel.rowCount = panel.firstRow = panel.currentRow = 0;
  panel.rowsPresent = false;
  for (int i = 0; i < panel.lines; ++i) panel.lineMap[i] = static_cast<WORD>(kNoRowLine + i);
}

int32_t CLEARPANELDISPLAY(Panel& panel, int action) {
  if (panel.validateAction == -1 && panel.savingMode() == kSaveNever) action = 3;
  // Clearing a panel that is already clear succeeds without writing changes or firing events.
  if ((panel.status & kStatusClear) != 0) return 1;
  PanelEventScope scope;
  // Changes are written before the clear event, so a script that cancels the clear does not hold
  // them back.
  WRITEPANELCHANGES(panel, action, false);
  if (FIREPANELEVENT(panel, kGroupStatements, kEventClear) == 0) return 0;
  panel.status |= kStatusDisplaying;
  for (PanelColumn& column : panel.columns) {
    for (PanelBinding& binding : column.bindings) {
      binding.flags = 0;
      clearBinding(panel, binding);
    }
  }
  // A lookup panel keeps its table, because its rows are loaded once and must outlast the clearing
  // of the display.
  if (panel.lookupMode < 1) CLEARRESULTTABLE(panel);
  for (const Sublink& sublink : panel.sublinks) {
    int index = objectIndexById(panel.window, static_cast<int16_t>(sublink.target));
    if (index >= 0) _SETDATA(panel.window, static_cast<int16_t>(index), 0, 1, 0);
  }
  panel.status &= static_cast<WORD>(~kStatusDisplaying);
  panel.status |= kStatusClear;
  FIREPANELEVENT(panel, kGroupStatements, kEventAfterClear);
  return 1;
}

int32_t RUNPANELQUERY(Panel& panel) {
  int32_t error = runStatement(panel, panel.queryConnection, panel.resultTable);
  if (error != 0 && panel.lastError == 0) panel.lastError = static_cast<DWORD>(error);
  // PLPANELFIRST resets lastError, so the query's error is carried across the display. The
  // returned count alone does not tell a failed query from an empty one.
  DWORD kept = panel.lastError;
  panel.rowCount = resultRows(panel);
  setRowsFromCount(panel);
  PLPANELFIRST(panel.pid());
  panel.lastError = kept;
  return panel.rowCount;
}

int32_t PLPANELENTERQUERY(DWORD pid) {
  Panel* panel = panelOfPid(pid);
  if (panel == nullptr) return 0;
  panel->lastError = 0;
  if ((panel->status & kStatusQuery) != 0) {
    PLPANELVALIDATE(pid, 3);
    PLPANELCLEAR(pid);
  } else {
    // The panel is cleared while still in normal mode; only then does the mode change.
    PLPANELCLEAR(pid);
    SETQUERYMODE(*panel, true);
  }
  return 1;
}

int32_t PLPANELPREPAREQUERY(DWORD pid) {
  Panel* panel = panelOfPid(pid);
  if (panel == nullptr) return 0;
  panel->lastError = 0;
  focusForm(*panel);
  data::StatementText text;
  // When the master shows no value this returns before the statement object is touched, so the
  // partly built text is dropped.
  if (!data::BUILDPANELSELECT(panelShape(*panel), &text) || !BUILDPANELWHERE(*panel, &text)) return 0;
  if (!panel->orderBy.empty()) text.append(" order by " + panel->orderBy);
  setStatementText(*panel, text.text());
  return 1;
}

int32_t PLPANELEXECQUERY(DWORD pid) {
  Panel* panel = panelOfPid(pid);
  if (panel == nullptr) return 0;
  panel->lastError = 0;
  focusForm(*panel);
  // The statement is kept aside because clearing or validating may put other text into the
  // statement object. It also serves PLPANELREFRESH later.
  panel->savedStatement = statementText(*panel);
  panel->hasSavedStatement = true;
  if ((panel->status & kStatusQuery) != 0) {
    CLEARPANELDISPLAY(*panel, 3);
  } else {
    PLPANELVALIDATEALL(pid, 0);
  }
  // Scripts run by the steps above may have released the panel, so it is looked up again.
  panel = panelOfPid(pid);
  if (panel == nullptr) return 0;
  // The text is restored before the query event, so a script can still change the statement that
  // runs; savedStatement keeps the text from before the event.
  setStatementText(*panel, panel->savedStatement);
  if (FIREPANELEVENT(*panel, kGroupStatements, kEventQuery) == 0) return 0;
  SETQUERYMODE(*panel, false);
  int32_t rows = RUNPANELQUERY(*panel);
  FIREPANELEVENT(*panel, kGroupStatements, kEventAfterQuery);
  return rows;
}

int32_t PLPANELREQUEST(DWORD pid) {
  Panel* panel = panelOfPid(pid);
  if (panel == nullptr) return 0;
  if (PLPANELPREPAREQUERY(pid) == 0) {
    // The table is emptied separately, since CLEARPANELDISPLAY returns early for a clear panel and
    // leaves the table of a lookup alone.
    CLEARRESULTTABLE(*panel);
    CLEARPANELDISPLAY(*panel, 3);
    return 0;
  }
  return PLPANELEXECQUERY(pid);
}

// Runs the last statement again as it was, without rebuilding it from the master's present values.
// PLPANELEXECQUERY sets the flag again as it saves the text.
int32_t PLPANELREFRESH(DWORD pid) {
  Panel* panel = panelOfPid(pid);
  if (panel == nullptr || !panel->hasSavedStatement) return 0;
  panel->hasSavedStatement = false;
  setStatementText(*panel, panel->savedStatement);
  return PLPANELEXECQUERY(pid);
}

int32_t PLPANELCLEAR(DWORD pid) {
  Panel* panel = panelOfPid(pid);
  if (panel == nullptr) return 0;
  panel->lastError = 0;
  focusForm(*panel);
  // The loop runs over a copy, as scripts started by the clearing may change the list of details.
  for (DWORD detail : std::vector<DWORD>(panel->details)) PLPANELCLEAR(detail);
  return CLEARPANELDISPLAY(*panel, panel->validateAction == -1 ? 0 : panel->validateAction);
}

int32_t PLTABLE2PANEL(DWORD pid) {
  Panel* panel = panelOfPid(pid);
  if (panel == nullptr) return 0;
  SHOWPANELROWS(*panel);
  return 1;
}

// Target -2 is the first row and -1 the last; a row past the end is held at the last, so 12 of 10
// gives 10. Edits are committed first, while the line map still matches the objects.
void PANELSEEKROW(Panel& panel, int32_t target) {
  COMMITSHOWNROWS(panel);
  if (target == -2) {
    if (panel.rowCount != 0) panel.firstRow = panel.currentRow = 1;
  } else if (target == -1) {
    panel.firstRow = panel.currentRow = panel.rowCount;
  } else {
    auto row = static_cast<DWORD>(target);
    panel.firstRow = row > panel.rowCount ? panel.rowCount : static_cast<WORD>(row);
    panel.currentRow = panel.firstRow;
  }
}

namespace {

// The moves by a page: beyond either end PANELMOVEWRAP wraps around, PANELMOVEPAGE stops at the
// first row or opens an empty page after the last.
void movePage(Panel& panel, int32_t delta, bool wrap) {
  COMMITSHOWNROWS(panel);
  if (panel.rowCount == 0) {
    panel.firstRow = panel.currentRow = 1;
    return;
  }
  int32_t first = panel.firstRow + delta;
  if (first <= 0) {
    panel.firstRow = panel.currentRow = wrap ? panel.rowCount : 1;
  } else if (static_cast<DWORD>(first) <= panel.rowCount) {
    panel.firstRow = static_cast<WORD>(first);
    // The current row moves by the same distance as the page, so it keeps its line.
    panel.currentRow = static_cast<WORD>(panel.currentRow + delta);
  } else if (wrap) {
    panel.firstRow = panel.currentRow = 1;
  } else if ((panel.options & kNoInsert) == 0) {
    // A new page opens only when the present one is full. With 10 lines and firstRow 21, 30 rows
    // lead to firstRow 31, but 25 rows stay at 21, where empty lines are already shown.
    if (static_cast<DWORD>(panel.firstRow) + panel.lines - 1 <= panel.rowCount) {
      panel.firstRow = static_cast<WORD>(panel.rowCount + 1);
    }
    panel.currentRow = panel.firstRow;
  }
}

}  // namespace

void PANELMOVEPAGE(Panel& panel, int32_t delta) { movePage(panel, delta, false); }
void PANELMOVEWRAP(Panel& panel, int32_t delta) { movePage(panel, delta, true); }

void PANELSEEKANDSHOW(Panel& panel, int32_t row) {
  PANELSEEKROW(panel, row);
  SHOWPANELROWS(panel);
}

int32_t PLPANELFIRST(DWORD pid) { return moveAndShow(pid, PANELSEEKROW, -2, false, 0); }
int32_t PLPANELLAST(DWORD pid) { return moveAndShow(pid, PANELSEEKROW, -1, false, 0); }
int32_t PLPANELNEXT(DWORD pid) { return moveAndShow(pid, PANELMOVEPAGE, 0, true, 1); }
int32_t PLPANELPRIOR(DWORD pid) { return moveAndShow(pid, PANELMOVEPAGE, 0, true, -1); }

int32_t PLPANELSEEK(DWORD pid, int32_t row) {
  Panel* panel = panelOfPid(pid);
  if (panel == nullptr) return 0;
  panel->lastError = 0;
  // Zero or a negative row moves nothing and just reports the first row shown.
  if (row > 0) {
    focusForm(*panel);
    PANELSEEKROW(*panel, row);
    SHOWPANELROWS(*panel);
  }
  return panel->firstRow;
}

int32_t PLPANELCURROW(DWORD pid) {
  Panel* panel = panelOfPid(pid);
  if (panel == nullptr || panel->currentField < 0) return 0;
  WORD row = PANELROWOFOBJECT(*panel, static_cast<WORD>(panel->currentField));
  if (row == 0) return 0;
  // -1 means that the current field is on a line without a row, 0 that there is no row to speak
  // of.
  return row >= kNoRowLine ? -1 : row;
}

}  // namespace plt::forms::panels
