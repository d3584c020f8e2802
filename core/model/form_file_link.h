// The form file reader as the rest of the form model calls it (form_file_reader.h has the reader).
#pragma once

#include "wintypes.h"

// A new FormRecord read from the named form file (the runtime pack first, then the disk), or 0:
// PLREADPLT on a copy of the name (the caller's text is not changed).
HGLOBAL READFORMFILE(LPCSTR fileName, WORD keepSelection);
