// PLDATE: date and time functions for scripts, which declare them and call them by name.
//
// Dates travel as texts in a date style, times as texts in a time style (see date_text.h and
// time_text.h for the styles). Every function returns a result code (0 on success), a combination
// of:  1 day outside the month, 2 month outside 1-12, 16 hour outside 0-23, 32 minute and 64 second
// outside 0-59, 256 text too short for its style (or not of the exact length of styles 7 and 107),
// 512 no date has this day number (or its year lies outside -32768..32767), 1024 no output buffer,
// 2048 date style not valid, 4096 part not valid, 0x4000 time style not valid.
//
// Texts are read up to 254 characters. An output must hold the longest text of its style (26
// characters and the terminating zero for date style 12). A null input text reads as empty.
// Nothing is kept between calls.
#pragma once

#include "library_exit.h"
#include "wintypes.h"

// Parts of a date or time (DATEPART, DATEADD, TIMEPART, TIMEADD).
#define DATEPART_YEAR 0
#define DATEPART_QUARTER 1
#define DATEPART_MONTH 2
#define DATEPART_DAYOFYEAR 3
#define DATEPART_DAY 4
#define DATEPART_DAYSINMONTH 5
#define DATEPART_WEEK 6
#define DATEPART_WEEKDAY 7
#define DATEPART_HOUR 8
#define DATEPART_MINUTE 9
#define DATEPART_SECOND 10

// ----- Dates -----------------------------------------------------------------------------------
// Reads a date text; the outputs are set to 0 first and hold the values read even on failure.
PLT_API SHORT DATETOYMD(LPCSTR text, SHORT style, SHORT* year, SHORT* month, SHORT* day);
// Writes a date text; nothing is written on failure. Styles 11 and 12 keep the time that `output`
// already holds (00:00:00 when it holds none).
PLT_API SHORT YMDTODATE(SHORT year, SHORT month, SHORT day, LPSTR output, SHORT style);
// Reads with `style` and writes with `outStyle`; the time of styles 11 and 12 is carried over
// (00:00:00 from a style without time).
PLT_API SHORT CONVERTDATE(LPCSTR text, SHORT style, LPSTR output, SHORT outStyle);
// Today's date from the layer's clock, with its real century; styles 11 and 12 also get the time.
PLT_API SHORT GETDATE(LPSTR output, SHORT style);
// Days from 1 January of `baseYear` to the date (negative before it).
PLT_API SHORT YMDTOJUL(SHORT year, SHORT month, SHORT day, SHORT baseYear, LONG* dayNumber);
// The date with that day number; 512 when its year lies outside -32768..32767.
PLT_API SHORT JULTOYMD(LONG dayNumber, SHORT baseYear, SHORT* year, SHORT* month, SHORT* day);
PLT_API SHORT DATETOJUL(LPCSTR text, SHORT style, SHORT baseYear, LONG* dayNumber);
PLT_API SHORT JULTODATE(LONG dayNumber, SHORT baseYear, LPSTR output, SHORT style);
// One part of a date: year, quarter, month, day of the year, day, days in the month, week of the
// year (weeks from Sunday), weekday (1 Sunday - 7 Saturday), or the hour, minute or second of a
// style 11 or 12 text (0 for other styles).
PLT_API SHORT DATEPART(LPCSTR text, SHORT style, SHORT part, SHORT* value);
// Part 2: the month's name; part 7: the weekday's name; other valid parts: the empty text.
PLT_API LONG DATENAME(LPCSTR text, SHORT style, SHORT part, LPSTR output);
// Adds `amount` years, quarters, months, days, weeks, hours, minutes or seconds to the date text
// in place (parts 3, 5 and 7 change nothing). The day is cut to the new month's length. On
// failure the text is left as it was.
PLT_API SHORT DATEADD(LPSTR text, SHORT style, SHORT part, SHORT amount);
PLT_API SHORT DATEDIFF(LPSTR text, SHORT style, SHORT part, SHORT amount);

// ----- Times -----------------------------------------------------------------------------------
// Reads a time text: 16 alone for an hour outside 0-23, else the minute and second bits.
PLT_API SHORT TIMETOHMS(LPCSTR text, SHORT style, SHORT* hour, SHORT* minute, SHORT* second);
// Writes a time text and returns the range bits (written even when they are set); an invalid
// style gives the range bits + 0x4000 and writes nothing.
PLT_API SHORT HMSTOTIME(SHORT hour, SHORT minute, SHORT second, LPSTR output, SHORT style);
PLT_API SHORT CONVERTTIME(LPCSTR text, SHORT style, LPSTR output, SHORT outStyle);
// The current time from the layer's clock.
PLT_API SHORT GETTIME(LPSTR output, SHORT style);
// Seconds of the day; returns the bit of the last failing check (hour, minute, second) alone and
// then leaves the output unchanged.
PLT_API SHORT HMSTOSEC(SHORT hour, SHORT minute, SHORT second, LONG* seconds);
// Hours (not reduced to a day), minutes and seconds of `seconds`; 16 when the hour does not fit
// into 16 bits (outputs unchanged).
PLT_API SHORT SECTOHMS(LONG seconds, SHORT* hour, SHORT* minute, SHORT* second);
PLT_API SHORT TIMETOSEC(LPCSTR text, SHORT style, LONG* seconds);
PLT_API SHORT SECTOTIME(LONG seconds, LPSTR output, SHORT style);
PLT_API SHORT TIMEPART(LPCSTR text, SHORT style, SHORT part, SHORT* value);
// Adds hours, minutes or seconds to the time text in place, wrapping around midnight.
PLT_API SHORT TIMEADD(LPSTR text, SHORT style, SHORT part, SHORT amount);
PLT_API SHORT TIMEDIFF(LPSTR text, SHORT style, SHORT part, SHORT amount);
// The time field of date styles 11 and 12; other date styles read 00:00:00 and change nothing.
PLT_API SHORT DATETOHMS(LPCSTR text, SHORT dateStyle, SHORT* hour, SHORT* minute, SHORT* second);
PLT_API SHORT HMSTODATE(SHORT hour, SHORT minute, SHORT second, LPSTR text, SHORT dateStyle);
PLT_API SHORT DATETOTIME(LPCSTR text, SHORT dateStyle, LPSTR output, SHORT timeStyle);
PLT_API SHORT TIMETODATE(LPCSTR timeText, SHORT timeStyle, LPSTR dateText, SHORT dateStyle);
PLT_API SHORT DATETOSEC(LPCSTR text, SHORT dateStyle, LONG* seconds);
PLT_API SHORT SECTODATE(LONG seconds, LPSTR text, SHORT dateStyle);
