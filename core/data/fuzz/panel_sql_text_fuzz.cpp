// Fuzz target: a typed value (any bytes after the first) turned into a panel condition and a cell
// literal under the column type and by-example flag the first byte chooses. Whatever is typed, the
// text stays inside its literals: every literal is closed, a tilde inside one is doubled (so the
// SQL client's substitution never sees a reference), and outside the literals only operators,
// "like", numbers, NULL, TRUE and FALSE appear.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "data/panel_sql_text.h"

namespace {

constexpr int16_t kTypes[] = {12, 10, -7, -99, 4};

void checkStaysInsideLiterals(const std::string& sql) {
  bool inside = false;
  for (size_t i = 0; i < sql.size(); ++i) {
    char c = sql[i];
    if (c == '\'') {
      if (inside && i + 1 < sql.size() && sql[i + 1] == '\'') {
        ++i;
        continue;
      }
      inside = !inside;
      continue;
    }
    if (inside) {
      if (c == '~' && (i + 1 >= sql.size() || sql[++i] != '~')) abort();
      continue;
    }
    if (std::strchr("=<>! likeTRUEFALSNU0123456789.+-", c) == nullptr || c == '\0') abort();
  }
  if (inside) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  int16_t type = kTypes[data[0] % 5];
  bool byExample = (data[0] & 0x80) != 0;
  std::string value(reinterpret_cast<const char*>(data + 1), size - 1);
  value = value.substr(0, value.find('\0'));
  plt::data::PanelColumnType columnType = plt::data::panelColumnType(0, type);
  checkStaysInsideLiterals(plt::data::panelCondition(columnType, value, byExample));
  auto toServer = [](std::string& date) { date = "20" + date; };
  checkStaysInsideLiterals(plt::data::panelCondition(columnType, value, byExample, toServer));
  plt::data::PanelShape shape;
  shape.table = "t";
  shape.names = {"c"};
  shape.types = {type};
  shape.resultTable = "_HIDTBL_1";
  std::string literal;
  if (value.size() <= plt::data::kMostInlineValue && plt::data::cellLiteral(shape, 0, 1, value, &literal)) {
    checkStaysInsideLiterals(literal);
  }
  return 0;
}
