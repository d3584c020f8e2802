// Rectangle helpers of USER.
#include <algorithm>

#include "user.h"

namespace {
// Computes on rectangles in int and stores the results through SetRect, which narrows each edge to
// 16 bits, so 32767 moved by 1 becomes -32768. Left and top edges belong to a rectangle, right and
// bottom edges do not.
int16_t narrow(int value) { return static_cast<int16_t>(value); }
}  // namespace

PLT_API void SetRect(LPRECT rect, int left, int top, int right, int bottom) {
  rect->left = narrow(left);
  rect->top = narrow(top);
  rect->right = narrow(right);
  rect->bottom = narrow(bottom);
}

PLT_API void SetRectEmpty(LPRECT rect) { SetRect(rect, 0, 0, 0, 0); }

PLT_API void CopyRect(LPRECT dst, LPCRECT src) { *dst = *src; }

// Reversed edges count as empty too, not just zero width or height.
PLT_API BOOL IsRectEmpty(LPCRECT rect) { return rect->right <= rect->left || rect->bottom <= rect->top; }

PLT_API BOOL EqualRect(LPCRECT a, LPCRECT b) {
  return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

PLT_API BOOL PtInRect(LPCRECT rect, POINT point) {
  return point.x >= rect->left && point.x < rect->right && point.y >= rect->top && point.y < rect->bottom;
}

PLT_API void OffsetRect(LPRECT rect, int dx, int dy) {
  SetRect(rect, rect->left + dx, rect->top + dy, rect->right + dx, rect->bottom + dy);
}

// Negative amounts shrink: edges 0 and 10 with dx -6 become 6 and 4, which IsRectEmpty reports as
// empty.
PLT_API void InflateRect(LPRECT rect, int dx, int dy) {
  SetRect(rect, rect->left - dx, rect->top - dy, rect->right + dx, rect->bottom + dy);
}

PLT_API BOOL IntersectRect(LPRECT dst, LPCRECT a, LPCRECT b) {
  // Built in a local, so dst may be the same rectangle as a or b.
  RECT common;
  SetRect(&common, std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
          std::min(a->bottom, b->bottom));
  if (IsRectEmpty(&common)) {
    SetRectEmpty(dst);
    return FALSE;
  }
  *dst = common;
  return TRUE;
}

PLT_API BOOL UnionRect(LPRECT dst, LPCRECT a, LPCRECT b) {
  const bool aEmpty = IsRectEmpty(a), bEmpty = IsRectEmpty(b);
  if (aEmpty && bEmpty) {
    SetRectEmpty(dst);
    return FALSE;
  }
  // An empty rectangle adds nothing, so its coordinates must not stretch the union.
  if (aEmpty || bEmpty) {
    *dst = aEmpty ? *b : *a;
    return TRUE;
  }
  SetRect(dst, std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
          std::max(a->bottom, b->bottom));
  return TRUE;
}
