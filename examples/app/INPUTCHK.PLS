' Field checks of the example's input form: the core runs C_<field> when the user leaves a field
' whose checking mode is "Controlled". Setting "~~C_RET" to 0 refuses the value; the other values
' say what the "Out of Range!" message shows.
SUB C_Quantity(event)
  t$ = GetCurText$("Quantity")
  IF t$ <> "" THEN
    q# = VAL(t$)
    IF q# < 1 OR q# > 100 THEN
      r = SetVal("~~C_RET", 0)
      r = SetVal("~~C_TYP", 1)
      r = SetVal("~~C_TST", 2)
      r = SetVal("~~C_MIN", 1)
      r = SetVal("~~C_MAX", 100)
    END IF
  END IF
END SUB
