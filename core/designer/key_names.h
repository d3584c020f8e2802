// Names of the keys a form object's shortcut can use, as the attributes dialog lists and reads
// them: a letter or digit stands for itself, every other key has a name in a fixed table.
#pragma once

#include <cstddef>

#include "wintypes.h"

namespace plt::designer {

struct ShortcutKey {
  const char* name;  // at most 14 characters
  WORD code;         // virtual-key code
};

// The table in the order the shortcut list shows it.
extern const ShortcutKey kShortcutKeys[46];

}  // namespace plt::designer

// The key code of a shortcut text: a single letter or digit gives itself upper-cased, otherwise
// the table entry named so (any case); 0 when there is none.
WORD KEYNAMETOCODE(LPCSTR text);
// The name of a key code into out (15 bytes): -1 for a letter or digit (out gets the character),
// else the index of the first table entry with the code; 0 for a code found nowhere (out kept).
int KEYCODETONAME(WORD code, LPSTR out);
