// Region arithmetic on lists of disjoint rectangles.
#include "user/rectlist.h"

#include <algorithm>

namespace user {

// Keeps a region as boxes that never overlap, with appendDifference as the basis: subtract cuts
// the new box out of each stored one, and add stores only the parts of the new box not yet
// covered. Empty boxes are dropped on the way in.
Box Box::intersect(const Box& o) const {
  return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
}

RECT Box::toRect() const {
  return {static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(right),
          static_cast<int16_t>(bottom)};
}

// The parts of a that lie outside b: at most four bands (above, below, left, right).
static void appendDifference(const Box& a, const Box& b, std::vector<Box>& out) {
  Box cut = a.intersect(b);
  if (cut.empty()) {
    out.push_back(a);
    return;
  }
  // The bands above and below take the full width, those at the sides only the height of the cut,
  // so no two overlap. Taking (3,3,6,6) from (0,0,10,10) leaves (0,0,10,3), (0,6,10,10), (0,3,3,6)
  // and (6,3,10,6).
  if (a.top < cut.top) out.push_back({a.left, a.top, a.right, cut.top});
  if (cut.bottom < a.bottom) out.push_back({a.left, cut.bottom, a.right, a.bottom});
  if (a.left < cut.left) out.push_back({a.left, cut.top, cut.left, cut.bottom});
  if (cut.right < a.right) out.push_back({cut.right, cut.top, a.right, cut.bottom});
}

void BoxList::subtract(const Box& box) {
  if (box.empty() || !intersects(box)) return;
  std::vector<Box> kept;
  for (const Box& b : boxes_) appendDifference(b, box, kept);
  boxes_.swap(kept);
}

void BoxList::add(const Box& box) {
  if (box.empty()) return;
  std::vector<Box> pieces{box};
  // Each stored box trims what is left of the new one; once nothing is left, the region already
  // covers it.
  for (const Box& existing : boxes_) {
    std::vector<Box> rest;
    for (const Box& p : pieces) appendDifference(p, existing, rest);
    pieces.swap(rest);
    if (pieces.empty()) return;
  }
  boxes_.insert(boxes_.end(), pieces.begin(), pieces.end());
}

void BoxList::add(const BoxList& other) {
  for (const Box& b : other.boxes_) add(b);
}

void BoxList::intersect(const Box& box) {
  std::vector<Box> kept;
  for (const Box& b : boxes_) {
    Box cut = b.intersect(box);
    if (!cut.empty()) kept.push_back(cut);
  }
  boxes_.swap(kept);
}

void BoxList::offset(int dx, int dy) {
  for (Box& b : boxes_) b = b.offset(dx, dy);
}

Box BoxList::bounds() const {
  if (boxes_.empty()) return {};
  // Starts from a real box, because a zero box would pull the bounds to the origin.
  Box r = boxes_.front();
  for (const Box& b : boxes_) {
    r.left = std::min(r.left, b.left);
    r.top = std::min(r.top, b.top);
    r.right = std::max(r.right, b.right);
    r.bottom = std::max(r.bottom, b.bottom);
  }
  return r;
}

bool BoxList::intersects(const Box& box) const {
  return std::any_of(boxes_.begin(), boxes_.end(), [&](const Box& b) { return !b.intersect(box).empty(); });
}

std::vector<RECT> BoxList::toRects() const {
  std::vector<RECT> out;
  out.reserve(boxes_.size());
  for (const Box& b : boxes_) out.push_back(b.toRect());
  return out;
}

}  // namespace user
