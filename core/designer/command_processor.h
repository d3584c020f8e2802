// The designer's command processor: every WM_COMMAND the host's frame receives (menu, accelerator,
// popup menus of the surface, the toolbox, the custom tool palette) runs here by id; one level of
// undo keeps the form before the last undoable command in a temporary form file.
#pragma once

#include "wintypes.h"

// Removes the undo file (when one was made).
void DELETEUNDOFILE();

namespace plt::designer {
// Ids of the default fill pattern commands (hollow, solid, the 15 pattern bitmaps); the object's
// fill pattern commands are these plus 1000.
bool isFillPattern(int id);
}  // namespace plt::designer
