' Scripts of the example's order lines form over ORDERS.DB: panel O shows one order at a time from
' the table orders, panel L the lines of that order from orderlines. The objects are bound to the
' columns by their names (O.customer, L.product.1 ...); moving the master queries the detail again,
' and what is typed into the lines is written back when Save is pressed.

SUB Main(event)
  IF event = 1 THEN
    db& = SQLAutoConnect("", "", "", "ORDERS.DB")
    IF db& = 0 THEN
      Display "Status", "ORDERS.DB cannot be opened"
      EXIT SUB
    END IF
    orders& = PanelAccess(WinGetHandle(""), 1, "O", db&, "id", "orders")
    lines& = PanelAccess(WinGetHandle(""), 2, "L", db&, "line_no", "orderlines")
    IF orders& = 0 OR lines& = 0 THEN
      Display "Status", "The order panels cannot be opened"
      EXIT SUB
    END IF
    ' The master is only read; the lines are written when Save is pressed.
    a& = PanelOptions(orders&, 114)
    a& = PanelOptions(lines&, 2)
    a& = PanelLink(orders&, lines&, "id", "order_id")
    a& = PanelSetOrderBy(orders&, "id")
    a& = PanelSetOrderBy(lines&, "line_no")
    Display "Status", STR$(PanelRequest(orders&)) + " orders"
  ELSEIF event = 16 THEN
    a& = SQLDisconnect(db&)
  END IF
END SUB

SUB NextOrder(event)
  a& = PanelNext(orders&)
  Display "Status", "Order " + GetCurText$("O.id")
END SUB

SUB PriorOrder(event)
  a& = PanelPrior(orders&)
  Display "Status", "Order " + GetCurText$("O.id")
END SUB

' Writes the lines typed or changed. An amount that is not a whole number is refused before
' anything is written, naming its line; after a save the lines are read again, so that a new line
' shows the number the database gave it.
SUB SaveLines(event)
  FOR i = 1 TO 3
    a$ = LTRIM$(RTRIM$(GetCurText$("L.amount." + STR$(i))))
    IF a$ <> "" AND NOT IsWhole(a$) THEN
      Display "Status", "Not saved: the amount of line " + STR$(i) + " is not a whole number: " + a$
      EXIT SUB
    END IF
  NEXT i
  IF PanelValidate(lines&, 0) = 1 THEN
    a& = PanelRefresh(lines&)
    Display "Status", "Lines saved"
  ELSE
    Display "Status", "Not saved: " + SQLErrMsg$(db&)
  END IF
END SUB

' True when the text is digits only.
FUNCTION IsWhole(t$) AS LONG
  IsWhole = 1
  FOR k = 1 TO LEN(t$)
    c$ = MID$(t$, k, 1)
    IF c$ < "0" OR c$ > "9" THEN IsWhole = 0
  NEXT k
END FUNCTION
