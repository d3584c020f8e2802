// A formula text read once into a list of tokens that the evaluator walks instead of the text: every
// piece of the text the evaluator would look at, in the order it would look at it, with numbers
// converted, references split into their parts and function names looked up. Whatever the text's
// shape decides (a missing parenthesis, a call with the wrong number of arguments) is settled
// while reading and left as an error token where the evaluator would have failed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "pltdll/cell_value.h"

namespace sheet {

struct FunctionEntry;
struct Sheet;

enum class FormulaOp : uint8_t { kNone, kAdd, kMul, kDiv, kPow, kAnd, kOr, kEq, kNe, kLt, kLe, kGt, kGe };

// One end of a reference: an external column or row number, or "#" (the evaluation cell's).
struct ReferencePart {
  int32_t col = 0, row = 0;
  bool colHash = false, rowHash = false;
};

struct FormulaToken {
  enum Kind : uint8_t {
    kSign,       // a "-" before what follows
    kOperator,   // op
    kStop,       // ")" or ",": the expression ends
    kEnd,        // the end of the text: the expression ends
    kFailure,    // the evaluation fails here
    kGroup,      // "(": the tokens of the inner expression follow, up to its kStop or kEnd
    kTextValue,  // a quoted text
    kNumberValue,
    kCall,       // the arguments' expressions follow, each up to its kStop or kEnd
    kReference,
  };
  Kind kind = kEnd;
  FormulaOp op = FormulaOp::kNone;
  bool range = false;
  bool fails = false;  // kGroup, kCall: the evaluation fails once the inner expressions are done
  uint8_t arguments = 0;
  // What the kind carries.
  union {
    CellValue number;                                  // kNumberValue
    struct { uint32_t offset, length; } text;          // kTextValue: in the program's texts
    const FunctionEntry* function;                     // kCall
    struct { ReferencePart first, last; } reference;  // kReference: equal ends unless range
  };
  FormulaToken() : reference{} {}
};
static_assert(sizeof(FormulaToken) == 32);

struct FormulaProgram {
  std::vector<FormulaToken> tokens;
  std::string texts;    // the quoted texts, one after the other
  size_t consumed = 0;  // the length of the text the evaluation reads (the rest is ignored)
  size_t functions = SIZE_MAX;  // the sheet's custom function count it was read with
};

// Reads a formula text; functions are looked up among the sheet's at this moment.
FormulaProgram compileFormula(Sheet& sheet, const char* text);

}  // namespace sheet
