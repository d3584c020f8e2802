// The designer's defaults for new objects (see designer_link.h).
#include "model/designer_link.h"

#include "model/add_objects.h"
#include "model/form_mapping.h"
#include "model/form_record.h"
#include "win16.h"

void NEWOBJECTFONT(LOGFONT* font) { DEFAULTOBJECTFONT(font); }

DWORD DEFAULTBORDERSTYLE() { return 0; }

WORD DEFAULTTEXTALIGN() { return 0; }

void REDRAWSELECTION(HWND formWindow) {
  if (formWindow == 0) return;
  INVALIDATEOBJECT(formWindow, static_cast<int16_t>(GetWindowWord(formWindow, plt::kFormWindowWordCurrent)));
}
