' Scripts of the example's spreadsheet form: Fill gives the budget its titles and rows, Total adds
' up both quarters into the row below them, Chart has the chart server draw both quarters of the
' four items as bars (the items as labels, the column titles as legends), and a click on a cell
' shows where it lies and what it holds; a cell typed into says so. Blocks selects two blocks of
' amounts at once (Ctrl and a drag add more) and adds up what they hold; Rows switches the sheet
' to marking whole rows, a click marking or unmarking one, and back; Kinds gives each item a kind
' chosen in a combo box cell; Row edit switches the sheet to editing whole rows, and back, and the
' sheet's notices of a row's edit (entered, left complete or incomplete) show in the status box.
' The sheet's library procedures are declared below.
TYPE TwoBlocks
  firstCol1 AS INTEGER
  firstRow1 AS INTEGER
  lastCol1 AS INTEGER
  lastRow1 AS INTEGER
  firstCol2 AS INTEGER
  firstRow2 AS INTEGER
  lastCol2 AS INTEGER
  lastRow2 AS INTEGER
END TYPE
TYPE CellType
  bytes AS STRING * 40
END TYPE
DECLARE FUNCTION SheetOption LIB "PLTDLL.DLL" ALIAS "SSSETBOOL" (sheet AS INTEGER, option AS INTEGER, value AS INTEGER) AS INTEGER
DECLARE FUNCTION SelectBlocks LIB "PLTDLL.DLL" ALIAS "SSSETMULTISELBLOCKS" (sheet AS INTEGER, blocks AS TwoBlocks, count AS INTEGER) AS INTEGER
DECLARE FUNCTION InSelection LIB "PLTDLL.DLL" ALIAS "SSISCELLINSELECTION" (sheet AS INTEGER, col AS INTEGER, row AS INTEGER) AS INTEGER
DECLARE FUNCTION SheetMode LIB "PLTDLL.DLL" ALIAS "SSSETOPERATIONMODE" (sheet AS INTEGER, mode AS INTEGER) AS INTEGER
DECLARE FUNCTION RowMarks LIB "PLTDLL.DLL" ALIAS "SSSELMODESENDMESSAGE" (sheet AS INTEGER, code AS INTEGER, p1 AS LONG, p2 AS LONG, p3 AS LONG) AS LONG
DECLARE FUNCTION ComboType LIB "PLTDLL.DLL" ALIAS "SSSETTYPECOMBOBOX" (sheet AS INTEGER, cellType AS CellType, style AS LONG, items AS STRING) AS LONG
DECLARE FUNCTION TypeCells LIB "PLTDLL.DLL" ALIAS "SSSETCELLTYPERANGE" (sheet AS INTEGER, col1 AS INTEGER, row1 AS INTEGER, col2 AS INTEGER, row2 AS INTEGER, cellType AS CellType) AS INTEGER
DECLARE SUB SheetColumns LIB "PLTDLL.DLL" ALIAS "SSSETMAXCOLS" (sheet AS INTEGER, count AS INTEGER)

SUB Fill(event)
  done& = SetText("Budget", "Item", 0, 1)
  done& = SetText("Budget", "Q1", 0, 2)
  done& = SetText("Budget", "Q2", 0, 3)
  PutRow 1, "Rent", "1200", "1200"
  PutRow 2, "Food", "450", "480"
  PutRow 3, "Travel", "300", "650"
  PutRow 4, "Books", "80", "45"
  Display "Status", "The budget is filled"
END SUB

SUB PutRow(row, item$, first$, second$)
  done& = SetText("Budget", item$, row, 1)
  done& = SetText("Budget", first$, row, 2)
  done& = SetText("Budget", second$, row, 3)
END SUB

SUB Total(event)
  q1& = 0
  q2& = 0
  FOR row = 1 TO 4
    q1& = q1& + VAL(GetText$("Budget", row, 2))
    q2& = q2& + VAL(GetText$("Budget", row, 3))
  NEXT row
  done& = SetText("Budget", "Total", 5, 1)
  done& = SetText("Budget", STR$(q1&), 5, 2)
  done& = SetText("Budget", STR$(q2&), 5, 3)
  done& = SetCurPos("Budget", 5, 1)
  old& = SetBKColor("Budget", RGB(255, 230, 150))
  Display "Status", "Q1 " + STR$(q1&) + ", Q2 " + STR$(q2&)
END SUB

SUB Chart(event)
  IF GSCreateChart("BudgetChart", "Budget", "B1:C4", 3, "A", "0") = 1 THEN
    Display "Status", "The budget is charted"
  ELSE
    Display "Status", "No chart"
  END IF
END SUB

SUB Budget(event)
  IF rowMode% = 4 THEN
    ShowMarkedRows
  ELSEIF rowMode% = 2 THEN
    ' The row notices tell what happens to the row.
  ELSEIF event = 16 THEN
    Display "Status", "A cell was changed"
  ELSE
    Display "Status", "Row " + STR$(GetCurRow("Budget")) + ", column " + STR$(GetCurCol("Budget")) + ": " + GetCurText$("Budget")
  END IF
