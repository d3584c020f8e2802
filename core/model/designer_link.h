// The designer's style choices for new objects. The designer keeps its current choices in the
// task's DesignerStyle; these answer its defaults until its commands change them.
#pragma once

#include "gdi/types.h"
#include "wintypes.h"

// The font for new objects (height in twips): the designer's current default font, which starts
// as the default object font.
void NEWOBJECTFONT(LOGFONT* font);
// The frame style of new objects (0: no frame).
DWORD DEFAULTBORDERSTYLE();
// The text alignment of new objects (0).
WORD DEFAULTTEXTALIGN();
