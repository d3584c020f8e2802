// The tree's layout as pure functions (see tree_layout.h).
#include "tree_layout.h"

#include <algorithm>
#include <cstdlib>

namespace plcustom::tree {

namespace {

// Margin kept on all sides of a box, so two neighbouring boxes stand at least 10 apart.
constexpr int32_t kBorder = 5;
constexpr int32_t kParentDistance = 5;
// Positions and box edges of the box styles stay within this, so that adding the anchors of any
// client size keeps them in the window's 16-bit coordinates.
constexpr int32_t kLargestPosition = 30000;

// A contour segment: a step along the depth and the breadth, and the next segment (0 for none).
struct Segment {
  // Steps are relative to the end of the previous segment, so a whole subtree can be moved without
  // touching its contour.
  int32_t dx = 0, dy = 0;
  int32_t next = 0;
};

// The upper contour runs along the small-breadth side of a subtree and the lower one along the
// large-breadth side. Tails are kept so that another contour can be appended without walking the
// chain.
struct Contour {
  int32_t lowerHead = 0, lowerTail = 0, upperHead = 0, upperTail = 0;
};

// The layout's working state: the segment pool (numbered from 1) and a contour and an offset per node.
class ContourLayout {
 public:
  // Keeps references to both vectors, so they must outlive this object.
  ContourLayout(const std::vector<Node>& nodes, const std::vector<Extent>& extents)
      : nodes_(nodes), extents_(extents), contours_(nodes.size()), offsets_(nodes.size()) {
    pool_.emplace_back();  // segment 0 is "none"
  }

  // Lays out every top-level subtree reached from node 1 by sibling links, then places them.
  std::vector<Extent> run() {
    for (int top = 0; top >= 0; top = sibling(top)) layoutSubtree(top);
    if (!place()) return {};
    return offsets_;
  }

 private:
  int child(int n) const { return linked(nodes_[n].child); }
  int sibling(int n) const { return linked(nodes_[n].sibling); }
  // Turns a 1-based link into an index; 0 and numbers beyond the array become -1, which ends every
  // loop over links.
  int linked(int16_t number) const {
    return number >= 1 && static_cast<size_t>(number) <= nodes_.size() ? number - 1 : -1;
  }
  int32_t breadth(int n) const { return extents_[n].breadth; }
  int32_t depth(int n) const { return extents_[n].depth; }

  // Returns a number rather than a reference, because push_back may move the pool.
  int32_t seg(int32_t dx, int32_t dy, int32_t next) {
    pool_.push_back(Segment{dx, dy, next});
    return static_cast<int32_t>(pool_.size() - 1);
  }

  // Post-order over the subtree of `root` (children before their parent), without recursion.
  void layoutSubtree(int root) {
    // Each node is stacked twice: the first time it comes off it puts itself back below its
    // children, and the second time their contours are ready for join.
    std::vector<std::pair<int, bool>> stack{{root, false}};
    while (!stack.empty()) {
      auto [n, childrenDone] = stack.back();
      stack.pop_back();
      if (childrenDone) {
        if (child(n) >= 0) attach(n, join(n));
        else leaf(n);
        continue;
      }
      stack.emplace_back(n, true);
      // Children pushed last first, so they are laid out in order.
      std::vector<int> children;
      for (int c = child(n); c >= 0; c = sibling(c)) children.push_back(c);
      for (auto it = children.rbegin(); it != children.rend(); ++it) stack.emplace_back(*it, false);
    }
  }

  // Margins count as part of the outline. A box 20 deep and 30 broad gives an upper contour of
  // (30, 0) and a lower contour of (30, 0) followed by (0, -40), which closes the far end.
  void leaf(int t) {
    Contour& c = contours_[t];
    c.upperTail = c.upperHead = seg(depth(t) + 2 * kBorder, 0, 0);
    c.lowerTail = seg(0, -breadth(t) - 2 * kBorder, 0);
    c.lowerHead = seg(depth(t) + 2 * kBorder, 0, c.lowerTail);
  }

  // Stacks the children's subtrees along the breadth and returns the span from the first child's
  // outer edge to the last one's. Two leaves of breadth 30 touch with d = 0, so the second is
  // offset by 40 and the span is 80.
  int32_t join(int t) {
    int k = child(t);
    contours_[t] = contours_[k];
    int32_t h = breadth(k) + 2 * kBorder;
    int32_t sum = h;
    for (k = sibling(k); k >= 0; k = sibling(k)) {
      const int32_t d = merge(&contours_[t], contours_[k]);
      // Relative to the previous sibling, with the same depth; place adds the offsets up later.
      offsets_[k] = Extent{0, d + h};
      h = breadth(k) + 2 * kBorder;
      sum += d + h;
    }
    return sum;
  }