END SUB

' The amounts of Rent and Food in Q1 and of Travel and Books in Q2, as two blocks.
SUB Blocks(event)
  sheet% = WinGetHandle("Budget")
  done% = SheetOption(sheet%, 26, 1)
  DIM b AS TwoBlocks
  b.firstCol1 = 2
  b.firstRow1 = 1
  b.lastCol1 = 2
  b.lastRow1 = 2
  b.firstCol2 = 3
  b.firstRow2 = 3
  b.lastCol2 = 3
  b.lastRow2 = 4
  done% = SelectBlocks(sheet%, b, 2)
  ' A sheet shows its selection while it has the focus: the blocks show at once.
  SetFocus "Budget"
  sum& = 0
  cells% = 0
  FOR row = 1 TO 4
    FOR col = 2 TO 3
      IF InSelection(sheet%, col, row) <> 0 THEN
        sum& = sum& + VAL(GetText$("Budget", row, col))
        cells% = cells% + 1
      END IF
    NEXT col
  NEXT row
  Display "Status", STR$(cells%) + " cells selected in two blocks hold " + STR$(sum&)
END SUB

' Operation mode 4 marks whole rows (a click marks or unmarks its row); mode 0 edits cells again.
SUB Rows(event)
  IF rowMode% = 4 THEN
    rowMode% = 0
  ELSE
    rowMode% = 4
  END IF
  was% = SheetMode(WinGetHandle("Budget"), rowMode%)
  IF rowMode% = 4 THEN
    ShowMarkedRows
  ELSE
    Display "Status", "Cells are edited again"
  END IF
END SUB

SUB ShowMarkedRows
  sheet% = WinGetHandle("Budget")
  marked$ = ""
  FOR row = 1 TO 5
    IF RowMarks(sheet%, 3, row, 0, 0) = 1 THEN marked$ = marked$ + " " + STR$(row)
  NEXT row
  IF marked$ = "" THEN marked$ = " none"
  Display "Status", "Marked rows:" + marked$
END SUB

' Column 4 tells each item's kind, chosen from a list in the cell.
SUB Kinds(event)
  sheet% = WinGetHandle("Budget")
  DIM t AS CellType
  made& = ComboType(sheet%, t, 0, "Fixed" + CHR$(9) + "Variable" + CHR$(9) + "Once")
  done% = TypeCells(sheet%, 4, 1, 4, 4, t)
  done& = SetText("Budget", "Kind", 0, 4)
  Display "Status", "Choose each item's kind in column 4"
END SUB

' Operation mode 2 edits whole rows: the titled columns make up a row, the first cell typed into
' begins the row's edit and moving to another row ends it; mode 0 edits cells again.
SUB RowEdit(event)
  sheet% = WinGetHandle("Budget")
  editedRow% = 0
  IF rowMode% = 2 THEN
    rowMode% = 0
    SheetColumns sheet%, 10
    was% = SheetMode(sheet%, 0)
    Display "Status", "Cells are edited again"
  ELSE
    rowMode% = 2
    rowColumns% = 0
    FOR col = 1 TO 10
      IF GetText$("Budget", 0, col) <> "" THEN rowColumns% = col
    NEXT col
    SheetColumns sheet%, rowColumns%
    was% = SheetMode(sheet%, 2)
    Display "Status", "Rows are edited whole"
  END IF
END SUB

' The sheet's notices arrive as the form's user messages, the text holding the window, the
' message, wParam and lParam separated by TAB: 1294 when the edit of a row begins (lParam: the
' row, and 1 in its high word for a row past the data), 1292 when the active row changes.
SUB Main(event, what$, text$)
  IF event <> 16384 THEN EXIT SUB
  notice = VAL(Part$(text$, 2))
  IF notice = 1294 THEN
    where& = VAL(Part$(text$, 4))
    editedRow% = LOWORD(where&)
    IF HIWORD(where&) = 1 THEN
      Display "Status", "New row " + STR$(editedRow%) + " entered"
    ELSE
      Display "Status", "Row " + STR$(editedRow%) + " entered"
    END IF
  ELSEIF notice = 1292 AND editedRow% > 0 THEN
    state$ = " complete"
    FOR col = 1 TO rowColumns%
      IF GetText$("Budget", editedRow%, col) = "" THEN state$ = " incomplete"
    NEXT col
    Display "Status", "Row " + STR$(editedRow%) + state$
    editedRow% = 0
  END IF
END SUB

' The n-th of the TAB-separated parts of a text.
FUNCTION Part$(text$, n)
  at = 1
  FOR i = 2 TO n
    at = INSTR(at, text$, CHR$(9)) + 1
  NEXT i
  upto = INSTR(at, text$, CHR$(9))
  IF upto = 0 THEN upto = LEN(text$) + 1
  Part$ = MID$(text$, at, upto - at)
END FUNCTION
