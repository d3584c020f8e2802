// Editing a panel: the change list of modified, new and deleted rows with the values each row had
// when it was first recorded, the handler of an edited bound object, and the row operations.
#include "forms/objects/field_checking.h"
#include "forms/panels/panels.h"
#include "model/form_record.h"
#include "model/task_state.h"
#include "win16.h"

namespace plt::forms::panels {

namespace {

// Row 0 never matches, because deleted entries all carry it. The pointer leads into the change
// list and is lost as soon as entries are added or removed.
ChangeEntry* entryOfRow(Panel& panel, WORD row) {
  for (ChangeEntry& entry : panel.changes) {
    if (entry.row == row && row != 0) return &entry;
  }
  return nullptr;
}

// Keeps the changed bit set exactly while the list has entries.
void followChanges(Panel& panel) {
  if (panel.changes.empty()) {
    panel.status &= static_cast<WORD>(~kStatusChanged);
  } else {
    panel.status |= kStatusChanged;
  }
}

// A detail row gets the master's link values of the same line.
void COPYMASTERLINKVALUES(Panel& panel, WORD row) {
  Panel* master = masterOf(panel);
  if (master == nullptr) return;
  int line = 0;
  for (size_t i = 0; i < panel.lineMap.size(); ++i) {
    if (panel.lineMap[i] == row) line = static_cast<int>(i);
  }
  // The two link lists belong together by position: entry k of one feeds entry k of the other.
  for (size_t k = 0; k < panel.masterLinks.size(); ++k) {
    const PanelBinding* from = bindingForLine(master->columns[panel.masterLinks[k]], line);
    const PanelBinding* to = bindingForLine(panel.columns[panel.detailLinks[k]], line);
    if (from == nullptr || to == nullptr) continue;
    // Shown as a display is: the object's change notification is not an edit of the user's.
    WORD status = panel.status;
    panel.status |= kStatusDisplaying;
    showInBinding(panel, *to, objectCurrentText(master->window, from->id));
    // Only the displaying bit is put back, so other bits changed during the display survive, and
    // an outer display stays marked.
    panel.status = static_cast<WORD>((panel.status & ~kStatusDisplaying) | (status & kStatusDisplaying));
  }
}

// Without key columns nothing is recorded. A row seen for the first time becomes modified, and an
// added one becomes new and edited.
bool NOTEROWCHANGE(Panel& panel, WORD row) {
  if (panel.keys.empty()) return false;
  ChangeEntry* entry = entryOfRow(panel, row);
  if (entry == nullptr) {
    FIREPANELEVENT(panel, kGroupChanges, kEventRowChanged);
    panel.changes.push_back({kChangeModified, row, false, {}});
    panel.status |= kStatusChanged;
    return SAVEROWVALUES(panel, panel.changes.back(), row);
  }
  // The values from the first recording must stay, so later edits of such a row save nothing.
  if (entry->state == kChangeModified || entry->state == kChangeDeleted) return true;
  if (entry->state == kChangeAdded) {
    FIREPANELEVENT(panel, kGroupChanges, kEventRowChanged);
    // Looked up again, since an event handler that changes the list would leave the old pointer
    // invalid.
    entry = entryOfRow(panel, row);
    if (entry == nullptr) return false;
    entry->state = kChangeNewEdited;
  }
  COPYMASTERLINKVALUES(panel, row);
  entry = entryOfRow(panel, row);
  // A new row, unlike a modified one, has its values saved afresh at every edit.
  return entry != nullptr && SAVEROWVALUES(panel, *entry, row);
}

bool NOTENEWROW(Panel& panel, WORD row) {
  if (entryOfRow(panel, row) != nullptr) return false;
  panel.changes.push_back({kChangeAdded, row, false, {}});
  panel.status |= kStatusChanged;
  FIREPANELEVENT(panel, kGroupChanges, kEventRowAdded);
  return true;
}

bool NOTEROWDELETE(Panel& panel, WORD row) {
  if (panel.keys.empty()) return false;
  FIREPANELEVENT(panel, kGroupChanges, kEventRowDeleted);
  ChangeEntry* entry = entryOfRow(panel, row);
  int16_t state = entry != nullptr ? entry->state : -1;
  if (state == kChangeAdded || state == kChangeNewEdited) {
    // A row added in this list leaves no trace when deleted.
    panel.changes.erase(panel.changes.begin() + (entry - panel.changes.data()));
  } else if (state == kChangeModified) {
    // The values saved at the first edit stay with the entry. Row 0 marks that it no longer has a
    // place in the panel.
    entry->state = kChangeDeleted;
    entry->row = 0;
  } else if (state == -1) {
    ChangeEntry deleted{kChangeDeleted, 0, false, {}};
    // The values are read here, so the caller may remove the result row only afterwards.
    SAVEROWVALUES(panel, deleted, row);
    panel.changes.push_back(std::move(deleted));
  }
  // Rows behind the deleted one move up: after deleting row 3, an entry for row 5 becomes 4, while
  // 2 and the deleted entries at 0 stay.
  for (ChangeEntry& later : panel.changes) {
    if (later.row > row) --later.row;
  }
  followChanges(panel);
  return true;
}

// Adds a row for the line that shows none.
bool addRowForLine(Panel& panel, int line) {
  if (PLPANELADDROW(panel.pid()) == 0) return false;
  // PLPANELADDROW has already raised rowCount, so it is now the new row's number.
  if (line < static_cast<int>(panel.lineMap.size())) panel.lineMap[line] = panel.rowCount;
  return true;
}

}  // namespace

// Key values come first, then all table columns, with result columns counted from 1: key index 2
// and three table columns save columns 3, 1, 2, 3.
bool SAVEROWVALUES(const Panel& panel, ChangeEntry& entry, int row) {
  entry.saved.clear();
  for (int key : panel.keys) entry.saved.push_back(resultCell(panel, row, key + 1));
  for (int j = 0; j < panel.tableColumns; ++j) entry.saved.push_back(resultCell(panel, row, j + 1));
  entry.hasSaved = true;
  return true;
}

int PANELFIELDCHANGED(DWORD link, WORD objectId, bool evaluate) {
  auto window = static_cast<HWND>(HIWORD(link));
  // Done before the panel lookup, so fields are evaluated even when no panel is found.
  if (evaluate) EVALUATEFIELDS(window, nullptr);
  Panel* panel = panelOfPid(link);
  if (panel == nullptr) return 0;
  panel->status &= static_cast<WORD>(~kStatusClear);
  // While the panel shows values itself, the resulting notifications must not count as edits.
  if ((panel->options & kNoUpdate) != 0 || (panel->status & (kStatusQuery | kStatusDisplaying)) != 0) return 0;
  int column, line;
  if (!findBinding(*panel, objectId, &column, &line)) return 0;
  panel->columns[column].bindings[line].flags |= kBindingEdited;
  // Columns beyond the table's own are flagged as edited but make no change entry.
  if (column >= panel->tableColumns) return 1;
  if (panel->firstRow == 0 || line >= static_cast<int>(panel->lineMap.size()) ||
      panel->lineMap[line] > panel->rowCount) {
    if (!addRowForLine(*panel, line)) return 0;
  }
  NOTEROWCHANGE(*panel, panel->lineMap[line]);
  followChanges(*panel);
  return 1;
}

// Everything needed is copied inside the block, so the form view has ended before handlers or
// evaluation run.
int panelChangeHook(HWND window, int index) {
  DWORD link;
  WORD id;
  bool evaluate;
  {
    FormView form(formOfWindow(window));
    if (!form.valid() || !form.inUse(index)) return 0;
    ObjectSlot object = form.object(index);
    link = object.panelLink();
    id = object.id();
    evaluate = (object.flagsHigh() & kObjectReferenced) != 0;
  }
  // An object without a link still passes its window in the high word, which evaluation needs.
  if (link == 0) link = MAKELONG(0, static_cast<WORD>(window));
  return PANELFIELDCHANGED(link, id, evaluate);
}

int32_t PLPANELADDROW(DWORD pid) {
  Panel* panel = panelOfPid(pid);
  if (panel == nullptr || (panel->options & kNoInsert) != 0) return 0;
  if (!NOTENEWROW(*panel, static_cast<WORD>(panel->rowCount + 1))) return 0;
  // The first row of an empty panel also becomes the first shown and the current one.
  if (panel->rowCount++ == 0) panel->firstRow = panel->currentRow = 1;
  return 1;
}

int32_t PLPANELDELETEROW(DWORD pid) {
  Panel* panel = panelOfPid(pid);
  if (panel == nullptr) return 0;
  panel->lastError = 0;
  if ((panel->options & kNoDelete) != 0 || panel->rowCount == 0 || panel->currentField < 0) return 0;
  WORD row = PANELROWOFOBJECT(*panel, static_cast<WORD>(panel->currentField));
  if (row == 0 || row >= kNoRowLine) return 0;
  // Recording comes before removal, because it reads the row's values from the result.
  if (!NOTEROWDELETE(*panel, row)) return 0;
  deleteResultRow(*panel, row);
  WORD last = panel->rowCount;
  --panel->rowCount;
  if (row == last) {
    if (panel->rowCount == 0) {
      --panel->firstRow;
      --panel->currentRow;
      panel->rowsPresent = false;
    } else if (row == panel->firstRow) {
      // With five rows and only row 5 in view from the top, deleting it moves firstRow to 4, so
      // the display starts on an existing row.
      --panel->firstRow;
      --panel->currentRow;
    }
  }
  if (panel->rowCount != 0) {
    PANELSEEKANDSHOW(*panel, panel->firstRow);
  } else {
    PLPANELCLEAR(pid);
  }
  return 1;
}

int32_t PANELMODIFIED(DWORD pid) {
  Panel* panel = panelOfPid(pid);
  return panel != nullptr && !panel->changes.empty() ? 1 : 0;
}

}  // namespace plt::forms::panels
