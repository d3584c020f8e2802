// Code page 1252 character data shared by the string, collation and code page routines: one table
// of letters (with their case partners and accents), one ordered list of symbols and the digits,
// from which case mapping, classification and the word-sort weights are all derived.
#pragma once

#include <cstdint>

#include "wintypes.h"

namespace platform::ansi {

BYTE toUpper(BYTE c);
BYTE toLower(BYTE c);
bool isAlpha(BYTE c);
bool isUpper(BYTE c);
bool isLower(BYTE c);
bool isDigit(BYTE c);

// One step of the word-sort order. A character has one or two of them ("Æ" sorts as "AE").
// primary: the base character (0: the hyphen and apostrophe, compared only when all else is equal);
// secondary: the accent (0 none); tertiary: the case (0 lower or caseless, 1 upper).
struct CollationElement {
  uint16_t primary;
  uint8_t secondary;
  uint8_t tertiary;
};
// Fills `out` with the elements of `c` (not 0) and answers how many (1 or 2).
int collationElements(BYTE c, CollationElement out[2]);

// The unaccented letter of an accented letter ('A' for 0xC1), the letter itself for a plain
// letter, 0 for a character that is no letter or a ligature.
BYTE baseLetter(BYTE c);

// Unicode code point of a code page 1252 byte.
uint32_t unicodeOf(BYTE c);

}  // namespace platform::ansi
