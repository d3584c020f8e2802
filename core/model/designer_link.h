// The designer's style choices for new objects. The designer keeps its current choices in the
// task's DesignerStyle; these answer its defaults until its commands change them.
#pragma once

#include "gdi/types.h"
#include "wintypes.h"

// The font for new objects (height in twips): in edit mode the designer's default font, which
// starts as the default object font; in the player the system font.
void NEWOBJECTFONT(LOGFONT* font);
// The font last chosen in the designer's font dialog (the default font until one was chosen).
void DESIGNERDEFAULTFONT(LOGFONT* font);
// Makes the default object font the designer's default and chosen font.
void BUILDDEFAULTFONT();
// The frame style of new objects: the designer's default in edit mode, else 0.
DWORD DEFAULTBORDERSTYLE();
// The text alignment of new objects: the designer's default in edit mode, else 32 (single line).
WORD DEFAULTTEXTALIGN();
