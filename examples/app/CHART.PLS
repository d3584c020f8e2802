' Scripts of the example's charts form: Draw fills the sales table and has the chart server draw
' it twice: a bar chart of both years by region (the region names as labels, the column titles as
' legends) and a pie of the first year with its percentages.
SUB Draw(event)
  tab$ = CHR$(9)
  Clear "Sales"
  done& = AddLine("Sales", "North" + tab$ + "30" + tab$ + "45")
  done& = AddLine("Sales", "South" + tab$ + "42" + tab$ + "18")
  done& = AddLine("Sales", "East" + tab$ + "25" + tab$ + "33")
  done& = GSCreateChart("Bars", "Sales", "B1:C3", 3, "A", "0")
  done& = GSCreateChart("Pie", "Sales", "B1:B3", 1, "%", "A")
END SUB
