// The designer's defaults for new objects (see designer_link.h).
#include "model/designer_link.h"

#include "model/add_objects.h"

void NEWOBJECTFONT(LOGFONT* font) { DEFAULTOBJECTFONT(font); }

DWORD DEFAULTBORDERSTYLE() { return 0; }

WORD DEFAULTTEXTALIGN() { return 0; }
