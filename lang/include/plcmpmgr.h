// PLCMPMGR: brings the script compiler's window for a source file to the front, or starts the
// compiler PLTCOMP.EXE (beside this library) for that file.
#pragma once

#include "wintypes.h"

extern "C" {
// 1 when a compiler window titled for the file was found (raised and shown when `show` is set);
// 0 otherwise, also when the compiler was started.
PLT_API WORD PLCMPMGR_EDITFILE(HWND ignored, LPCSTR file, WORD show);
}
