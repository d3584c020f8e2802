// The designer host's frame: its classes (the frame, "PlsForm" and "PlsRulers"), the core
// library's set-up calls in their order, and the frame procedure that hands the menu commands,
// menu openings and size changes to the designer.
#pragma once

#include "win16.h"

namespace pltedit {
// Where the frame opens on the screen.
constexpr int kFrameLeft = 20, kFrameTop = 20, kFrameWidth = 760, kFrameHeight = 560;
// Registers the classes, hands the core library its settings (edit mode, application name
// "PLTEDIT", the form file to open first, DOS name or "") and creates the frame with the designer's
// children, shown. Answers the frame, 0 when the classes or the frame cannot be made.
HWND startDesigner(HINSTANCE instance, const char* formFile);
// One message of the host's loop: the status line's dialog keys, the Edit menu's keys (unless the
// focus is in an edit box), then translation and dispatch.
void handleMessage(HWND frame, MSG& message);
}  // namespace pltedit
