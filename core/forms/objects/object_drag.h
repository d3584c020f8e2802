// Dragging one object of a running form onto another: a left button-down on an object control
// arms the drag, the first move with only the left button held starts it (when the object may be
// dragged), and the button-up resolves the drop. A drop on another object of the same form raises
// event 32 on the source with the target's name and makes the source ignore its next click; a
// drop on any form window (the own one included) is delivered to it (object_drop.h).
#pragma once

#include "win16.h"

namespace plt::forms {

// Task-wide drag state: one drag at a time.
struct DragState {
  bool buttonDown = false;
  bool dragging = false;
  int source = -1;
  WORD sourceKind = 0;
  HWND sourceForm = 0;
};
DragState& dragState();

// Arms the drag from the object after its click went to the control, and captures the mouse.
void armDrag(HWND formWindow, HWND control, int index, WORD kind);
// WM_MOUSEMOVE: true when the move started (or continues) a drag and was taken.
bool dragMouseMove(HWND control, WPARAM wParam, LPARAM lParam, WNDPROC classProcedure);
// WM_LBUTTONUP while armed: resolves the drop, gives the button-up to the control and releases
// the capture; false when no drag was armed (the message then passes on as usual).
bool dragButtonUp(HWND control, WPARAM wParam, LPARAM lParam, WNDPROC classProcedure);

}  // namespace plt::forms
