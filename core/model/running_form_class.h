// Which windows are running forms: those of the designer's or the player's running-form class
// ("PlsTst", "PleTst") or of the class the host names (its string 22), holding a form record.
#pragma once

#include "wintypes.h"

namespace plt {
bool isRunningFormWindow(HWND window);
}  // namespace plt
