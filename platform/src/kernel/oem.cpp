// AnsiToOem / OemToAnsi: code page 1252 <-> code page 437 by way of Unicode, with look-alike
// replacements for the characters one code page lacks.
#include "charset.h"
#include "kernel.h"

namespace {

// Unicode of the code page 437 bytes 0x80..0xFF.
const uint16_t kOemHigh[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

// Look-alikes, as pairs of bytes (from, to), for characters without an equal that are not
// accented ASCII letters (those become their base letter).
const char kAnsiLookAlikes[] =
    "\x80" "E" "\x82," "\x84\"" "\x85." "\x86+" "\x87+" "\x88^" "\x89%" "\x8B<" "\x8CO" "\x91'" "\x92'"
    "\x93\"" "\x94\"" "\x95\xF9" "\x96-" "\x97-" "\x98~" "\x99T" "\x9B>" "\x9Co" "\xA6\xB3" "\xA7\x15"
    "\xA8\"" "\xA9" "c" "\xAD-" "\xAEr" "\xAF-" "\xB3" "3" "\xB4'" "\xB6\x14" "\xB8," "\xB9" "1"
    "\xD7x" "\xDET" "\xFEt";
// Literals are split where the replacement is itself a hex digit: "\xE0" "a" is two bytes, while
// "\xE0a" would read as one overlong escape.
const char kOemLookAlikes[] =
    "\x9EP" "\xA9\xAC" "\xB3|" "\xBA|" "\xC4-" "\xCD-" "\xE0" "a" "\xE2G" "\xE3p" "\xE4S" "\xE5s" "\xE7t"
    "\xE8" "F" "\xE9T" "\xEAO" "\xEB" "d" "\xEC" "8" "\xED" "f" "\xEE" "e" "\xEFn" "\xF0=" "\xF2>" "\xF3<"
    "\xF4|" "\xF5|" "\xF7~" "\xF9\xB7" "\xFBv" "\xFCn";

// Both tables are filled in falling order of quality: exact equals, base letters, look-alikes,
// then '+' and '#'. Reordering the steps changes the results.
struct Tables {
  BYTE toOem[256];
  BYTE toAnsi[256];

  Tables() {
    // Besides being the final answer for hopeless characters, '?' marks an entry as still open;
    // later steps test for it.
    for (int c = 0; c < 256; ++c) toOem[c] = toAnsi[c] = c < 0x80 ? BYTE(c) : BYTE('?');
    for (int oem = 0x80; oem < 0x100; ++oem) {
      // Byte 0x80 holds U+00C7, which is 0xC7 in code page 1252, so toAnsi[0x80] becomes 0xC7 and
      // toOem[0xC7] becomes 0x80. Results below 0x80 are ignored, which keeps the ASCII half an
      // identity mapping.
      int ansi = PltUnicodeToAnsi(kOemHigh[oem - 0x80]);
      if (ansi >= 0x80) {
        toAnsi[oem] = BYTE(ansi);
        toOem[ansi] = BYTE(oem);
      }
    }
    for (int c = 0x80; c < 0x100; ++c) {
      BYTE base = platform::ansi::baseLetter(BYTE(c));
      if (toOem[c] == '?' && base != 0 && base < 0x80) toOem[c] = base;
    }
    // The look-alike pairs are written without a test for '?', so a pair added for a byte that has
    // an exact equal would replace that equal.
    apply(kAnsiLookAlikes, toOem);
    // Must precede the loop below, which fills only open entries: 0xB3 is already '|' by then,
    // while 0xC5 is still open and becomes '+'.
    apply(kOemLookAlikes, toAnsi);
    // Box drawing without a straight look-alike becomes '+', the shades and blocks '#'.
    for (int oem = 0xB0; oem <= 0xDF; ++oem)
      if (toAnsi[oem] == '?') toAnsi[oem] = (oem <= 0xB2 || oem >= 0xDB) ? '#' : '+';
    toAnsi[0xFE] = '#';
  }

  // A zero byte ends the list, so zero can be neither side of a pair. The BYTE casts keep bytes
  // from 0x80 up from becoming negative indexes where char is signed.
  static void apply(const char* pairs, BYTE* table) {
    for (const char* p = pairs; p[0] && p[1]; p += 2) table[BYTE(p[0])] = BYTE(p[1]);
  }
};

const Tables& tables() {
  static const Tables instance;
  return instance;
}

// Each byte is read before the same position is written, so `source` and `dest` may be the same
// buffer. Zero bytes are converted like others and no terminator is added.
void convert(LPCSTR source, LPSTR dest, UINT length, const BYTE* table) {
  for (UINT i = 0; i < length; ++i) dest[i] = char(table[BYTE(source[i])]);
}

// One byte becomes one byte, so `dest` needs the length of `source` plus the terminator;
// converting in place works here too.
void convertString(LPCSTR source, LPSTR dest, const BYTE* table) {
  UINT i = 0;
  for (; source[i]; ++i) dest[i] = char(table[BYTE(source[i])]);
  dest[i] = '\0';
}

}  // namespace

PLT_API void AnsiToOem(LPCSTR source, LPSTR dest) {
  convertString(source, dest, tables().toOem);
}

// Not a full inverse of AnsiToOem: 0xC0 has no equal in code page 437 and goes out as its base
// letter, which comes back as that plain letter.
PLT_API void OemToAnsi(LPCSTR source, LPSTR dest) {
  convertString(source, dest, tables().toAnsi);
}

PLT_API void AnsiToOemBuff(LPCSTR source, LPSTR dest, UINT length) {
  convert(source, dest, length, tables().toOem);
}

PLT_API void OemToAnsiBuff(LPCSTR source, LPSTR dest, UINT length) {
  convert(source, dest, length, tables().toAnsi);
}
