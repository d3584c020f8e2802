// The status line: a modeless dialog along the top of the designer frame showing the current
// object's name and text, both editable in place, with a button for the multi-line editor on the
// object's data and one for the object list. With no current object it shows the form's caption.
// Every change of the current object reaches it as message 1801 (wParam the form window). At its
// right end it names the toolbox's tool under the pointer.
#pragma once

#include "wintypes.h"

HWND CREATESTATUSLINE(HWND frame);
void REFRESHSTATUSLINE(HWND dialog, HWND window);
// Writes the two fields into object `index`, or into the form caption for a negative index.
void APPLYSTATUSLINE(HWND dialog, int index);
void STATUSLINEBUTTON(HWND dialog, int id);
// Names the tool (its command, an object kind) in the status line by the host's string of the
// kind; -1 clears the name.
void showToolName(int tool);
// A new text block with the current object's data as text, or 0.
HGLOBAL OBJECTDATAASTEXT(HWND surface);
// The multi-line editor "SS_EDITPOP" of the host on a text block; 1 and the new block on OK.
WORD EDITDATATEXTDLG(HWND owner, HGLOBAL* data);
