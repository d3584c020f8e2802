// Code page 1252 character data (see charset.h).
#include "charset.h"

#include <cstring>

namespace platform::ansi {

namespace {

// Letters in sort order. Each row is one base letter: pairs of (lower case, upper case) bytes,
// the plain letter first, then its accented forms in the order they sort; '-' marks a letter
// without an upper-case form.
const char* const kLetterRows[] = {
    "aA" "\xE1\xC1" "\xE0\xC0" "\xE2\xC2" "\xE4\xC4" "\xE3\xC3" "\xE5\xC5" "\xAA-",  // a á à â ä ã å ª
    "bB",
    "cC" "\xE7\xC7",                                                  // ç
    "dD" "\xF0\xD0",                                                  // ð
    "eE" "\xE9\xC9" "\xE8\xC8" "\xEA\xCA" "\xEB\xCB",                 // é è ê ë
    "fF" "\x83-",                                                     // ƒ
    "gG",
    "hH",
    "iI" "\xED\xCD" "\xEC\xCC" "\xEE\xCE" "\xEF\xCF",                 // í ì î ï
    "jJ",
    "kK",
    "lL",
    "mM",
    "nN" "\xF1\xD1",                                                  // ñ
    "oO" "\xF3\xD3" "\xF2\xD2" "\xF4\xD4" "\xF6\xD6" "\xF5\xD5" "\xF8\xD8" "\xBA-",  // ó ò ô ö õ ø º
    "pP",
    "qQ",
    "rR",
    "sS" "\x9A\x8A",                                                  // š
    "tT",
    "uU" "\xFA\xDA" "\xF9\xD9" "\xFB\xDB" "\xFC\xDC",                 // ú ù û ü
    "vV",
    "wW",
    "xX",
    "yY" "\xFD\xDD" "\xFF\x9F",                                       // ý ÿ
    "zZ" "\x9E\x8E",                                                  // ž
    "\xFE\xDE",                                                       // þ
    "\xB5-",                                                          // µ
};

// Ligatures that sort as two letters: lower case, upper case ('-' none), the two plain letters.
struct Ligature {
  BYTE lower, upper;
  char first, second;
};
const Ligature kLigatures[] = {
    {0xE6, 0xC6, 'a', 'e'},  // æ Æ
    {0x9C, 0x8C, 'o', 'e'},  // œ Œ
    {0xDF, '-', 's', 's'},   // ß
};
constexpr uint8_t kLigatureAccent = 0x40;  // sorts after every accented form of its first letter

// Everything that is no letter and no digit, in sort order: control characters, blanks,
// punctuation, quotes and marks, currency, mathematical signs.
const char kSymbols[] =
    "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F\x10\x11\x12\x13\x14\x15\x16\x17"
    "\x18\x19\x1A\x1B\x1C\x1D\x1E\x1F\x7F\x81\x8D\x8F\x90\x9D"
    " \xA0"
    "!\"#$%&()*,./:;?@[\\]^_`{|}~"
    "\x96\x97\xA1\xA6\xA8\xAF\xB4\xB8\xBF\x88\x98\x91\x92\x82\x93\x94\x84\x8B\x9B\xAB\xBB\x86\x87"
    "\x95\xB7\x85\x89\xB6\xA7\xA9\xAE\x99\xB0\xAC"
    "\xA2\xA3\xA4\xA5\x80"
    "+\xB1<=>\xD7\xF7\xBC\xBD\xBE";

// Digits, each followed by its superscript form where code page 1252 has one ('-' none).
const char kDigits[] = "0-1\xB9" "2\xB2" "3\xB3" "4-5-6-7-8-9-";

// The hyphen, the apostrophe and the soft hyphen: ignored unless all else is equal.
const char kIgnorable[] = "-'\xAD";

// Unicode of 0x80..0x9F; the unassigned bytes keep their own value (as C1 controls).
const uint16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

enum Kind : uint8_t { kNone, kSymbol, kDigit, kLetter, kLigatureKind, kIgnorableKind };

struct CharData {
  Kind kind = kNone;
  BYTE upper = 0, lower = 0, base = 0;
  CollationElement elements[2] = {};
  int elementCount = 1;
};

struct Tables {
  CharData chars[256];

