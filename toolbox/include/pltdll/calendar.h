// The month calendar: the window class KXCalendar (a month grid under a year bar and a month bar,
// each with two spin buttons), the modal dialog "Calendar" that holds it, CALENDAR that runs the
// dialog for any caller, and POPUPCALENDAR, which the date edit calls on its calendar key.
// The shown date, the range and the name tables are library-wide: one calendar dialog at a time.
#pragma once

#include <cstdint>

#include "wintypes.h"

// The chosen date's day number, or 0 for Cancel, a date outside the range or a dialog that cannot
// run. With a text and a format the chosen date is written into the text (at least 12 bytes).
PLT_API DWORD CALENDAR(HWND owner, LPSTR text, const BYTE* format, const int16_t* minimum, const int16_t* maximum);
// 1 when a date was chosen and set as the date edit's text, 0 when cancelled; the focus goes back
// to the edit either way.
PLT_API SHORT POPUPCALENDAR(HWND dateEdit);
PLT_API BOOL CALENDARPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
PLT_API LRESULT CALENDARWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// TAB-separated weekday names (Sunday first, 5 characters each) and month names (14 each); a null
// list keeps its table, a given one clears it first.
PLT_API void CALSETNAMES(LPCSTR weekdays, LPCSTR months);

// Messages of KXCalendar.
constexpr UINT kCalendarShowMonth = 0x0400;  // WM_USER, lParam low word the month (0 and 13 carry)
constexpr UINT kCalendarGetMonth = 0x0403;   // WM_USER+3
constexpr int kCalendarControl = 700;
