// The exit entry of each support library (PLFILEIO, PLDDE, PLDATE).
#pragma once

#include "wintypes.h"

// Returns 1 and releases nothing.
PLT_API SHORT WEP(SHORT exitType);
