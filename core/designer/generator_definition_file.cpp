// Reading a form definition and writing its panel script (see generator_definition.h).
#include <algorithm>
#include <cstdlib>

#include "designer/generator_definition.h"
#include "plt_script_api.h"
#include "win16.h"

namespace plt::designer {

namespace {

// Turns the rows of a table object into a FormDefinition, and that definition into the text of a
// panel script. The reader goes through the rows once: column rows up to the first "~~" row, then
// link rows up to the next one or the end. It numbers the aliases into groups as it goes, and the
// script writer relies on those numbers: each run of columns with the same group becomes one panel
// variable, and links are turned from alias names into the same numbers.
constexpr size_t kDescriptorText = 70;

struct RowReader {
  HWND formWindow;
  const char* table;
  int16_t row;
  std::string text(int16_t column) const {
    char cell[256] = {};
    _PLGETTEXT(formWindow, table, cell, row, column);
    return cell;
  }
  // An empty or non-numeric cell reads as 0, so a short row needs no special handling.
  int32_t number(int16_t column) const { return static_cast<int32_t>(std::atol(text(column).c_str())); }
};

std::string cut(const std::string& text) { return text.substr(0, kDescriptorText); }

bool separates(const RowReader& row) { return row.text(1).rfind("~~", 0) == 0; }

// Compares without case and returns the first match. Groups start at 1, so 0 means that no column
// has this alias.
WORD groupOfAlias(const FormDefinition& definition, const std::string& alias) {
  for (const ColumnDescriptor& c : definition.columns) {
    if (lstrcmpi(c.alias.c_str(), alias.c_str()) == 0) return c.group;
  }
  return 0;
}

// A name as a script string literal: its quotes doubled, so that a name cannot end the literal
// and add statements to the generated script.
std::string literal(const std::string& name) {
  std::string text = "\"";
  for (char c : name) text += c == '"' ? std::string("\"\"") : std::string(1, c);
  return text + "\"";
}

}  // namespace

void describeColumnType(int type, int32_t p, int32_t length, int32_t s, ColumnDescriptor* c) {
  auto set = [c](WORD valueType, WORD decimalFlag, int32_t shown, int32_t decimals) {
    c->valueType = valueType;
    c->decimalFlag = decimalFlag;
    c->length = static_cast<WORD>(shown);
    c->decimals = static_cast<WORD>(decimals);
  };
  switch (type) {
    // A length from 1 to 255 is kept; 0 or 300, for example, becomes 255.
    case 1: case 12: set(0, 0, length >= 1 && length <= 255 ? length : 255, 0); break;
    case -1: set(0, 0, 255, 0); break;
    // Two characters are added to the digits: precision 10 with scale 2 gives a width of 12 and 2
    // decimals. Without a usable precision the width is 15.
    case 2: case 6: case 7: case 8: set(2, 0, p > 1 ? p + 2 : 15, p > 1 ? s : 4); break;
    case 3: set(2, 1, p > 1 ? p + 2 : 15, p > 1 ? s : 2); break;
    case 4:
      // Eleven digits exceed a 32-bit integer, so such columns become doubles, shown with at most
      // 15 characters. Precision 10 still gives a long.
      if (p >= 11) set(2, 0, std::min<int32_t>(p, 15), 0);
      else set(1, 0, p > 0 ? p : 10, 0);
      break;
    case 5: set(1, 0, 6, 0); break;
    case 9: case 11: set(4, 0, 8, 0); break;
    case -7: set(1, 0, 1, 0); break;
    case -6: set(1, 0, 3, 0); break;
    default: set(0, 0, 12, 0); break;
  }
}

bool readFormDefinition(HWND formWindow, const char* table, FormDefinition* definition) {
  int16_t rows = _PLGETNBROW(formWindow, table);
  int16_t row = 1;
  for (; row <= rows; ++row) {
    RowReader cells{formWindow, table, row};
    if (separates(cells)) break;
    ColumnDescriptor c;
    c.table = cut(cells.text(2));
    c.column = cut(cells.text(3));
    // Skipped before the group is worked out, so an incomplete row does not split a group.
    if (c.table.empty() || c.column.empty()) continue;
    c.alias = cut(cells.text(1));
    if (c.alias.empty()) c.alias = c.table;
    describeColumnType(cells.number(4), cells.number(5), cells.number(6), cells.number(7), &c);
    c.key = cells.number(8) != 0 ? 1 : 0;
    c.visibility = static_cast<WORD>(cells.number(9));
    c.rows = static_cast<WORD>(cells.number(10));
    const ColumnDescriptor* previous = definition->columns.empty() ? nullptr : &definition->columns.back();
    // Only the previous column is compared: the aliases A, a, B, A give the groups 1, 1, 2, 3.
    c.group = previous == nullptr ? 1
              : lstrcmpi(previous->alias.c_str(), c.alias.c_str()) == 0 ? previous->group
                                                                          : static_cast<WORD>(previous->group + 1);
    definition->columns.push_back(c);
  }
  // The first loop stops on the separator row, which ++row steps over. Without a separator, row is
  // already past the end and no links are read.
  for (++row; row <= rows; ++row) {
    RowReader cells{formWindow, table, row};
    if (separates(cells)) break;
    DefinitionLink link{cells.text(1), cells.text(2), cells.text(3), cells.text(4)};
    if (!link.parent.empty() || !link.child.empty()) definition->links.push_back(link);
  }
  return !definition->columns.empty();
}

std::string BUILDPANELSCRIPT(const FormDefinition& definition) {
  std::string script;
  auto line = [&script](const std::string& text) { script += text + "\r\n"; };
  line("DECLARE SUB PConnect(Event)");
  line("SUB PConnect(Event)");
  line("  hWnd=WinGetHandle()");
  line("  ConnectNb= 1\r\n  SQLCONNECT2(ConnectNb)");
  const auto& columns = definition.columns;
  for (size_t i = 0; i < columns.size(); ++i) {
    if (i > 0 && columns[i].group == columns[i - 1].group) continue;
    std::string keys;
    // Joins the key columns of the run, for example "ID,LINE". The same list goes to PanelAccess
    // and PanelSetOrderBy; without keys the ordering line is left out.
    for (size_t k = i; k < columns.size() && columns[k].group == columns[i].group; ++k) {
      if (columns[k].key == 0) continue;
      if (!keys.empty()) keys += ",";
      keys += columns[k].column;
    }
    std::string group = std::to_string(columns[i].group);
    line("  Pid" + group + "=PanelAccess(hWnd," + group + "," + literal(columns[i].alias) + ",ConnectNb," +
         literal(keys) + "," + literal(columns[i].table) + ")");
    if (!keys.empty()) line("  PanelSetOrderBy(Pid" + group + "," + literal(keys) + ")");
  }
  // Links follow all PanelAccess lines because they use the Pid variables assigned there.
  for (const DefinitionLink& link : definition.links) {
    line("  Ok=PanelLink(Pid" + std::to_string(groupOfAlias(definition, link.parent)) + ",Pid" +
         std::to_string(groupOfAlias(definition, link.child)) + "," + literal(link.parentColumn) + "," +
         literal(link.childColumn) + ")");
  }
  // Pid1 belongs to the first column's group, so the definition must hold at least one column.
  line("  NbRows=PanelRequest(Pid1)");
  line("END SUB");
  const char* const moves[][2] = {{"PFirst", "PanelFirst"}, {"PPrevious", "PanelPrior"}, {"PNext", "PanelNext"},
                                  {"PLast", "PanelLast"}};
  for (const auto& move : moves) {
    line(std::string("DECLARE SUB ") + move[0] + "()");
    line(std::string("SUB ") + move[0] + "()");
    line(std::string(move[1]) + "(Pid1)");
    line("END SUB");
  }
  return script;
}

}  // namespace plt::designer
