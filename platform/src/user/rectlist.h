// A region as a list of disjoint rectangles: the update regions and visible regions of windows.
// Coordinates are int here (screen or client pixels); conversion to RECT happens at the edges.
#pragma once

#include <vector>

#include "wintypes.h"

namespace user {

struct Box {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool empty() const { return left >= right || top >= bottom; }
  bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  Box offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
  Box intersect(const Box& o) const;
  RECT toRect() const;
  static Box fromRect(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }
};

class BoxList {
 public:
  bool empty() const { return boxes_.empty(); }
  const std::vector<Box>& boxes() const { return boxes_; }
  void clear() { boxes_.clear(); }
  void add(const Box& box);        // union
  void subtract(const Box& box);   // difference
  void intersect(const Box& box);  // keeps only what lies inside box
  void add(const BoxList& other);
  void offset(int dx, int dy);
  Box bounds() const;
  bool intersects(const Box& box) const;
  std::vector<RECT> toRects() const;

 private:
  std::vector<Box> boxes_;
};

}  // namespace user
