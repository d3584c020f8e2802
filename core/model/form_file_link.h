// The form file reader as the form model calls it. Reading form files belongs with the form file
// format; until the reader is linked here, no file can be read.
#pragma once

#include "wintypes.h"

// A new FormRecord read from the named form file (the runtime pack first, then the disk), or 0.
HGLOBAL READFORMFILE(LPCSTR fileName, WORD keepSelection);
