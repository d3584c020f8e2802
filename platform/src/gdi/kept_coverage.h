// Coverage masks kept by what they are of: a form paints the same figures and polygons again and
// again, each drawn relative to its box, so that what it covers depends only on its shape.
#pragma once

#include "gdi_internal.h"

namespace gdi {

// What a shape covers, relative to its box: `key` names everything the drawing depends on besides
// the box's place (the kind of shape, the shape relative to the box, the box's size, fill rule). Answers
// the cells (box-relative, row by row, 1 = covered) that coverage(box, draw) gives, rendered on the
// first call with this key and kept; shapes over more than kLargestKeptCoverage cells are rendered
// every time. The answer stays valid until the next call.
constexpr size_t kLargestKeptCoverage = 1 << 16;
const std::vector<uint8_t>& keptCoverage(const std::vector<int64_t>& key, const IRect& box, const PathFn& draw);

// A double as the bits of an int64_t, for keys.
int64_t keyBits(double value);

}  // namespace gdi
