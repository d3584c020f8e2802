// The designer's defaults for new objects (see designer_link.h).
#include "model/designer_link.h"

#include "model/add_objects.h"
#include "model/task_state.h"

#include "model/property_blocks.h"
#include "win16.h"

// Answers the style defaults for new objects from the task's designer state. The default font is
// built on first need, when needsDefaultFont is set, and fills both the default and the chosen
// font.
void BUILDDEFAULTFONT() {
  plt::DesignerStyle& d = plt::task().designer;
  DEFAULTOBJECTFONT(&d.defaultFont);
  d.chosenFont = d.defaultFont;
  d.needsDefaultFont = false;
}

void NEWOBJECTFONT(LOGFONT* font) {
  plt::TaskState& t = plt::task();
  if (t.run.editMode) {
    if (t.designer.needsDefaultFont) BUILDDEFAULTFONT();
    *font = t.designer.defaultFont;
    return;
  }
  *font = LOGFONT{};
  GetObject(GetStockObject(SYSTEM_FONT), sizeof *font, font);
  // GetObject reports the height in device units, while callers expect twips.
  TWIPSFROMDEVICEFONTHEIGHT(font, t.screen.dpiY);
  // A zero width lets the font mapper choose the width that fits the height.
  font->lfWidth = 0;
}

void DESIGNERDEFAULTFONT(LOGFONT* font) {
  if (plt::task().designer.needsDefaultFont) BUILDDEFAULTFONT();
  *font = plt::task().designer.chosenFont;
}

DWORD DEFAULTBORDERSTYLE() { return plt::task().run.editMode ? plt::task().designer.frameStyle : 0; }

WORD DEFAULTTEXTALIGN() { return plt::task().run.editMode ? plt::task().designer.alignment : 32; }
