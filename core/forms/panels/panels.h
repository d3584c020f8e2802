// Panels: one SQL base table bound to the objects of a running form by name (alias.column and
// alias.column.line), queried into a hidden result table, shown a page of rows at a time, edited
// through a change list, written back row by row, and linked as master and detail.
//
// A panel is named by its Pid: the panel number in the low word, the running form window in the
// high word. A task holds at most 150 panels (PanelRegistry); the window's RunFormRecord carries
// the registry's handle while the window has panels.
//
// The running form calls the panels three ways: PANELFOCUSCHANGED before the focus moves to an
// object, PANELFIELDCHANGED after the user changed a bound object, RELEASEWINDOWPANELS when the
// window closes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/panel_sql_text.h"
#include "wintypes.h"

namespace plt::forms::panels {

// Bounds of the panel's fixed tables; what goes beyond them is refused.
constexpr int kMostPanels = 150;
constexpr size_t kMostKeys = 20;
constexpr size_t kMostLinks = 20;
constexpr size_t kMostDetails = 30;
constexpr size_t kMostSublinks = 20;
constexpr size_t kMostColumnName = 31;
constexpr size_t kMostAlias = 70;
constexpr size_t kMostTable = 79;
constexpr size_t kMostClause = 255;

// Status bits.
constexpr WORD kStatusDisplaying = 1;
constexpr WORD kStatusChanged = 2;
constexpr WORD kStatusQuery = 4;
constexpr WORD kStatusClear = 0x40;
constexpr WORD kStatusCurrent = 0x80;

// Options bits; the low two bits are the saving mode.
constexpr WORD kSavePanel = 0;
constexpr WORD kSaveRow = 1;
constexpr WORD kSaveNever = 2;
constexpr WORD kNoDelete = 0x10;
constexpr WORD kNoInsert = 0x20;
constexpr WORD kNoUpdate = 0x40;
constexpr WORD kCheckConcurrent = 0x200;

// A display line that shows no row holds this plus the line.
constexpr WORD kNoRowLine = 32600;

// Event codes and their group bits.
enum PanelEvent : WORD {
  kEventQuery = 2048,
  kEventUpdate = 2049,
  kEventDelete = 2050,
  kEventInsert = 2051,
  kEventClear = 2052,
  kEventAfterQuery = 2064,
  kEventAfterUpdate = 2065,
  kEventAfterDelete = 2066,
  kEventAfterInsert = 2067,
  kEventAfterClear = 2068,
  kEventEnterPanel = 4099,
  kEventLeavePanel = 4100,
  kEventEnterRow = 4101,
  kEventLeaveRow = 4102,
  kEventEnterField = 4103,
  kEventLeaveField = 4104,
  kEventRowChanged = 8209,
  kEventRowAdded = 8210,
  kEventRowDeleted = 8211,
};
constexpr WORD kGroupStatements = 2048;
constexpr WORD kGroupFocus = 4096;
constexpr WORD kGroupChanges = 8192;

// Change entry states.
constexpr int16_t kChangeAdded = 0;
constexpr int16_t kChangeModified = 1;
constexpr int16_t kChangeNewEdited = 2;
constexpr int16_t kChangeDeleted = 3;

constexpr WORD kBindingEdited = 2;

struct PanelBinding {
  WORD id = 0;
  WORD kind = 0;
  WORD flags = 0;
};

struct PanelColumn {
  std::string name;
  int16_t type = 0;
  std::vector<PanelBinding> bindings;
};

struct ChangeEntry {
  int16_t state = 0;
  WORD row = 0;
  bool hasSaved = false;
  std::vector<std::string> saved;  // key values in key order, then every table column's value
  // A value of the row could not be taken as typed (see lineValue): the row is not written.
  bool refused = false;
};

struct Sublink {
  WORD target = 0;
  int16_t connection = 0;
  std::string statement;
  int key = -1;
};

struct Panel {
  int16_t number = 0;
  HWND window = 0;
  int16_t serverType = 0;
  std::string alias;
  std::string table;
  int16_t queryConnection = 0;
  int16_t updateConnection = 0;
  DWORD lastError = 0;
  WORD status = 0;
  WORD options = 1;
  int16_t validateAction = -1;
  int16_t currentField = -1;
  bool cancel = false;
  // Set while WRITEPANELCHANGES runs, so a script of one of its events cannot start it again.
  bool writing = false;
  HWND masterWindow = 0;
  int16_t masterNumber = -1;
  int tableColumns = 0;
  int lines = 0;
  std::vector<int> keys;
  int16_t lookupMode = -1;
  int16_t lookupTable = -1;
  bool hasSavedStatement = false;
  std::string savedStatement;
  std::string where;
  std::string orderBy;
  std::vector<int> masterLinks;
  // The names of the master link columns when the link was made: a master made again under the
  // same number may hold other columns at those indexes.
  std::vector<std::string> masterLinkNames;
  std::vector<int> detailLinks;
  std::vector<DWORD> details;
  WORD rowCount = 0;
  WORD firstRow = 0;
  WORD currentRow = 0;
  std::vector<ChangeEntry> changes;
  bool rowsPresent = false;
  int16_t resultTable = -1;
  int16_t workTable = -1;
  int16_t statementObject = -1;
  int16_t catalogTable = -1;
  WORD created = 0;
  std::vector<Sublink> sublinks;
  std::vector<WORD> lineMap;
  std::vector<PanelColumn> columns;

