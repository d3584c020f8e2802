#pragma once
#include "../wintypes.h"

// Windows 3.1: low byte 3 (major), high byte 10 (minor); DOS 5.0 in the high word.
PLT_API DWORD GetVersion();
