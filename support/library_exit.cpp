// The exit entry every support library exports. The libraries release nothing at exit.
#include "library_exit.h"

PLT_API SHORT WEP(SHORT exitType) { return 1; }
