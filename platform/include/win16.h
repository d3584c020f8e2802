// The umbrella header of the Windows-like layer: every module of the system includes this one.
#pragma once

#include "wintypes.h"
#include "kernel.h"
#include "gdi.h"
#include "user.h"
