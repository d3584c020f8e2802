' Scripts of the example's reports form: reports stored in ORDERS.DB's report tables, run by
' PrintReport. The customer's lines take the name typed into Customer (an empty box asks for it
' in the prompt form) and are shown in the preview or printed; all order lines are previewed.
' "Print landscape" prints one page turned sideways through the print API.
' The preview window opens with the whole page in it, too small to read: the script turns it to
' its normal size, as the preview's menu Scale, Normal does.
DECLARE FUNCTION FindWindow LIB "USER" (class AS STRING, caption AS STRING) AS INTEGER
DECLARE FUNCTION SendMessage LIB "USER" (window AS INTEGER, message AS INTEGER, wParam AS INTEGER, lParam AS LONG) AS LONG
SUB Main(event)
  IF event = 1 THEN
    repo& = SQLAutoConnect("", "", "", "ORDERS.DB")
    ' The report descriptions lie beside the forms: the repository is told where.
    done& = SQLExec(repo&, "", "UPDATE PLTCOUNTER SET PLTCOUNTERNAME = " + QuoteStr$(GETDIR$(""), "'") + " WHERE PLTCOUNTERVALUE = -1")
  ELSEIF event = 16 THEN
    done& = SQLDisconnect(repo&)
  END IF
END SUB

' Shows the preview's page at its normal size (the command of Scale, Normal).
SUB ReadablePreview
  preview% = FindWindow("NEWCLASS", "View Report")
  IF preview% <> 0 THEN done& = SendMessage(preview%, 273, 2, 0)
END SUB

' Runs the customer's report; kind& 1 previews it, 0 prints it.
SUB CustomerReport(kind&)
  customer$ = RTRIM$(GetCurText$("Customer"))
  IF PrintReport(repo&, "Customer lines", customer$, kind&) = 0 THEN
    Display "Status", "The report did not run"
  ELSEIF kind& = 0 THEN
    Display "Status", "The lines of " + customer$ + " were printed"
  ELSE
    ReadablePreview
    Display "Status", "The lines of " + customer$ + " are in the preview"
  END IF
END SUB

SUB Preview(event)
  CustomerReport 1
END SUB

SUB PrintLines(event)
  CustomerReport 0
END SUB

SUB AllLines(event)
  IF PrintReport(repo&, "All lines", "", 1) = 0 THEN
    Display "Status", "The report did not run"
  ELSE
    ReadablePreview
  END IF
END SUB

' A print job on a landscape page: PrintStart's last argument turns the page sideways.
SUB PrintLandscape(event)
  IF PrintStart("Landscape page", 0, 0, 1) THEN
    done& = PrintString("Order lines across a landscape page" + CHR$(13) + CHR$(10), 0)
    done& = PrintEnd()
    Display "Status", "Printed on a landscape page"
  ELSE
    Display "Status", "The landscape page did not print"
  END IF
END SUB
