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

' The form's own events: 1 when it loads, 22 when a menu of the form closes.
SUB Main(event)
  IF event = 1 THEN CheckFiles
  IF event = 22 THEN Display "Greeting", "A menu was closed"
END SUB

' The forms the buttons open and the script libraries of those forms, beside this form. A button
' whose form is missing does nothing, and a form whose library is missing or cannot be loaded runs
' no script: the greeting names such files when the form loads.
CONST Forms$ = "ASK SECOND INPUT CUSTOMER ORDERS LINES CONTROLS FIELDS PRODUCTS OBJECTS TREE ENTRY CHART OLE FILES GENERATE REPORTS SHEET"
CONST Scripts$ = "ASK SECOND INPUT CUSTOMER ORDERS LINES CONTROLS PRODUCTS OBJECTS TREE ENTRY CHART OLE FILES GENERATE REPORTS SHEET"

SUB CheckFiles
  missing$ = ""
  rest$ = Forms$ + " "
  DO WHILE rest$ <> ""
    at = INSTRL(rest$, " ")
    IF FILE$(LEFT$(rest$, at - 1) + ".PLT") = "" THEN missing$ = missing$ + " " + LEFT$(rest$, at - 1) + ".PLT"
    rest$ = MID$(rest$, at + 1)
  LOOP
  rest$ = Scripts$ + " "
  DO WHILE rest$ <> ""
    at = INSTRL(rest$, " ")
    library$ = LEFT$(rest$, at - 1) + ".PLX"
    IF LoadPlxLibrary(library$) = 0 THEN
      missing$ = missing$ + " " + library$
    ELSE
      a = FreePlxLibrary(library$)
    END IF
    rest$ = MID$(rest$, at + 1)
  LOOP
  IF missing$ <> "" THEN Display "Greeting", "Missing or unreadable:" + missing$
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
