// One call of a built-in function as its worker sees it: the run it belongs to, its arguments
// in the script's order (popped by the dispatcher by the letters of the function's row in
// builtins.h) and the result slot of the function's result type.
//
// The workers are grouped by family, one file each; every family has one run function with a
// `case kBiName:` per built-in it serves, registered as the worker of its rows (see
// builtin_workers.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "script/builtin_dispatch.h"
#include "script/builtin_workers.h"
#include "script/builtins.h"

namespace plt::script {

constexpr size_t kMaxBuiltinArguments = 6;

// An argument as popped: 'S' fills text, 'N' number (and real), 'D' real (and number truncated),
// 'A' the value's own kind with all three filled, 'R' the record variable's offset and size
// (offset -1 when the record-reference stack was empty). The text is read up to its NUL (at most
// 255 characters); an argument that is no text holds the empty text. A pure function's text is
// read where it lies on the value stack, above its top (nothing is pushed before the worker ends);
// any other function's is copied into `slot`, as its worker may run scripts on the same stack.
struct BuiltinArgument {
  BuiltinArgument() = default;
  // A long or a text as the row's arguments take them off the stack.
  BuiltinArgument(uint8_t kind, int32_t whole, const char* characters)
      : type(kind), number(whole), real(whole), text(characters) {}

  uint8_t type = 0;
  int32_t number = 0;
  double real = 0.0;
  const char* text = "";
  int32_t recordOffset = -1;
  WORD recordSize = 0;
  char slot[kTextSlot];  // not cleared: only the copied text and its NUL are written
};

// The result pushed: `number` for 'N', `real` for 'D', `text` for 'C'. It starts as 0, 0.0 and the
// empty text, the answer of a built-in that finds nothing to act on; the text is cleared whole
// only for a text function whose worker may write part of it (kImpure). A worker that knows the
// length of the text it wrote (up to its NUL) answers it in `length`, so that the text is pushed
// without being measured again; kUnmeasured leaves it to be measured.
constexpr size_t kUnmeasured = SIZE_MAX;
struct BuiltinResult {
  int32_t number = 0;
  double real = 0.0;
  size_t length = kUnmeasured;
  char text[kTextSlot];
};

struct BuiltinCall {
  WORD code;
  BuiltinContext& context;
  const BuiltinArgument* arguments;
  BuiltinResult& result;

  const BuiltinArgument& operator[](size_t index) const { return arguments[index]; }
  int16_t shortArgument(size_t index) const { return static_cast<int16_t>(arguments[index].number); }
};

}  // namespace plt::script
