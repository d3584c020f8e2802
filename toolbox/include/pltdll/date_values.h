// PLTDLL date values: DMY records, texts in the four fixed layouts of a DateFormat (see
// date_records.h) and day numbers counted from 1 January of a library-wide start year.
//
// Layouts (sep the format's separator, YY or YYYY by the century flag):
//   100 DD sep MON sep YY   101 DD sep MM sep YY   102 MM sep DD sep YY   103 YY sep MM sep DD
// Without the century flag a year below 60 is 2000 + year, any other two-digit year 1900 + year;
// the reader and the validator use the same rule.
#pragma once

#include <cstdint>

#include "date_records.h"
#include "wintypes.h"

// Reads the fields by position (nothing is checked; an absent number reads 0); the DMY.
PLT_API int16_t* DATESTRINGTODMY(LPCSTR text, int16_t* dmy, const BYTE* format);
// Writes the text of the DMY (each field cut to its width, so at most 11 characters); the buffer.
PLT_API LPSTR DATEDMYTOSTRING(const int16_t* dmy, LPSTR buffer, const BYTE* format);
// 1 when the text is a complete valid date of the layout (years 1 to 2099), else 0.
PLT_API SHORT DATESTRINGISVALID(LPCSTR text, const BYTE* format);
// 1 when year >= 0, month 1 to 12 and day 1 to the month's length.
PLT_API SHORT DATEINTISVALID(const int16_t* dmy);
PLT_API DWORD DATEDMYTOJULIAN(const int16_t* dmy);
PLT_API int16_t* DATEJULIANTODMY(DWORD dayNumber, int16_t* dmy);
PLT_API int16_t* DATEADDDAYS(int16_t* dmy, LONG days);
PLT_API LONG DATESUBTRACTDATES(const int16_t* a, const int16_t* b);
// The weekday name at (day number mod 7), Monday first; the buffer (at least 10 bytes).
PLT_API LPSTR DATEGETWEEKDAY(const int16_t* dmy, LPSTR buffer);
PLT_API LPSTR DATEGETCURRENTDATE(LPSTR buffer, const BYTE* format);
PLT_API SHORT DATESETJULIANSTART(SHORT year);
PLT_API SHORT DATEGETJULIANSTART();
// With a window, that date edit's format (WM_USER+37); with 0, the format of WIN.INI [intl]; 1.
PLT_API SHORT DATEGETFORMAT(HWND window, BYTE* format);
