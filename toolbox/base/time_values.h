// The library's own helpers beside the exports of pltdll/time_values.h.
#pragma once

#include "pltdll/time_values.h"

namespace pltdll {
constexpr int kTimeFormatSize = 7;
constexpr int kTimeFormat24 = 0;
constexpr int kTimeFormatSeconds = 2;
constexpr int kTimeFormatSeparator = 4;
constexpr int kTimeFormatSpin = 5;
// The separator of WIN.INI [intl] sTime (default ":"; an empty value gives 0).
BYTE profileTimeSeparator();
}  // namespace pltdll
