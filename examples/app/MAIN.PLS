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
    IF PrintEnd() THEN
      Display "Greeting", "The greeting and the stripes were printed to " + PrintedFile$("Example objects")
    ELSE
      Display "Greeting", "The greeting and the stripes could not be printed"
    END IF
  END IF
END SUB

' Prints the whole form at its size on the screen (the Print command).
SUB PrintForm(event)
  Print
  Display "Greeting", "The form was printed to " + PrintedFile$("PRINT")
END SUB

' Where the printer puts a document: the PDF printer writes <document>.pdf into the folder
' PELTRA_PRINT_DIR names, or into the Windows directory when it is not set.
FUNCTION PrintedFile$(document$)
  folder$ = GetDOSEnv$("PELTRA_PRINT_DIR")
  IF folder$ = "" THEN folder$ = "the Windows directory"
  PrintedFile$ = document$ + ".pdf in " + folder$
END FUNCTION
