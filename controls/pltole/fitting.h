// The control's geometry as pure figures: the best-fit size of an object in the client area and
// one step of scrolling over an object larger than the client area.
#pragma once

namespace pltole {

struct Size {
  int width = 0;
  int height = 0;
};

// The largest size of the object's proportions (object width and height in pixels) inside the
// client area, grown one pixel at a time along the shorter side. An object without width or
// height fills the client area.
Size bestFit(int objectWidth, int objectHeight, int clientWidth, int clientHeight);

// One scroll bar request. `view` is the client width or height, `objectEnd` the object's right or
// bottom in pixels; `position`, `minimum` and `maximum` describe the bar; `offset` is the node's
// scroll offset for that direction. Answers false when nothing moves; else the new bar position
// and offset.
struct ScrollResult {
  int position = 0;
  int offset = 0;
};
bool scrollStep(int code, int thumb, int view, int objectEnd, int position, int minimum, int maximum, int offset,
                ScrollResult* result);

}  // namespace pltole
