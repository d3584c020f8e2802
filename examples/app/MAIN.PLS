' Scripts of the example's main form: each SUB is the event procedure of the object of its name.
SUB Hello(event, text$)
  Display "Greeting", "Hello from the script!"
  SetTitle "Peltra example - greeted"
END SUB

' Asks a question in a modal popup: the procedure goes on once the popup has closed.
SUB Ask(event)
  SetString "answer", "nothing"
  ModalPopup "ASK.PLT"
  Display "Greeting", "You answered: " + GetString$("answer")
END SUB

' The form's own events: 22 arrives when a menu of the form closes.
SUB Main(event)
  IF event = 22 THEN Display "Greeting", "A menu was closed"
END SUB

' Prints the greeting and the striped rectangle side by side on one page of the default printer.
SUB PrintObjects(event)
  IF PrintStart("Example objects", 0, 0, 0) THEN
    done& = PrintObject("Greeting")
    done& = PrintObject("Stripes")
    done& = PrintEnd()
    Display "Greeting", "The greeting and the stripes were printed"
  END IF
END SUB
