// LANGREF's exports. Every syntax record and every default of an optional argument comes from
// the built-in's row in the script engine's table of built-ins (script/builtins.h).
#include "langref.h"

#include <cstring>

#include "script/builtins.h"
#include "win16.h"

namespace langref {

using plt::script::kFirstBuiltin;
using plt::script::kFirstCommand;
using plt::script::kLastBuiltin;
using plt::script::kLastCommand;

namespace {

// A built-in's arguments stand in the engine's table as one letter each. N and D both become
// kArgNumber, so a record does not tell the two apart; a letter without a case here counts as any
// type.
int16_t typeOfLetter(char letter) {
  switch (letter) {
    case 'S': return kArgString;
    case 'N': case 'D': return kArgNumber;
    case 'R': return kArgRecord;
    default: return kArgAny;  // 'A'
  }
}

HINSTANCE instance() {
  static HINSTANCE own = GetModuleHandle("LANGREF");
  return own;
}

// -1 stands for an id without a record, because 0 is a valid minimum.
int16_t minimumOf(WORD id) {
  SyntaxRecord r;
  return syntaxOf(id, &r) ? r.minimum : -1;
}
int16_t maximumOf(WORD id) {
  SyntaxRecord r;
  return syntaxOf(id, &r) ? r.maximum : -1;
}
int16_t typeOf(WORD id, int16_t position) {
  SyntaxRecord r;
  // Positions count from 0. An id without a record, a position outside 0 to 5 and an unused
  // position all give -1, as kArgNone has the same value.
  if (!syntaxOf(id, &r) || position < 0 || position >= kMaxArguments) return -1;
  return r.types[position];
}
// Index 0 is id 1001 and index 323 is id 1324; a negative index becomes id 0, which names no
// built-in.
WORD functionId(int16_t index) { return index < 0 ? 0 : static_cast<WORD>(kFirstBuiltin + index); }
WORD commandId(int16_t index) { return index < 0 ? 0 : static_cast<WORD>(kFirstCommand + index); }

}  // namespace

// The number of letters is the maximum. Letters "SNN" with a least count of 1 give minimum 1,
// maximum 3 and types 2, 1, 1, -1, -1, -1. When the result is false the record has not been
// written.
bool syntaxOf(WORD id, SyntaxRecord* record) {
  const char* letters = plt::script::builtinCallLetters(id);
  if (!letters) return false;
  size_t count = std::strlen(letters);
  // types has six slots; the cap keeps maximum usable as a loop bound over them.
  if (count > static_cast<size_t>(kMaxArguments)) count = kMaxArguments;
  record->maximum = static_cast<int16_t>(count);
  record->minimum = static_cast<int16_t>(plt::script::builtinLeastArguments(id));
  for (int k = 0; k < kMaxArguments; ++k) {
    record->types[k] = static_cast<size_t>(k) < count ? typeOfLetter(letters[k]) : kArgNone;
  }
  return true;
}

const char* nameOf(WORD id) {
  return plt::script::builtinName(id);
}

WORD idOf(const char* name) { return plt::script::builtinCode(name); }

}  // namespace langref

using namespace langref;

int16_t WEP(int16_t) { return 1; }
HINSTANCE SYSDLL_INST() { return instance(); }

int16_t SYSDLL_COM(WORD* below, WORD* above) {
  // The bounds are exclusive: 2000 and 2069 for the commands 2001 to 2068. Either pointer may be
  // null.
  if (below) *below = kFirstCommand - 1;
  if (above) *above = kLastCommand + 1;
  return 1;
}
int16_t SYSDLL_FUNC(WORD* below, WORD* above) {
  if (below) *below = kFirstBuiltin - 1;
  if (above) *above = kLastBuiltin + 1;
  return 1;
}

int16_t SYSDLL_FUNCMIN(int16_t index) { return minimumOf(functionId(index)); }
int16_t SYSDLL_FUNCMAX(int16_t index) { return maximumOf(functionId(index)); }
int16_t SYSDLL_FUNCTYPE(int16_t index, int16_t position) { return typeOf(functionId(index), position); }
int16_t SYSDLL_COMMIN(int16_t index) { return minimumOf(commandId(index)); }
int16_t SYSDLL_COMMAX(int16_t index) { return maximumOf(commandId(index)); }
int16_t SYSDLL_COMTYPE(int16_t index, int16_t position) { return typeOf(commandId(index), position); }

int16_t SYSDLL_OPTPARAM(int16_t kind, WORD id, int16_t argument, int32_t* number, LPSTR text) {
  if (kind != kKindCommand && kind != kKindFunction) return kNoDefault;
  bool command = id >= kFirstCommand && id <= kLastCommand;
  // The kind must agree with the range the id lies in, so a command id asked for as a function has
  // no default.
  if (command != (kind == kKindCommand)) return kNoDefault;
  const plt::script::ArgumentDefault* d = plt::script::builtinArgumentDefault(id, argument);
  if (!d) return kNoDefault;
  if (d->text) {
    // At most 255 characters and the NUL are copied. With a null text the result is still
    // kTextDefault, so the kind of default can be asked for alone.
    if (text) lstrcpyn(text, d->text, 256);
    return kTextDefault;
  }
  if (number) *number = d->number;
  return kNumberDefault;
}
