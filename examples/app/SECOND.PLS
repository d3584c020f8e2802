' Scripts of the example's second form.
SUB Change(event, text$)
  Display "Note", "Changed by the script"
END SUB
