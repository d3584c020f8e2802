' Scripts of the example's input form.
SUB Check(event)
  IF FieldValidate("") THEN
    Display "Status", "Saved: " + GetCurText$("Name") + ", " + GetCurText$("Delivery") + ", " + LTRIM$(GetCurText$("Quantity"))
  END IF
END SUB
