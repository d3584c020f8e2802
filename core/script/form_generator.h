// The form generator's layouts: a data entry form written as a form file (not opened) from a list
// of fields, placed in columns that start one base width right of the previous columns' widest
// right edge.
// - dBase layout: one label (a picture/text box "NAME_" showing the name) and one input box
//   "NAME" per field, 70 fields a column, measured in the system font. CreateDBScreen fills the
//   list from a DBF's fields (dbase_screen.cpp).
// - SQL layout: one data field per column, 40 a column, measured in the default object font; a
//   row of buttons bound to the form commands of panel 1 (|<< << >> >>| Query Clear Update Delete
//   Insert Connect, Access below Connect) and a menu item "Main" whose action clicks Connect,
//   Access and Query. SQLCreateScreen fills the list from a table's description.
// The pieces that place buttons and menu actions serve the definition-file generator too.
#pragma once

#include <string>
#include <vector>

#include "wintypes.h"

namespace plt::script {

// Input types of a field (the input box's InputFlags).
enum GeneratorFieldFlags : DWORD { kFieldCharacter = 0, kFieldNumber = 4, kFieldDate = 16, kFieldLogical = 32 };

constexpr size_t kGeneratorNameLimit = 49;
constexpr size_t kGeneratorTextLimit = 30;

struct GeneratorField {
  std::string name;      // at most 49 characters
  DWORD flags = kFieldCharacter;
  BYTE width = 0;        // in characters
  BYTE decimals = 0;
  std::string auxiliary; // the input box's template, at most 30 characters
};

// The generator's entry of an SQL column by its SQL type code, precision, length and scale; a
// name longer than an entry holds is cut.
GeneratorField sqlGeneratorField(const char* name, int type, int32_t precision, int32_t length, int32_t scale);

// The form file's name: ".PLT" is appended unless the name ends in it (and is 5 or more long).
std::string generatedFormFile(const char* name);
// Writes the form of the fields to the file; PLSAVEPLT's result, or 0 when the list is empty or
// the form record cannot be built. `formWindow` is the calling form (its screen gives the font).
WORD writeDbaseLayoutForm(HWND formWindow, const char* file, const std::vector<GeneratorField>& fields);
// The same with the SQL layout; `table` is the Access button's second argument.
WORD writeSqlLayoutForm(HWND formWindow, const char* file, const char* table, const std::vector<GeneratorField>& fields);

// The pieces of a generated form.
struct GeneratedRect {
  int left, top, right, bottom;
};
// A button with its caption as object data and an action (keyword, first and second argument);
// its id, or -1.
int32_t addGeneratedButton(HGLOBAL* record, const char* name, const char* caption, const char* keyword,
                           const char* first, const char* second, const GeneratedRect& rect);
// A menu item object running the action; its id, or -1.
int32_t addGeneratedMenuAction(HGLOBAL* record, const char* name, const char* keyword, const char* first,
                               const GeneratedRect& rect);
// Gives an object a text as its object data; false when the block cannot be made.
bool setGeneratedText(HGLOBAL record, WORD id, const char* text);
// The table object a generator reads a description into: "_HIDTDESC_" at (-800, -100) to
// (-700, -10), added to the form of the window (the record stored back, the window's corner
// repainted); its id, or -1.
constexpr char kDescriptionTable[] = "_HIDTDESC_";
int32_t addDescriptionTable(HWND formWindow);
// The width of one character in the font selected into the context.
int generatorCharWidth(HDC dc, char c);

}  // namespace plt::script