  Tables() {
    uint16_t primary = 1;
    for (const char* p = kSymbols; *p; ++p) {
      CharData& d = at(*p);
      d.kind = kSymbol;
      d.elements[0] = {primary++, 0, 0};
    }
    for (const char* p = kDigits; *p; p += 2) {
      define(at(p[0]), kDigit, primary, 0, 0);
      if (p[1] != '-') define(at(p[1]), kDigit, primary, 1, 0);
      ++primary;
    }
    for (const char* row : kLetterRows) {
      BYTE plainLower = BYTE(row[0]), plainUpper = BYTE(row[1]);
      uint8_t accent = 0;
      for (const char* p = row; *p; p += 2, ++accent) {
        BYTE lower = BYTE(p[0]), upper = BYTE(p[1]);
        define(at(lower), kLetter, primary, accent, 0);
        chars[lower].base = plainLower;
        if (upper == '-') continue;
        define(at(upper), kLetter, primary, accent, 1);
        chars[upper].base = plainUpper;
        chars[lower].upper = upper;
        chars[upper].lower = lower;
      }
      ++primary;
    }
    for (const Ligature& ligature : kLigatures) {
      defineLigature(ligature.lower, ligature, 0);
      if (ligature.upper != '-') {
        defineLigature(ligature.upper, ligature, 1);
        chars[ligature.lower].upper = ligature.upper;
        chars[ligature.upper].lower = ligature.lower;
      }
    }
    for (const char* p = kIgnorable; *p; ++p) {
      CharData& d = at(*p);
      d.kind = kIgnorableKind;
      d.elements[0] = {0, uint8_t(p - kIgnorable), 0};
    }
  }

  CharData& at(char c) { return chars[BYTE(c)]; }

  static void define(CharData& d, Kind kind, uint16_t primary, uint8_t accent, uint8_t upper) {
    d.kind = kind;
    d.elements[0] = {primary, accent, upper};
  }

  void defineLigature(BYTE c, const Ligature& ligature, uint8_t upper) {
    CharData& d = chars[c];
    d.kind = kLigatureKind;
    d.elementCount = 2;
    d.elements[0] = {chars[BYTE(ligature.first)].elements[0].primary, kLigatureAccent, upper};
    d.elements[1] = {chars[BYTE(ligature.second)].elements[0].primary, kLigatureAccent, upper};
  }
};

const Tables& tables() {
  static const Tables instance;
  return instance;
}

const CharData& data(BYTE c) {
  return tables().chars[c];
}

}  // namespace

BYTE toUpper(BYTE c) {
  const CharData& d = data(c);
  return d.upper ? d.upper : c;
}

BYTE toLower(BYTE c) {
  const CharData& d = data(c);
  return d.lower ? d.lower : c;
}

bool isAlpha(BYTE c) {
  Kind kind = data(c).kind;
  return kind == kLetter || kind == kLigatureKind;
}

bool isUpper(BYTE c) {
  return isAlpha(c) && data(c).lower != 0;
}

bool isLower(BYTE c) {
  return isAlpha(c) && data(c).lower == 0;
}

bool isDigit(BYTE c) {
  return data(c).kind == kDigit;
}

int collationElements(BYTE c, CollationElement out[2]) {
  const CharData& d = data(c);
  out[0] = d.elements[0];
  out[1] = d.elements[1];
  return d.elementCount;
}

BYTE baseLetter(BYTE c) {
  return data(c).base;
}

uint32_t unicodeOf(BYTE c) {
  return c >= 0x80 && c < 0xA0 ? kHighControls[c - 0x80] : c;
}

}  // namespace platform::ansi
