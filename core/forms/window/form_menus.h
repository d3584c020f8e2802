// The menu bar of a running form, built from the form's menu text (`FormMenuText`, the menu
// block of the form header) when the form opens or is replaced.
//
// One item a line (lines end with CR, LF or CR LF). A line that starts with neither blank nor TAB
// is an item of the bar; the indented lines after it are the items of its popup ("_" a separator;
// a caption beginning with ">>" hangs, with the ">>" items after it, in a cascade on the item
// above). "caption,name" gives the item the command id of the menu item object (kind 500) named
// so (the last comma that is not the first character separates them); without a name, or with a
// name no object has, the id of the object "DefaultMenu" (0 without one). A line, a caption and a
// name hold at most 79 characters: longer lines are cut. An item that names an object records in
// it where it stands (property 7: MAKELONG(menu, position), kept in the slot's left and top).
#pragma once

#include "win16.h"

// The start of line n (0 the first) of a text, CR, LF and CR LF each one line end; the end of the
// text when it has fewer lines.
const char* TEXTLINESKIP(int n, const char* text);
// The id of the menu item object named `name` (without regard to case), 0 when none.
WORD MENUITEMIDBYNAME(HGLOBAL record, const char* name);
// The menu bar of the form's menu text; 0 when the text is empty or starts with an indented line.
HMENU FORMMENU(HGLOBAL record, HWND window);
// Turns the ">>" items of every popup of the bar into cascades; the number of bar items.
int MAKECASCADES(HMENU menu, HWND window);
void MAKECASCADE(HMENU popup, HWND window);
// Sets the menu on the window (0 removes it) and destroys the old one.
void REPLACEFORMMENU(HWND window, HMENU menu);
