// The formula evaluator: strictly left to right, only parentheses group. It walks the tokens a
// formula text was read into (formula_compile.cpp) and either evaluates the formula (references
// read the cells) or collects the cells it refers to into a formula record.
#include "formula_eval.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

#include "cell_data.h"
#include "cell_types.h"
#include "formula_program.h"
#include "kernel.h"
#include "kernel/locked_block.h"

namespace sheet {

CellValue makeText(const char* text, size_t length) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(length + 1));
  if (block == 0) return makeStatus(kError);
  std::memcpy(platform::LockedBlock<>(block).get(), text, length);
  CellValue v{kOk, kTextValue, {}};
  v.value[0] = static_cast<BYTE>(block);
  v.value[1] = static_cast<BYTE>(block >> 8);
  return v;
}

namespace {

using Op = FormulaOp;

bool isOk(const CellValue& v) { return v.status == kOk; }
bool truthOf(const CellValue& v) {
  if (v.kind == kRealValue) return valueReal(v) != 0.0;
  if (v.kind == kIntegerValue) return valueInteger(v) != 0;
  return true;
}

// The status of "*" and the operators that follow its row: 0 only when both are ok.
uint8_t bothStatus(const CellValue& a, const CellValue& b) {
  if (isOk(a) && isOk(b)) return kOk;
  return a.status == kOkOther || b.status == kOkOther ? kOkOther : kEmptyValue;
}

int compareValues(const CellValue& a, const CellValue& b) {
  if (a.kind == kTextValue) {
    return lstrcmpi(ValueText(a).text(), ValueText(b).text());
  }
  if (a.kind == kRealValue || b.kind == kRealValue) {
    double x = valueAsReal(a), y = valueAsReal(b);
    return (x > y) - (x < y);
  }
  LONG x = valueInteger(a), y = valueInteger(b);
  return (x > y) - (x < y);
}

CellValue applyOp(Op op, const CellValue& a, const CellValue& b) {
  bool texts = a.kind == kTextValue || b.kind == kTextValue;
  switch (op) {
    case Op::kAnd: case Op::kOr: {
      uint8_t status = bothStatus(a, b);
      if (status != kOk) return makeInteger(0, status);
      bool value = op == Op::kAnd ? truthOf(a) && truthOf(b) : truthOf(a) || truthOf(b);
      return makeInteger(value ? 1 : 0);
    }
    case Op::kEq: case Op::kNe: case Op::kLt: case Op::kLe: case Op::kGt: case Op::kGe: {
      if (texts && !(a.kind == kTextValue && b.kind == kTextValue)) return makeStatus(kError);
      uint8_t status = bothStatus(a, b);
      if (status != kOk) return makeInteger(0, status);
      int c = compareValues(a, b);
      bool holds = op == Op::kEq ? c == 0 : op == Op::kNe ? c != 0 : op == Op::kLt ? c < 0
                 : op == Op::kLe ? c <= 0 : op == Op::kGt ? c > 0 : c >= 0;
      return makeInteger(holds ? 1 : 0);
    }
    default: break;
  }
  if (texts) return makeStatus(kError);
  bool real = a.kind == kRealValue || b.kind == kRealValue;
  if (op == Op::kAdd) {
    uint8_t status = isOk(a) || isOk(b) ? kOk : (a.status == kOkOther || b.status == kOkOther ? kOkOther : kEmptyValue);
    if (real) return makeReal((isOk(a) ? valueAsReal(a) : 0.0) + (isOk(b) ? valueAsReal(b) : 0.0), status);
    uint32_t sum = static_cast<uint32_t>(isOk(a) ? valueInteger(a) : 0) + static_cast<uint32_t>(isOk(b) ? valueInteger(b) : 0);
    return makeInteger(static_cast<LONG>(sum), status);
  }
  uint8_t status = bothStatus(a, b);
  if (status != kOk) return makeInteger(0, status);
  switch (op) {
    case Op::kMul:
      if (real) return makeReal(valueAsReal(a) * valueAsReal(b));
      return makeInteger(static_cast<LONG>(static_cast<uint32_t>(valueInteger(a)) * static_cast<uint32_t>(valueInteger(b))));
    case Op::kDiv:
      if (real) {
        if (valueAsReal(b) == 0.0) return makeStatus(kEmptyValue);
        return makeReal(valueAsReal(a) / valueAsReal(b));
      }
      if (valueInteger(b) == 0) return makeStatus(kEmptyValue);
      if (valueInteger(b) == -1 && valueInteger(a) == LONG_MIN) return makeReal(-static_cast<double>(LONG_MIN));
      if (valueInteger(a) % valueInteger(b) != 0) return makeReal(static_cast<double>(valueInteger(a)) / valueInteger(b));
      return makeInteger(valueInteger(a) / valueInteger(b));
    case Op::kPow: {
      if (real || valueInteger(b) < 1) return makeReal(std::pow(valueAsReal(a), valueAsReal(b)));
      uint32_t product = 1, base = static_cast<uint32_t>(valueInteger(a));
      for (LONG i = 0; i < valueInteger(b); ++i) product *= base;
      return makeInteger(static_cast<LONG>(product));
    }
    default: return makeStatus(kError);
  }
}

void negate(CellValue& v) {
  if (v.kind == kIntegerValue) v = makeInteger(static_cast<LONG>(0u - static_cast<uint32_t>(valueInteger(v))), v.status);
  else if (v.kind == kRealValue) v = makeReal(-valueReal(v), v.status);
}

// The number at the start of an integer cell's text as strtol reads it, cut to a LONG. A whole
// number as the sheet writes it (an optional "-" and up to 18 digits) is read here; any other
// text (leading spaces, a "+", more digits, no digit) goes to strtol.
LONG integerOfText(const char* text) {
  const char* digits = text + (*text == '-' ? 1 : 0);
  uint64_t n = 0;
  int count = 0;
  for (; count < 19 && digits[count] >= '0' && digits[count] <= '9'; ++count) n = n * 10 + (digits[count] - '0');
  if (count == 0 || count == 19) return static_cast<LONG>(std::strtol(text, nullptr, 10));
  const long value = static_cast<long>(n);
  return static_cast<LONG>(*text == '-' ? -value : value);
}

// Walks the tokens of a formula (formula_program.h) as the text would be read.
struct Evaluator {
  Sheet& sheet;
  Formula* collecting;
  const FormulaProgram& program;
  size_t at = 0;

