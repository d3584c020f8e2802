' Scripts of the example's customer form. DBAccess opens CUSTOMER.DBF as the form's data file, so
' its fields show in the form's input boxes by position (DBCur, DBAppend); Save puts the boxes
' into the record and writes it, which is in the file when WriteDBRecord answers its number; the
' index CUSTOMER.NDX keeps the customers in the order of their names. The date box takes its day,
' month and year in the order of WIN.INI's [intl] iDate, which the form shows beside it.

DECLARE FUNCTION GetProfileInt LIB "KERNEL" (section AS STRING, key AS STRING, default AS INTEGER) AS INTEGER

SUB Main(event)
  IF event = 1 THEN
    DBAccess "CUSTOMER.DBF"
    names& = OpenNDXFile("CUSTOMER.NDX")
    IF SeekDBRecord(1, 0) = 0 THEN
      Display "Status", "CUSTOMER.DBF cannot be opened for writing"
    ELSEIF names& = 0 THEN
      Display "Status", "CUSTOMER.NDX cannot be opened"
    ELSE
      ShowKey ReadNDXKey$(names&, "F"), "First customer"
    END IF
    ShowDateOrder
  ELSEIF event = 16 THEN
    a& = CloseNDXFile(names&)
    DBClose
  END IF
END SUB

' Says beside the date box in which order it takes a date, with the separator it shows.
SUB ShowDateOrder
  s$ = MID$(GetCurText$("Since"), 3, 1)
  SELECT CASE GetProfileInt("intl", "iDate", 0)
    CASE 1: Display "SinceOrder", "day" + s$ + "month" + s$ + "year"
    CASE 2: Display "SinceOrder", "year" + s$ + "month" + s$ + "day"
    CASE ELSE: Display "SinceOrder", "month" + s$ + "day" + s$ + "year"
  END SELECT
END SUB

' Shows the record of the index's current key (none when key$ is empty).
SUB ShowKey(key$, note$)
  IF key$ = "" THEN
    Display "Status", "No customer"
    EXIT SUB
  END IF
  r& = SeekDBRecord(1, CurNDXRecNb(names&))
  DBCur
  Display "Status", note$ + ": record " + STR$(r&)
END SUB

SUB NextCustomer(event)
  k$ = ReadNDXKey$(names&, "N")
  IF k$ = "" THEN
    ShowKey ReadNDXKey$(names&, "L"), "Last customer"
  ELSE
    ShowKey k$, "Customer"
  END IF
END SUB

SUB PreviousCustomer(event)
  k$ = ReadNDXKey$(names&, "P")
  IF k$ = "" THEN
    ShowKey ReadNDXKey$(names&, "F"), "First customer"
  ELSE
    ShowKey k$, "Customer"
  END IF
END SUB

' The first customer whose name is the text of Find or comes after it.
SUB SeekName(event)
  want$ = RTRIM$(GetCurText$("Find"))
  k$ = SearchNDXKey$(names&, want$)
  IF k$ = "" THEN
    Display "Status", "No customer from " + want$ + " on"
  ELSE
    ShowKey k$, "Found " + k$
  END IF
END SUB

' A blank record at the end of the file: Save appends what is typed into it.
SUB AddCustomer(event)
  DBAppend
  Display "Status", "New customer: type the fields, then Save"
END SUB

' Writes the form into the current record (a new one at the end after Add) and keeps the index
' in step with the name. A date the record refuses (no calendar day) is not written.
SUB SaveCustomer(event)
  IF RTRIM$(GetCurText$("Name")) = "" THEN
    Display "Status", "A customer needs a name"
    EXIT SUB
  END IF
  r& = SeekDBRecord(1, 0)
  IF r& = 0 THEN
    Display "Status", "The customer could not be written: CUSTOMER.DBF is not open"
    EXIT SUB
  END IF
  added& = r& > GetDBNbRec(1)
  old$ = GetDBField$(1, 1)
  a& = SetDBField(1, 1, GetCurText$("Name"))
  a& = SetDBField(1, 2, GetCurText$("City"))
  ' A date box without digits holds no date.
  since$ = GetCurText$("Since")
  IF LTRIM$(MID$(since$, 1, 2) + MID$(since$, 4, 2) + MID$(since$, 7, 2)) = "" THEN since$ = ""
  a& = SetDBField(1, 3, since$)
  a& = SetDBField(1, 4, GetCurText$("Balance"))
  IF GetDBField$(1, 3) <> since$ THEN
    Display "Status", "Since is not a date: " + since$
    EXIT SUB
  END IF
  IF WriteDBRecord(1) = 0 THEN
    Display "Status", "The customer could not be written"
    EXIT SUB
  END IF
  new$ = GetDBField$(1, 1)
  k& = 1
  IF added& THEN
    k& = AddNDXKey(names&, new$, r&)
  ELSEIF new$ <> old$ THEN
    a& = RemoveNDXKey(names&, old$, r&)
    k& = AddNDXKey(names&, new$, r&)
  END IF
  IF k& = 0 THEN
    Display "Status", "Saved: record " + STR$(r&) + ", but CUSTOMER.NDX could not be written"
  ELSE
    Display "Status", "Saved: record " + STR$(r&)
  END IF
END SUB

' Tags the shown customer for deletion, takes its name out of the index and shows the next one.
SUB DeleteCustomer(event)
  r& = SeekDBRecord(1, 0)
  IF r& < 1 OR r& > GetDBNbRec(1) THEN
    Display "Status", "No customer shown"
    EXIT SUB
  END IF
  gone$ = GetDBField$(1, 1)
  IF DeleteDBRecord(1, r&) = 0 THEN
    Display "Status", "The customer could not be deleted"
    EXIT SUB
  END IF
  a& = RemoveNDXKey(names&, gone$, r&)
  k$ = SearchNDXKey$(names&, gone$)
  IF k$ = "" THEN k$ = ReadNDXKey$(names&, "L")
  ShowKey k$, "Deleted " + gone$ + "; customer"
END SUB
