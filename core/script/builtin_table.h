// The table of built-in functions (codes 1001 to 1324) and commands (2001 to 2068): each
// function's script name and the arguments it takes, which the dispatcher pops.
//
// Argument letters, in the script's order: S a text, N a number (a long; a double truncated),
// D a number as a double (a long widened), A any value as pushed, R a record variable (taken from
// the record-reference stack, not the value stack); an empty text takes none; "*" means the
// built-in pops by itself (SizeOf). The compiler fills in omitted optional arguments, so every
// call pushes all of them.
#pragma once

#include "script/builtin_dispatch.h"

namespace plt::script {

struct BuiltinRow {
  const char* name;
  const char* arguments;
};

extern const BuiltinRow kBuiltinRows[kLastBuiltin - kFirstBuiltin + 1];
extern const char* const kCommandNames[kLastCommand - kFirstCommand + 1];

// The letters of what the command dispatcher pops for command `code` (2001 to 2068), in the
// script's order: "S", "SS", "N", "NSS" or ""; nullptr for a code that is no command. The syntax
// table of the language reference reads them from here, so the two cannot drift apart.
const char* commandArgumentLetters(WORD code);

}  // namespace plt::script
