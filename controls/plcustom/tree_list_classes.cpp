// The Style operation of the tree, whose style dialog is not part of the library yet: its dialog
// cannot be made (-1), so a host leaves the record as it is.
#include "plcustom_internal.h"

PLT_API SHORT PLTTREESTYLE(HWND, HGLOBAL, ctl::STRTOIDPROC, ctl::IDTOSTRPROC) { return -1; }
