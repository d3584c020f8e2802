// The formula evaluator: strictly left to right, only parentheses group. It either evaluates a
// formula (references read the cells) or collects the cells it refers to into a formula record.
#include "formula_eval.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>

#include "cell_data.h"
#include "cell_types.h"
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

enum class Op { kNone, kAdd, kMul, kDiv, kPow, kAnd, kOr, kEq, kNe, kLt, kLe, kGt, kGe };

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

// A numeric literal; null when it has no digits or overflows.
const char* numericLiteral(const char* p, CellValue* out) {
  std::string copy(p, strnlen(p, 500));
  const char* start = copy.c_str();
  char* end = nullptr;
  errno = 0;
  long n = std::strtol(start, &end, 10);
  bool digits = end != start;
  if (digits && (errno == ERANGE || n > INT32_MAX || n < INT32_MIN)) return nullptr;
  const char* after = digits ? end : start;
  while (!digits && (*after == ' ' || *after == '-' || *after == '+')) ++after;
  if (*after == '.') {
    errno = 0;
    double d = std::strtod(start, &end);
    if (end == start || errno == ERANGE) return nullptr;
    *out = makeReal(d);
    return p + (end - start);
  }
  if (!digits) return nullptr;
  *out = makeInteger(static_cast<LONG>(n));
  return p + (end - start);
}

struct Evaluator {
  Sheet& sheet;
  Formula* collecting;

  // A column part of a reference; null when it is none. -1 for "#" in collection mode.
  const char* columnPart(const char* p, int* col, bool* hash) {
    *hash = *p == '#';
    if (*hash) {
      *col = collecting ? -1 : sheet.evalCol;
      return p + 1;
    }
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    auto value = [](char c) { return (c | 0x20) - 'a'; };
    if (!letter(*p)) return nullptr;
    int external = value(*p) + 1;
    ++p;
    if (letter(*p)) {
      external = external * 26 + value(*p) + 1;
      ++p;
    }
    *col = normalizeCol(sheet, external);
    return p;
  }

  const char* rowPart(const char* p, int* row, bool columnHash) {
    if (*p == '#') {
      if (columnHash) return nullptr;
      *row = collecting ? -1 : sheet.evalRow;
      return p + 1;
    }
    CellValue n;
    const char* end = numericLiteral(p, &n);
    if (end == nullptr || n.kind != kIntegerValue) return nullptr;
    *row = normalizeRow(sheet, valueInteger(n));
    return end;
  }

  const char* cellPart(const char* p, int* col, int* row) {
    bool hash = false;
    p = columnPart(p, col, &hash);
    return p != nullptr ? rowPart(p, row, hash) : nullptr;
  }

