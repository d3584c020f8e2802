// The validation script generator's state during one generation (per task), shared by the text
// generation (generator_validation.cpp) and the compile steps (generator_validation_compile.cpp).
#pragma once

#include <string>
#include <vector>

#include "wintypes.h"

namespace plt::designer {

constexpr WORD kControlled = 1;
constexpr WORD kEvaluated = 2;
constexpr int kMinimum = 0, kMaximum = 1, kExpression = 2;
constexpr int kMinimumControl = 129, kMaximumControl = 130;

struct FieldNameEntry {
  std::string name;  // the whole object name, compared without regard to case
  bool ownEvaluation = false;
};

struct Generator {
  WORD fieldKind = 0;      // 550 or 558
  bool test = false;       // a test compile from a dialog
  WORD procKind = 0;       // 1 controlled, 2 evaluated
  int part = kMinimum;
  bool hasMinimum = false;
  std::string fieldName;   // the current field's object name
  int focus = kMinimumControl;
  bool badName = false;
  char badType = 0;
  std::string badNameText;
  HGLOBAL form = 0;        // the form being generated (GENERATEFORMCODE only)
  std::string code;
  size_t saved = 0;        // where a maximum's text replaces the minimum's check
  std::vector<FieldNameEntry> names;
  std::vector<std::string> declared;  // the fields already called in the current procedure
};

Generator& generator();
// Empties the code text and the field-name list.
void freeGeneration();
// The name of the field's procedure of that kind: for a name over 15 characters the id of the
// object of that name in the form being generated (0 when none); with `mark` that object's
// reference mark is set.
std::string procedureName(const std::string& field, int kind, bool mark = false);
// Enters a field in the field-name list; an existing entry keeps its word unless `replace`.
void enterFieldName(const std::string& name, bool ownEvaluation, bool replace);
// Compiles the text as "~CTRL.PLS" in the temporary folder; true when the library was made.
bool TESTCOMPILE(const std::string& text);

}  // namespace plt::designer
