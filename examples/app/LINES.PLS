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

SUB SaveLines(event)
  IF PanelValidate(lines&, 0) = 1 THEN
    Display "Status", "Lines saved"
  ELSE
    Display "Status", "Not saved: " + SQLErrMsg$(db&)
  END IF
END SUB
