'' Scripts of the question form: each button keeps its answer for the main form and closes.
SUB Yes(event)
  SetString "answer", "yes"
  Close
END SUB

SUB No(event)
  SetString "answer", "no"
  Close
END SUB
