' Scripts of the tree and list form. The tree shows a catalogue built here as records (parent,
' id, text, data, type, separated by TAB, one record a line); a press on a node arrives as the
' event 104 and a double click as 105, which expands or collapses the node. The list shows the
' items of ITEMS.LST, each with the square of its type's colour (a brush table the form keeps
' while it is open); a click arrives as the event 1. Icon takes the first icon of APP.ICO and
' draws it beside the list, and every paint of the form (its event 1024) draws it again.
DECLARE FUNCTION TreeBuild LIB "PLCUSTOM.DLL" ALIAS "PLTREEBLDHDATAFROMMEM" (text AS STRING) AS INTEGER
DECLARE FUNCTION TreeLoad LIB "PLCUSTOM.DLL" ALIAS "PLTREESETDATAHANDLE" (tree AS INTEGER, block AS INTEGER, redraw AS INTEGER) AS LONG
DECLARE FUNCTION TreeFree LIB "PLCUSTOM.DLL" ALIAS "PLTREEDELETEDATAHANDLE" (block AS INTEGER) AS INTEGER
DECLARE FUNCTION TreeSelection LIB "PLCUSTOM.DLL" ALIAS "PLTREEGETCURSEL" (tree AS INTEGER) AS LONG
DECLARE FUNCTION TreeText LIB "PLCUSTOM.DLL" ALIAS "PLTREEGETTEXT" (tree AS INTEGER, item AS INTEGER, BYREF text AS STRING) AS LONG
DECLARE FUNCTION TreeData LIB "PLCUSTOM.DLL" ALIAS "PLTREEGETDATA" (tree AS INTEGER, item AS INTEGER, BYREF text AS STRING) AS LONG
DECLARE FUNCTION TreeExpand LIB "PLCUSTOM.DLL" ALIAS "PLTREEEXPANDNODE" (tree AS INTEGER, item AS INTEGER) AS LONG
DECLARE FUNCTION ListLoad LIB "PLCUSTOM.DLL" ALIAS "PLLISTFMFILE" (list AS INTEGER, name AS STRING, redraw AS INTEGER) AS INTEGER
DECLARE FUNCTION ListColours LIB "PLCUSTOM.DLL" ALIAS "PLLISTICONCOLOR" (list AS INTEGER, table AS INTEGER, cells AS INTEGER) AS INTEGER
DECLARE FUNCTION NewBrushTable LIB "PLCUSTOM.DLL" ALIAS "PLCREATEBRUSHTABLE" (cells AS INTEGER) AS INTEGER
DECLARE FUNCTION SetBrushCell LIB "PLCUSTOM.DLL" ALIAS "PLSETBRUSHTABLECELL" (table AS INTEGER, cell AS INTEGER, kind AS INTEGER, colour AS LONG) AS INTEGER
DECLARE FUNCTION FreeBrushTable LIB "PLCUSTOM.DLL" ALIAS "PLDELETEBRUSHTABLE" (table AS INTEGER) AS INTEGER
DECLARE FUNCTION ListSelection LIB "PLCUSTOM.DLL" ALIAS "PLLISTGETCURSEL" (list AS INTEGER, BYREF item AS INTEGER) AS INTEGER
TYPE ListItem
  kind AS INTEGER
  text AS STRING * 79
  third AS STRING * 29
  fourth AS STRING * 15
END TYPE
DECLARE FUNCTION GetDC LIB "USER" (window AS INTEGER) AS INTEGER
DECLARE FUNCTION ReleaseDC LIB "USER" (window AS INTEGER, dc AS INTEGER) AS INTEGER
DECLARE FUNCTION DrawIcon LIB "USER" (dc AS INTEGER, x AS INTEGER, y AS INTEGER, icon AS INTEGER) AS INTEGER
DECLARE FUNCTION ListItemInfo LIB "PLCUSTOM.DLL" ALIAS "PLLISTGETITEMINFO" (list AS INTEGER, item AS INTEGER, info AS ListItem) AS INTEGER

FUNCTION Record$(parent$, id$, text$, data$)
  t$ = CHR$(9)
  Record$ = parent$ + t$ + id$ + t$ + text$ + t$ + data$ + t$ + "0" + CHR$(10)
END FUNCTION

SUB Main(event)
  IF event = 1 THEN
    r$ = Record$("0", "1", "Catalogue", "everything")
    r$ = r$ + Record$("1", "2", "Fruit", "fresh")
    r$ = r$ + Record$("1", "3", "Vegetables", "fresh")
    r$ = r$ + Record$("1", "4", "Bakery", "daily")
    r$ = r$ + Record$("2", "5", "Apples", "crates")
    r$ = r$ + Record$("2", "6", "Pears", "crates")
    r$ = r$ + Record$("3", "7", "Carrots", "sacks")
    r$ = r$ + Record$("3", "8", "Leeks", "bunches")
    r$ = r$ + Record$("4", "9", "Bread", "loaves")
    block% = TreeBuild(r$)
    loaded& = TreeLoad(WinGetHandle("Catalogue"), block%, 1)
    freed% = TreeFree(block%)
    ' The items' types: 1 fruit (red), 2 vegetables (green), 3 bakery (brown); the colours are
    ' given before the items, whose loading redraws the list.
    colours% = NewBrushTable(3)
    a% = SetBrushCell(colours%, 0, 1, RGB(200, 30, 30))
    a% = SetBrushCell(colours%, 1, 2, RGB(40, 150, 40))
    a% = SetBrushCell(colours%, 2, 3, RGB(150, 100, 40))
    a% = ListColours(WinGetHandle("Items"), colours%, 3)
    listed% = ListLoad(WinGetHandle("Items"), "ITEMS.LST", 1)
  ELSEIF event = 16 THEN
    a% = FreeBrushTable(colours%)
  ELSEIF event = 1024 AND icon& > 1 THEN
    ' The paint's device context is the first word of the paint information.
    info& = BufAlloc(32)
    IF GetPaintInfos(info&) = 1 THEN drawn% = DrawIcon(MemVal(info&, 0) + 256 * MemVal(info&, 1), 340, 146, icon&)
    done& = BufRelease(info&)
  END IF
END SUB

SUB Catalogue(event)
  tree% = WinGetHandle("Catalogue")
  item& = TreeSelection(tree%)
  IF event = 105 AND item& > 0 THEN
    done& = TreeExpand(tree%, item&)
  END IF
  IF item& > 0 THEN
    t$ = ""
    d$ = ""
    found& = TreeText(tree%, item&, t$)
    found& = TreeData(tree%, item&, d$)
    Display "Status", "Tree: " + t$ + " (" + d$ + ")"
  ELSE
    Display "Status", "Tree: nothing selected"
  END IF
END SUB

SUB Items(event)
  list% = WinGetHandle("Items")
  item% = 0
  got% = ListSelection(list%, item%)
  DIM info AS ListItem
  IF ListItemInfo(list%, item%, info) <> 0 THEN
    Display "Status", "List: " + RTRIM$(info.text)
  END IF
END SUB

SUB Icon(event)
  IF icon& <= 1 THEN
    icon& = ExtractIcon("APP.ICO", 0)
    ' The form keeps the icon (shown when it is minimised) and destroys it when it closes.
    IF icon& > 1 THEN kept% = SetIcon(0, icon&)
  END IF
  IF icon& > 1 THEN
    form% = WinGetHandle("")
    dc% = GetDC(form%)
    drawn% = DrawIcon(dc%, 340, 146, icon&)
    done% = ReleaseDC(form%, dc%)
    Display "Status", "The icon of APP.ICO is shown"
  ELSE
    Display "Status", "APP.ICO holds no icon"
  END IF
END SUB
