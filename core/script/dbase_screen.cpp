// CreateDBScreen: a data entry form for the fields of a DBF, made by the form generator's dBase
// layout (form_generator.h).
#include "dbkit.h"
#include "script/dbase_files.h"
#include "script/form_generator.h"

namespace plt::script {

namespace {

// The generator's entry of a field: its input type and width by the field's type.
GeneratorField generatorField(const char* name, char type, WORD width, WORD decimals) {
  GeneratorField field;
  field.name = name;
  field.width = static_cast<BYTE>(width);
  field.decimals = static_cast<BYTE>(decimals);
  switch (type) {
    case 'D': field.flags = kFieldDate; field.width = 8; break;
    case 'L': field.flags = kFieldLogical; field.width = 1; break;
    case 'N': field.flags = kFieldNumber; break;
    default: break;
  }
  return field;
}

}  // namespace

int DBCREATESCREEN(HWND formWindow, const char* formFile, const char* dbfName) {
  DBFINIT();
  WORD file = 0;
  if (DBFOPEN(dbfName, dbaseState().shareMode, &file) != DBKIT_OK) return 0;
  WORD length = 0, count = 0;
  std::vector<GeneratorField> fields;
  bool all = DBGETFI(file, &length, &count) == DBKIT_OK;
  for (UINT number = 1; all && number <= count; ++number) {
    char name[12] = {};
    char type = 0;
    WORD offset = 0, width = 0, decimals = 0;
    all = DBGETFNO(file, number, name, &offset, &type, &width, &decimals) == DBKIT_OK;
    if (all) fields.push_back(generatorField(name, type, width, decimals));
  }
  DBFCLOSE(file);
  if (!all) return 0;
  writeDbaseLayoutForm(formWindow, formFile, fields);
  return 1;
}

}  // namespace plt::script
