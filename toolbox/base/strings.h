// The library's own helpers beside the exports of pltdll/strings.h.
#pragma once

#include "pltdll/strings.h"

namespace pltdll {
bool isWhite(char c);
bool isDigit(char c);
char upperAscii(char c);
char lowerAscii(char c);
}  // namespace pltdll