  void attach(int t, int32_t sum) {
    const int32_t x = kBorder + kParentDistance;
    // Centres the parent on its children. With breadth 20 and a span of 100, y2 is 35 and y1 is
    // -35: the children's span reaches 35 beyond the parent's outline on either side.
    const int32_t y2 = (sum - breadth(t)) / 2 - kBorder;
    const int32_t y1 = y2 + breadth(t) + 2 * kBorder - sum;
    offsets_[child(t)] = Extent{x + depth(t), y1};
    Contour& c = contours_[t];
    // Puts the parent's edge and a slanted connecting step in front of the children's contours.
    // The tails stay valid, because only the heads change.
    c.upperHead = seg(depth(t), 0, seg(x, y1, c.upperHead));
    c.lowerHead = seg(depth(t), 0, seg(x, y2, c.lowerHead));
  }

  // Tells how far segment a, starting at p, must move along the breadth to clear segment b, which
  // starts at the origin. For p = (0, 0), a = (20, 10) and b = (30, 60), a ends first: b has
  // reached 40 there and a only 10, so the answer is 30.
  static int32_t offset(int32_t p1, int32_t p2, int32_t a1, int32_t a2, int32_t b1, int32_t b2) {
    // Segments that share no depth cannot collide. This return also guarantees that the divisors
    // used below are positive.
    if (b1 <= p1 || p1 + a1 <= 0) return 0;
    // Compares the slopes. When a rises faster, the tightest spot is the start of the shared
    // depth; otherwise it is the end. The product is 64-bit because two 32-bit factors may exceed
    // 32 bits.
    const int64_t t = static_cast<int64_t>(b1) * a2 - static_cast<int64_t>(a1) * b2;
    int32_t d;
    if (t > 0) {
      if (p1 < 0) d = p1 * a2 / a1 - p2;
      else if (p1 > 0) d = p1 * b2 / b1 - p2;
      else d = -p2;
    } else if (b1 < p1 + a1) {
      d = b2 - ((b1 - p1) * a2 / a1 + p2);
    } else if (b1 > p1 + a1) {
      d = (a1 + p1) * b2 / b1 - (p2 + a2);
    } else {
      d = b2 - (p2 + a2);
    }
    return d >= 0 ? d : 0;
  }

  // Appends to s1 the part of s2 that lies beyond depth x1: a pure breadth step up or down to s2,
  // then the shortened segment, then the rest of s2's chain. s2 itself is left as it was.
  int32_t bridge(int32_t s1, int32_t x1, int32_t y1, int32_t s2, int32_t x2, int32_t y2) {
    // Copied by value, since the seg calls below may move the pool.
    const Segment s = pool_[s2];
    const int32_t dx = x2 + s.dx - x1;
    const int32_t dy = s.dx == 0 ? s.dy : dx * s.dy / s.dx;
    const int32_t r = seg(dx, dy, s.next);
    const int32_t joint = seg(0, y2 + s.dy - dy - y1, r);
    pool_[s1].next = joint;
    return r;
  }

  // Walks the lower contour of c1 against the upper contour of c2, pushing c2 away wherever they
  // would cross, and returns the total push. Afterwards c1 describes both subtrees together.
  int32_t merge(Contour* c1, const Contour& c2) {
    // x and y give the start of c2's current segment relative to the start of c1's current one.
    int32_t x = 0, y = 0, total = 0;
    int32_t u = c1->lowerHead, w = c2.upperHead;
    while (u != 0 && w != 0) {
      const Segment su = pool_[u], sw = pool_[w];
      const int32_t d = offset(x, y, sw.dx, sw.dy, su.dx, su.dy);
      y += d;
      total += d;
      // Advances whichever segment ends first in depth, so each pair sharing some depth is
      // compared. One contour moves per pass, so exactly one of u and w is 0 after the loop.
      if (x + sw.dx <= su.dx) {
        y += sw.dy;
        x += sw.dx;
        w = sw.next;
      } else {
        y -= su.dy;
        x -= su.dx;
        u = su.next;
      }
    }
    if (w != 0) {
      const int32_t r = bridge(c1->upperTail, 0, 0, w, x, y);
      // A shortened segment with nothing after it is itself the new end; otherwise the chain still
      // ends at c2's old tail.
      c1->upperTail = pool_[r].next != 0 ? c2.upperTail : r;
      c1->lowerTail = c2.lowerTail;
    } else {
      // c1 reaches deeper, so behind c2's lower contour the remaining part of c1's is what a later
      // sibling has to clear.
      const int32_t r = bridge(c2.lowerTail, x, y, u, 0, 0);
      if (pool_[r].next == 0) c1->lowerTail = r;
    }
    c1->lowerHead = c2.lowerHead;
    return total;
  }

