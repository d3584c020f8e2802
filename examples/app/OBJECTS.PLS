' Scripts of the example's objects form: the list is filled when the form opens; the buttons add
' and remove lines, move the marker across the form and change its colour, and make a new object
' from a description built in a memory block; the status line tells what was done.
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

' Writes the text and its terminating zero into the block at the offset: the status box takes the
' text, and OBJGetDataText copies it from there to the block's address.
SUB PutText(block&, at&, bytes$)
  done& = OBJSetDataText("Status", bytes$)
  done& = OBJGetDataText("Status", MemInc(block&, at&), LEN(bytes$) + 1)
END SUB

' Make builds an object description in a zero-filled block (its signature, version and size, the
' name "Sun", the kind 53 of an ellipse and its place and size, each number a single byte and its
' zero) and has OBJCreate add the object it describes; the new object is then found by its name.
SUB Make(event)
  IF OBJGetSize("Sun", 0, 0) <> 0 THEN
    Display "Status", "The sun is made already"
  ELSE
    block& = BufAlloc(96)
    PutText block&, 0, "OBJECT"
    PutText block&, 7, CHR$(1)
    PutText block&, 9, CHR$(96)
    PutText block&, 11, "Sun"
    PutText block&, 82, CHR$(53)
    PutText block&, 86, CHR$(20)
    PutText block&, 88, CHR$(224)
    PutText block&, 90, CHR$(100)
    PutText block&, 92, CHR$(32)
    id& = OBJCreate(block&)
    done& = BufRelease(block&)
    IF id& > 0 THEN
      was& = SetBKColor("Sun", RGB(255, 200, 0))
      Display "Status", "The sun is made: object " + STR$(id&)
    ELSE
      Display "Status", "No sun was made"
    END IF
  END IF
END SUB

