' Scripts of the OLE form. The control "Note" holds one object of the example note server
' (class PltNote): Embed makes a new note (the server opens it for editing), Save writes it to
' NOTE.ZLE, Delete removes it from the control, Load reads NOTE.ZLE back and Print prints it on
' the default printer. Each shows its outcome in the status box.
DECLARE FUNCTION OleEmbed LIB "PLTOLE.DLL" ALIAS "PTOLEEMBEDDIRECT" (control AS INTEGER, class AS STRING) AS INTEGER
DECLARE FUNCTION OleSave LIB "PLTOLE.DLL" ALIAS "PTOLESAVETOFILE2" (control AS INTEGER, file AS STRING, flag AS INTEGER) AS INTEGER
DECLARE FUNCTION OleLoad LIB "PLTOLE.DLL" ALIAS "PTOLELOADFROMFILE" (control AS INTEGER, file AS STRING, flag AS INTEGER) AS INTEGER
DECLARE FUNCTION OleDelete LIB "PLTOLE.DLL" ALIAS "PTOLEDELETE" (control AS INTEGER) AS INTEGER
DECLARE FUNCTION OlePrint LIB "PLTOLE.DLL" ALIAS "PTOLEPRINT" (control AS INTEGER) AS INTEGER

SUB Embed(event)
  IF OleEmbed(WinGetHandle("Note"), "PltNote") = 1 THEN
    Display "Status", "Embedded a new note"
  ELSE
    Display "Status", "Embed failed"
  END IF
END SUB

SUB Save(event)
  IF OleSave(WinGetHandle("Note"), "NOTE.ZLE", 1) = 1 THEN
    Display "Status", "Saved to NOTE.ZLE"
  ELSE
    Display "Status", "Save failed"
  END IF
END SUB

SUB Remove(event)
  IF OleDelete(WinGetHandle("Note")) = 1 THEN
    Display "Status", "Deleted"
  ELSE
    Display "Status", "Nothing to delete"
  END IF
END SUB

SUB Load(event)
  IF OleLoad(WinGetHandle("Note"), "NOTE.ZLE", 1) = 1 THEN
    Display "Status", "Loaded NOTE.ZLE"
  ELSE
    Display "Status", "Load failed"
  END IF
END SUB

SUB PrintNote(event)
  IF OlePrint(WinGetHandle("Note")) = 1 THEN
    Display "Status", "Printed"
  ELSE
    Display "Status", "Print failed"
  END IF
END SUB
