// The window classes a library registered go with the library.
#pragma once

#include "wintypes.h"

namespace user {

// Unregisters the classes `instance` registered that no window uses any more; called when the
// library is let go for the last time, before its code is unloaded, so that no class is left
// pointing into code that is gone and loading the library again registers its classes afresh.
void UnregisterClassesOf(HINSTANCE instance);

}  // namespace user
