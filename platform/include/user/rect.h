// Rectangle helpers of USER. A rectangle covers left <= x < right and top <= y < bottom; it is
// empty when right <= left or bottom <= top. None of these can fail on valid pointers.
#pragma once
#include "../wintypes.h"

PLT_API void SetRect(LPRECT rect, int left, int top, int right, int bottom);
PLT_API void SetRectEmpty(LPRECT rect);
PLT_API void CopyRect(LPRECT dst, LPCRECT src);
PLT_API BOOL IsRectEmpty(LPCRECT rect);
PLT_API BOOL EqualRect(LPCRECT a, LPCRECT b);
PLT_API BOOL PtInRect(LPCRECT rect, POINT point);
PLT_API void OffsetRect(LPRECT rect, int dx, int dy);
// Grows the rectangle by dx on the left and right and dy on the top and bottom (shrinks for
// negative values).
PLT_API void InflateRect(LPRECT rect, int dx, int dy);
// The common part of a and b; when there is none, dst becomes all zeros and the answer is FALSE.
PLT_API BOOL IntersectRect(LPRECT dst, LPCRECT a, LPCRECT b);
// The smallest rectangle holding a and b; an empty one counts as absent. Both empty: dst becomes
// all zeros and the answer is FALSE.
PLT_API BOOL UnionRect(LPRECT dst, LPCRECT a, LPCRECT b);
