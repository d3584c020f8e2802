// PLTDLL housekeeping entries that the core library calls at start and shut-down.
#pragma once

#include "wintypes.h"

// Loads nothing: the general library keeps no libraries of its own. Always 1.
PLT_API WORD TOOLBOXLOADDLLS(WORD unused);
// Frees nothing, for the same reason. Cannot fail.
PLT_API void TOOLBOXFREEDLLS(WORD unused);
// Releases every library the general library loaded (none); the core library calls it when it
// releases all its resources, so the entry must exist and return. Cannot fail.
PLT_API void TOOLBOXFREEALLDLLS();
