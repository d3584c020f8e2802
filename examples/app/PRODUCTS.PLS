' Scripts of the example's products form: the table is filled from PRODUCTS.TXT when the form
' loads; a click on a row shows it in the boxes named like the table's columns, and Store writes
' the boxes back into that row. A table's event gets the current cell's text as its second text.
' The last row, "All fruit", holds the stock of all the others, counted again after every change.

SUB Main(event)
  IF event = 1 THEN
    Load "Products", "PRODUCTS.TXT"
    CountStock
  END IF
END SUB

' Puts the sum of the stock of every product row into the total row's Stock cell.
' Its variables are its own (DIM): the others' row is not changed.
SUB CountStock
  DIM r AS LONG, last AS LONG, total AS DOUBLE
  last = GetNbRow("Products")
  total = 0
  FOR r = 1 TO last - 1
    total = total + VAL(GetText$("Products", r, 3))
  NEXT r
  n = SetText("Products", STR$(total), last, 3)
END SUB

SUB Products(event, action$, text$)
  IF event = 1 THEN
    n = TableToScreen("Products", GetCurRow("Products"), 0)
  ELSEIF event = 16 THEN
    CountStock
    Display "Status", "Changed to " + text$
  END IF
END SUB

SUB Store(event)
  row = GetCurRow("Products")
  IF row < 1 THEN
    Display "Status", "Choose a row first"
    EXIT SUB
  END IF
  n = ScreenToTable("Products", row, 0)
  CountStock
  Display "Status", "Row " + STR$(row) + " stored"
END SUB

' The menu's Rows items: a new row above the total, the current product row deleted.
SUB mnuAddRow(event)
  n = InsertLine("Products", "New", GetNbRow("Products"))
  Display "Status", "Rows: " + STR$(GetNbRow("Products"))
END SUB

SUB mnuDeleteRow(event)
  row = GetCurRow("Products")
  IF row > 0 AND row < GetNbRow("Products") THEN n = DeleteLine("Products", row)
  CountStock
  Display "Status", "Rows: " + STR$(GetNbRow("Products"))
END SUB
