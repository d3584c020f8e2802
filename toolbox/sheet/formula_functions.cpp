// The ten built-in formula functions, the sheet's custom functions and the rounding helpers.
#include <cmath>
#include <cstring>

#include "formula_eval.h"
#include "pltdll/sheet_exports.h"

namespace sheet {

namespace {

bool ok(const CellValue& v) { return v.status == kOk; }
// A text counts as true whatever it holds; a number is false only when it is zero.
bool truth(const CellValue& v) {
  if (v.kind == kRealValue) return valueReal(v) != 0.0;
  if (v.kind == kIntegerValue) return valueInteger(v) != 0;
  return true;
}

BOOL fnAdd(CellValue* result, CellValue* a, SHORT) {
  *result = addValues(a[0], a[1]);
  return TRUE;
}

// Both branches were already evaluated by Evaluator::call, so an error in the unchosen one still
// fails the call. The result may share a text block with its argument, which call() then leaves
// unfreed.
BOOL fnIf(CellValue* result, CellValue* a, SHORT) {
  *result = !ok(a[0]) ? a[0] : truth(a[0]) ? a[1] : a[2];
  return TRUE;
}

BOOL fnIsEmpty(CellValue* result, CellValue* a, SHORT) {
  *result = a[0].status == kEmptyValue ? makeInteger(1) : a[0].status == kOk ? makeInteger(0) : makeStatus(kError);
  return TRUE;
}

// Status is tested before kind, so an empty text "" passes through as empty, while fnAbs tests the
// kind first and makes it an error.
BOOL fnNeg(CellValue* result, CellValue* a, SHORT) {
  if (!ok(a[0])) *result = a[0];
  else if (a[0].kind == kTextValue) *result = makeStatus(kError);
  else if (a[0].kind == kRealValue) *result = makeReal(-valueReal(a[0]));
  else *result = makeInteger(static_cast<LONG>(0u - static_cast<uint32_t>(valueInteger(a[0]))));
  return TRUE;
}

BOOL fnAbs(CellValue* result, CellValue* a, SHORT) {
  if (a[0].kind == kTextValue) *result = makeStatus(kError);
  else if (!ok(a[0])) *result = a[0];
  else if (a[0].kind == kRealValue) *result = makeReal(std::fabs(valueReal(a[0])));
  else *result = makeInteger(valueInteger(a[0]) < 0 ? static_cast<LONG>(0u - static_cast<uint32_t>(valueInteger(a[0]))) : valueInteger(a[0]));
  return TRUE;
}

BOOL fnNot(CellValue* result, CellValue* a, SHORT) {
  if (!ok(a[0])) *result = a[0];
  else *result = makeInteger(a[0].kind != kTextValue && !truth(a[0]) ? 1 : 0);
  return TRUE;
}

// A text among the four arguments takes precedence over an empty one: the first gives an error,
// the second an empty result.
BOOL fnPmt(CellValue* result, CellValue* a, SHORT) {
  for (int i = 0; i < 4; ++i)
    if (a[i].kind == kTextValue) {
      *result = makeStatus(kError);
      return TRUE;
    }
  for (int i = 0; i < 4; ++i)
    if (!ok(a[i])) {
      *result = makeStatus(kEmptyValue);
      return TRUE;
    }
  double amount = valueAsReal(a[0]), rate = valueAsReal(a[1]), periods = valueAsReal(a[2]), perYear = valueAsReal(a[3]);
  // A zero rate would make the divisor below pow(1, periods) - 1 = 0.
  if (rate == 0.0 || periods == 0.0 || perYear == 0.0) {
    *result = makeReal(0.0, kEmptyValue);
    return TRUE;
  }
  // Rate is a yearly percentage: 1000 at 12 over 12 periods, 12 per year, gives i = 0.01, then
  // 88.8488, rounded up to 88.85.
  double i = rate / 100 / perYear;
  *result = makeReal(roundUpToDigits(amount * (i + i / (std::pow(1 + i, periods) - 1)), 2));
  return TRUE;
}

// ROUNDUP, ROUND and TRUNCATE share their argument rules.
template <double (*Round)(double, int)>
BOOL fnRounding(CellValue* result, CellValue* a, SHORT) {
  if (a[0].kind == kTextValue || a[1].kind == kTextValue) return FALSE;
  if (!ok(a[0]) || !ok(a[1])) {
    *result = makeStatus(kEmptyValue);
    return TRUE;
  }
  // The digit count must be an integer value; a real such as 2.0 fails the call.
  if (a[1].kind != kIntegerValue) return FALSE;
  *result = makeReal(Round(valueAsReal(a[0]), valueInteger(a[1])));
  return TRUE;
}

// The functions index their arguments without looking at the count they get, so each number here
// must cover the highest index read.
const FunctionEntry kBuiltins[] = {
    {"ADD", 2, fnAdd},        {"IF", 3, fnIf},   {"ISEMPTY", 1, fnIsEmpty},
    {"NEG", 1, fnNeg},        {"ABS", 1, fnAbs}, {"NOT", 1, fnNot},
    {"PMT", 4, fnPmt},        {"ROUNDUP", 2, fnRounding<roundUpToDigits>},
    {"ROUND", 2, fnRounding<roundToDigits>}, {"TRUNCATE", 2, fnRounding<truncToDigits>},
};

bool sameName(const char* name, const char* text, size_t length) {
  if (std::strlen(name) != length) return false;
  for (size_t i = 0; i < length; ++i) {
    char a = name[i], b = text[i];
    if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 32);
    if (b >= 'a' && b <= 'z') b = static_cast<char>(b - 32);
    if (a != b) return false;
  }
  return true;
}

}  // namespace

