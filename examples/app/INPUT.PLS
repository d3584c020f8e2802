' Scripts of the example's input form. Check runs the quantity's range check (the form carries
' it) and checks that the delivery date, typed day/month/year, is a day of the calendar.
SUB Check(event)
  IF FieldValidate("") THEN
    d$ = GetCurText$("Delivery")
    IF IsDay(d$) THEN
      Display "Status", "Saved: " + GetCurText$("Name") + ", " + d$ + ", " + LTRIM$(GetCurText$("Quantity"))
    ELSE
      Display "Status", "Delivery is not a date: " + d$
    END IF
  END IF
END SUB

' True when the date box's text dd/mm/yy names a day (a box without digits holds no date, which
' is allowed); a year divisible by four is a leap year.
FUNCTION IsDay(d$) AS LONG
  IsDay = 1
  IF LTRIM$(MID$(d$, 1, 2) + MID$(d$, 4, 2) + MID$(d$, 7, 2)) = "" THEN EXIT FUNCTION
  day = VAL(MID$(d$, 1, 2))
  month = VAL(MID$(d$, 4, 2))
  last = 31
  IF month = 4 OR month = 6 OR month = 9 OR month = 11 THEN last = 30
  IF month = 2 THEN last = 28 + (VAL(MID$(d$, 7, 2)) MOD 4 = 0)
  IsDay = month >= 1 AND month <= 12 AND day >= 1 AND day <= last
END FUNCTION
