// Regions: sets of disjoint rectangles, their boolean combinations and the region calls.
#include <algorithm>
#include <cmath>

#include "gdi_internal.h"

namespace gdi {

// Keeps a region as a list of disjoint half-open rectangles laid out in bands from top to bottom,
// and builds, combines and queries such lists. Curved and polygonal shapes are drawn as cairo
// paths, sampled into a byte mask, cut into spans row by row and stacked into bands by addBand.
// Boolean modes go through combineRegions, which tries combineSimply first and otherwise sweeps
// the bands of both operands. The exported calls at the end resolve handles to region objects and
// pass the work to these helpers. The sweep depends on the band order, so code that writes rects
// must preserve it.
IRect intersect(const IRect& a, const IRect& b) {
  IRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
  // Rectangles that lie apart give crossed edges: [0,5) and [8,12) yield left 8, right 5. Such a
  // result is replaced by the default rectangle.
  if (r.Empty()) r = IRect{};
  return r;
}

IRect Union(const IRect& a, const IRect& b) {
  // An empty operand is ignored rather than measured, so its coordinates cannot stretch the
  // result. Rgn::Box relies on this when it starts from a default rectangle.
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  return IRect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
               std::max(a.bottom, b.bottom)};
}

IRect normalized(int x1, int y1, int x2, int y2) {
  return IRect{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

Rgn Rgn::fromRect(const IRect& r) {
  Rgn g;
  if (!r.Empty()) g.rects.push_back(r);
  return g;
}

IRect Rgn::Box() const {
  IRect box;
  for (const IRect& r : rects) box = Union(box, r);
  return box;
}

int Rgn::complexity() const {
  if (rects.empty()) return NULLREGION;
  return rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Right and bottom edges are exclusive: a rectangle from 0 to 10 contains x = 9 but not x = 10.
bool Rgn::contains(int x, int y) const {
  for (const IRect& r : rects)
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
  return false;
}

// Moving all rectangles by the same amount keeps them disjoint and in band order, so nothing has
// to be rebuilt.
void Rgn::Offset(int dx, int dy) {
  for (IRect& r : rects) {
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
  }
}

namespace {

using Spans = std::vector<std::pair<int, int>>;

// Decides whether a point belongs to the result from its membership in the two operands. With both
// false each mode gives false, which is what lets combineSpans close its last span.
bool inResult(int mode, bool a, bool b) {
  switch (mode) {
    case RGN_AND: return a && b;
    case RGN_OR: return a || b;
    case RGN_XOR: return a != b;
    case RGN_DIFF: return a && !b;
    default: return a;
  }
}

// Appends the band's spans, growing the rectangles of the band above when they match exactly.
void addBand(Rgn& out, size_t& prevBandStart, int y0, int y1, const Spans& spans) {
  size_t prevCount = out.rects.size() - prevBandStart;
  // Growing needs the same number of spans and no vertical gap. If the band above covers rows 0 to
  // 5 with span (0,10), adding (0,10) for rows 5 to 6 just moves its bottom to 6.
  bool extend = prevCount == spans.size() && prevCount > 0 &&
                out.rects[prevBandStart].bottom == y0;
  for (size_t i = 0; extend && i < spans.size(); ++i) {
    const IRect& r = out.rects[prevBandStart + i];
    extend = r.left == spans[i].first && r.right == spans[i].second;
  }
  if (extend) {
    // prevBandStart stays put here, so the grown band can be compared with the next one as well.
    for (size_t i = 0; i < spans.size(); ++i) out.rects[prevBandStart + i].bottom = y1;
    return;
  }
  if (spans.empty()) return;
  prevBandStart = out.rects.size();
  for (auto& s : spans) out.rects.push_back(IRect{s.first, y0, s.second, y1});
}

// The rectangles of a region's band: a run of rectangles sharing top and bottom.
struct Band {
  // Both pointers refer into the region's own vector, so a Band is valid only while that vector is
  // left unmodified.
  const IRect* first;
  const IRect* last;  // one past
};

// The bands of a region, top to bottom (a region keeps its rectangles in bands sorted by top).
void bandsOf(const Rgn& g, std::vector<Band>& bands) {
  bands.clear();
  const IRect* r = g.rects.data();
  const IRect* end = r + g.rects.size();
  while (r != end) {
    const IRect* start = r;
    while (r != end && r->top == start->top && r->bottom == start->bottom) ++r;
    bands.push_back(Band{start, r});
  }
}

// The spans of the combination of two bands' spans (each sorted, apart), by one walk over their edges.
void combineSpans(const Band* a, const Band* b, int mode, Spans& out) {
  out.clear();
  const IRect* ia = a ? a->first : nullptr;
  const IRect* ea = a ? a->last : nullptr;
  const IRect* ib = b ? b->first : nullptr;
  const IRect* eb = b ? b->last : nullptr;
  bool inA = false, inB = false, kept = false;
  int start = 0;
  for (;;) {
    // The next edge of each band: a span's left end outside it, its right end inside.
    bool moreA = ia != ea, moreB = ib != eb;
    if (!moreA && !moreB) break;
    int xa = moreA ? (inA ? ia->right : ia->left) : 0;
    int xb = moreB ? (inB ? ib->right : ib->left) : 0;
    int x = !moreA ? xb : !moreB ? xa : std::min(xa, xb);
    // Edges of both bands at the same x are consumed in one step, before the result is judged.
    // Otherwise a span of one band ending where the other's begins would split an RGN_OR result in
    // two.
    if (moreA && xa == x) {
      if (inA) ++ia;
      inA = !inA;
    }
    if (moreB && xb == x) {
      if (inB) ++ib;
      inB = !inB;
    }
    bool keep = inResult(mode, inA, inB);
    if (keep == kept) continue;
    if (keep) start = x;
    else out.emplace_back(start, x);
    kept = keep;
  }
}

// The band of `bands` (from index `at` on) that holds the rows [y0, y1), or null; `at` moves past
// the bands above.
const Band* bandAt(const std::vector<Band>& bands, size_t& at, int y0) {
  while (at < bands.size() && bands[at].first->bottom <= y0) ++at;
  // Testing y0 alone is enough: the caller cuts its stretches at each band edge, so a band holding
  // y0 also holds the rest of the stretch. A null result means y0 falls in a gap or below the last
  // band.
  return at < bands.size() && bands[at].first->top <= y0 ? &bands[at] : nullptr;
}

// Combinations that need no sweep: with an empty region, or two rectangles intersected, or a
// region intersected with a rectangle holding it.
bool combineSimply(const Rgn& a, const Rgn& b, int mode, Rgn& out) {
  if (a.rects.empty() || b.rects.empty()) {
    // With b empty, OR, XOR and DIFF leave a unchanged; with a empty, only OR and XOR yield b. AND
    // with an empty region is empty.
    bool keepA = mode != RGN_AND, keepB = mode == RGN_OR || mode == RGN_XOR;
    out = a.rects.empty() ? (keepB ? b : Rgn{}) : (keepA ? a : Rgn{});
    return true;
  }
  if (mode != RGN_AND) return false;
  if (a.rects.size() == 1 && b.rects.size() == 1) {
    out = Rgn::fromRect(intersect(a.rects[0], b.rects[0]));
    return true;
  }
  auto holds = [](const Rgn& rect, const Rgn& g) {
    if (rect.rects.size() != 1) return false;
    const IRect& r = rect.rects[0];
    // Band order puts the topmost edge in the first rectangle and the lowest in the last. Left and
    // right can come from any band, hence the scan.
    IRect box{g.rects.front().left, g.rects.front().top, g.rects.front().right, g.rects.back().bottom};
    for (const IRect& part : g.rects) box.left = std::min(box.left, part.left), box.right = std::max(box.right, part.right);
    return r.left <= box.left && r.top <= box.top && r.right >= box.right && r.bottom >= box.bottom;
  };
  if (holds(b, a)) {
    out = a;
    return true;
  }
  if (holds(a, b)) {
    out = b;
    return true;
  }
  return false;
}

}  // namespace

// Sweeps the rows from top to bottom, one stretch between successive band edges of either region at
// a time, combining the two bands' spans there; equal stretches one under the other become one band.
Rgn combineRegions(const Rgn& a, const Rgn& b, int mode) {
  if (mode == RGN_COPY) return a;
  Rgn out;
  if (combineSimply(a, b, mode, out)) return out;
  // The buffers keep their capacity between calls on a thread. Their old contents do not matter,
  // because bandsOf, ys.clear and combineSpans empty them before filling.
  thread_local std::vector<Band> bandsA, bandsB;
  thread_local std::vector<int> ys;
  thread_local Spans spans;
  bandsOf(a, bandsA);
  bandsOf(b, bandsB);
  ys.clear();
  for (const std::vector<Band>* bands : {&bandsA, &bandsB})
    for (const Band& band : *bands) ys.insert(ys.end(), {band.first->top, band.first->bottom});
  // Sorted, distinct edges bound the stretches. Rows 0 to 10 against rows 5 to 15 give 0, 5, 10,
  // 15, so three stretches are combined. Ascending order also lets atA and atB only move forward.
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  size_t atA = 0, atB = 0, prevBandStart = 0;
  for (size_t i = 0; i + 1 < ys.size(); ++i) {
    int y0 = ys[i], y1 = ys[i + 1];
    combineSpans(bandAt(bandsA, atA, y0), bandAt(bandsB, atB, y0), mode, spans);
    if (spans.empty()) {
      // Nothing is kept in this stretch, so the band above is closed and the next one starts
      // afresh.
      prevBandStart = out.rects.size();
      continue;
    }
    addBand(out, prevBandStart, y0, y1, spans);
  }
  return out;
}

// The mask holds one byte per pixel, row after row, box.width() bytes each; nonzero means covered.
// Spans are shifted to the box's position: with box.left 100, covered columns 3 to 5 become
// (103,106).
Rgn regionFromMask(const std::vector<uint8_t>& mask, const IRect& box) {
  Rgn out;
  size_t prevBandStart = 0;
  int w = box.width();
  for (int y = 0; y < box.height(); ++y) {
    std::vector<std::pair<int, int>> spans;
    for (int x = 0; x < w;) {
      if (!mask[static_cast<size_t>(y) * w + x]) {
        ++x;
        continue;
      }
      int start = x;
      while (x < w && mask[static_cast<size_t>(y) * w + x]) ++x;
      spans.emplace_back(box.left + start, box.left + x);
    }
    if (spans.empty()) {
      prevBandStart = out.rects.size();
      continue;
    }
    addBand(out, prevBandStart, box.top + y, box.top + y + 1, spans);
  }
  return out;
}

namespace {

RegionObject* findRegion(HRGN h) { return Find<RegionObject>(h, Kind::Region); }

// Takes the region by value and moves it into a new object, whose ownership passes to addObject.
HRGN newRegion(Rgn g) {
  auto r = std::make_unique<RegionObject>();
  r->rgn = std::move(g);
  return addObject(std::move(r));
}

// A region from a cairo path, by the pixel centres the path covers. The path is rendered in bands
// of rows so that a region of any size needs little memory.
Rgn regionFromPath(const IRect& box, const PathFn& path, bool evenOdd) {
  Rgn out;
  if (box.Empty()) return out;
  constexpr int kBand = 256;
  for (int top = box.top; top < box.bottom; top += kBand) {
    // The last band is cut at the box's bottom: 600 rows from 0 are rendered as 0 to 256, 256 to
    // 512 and 512 to 600.
    IRect band{box.left, top, box.right, std::min(box.bottom, top + kBand)};
    std::vector<uint8_t> mask = coverage(band, [&](cairo_t* cr) {
      path(cr);
      cairo_set_fill_rule(cr, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
      cairo_fill(cr);
    });
    // Merging with RGN_OR, rather than appending, lets addBand join rectangles that continue
    // across a rendering boundary.
    out = combineRegions(out, regionFromMask(mask, band), RGN_OR);
  }
  return out;
}

void ellipsePath(cairo_t* cr, double l, double t, double r, double b) {
  double rx = (r - l) / 2, ry = (b - t) / 2;
  if (rx <= 0 || ry <= 0) return;
  // The unit circle is stretched into the ellipse by the transform. Restoring drops the transform
  // but keeps the path, since cairo does not save the path with the graphics state.
  cairo_save(cr);
  cairo_translate(cr, l + rx, t + ry);
  cairo_scale(cr, rx, ry);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
}

}  // namespace

}  // namespace gdi

using namespace gdi;

PLT_API HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  return newRegion(Rgn::fromRect(normalized(left, top, right, bottom)));
}

PLT_API HRGN CreateRectRgnIndirect(LPCRECT rect) {
  return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : 0;
}

PLT_API HRGN CreateEllipticRgn(int left, int top, int right, int bottom) {
  IRect box = normalized(left, top, right, bottom);
  return newRegion(regionFromPath(
      box, [&](cairo_t* cr) { ellipsePath(cr, box.left, box.top, box.right, box.bottom); }, false));
}

PLT_API HRGN CreateEllipticRgnIndirect(LPCRECT rect) {
  return rect ? CreateEllipticRgn(rect->left, rect->top, rect->right, rect->bottom) : 0;
}

PLT_API HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipseW, int ellipseH) {
  IRect box = normalized(left, top, right, bottom);
  // Radii are limited to half the box so that opposite corners cannot overlap: width 10 with
  // ellipseW 30 gives rx 5. A zero radius falls back to a plain rectangle below.
  double rx = std::min(std::abs(ellipseW), box.width()) / 2.0;
  double ry = std::min(std::abs(ellipseH), box.height()) / 2.0;
  return newRegion(regionFromPath(
      box,
      [&](cairo_t* cr) {
        if (rx <= 0 || ry <= 0) {
          cairo_rectangle(cr, box.left, box.top, box.width(), box.height());
          return;
        }
        double l = box.left, t = box.top, r = box.right, b = box.bottom;
        // Four quarter arcs run clockwise from the top right corner; cairo_arc joins each to the
        // previous one with a straight line, which forms the sides.
        cairo_new_sub_path(cr);
        cairo_save(cr);
        cairo_translate(cr, r - rx, t + ry);
        cairo_scale(cr, rx, ry);
        cairo_arc(cr, 0, 0, 1, -M_PI / 2, 0);
        cairo_restore(cr);
        cairo_save(cr);
        cairo_translate(cr, r - rx, b - ry);
        cairo_scale(cr, rx, ry);
        cairo_arc(cr, 0, 0, 1, 0, M_PI / 2);
        cairo_restore(cr);
        cairo_save(cr);
        cairo_translate(cr, l + rx, b - ry);
        cairo_scale(cr, rx, ry);
        cairo_arc(cr, 0, 0, 1, M_PI / 2, M_PI);
        cairo_restore(cr);
        cairo_save(cr);
        cairo_translate(cr, l + rx, t + ry);
        cairo_scale(cr, rx, ry);
        cairo_arc(cr, 0, 0, 1, M_PI, 3 * M_PI / 2);
        cairo_restore(cr);
        cairo_close_path(cr);
      },
      false));
}

PLT_API HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode) {
  // Too few points still produce a valid handle, to an empty region.
  if (!points || count < 2) return newRegion(Rgn{});
  IRect box{points[0].x, points[0].y, points[0].x, points[0].y};
  for (int i = 0; i < count; ++i) {
    box.left = std::min<int>(box.left, points[i].x);
    box.top = std::min<int>(box.top, points[i].y);
    box.right = std::max<int>(box.right, points[i].x);
    box.bottom = std::max<int>(box.bottom, points[i].y);
  }
  return newRegion(regionFromPath(
      box,
      [&](cairo_t* cr) {
        cairo_move_to(cr, points[0].x, points[0].y);
        for (int i = 1; i < count; ++i) cairo_line_to(cr, points[i].x, points[i].y);
        cairo_close_path(cr);
      },
      fillMode != WINDING));
}

