"""Oracle for the date library's sweep: reads "year month day base addDays addMonths" lines and
prints "dayNumber weekday dayOfYear plusDays plusMonths" (weekday 1 Sunday .. 7 Saturday, the
results as year-month-day). Years outside datetime's 1..9999 move by whole 400-year cycles,
which repeat the Gregorian calendar exactly (146097 days, a whole number of weeks)."""
import calendar
import datetime
import sys

CYCLE_YEARS = 400
CYCLE_DAYS = 146097
MIDDLE = datetime.date(5000, 1, 1).toordinal()


def ordinal(year, month, day):
    cycles = (5000 - year) // CYCLE_YEARS
    return datetime.date(year + CYCLE_YEARS * cycles, month, day).toordinal() - CYCLE_DAYS * cycles


def from_ordinal(number):
    cycles = (MIDDLE - number) // CYCLE_DAYS
    date = datetime.date.fromordinal(number + CYCLE_DAYS * cycles)
    return date.year - CYCLE_YEARS * cycles, date.month, date.day


def days_in_month(year, month):
    return calendar.monthrange(year + CYCLE_YEARS * ((5000 - year) // CYCLE_YEARS), month)[1]


def text(ymd):
    return "%d-%d-%d" % ymd


for line in sys.stdin:
    year, month, day, base, add_days, add_months = map(int, line.split())
    number = ordinal(year, month, day)
    weekday = number % 7 + 1  # ordinal 1 (1 January of year 1) was a Monday
    day_of_year = number - ordinal(year, 1, 1) + 1
    plus_days = from_ordinal(number + add_days)
    months = year * 12 + (month - 1) + add_months
    new_year, new_month = months // 12, months % 12 + 1
    plus_months = (new_year, new_month, min(day, days_in_month(new_year, new_month)))
    print(number - ordinal(base, 1, 1), weekday, day_of_year, text(plus_days), text(plus_months))
