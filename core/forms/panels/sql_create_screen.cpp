// SQLCreateScreen (see sql_create_screen.h).
#include "forms/panels/sql_create_screen.h"

#include <cstdlib>
#include <vector>

#include "plt_script_api.h"
#include "model/task_state.h"
#include "model/form_record.h"
#include "plt_sql.h"
#include "script/form_generator.h"
#include "win16.h"

using namespace plt::forms;

namespace plt::forms {

namespace {

// Turns the column description of an SQL table into a generated data entry form. The catalog query
// fills a temporary table object in the calling form, readDescription copies its rows into
// generator fields, and the object is deleted before the form is written from those fields. The
// exported function wraps this for outside callers.
constexpr int16_t kColumnsCatalog = 2;
// The description's cells: column name, SQL type, precision, length, scale.
constexpr int16_t kNameCell = 4, kTypeCell = 5, kPrecisionCell = 7, kLengthCell = 8, kScaleCell = 9;

// Reads the description rows into the fields; false when there is none.
bool readDescription(HWND formWindow, std::vector<script::GeneratorField>* fields) {
  int rows = _PLGETNBROW(formWindow, script::kDescriptionTable);
  char cell[256];
  auto number = [&](int16_t row, int16_t column) {
    _PLGETTEXT(formWindow, script::kDescriptionTable, cell, row, column);
    return static_cast<int32_t>(std::atol(cell));
  };
  for (int16_t row = 1; row <= rows; ++row) {
    char name[256];
    _PLGETTEXT(formWindow, script::kDescriptionTable, name, row, kNameCell);
    // A row with an empty name cell adds no field, so a description made only of such rows counts
    // as none.
    if (name[0] == '\0') continue;
    fields->push_back(script::sqlGeneratorField(name, number(row, kTypeCell), number(row, kPrecisionCell),
                                                number(row, kLengthCell), number(row, kScaleCell)));
  }
  return !fields->empty();
}

}  // namespace

WORD SQLCREATESCREEN(HWND formWindow, int16_t connection, const char* table, const char* file) {
  if (_GETSERVERTYPE(connection) == 0) return 0;
  int32_t tableId = script::addDescriptionTable(formWindow);
  if (tableId < 0) return 0;
  std::vector<script::GeneratorField> fields;
  _PLSQLSYSCAT(formWindow, connection, table, script::kDescriptionTable, kColumnsCatalog);
  bool read = readDescription(formWindow, &fields);
  // The fields already hold the cell values, so the table object goes here, ahead of the check,
  // and neither outcome leaves it in the form.
  DELETEOBJECTBYID(formWindow, static_cast<WORD>(tableId));
  if (!read) return 0;
  script::writeSqlLayoutForm(formWindow, file, table, fields);
  return 1;
}

}  // namespace plt::forms

PLT_API int16_t _PLSQLCREATESCREEN(HWND formWindow, LPCSTR file, int16_t connection, LPCSTR table) {
  PLT_ENTRY(0);
  // The export takes the file before the connection and table, while the inner call takes it last;
  // null strings become empty ones.
  return static_cast<int16_t>(plt::forms::SQLCREATESCREEN(formWindow, connection, table != nullptr ? table : "",
                                                   file != nullptr ? file : ""));
}
