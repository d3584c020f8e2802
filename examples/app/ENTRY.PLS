' Scripts of the data-entry form: the spin button steps the quantity (event 0 for its upper
' arrow, 1 for its lower one, never below 1); Show puts the entered values in the status box.
SUB Step(event)
  n& = VAL(GetText$("Quantity", 1, 1))
  IF event = 0 THEN
    n& = n& + 1
  ELSEIF n& > 1 THEN
    n& = n& - 1
  END IF
  Display "Quantity", LTRIM$(STR$(n&))
END SUB

SUB Show(event)
  Display "Status", "Due " + GetText$("Due", 1, 1) + ": " + GetText$("Quantity", 1, 1) + " x " + GetText$("Amount", 1, 1)
END SUB