PLT_API void SetRectRgn(HRGN region, int left, int top, int right, int bottom) {
  if (RegionObject* r = findRegion(region)) r->rgn = Rgn::fromRect(normalized(left, top, right, bottom));
}

PLT_API int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode) {
  RegionObject* d = findRegion(dest);
  RegionObject* a = findRegion(src1);
  if (!d || !a || mode < RGN_AND || mode > RGN_COPY) return ERROR;
  RegionObject* b = findRegion(src2);
  if (!b && mode != RGN_COPY) return ERROR;
  // The result is built apart from the operands, so dest may be the same region as src1 or src2.
  // src2 may be invalid only for RGN_COPY, which ignores it.
  Rgn result = combineRegions(a->rgn, b ? b->rgn : Rgn{}, mode);
  d->rgn = std::move(result);
  return d->rgn.complexity();
}

PLT_API int OffsetRgn(HRGN region, int dx, int dy) {
  RegionObject* r = findRegion(region);
  if (!r) return ERROR;
  r->rgn.Offset(dx, dy);
  return r->rgn.complexity();
}

PLT_API int GetRgnBox(HRGN region, LPRECT rect) {
  RegionObject* r = findRegion(region);
  if (!r || !rect) return ERROR;
  IRect b = r->rgn.Box();
  *rect = RECT{static_cast<int16_t>(b.left), static_cast<int16_t>(b.top),
               static_cast<int16_t>(b.right), static_cast<int16_t>(b.bottom)};
  return r->rgn.complexity();
}

PLT_API BOOL EqualRgn(HRGN a, HRGN b) {
  RegionObject* ra = findRegion(a);
  RegionObject* rb = findRegion(b);
  if (!ra || !rb) return FALSE;
  // Two regions are equal when no point lies in exactly one of them, so the way each is cut into
  // rectangles does not matter.
  return combineRegions(ra->rgn, rb->rgn, RGN_XOR).rects.empty();
}

PLT_API BOOL PtInRegion(HRGN region, int x, int y) {
  RegionObject* r = findRegion(region);
  return r && r->rgn.contains(x, y);
}

PLT_API BOOL RectInRegion(HRGN region, LPCRECT rect) {
  RegionObject* r = findRegion(region);
  if (!r || !rect) return FALSE;
  // Swapped corners are put in order first, as an inverted rectangle would intersect nothing.
  IRect q = normalized(rect->left, rect->top, rect->right, rect->bottom);
  for (const IRect& part : r->rgn.rects)
    if (!intersect(part, q).Empty()) return TRUE;
  return FALSE;
}
