/*
 * Checks the rectangle functions as plain arithmetic, with no window or fixture. The tests build
 * their rectangles with makeRect and compare whole results with EqualRect. Two rules run through
 * them: the right and bottom edges lie outside the rectangle, and one without width or height adds
 * nothing to a union.
 */
#include <gtest/gtest.h>

#include "win16.h"

namespace {

RECT makeRect(int l, int t, int r, int b) {
  RECT rect;
  SetRect(&rect, l, t, r, b);
  return rect;
}

TEST(Rect, EdgesAreInclusiveOnTheLeftAndTopOnly) {
  RECT r = makeRect(10, 10, 20, 20);
  EXPECT_TRUE(PtInRect(&r, POINT{10, 10}));
  EXPECT_TRUE(PtInRect(&r, POINT{19, 19}));
  EXPECT_FALSE(PtInRect(&r, POINT{20, 15}));
  EXPECT_FALSE(PtInRect(&r, POINT{15, 20}));
}

TEST(Rect, IntersectAndUnion) {
  struct Case {
    RECT a, b;
    BOOL intersects;
    RECT common, both;
  } cases[] = {
      {makeRect(0, 0, 10, 10), makeRect(5, 5, 15, 15), TRUE, makeRect(5, 5, 10, 10), makeRect(0, 0, 15, 15)},
      {makeRect(0, 0, 10, 10), makeRect(10, 0, 20, 10), FALSE, makeRect(0, 0, 0, 0), makeRect(0, 0, 20, 10)},  // touching only
      {makeRect(0, 0, 10, 10), makeRect(3, 3, 3, 8), FALSE, makeRect(0, 0, 0, 0), makeRect(0, 0, 10, 10)},     // empty b is absent
      {makeRect(5, 5, 5, 5), makeRect(7, 7, 2, 2), FALSE, makeRect(0, 0, 0, 0), makeRect(0, 0, 0, 0)},         // both empty
  };
  for (const Case& c : cases) {
    // Starts with values no case expects, so an IntersectRect that left the output alone would be
    // noticed.
    RECT out = makeRect(1, 2, 3, 4);
    EXPECT_EQ(IntersectRect(&out, &c.a, &c.b), c.intersects);
    EXPECT_TRUE(EqualRect(&out, &c.common));
    UnionRect(&out, &c.a, &c.b);
    EXPECT_TRUE(EqualRect(&out, &c.both));
  }
}

TEST(Rect, InflateAndOffset) {
  RECT r = makeRect(10, 10, 20, 20);
  // A negative amount shrinks: top 10 + 3 = 13, bottom 20 - 3 = 17.
  InflateRect(&r, 2, -3);
  RECT expected = makeRect(8, 13, 22, 17);
  EXPECT_TRUE(EqualRect(&r, &expected));
  OffsetRect(&r, -8, 1);
  expected = makeRect(0, 14, 14, 18);
  EXPECT_TRUE(EqualRect(&r, &expected));
  EXPECT_TRUE(IsRectEmpty(&(expected = makeRect(3, 3, 3, 9))));
}

}  // namespace
