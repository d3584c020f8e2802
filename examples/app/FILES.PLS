' Scripts of the files form. On load the directory and file list pair scans drive F: (its
' WM_USER+1 with the letter); the pair's notifications arrive as events: 22 when the file chosen
' in the list changes. A picture goes to the picture viewer by its window text; any other file is
' read line by line into the text viewer (WM_USER+1 empties it, WM_USER adds a line, WM_USER+9
' lays it out). Print sends the text file last shown (or the sample README) to the default printer
' with its cancel dialog; Folder... asks for a folder in the core library's directory dialog.
DECLARE FUNCTION SendText LIB "USER" ALIAS "SendMessage" (window AS INTEGER, message AS INTEGER, wParam AS INTEGER, text AS STRING) AS LONG
DECLARE FUNCTION AskText LIB "USER" ALIAS "SendMessage" (window AS INTEGER, message AS INTEGER, wParam AS INTEGER, BYREF text AS STRING) AS LONG
DECLARE FUNCTION DirectoryDlg LIB "PLT.DLL" ALIAS "_PLDIRECTORYDLG" (window AS INTEGER, BYREF folder AS STRING) AS LONG

SUB Main(event)
  IF event = 1 THEN
    n& = SendMsg(WinGetHandle("Folders"), 1025, ASC("F"), 0)
    IF SendMsg(WinGetHandle("Folders"), 1068, 0, 0) = 0 THEN
      Display "Status", "Drive F: is not there: tools/peltra run maps it to the samples"
    ELSE
      Display "Status", "Choose a folder, then a file"
    END IF
  END IF
END SUB

SUB Folders(event)
  IF event <> 22 THEN EXIT SUB
  pair% = WinGetHandle("Folders")
  place$ = ""
  chosen$ = ""
  n& = AskText(pair%, 1065, 0, place$)
  IF AskText(pair%, 1047, 0, chosen$) < 0 THEN EXIT SUB
  IF RIGHT$(place$, 1) <> "\" THEN place$ = place$ + "\"
  path$ = place$ + chosen$
  kind$ = UCASE$(RIGHT$(chosen$, 4))
  IF kind$ = ".BMP" OR kind$ = ".GIF" OR kind$ = ".PCX" THEN
    IF SendText(WinGetHandle("Picture"), 12, 0, path$) = 0 THEN
      Display "Status", "Picture " + path$
    ELSE
      Display "Status", "Not a picture this viewer reads: " + path$
    END IF
    EXIT SUB
  END IF
  viewer% = WinGetHandle("Text")
  n& = SendMsg(viewer%, 1025, 0, 0)
  f& = OpenFile(path$, 0)
  IF f& <= 0 THEN
    Display "Status", "Cannot read " + path$
    EXIT SUB
  END IF
  lines& = 0
  DO WHILE EOF(f&) = 0
    n& = SendText(viewer%, 1024, 0, ReadLine$(f&))
    lines& = lines& + 1
  LOOP
  n& = CloseFile(f&)
  n& = SendMsg(viewer%, 1033, 0, 0)
  SetString "shown text", path$
  Display "Status", "Text " + path$ + ": " + LTRIM$(STR$(lines&)) + " lines"
END SUB

SUB PrintText(event)
  path$ = GetString$("shown text")
  IF path$ = "" THEN path$ = "F:\TEXTS\README.TXT"
  IF PrintFile(path$, 0) = 1 THEN
    Display "Status", "Printed " + path$
  ELSE
    Display "Status", "Not printed: " + path$
  END IF
END SUB

SUB PickFolder(event)
  folder$ = "F:\"
  IF DirectoryDlg(WinGetHandle(""), folder$) = 1 THEN
    Display "Status", "Folder " + folder$
  ELSE
    Display "Status", "No folder chosen"
  END IF
END SUB
