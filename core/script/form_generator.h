// The form generator's dBase layout: a data entry form written as a form file (not opened) from a
// list of fields, one label (a picture/text box "NAME_" showing the name) and one input box
// "NAME" per field, in columns of 70 fields, measured in the system font. CreateDBScreen fills
// the list from a DBF's fields (dbase_screen.cpp).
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

// The form file's name: ".PLT" is appended unless the name ends in it (and is 5 or more long).
std::string generatedFormFile(const char* name);
// Writes the form of the fields to the file; PLSAVEPLT's result, or 0 when the list is empty or
// the form record cannot be built. `formWindow` is the calling form (its screen gives the font).
WORD DBASELAYOUT(HWND formWindow, const char* file, const std::vector<GeneratorField>& fields);

}  // namespace plt::script
