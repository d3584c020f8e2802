// The Style operations of the tree and the list, whose style dialogs are not part of the library
// yet: their dialogs cannot be made (-1), so a host leaves the record as it is.
#include "plcustom_internal.h"

PLT_API SHORT PLTTREESTYLE(HWND, HGLOBAL, ctl::STRTOIDPROC, ctl::IDTOSTRPROC) { return -1; }
PLT_API SHORT PLTLISTSTYLE(HWND, HGLOBAL, ctl::STRTOIDPROC, ctl::IDTOSTRPROC) { return -1; }
