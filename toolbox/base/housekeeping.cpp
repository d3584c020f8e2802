// PLTDLL housekeeping entries. The library loads no other libraries, so all three are empty.
#include "pltdll/housekeeping.h"

PLT_API WORD TOOLBOXLOADDLLS(WORD) { return 1; }

PLT_API void TOOLBOXFREEDLLS(WORD) {}

PLT_API void TOOLBOXFREEALLDLLS() {}
