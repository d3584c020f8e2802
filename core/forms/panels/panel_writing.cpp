// Writing a panel's recorded changes: one UPDATE, INSERT or DELETE per change entry in the order
// recorded, each announced by an event that can cancel it, the optional check that a modified row
// is unchanged in the database, and the undo that reads a row back when its change failed.
#include <algorithm>

#include "forms/panels/panels.h"
#include "model/task_state.h"
#include "win16.h"

namespace plt::forms::panels {

namespace {

constexpr int kFlush = 3;
constexpr char kConcurrentMessage[] = "Row %u Modified By Concurrent application\nError: %d";

std::vector<std::string> keyValuesOf(const Panel& panel, const ChangeEntry& entry) {
  return {entry.saved.begin(), entry.saved.begin() + static_cast<long>(std::min(entry.saved.size(), panel.keys.size()))};
}

std::vector<std::string> rowCells(const Panel& panel, int row) {
  std::vector<std::string> cells;
  for (int j = 0; j < panel.tableColumns; ++j) cells.push_back(resultCell(panel, row, j + 1));
  return cells;
}

bool rowIsEmpty(const Panel& panel, int row) {
  std::vector<std::string> cells = rowCells(panel, row);
  return std::all_of(cells.begin(), cells.end(), [](const std::string& cell) { return cell.empty(); });
}

// Reads the entry's row by its saved keys into the work table; false when it cannot be built.
bool reread(const Panel& panel, const ChangeEntry& entry, int32_t* error) {
  if (!entry.hasSaved) return false;
  data::PanelShape shape = panelShape(panel);
  data::StatementText text;
  if (!data::BUILDPANELSELECT(shape, &text) || !data::BUILDKEYWHERE(shape, keyValuesOf(panel, entry), &text))
    return false;
  setStatementText(panel, text.text());
  *error = runStatement(panel, panel.updateConnection, panel.workTable);
  return true;
}

// REREADROW: row 1 of the work table into the result row; false when the work table is empty.
bool copyWorkRow(const Panel& panel, int row) {
  if (workRows(panel) == 0) return false;
  for (int j = 0; j < panel.tableColumns; ++j) setResultCell(panel, row, j + 1, workCell(panel, 1, j + 1));
  return true;
}

void noteError(Panel& panel, int32_t error) {
  if (error != 0 && panel.lastError == 0) panel.lastError = static_cast<DWORD>(error);
}

// Row r left the result table: the counters follow.
void rowLeft(Panel& panel, WORD row) {
  if (row < panel.rowCount) {
    --panel.rowCount;
    return;
  }
  if (panel.firstRow == row) --panel.firstRow;
  if (panel.currentRow == row) --panel.currentRow;
  if (panel.rowCount != 0 && --panel.rowCount == 0) panel.rowsPresent = false;
}

void dropNewRow(Panel& panel, size_t index) {
  WORD row = panel.changes[index].row;
  if (row == 0) return;
  deleteResultRow(panel, row);
  rowLeft(panel, row);
  for (size_t later = index + 1; later < panel.changes.size(); ++later) {
    if (panel.changes[later].row > row) --panel.changes[later].row;
  }
}

// 1 the row is as saved, 0 it differs, -1 it is gone or cannot be read.
int CHECKROWUNCHANGED(Panel& panel, const ChangeEntry& entry) {
  std::string kept = statementText(panel);
  int32_t error = 0;
  bool built = reread(panel, entry, &error);
  setStatementText(panel, kept);
  if (!built || error != 0 || workRows(panel) == 0 || !entry.hasSaved) return -1;
  size_t offset = panel.keys.size();
  for (int j = 0; j < panel.tableColumns; ++j) {
    if (offset + j >= entry.saved.size() || workCell(panel, 1, j + 1) != entry.saved[offset + j]) return 0;
  }
  return 1;
}

void undo(Panel& panel, size_t index) {
  ChangeEntry& entry = panel.changes[index];
  int32_t error = 0;
  if (entry.state == kChangeModified) {
    if (reread(panel, entry, &error)) copyWorkRow(panel, entry.row);
  } else if (entry.state == kChangeNewEdited || entry.state == kChangeAdded) {
    dropNewRow(panel, index);
  } else if (entry.state == kChangeDeleted && reread(panel, entry, &error) && error == 0 &&
             copyWorkRow(panel, panel.rowCount + 1)) {
    if (panel.rowCount == 0) {
      panel.firstRow = panel.currentRow = 1;
      panel.rowsPresent = true;
    }
    ++panel.rowCount;
  }
  noteError(panel, error);
}

// COPYLINETOROW for the edited rows on display. A column whose object still shows its stored
// value keeps that value; a row with a value that cannot be taken as typed is marked refused.
void copyEditedLines(Panel& panel) {
  TabSeparatedCells cells;
  for (int line = 0; line < panel.lines && panel.rowCount != 0; ++line) {
    WORD row = panel.lineMap[line];
    if (row == 0 || row > panel.rowCount) continue;
    ChangeEntry* edited = nullptr;
    for (ChangeEntry& entry : panel.changes) {
      if (entry.row == row && (entry.state == kChangeModified || entry.state == kChangeNewEdited)) edited = &entry;
    }
    if (edited == nullptr) continue;
    for (int j = 0; j < panel.tableColumns; ++j) {
      const PanelBinding* binding = bindingForLine(panel.columns[j], line);
      if (binding == nullptr || showsStoredValue(panel, *binding, row, j + 1)) continue;
      std::string value;
      if (lineValue(panel, *binding, &value)) {
        setResultCell(panel, row, j + 1, value);
      } else {
        edited->refused = true;
      }
    }
  }
}

}  // namespace

int COMMITSHOWNROWS(Panel& panel) {
  if (panel.firstRow == 0) return 1;
  copyEditedLines(panel);
  return WRITEPANELCHANGES(panel, panel.validateAction == -1 ? 0 : panel.validateAction, false);
}

int WRITEPANELCHANGES(Panel& panel, int action, bool commit) {
  if (panel.keys.empty()) return 0;
  if (panel.writing) return 1;
  int committed = commit ? COMMITSHOWNROWS(panel) : 1;
  if (panel.changes.empty()) return committed;
  if (panel.validateAction == -1 && panel.savingMode() == kSaveNever && action != kFlush) return 1;
  DWORD pid = panel.pid();
  data::PanelShape shape = panelShape(panel);
  bool failed = false;
  // A change that could not be written though its row holds values (a value refused, a number
  // that is none): the call answers failure, as for a statement the server refused.
  bool unwritten = false;
  panel.writing = true;
  for (size_t i = 0; i < panel.changes.size(); ++i) {
    ChangeEntry entry = panel.changes[i];
    data::StatementText text;
    bool built = false;
    WORD before = 0, after = 0;
    if (entry.refused) {
      unwritten = true;
    } else if (entry.state == kChangeModified) {
      built = data::BUILDPANELUPDATE(shape, rowCells(panel, entry.row), entry.row, keyValuesOf(panel, entry), &text);
      before = kEventUpdate;
      after = kEventAfterUpdate;
    } else if (entry.state == kChangeNewEdited) {
      built = data::BUILDPANELINSERT(shape, rowCells(panel, entry.row), entry.row, &text);
      if (built) SAVEROWVALUES(panel, panel.changes[i], entry.row);
      entry = panel.changes[i];
      before = kEventInsert;
      after = kEventAfterInsert;
    } else if (entry.state == kChangeDeleted) {
      built = data::BUILDPANELDELETE(shape, keyValuesOf(panel, entry), &text);
      before = kEventDelete;
      after = kEventAfterDelete;
    }
    if (entry.state == kChangeAdded || (entry.state == kChangeNewEdited && !built)) {
      // A new row whose objects were all left empty is dropped without a loss.
      if (entry.state == kChangeNewEdited && !rowIsEmpty(panel, entry.row)) unwritten = true;
      dropNewRow(panel, i);
      continue;
    }
    if (!built) unwritten = true;
    bool undoIt = !built;
    if (built) {
      setStatementText(panel, text.text());
      undoIt = action == kFlush || FIREPANELEVENT(panel, kGroupStatements, before) == 0;
      if (panelOfPid(pid) != &panel) return 0;
      if (i >= panel.changes.size()) break;
    }
    if (!undoIt) {
      int check = 1;
      if (entry.state == kChangeModified && (panel.options & kCheckConcurrent) != 0)
        check = CHECKROWUNCHANGED(panel, entry);
      if (check < 1) {
        MessageBeep(0);
        char message[96];
        wsprintf(message, kConcurrentMessage, static_cast<unsigned>(entry.row), check);
        MessageBox(0, message, nullptr, MB_TASKMODAL);
        undoIt = true;
      } else {
        int32_t error = runStatement(panel, panel.updateConnection, panel.workTable);
        if (error != 0) {
          if (!failed) panel.lastError = static_cast<DWORD>(error);
          failed = true;
          undoIt = true;
        } else if (entry.state == kChangeNewEdited) {
          int32_t readError = 0;
          if (reread(panel, entry, &readError)) copyWorkRow(panel, entry.row);
          noteError(panel, readError);
        }
      }
      FIREPANELEVENT(panel, kGroupStatements, after);
      if (panelOfPid(pid) != &panel) return 0;
      if (i >= panel.changes.size()) break;
    }
    if (undoIt) undo(panel, i);
  }
  panel.writing = false;
  panel.changes.clear();
  panel.status &= static_cast<WORD>(~kStatusChanged);
  return failed || unwritten || committed == 0 ? 0 : 1;
}

namespace {

void setValidateAction(Panel& panel, int16_t action) {
  panel.validateAction = action;
  for (DWORD detail : panel.details) {
    if (Panel* d = panelOfPid(detail)) setValidateAction(*d, action);
  }
}

int validatePanel(Panel& panel, int32_t action) {
  DWORD pid = panel.pid();
  setValidateAction(panel, static_cast<int16_t>(LOWORD(action)));
  int result = WRITEPANELCHANGES(panel, LOWORD(action), true);
  Panel* alive = panelOfPid(pid);
  if (alive == nullptr) return result;
  SHOWPANELROWS(*alive);
  setValidateAction(*alive, -1);
  return result;
}

}  // namespace

int32_t PLPANELVALIDATE(DWORD pid, int32_t action) {
  Panel* panel = panelOfPid(pid);
  if (panel == nullptr) return 0;
  panel->lastError = 0;
  SetFocus(panel->window);
  return validatePanel(*panel, action);
}

void PLPANELVALIDATE2(DWORD pid, int32_t action) {
  Panel* panel = panelOfPid(pid);
  if (panel == nullptr) return;
  if (panel->changes.empty()) {
    Panel* chosen = nullptr;
    for (DWORD detail : panel->details) {
      Panel* d = panelOfPid(detail);
      if (chosen == nullptr && d != nullptr && !d->changes.empty()) chosen = d;
    }
    panel = chosen;
  }
  if (panel != nullptr) validatePanel(*panel, action);
}

int32_t PLPANELVALIDATEALL(DWORD pid, int16_t action) {
  Panel* panel = panelOfPid(pid);
  if (panel == nullptr) return 0;
  if (panel->savingMode() == kSaveNever) {
    PLPANELCLEAR(pid);
    return 1;
  }
  for (DWORD detail : std::vector<DWORD>(panel->details)) PLPANELVALIDATEALL(detail, action);
  panel = panelOfPid(pid);
  return panel != nullptr ? WRITEPANELCHANGES(*panel, action, true) : 0;
}

}  // namespace plt::forms::panels
