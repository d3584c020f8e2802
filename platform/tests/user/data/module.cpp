// A module whose only content is its compiled resources (module.rc), loaded by the USER tests.
#include "user.h"

PLT_API int USERTESTRESVERSION() { return 1; }