// Built-ins are searched first, so a custom function cannot replace one. Tokens keep the returned
// pointer; FORMULAVALUE reads the text again once the custom function count changes.
const FunctionEntry* findFunction(Sheet& sheet, const char* name, size_t length) {
  for (const FunctionEntry& entry : kBuiltins)
    if (sameName(entry.name, name, length)) return &entry;
  for (const auto& entry : sheet.customFunctions)
    if (sameName(entry.name.c_str(), name, length)) return &entry.entry;
  return nullptr;
}

// Rounds towards positive infinity, so -1.25 to one digit gives -1.2.
double roundUpToDigits(double x, int n) { return std::ceil(x * std::pow(10.0, n)) / std::pow(10.0, n); }
double roundToDigits(double x, int n) {
  double p = std::pow(10.0, n);
  double scaled = (x + 0.5 / p) * p;
  // Converting a double outside int32_t's range is undefined; the negated test also catches NaN.
  if (!(scaled > -2147483648.0 && scaled < 2147483648.0)) return std::trunc(scaled) / p;  // beyond 32 bits
  return static_cast<int32_t>(scaled) / p;
}
// Cuts towards zero; a negative n works left of the point, so 1234 with n = -2 gives 1200.
double truncToDigits(double x, int n) { return std::trunc(x * std::pow(10.0, n)) / std::pow(10.0, n); }

}  // namespace sheet

PLT_API BOOL SSADDCUSTOMFUNCTION(HWND h, LPCSTR name, SHORT count, CustomFunctionProc callback) {
  sheet::Sheet* s = sheet::sheetOf(h);
  if (s == nullptr || name == nullptr || *name == '\0') return FALSE;
  s->customFunctions.push_back({name, {nullptr, count, callback}});
  // The name is set after the push so that it points into the stored string, not the caller's
  // buffer.
  s->customFunctions.back().entry.name = s->customFunctions.back().name.c_str();
  return TRUE;
}

PLT_API double ROUNDTODIGITS(double x, SHORT n) { return sheet::roundToDigits(x, n); }
PLT_API double ROUNDUPTODIGITS(double x, SHORT n) { return sheet::roundUpToDigits(x, n); }
PLT_API double TRUNCTODIGITS(double x, SHORT n) { return sheet::truncToDigits(x, n); }
