// The panel registry of a task, opening a panel on a form (its hidden objects, its columns read
// from the table's catalog and bound to objects by name) and releasing it.
#include <array>
#include <cstring>
#include <memory>

#include "data/sql_connections.h"
#include "data/sql_statements.h"
#include "forms/window/form_hooks.h"
#include "forms/panels/panels.h"
#include "forms/window/running_forms.h"
#include "model/add_objects.h"
#include "model/delete_objects.h"
#include "model/form_record.h"
#include "model/le_bytes.h"
#include "model/task_state.h"
#include "pltsql.h"
#include "win16.h"

namespace plt::forms::panels {

namespace {

constexpr DWORD kRegistryBytes = 600;

// A null slot is free and a filled one owns its panel, so emptying a slot ends the lookup of that
// panel at once.
struct PanelRegistry {
  std::array<std::unique_ptr<Panel>, kMostPanels> slots;
  HGLOBAL handle = 0;  // the registry's block, carried by the windows that have panels
  // Panels released by a script while a panel runs one (an event or field checks): the operation
  // that ran the script still holds them, so they are freed by the next access outside scripts.
  int eventDepth = 0;
  std::vector<std::unique_ptr<Panel>> released;
};

PanelRegistry& registry() { return task().panels.get<PanelRegistry>(); }

// Ignores letter case, so key names, aliases and column names match however they were typed.
bool sameText(const std::string& a, const std::string& b) { return lstrcmpi(a.c_str(), b.c_str()) == 0; }

// A hidden object of the panel: its name prefix, kind and rectangle.
struct HiddenObject {
  const char* prefix;
  WORD kind;
  RECT rect;
  WORD createdBit;
  int16_t Panel::*field;
};

// The negative coordinates keep these objects outside the visible client area. Each createdBit is
// a separate power of two so that Panel::created can record any combination, and FREEPANEL indexes
// this array by position.
constexpr HiddenObject kHiddenObjects[] = {
    {"_HIDSQL_", kKindEditBox, {-100, -100, -10, -10}, 1, &Panel::statementObject},
    {"_HIDTBL_", kKindTable, {-200, -100, -100, -10}, 2, &Panel::resultTable},
    {"_HIDWRK_", kKindTable, {-200, -100, -100, -10}, 4, &Panel::workTable},
    {"_HIDDESC_", kKindTable, {-300, -100, -200, -10}, 8, &Panel::catalogTable},
};

// The panel number keeps several panels on one window apart: number 3 gives _HIDSQL_3, _HIDTBL_3
// and so on.
std::string hiddenName(const char* prefix, int number) { return prefix + std::to_string(number); }

// The id of the object of that name, or -1 (kind and index through the pointers when found).
int16_t OBJECTIDBYNAME(HWND window, const std::string& name, WORD* kind = nullptr) {
  WORD found = 0;
  int index = _FINDOBJECT(window, name.c_str(), &found, nullptr);
  if (index < 0) return -1;
  if (kind != nullptr) *kind = found;
  return static_cast<int16_t>(OBJECTIDATINDEX(formOfWindow(window), index));
}

// Fills an object description in memory, creates the object from it, then looks the name up again
// to get the id. The result is -1 when no object of that name exists afterwards.
int16_t createHiddenObject(HWND window, const HiddenObject& hidden, const std::string& name) {
  BYTE description[description::kSize] = {};
  // Seven bytes take in the terminating zero of the text.
  memcpy(description, "OBJECT", 7);
  putU16(description, description::kVersion, 1);
  putU16(description, description::kBlockSize, description::kSize);
  lstrcpyn(reinterpret_cast<char*>(description + description::kName), name.c_str(), kMaxObjectName + 1);
  putU16(description, description::kKind, hidden.kind);
  // The cast keeps the two's complement bits of a negative coordinate: -100 is stored as 65436.
  putU16(description, description::kLeft, static_cast<WORD>(hidden.rect.left));
  putU16(description, description::kTop, static_cast<WORD>(hidden.rect.top));
  putU16(description, description::kWidth, static_cast<WORD>(hidden.rect.right - hidden.rect.left));
  putU16(description, description::kHeight, static_cast<WORD>(hidden.rect.bottom - hidden.rect.top));
  putU16(description, description::kFlags, 1);
  CREATEOBJECTINWINDOW(window, name.c_str(), hidden.kind, description);
  return OBJECTIDBYNAME(window, name);
}

// A pid of 0 marks the object as belonging to no panel. An id that no longer leads to an object is
// skipped silently.
void setPanelLink(HWND window, WORD id, DWORD pid) {
  int index = objectIndexById(window, static_cast<int16_t>(id));
  if (index < 0) return;
  FormView form(formOfWindow(window));
  form.object(index).setPanelLink(pid);
}

// Looks up the objects bound to a column by name (ADDPANELCOLUMN's search).
std::vector<PanelBinding> bindingsByName(HWND window, const std::string& alias, const std::string& column,
                                         bool tableColumn) {
  std::vector<PanelBinding> bindings;
  WORD kind = 0;
  int16_t id = OBJECTIDBYNAME(window, alias + "." + column, &kind);
  // An exact alias.column match is the sole binding; numbered names are then not searched.
  if (id >= 0) return {{static_cast<WORD>(id), kind, 0}};
  std::string stem = alias + "." + column + ".";
  id = OBJECTIDBYNAME(window, stem + "1", &kind);
  // Only a table column may drop the alias, so for alias E and column NAME the search goes on from
  // E.NAME.1 to NAME.1.
  if (id < 0 && tableColumn) {
    stem = column + ".";
    id = OBJECTIDBYNAME(window, stem + "1", &kind);
  }
  // Stops at the first gap: with NAME.1, NAME.2 and NAME.4 on the form, only the first two are
  // bound. The position in the vector is the zero-based line number.
  for (int line = 2; id >= 0; ++line) {
    bindings.push_back({static_cast<WORD>(id), kind, 0});
    id = OBJECTIDBYNAME(window, stem + std::to_string(line), &kind);
  }
  // The last resort is an object bearing the bare column name. Panels and menu items of that name
  // are not taken as fields.
  if (bindings.empty() && tableColumn) {
    id = OBJECTIDBYNAME(window, column, &kind);
    if (id >= 0 && kind != kKindPanel && kind != kKindMenuItem) bindings.push_back({static_cast<WORD>(id), kind, 0});
  }
  return bindings;
}

// A column without objects is left out (and the step succeeds).
void ADDPANELCOLUMN(Panel& panel, const std::string& name, int16_t type, bool tableColumn,
                    const std::vector<std::string>& keyList) {
  // A name that does not fit the column's 31 characters cannot be written back safely.
  if (name.empty() || name.size() > kMostColumnName) return;
  std::vector<PanelBinding> bindings = bindingsByName(panel.window, panel.alias, name, tableColumn);
  if (bindings.empty()) return;
  // The column with the most objects sets the number of lines of the panel.
  panel.lines = std::max(panel.lines, static_cast<int>(bindings.size()));
  if (tableColumn) {
    for (const std::string& key : keyList) {
      if (sameText(key, name)) {
        // The size before the push_back below is the index this column is about to get. Keys
        // therefore follow the order of the catalog, not that of keyList.
        panel.keys.push_back(static_cast<int>(panel.columns.size()));
        break;
      }
    }
    ++panel.tableColumns;
  }
  // The links must be set before the bindings are moved into the new column.
  for (const PanelBinding& binding : bindings) setPanelLink(panel.window, binding.id, panel.pid());
  panel.columns.push_back({name, type, std::move(bindings)});
}

// The table's catalog into the catalog table, one column per catalog row.
bool READPANELCOLUMNS(Panel& panel, const std::vector<std::string>& keyList) {
  std::string catalog = objectNameById(panel.window, panel.catalogTable);
  data::SQLSYSCAT(panel.window, panel.queryConnection, panel.table.c_str(), catalog.c_str(), SQLM_CATALOG, 2);
  int rows = tableRows(panel.window, panel.catalogTable);
  // A catalog without rows makes PLPANELACCESS fail and release the panel again.
  if (rows == 0) return false;
  for (int row = 1; row <= rows; ++row) {
    std::string name = tableCell(panel.window, panel.catalogTable, row, 4);
    if (name.empty()) continue;
    std::string type = tableCell(panel.window, panel.catalogTable, row, 5);
    ADDPANELCOLUMN(panel, name, static_cast<int16_t>(atoi(type.c_str())), true, keyList);
  }
  return true;
}

// Objects named alias.NAME (or alias.NAME.n) of no table column.
void ADDEXTRACOLUMNS(Panel& panel) {
  // Names are copied out first and the form view is closed before columns are added, because
  // ADDPANELCOLUMN opens views of the same form to write the panel links.
  std::vector<std::string> names;
  {
    FormView form(formOfWindow(panel.window));
    for (int i = 0; form.valid() && i < form.count(); ++i) {
      ObjectSlot object = form.object(i);
      // A link other than 0 means the object is already bound, for example by READPANELCOLUMNS
      // just before.
      if (object.name() == 0 || object.panelLink() != 0) continue;
      names.push_back(FARTEXT(object.name()));
    }
  }
  for (const std::string& name : names) {
    size_t point = name.find('.');
    if (point == std::string::npos || !sameText(name.substr(0, point), panel.alias)) continue;
    std::string column = name.substr(point + 1);
    // Strips a line number from the end: EMP.TOTAL.2 leaves TOTAL.2 after the alias, and then
    // TOTAL. A suffix that is not all digits stays part of the name.
    size_t last = column.rfind('.');
    if (last != std::string::npos && last + 1 < column.size() &&
        column.find_first_not_of("0123456789", last + 1) == std::string::npos) {
      column.erase(last);
    }
    // The names were collected before any binding, so TOTAL.1 and TOTAL.2 both arrive here; the
    // second finds TOTAL present and adds nothing.
    bool known = false;
    for (const PanelColumn& existing : panel.columns) known = known || sameText(existing.name, column);
    if (!known) ADDPANELCOLUMN(panel, column, 0, false, {});
  }
}

// Does nothing when no slot matches. Otherwise it deletes the hidden objects this panel created,
// clears the links of its bound objects and empties the slot.
void FREEPANEL(HWND window, int number) {
  PanelRegistry& reg = registry();
  for (auto& slotPanel : reg.slots) {
    if (!slotPanel || slotPanel->window != window || slotPanel->number != number) continue;
    Panel& panel = *slotPanel;
    constexpr int kDeleteOrder[] = {3, 2, 1, 0};
    for (int which : kDeleteOrder) {
      const HiddenObject& hidden = kHiddenObjects[which];
      int16_t& id = panel.*(hidden.field);
      // Objects that were on the form before the panel opened have no created bit and are left in
      // place. The window may already be gone, in which case there is nothing to delete.
      if ((panel.created & hidden.createdBit) != 0 && IsWindow(window)) {
        // The index is looked up anew for each object, since it is a position in the form and not
        // a lasting identity.
        int index = objectIndexById(window, id);
        if (index >= 0) DELETEOBJECT(window, index);
      }
      id = -1;
    }
    if (IsWindow(window)) {
      for (const PanelColumn& column : panel.columns) {
        for (const PanelBinding& binding : column.bindings) setPanelLink(window, binding.id, 0);
      }
    }
    if (reg.eventDepth > 0) {
      // The move empties the slot at once while the Panel stays in memory. WRITEPANELCHANGES
      // relies on this: after an event it compares panelOfPid with its own reference and stops if
      // the panel was released.
      reg.released.push_back(std::move(slotPanel));
    } else {
      slotPanel.reset();
    }
    return;
  }
}

// The constant exists for its initializer, which registers the hook when the module's static data
// is set up.
const bool kReleaseHookRegistered = [] {
  registerFormHook(FormHook::kReleaseWindowPanels, [](HWND window, LPARAM) { RELEASEWINDOWPANELS(window); });
  return true;
}();

}  // namespace

// Calls nest and must be paired with leavePanelEvent; a depth left above 0 would keep released
// panels in memory.
void enterPanelEvent() { ++registry().eventDepth; }

void leavePanelEvent() { --registry().eventDepth; }

int objectIndexById(HWND window, int16_t id) {
  if (id < 0) return -1;
  return _FINDOBJECT(window, objectIdPointer(static_cast<WORD>(id)), nullptr, nullptr);
}

std::string objectNameById(HWND window, int16_t id) {
  char name[kMaxObjectName + 1] = {};
  objectNameAt(window, objectIndexById(window, id), name, sizeof name);
  return name;
}

Panel* FINDPANEL(HWND window, int number) {
  if (window == 0 || number < 0 || !isRunningForm(window)) return nullptr;
  for (auto& slotPanel : registry().slots) {
    if (slotPanel && slotPanel->window == window && slotPanel->number == number) return slotPanel.get();
  }
  return nullptr;
}

// The window is in the high word and the panel number in the low word: 0x12340002 is panel 2 of
// window 0x1234. The low word is read as signed, so 0xFFFF becomes -1 and finds nothing.
Panel* panelOfPid(DWORD pid) {
  return FINDPANEL(static_cast<HWND>(HIWORD(pid)), static_cast<int16_t>(LOWORD(pid)));
}

std::vector<Panel*> livePanels() {
  std::vector<Panel*> panels;
  for (auto& slotPanel : registry().slots) {
    if (slotPanel) panels.push_back(slotPanel.get());
  }
  return panels;
}

// Walks a copy of the pointers because FREEPANEL empties slots on the way.
void RELEASEWINDOWPANELS(HWND window) {
  for (Panel* panel : livePanels()) {
    if (panel->window == window) FREEPANEL(window, panel->number);
  }
  setRunField(window, run::kPanels, 0);
}

data::PanelShape panelShape(const Panel& panel) {
  data::PanelShape shape;
  shape.serverType = panel.serverType;
  shape.table = panel.table;
  // Table columns come first in panel.columns, since PLPANELACCESS adds the extra ones afterwards.
  // The positions in panel.keys are therefore valid in this shortened list too.
  for (int j = 0; j < panel.tableColumns; ++j) {
    shape.names.push_back(panel.columns[j].name);
    shape.types.push_back(panel.columns[j].type);
  }
  shape.keys = panel.keys;
  shape.resultTable = objectNameById(panel.window, panel.resultTable);
  return shape;
}

bool findBinding(const Panel& panel, WORD objectId, int* column, int* line) {
  for (size_t j = 0; j < panel.columns.size(); ++j) {
    const std::vector<PanelBinding>& bindings = panel.columns[j].bindings;
    for (size_t i = 0; i < bindings.size(); ++i) {
      if (bindings[i].id != objectId) continue;
      *column = static_cast<int>(j);
      *line = static_cast<int>(i);
      return true;
    }
  }
  return false;
}

WORD PANELROWOFOBJECT(const Panel& panel, WORD objectId) {
  int column, line;
  // Row 0 means the object is not bound or its line has no entry in the map.
  if (!findBinding(panel, objectId, &column, &line) || line >= static_cast<int>(panel.lineMap.size())) return 0;
  return panel.lineMap[line];
}

const PanelBinding* bindingForLine(const PanelColumn& column, int line) {
  if (column.bindings.empty()) return nullptr;
  if (line < static_cast<int>(column.bindings.size())) return &column.bindings[line];
  // A column with fewer objects than lines repeats its last one: with a single object, every line
  // gets that object.
  return &column.bindings.back();
}

int32_t PLPANELACCESS(HWND window, int number, const char* alias, int connection, const char* keys,
                      const char* table) {
  if (number < 0 || !isRunningForm(window)) return 0;
  auto serverType = static_cast<int16_t>(data::sqlSendSimple(connection, SQLM_SERVER_TYPE, false));
  if (serverType == 0) return 0;
  std::vector<std::string> keyList = data::parseColumnList(keys != nullptr ? keys : "");
  std::string tableName = table != nullptr ? table : "";
  std::string aliasName = alias != nullptr && alias[0] != '\0' ? alias : tableName;
  if (tableName.empty() || tableName.size() > kMostTable || aliasName.size() > kMostAlias ||
      keyList.size() > kMostKeys) {
    return 0;
  }
  // Opening a number again replaces its earlier panel. This comes after the argument checks, so a
  // call they refuse leaves the open panel alone, and before the slot search, so the freed slot
  // can be reused.
  FREEPANEL(window, number);
  PanelRegistry& reg = registry();
  // Panels put aside during scripts are freed here only at depth 0, when no running operation can
  // still hold them.
  if (reg.eventDepth == 0) reg.released.clear();
  if (reg.handle == 0) reg.handle = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_SHARE, kRegistryBytes);
  if (reg.handle == 0) return 0;
  auto free = std::find_if(reg.slots.begin(), reg.slots.end(), [](const auto& p) { return !p; });
  if (free == reg.slots.end()) return 0;
  setRunField(window, run::kPanels, reg.handle);
  *free = std::make_unique<Panel>();
  Panel& panel = **free;
  panel.number = static_cast<int16_t>(number);
  panel.window = window;
  panel.serverType = serverType;
  panel.alias = aliasName;
  panel.table = tableName;
  panel.queryConnection = panel.updateConnection = static_cast<int16_t>(connection);
  for (const HiddenObject& hidden : kHiddenObjects) {
    std::string name = hiddenName(hidden.prefix, number);
    int16_t id = OBJECTIDBYNAME(window, name);
    // An existing object of that name is reused without setting its created bit, so that FREEPANEL
    // does not delete it.
    if (id < 0) {
      id = createHiddenObject(window, hidden, name);
      if (id >= 0) panel.created |= hidden.createdBit;
    }
    panel.*(hidden.field) = id;
  }
  RECT corner{0, 0, 5, 5};
  InvalidateRect(window, &corner, TRUE);
  UpdateWindow(window);
  clearTableObject(window, panel.resultTable);
  // The order matters: all four hidden objects must exist before the catalog is read into one of
  // them, and tableColumns is counted during that reading.
  bool ok = panel.statementObject >= 0 && panel.resultTable >= 0 && panel.workTable >= 0 &&
            panel.catalogTable >= 0 && READPANELCOLUMNS(panel, keyList) && panel.tableColumns > 0;
  if (ok) ADDEXTRACOLUMNS(panel);
  if (!ok) {
    FREEPANEL(window, number);
    return 0;
  }
  panel.lineMap.resize(static_cast<size_t>(panel.lines));
  for (int i = 0; i < panel.lines; ++i) panel.lineMap[i] = static_cast<WORD>(kNoRowLine + i);
  return static_cast<int32_t>(panel.pid());
}

// Answers 1 even when the pid matches no panel.
int32_t PLPANELRELEASEACCESS(DWORD pid) {
  FREEPANEL(static_cast<HWND>(HIWORD(pid)), static_cast<int16_t>(LOWORD(pid)));
  return 1;
}

int32_t PLPANELOPTIONS(DWORD pid, int32_t options) {
  Panel* panel = panelOfPid(pid);
  if (panel == nullptr) return 0;
  WORD value = LOWORD(options);
  // The two lowest bits exclude each other and the lower one wins: 7 becomes 5, with the higher
  // bits unchanged.
  if ((value & 3) == 3) value = static_cast<WORD>((value & ~3) | 1);
  panel->options = value;
  return 1;
}

}  // namespace plt::forms::panels
