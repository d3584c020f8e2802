// International number, date and time formatting of data fields, table columns and their design
// dialogs, by the task's `IntlInfo` (WIN.INI section "Intl"). All exports select the calling
// task's state first. "out" buffers are the caller's: numbers need at most 64 bytes, dates and
// times at most 32 (a value whose text would be longer than 63 characters gives an empty text).
#pragma once

#include "plt.h"

#include "wintypes.h"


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