  DWORD pid() const { return MAKELONG(static_cast<WORD>(number), static_cast<WORD>(window)); }
  WORD savingMode() const { return options & 3; }
  bool linked() const { return !masterLinks.empty(); }
};

// --- the running form's calls, by object index ---
// PANELFOCUSCHANGED for the object the focus is about to enter (panel_events.cpp).
int panelFocusHook(HWND window, int index);
// PANELFIELDCHANGED for an object the user changed, with its link and evaluate flag
// (panel_changes.cpp).
int panelChangeHook(HWND window, int index);

// --- registry (panel_registry.cpp) ---
// The panel of (window, number); nullptr when there is none.
Panel* FINDPANEL(HWND window, int number);
Panel* panelOfPid(DWORD pid);
// Every live panel of the task, in slot order.
std::vector<Panel*> livePanels();
void RELEASEWINDOWPANELS(HWND window);
// The shape statements need: server type, table, table columns, keys, result table name.
data::PanelShape panelShape(const Panel& panel);
// The line map entry of the line showing the object (a row or kNoRowLine + line); 0 when unbound.
WORD PANELROWOFOBJECT(const Panel& panel, WORD objectId);
// The column and line of the object's binding; false when unbound.
bool findBinding(const Panel& panel, WORD objectId, int* column, int* line);
// The binding of a column for a line, or its last binding when it has fewer lines.
const PanelBinding* bindingForLine(const PanelColumn& column, int line);
// Around a script a panel runs (its events, field checks): a panel the script releases meanwhile
// stays in memory, detached from the registry, until the next access made outside any of them.
void enterPanelEvent();
void leavePanelEvent();
// enterPanelEvent for a scope: around work that sets objects whose notifications run scripts.
class PanelEventScope {
 public:
  PanelEventScope() { enterPanelEvent(); }
  ~PanelEventScope() { leavePanelEvent(); }
  PanelEventScope(const PanelEventScope&) = delete;
  PanelEventScope& operator=(const PanelEventScope&) = delete;
};
// The index of an object by id in the panel's window, -1 when gone.
int objectIndexById(HWND window, int16_t id);
std::string objectNameById(HWND window, int16_t id);

int32_t PLPANELACCESS(HWND window, int number, const char* alias, int connection, const char* keys,
                      const char* table);
int32_t PLPANELRELEASEACCESS(DWORD pid);
int32_t PLPANELOPTIONS(DWORD pid, int32_t options);

// --- result table and objects (panel_objects.cpp) ---
// The panel's hidden tables hold their cells TAB-separated: for the life of the scope the task's
// own field separator (";" in the player) is none, so a ";" in a value stays inside its cell.
class TabSeparatedCells {
 public:
  TabSeparatedCells();
  ~TabSeparatedCells();
  TabSeparatedCells(const TabSeparatedCells&) = delete;
  TabSeparatedCells& operator=(const TabSeparatedCells&) = delete;

