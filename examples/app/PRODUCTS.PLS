' Scripts of the example's products form: the table is filled from PRODUCTS.TXT when the form
' loads; a click on a row shows it in the boxes named like the table's columns, and Store writes
' the boxes back into that row. A table's event gets the current cell's text as its second text.

SUB Main(event)
  IF event = 1 THEN Load "Products", "PRODUCTS.TXT"
END SUB

SUB Products(event, action$, text$)
  IF event = 1 THEN
    n = TableToScreen("Products", GetCurRow("Products"), 0)
  ELSEIF event = 16 THEN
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
  Display "Status", "Row " + STR$(row) + " stored"
END SUB

' The menu's Rows items: a new empty row at the end, the current row deleted.
SUB mnuAddRow(event)
  n = AddLine("Products", "New")
  Display "Status", "Rows: " + STR$(GetNbRow("Products"))
END SUB

SUB mnuDeleteRow(event)
  row = GetCurRow("Products")
  IF row > 0 THEN n = DeleteLine("Products", row)
  Display "Status", "Rows: " + STR$(GetNbRow("Products"))
END SUB
