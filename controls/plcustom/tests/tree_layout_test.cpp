// The tree's layout as pure functions with the metrics given: box sizes, the contour layout of the
// box styles, their rectangles and scroll figures, the list rows, the walk and expand/collapse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tree_layout.h"

namespace {

using namespace plcustom::tree;

// H 16, W 8, L 3, h 4, cells 8 by 16, a 400 by 300 client.
Metrics metrics() {
  Metrics m;
  m.charWidth = 8;
  m.charHeight = 16;
  m.cellWidth = 8;
  m.cellHeight = 16;
  m.halfWidth = 4;
  m.leading = 3;
  m.clientWidth = 400;
  m.clientHeight = 300;
  return m;
}

// What one run of layOut yields. When refused is true, rects stays empty and figures keeps its
// defaults, so a test has to assert on refused before it indexes rects.
struct Laid {
  std::vector<Node> nodes;
  std::vector<NodeRect> rects;
  ScrollFigures figures;
  BoxView view;
  bool refused = false;
};

// Every character is 8 pixels wide.
std::vector<Extent> extentsOf(int16_t style, const std::vector<Node>& nodes, const std::string& texts) {
  std::vector<Extent> e;
  // A node's key is the byte offset of its text in texts, and the length runs to that text's
  // terminator: "Alone" gives 8 * 5 = 40. One extent is pushed per node, so extents and nodes
  // share their indexes.
  for (const Node& n : nodes) e.push_back(boxExtent(style, 8 * static_cast<int>(std::string(texts.c_str() + n.key).size()), false, metrics()));
  return e;
}

// The steps run in the order they depend on each other: nodes, extents, offsets, the view's
// anchors, and last the placing, which takes all of these.
Laid layOut(int16_t style, const std::string& text, bool expandAll = true, std::vector<Node>* given = nullptr) {
  Laid l;
  std::string texts;
  l.nodes = TREEBUILDNODES(normalizeText(text), expandAll, false, &texts);
  if (given != nullptr) l.nodes = *given;
  const std::vector<Extent> extents = extentsOf(style, l.nodes, texts);
  const std::vector<Extent> offsets = layoutBoxes(l.nodes, extents);
  // No offsets at all is how layoutBoxes reports a refusal; placing is then skipped, as there is
  // nothing to place by.
  l.refused = offsets.empty();
  setAnchors(style, metrics(), &l.view);
  if (!l.refused) l.figures = TREEPLACEAFTERLOAD(style, l.nodes, offsets, extents, false, metrics(), &l.view, &l.rects);
  return l;
}

TEST(TreeLayout, BoxSizesFollowTheStyleAndIcons) {
  const Metrics m = metrics();
  EXPECT_EQ(boxExtent(kTopDown, 40, false, m).breadth, 56);  // text + 4h
  EXPECT_EQ(boxExtent(kTopDown, 40, false, m).depth, 22);    // H + 2L
  EXPECT_EQ(boxExtent(kTopDown, 40, true, m).breadth, 76);   // text + 5h + H
  EXPECT_EQ(boxExtent(kLeftRight, 40, false, m).breadth, 25);  // H + 3L
  EXPECT_EQ(boxExtent(kLeftRight, 40, true, m).depth, 76);
}

TEST(TreeLayout, SingleNodeStandsBelowTheClientCentre) {
  const Laid l = layOut(kTopDown, "Alone");
  ASSERT_FALSE(l.refused);
  const Box& b = l.rects[0].box;
  // Half of the 400-pixel client plus 1: the box starts at the centre instead of being centred on
  // it.
  EXPECT_EQ(b.left, 201);
  EXPECT_EQ(b.top, 2);
  EXPECT_EQ(b.right, 201 + 56);
  EXPECT_EQ(b.bottom, 24);
  EXPECT_EQ(l.figures.verticalRange, 1);
  EXPECT_EQ(l.figures.horizontalRange, 7);  // the box's breadth in cells
  EXPECT_EQ(l.figures.horizontalPosition, 0);
  EXPECT_EQ(l.rects[0].icon.left, 201 + 8);
  EXPECT_EQ(l.rects[0].icon.top, 5);
  EXPECT_EQ(l.rects[0].icon.right, 201 + 8);  // no bitmap icons: an empty icon box
  EXPECT_EQ(l.view.firstRootLeft, 201);
  const Laid lr = layOut(kLeftRight, "Alone");
  EXPECT_EQ(lr.rects[0].box.left, 2);
  // The same rule along the height: 300 / 2 + 1.
  EXPECT_EQ(lr.rects[0].box.top, 151);
}

TEST(TreeLayout, EqualLeavesAreSpacedAndCentredUnderTheirParent) {
  // Two letters make 16 pixels, so top-down boxes are 32 broad and step by 42; in the left-right
  // style the breadth is 25 whatever the text, and the step is 35.
  for (int16_t style : {kTopDown, kLeftRight}) {
    const Laid l = layOut(style, "Pa\n\tAa\n\tBb\n\tCc");
    ASSERT_FALSE(l.refused);
    const Box& p = l.rects[0].box;
    const Box &a = l.rects[1].box, &b = l.rects[2].box, &c = l.rects[3].box;
    if (style == kTopDown) {
      const int breadth = a.right - a.left;
      EXPECT_EQ(b.left - a.left, breadth + 10);
      EXPECT_EQ(c.left - b.left, breadth + 10);
      // Sums of opposite edges compare doubled centres, which avoids halving odd numbers. Three
      // boxes of 32 and two gaps of 10 span 116, so the first child starts 42 to the left of its
      // 32-pixel parent.
      EXPECT_EQ(a.left + c.right, p.left + p.right);  // centred under the parent
      EXPECT_EQ(a.top, p.bottom + 10);                 // two borders below
      EXPECT_EQ(b.top, a.top);
    } else {
      const int breadth = a.bottom - a.top;
      EXPECT_EQ(b.top - a.top, breadth + 10);
      EXPECT_EQ(a.top + c.bottom, p.top + p.bottom);
      EXPECT_EQ(a.left, p.right + 10);
    }
  }
}

TEST(TreeLayout, SubtreesDoNotOverlap) {
  const Laid l = layOut(kTopDown, "R\n\tLeft side\n\t\tA long child\n\t\tAnother long one\n\tRight\n\t\tWide grandchild here\n\t\tx");
  ASSERT_FALSE(l.refused);
  for (size_t i = 0; i < l.rects.size(); ++i)
    for (size_t j = i + 1; j < l.rects.size(); ++j) {
      const Box &a = l.rects[i].box, &b = l.rects[j].box;
      // Touching edges count as apart. Testing every pair takes in cousins such as "Another long
      // one" and "Wide grandchild here", which share a level but not a parent.
      const bool apart = a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;
      EXPECT_TRUE(apart) << i << " and " << j;
    }
}

TEST(TreeLayout, TwoTopLevelLinesShareAPlaceAndAFirstWithChildrenHidesTheRest) {
  const Laid l = layOut(kTopDown, "A\nB");
  ASSERT_EQ(l.nodes.size(), 2u);
  EXPECT_EQ(l.rects[1].box.left, l.rects[0].box.left);
  EXPECT_EQ(l.rects[1].box.top, l.rects[0].box.top);
  std::vector<int> walked;
  walkShown(l.nodes, [&](int n, Step) { walked.push_back(n); });
  EXPECT_EQ(walked, (std::vector<int>{0, 1}));
  // B is node 2 here and must be missing from the walk: once A leads down to a child, the walk
  // does not come to B afterwards.
  const Laid withChild = layOut(kTopDown, "A\n\ta\nB");
  walked.clear();
  walkShown(withChild.nodes, [&](int n, Step) { walked.push_back(n); });
  EXPECT_EQ(walked, (std::vector<int>{0, 1}));
}

TEST(TreeLayout, WalkStepsDownAcrossAndBackUp) {
  std::string texts;
  const std::vector<Node> nodes =
      TREEBUILDNODES(normalizeText("r\n\ta\n\t\ta1\n\tb\n\t\tb1\n\t\tb2\n\tc"), true, false, &texts);
  std::vector<std::pair<int, Step>> walked;
  walkShown(nodes, [&](int n, Step s) { walked.emplace_back(n, s); });
  // Step::kUp is no second visit to the parent: it marks the arrival at an ancestor's next
  // sibling, as from a1 (2) to b (3).
  const std::vector<std::pair<int, Step>> expected = {{0, Step::kFirst}, {1, Step::kDown}, {2, Step::kDown},
                                                      {3, Step::kUp},    {4, Step::kDown}, {5, Step::kAcross},
                                                      {6, Step::kUp}};
  EXPECT_EQ(walked, expected);
}

TEST(TreeLayout, CollapsingHidesEveryLevelAndExpandingShowsOne) {
  std::string texts;
  std::vector<Node> nodes = TREEBUILDNODES(normalizeText("r\n\ta\n\t\ta1\n\t\t\ta11\n\tb"), true, false, &texts);
  // The argument is a zero-based index, while child and hiddenChild hold the index plus 1, with 0
  // for none: a1 is nodes[2], so its parent's link says 3.
  EXPECT_FALSE(toggleNode(&nodes, 3));  // a leaf
  EXPECT_TRUE(toggleNode(&nodes, 1));   // collapse a, whose child a1 is expanded
  // Collapsing moves the link from child to hiddenChild, which keeps the subtree reachable for
  // expanding; the same happens to a1 below.
  EXPECT_EQ(nodes[1].child, 0);
  EXPECT_EQ(nodes[1].hiddenChild, 3);
  EXPECT_EQ(nodes[2].expanded, 0);
  EXPECT_EQ(nodes[2].hiddenChild, 4);
  EXPECT_TRUE(toggleNode(&nodes, 1));  // expand again: a1 shows, collapsed
  EXPECT_EQ(nodes[1].child, 3);
  EXPECT_EQ(nodes[2].child, 0);
  std::vector<int> walked;
  walkShown(nodes, [&](int n, Step) { walked.push_back(n); });
  EXPECT_EQ(walked, (std::vector<int>{0, 1, 2, 4}));
}

TEST(TreeLayout, WideTreesScrollToTheirLeftAndRefuseThe16BitLimit) {
  std::string wide = "Root";
  for (int i = 0; i < 40; ++i) wide += "\n\tChild number " + std::to_string(i);
  // Ten boxes of 128, thirty of 136 and 39 gaps of 10 make 5750 pixels against a client of 400.
  const Laid l = layOut(kTopDown, wide);
  ASSERT_FALSE(l.refused);
  EXPECT_GT(l.figures.horizontalRange, 400 / 8);
  // The part of the tree left of the view, in cells: scrolling to 0 brings the leftmost box in.
  const int32_t leftmost = l.rects[1].box.left;
  EXPECT_LT(leftmost, 0);
  // Each distance is cut to whole cells on its own before subtracting. With the root at 201 the
  // second term is 1 / 8 = 0.
  EXPECT_EQ(l.figures.horizontalPosition, (l.view.firstRootLeft - leftmost) / 8 - (l.view.firstRootLeft - 200) / 8);
  std::string tooWide = "Root";
  // These children need about 91,500 pixels, more than 16-bit coordinates can span.
  for (int i = 0; i < 600; ++i) tooWide += "\n\tChild number " + std::to_string(i);
  EXPECT_TRUE(layOut(kTopDown, tooWide).refused);
}

TEST(TreeLayout, ListRowsIndentByLevel) {
  std::string texts;
  const std::vector<Node> nodes =
      TREEBUILDNODES(normalizeText("first\n\tsecond\n\t\tthird\n\tsix"), false, false, &texts);
  // Widths go by node, hidden ones included, at 8 pixels a character.
  const std::vector<int> widths = {40, 48, 40, 24};
  Metrics m = metrics();
  m.clientHeight = 44;  // two rows of 22
  const ListRows rows = LISTLAYOUT(nodes, widths, m);
  EXPECT_EQ(rows.rows, 3);  // "third" is hidden under the collapsed "second"
  const NodeRect& second = rows.rects[1];
  EXPECT_EQ(second.icon.left, 24 + 4);  // (2h + H) * level + h
  EXPECT_EQ(second.icon.top, 22 + 3);
  EXPECT_EQ(second.icon.bottom, 44 - 3);
  EXPECT_EQ(second.box.left, 24);
  EXPECT_EQ(second.box.right, 28 + 16 + 4 + 48 + 4);
  // The rectangles stay indexed by node, not by row, so a hidden node keeps its slot.
  EXPECT_EQ(rows.rects[2].box.right, 0);  // not shown: an empty rectangle
  EXPECT_EQ(rows.rects[3].icon.top, 44 + 3);
  EXPECT_EQ(rows.verticalRange, 1);
  // Rows past the 16-bit range keep their places.
  std::string many = "top";
  for (int i = 0; i < 3000; ++i) many += "\n\tline";
  const std::vector<Node> long_ = TREEBUILDNODES(normalizeText(many), true, false, &texts);
  const ListRows far = LISTLAYOUT(long_, std::vector<int>(long_.size(), 32), m);
  // This is 66003; cut to 16 bits it would come out as 467.
  EXPECT_EQ(far.rects.back().icon.top, 3000 * 22 + 3);
  EXPECT_EQ(far.verticalRange, 3001 - 2);
}

}  // namespace