  // The next token; past the last one (never reached from a read text) the evaluation fails.
  const FormulaToken& next() {
    static const FormulaToken failure = [] {
      FormulaToken token;
      token.kind = FormulaToken::kFailure;
      return token;
    }();
    return at < program.tokens.size() ? program.tokens[at++] : failure;
  }

  // The internal column and row of one end of a reference; -1 for "#" in collection mode.
  int columnOf(const ReferencePart& part) const {
    return part.colHash ? (collecting ? -1 : sheet.evalCol) : normalizeCol(sheet, part.col);
  }
  int rowOf(const ReferencePart& part) const {
    return part.rowHash ? (collecting ? -1 : sheet.evalRow) : normalizeRow(sheet, part.row);
  }

  // A reference or range; false when a cell's value cannot be had.
  bool reference(const FormulaToken& token, CellValue* out) {
    int c1 = columnOf(token.reference.first), r1 = rowOf(token.reference.first);
    int c2 = columnOf(token.reference.last), r2 = rowOf(token.reference.last);
    *out = makeInteger(0, kEmptyValue);
    for (int r = r1; r <= r2; ++r) {
      if (r >= sheet.rowLimit()) break;
      for (int c = c1; c <= c2; ++c) {
        if (c >= sheet.colLimit()) break;
        if (collecting) {
          if (collecting->references.empty()) collecting->references.push_back(CellRef{-1, -1});
          collecting->references.push_back(CellRef{static_cast<int16_t>(c), static_cast<int16_t>(r)});
          continue;
        }
        if (!readCell(c, r, token.range, out)) return false;
      }
    }
    return true;
  }

  // Adds (range) or sets the value of one cell; false when it fails.
  bool readCell(int c, int r, bool range, CellValue* out) {
    if (findCell(sheet, c, r) == nullptr) return true;
    uint8_t code = typeCode(CELLTYPEOF(sheet, c, r));
    uint8_t kind = code == kTypeInteger ? kIntegerValue : code == kTypeFloat ? kRealValue : kTextValue;
    if (range && kind == kTextValue) return true;
    if (governingValue(sheet, c, r).empty()) return true;  // a cell without text, whatever its type
    const char* text = CELLTEXT(sheet, c, r);
    if (*text == '\0' && kind != kRealValue) return true;
    CellValue value;
    if (kind == kIntegerValue) value = makeInteger(integerOfText(text));
    else if (kind == kRealValue) value = makeReal(std::strtod(text, nullptr));
    else value = makeText(text, std::strlen(text));
    if (value.status == kError) return false;
    if (!range) {
      CELLVALUEFREE(out);
      *out = value;
      return true;
    }
    *out = applyOp(Op::kAdd, *out, value);
    return true;
  }

  // A function call with the arguments that follow it; false when the call fails.
  bool call(const FormulaToken& token, CellValue* out) {
    CellValue arguments[20];
    int count = 0;
    bool ok = true;
    while (count < token.arguments) {
      CellValue& argument = arguments[count];
      bool evaluated = evaluate(&argument);
      ++count;
      if (!evaluated || argument.status == kError) {
        ok = false;
        break;
      }
    }
    if (token.fails) ok = false;
    CellValue result = makeStatus(kEmptyValue);
    if (ok && !token.function->proc(&result, arguments, static_cast<SHORT>(count))) ok = false;
    for (int i = 0; i < count; ++i)
      if (!(result.kind == kTextValue && arguments[i].kind == kTextValue && valueText(result) == valueText(arguments[i])))
        CELLVALUEFREE(&arguments[i]);
    if (!ok) {
      CELLVALUEFREE(&result);
      return false;
    }
    *out = result;
    return true;
  }

