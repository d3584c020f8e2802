// The script's text and number functions that need no object (ASC to TIME$, REPLACESTR$) and
// the numeric functions ABS to RANDOMIZE. Texts are at most 255 characters; every result is
// written into a 256-byte slot. Counts and positions are the low 16 bits of the popped number,
// as signed values; positions count from 1; a blank is the space character only.
#pragma once

#include "plt.h"

#include <cstddef>
#include <cstdint>

#include "wintypes.h"

namespace plt::script {

int32_t scriptAsc(const char* text);                     // first character as a signed byte, 0 when empty
void scriptChr(int32_t code, char* out);                 // above 255: modulo 255; else the low byte
size_t scriptStrLong(int32_t value, char* out);          // "%ld"; answers the text's length
void scriptStrReal(double value, char* out);             // "%.15lg"
double scriptVal(const char* text);                      // leading decimal number, 0.0 when none
double scriptVal(const char* text, size_t length);       // the same of a text of that length
void scriptSpace(int16_t count, char* out);              // at most 255 blanks
// STRING$: the character argument reduced to its byte by kind (a long above 255 or with a high
// word gives 0; a double above 255.0 gives 0; a text its first character).
int stringCharacterOfLong(int32_t value);
int stringCharacterOfReal(double value);
int stringCharacterOfText(const char* text);
void scriptString(int16_t count, int character, char* out);
// LEFT$, RIGHT$, MID$, LTRIM$ and RTRIM$ answer the length of the text they write; `out` may be
// `text` itself.
size_t scriptLeft(const char* text, int16_t count, char* out);
size_t scriptRight(const char* text, int16_t count, char* out);
size_t scriptMid(const char* text, int16_t start, int16_t length, char* out);
int16_t scriptInstr(int16_t start, const char* text, const char* searched);
size_t scriptLtrim(const char* text, char* out);
size_t scriptRtrim(const char* text, char* out);
void scriptReplace(const char* text, int16_t start, const char* replacement, int16_t count, char* out);

// ABS to INT and RANDOMIZE (codes 1145 to 1155, 1157) on a double.
double numericBuiltin(WORD code, double x);
// RND: the next value (0 to 32767) of the generator of the C standard's example rand():
// next = next * 1103515245 + 12345, result (next / 65536) mod 32768; seeded with 1 at load.
int scriptRandom();
void scriptRandomize(WORD seed);

}  // namespace plt::script

