// The form generator from form definition files (.PFD): a text file of TAB-separated rows,
// loaded into a hidden table object of the form, that describes the columns of SQL tables
// (alias, table, column, SQL type, precision, length, scale, key flag, visibility, rows of
// repeated fields), then after a row beginning with "~~" the links between the aliases. The
// generator makes one panel per alias, one data field per column (repeated over rows where
// asked), five navigation and connect buttons, saves the form, writes its panel script (connect,
// open the panels, link them, request the first rows) beside it and starts the script compiler
// on it. The designer's form generation command calls it with empty names (the definition file
// is chosen in the file dialog); the script function PanelCreateForm with names.
#pragma once

#include "plt.h"

#include <string>
#include <vector>

#include "wintypes.h"

namespace plt::designer {

struct ColumnDescriptor {
  WORD group = 0;      // 1, 2, ...: a new group at every change of alias (without regard to case)
  WORD rows = 0;       // rows of repeated fields
  std::string alias, table, column;
  WORD valueType = 0;  // 0 text, 1 long, 2 double, 4 date
  WORD decimalFlag = 0;
  WORD length = 0;     // display length in characters
  WORD decimals = 0;
  WORD key = 0;
  WORD visibility = 0;  // 0 hidden field, 1 visible, 2 or more no field
};

struct DefinitionLink {
  std::string parent, child, parentColumn, childColumn;
};

struct FormDefinition {
  std::vector<ColumnDescriptor> columns;
  std::vector<DefinitionLink> links;
};

// The value type, decimal flag, display length and decimals of a column by its SQL type.
void describeColumnType(int type, int32_t precision, int32_t length, int32_t scale, ColumnDescriptor* column);
// The definition from the rows of the table object named `table` of the form window; false when
// it has no usable column.
bool readFormDefinition(HWND formWindow, const char* table, FormDefinition* definition);
// The panel script of the form (CR LF line ends).
std::string BUILDPANELSCRIPT(const FormDefinition& definition);
// The designer's form generation command: the definition chosen in the file dialog; the form made
// becomes the designer's current form. 1 when a form was made.
WORD generateFormInDesigner(HWND frame, HWND surface);

}  // namespace plt::designer

// Generates the form of a definition file. Both names are buffers of at least 128 bytes that may
// be empty and are changed in place: the definition file (chosen in the file dialog when empty;
// it ends with ".PFD" afterwards) and the output name (the definition's name when empty; it ends
// with ".PLT" afterwards). 1 when the form was saved.
WORD FORMFROMDEFINITION(HWND formWindow, LPSTR definitionFile, LPSTR outputName);
// Export: the script function PanelCreateForm.
PLT_API int16_t PLPANELCREATEFORM(HWND formWindow, LPCSTR definitionFile, LPCSTR outputName);