  // Makes the offsets absolute: a first child's is relative to its parent, a sibling's to the
  // sibling before it. False when a box would leave the window's coordinate range.
  bool place() {
    std::vector<std::tuple<int, int32_t, int32_t>> stack{{0, 1, 1}};
    while (!stack.empty()) {
      auto [n, x, y] = stack.back();
      stack.pop_back();
      Extent& o = offsets_[n];
      o.depth += x;
      o.breadth += y;
      if (std::abs(o.depth) + depth(n) > kLargestPosition || std::abs(o.breadth) + breadth(n) > kLargestPosition) return false;
      // Both entries pass on this node's absolute position, which is what turns the relative
      // offsets of sibling and first child into absolute ones.
      if (sibling(n) >= 0) stack.emplace_back(sibling(n), o.depth, o.breadth);
      if (child(n) >= 0) stack.emplace_back(child(n), o.depth, o.breadth);
    }
    return true;
  }

  const std::vector<Node>& nodes_;
  const std::vector<Extent>& extents_;
  std::vector<Contour> contours_;
  std::vector<Extent> offsets_;
  std::vector<Segment> pool_;
};

// The minimum on the breadth axis starts high so that boxes can lower it, while the one on the
// depth axis starts at 0 and can only fall.
void resetExtents(int16_t style, int32_t breadthMinimum, BoxView* view) {
  view->maxBottom = 0;
  view->maxRight = 0;
  view->minTop = style == kTopDown ? 0 : breadthMinimum;
  view->minLeft = style == kTopDown ? breadthMinimum : 0;
}

ScrollFigures rangesOf(const BoxView& view, const Metrics& m) {
  ScrollFigures f;
  // Counted in whole cells and never below 1: an extent from 40 to 640 with cells of 20 gives 30.
  f.verticalRange = std::max(1, (view.maxBottom - view.minTop) / std::max(1, m.cellHeight));
  f.horizontalRange = std::max(1, (view.maxRight - view.minLeft) / std::max(1, m.cellWidth));
  return f;
}

// The scroll position along the breadth axis that shows the root where the client's centre is.
int breadthPosition(int range, int clientSide, int32_t rootCorner, int32_t extentEnd, int cell, int offsetCells) {
  // With range 80, client side 400, root corner 300, extent end 900 and cells of 10 this is 80 -
  // 10 - 60 = 10. The cell must not be 0; the caller raises it to at least 1.
  return range + (clientSide / 2 - rootCorner) / cell - (extentEnd - rootCorner) / cell - offsetCells;
}

ScrollFigures positionAlongBreadth(int16_t style, const BoxView& view, const Metrics& m, ScrollFigures f,
                                   int offsetCellsX, int offsetCellsY) {
  const int cw = std::max(1, m.cellWidth), ch = std::max(1, m.cellHeight);
  if (style == kTopDown) {
    f.horizontalPosition = breadthPosition(f.horizontalRange, m.clientWidth, view.firstRootLeft, view.maxRight, cw, offsetCellsX);
    f.verticalPosition = -offsetCellsY;
  } else {
    f.verticalPosition = breadthPosition(f.verticalRange, m.clientHeight, view.firstRootTop, view.maxBottom, ch, offsetCellsY);
    f.horizontalPosition = -offsetCellsX;
  }
  // Clamping is valid because rangesOf never yields a range below 1.
  f.horizontalPosition = std::clamp(f.horizontalPosition, 0, f.horizontalRange);
  f.verticalPosition = std::clamp(f.verticalPosition, 0, f.verticalRange);
  return f;
}

}  // namespace

Extent boxExtent(int16_t style, int textWidth, bool bitmapIcons, const Metrics& m) {
  // With half width 4 and character height 16, a text 50 wide needs 66, or 86 when there is an
  // icon.
  const int32_t along = textWidth + 4 * m.halfWidth + (bitmapIcons ? m.halfWidth + m.charHeight : 0);
  if (style == kTopDown) return Extent{m.charHeight + 2 * m.leading, along};
  return Extent{along, m.charHeight + 3 * m.leading};
}

// Centres the anchor on the breadth axis and puts it one unit in on the depth axis. boxRects reads
// these values, so they must be set before it runs.
void setAnchors(int16_t style, const Metrics& m, BoxView* view) {
  view->rootX = style == kTopDown ? m.clientWidth / 2 : 1;
  view->rootY = style == kTopDown ? 1 : m.clientHeight / 2;
}

// An empty result means no layout: no nodes, mismatched sizes or a box out of range. boxRects then
// answers default rectangles.
std::vector<Extent> layoutBoxes(const std::vector<Node>& nodes, const std::vector<Extent>& extents) {
  if (nodes.empty() || extents.size() != nodes.size()) return {};
  return ContourLayout(nodes, extents).run();
}

std::vector<NodeRect> boxRects(int16_t style, const std::vector<Node>& nodes, const std::vector<Extent>& offsets,
                               const std::vector<Extent>& extents, bool bitmapIcons, const Metrics& m, BoxView* view) {
  std::vector<NodeRect> rects(nodes.size());
  if (nodes.empty() || offsets.size() != nodes.size()) return rects;
  auto linked = [&](int16_t number) { return number >= 1 && static_cast<size_t>(number) <= nodes.size() ? number - 1 : -1; };
  std::vector<int> stack{0};
  std::vector<bool> done(nodes.size(), false);
  while (!stack.empty()) {
    const int n = stack.back();
    stack.pop_back();
    if (done[n]) continue;
    done[n] = true;
    const Extent& e = extents[n];
    const int32_t a = offsets[n].depth + (style == kTopDown ? view->rootY : view->rootX);
    const int32_t b = offsets[n].breadth + (style == kTopDown ? view->rootX : view->rootY);
    NodeRect& r = rects[n];
    // Depth runs downward in the top-down style and to the right otherwise, so the two axes swap
    // places here.
    if (style == kTopDown) r.box = Box{b, a, b + e.breadth, a + e.depth};
    else r.box = Box{a, b, a + e.depth, b + e.breadth};
    r.box.left += view->xShift;
    r.box.right += view->xShift;
    r.box.top += view->yShift;
    r.box.bottom += view->yShift;
    // Both at 0 stands for no root noted yet; nonzero values from an earlier call are kept.
    if (view->firstRootLeft == 0 && view->firstRootTop == 0) {
      view->firstRootLeft = r.box.left;
      view->firstRootTop = r.box.top;
    }
    // These only widen the extents, so resetExtents has to run before a new placement.
    view->minTop = std::min(view->minTop, r.box.top);
    view->maxBottom = std::max(view->maxBottom, r.box.bottom);
    view->minLeft = std::min(view->minLeft, r.box.left);
    view->maxRight = std::max(view->maxRight, r.box.right);
    r.icon.left = r.box.left + 2 * m.halfWidth;
    r.icon.top = r.box.top + m.leading;
    r.icon.right = r.icon.left + (bitmapIcons ? m.charHeight : 0);
    r.icon.bottom = r.icon.top + m.charHeight;
    // The sibling is pushed before the child, so the child's branch is finished first.
    if (linked(nodes[n].sibling) >= 0) stack.push_back(linked(nodes[n].sibling));
    if (linked(nodes[n].child) >= 0) stack.push_back(linked(nodes[n].child));
  }
  return rects;
}

ScrollFigures TREEPLACEAFTERLOAD(int16_t style, const std::vector<Node>& nodes, const std::vector<Extent>& offsets,
                             const std::vector<Extent>& extents, bool bitmapIcons, const Metrics& m, BoxView* view,
                             std::vector<NodeRect>* rects) {
  view->verticalOffset = 0;
  view->horizontalOffset = 0;
  resetExtents(style, 1000, view);
  *rects = boxRects(style, nodes, offsets, extents, bitmapIcons, m, view);
  return positionAlongBreadth(style, *view, m, rangesOf(*view, m), 0, 0);
}

ScrollFigures placeKeepingView(int16_t style, const std::vector<Node>& nodes, const std::vector<Extent>& offsets,
                               const std::vector<Extent>& extents, bool bitmapIcons, const Metrics& m, BoxView* view,
                               std::vector<NodeRect>* rects) {
  const int32_t vertical = view->verticalOffset, horizontal = view->horizontalOffset;
  view->verticalOffset = 0;
  view->horizontalOffset = 0;
  resetExtents(style, 2000, view);
  *rects = boxRects(style, nodes, offsets, extents, bitmapIcons, m, view);
  const ScrollFigures ranges = rangesOf(*view, m);
  view->verticalOffset = vertical;
  view->horizontalOffset = horizontal;
  // The kept offsets count in whole cells, so 95 with cells of 20 moves the position by 4. On the
  // depth axis the position is the negated offset, and a positive offset ends at 0.
  return positionAlongBreadth(style, *view, m, ranges, horizontal / std::max(1, m.cellWidth),
                              vertical / std::max(1, m.cellHeight));
}

void walkShown(const std::vector<Node>& nodes, const std::function<void(int index, Step step)>& visit) {
  if (nodes.empty()) return;
  auto linked = [&](int16_t number) { return number >= 1 && static_cast<size_t>(number) <= nodes.size() ? number - 1 : -1; };
  // The bottom entry stands for node 1: popping it ends the walk.
  std::vector<int> stack{0};
  int n = 0;
  Step step = Step::kFirst;
  // Each shown node is visited once; the bound also ends a walk over links that loop.
  for (size_t visits = 0; visits < nodes.size(); ++visits) {
    visit(n, step);
    if (linked(nodes[n].child) >= 0) {
      // Node 1 is not pushed again, as the bottom entry already stands for it.
      if (n != 0) stack.push_back(n);
      n = linked(nodes[n].child);
      step = Step::kDown;
    } else if (linked(nodes[n].sibling) >= 0) {
      n = linked(nodes[n].sibling);
      step = Step::kAcross;
    } else {
      int resumed = -1;
      while (stack.size() > 1 && resumed < 0) {
        const int up = stack.back();
        stack.pop_back();
        // The climb goes on until some ancestor has a next sibling; kUp is then reported for that
        // sibling, not for the ancestor.
        resumed = linked(nodes[up].sibling);
      }
      if (resumed < 0) return;
      n = resumed;
      step = Step::kUp;
    }
  }
}

// Gives each node met by walkShown the next row; nodes under a collapsed one keep default
// rectangles and take no row.
ListRows LISTLAYOUT(const std::vector<Node>& nodes, const std::vector<int>& textWidths, const Metrics& m) {
  ListRows out;
  out.rects.resize(nodes.size());
  const int rowHeight = std::max(1, m.charHeight + 2 * m.leading);
  const int visibleRows = m.clientHeight / rowHeight;
  const int visibleColumns = m.clientWidth / std::max(1, m.charWidth);
  walkShown(nodes, [&](int n, Step) {
    const int32_t i = out.rows++;
    const int32_t indent = (2 * m.halfWidth + m.charHeight) * nodes[n].level;
    NodeRect& r = out.rects[n];
    // With character height 16 and leading 1 a row is 18 high, so row 2 has its icon from 37 to
    // 53.
    r.icon = Box{indent + m.halfWidth, i * rowHeight + m.leading, indent + m.halfWidth + m.charHeight,
                 (i + 1) * rowHeight - m.leading};
    const int32_t t = (static_cast<size_t>(n) < textWidths.size() ? textWidths[n] : 0) + m.halfWidth;
    r.box = Box{r.icon.left - m.halfWidth, r.icon.top - m.leading, r.icon.right + m.halfWidth + t, r.icon.bottom + m.leading};
    out.widest = std::max(out.widest, static_cast<int>((indent + t) / std::max(1, m.charWidth) + 5));
  });
  // Counts the rows that do not fit: 30 rows with 20 visible give 10. When everything fits the
  // range is 1, not 0.
  out.verticalRange = out.rows > visibleRows ? out.rows - visibleRows : 1;
  out.horizontalRange = out.widest > visibleColumns ? out.widest - visibleColumns : 1;
  return out;
}

// The index is 0-based although links are 1-based. True means the shown nodes changed; a bad index
// or a node without children gives false.
bool toggleNode(std::vector<Node>* nodes, int index) {
  if (index < 0 || static_cast<size_t>(index) >= nodes->size()) return false;
  Node& node = (*nodes)[index];
  if (node.expanded != 0 && node.child != 0) {
    // Collapsing closes the whole shown subtree, so expanding the node again reveals just its
    // direct children.
    std::vector<int> stack{index};
    while (!stack.empty()) {
      Node& n = (*nodes)[stack.back()];
      stack.pop_back();
      if (n.child == 0) continue;
      // The shown children of this node, before the links are hidden.
      for (int c = n.child; c >= 1 && static_cast<size_t>(c) <= nodes->size() && stack.size() <= nodes->size();
           c = (*nodes)[c - 1].sibling)
        stack.push_back(c - 1);
      n.expanded = 0;
      n.hiddenChild = n.child;
      n.child = 0;
    }
    return true;
  }
  if (node.expanded == 0 && node.hiddenChild != 0) {
    node.child = node.hiddenChild;
    node.hiddenChild = 0;
    node.expanded = 1;
    return true;
  }
  return false;
}

}  // namespace plcustom::tree
