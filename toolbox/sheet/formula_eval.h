// The formula evaluator and the functions a formula can call.
#pragma once

#include <cstddef>

#include "pltdll/cell_value.h"
#include "sheet.h"

namespace sheet {

// With `collecting` null the references read the cells; otherwise nothing is read
// and every referenced position is appended to collecting->references. The position after the
// consumed text, or null when the formula failed (result status 1). The caller frees *result.
const char* FORMULAEVAL(Sheet& sheet, const char* text, CellValue* result, Formula* collecting);
// Collects the references; true unless the formula is an error. The read text is kept in
// collecting->program.
bool FORMULACHECK(Sheet& sheet, const char* text, Formula* collecting);
// Evaluates a formula from its read text (read again when the sheet's custom functions changed).
void FORMULAVALUE(Sheet& sheet, Formula& formula, CellValue* result);

// The built-in function of that name (ASCII case ignored, whole length), else the sheet's first
// custom function of that name; null when none.
const FunctionEntry* findFunction(Sheet& sheet, const char* name, size_t length);

// The "+" operator: an error with a text; ok when either side is ok (a not-ok side adds nothing).
CellValue addValues(const CellValue& a, const CellValue& b);

double roundToDigits(double x, int n);
double roundUpToDigits(double x, int n);
double truncToDigits(double x, int n);

}  // namespace sheet
