' Scripts of the example's spreadsheet form: Fill gives the budget its titles and rows, Total adds
' up both quarters into the row below them, Chart has the chart server draw both quarters of the
' four items as bars (the items as labels, the column titles as legends), and a click on a cell
' shows where it lies and what it holds; a cell typed into says so.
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
  IF event = 16 THEN
    Display "Status", "A cell was changed"
  ELSE
    Display "Status", "Row " + STR$(GetCurRow("Budget")) + ", column " + STR$(GetCurCol("Budget")) + ": " + GetCurText$("Budget")
  END IF
END SUB
