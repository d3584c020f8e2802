// Dates between the servers' form and the local one. Both servers write dates as ISO texts
// ("2026-12-27", a time may follow after a blank or a T); the local form puts day, month and year
// in the date order of the international settings (0 month-day-year, 1 day-month-year, 2
// year-month-day), separated by WIN.INI [intl] sDate.
#pragma once

#include <string>

#include "wintypes.h"

namespace sqldrivers {

// The local form of a server date; a text that is no ISO date comes back unchanged.
std::string dateFromServer(const std::string& text, WORD order, char separator);
// The server form of a local date (three numbers in the date order; a two-digit year is 2000 to
// 2049 for 00 to 49 and 1950 to 1999 for 50 to 99); a text that is no date comes back unchanged.
std::string dateToServer(const std::string& text, WORD order);

}  // namespace sqldrivers
