// The clock of the Windows-like layer: tick count, local date and time, and waits.
//
// Everything in the system that reads the time or waits goes through these functions, so that
// tests can set the clock. By default the clock is the host's: GetTickCount counts milliseconds
// of a monotonic clock since the layer started, PltGetLocalDateTime answers the host's local time
// and PltSleep really sleeps.
//
// Test clock: PltClockFix switches to a clock that stands still at the given local date and time
// and tick count; from then on only PltClockAdvance and PltSleep move it (both the date and time
// and the tick count, by the same milliseconds), and PltSleep returns at once. So a ten-second
// lock retry loop of one-second PltSleep calls runs in no time and sees the time pass.
// PltClockRelease returns to the host's clock. The clock is shared by all threads and tasks.
//
// Typical test:
//   PLTDATETIME when = {1994, 3, 15, 2, 9, 30, 0, 0};  // Tue 15 March 1994 09:30:00
//   PltClockFix(&when, 1000);
//   PltSleep(2500);           // returns at once; GetTickCount() == 3500, the time is 09:30:02.5
//   PltClockRelease();
#pragma once
#include "../wintypes.h"

// Milliseconds since the layer started (host clock) or as set (test clock); wraps after 49.7
// days like Windows. GetCurrentTime is the same value.
PLT_API DWORD GetTickCount();
PLT_API DWORD GetCurrentTime();

// A local date and time broken down as DOS functions 2Ah and 2Ch answer it.
struct PLTDATETIME {
  WORD year;        // 1980..2107 for DOS packing; any year otherwise
  BYTE month;       // 1..12
  BYTE day;         // 1..31
  BYTE dayOfWeek;   // 0 = Sunday (answered; ignored by PltClockFix, which computes it)
  BYTE hour;        // 0..23
  BYTE minute;      // 0..59
  BYTE second;      // 0..59
  BYTE hundredths;  // 0..99
};

// The current local date and time. Cannot fail.
PLT_API void PltGetLocalDateTime(PLTDATETIME* now);

// Packs a date and time as DOS stores them in directory entries: the date in the high word
// ((year - 1980) << 9 | month << 5 | day), the time in the low word (hour << 11 | minute << 5 |
// second / 2). Years outside 1980..2107 are clamped to that range.
PLT_API DWORD PltPackDosDateTime(const PLTDATETIME* when);
// The reverse; dayOfWeek is computed, hundredths are 0.
PLT_API void PltUnpackDosDateTime(DWORD packed, PLTDATETIME* when);

// Test clock (see above). PltClockFix with `when` NULL keeps the current local date and time.
// Returns FALSE (clock unchanged) for a date or time out of range.
PLT_API BOOL PltClockFix(const PLTDATETIME* when, DWORD tickCount);
// Advances the test clock; no effect on the host clock.
PLT_API void PltClockAdvance(DWORD milliseconds);
PLT_API void PltClockRelease();
PLT_API BOOL PltClockIsFixed();

// Waits `milliseconds`: sleeps on the host clock, advances the test clock at once.
PLT_API void PltSleep(DWORD milliseconds);
