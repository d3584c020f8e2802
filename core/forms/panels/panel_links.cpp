// Master and detail panels, lookups and sublinks: a detail shows the rows whose link columns equal
// the master's values and is queried again whenever the master shows new rows; a sublink runs a
// statement of the script's own after each display.
#include "data/sql_statements.h"
#include "forms/panels/panels.h"
#include "model/delete_objects.h"
#include "model/form_record.h"
#include "model/table_props.h"
#include "win16.h"

namespace plt::forms::panels {

namespace {

// Ties panels together and keeps dependent data in step with the rows shown. The link is held on
// both sides: the detail stores its master's window and number with the paired columns, and the
// master lists the pids of its details. Since either panel can go away, masterOf checks the link
// at each use instead of keeping a pointer. After a display, REFRESHDETAILS queries or repositions
// the details and RUNSUBLINKS runs the extra statements, borrowing the panel's statement object.
bool sameText(const std::string& a, const std::string& b) { return lstrcmpi(a.c_str(), b.c_str()) == 0; }

// The indexes of the table columns the list names, in list order; false beyond the link bound.
bool linkColumns(const Panel& panel, const char* list, std::vector<int>* indexes) {
  // A name that matches no column is skipped without an error; PLPANELLINK then notices when the
  // two lists differ in length.
  for (const std::string& name : data::parseColumnList(list != nullptr ? list : "")) {
    for (int j = 0; j < panel.tableColumns; ++j) {
      if (sameText(panel.columns[j].name, name)) indexes->push_back(j);
    }
  }
  return indexes->size() <= kMostLinks;
}

void removeDetail(Panel& master, DWORD detail) {
  auto& list = master.details;
  list.erase(std::remove(list.begin(), list.end(), detail), list.end());
}

// True when making `master` the master of `detail` would close a chain of masters back on itself.
bool formsCycle(const Panel& master, const Panel& detail) {
  // Walks up from the future master. If A is master of B and B of C, making C the master of A
  // walks C, B, A and finds the detail. The step bound ends the walk on a chain that is already
  // circular, which counts as a cycle too.
  const Panel* walk = &master;
  for (int steps = 0; walk != nullptr && steps <= kMostPanels; ++steps) {
    if (walk == &detail) return true;
    walk = masterOf(*walk);
  }
  return walk != nullptr;
}

}  // namespace

Panel* masterOf(const Panel& panel) {
  if (panel.masterWindow == 0 || panel.masterNumber < 0) return nullptr;
  Panel* master = FINDPANEL(panel.masterWindow, panel.masterNumber);
  // A master released and made again may have fewer columns than the link was made with.
  if (master == nullptr) return nullptr;
  // Both the index and the name of each link column must still fit, otherwise the panel counts as
  // having no master.
  if (panel.masterLinkNames.size() != panel.masterLinks.size()) return nullptr;
  for (size_t k = 0; k < panel.masterLinks.size(); ++k) {
    int column = panel.masterLinks[k];
    if (column < 0 || column >= master->tableColumns) return nullptr;
    if (!sameText(master->columns[column].name, panel.masterLinkNames[k])) return nullptr;
  }
  return master;
}

int32_t PLPANELLINK(DWORD masterPid, DWORD detailPid, const char* masterColumns, const char* detailColumns) {
  if (LOWORD(masterPid) == LOWORD(detailPid)) return 0;
  Panel* master = panelOfPid(masterPid);
  Panel* detail = panelOfPid(detailPid);
  if (master == nullptr || detail == nullptr || formsCycle(*master, *detail)) return 0;
  // The old link is dissolved before the column lists are checked, so a call refused further down
  // leaves the detail unlinked.
  if (detail->linked()) {
    if (Panel* old = masterOf(*detail)) removeDetail(*old, detailPid);
  }
  detail->masterLinks.clear();
  detail->masterLinkNames.clear();
  detail->detailLinks.clear();
  detail->lookupMode = detail->lookupTable = -1;
  detail->masterWindow = 0;
  detail->masterNumber = -1;
  std::vector<int> masterIndexes, detailIndexes;
  // Columns pair by position, so both lists need the same length, and it must not be zero.
  if (!linkColumns(*master, masterColumns, &masterIndexes) || !linkColumns(*detail, detailColumns, &detailIndexes) ||
      masterIndexes.empty() || detailIndexes.empty() || masterIndexes.size() != detailIndexes.size() ||
      master->details.size() >= kMostDetails) {
    return 0;
  }
  detail->masterLinks = masterIndexes;
  for (int column : masterIndexes) detail->masterLinkNames.push_back(master->columns[column].name);
  detail->detailLinks = detailIndexes;
  detail->masterWindow = master->window;
  detail->masterNumber = master->number;
  master->details.push_back(detailPid);
  return 1;
}

int32_t PLPANELUNLINK(DWORD detailPid) {
  Panel* detail = panelOfPid(detailPid);
  if (detail == nullptr) return 0;
  if (detail->linked()) {
    Panel* master = masterOf(*detail);
    if (master == nullptr) return 0;
    removeDetail(*master, detailPid);
  }
  // The lookup mode and table are left as they are; only a new PLPANELLINK resets them.
  detail->masterLinks.clear();
  detail->masterLinkNames.clear();
  detail->detailLinks.clear();
  detail->masterWindow = 0;
  detail->masterNumber = -1;
  return 1;
}

int32_t PLPANELLOOKUP(DWORD masterPid, DWORD detailPid, const char* masterColumns, const char* detailColumns,
                      int32_t mode, const char* lookupTable) {
  if (PLPANELLINK(masterPid, detailPid, masterColumns, detailColumns) == 0) return 0;
  // No null check is needed, because PLPANELLINK has just found this panel.
  Panel* detail = panelOfPid(detailPid);
  detail->lookupMode = static_cast<int16_t>(mode);
  WORD kind = 0;
  int index = _FINDOBJECT(detail->window, lookupTable, &kind, nullptr);
  if (index >= 0 && kind == kKindTable) {
    auto id = static_cast<int16_t>(OBJECTIDATINDEX(formOfWindow(detail->window), index));
    // The bit marks a result table that belongs to the panel itself. It is deleted once another
    // table takes its place, and the bit is cleared so that the lookup table is not taken for the
    // panel's own. The new table is held by id, not by index, across the deletion.
    if ((detail->created & 2) != 0 && id != detail->resultTable) {
      int own = objectIndexById(detail->window, detail->resultTable);
      if (own >= 0) DELETEOBJECT(detail->window, own);
      detail->created &= static_cast<WORD>(~2);
    }
    detail->lookupTable = detail->resultTable = id;
  }
  // Mode 1 queries once, and since lookupMode is already set, BUILDPANELWHERE adds no link
  // conditions. Mode 2 takes the rows the table already holds.
  if (mode == 1) {
    if (PLPANELPREPAREQUERY(detailPid) != 0) PLPANELEXECQUERY(detailPid);
  } else if (mode == 2) {
    detail->rowCount = resultRows(*detail);
    detail->firstRow = detail->currentRow = detail->rowCount != 0 ? 1 : 0;
    detail->rowsPresent = detail->rowCount != 0;
  }
  return 1;
}

int32_t PLPANELSUBLINK(DWORD pid, int32_t connection, const char* keyColumn, const char* target,
                       const char* statement) {
  Panel* panel = panelOfPid(pid);
  if (panel == nullptr || statement == nullptr || statement[0] == '\0' || panel->sublinks.size() >= kMostSublinks) {
    return 0;
  }
  int targetIndex = _FINDOBJECT(panel->window, target, nullptr, nullptr);
  if (targetIndex < 0) return 0;
  Sublink sublink;
  if (keyColumn != nullptr && keyColumn[0] != '\0') {
    // The first column of that name wins. A key that is given but not found refuses the sublink,
    // while no key at all means the statement runs without a condition.
    for (int j = 0; j < panel->tableColumns && sublink.key < 0; ++j) {
      if (sameText(panel->columns[j].name, keyColumn)) sublink.key = j;
    }
    if (sublink.key < 0) return 0;
  }
  sublink.target = static_cast<WORD>(OBJECTIDATINDEX(formOfWindow(panel->window), targetIndex));
  sublink.connection = static_cast<int16_t>(connection > 0 ? connection : panel->queryConnection);
  sublink.statement = statement;
  // One quote is taken from each end, so 'select 1' in quotes is stored bare. The second test
  // guards a text that was a single quote and is now empty.
  if (sublink.statement.front() == '\'' || sublink.statement.front() == '"') sublink.statement.erase(0, 1);
  if (!sublink.statement.empty() && (sublink.statement.back() == '\'' || sublink.statement.back() == '"')) {
    sublink.statement.pop_back();
  }
  panel->sublinks.push_back(sublink);
  return 1;
}

void REFRESHDETAILS(Panel& panel) {
  // A copy is walked and each detail is looked up again after validation, because scripts may
  // unlink or release panels on the way.
  for (DWORD detailPid : std::vector<DWORD>(panel.details)) {
    if (panelOfPid(detailPid) == nullptr) continue;
    PLPANELVALIDATEALL(detailPid, 0);
    Panel* detail = panelOfPid(detailPid);
    if (detail == nullptr) continue;
    // A lookup detail already has its rows, so it is only shown again from the first.
    if (detail->lookupMode > 0) {
      // A request that gives 0 without an SQL error, such as a query with no rows, still shows the
      // detail, so that its own details are refreshed as well.
      PLPANELFIRST(detailPid);
    } else if (PLPANELREQUEST(detailPid) == 0 && sqlErrorCode() == 0) {
      PLPANELFIRST(detailPid);
    }
  }
}

void RUNSUBLINKS(Panel& panel) {
  if (panel.sublinks.empty()) return;
  std::string kept = statementText(panel);
  for (const Sublink& sublink : panel.sublinks) {
    std::string text = sublink.statement;
    if (sublink.key >= 0) {
      std::string condition = PANELVALUECONDITION(panel, sublink.key, 0, false);
      // Without a key value the target is emptied, so it does not keep the rows of the row shown
      // before.
      if (condition.empty()) {
        int index = objectIndexById(panel.window, static_cast<int16_t>(sublink.target));
        if (index >= 0) _SETDATA(panel.window, static_cast<int16_t>(index), 0, 1, 0);
        continue;
      }
      // The condition is added as a "where" of its own, so a statement with a key column must not
      // bring one.
      text += "\r\n where " + panel.columns[sublink.key].name + " " + condition;
    }
    setStatementText(panel, text);
    runStatement(panel, sublink.connection, static_cast<int16_t>(sublink.target));
  }
  // The panel's own query text goes back into the statement object that the sublinks used.
  setStatementText(panel, kept);
}

}  // namespace plt::forms::panels
