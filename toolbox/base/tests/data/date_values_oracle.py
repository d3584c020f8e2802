# Reads "year month day start" lines and answers, per line, the day number counted from 1 January
# of the start year, the weekday (0 Sunday) and the texts of layouts 101 and 103 with century.
import datetime
import sys

for line in sys.stdin:
    year, month, day, start = map(int, line.split())
    date = datetime.date(year, month, day)
    number = (date - datetime.date(start, 1, 1)).days
    weekday = (date.weekday() + 1) % 7
    # The full year has a leading zero only below 10.
    print(number, weekday, date.strftime("%d-%m-") + "%02d" % year, "%02d" % year + date.strftime("/%m/%d"))
