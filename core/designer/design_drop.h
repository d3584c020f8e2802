// Objects dragged from a running form and dropped on the design surface (message 1428): the drag
// source is told where the drop went (1429) and the objects of the clipboard's form file are
// pasted at the drop point.
#pragma once

#include "wintypes.h"

// Takes the drop point (client points of the surface) from a DropInfo block, sends 1429 (wParam
// the destination window, lParam the block) to the source window and frees the block when asked;
// 1 when there was a block that holds a DropInfo.
WORD DESIGNDROPNOTIFY(HGLOBAL dropInfo, POINT* point, BOOL free);
// Paste (point null) or drop (at the point) of the clipboard's objects into the surface's form.
void PASTEOBJECTSCOMMAND(HWND surface, const POINT* point);
