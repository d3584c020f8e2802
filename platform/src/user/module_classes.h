// The window classes a library registered go with the library.
#pragma once

#include "wintypes.h"

namespace user {

// Unregisters the classes `instance` registered, called when the library is let go for the last
// time, so that no class is left pointing into code that is gone and loading the library again
// registers its classes afresh. False when a class still has windows: it stays, and so must the
// library's code.
bool unregisterClassesOf(HINSTANCE instance);

}  // namespace user
