// Reading a formula text into the tokens the evaluator walks. The reader takes the same steps
// over the text as the evaluator would (strictly left to right, only parentheses group), so that
// the tokens mirror every decision the evaluator takes from the text alone.
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "formula_eval.h"
#include "formula_program.h"

namespace sheet {

namespace {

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

struct Compiler {
  Sheet& sheet;
  FormulaProgram& program;

  size_t emit(FormulaToken::Kind kind) {
    program.tokens.emplace_back();
    program.tokens.back().kind = kind;
    return program.tokens.size() - 1;
  }

  // The failure the evaluator meets at this point; always null.
  const char* fail() {
    emit(FormulaToken::kFailure);
    return nullptr;
  }

  // A column part of a reference; null when it is none.
  static const char* columnPart(const char* p, ReferencePart* part) {
    part->colHash = *p == '#';
    if (part->colHash) return p + 1;
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    auto value = [](char c) { return (c | 0x20) - 'a'; };
    if (!letter(*p)) return nullptr;
    part->col = value(*p) + 1;
    ++p;
    if (letter(*p)) {
      part->col = part->col * 26 + value(*p) + 1;
      ++p;
    }
    return p;
  }

  static const char* rowPart(const char* p, ReferencePart* part) {
    if (*p == '#') {
      if (part->colHash) return nullptr;
      part->rowHash = true;
      return p + 1;
    }
    CellValue n;
    const char* end = numericLiteral(p, &n);
    if (end == nullptr || n.kind != kIntegerValue) return nullptr;
    part->row = valueInteger(n);
    return end;
  }

  static const char* cellPart(const char* p, ReferencePart* part) {
    p = columnPart(p, part);
    return p != nullptr ? rowPart(p, part) : nullptr;
  }

  // A reference or range; null when the text is none.
  static const char* reference(const char* p, FormulaToken* token) {
    if ((p = cellPart(p, &token->reference.first)) == nullptr) return nullptr;
    token->range = *p == ':';
    if (!token->range) {
      token->reference.last = token->reference.first;
      return p;
    }
    return cellPart(p + 1, &token->reference.last);
  }

  // A function call; null when the name is none or the call fails (*failed then tells which).
  const char* call(const char* p, bool* failed) {
    *failed = false;
    const char* open = std::strchr(p, '(');
    if (open == nullptr) return nullptr;
    const FunctionEntry* function = findFunction(sheet, p, static_cast<size_t>(open - p));
    if (function == nullptr) return nullptr;
    *failed = true;
    size_t call = emit(FormulaToken::kCall);
    program.tokens[call].function = function;
    const char* at = open + 1;
    int count = 0, wanted = function->count;
    bool ok = true;
    while (ok && count < 20 && (wanted < 0 || count < wanted)) {
      const char* end = expression(at);
      ++count;
      program.tokens[call].arguments = static_cast<uint8_t>(count);
      if (end == nullptr) return nullptr;  // the argument's own failure ends the evaluation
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
    if (!ok) {
      program.tokens[call].fails = true;
      return nullptr;
    }
    *failed = false;
    return at;
  }

  // One expression up to its ")" or "," or the end of the text: the position after it, or null
  // when the evaluation fails in it (its last token then says so).
  const char* expression(const char* p) {
    if (*p == '=') ++p;
    while (*p != '\0') {
      while (*p == ' ') ++p;
      if (*p == '-') {
        emit(FormulaToken::kSign);
        ++p;
        while (*p == ' ') ++p;
      }
      FormulaOp op = FormulaOp::kNone;
      switch (*p) {
        case '+': op = FormulaOp::kAdd; ++p; break;
        case '*': op = FormulaOp::kMul; ++p; break;
        case '/': op = FormulaOp::kDiv; ++p; break;
        case '^': op = FormulaOp::kPow; ++p; break;
        case '&': op = FormulaOp::kAnd; ++p; break;
        case '|': op = FormulaOp::kOr; ++p; break;
        case '=': op = FormulaOp::kEq; ++p; break;
        case '>': op = p[1] == '=' ? FormulaOp::kGe : FormulaOp::kGt; p += p[1] == '=' ? 2 : 1; break;
        case '<': op = p[1] == '=' ? FormulaOp::kLe : FormulaOp::kLt; p += p[1] == '=' ? 2 : 1; break;
        case '!':
          if (p[1] != '=') return fail();
          op = FormulaOp::kNe;
          p += 2;
          break;
        case ')': case ',':
          emit(FormulaToken::kStop);
          return p + 1;
        default: break;
      }
      if (op != FormulaOp::kNone) {
        program.tokens[emit(FormulaToken::kOperator)].op = op;
        continue;
      }
      if ((p = operand(p)) == nullptr) return nullptr;
    }
    emit(FormulaToken::kEnd);
    return p;
  }

  // A group, a quoted text, a call, a number or a reference: the position after it, or null.
  const char* operand(const char* p) {
    if (*p == '(') {
      size_t group = emit(FormulaToken::kGroup);
      const char* end = expression(p + 1);
      if (end == nullptr) return nullptr;
      if (end[-1] != ')') {
        program.tokens[group].fails = true;
        return nullptr;
      }
      return end;
    }
    if (*p == '"') {
      const char* close = std::strchr(p + 1, '"');
      if (close == nullptr) return fail();
      FormulaToken& token = program.tokens[emit(FormulaToken::kTextValue)];
      token.text.offset = static_cast<uint32_t>(program.texts.size());
      token.text.length = static_cast<uint32_t>(close - p - 1);
      program.texts.append(p + 1, token.text.length);
      return close + 1;
    }
    bool failed = false;
    const char* end = call(p, &failed);
    if (end != nullptr || failed) return end;
    CellValue number;
    if ((end = numericLiteral(p, &number)) != nullptr) {
      program.tokens[emit(FormulaToken::kNumberValue)].number = number;
      return end;
    }
    FormulaToken token;
    token.kind = FormulaToken::kReference;
    if ((end = reference(p, &token)) != nullptr) {
      program.tokens.push_back(token);
      return end;
    }
    return fail();
  }
};

}  // namespace

FormulaProgram compileFormula(Sheet& sheet, const char* text) {
  FormulaProgram program;
  program.functions = sheet.customFunctions.size();
  Compiler compiler{sheet, program};
  const char* end = compiler.expression(text);
  program.consumed = end != nullptr ? static_cast<size_t>(end - text) : 0;
  return program;
}

}  // namespace sheet
