// International number, date and time formatting of data fields, table columns and their design
// dialogs, by the task's `IntlInfo` (WIN.INI section "Intl"). All exports select the calling
// task's state first. "out" buffers are the caller's: numbers need at most 64 bytes, dates and
// times at most 32 (a value whose text would be longer than 63 characters gives an empty text).
#pragma once

#include "wintypes.h"

// Reads the seven strings of `IntlInfo`; a missing or empty key keeps its default.
PLT_API void _GETINTLINFO();
// The text as the C library's atof reads it (at most 79 characters; "." is the decimal point). 1.
PLT_API WORD _STRINGTODOUBLE(LPCSTR text, double* out);
// Fixed-point text with n decimals, "." as the point, no grouping; with n of 15 or more trailing
// zeros (then a trailing point) are removed, with n of 0 the point. 1.
PLT_API WORD _DOUBLETOSTRING(double value, LPSTR out, WORD decimals);
// A 32-bit value (style 0 number, layouts 0-11; 1 currency, 0-15; 2 percent, 0-3). A style or
// layout outside the tables leaves out untouched.
PLT_API void _DFINTTOSTRING(LONG value, WORD style, WORD layout, LPSTR out, WORD decimals);
// The same styles and layouts for doubles.
PLT_API void _DFFLOATTOSTRING(double value, WORD style, WORD layout, LPSTR out, WORD decimals);
// A date (day in the low word of dayMonth, month in the high word) in style 0-7, the separator
// text between the fields; another style leaves out untouched.
PLT_API void _DATETOSTRING(DWORD dayMonth, WORD year, LPSTR out, LPCSTR separator, WORD style);
// A time in style 0-3 (12- or 24-hour, with or without seconds); another style leaves out untouched.
PLT_API void _TIMETOSTRING(WORD hour, WORD minute, WORD second, LPSTR out, LPCSTR separator, WORD style);
// Reads a date text into a DMY (three int16_t) by the order code of a DateFormat (7-byte record,
// toolbox/base/date_records.h). 1 when three fields were read, 0 when the text ended early.
PLT_API WORD _MYDATESTRINGTODMY(LPCSTR text, int16_t* dmy, const BYTE* dateFormat);
// Writes a DMY by a DateFormat; an order code outside 100-103 gives an empty text. 1.
PLT_API WORD _MYDATEDMYTOSTRING(const int16_t* dmy, LPSTR out, const BYTE* dateFormat);
// Seven words: hour, minute, second, day of the week (0 Sunday), month, day, four-digit year.
PLT_API void _GETDATETIME(LPWORD record);

// Refreshes the task's sample words from the clock (today's day, month, year; the current hour,
// minute, second) and returns them; the data field dialog shows its format samples from them.
const WORD* GETDATEFORMATSAMPLE();
const WORD* GETTIMEFORMATSAMPLE();

namespace plt {
// The script's DATE$ and TIME$ texts of now, by the task's IntlRecord: "%02u%c%02u%c%02u" in the
// date order with the year less 1900; the time in hours and minutes (12-hour with the AM or PM
// text, or 24-hour). `out` holds at least 16 (date) and 24 (time) bytes.
void scriptDateText(char* out);
void scriptTimeText(char* out);
}  // namespace plt
