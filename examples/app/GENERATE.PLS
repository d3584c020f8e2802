' Scripts of the example's form generator form: each button makes a data entry form with the
' form generator and opens it. The SQL form shows the orders of ORDERS.DB in data fields, with the
' buttons of the form commands (its Connect asks for a login; the connection made here serves it
' when the login is cancelled); the dBase form a label and an input box per field of CUSTOMER.DBF.
SUB SqlForm(event)
  orders& = SQLAutoConnect("", "", "", "ORDERS.DB")
  IF orders& = 0 THEN
    Display "Status", "ORDERS.DB cannot be opened"
  ELSEIF SQLCreateScreen("ORDGEN", orders&, "orders") = 1 THEN
    Display "Status", "ORDGEN.PLT was made from the table orders"
    Popup "ORDGEN.PLT"
  ELSE
    Display "Status", "The table orders could not be described"
  END IF
END SUB

SUB DbaseForm(event)
  IF CreateDBScreen("CUSTGEN", "CUSTOMER.DBF") = 1 THEN
    Display "Status", "CUSTGEN.PLT was made from CUSTOMER.DBF"
    Popup "CUSTGEN.PLT"
  ELSE
    Display "Status", "CUSTOMER.DBF could not be read"
  END IF
END SUB