  // A reference or range; null when it fails.
  const char* reference(const char* p, CellValue* out) {
    int c1, r1;
    p = cellPart(p, &c1, &r1);
    if (p == nullptr) return nullptr;
    int c2 = c1, r2 = r1;
    bool range = *p == ':';
    if (range && (p = cellPart(p + 1, &c2, &r2)) == nullptr) return nullptr;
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
        if (!readCell(c, r, range, out)) return nullptr;
      }
    }
    return p;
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
    if (kind == kIntegerValue) value = makeInteger(static_cast<LONG>(std::strtol(text, nullptr, 10)));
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

  // A function call; null when the name is none or the call fails (*failed then tells which).
  const char* call(const char* p, CellValue* out, bool* failed) {
    *failed = false;
    const char* open = std::strchr(p, '(');
    if (open == nullptr) return nullptr;
    const FunctionEntry* function = findFunction(sheet, p, static_cast<size_t>(open - p));
    if (function == nullptr) return nullptr;
    CellValue arguments[20];
    int count = 0;
    const char* at = open + 1;
    bool ok = true;
    int wanted = function->count;
    while (ok && count < 20 && (wanted < 0 || count < wanted)) {
      CellValue& argument = arguments[count];
      const char* end = evaluate(at, &argument);
      ++count;
      if (end == nullptr || argument.status == kError) {
        ok = false;
        break;
      }
      char last = end[-1];
      at = end;
      if (wanted < 0) {
        if (last == ')') break;
        if (last != ',') ok = false;
      } else if (last != (count == wanted ? ')' : ',')) {
        ok = false;
      }
    }
    if (ok && wanted < 0 && (count == 20 && at[-1] != ')')) ok = false;
    CellValue result = makeStatus(kEmptyValue);
    if (ok && !function->proc(&result, arguments, static_cast<SHORT>(count))) ok = false;
    for (int i = 0; i < count; ++i)
      if (!(result.kind == kTextValue && arguments[i].kind == kTextValue && valueText(result) == valueText(arguments[i])))
        CELLVALUEFREE(&arguments[i]);
    if (!ok) {
      CELLVALUEFREE(&result);
      *failed = true;
      return nullptr;
    }
    *out = result;
    return at;
  }

  // FORMULAEVAL: the position after what was consumed; *result the value (status 1 on failure).
  const char* evaluate(const char* p, CellValue* result) {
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
    if (*p == '=') ++p;
    const char* stop = nullptr;
    while (*p != '\0' && !error) {
      bool sign = false;
      while (*p == ' ') ++p;
      if (*p == '-') {
        sign = true;
        ++p;
        while (*p == ' ') ++p;
      }
      char ch = *p;
      bool operatorRead = true;
      switch (ch) {
        case '+': pending = Op::kAdd; ++p; break;
        case '*': pending = Op::kMul; ++p; break;
        case '/': pending = Op::kDiv; ++p; break;
        case '^': pending = Op::kPow; ++p; break;
        case '&': pending = Op::kAnd; ++p; break;
        case '|': pending = Op::kOr; ++p; break;
        case '=': pending = Op::kEq; ++p; break;
        case '>': pending = p[1] == '=' ? Op::kGe : Op::kGt; p += p[1] == '=' ? 2 : 1; break;
        case '<': pending = p[1] == '=' ? Op::kLe : Op::kLt; p += p[1] == '=' ? 2 : 1; break;
        case '!':
          if (p[1] != '=') error = true;
          pending = Op::kNe;
          p += 2;
          break;
        case ')': case ',':
          stop = p + 1;
          break;
        default: operatorRead = false; break;
      }
      if (stop != nullptr || error) break;
      if (!operatorRead) {
        CellValue operand = makeStatus(kUnset);
        if (ch == '(') {
          const char* end = evaluate(p + 1, &operand);
          if (end == nullptr || end[-1] != ')' || operand.status == kError) {
            CELLVALUEFREE(&operand);
            error = true;
            break;
          }
          p = end;
        } else if (ch == '"') {
          const char* close = std::strchr(p + 1, '"');
          if (close == nullptr) {
            error = true;
            break;
          }
          size_t length = static_cast<size_t>(close - p - 1);
          operand = length == 0 ? CellValue{kEmptyValue, kTextValue, {}} : makeText(p + 1, length);
          if (operand.status == kError) {
            error = true;
            break;
          }
          p = close + 1;
        } else {
          bool failed = false;
          const char* end = call(p, &operand, &failed);
          if (end == nullptr && !failed) end = numericLiteral(p, &operand);
          if (end == nullptr && !failed) end = reference(p, &operand);
          if (end == nullptr) {
            error = true;
            break;
          }
          p = end;
        }
        if (sign) negate(operand);
        place(operand);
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
        if (combined.status == kError) error = true;
      }
    }
    if (error) {
      CELLVALUEFREE(&slots[0]);
      CELLVALUEFREE(&slots[1]);
      *result = makeStatus(kError);
      return stop;
    }
    if (last >= 0) {
      *result = slots[last];
      CELLVALUEFREE(&slots[1 - last]);
    } else {
      *result = makeStatus(kEmptyValue);
    }
    if (result->status == kEmptyValue || result->status == kError) std::memset(result->value, 0, 8);
    if (result->status == kUnset) *result = makeStatus(kEmptyValue);
    return stop != nullptr ? stop : p;
  }
};

}  // namespace

CellValue addValues(const CellValue& a, const CellValue& b) { return applyOp(Op::kAdd, a, b); }

const char* FORMULAEVAL(Sheet& sheet, const char* text, CellValue* result, Formula* collecting) {
  Evaluator evaluator{sheet, collecting};
  const char* end = evaluator.evaluate(text, result);
  return result->status == kError ? nullptr : end;
}

bool FORMULACHECK(Sheet& sheet, const char* text, Formula* collecting) {
  CellValue value = makeStatus(kEmptyValue);
  FORMULAEVAL(sheet, text, &value, collecting);
  bool ok = value.status != kError;
  CELLVALUEFREE(&value);
  return ok;
}

}  // namespace sheet

PLT_API void CELLVALUEFREE(CellValue* value) {
  if (value == nullptr || value->kind != sheet::kTextValue) return;
  HGLOBAL block = sheet::valueText(*value);
  if (block != 0) GlobalFree(block);
  value->value[0] = value->value[1] = 0;
}
