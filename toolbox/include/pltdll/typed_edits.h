// PLTDLL's typed edit controls as the core's dialogs drive them: the integer (KXInteger), float
// (KXFloat), date (KXDate) and time (KXTime) edits, and the conversions of their texts. A DMY is
// three int16_t (day, month, year), an HMS three WORD; DateFormat and TimeFormat are the packed
// 7-byte records of date_records.h.
#pragma once

#include <cstdint>

#include "wintypes.h"

PLT_API SHORT INTSETRANGE(HWND window, LONG minimum, LONG maximum);
PLT_API SHORT INTGETVALUE(HWND window, LONG* value);
PLT_API SHORT INTSETVALUE(HWND window, LONG value);
PLT_API SHORT INTSETMASK(HWND window, LPCSTR mask);
PLT_API SHORT FLOATSETVALUE(HWND window, double value);
PLT_API SHORT FLOATGETVALUE(HWND window, double* value);
PLT_API SHORT FLOATSETRANGE(HWND window, double minimum, double maximum);
PLT_API SHORT FLOATSETMASK(HWND window, LPCSTR mask);
PLT_API SHORT DATESETDMY(HWND window, const int16_t* dmy);
// With a window, that date edit's format; with 0, the format of WIN.INI [intl]; 1.
PLT_API SHORT DATEGETFORMAT(HWND window, BYTE* format);
PLT_API int16_t* DATESTRINGTODMY(LPCSTR text, int16_t* dmy, const BYTE* format);
PLT_API SHORT TIMEGETFORMAT(HWND window, BYTE* format);
PLT_API LPSTR TIMEHMSTOSTRING(const WORD* hms, LPSTR buffer, const BYTE* format);
PLT_API WORD* TIMESTRINGTOHMS(LPCSTR text, WORD* hms, const BYTE* format);