  // One operand token (and for a group or a call the tokens inside it); false when it fails.
  bool operand(const FormulaToken& token, CellValue* out) {
    switch (token.kind) {
      case FormulaToken::kGroup:
        return evaluate(out) && out->status != kError && !token.fails;
      case FormulaToken::kTextValue:
        *out = token.text.length == 0 ? CellValue{kEmptyValue, kTextValue, {}}
                                     : makeText(program.texts.data() + token.text.offset, token.text.length);
        return out->status != kError;
      case FormulaToken::kNumberValue: *out = token.number; return true;
      case FormulaToken::kCall: return call(token, out);
      case FormulaToken::kReference: return reference(token, out);
      default: return false;
    }
  }

  // FORMULAEVAL over one expression's tokens: false when it failed (*result then has status 1).
  bool evaluate(CellValue* result) {
    Op pending = Op::kNone;
    CellValue slots[2] = {makeStatus(kUnset), makeStatus(kUnset)};
    int last = -1;  // the slot holding the latest value
    bool error = false;
    auto place = [&](CellValue v) {
      int slot = slots[0].status == kUnset ? 0 : 1;
      CELLVALUEFREE(&slots[slot]);
      slots[slot] = v;
      last = slot;
    };
    for (;;) {
      const FormulaToken* token = &next();
      bool sign = token->kind == FormulaToken::kSign;
      if (sign) token = &next();
      if (token->kind == FormulaToken::kStop || token->kind == FormulaToken::kEnd) break;
      if (token->kind == FormulaToken::kFailure) {
        error = true;
        break;
      }
      bool operatorRead = token->kind == FormulaToken::kOperator;
      if (operatorRead) {
        pending = static_cast<Op>(token->op);
      } else {
        CellValue value = makeStatus(kUnset);
        if (!operand(*token, &value)) {
          CELLVALUEFREE(&value);
          error = true;
          break;
        }
        if (sign) negate(value);
        place(value);
      }
      if (sign && pending == Op::kNone) pending = Op::kAdd;
      // An operator is applied when the operand after it arrives (so "2 3 + 4" is 2 + 4).
      if (!operatorRead && slots[0].status != kUnset && slots[1].status != kUnset && pending != Op::kNone) {
        CellValue combined = applyOp(pending, slots[0], slots[1]);
        CELLVALUEFREE(&slots[0]);
        CELLVALUEFREE(&slots[1]);
        slots[0] = combined;
        slots[1] = makeStatus(kUnset);
        last = 0;
        pending = Op::kNone;
        if (combined.status == kError) {
          error = true;
          break;
        }
      }
    }
    if (error) {
      CELLVALUEFREE(&slots[0]);
      CELLVALUEFREE(&slots[1]);
      *result = makeStatus(kError);
      return false;
    }
    if (last >= 0) {
      *result = slots[last];
      CELLVALUEFREE(&slots[1 - last]);
    } else {
      *result = makeStatus(kEmptyValue);
    }
    if (result->status == kEmptyValue || result->status == kError) std::memset(result->value, 0, 8);
    if (result->status == kUnset) *result = makeStatus(kEmptyValue);
    return true;
  }
};

// Runs a read formula; the position after the consumed text, or null when it failed.
const char* run(Sheet& sheet, const char* text, const FormulaProgram& program, CellValue* result, Formula* collecting) {
  Evaluator evaluator{sheet, collecting, program};
  evaluator.evaluate(result);
  return result->status == kError ? nullptr : text + program.consumed;
}

}  // namespace

CellValue addValues(const CellValue& a, const CellValue& b) { return applyOp(Op::kAdd, a, b); }

const char* FORMULAEVAL(Sheet& sheet, const char* text, CellValue* result, Formula* collecting) {
  return run(sheet, text, compileFormula(sheet, text), result, collecting);
}

bool FORMULACHECK(Sheet& sheet, const char* text, Formula* collecting) {
  CellValue value = makeStatus(kEmptyValue);
  FormulaProgram program = compileFormula(sheet, text);
  run(sheet, text, program, &value, collecting);
  bool ok = value.status != kError;
  CELLVALUEFREE(&value);
  collecting->program = std::move(program);
  return ok;
}

void FORMULAVALUE(Sheet& sheet, Formula& formula, CellValue* result) {
  // A custom function added since the text was read may change how it reads.
  if (formula.program.functions != sheet.customFunctions.size())
    formula.program = compileFormula(sheet, formula.text.c_str());
  run(sheet, formula.text.c_str(), formula.program, result, nullptr);
}

}  // namespace sheet

PLT_API void CELLVALUEFREE(CellValue* value) {
  if (value == nullptr || value->kind != sheet::kTextValue) return;
  HGLOBAL block = sheet::valueText(*value);
  if (block != 0) GlobalFree(block);
  value->value[0] = value->value[1] = 0;
}
