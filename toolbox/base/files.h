// The library's own helpers beside the exports of pltdll/files.h.
#pragma once

#include "pltdll/files.h"

namespace pltdll {
// The C error number of a DOS error code.
WORD cErrorFromDos(UINT dosError);
void setErrorNumber(WORD error);
}  // namespace pltdll