 private:
  char saved_;
};
// Rows and cells of a hidden table object by id, as a table shows them (blanks around dropped).
WORD tableRows(HWND window, int16_t id);
std::string tableCell(HWND window, int16_t id, int row, int column);
// The result table's row count.
WORD resultRows(const Panel& panel);
// The result and work tables' cells exactly as they hold them: the values written back.
std::string resultCell(const Panel& panel, int row, int column);
// A result cell as the bound objects show it.
std::string shownResultCell(const Panel& panel, int row, int column);
void setResultCell(const Panel& panel, int row, int column, const std::string& text);
void deleteResultRow(const Panel& panel, int row);
void clearTableObject(HWND window, int16_t id);
std::string workCell(const Panel& panel, int row, int column);
WORD workRows(const Panel& panel);
// The statement object's text and its replacement.
std::string statementText(const Panel& panel);
void setStatementText(const Panel& panel, const std::string& text);
// Runs the statement object's text on a connection into a hidden table with titles on; the task's
// SQL error afterwards; kNoStatementObject when the panel's statement object is gone.
constexpr int32_t kNoStatementObject = -1;
int32_t runStatement(const Panel& panel, int connection, int16_t destination);
int32_t sqlErrorCode();
// The condition a bound object's value gives for the column on the line (PANELVALUECONDITION).
std::string PANELVALUECONDITION(const Panel& panel, int column, int line, bool byExample);
// The value of the line's binding as written into the result table (COPYLINETOROW's reading);
// false when it cannot be taken as typed: a cell holds no TAB, no CR (an edit box's line ends
// lose theirs) and begins with no Backspace, and a date object's text must be a calendar day.
bool lineValue(const Panel& panel, const PanelBinding& binding, std::string* value);
// Whether the binding still shows the stored cell as the display put it there: an input box the
// user left alone gives back its column's value as stored, whatever the box could show of it (the
// two-digit year of a date, a text longer than the box).
bool showsStoredValue(const Panel& panel, const PanelBinding& binding, int row, int column);
void showInBinding(const Panel& panel, const PanelBinding& binding, const std::string& text);
void clearBinding(const Panel& panel, const PanelBinding& binding);
std::string objectCurrentText(HWND window, WORD id);

// --- query, display and moves (panel_display.cpp) ---
void BUILDLINEMAP(Panel& panel);
void SHOWPANELROWS(Panel& panel);
void CLEARRESULTTABLE(Panel& panel);
int32_t CLEARPANELDISPLAY(Panel& panel, int action);
void SETQUERYMODE(Panel& panel, bool on);
int32_t RUNPANELQUERY(Panel& panel);
int32_t PLPANELENTERQUERY(DWORD pid);
int32_t PLPANELPREPAREQUERY(DWORD pid);
int32_t PLPANELEXECQUERY(DWORD pid);
int32_t PLPANELREQUEST(DWORD pid);
int32_t PLPANELREFRESH(DWORD pid);
int32_t PLPANELCLEAR(DWORD pid);
int32_t PLTABLE2PANEL(DWORD pid);
void PANELSEEKROW(Panel& panel, int32_t target);
void PANELMOVEPAGE(Panel& panel, int32_t delta);
void PANELMOVEWRAP(Panel& panel, int32_t delta);
void PANELSEEKANDSHOW(Panel& panel, int32_t row);
int32_t PLPANELFIRST(DWORD pid);
int32_t PLPANELLAST(DWORD pid);
int32_t PLPANELNEXT(DWORD pid);
int32_t PLPANELPRIOR(DWORD pid);
int32_t PLPANELSEEK(DWORD pid, int32_t row);
int32_t PLPANELCURROW(DWORD pid);

// --- events and focus (panel_events.cpp) ---
// 0 when the script cancelled the event, else 1.
int FIREPANELEVENT(Panel& panel, WORD group, WORD code);
int FIREFIELDEVENT(Panel& panel, WORD group, WORD code, int16_t fieldId);
// 0 cancelled (the focus goes back), 1 nothing to do or entering was cancelled, 2 the focus stays
// on the current field, 3 another field of the current panel, 5 a panel was entered.
int PANELFOCUSCHANGED(HWND window, DWORD link, WORD objectId);
int32_t PLPANELCANCELEVENT(DWORD pid);

// --- editing (panel_changes.cpp) ---
// The user changed a bound object: the change of its row is noted. `link` is the object's panel
// link, or 0 in the low word and the form window in the high word for an object without one.
int PANELFIELDCHANGED(DWORD link, WORD objectId, bool evaluate);
bool SAVEROWVALUES(const Panel& panel, ChangeEntry& entry, int row);
int32_t PLPANELADDROW(DWORD pid);
int32_t PLPANELDELETEROW(DWORD pid);
int32_t PANELMODIFIED(DWORD pid);

// --- writing (panel_writing.cpp) ---
int WRITEPANELCHANGES(Panel& panel, int action, bool commit);
int COMMITSHOWNROWS(Panel& panel);
int32_t PLPANELVALIDATE(DWORD pid, int32_t action);
void PLPANELVALIDATE2(DWORD pid, int32_t action);
int32_t PLPANELVALIDATEALL(DWORD pid, int16_t action);

// --- links (panel_links.cpp) ---
int32_t PLPANELLINK(DWORD master, DWORD detail, const char* masterColumns, const char* detailColumns);
int32_t PLPANELUNLINK(DWORD detail);
int32_t PLPANELLOOKUP(DWORD master, DWORD detail, const char* masterColumns, const char* detailColumns,
                      int32_t mode, const char* lookupTable);
int32_t PLPANELSUBLINK(DWORD pid, int32_t connection, const char* keyColumn, const char* target,
                       const char* statement);
void REFRESHDETAILS(Panel& panel);
void RUNSUBLINKS(Panel& panel);
// The panel's master; nullptr when it has none or the master no longer has the linked columns
// (as table columns of the same names at the same indexes).
Panel* masterOf(const Panel& panel);

}  // namespace plt::forms::panels
