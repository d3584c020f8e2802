' Scripts of the example's form generator form: each button makes a data entry form with the
' form generator and opens it beside this form, at a size that shows its fields, with a caption.
' The SQL form shows the orders of ORDERS.DB in data fields, with the buttons of the form commands
' (its Connect asks for a login; the connection made here serves it when the login is cancelled);
' the dBase form a label and an input box per field of CUSTOMER.DBF, which the generator gives no
' buttons: this form's First, Prior, Next and Last browse it with the form's data file commands,
' run in the generated form's context (SwitchContext).
DECLARE FUNCTION GetActiveWindow LIB "USER" () AS INTEGER

SUB SqlForm(event)
  orders& = SQLAutoConnect("", "", "", "ORDERS.DB")
  IF orders& = 0 THEN
    Display "Status", "ORDERS.DB cannot be opened"
  ELSEIF SQLCreateScreen("ORDGEN", orders&, "orders") = 1 THEN
    Display "Status", "ORDGEN.PLT was made from the table orders"
    Popup "ORDGEN.PLT"
    Place GetActiveWindow(), "Orders: generated from the table orders", 40, 560, 270
  ELSE
    Display "Status", "The table orders could not be described"
  END IF
END SUB

SUB DbaseForm(event)
  IF CreateDBScreen("CUSTGEN", "CUSTOMER.DBF") = 1 THEN
    Popup "CUSTGEN.PLT"
    customers% = GetActiveWindow()
    ' Below this form's browse buttons, which it leaves in sight.
    Place customers%, "Customers: generated from CUSTOMER.DBF", 170, 360, 220
    a = SwitchContext(customers%)
    DBAccess "CUSTOMER.DBF"
    a = SwitchContext(0)
    Display "Status", "CUSTGEN.PLT was made from CUSTOMER.DBF: browse it with the buttons below"
  ELSE
    Display "Status", "CUSTOMER.DBF could not be read"
  END IF
END SUB

' Gives a generated form its caption and size, a little right of this form (as far as the screen
' lets it) and down by the distance given.
SUB Place(window%, caption$, down, width, height)
  here& = WinGetPos(0, 0, 0)
  x = LOWORD(here&) + 40
  IF x + width > LOWORD(ScreenSize(0, 0)) THEN x = LOWORD(ScreenSize(0, 0)) - width
  a = WinSetPos(window%, x, HIWORD(here&) + down)
  a = WinSetSize(window%, width, height)
  a = SwitchContext(window%)
  SetTitle caption$
  a = SwitchContext(0)
END SUB

' The browse buttons: a data file command run on the generated customer form, while it is open.
SUB Browse(command$)
  IF SwitchContext(customers%) = 0 THEN
    Display "Status", "Open the form of CUSTOMER.DBF first"
    EXIT SUB
  END IF
  SELECT CASE command$
    CASE "First": DBFirst
    CASE "Prior": DBPrior
    CASE "Next": DBNext
    CASE ELSE: DBLast
  END SELECT
  a = SwitchContext(0)
  Display "Status", command$ + " customer"
END SUB

SUB FirstCustomer(event)
  Browse "First"
END SUB

SUB PriorCustomer(event)
  Browse "Prior"
END SUB

SUB NextCustomer(event)
  Browse "Next"
END SUB

SUB LastCustomer(event)
  Browse "Last"
END SUB
