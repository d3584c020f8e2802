' Scripts of the example's objects form: the list is filled when the form opens; the buttons add
' and remove lines, move the marker across the form and change its colour, and the status line
' tells what the list holds.
SUB ShowCount
  Display "Status", STR$(GetNbRow("Fruits")) + " fruits, the last is " + GetText$("Fruits", GetNbRow("Fruits"), 1)
END SUB

SUB Main(event)
  done& = AddLine("Fruits", "Apple")
  done& = AddLine("Fruits", "Banana")
  done& = AddLine("Fruits", "Cherry")
  ShowCount
END SUB

SUB Add(event)
  fruit$ = GetText$("Entry", 1, 1)
  IF LEN(fruit$) > 0 THEN done& = AddLine("Fruits", fruit$)
  ShowCount
END SUB

SUB Remove(event)
  row& = GetCurRow("Fruits")
  IF row& > 0 THEN done& = DeleteLine("Fruits", row&)
  ShowCount
END SUB

SUB Move(event)
  place& = OBJGetPos("Marker", 0, 0)
  x& = LOWORD(place&) + 40
  IF x& > 300 THEN x& = 20
  was& = OBJSetPos("Marker", x&, HIWORD(place&))
END SUB

SUB Colour(event)
  was& = SetBKColor("Marker", RGB(0, 128, 255))
  IF was& = RGB(0, 128, 255) THEN was& = SetBKColor("Marker", RGB(255, 64, 0))
END SUB
