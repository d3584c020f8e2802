// PLTDLL time values: HMS records (hours, minutes, seconds as three 16-bit words), seconds of the
// day and texts described by a TimeFormat, a packed 7-byte record:
//   0 u16 24-hour flag   2 u16 seconds flag   4 u8 separator   5 u16 spin flag (time edits only)
#pragma once

#include <cstdint>

#include "wintypes.h"

// HH sep MM [sep SS], and " AM" / " PM" on the 12-hour clock; the buffer (at least 12 bytes).
PLT_API LPSTR TIMEHMSTOSTRING(const WORD* hms, LPSTR buffer, const BYTE* format);
PLT_API WORD* TIMESTRINGTOHMS(LPCSTR text, WORD* hms, const BYTE* format);
PLT_API SHORT TIMESTRINGISVALID(LPCSTR text, const BYTE* format);
PLT_API DWORD TIMEHMSTOSECONDS(const WORD* hms);
PLT_API WORD* TIMESECONDSTOHMS(DWORD seconds, WORD* hms);
PLT_API LPSTR TIMEGETCURRENTTIME(LPSTR buffer, const BYTE* format);
// With a window, that time edit's format (WM_USER+37); with 0, the format of WIN.INI [intl]; 1.
PLT_API SHORT TIMEGETFORMAT(HWND window, BYTE* format);
PLT_API SHORT TIMESETFORMAT(HWND window, const BYTE* format);
