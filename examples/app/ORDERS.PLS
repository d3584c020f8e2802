' Scripts of the example's orders form over the SQLite database ORDERS.DB beside the forms,
' reached through the local SQL driver. The statements name the form's input boxes between
' tildes: what is typed there goes into the statement as a value, never as SQL.

SUB Main(event)
  IF event = 1 THEN
    orders& = SQLAutoConnect("", "", "", "ORDERS.DB")
    IF orders& = 0 THEN
      Display "Status", "ORDERS.DB cannot be opened"
    ELSE
      ShowOrders "SELECT id, customer, item, quantity FROM orders ORDER BY id", "All orders"
    END IF
  ELSEIF event = 16 THEN
    a& = SQLDisconnect(orders&)
  END IF
END SUB

' Runs the query into the table of orders and notes the outcome.
SUB ShowOrders(query$, note$)
  IF SQLQuery(orders&, "Orders", query$) = 0 THEN
    Display "Status", "The orders cannot be read: " + SQLErrMsg$(orders&)
  ELSE
    FitColumns "Orders"
    Display "Status", note$
  END IF
END SUB

' Widens each column of the table to its longest text and one character more: the query gives
' each column the width of its title alone (8 width units a character).
SUB FitColumns(table$)
  FOR c = 1 TO GetNbCol(table$)
    w = GetColWidth(table$, c) + 8
    FOR r = 1 TO GetNbRow(table$)
      n = 8 * (LEN(RTRIM$(GetText$(table$, r, c))) + 1)
      IF n > w THEN w = n
    NEXT r
    a = SetColWidth(table$, c, w)
  NEXT c
END SUB

SUB AllOrders(event)
  ShowOrders "SELECT id, customer, item, quantity FROM orders ORDER BY id", "All orders"
END SUB

' The orders of the customer typed into Customer.
SUB FindOrders(event)
  ShowOrders "SELECT id, customer, item, quantity FROM orders WHERE customer = '~Customer~' ORDER BY id", "Orders of " + GetCurText$("Customer")
END SUB

' A new order from the three input boxes.
SUB AddOrder(event)
  IF RTRIM$(GetCurText$("Customer")) = "" OR RTRIM$(GetCurText$("Item")) = "" THEN
    Display "Status", "An order needs a customer and an item"
    EXIT SUB
  END IF
  IF VAL(GetCurText$("Quantity")) < 1 THEN
    Display "Status", "An order needs a quantity of at least 1"
    EXIT SUB
  END IF
  IF SQLExec(orders&, "", "INSERT INTO orders (customer, item, quantity) VALUES ('~Customer~', '~Item~', ~Quantity~)") = 0 THEN
    Display "Status", "The order was not added: " + SQLErrMsg$(orders&)
    EXIT SUB
  END IF
  ShowOrders "SELECT id, customer, item, quantity FROM orders ORDER BY id", "Order added"
END SUB
