// The text built-ins a run does on the value stack's entries where they lie: STR$ of a long, VAL,
// LEN, LEFT$, RIGHT$, MID$, LTRIM$ and RTRIM$. Their arguments are read in their entries and the
// result is written in the place of the first, with the workers the dispatcher calls, so the stack
// ends as the dispatcher leaves it when it pops the arguments and pushes the result. Anything
// else (an argument of another kind, a text without its NUL within 255 characters, a result that
// would end past the room the caller gives) is left to the dispatcher, with nothing changed.
#pragma once

#include <cstdint>
#include <cstring>

#include "script/builtins.h"
#include "script/string_builtins.h"
#include "script/value_stack.h"

namespace plt::script {

// Whether built-in `code` has a form run in place.
constexpr bool builtinRunsInPlace(WORD code) {
  switch (code) {
    case kBiStr:
    case kBiVal:
    case kBiLen:
    case kBiLeft:
    case kBiRight:
    case kBiMid:
    case kBiLTrim:
    case kBiRTrim: return true;
    default: return false;
  }
}

namespace in_place {

// The text of a text entry as a pure function's argument reads it in place; false for any other
// entry and for a text that does not end in its NUL within 255 characters (which the dispatcher
// copies to cut it).
inline bool entryText(uint8_t* entry, char** text, size_t* length) {
  if (entry[2] != kTypeText || stackEntryLength(entry) == 0) return false;
  *length = stackEntryTextLength(entry);
  *text = reinterpret_cast<char*>(entry + kEntryHeader);
  return (*text)[*length] == '\0';
}

// The value of a 4-byte long entry, as a number argument pops it; false for any other entry.
inline bool entryLong(const uint8_t* entry, int32_t* value) {
  if (stackEntryLength(entry) != 4 || entry[2] != kTypeLong) return false;
  std::memcpy(value, entry + kEntryHeader, 4);
  return true;
}

inline void putHeader(uint8_t* entry, size_t length, uint8_t type) {
  entry[0] = static_cast<uint8_t>(length & 0xFF);
  entry[1] = static_cast<uint8_t>(length >> 8);
  entry[2] = type;
}

// The entry of the text of `length` characters written at its place (with its NUL); answers
// where the stack's top goes.
inline unsigned textResult(uint8_t* sb, unsigned at, size_t length) {
  putHeader(sb + at, length + 1, kTypeText);
  return at + static_cast<unsigned>(kEntryHeader + length + 1);
}

}  // namespace in_place

// Runs built-in `code` (one builtinRunsInPlace answers true for) on the entries at the top of the
// stack block `sb`, whose `depth` entries start at the offsets `offs`; the result's entry ends no
// further than `room`. Answers how many entries it took, the result's entry now standing in the
// place of the first of them, and sets `*top` to the end of that entry; 0 when the call is left to
// the dispatcher.
[[gnu::always_inline]] inline unsigned runBuiltinInPlace(WORD code, uint8_t* sb, const WORD* offs, unsigned depth, unsigned room,
                                  unsigned* top) {
  using namespace in_place;
  const unsigned taken = code == kBiMid ? 3 : (code == kBiLeft || code == kBiRight) ? 2 : 1;
  if (depth < taken) return 0;
  const unsigned at = offs[depth - taken];
  uint8_t* const first = sb + at;
  char* text = nullptr;
  size_t length = 0;
  int32_t count = 0, start = 0;
  switch (code) {
    case kBiStr: {
      // At most 11 characters and the NUL.
      if (!entryLong(first, &count) || at + kEntryHeader + 12 > room) return 0;
      *top = textResult(sb, at, scriptStrLong(count, reinterpret_cast<char*>(first + kEntryHeader)));
      return taken;
    }
    case kBiVal: {
      if (!entryText(first, &text, &length) || at + kEntryHeader + 8 > room) return 0;
      const double value = scriptVal(text, length);
      putHeader(first, 8, kTypeDouble);
      std::memcpy(first + kEntryHeader, &value, 8);
      *top = at + kEntryHeader + 8;
      return taken;
    }
    case kBiLen: {
      if (!entryText(first, &text, &length) || at + kEntryHeader + 4 > room) return 0;
      const int32_t value = static_cast<int32_t>(length);
      putHeader(first, 4, kTypeLong);
      std::memcpy(first + kEntryHeader, &value, 4);
      *top = at + kEntryHeader + 4;
      return taken;
    }
    case kBiLTrim:
    case kBiRTrim:
      if (!entryText(first, &text, &length)) return 0;
      *top = textResult(sb, at, code == kBiLTrim ? scriptLtrim(text, text) : scriptRtrim(text, text));
      return taken;
    case kBiLeft:
    case kBiRight:
      if (!entryText(first, &text, &length) || !entryLong(sb + offs[depth - 1], &count)) return 0;
      *top = textResult(sb, at,
                        code == kBiLeft ? scriptLeft(text, static_cast<int16_t>(count), text)
                                        : scriptRight(text, static_cast<int16_t>(count), text));
      return taken;
    case kBiMid:
      if (!entryText(first, &text, &length) || !entryLong(sb + offs[depth - 2], &start) ||
          !entryLong(sb + offs[depth - 1], &count)) {
        return 0;
      }
      *top = textResult(sb, at, scriptMid(text, static_cast<int16_t>(start), static_cast<int16_t>(count), text));
      return taken;
    default: return 0;
  }
}

}  // namespace plt::script
