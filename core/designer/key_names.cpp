// Names of shortcut keys (see key_names.h).
#include "designer/key_names.h"

#include <cctype>
#include <cstring>
#include <iterator>
#include <strings.h>

namespace plt::designer {

// Translates between the texts and the key codes of shortcuts. In both directions letters and
// digits are handled by rule, and the other keys by a search of this table from the front.
// KEYCODETONAME also hands out table positions, so reordering the entries changes its results.
const ShortcutKey kShortcutKeys[46] = {
    {"Backspace", 8},   {"Caps Lock", 20},  {"Delete", 46},     {"Down", 40},         {"End", 35},
    {"Enter", 13},      {"Esc", 27},        {"Home", 36},       {"Insert", 45},       {"Left", 37},
    {"Num Lock", 144},  {"Page Down", 34},  {"Page Up", 33},    {"Pause", 19},        {"Right", 39},
    {"Scroll Lock", 145}, {"Space", 32},    {"Tab", 9},         {"Up", 38},           {"F1", 112},
    {"F2", 113},        {"F3", 114},        {"F4", 115},        {"F5", 116},          {"F6", 117},
    {"F7", 118},        {"F8", 119},        {"F9", 120},        {"F10", 121},         {"F11", 122},
    {"F12", 123},       {"NumPad 0", 96},   {"NumPad 1", 97},   {"NumPad 2", 98},     {"NumPad 3", 99},
    {"NumPad 4", 100},  {"NumPad 5", 101},  {"NumPad 6", 102},  {"NumPad 7", 103},    {"NumPad 8", 104},
    {"NumPad 9", 105},  {"Add", 107},       {"Decimal", 110},   {"Divide", 111},      {"Multiply", 106},
    {"Subtract", 109},
};

}  // namespace plt::designer

using plt::designer::kShortcutKeys;

namespace {

// Plain ASCII ranges, so the locale has no say in what counts as a letter.
bool isLetterOrDigit(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

}  // namespace

WORD KEYNAMETOCODE(LPCSTR text) {
  if (text == nullptr) return 0;
  // "a" gives 65 by this rule, while "F1" has two characters and goes on to the table.
  if (std::strlen(text) == 1 && isLetterOrDigit(static_cast<unsigned char>(text[0])))
    return static_cast<WORD>(std::toupper(static_cast<unsigned char>(text[0])));
  for (const auto& key : kShortcutKeys)
    if (strcasecmp(key.name, text) == 0) return key.code;
  return 0;
}

int KEYCODETONAME(WORD code, LPSTR out) {
  // Lower-case letters are left out on purpose of the codes: 97 is 'a' as a character but NumPad 1
  // as a key.
  if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9')) {
    out[0] = static_cast<char>(code);
    out[1] = '\0';
    return -1;
  }
  for (size_t i = 0; i < std::size(kShortcutKeys); ++i) {
    if (kShortcutKeys[i].code == code) {
      std::strcpy(out, kShortcutKeys[i].name);
      return static_cast<int>(i);
    }
  }
  // Backspace also has position 0, so only the untouched `out` marks an unknown code.
  return 0;
}
