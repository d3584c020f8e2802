// The tree's layout as pure functions over the node array (tree_data.h), with the font metrics
// and the client size given: the contour layout of the box styles (top-down and left-right), the
// node rectangles and scroll figures that follow from it, the rows of the list style, the walk
// that paints and numbers the shown nodes, and expanding and collapsing.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "tree_data.h"

namespace plcustom::tree {

// The tree styles, fixed when a window is made.
constexpr int16_t kTopDown = 80;
constexpr int16_t kLeftRight = 81;
constexpr int16_t kListNode = 82;

struct Metrics {
  int charWidth = 1, charHeight = 1;  // W and H: the current font
  int cellWidth = 1, cellHeight = 1;  // the creation font: the scroll unit of the box styles
  int halfWidth = 0, leading = 0;     // h and L of the creation font
  int clientWidth = 0, clientHeight = 0;
};

// Client coordinates before the scroll offsets. Held as 32-bit values: a long list reaches rows
// far past the 16-bit range, and the box styles refuse layouts that leave it.
struct Box {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool contains(int32_t x, int32_t y) const { return x >= left && x < right && y >= top && y < bottom; }
};
struct NodeRect {
  Box box;
  Box icon;
};

// Where the box styles stand in the window: anchors, shifts, scroll offsets and extents.
struct BoxView {
  int32_t verticalOffset = 0, horizontalOffset = 0;  // pixels added to every y, and every x
  int32_t yShift = 0, xShift = 0;
  int32_t rootX = 0, rootY = 0;
  int32_t minTop = 0, maxBottom = 0, minLeft = 0, maxRight = 0;
  int32_t firstRootLeft = 0, firstRootTop = 0;  // from the first layout, kept afterwards
};

struct ScrollFigures {
  int verticalRange = 1, horizontalRange = 1;
  int verticalPosition = 0, horizontalPosition = 0;
};

// The size of a node's box along the parent-to-child direction (depth) and across it (breadth).
struct Extent {
  int32_t depth = 0, breadth = 0;
};
Extent boxExtent(int16_t style, int textWidth, bool bitmapIcons, const Metrics& m);

// The root anchors for the client size: top-down (half the width, 1), left-right (1, half the height).
void setAnchors(int16_t style, const Metrics& m, BoxView* view);

// The contour layout of the shown nodes (their child and sibling links): the absolute (depth,
// breadth) offset of every node, index 0 for node 1. Empty when a position leaves the 16-bit
// range of the window's coordinates: such a tree is refused rather than drawn wrapped.
std::vector<Extent> layoutBoxes(const std::vector<Node>& nodes, const std::vector<Extent>& extents);

// The rectangles of the nodes reached from node 1 by child and sibling links (the others stay
// empty), taking the extents and the first-root corner into `view`.
std::vector<NodeRect> boxRects(int16_t style, const std::vector<Node>& nodes, const std::vector<Extent>& offsets,
                               const std::vector<Extent>& extents, bool bitmapIcons, const Metrics& m, BoxView* view);

// The scroll figures of a freshly loaded tree (the offsets cleared), and of a relayout that keeps
// the view (the offsets kept). Both first reset the extents as the two cases do, then place.
ScrollFigures TREEPLACEAFTERLOAD(int16_t style, const std::vector<Node>& nodes, const std::vector<Extent>& offsets,
                             const std::vector<Extent>& extents, bool bitmapIcons, const Metrics& m, BoxView* view,
                             std::vector<NodeRect>* rects);
ScrollFigures placeKeepingView(int16_t style, const std::vector<Node>& nodes, const std::vector<Extent>& offsets,
                               const std::vector<Extent>& extents, bool bitmapIcons, const Metrics& m, BoxView* view,
                               std::vector<NodeRect>* rects);

// The walk that paints and numbers the shown nodes: from node 1 through shown children and next
// siblings, back up through the ancestors pushed on the way; a later top-level node is reached
// only through the sibling link of a top-level node without shown children. `visit` gets the
// node index (0-based) and how the walk came to it.
enum class Step { kFirst, kDown, kAcross, kUp };
void walkShown(const std::vector<Node>& nodes, const std::function<void(int index, Step step)>& visit);

// The list style's rows: one per node in walk order.
struct ListRows {
  std::vector<NodeRect> rects;
  int rows = 0;
  int widest = 0;  // in columns
  int verticalRange = 1, horizontalRange = 1;
};
ListRows LISTLAYOUT(const std::vector<Node>& nodes, const std::vector<int>& textWidths, const Metrics& m);

// Expands a collapsed node with hidden children one level, or collapses an expanded node with a
// shown child and every expanded node below it. False (nothing changed) for any other node.
bool toggleNode(std::vector<Node>* nodes, int index);

}  // namespace plcustom::tree
