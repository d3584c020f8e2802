// The raster core: pixels of a DC, fills, raster operations and the mask painter that every
// drawing call goes through. Printers take the same calls and draw with cairo on the PDF page.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "gdi_internal.h"
#include "kept_coverage.h"
#include "screen.h"

namespace gdi {

// Turns shapes and fills into pixels, or into cairo drawing on a printer page. brushFill and
// fillOfPen resolve the selected tools to colours, coverage or the line stepper marks which pixels
// a shape touches, and paintMask puts the two together under the clip. For screen and memory DCs,
// acquireTarget finds the surface and the clip in surface coordinates, the painters write pixels
// through the raster operation, and releaseTarget reports the changed area. A printer DC leaves
// early through printerContext. Other DCs have no surface here, so drawing on them has no effect.
cairo_surface_t* dcSurface(DcObject& dc, int& ox, int& oy) {
  ox = oy = 0;
  if (dc.type == DcType::Display) {
    ox = dc.originX;
    oy = dc.originY;
    return gdiScreenSurface();
  }
  if (dc.type == DcType::Memory) {
    BitmapObject* bm = findBitmap(dc.s.bitmap);
    return bm ? bm->surface : nullptr;
  }
  return nullptr;
}

namespace {

// The DC's clip in surface coordinates, made again only when the device clip or the surface changed.
const Rgn& targetClipOf(DcObject& dc, cairo_surface_t* surface, int width, int height, int ox, int oy) {
  TargetClip& kept = dc.targetClip;
  const Rgn& device = deviceClip(dc);
  // The clip list is compared by value against a stored copy, so any change of region is noticed
  // without the DC having to announce it.
  if (kept.valid && kept.surface == surface && kept.width == width && kept.height == height && kept.ox == ox &&
      kept.oy == oy && kept.device == device.rects)
    return kept.region;
  Rgn clip = device;
  // Moves the clip from DC to surface coordinates: with origin (100, 50), column 10 becomes 110.
  // Cutting it to the surface afterwards is what lets the painters write without bounds checks.
  clip.Offset(ox, oy);
  kept.region = combineRegions(clip, Rgn::fromRect(IRect{0, 0, width, height}), RGN_AND);
  kept.valid = true;
  kept.surface = surface;
  kept.width = width;
  kept.height = height;
  kept.ox = ox;
  kept.oy = oy;
  kept.device = device.rects;
  return kept.region;
}

}  // namespace

// Pair a successful call with releaseTarget. The clip pointer refers to the region cached in the
// DC, so it lasts only until that cache is rebuilt or the DC goes away.
bool acquireTarget(DcObject& dc, Target& t) {
  int ox, oy;
  cairo_surface_t* s = dcSurface(dc, ox, oy);
  if (!s) return false;
  // Cairo may hold back drawing, so it has to be flushed before pixels are touched directly;
  // releaseTarget makes the matching cairo_surface_mark_dirty call.
  cairo_surface_flush(s);
  t.surface = s;
  t.px = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s));
  t.width = cairo_image_surface_get_width(s);
  t.height = cairo_image_surface_get_height(s);
  // Cairo gives the row length in bytes; dividing by 4 makes it a step in 32-bit pixels.
  t.stride = cairo_image_surface_get_stride(s) / 4;
  t.mono = isMonoTarget(dc);
  t.ox = ox;
  t.oy = oy;
  t.clip = &targetClipOf(dc, s, t.width, t.height, ox, oy);
  t.screen = dc.type == DcType::Display;
  t.changed = IRect{};
  return t.px != nullptr;
}

void releaseTarget(Target& t) {
  if (!t.surface) return;
  cairo_surface_mark_dirty(t.surface);
  // Only the screen needs to hear about changes, and it gets the one rectangle that encloses the
  // painted parts. Clearing the surface makes a second release harmless.
  if (t.screen) screenChangedDevice(t.changed);
  t.surface = nullptr;
}

Fill solidFill(uint32_t color) {
  Fill f;
  f.none = false;
  f.color = color;
  return f;
}

namespace {

// x and y run from 0 to 7 within the cell. Diagonals pass through its corners and straight lines
// use its last row or column, so repeated cells join into unbroken lines.
bool hatchBit(int hatch, int x, int y) {
  switch (hatch) {
    case HS_HORIZONTAL: return y == 7;
    case HS_VERTICAL: return x == 7;
    case HS_FDIAGONAL: return x == y;
    case HS_BDIAGONAL: return x == 7 - y;
    case HS_CROSS: return x == 7 || y == 7;
    case HS_DIAGCROSS: return x == y || x == 7 - y;
    default: return false;
  }
}

}  // namespace

Fill brushFill(DcObject& dc, HBRUSH brush) {
  Fill f;
  auto* b = Find<BrushObject>(brush, Kind::Brush);
  // A missing brush and a null brush both return the default Fill, whose none flag makes the
  // painters skip it.
  if (!b || b->log.lbStyle == BS_NULL) return f;
  f.none = false;
  f.orgX = dc.s.brushOrgX;
  f.orgY = dc.s.brushOrgY;
  switch (b->log.lbStyle) {
    case BS_SOLID:
      f.color = resolveColor(dc, b->log.lbColor);
      break;
    case BS_HATCHED: {
      f.pattern = true;
      uint32_t fore = resolveColor(dc, b->log.lbColor);
      // Gaps between hatch lines take the background colour in OPAQUE mode and otherwise leave the
      // destination alone.
      uint32_t back = dc.s.bkMode == OPAQUE ? resolveColor(dc, dc.s.bkColor) : kTransparent;
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) f.cells[y * 8 + x] = hatchBit(b->log.lbHatch, x, y) ? fore : back;
      break;
    }
    default: {  // BS_PATTERN, BS_DIBPATTERN
      f.pattern = true;
      // Monochrome patterns are coloured at use: 0 takes the text colour and 1 the background
      // colour. On a monochrome target the bits go through as black and white instead, and a
      // colour pattern has each cell resolved for that target.
      uint32_t zero = resolveColor(dc, dc.s.textColor), one = resolveColor(dc, dc.s.bkColor);
      bool mono = isMonoTarget(dc);
      for (int i = 0; i < 64; ++i) {
        uint32_t c = b->pattern[i];
        if (b->monoPattern) c = mono ? (c ? 0xFFFFFF : 0) : (c ? one : zero);
        else if (mono) c = resolveColor(dc, toColorRef(c));
        f.cells[i] = c;
      }
      break;
    }
  }
  return f;
}

Fill fillOfPen(DcObject& dc) {
  auto* p = Find<PenObject>(dc.s.pen, Kind::Pen);
  if (!p || p->log.lopnStyle == PS_NULL) return Fill{};
  return solidFill(resolveColor(dc, p->log.lopnColor));
}

uint32_t applyRop2(int rop2, uint32_t pen, uint32_t dst) {
  // The codes run from 1 to 16, and code - 1 is a truth table with one bit for each pen and
  // destination pair. R2_COPYPEN is 13, and 12 has the two pen-set bits, giving pen; R2_XORPEN is
  // 7, and 6 has the two bits where pen and destination differ.
  int t = rop2 - 1;
  uint32_t r = 0;
  if (t & 1) r |= ~pen & ~dst;
  if (t & 2) r |= ~pen & dst;
  if (t & 4) r |= pen & ~dst;
  if (t & 8) r |= pen & dst;
  // The inverted terms set the top byte, which is cleared so that a stored pixel holds colour
  // only.
  return r & 0xFFFFFF;
}

uint32_t applyRop3(DWORD rop, uint32_t p, uint32_t s, uint32_t d) {
  switch (rop) {  // the common ones directly
    case SRCCOPY: return s & 0xFFFFFF;
    case PATCOPY: return p & 0xFFFFFF;
    case BLACKNESS: return 0;
    case WHITENESS: return 0xFFFFFF;
    default: break;
  }
  // Bits 16 to 23 of the code form a truth table indexed by pattern * 4 + source * 2 +
  // destination. SRCAND has 0x88, bits 3 and 7: source and destination set, pattern either way,
  // which gives s & d. All 24 colour bits are worked out at once.
  unsigned code = (rop >> 16) & 0xFF;
  uint32_t r = 0;
  for (int i = 0; i < 8; ++i) {
    if (!(code & (1u << i))) continue;
    uint32_t term = ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    r |= term;
  }
  return r & 0xFFFFFF;
}

bool ropUsesSource(DWORD rop) {
  unsigned c = (rop >> 16) & 0xFF;
  // Compares the table entries where the source bit is 1 with those where it is 0; a difference
  // means the source matters. SRCCOPY (0xCC) gives 0x33 against 0, PATCOPY (0xF0) gives 0x30
  // twice.
  return ((c >> 2) & 0x33) != (c & 0x33);
}

bool ropUsesPattern(DWORD rop) {
  unsigned c = (rop >> 16) & 0xFF;
  // The same test on the pattern bit, whose two halves are the high and low four bits: 0xF0 gives
  // 15 against 0, 0xCC gives 12 twice.
  return ((c >> 4) & 0x0F) != (c & 0x0F);
}

namespace {

void setSourceFromFill(cairo_t* cr, const Fill& fill) {
  if (!fill.pattern) {
    cairo_set_source_rgb(cr, ((fill.color >> 16) & 0xFF) / 255.0, ((fill.color >> 8) & 0xFF) / 255.0,
                         (fill.color & 0xFF) / 255.0);
    return;
  }
  cairo_surface_t* cell = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
  cairo_surface_flush(cell);
  auto* px = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(cell));
  int stride = cairo_image_surface_get_stride(cell) / 4;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      uint32_t c = fill.cells[y * 8 + x];
      // Transparent cells get zero alpha so that the page shows through; the others are made fully
      // opaque.
      px[y * stride + x] = (c & kTransparent) ? 0 : (0xFF000000u | (c & 0xFFFFFF));
    }
  cairo_surface_mark_dirty(cell);
  cairo_pattern_t* pat = cairo_pattern_create_for_surface(cell);
  cairo_pattern_set_extend(pat, CAIRO_EXTEND_REPEAT);
  // Nearest sampling keeps the edges of the cells sharp instead of blending neighbours when the
  // page is scaled.
  cairo_pattern_set_filter(pat, CAIRO_FILTER_NEAREST);
  cairo_matrix_t m;
  // A cairo pattern matrix maps from drawing space to the pattern, so the negative origin places
  // the cell's corner at (orgX, orgY).
  cairo_matrix_init_translate(&m, -fill.orgX, -fill.orgY);
  cairo_pattern_set_matrix(pat, &m);
  cairo_set_source(cr, pat);
  // The context keeps its own reference to the pattern, and the pattern one to the cell, so both
  // local references can go.
  cairo_pattern_destroy(pat);
  cairo_surface_destroy(cell);
}

// True when the fill, drawn with rop2, writes one colour over whatever was there.
bool copiesSolid(const Fill& f, int rop2) { return !f.none && !f.pattern && rop2 == R2_COPYPEN && !(f.color & kTransparent); }

// The end of the run of cells equal to row[from], before `end`: eight cells compared at a time.
int runEnd(const uint8_t* row, int from, int end) {
  const uint8_t v = row[from];
  // Multiplying copies the byte into all eight positions: 2 becomes 0x0202020202020202. XOR with
  // eight cells is then zero only when they all match.
  const uint64_t same = 0x0101010101010101ull * v;
  int i = from + 1;
  for (; i + 8 <= end; i += 8) {
    uint64_t word;
    std::memcpy(&word, row + i, 8);
    if (uint64_t differs = word ^ same) {
      // The first differing byte in memory order is the first cell off the run.
      int bits = std::endian::native == std::endian::little ? std::countr_zero(differs) : std::countl_zero(differs);
      // Bits before the first difference, in whole bytes: if five cells match and the sixth
      // differs, the count lies between 40 and 47, and dividing by 8 gives 5.
      return i + bits / 8;
    }
  }
  while (i < end && row[i] == v) ++i;
  return i;
}

// Writes fill colours to the covered pixels of one clip rectangle, a run of equal cells at a time.
void applyCells(Target& t, const Mask& mask, const IRect& part, const Fill& primary,
                const Fill& secondary, int rop2) {
  const bool solid[2] = {copiesSolid(primary, rop2), copiesSolid(secondary, rop2)};
  for (int sy = part.top; sy < part.bottom; ++sy) {
    // The row and column shifts turn surface coordinates into mask ones. With box.left 20 and
    // origin 100, `first` is 120, so column 125 reads cell 5. `part` has to lie inside the mask's
    // box.
    int my = sy - t.oy - mask.box.top;
    const uint8_t* row = &mask.cells[static_cast<size_t>(my) * mask.box.width()];
    const int first = t.ox + mask.box.left;  // the pixel of row[0]
    uint32_t* out = t.px + static_cast<size_t>(sy) * t.stride;
    for (int sx = part.left; sx < part.right;) {
      uint8_t v = row[sx - first];
      int end = runEnd(row, sx - first, part.right - first) + first;
      const Fill& f = v == 1 ? primary : secondary;
      // Uncovered cells and a missing fill are skipped as whole runs.
      if (v == 0 || f.none) {
        sx = end;
      } else if (solid[v == 1 ? 0 : 1]) {
        std::fill(out + sx, out + end, f.color & 0xFFFFFF);
        sx = end;
      } else {
        for (; sx < end; ++sx) {
          uint32_t c = f.at(sx, sy);
          // Patterns and other raster operations need each pixel on its own, as both the cell and
          // the old destination can differ along the run.
          if (!(c & kTransparent)) out[sx] = applyRop2(rop2, c, out[sx] & 0xFFFFFF);
        }
      }
    }
  }
}

}  // namespace

// Cell value 1 takes the primary fill and 2 the secondary, while 0 leaves the pixel alone. On a
// printer page rop2 plays no part: the fill simply covers what is there.
void paintMask(DcObject& dc, const Mask& mask, const Fill& primary, const Fill& secondary, int rop2) {
  if (mask.box.Empty() || (primary.none && secondary.none)) return;
  if (cairo_t* cr = printerContext(dc)) {
    // One pass per fill, as cairo has one source at a time. Each run of equal cells becomes a
    // rectangle one pixel high, and the pass is filled in one go.
    for (int pass = 1; pass <= 2; ++pass) {
      const Fill& f = pass == 1 ? primary : secondary;
      if (f.none) continue;
      cairo_save(cr);
      applyPrinterClip(dc, cr);
      for (int y = 0; y < mask.box.height(); ++y)
        for (int x = 0; x < mask.box.width();) {
          if (mask.cells[static_cast<size_t>(y) * mask.box.width() + x] != pass) {
            ++x;
            continue;
          }
          int start = x;
          while (x < mask.box.width() && mask.cells[static_cast<size_t>(y) * mask.box.width() + x] == pass) ++x;
          cairo_rectangle(cr, mask.box.left + start, mask.box.top + y, x - start, 1);
        }
      setSourceFromFill(cr, f);
      cairo_fill(cr);
      cairo_restore(cr);
    }
    return;
  }
  Target t;
  if (!acquireTarget(dc, t)) return;
  // The mask's box in surface coordinates. Intersecting it with each clip rectangle keeps
  // applyCells inside both the mask and the surface.
  IRect sbox{mask.box.left + t.ox, mask.box.top + t.oy, mask.box.right + t.ox, mask.box.bottom + t.oy};
  for (const IRect& clip : t.clip->rects) {
    IRect part = intersect(clip, sbox);
    if (part.Empty()) continue;
    applyCells(t, mask, part, primary, secondary, rop2);
    t.changed = Union(t.changed, part);
  }
  releaseTarget(t);
}

// Gives the result of a fully covered mask without building one.
void paintRect(DcObject& dc, const IRect& r, const Fill& fill, int rop2) {
  if (r.Empty() || fill.none) return;
  if (cairo_t* cr = printerContext(dc)) {
    cairo_save(cr);
    applyPrinterClip(dc, cr);
    cairo_rectangle(cr, r.left, r.top, r.width(), r.height());
    setSourceFromFill(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);
    return;
  }
  Target t;
  if (!acquireTarget(dc, t)) return;
  IRect sbox{r.left + t.ox, r.top + t.oy, r.right + t.ox, r.bottom + t.oy};
  for (const IRect& clip : t.clip->rects) {
    IRect part = intersect(clip, sbox);
    if (part.Empty()) continue;
    // A solid colour copied by the pen covers each row of the part in one run.
    const bool solidCopy = copiesSolid(fill, rop2);
    for (int sy = part.top; sy < part.bottom; ++sy) {
      uint32_t* out = t.px + static_cast<size_t>(sy) * t.stride;
      if (solidCopy) {
        std::fill(out + part.left, out + part.right, fill.color & 0xFFFFFF);
        continue;
      }
      for (int sx = part.left; sx < part.right; ++sx) {
        uint32_t c = fill.at(sx, sy);
        if (c & kTransparent) continue;
        out[sx] = applyRop2(rop2, c, out[sx] & 0xFFFFFF);
      }
    }
    t.changed = Union(t.changed, part);
  }
  releaseTarget(t);
}

// Returns one byte per pixel of the box, row after row, 1 where the shape covers it. An empty box
// gives an empty vector and `draw` is not called.
std::vector<uint8_t> coverage(const IRect& box, const PathFn& draw) {
  std::vector<uint8_t> cells(static_cast<size_t>(std::max(0, box.width())) * std::max(0, box.height()), 0);
  if (box.Empty()) return cells;
  cairo_surface_t* a8 = cairo_image_surface_create(CAIRO_FORMAT_A8, box.width(), box.height());
  cairo_t* cr = cairo_create(a8);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  // `draw` works in DC coordinates, so the box's corner is shifted to the image's first pixel.
  cairo_translate(cr, -box.left, -box.top);
  draw(cr);
  cairo_destroy(cr);
  cairo_surface_flush(a8);
  const uint8_t* data = cairo_image_surface_get_data(a8);
  int stride = cairo_image_surface_get_stride(a8);
  for (int y = 0; y < box.height(); ++y) {
    const uint8_t* in = data + static_cast<size_t>(y) * stride;
    uint8_t* out = &cells[static_cast<size_t>(y) * box.width()];
    for (int x = 0; x < box.width(); ++x) out[x] = in[x] >= 128;
  }
  cairo_surface_destroy(a8);
  return cells;
}

namespace {

// Ends a path: stroked with round ends and joins when strokeWidth > 0, else filled.
void strokeOrFill(cairo_t* cr, bool evenOdd, double strokeWidth) {
  if (strokeWidth > 0) {
    cairo_set_line_width(cr, strokeWidth);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
  } else {
    cairo_set_fill_rule(cr, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr);
  }
}

}  // namespace

void paintPath(DcObject& dc, const IRect& box, const PathFn& path, bool evenOdd, double strokeWidth,
               const Fill& fill, int rop2, const std::vector<int64_t>* shapeKey) {
  if (fill.none) return;
  if (cairo_t* cr = printerContext(dc)) {
    cairo_save(cr);
    applyPrinterClip(dc, cr);
    cairo_new_path(cr);
    path(cr);
    setSourceFromFill(cr, fill);
    strokeOrFill(cr, evenOdd, strokeWidth);
    cairo_restore(cr);
    return;
  }
  int ox, oy;
  cairo_surface_t* surface = dcSurface(dc, ox, oy);
  if (!surface) return;
  // Only the part of the box that can be seen is rendered.
  IRect visible = intersect(box, deviceClip(dc).Box());
  // The surface's bounds in DC coordinates: a 640-pixel screen with the DC's origin at 100 spans
  // -100 to 540. The clip box used before it is only an outer bound; the exact region is applied
  // in paintMask.
  IRect onSurface{-ox, -oy, cairo_image_surface_get_width(surface) - ox,
                  cairo_image_surface_get_height(surface) - oy};
  visible = intersect(visible, onSurface);
  if (visible.Empty()) return;
  auto draw = [&](cairo_t* cr) {
    path(cr);
    strokeOrFill(cr, evenOdd, strokeWidth);
  };
  Mask mask;
  // A key identifies a shape that may be drawn again. Coverage is then kept independent of the
  // current clip, at the cost of rendering hidden parts, hence the size limit.
  if (shapeKey && static_cast<size_t>(box.width()) * box.height() <= kLargestKeptCoverage) {
    // The whole box is kept; the visible part of it is painted.
    const std::vector<uint8_t>& whole = keptCoverage(*shapeKey, box, draw);
    mask.Reset(visible);
    for (int y = visible.top; y < visible.bottom; ++y) {
      // Finds the visible row inside the kept box: for a box 50 wide at (10, 10) and a visible
      // corner at (15, 12), the offset is 2 * 50 + 5 = 105.
      const uint8_t* from = &whole[static_cast<size_t>(y - box.top) * box.width() + (visible.left - box.left)];
      std::copy(from, from + visible.width(), &mask.cells[static_cast<size_t>(y - visible.top) * visible.width()]);
    }
  } else {
    mask.box = visible;
    mask.cells = coverage(visible, draw);
  }
  paintMask(dc, mask, fill, Fill{}, rop2);
}

namespace {

// On and off lengths of the styled pens, in pixels.
std::vector<int> dashPattern(UINT style) {
  // Entries alternate between drawn and gap lengths, starting with a drawn one. An empty list
  // means an unbroken line.
  switch (style) {
    case PS_DASH: return {18, 6};
    case PS_DOT: return {3, 3};
    case PS_DASHDOT: return {9, 6, 3, 6};
    case PS_DASHDOTDOT: return {9, 3, 3, 3, 3, 3};
    default: return {};
  }
}

}  // namespace

void paintThinPolyline(DcObject& dc, const std::vector<std::array<int, 2>>& points, bool excludeLast) {
  auto* pen = Find<PenObject>(dc.s.pen, Kind::Pen);
  if (!pen || pen->log.lopnStyle == PS_NULL || points.size() < 2) return;
  Fill primary = fillOfPen(dc);
  std::vector<int> dash = dashPattern(pen->log.lopnStyle);
  // The gaps of a styled pen are painted only in OPAQUE mode, in the background colour; otherwise
  // they stay untouched.
  Fill secondary = (!dash.empty() && dc.s.bkMode == OPAQUE) ? solidFill(resolveColor(dc, dc.s.bkColor)) : Fill{};
  if (cairo_t* cr = printerContext(dc)) {
    auto stroke = [&](const Fill& f, bool gaps) {
      cairo_save(cr);
      applyPrinterClip(dc, cr);
      // Half a pixel moves the line to pixel centres, so a stroke one unit wide covers the pixel
      // instead of straddling two.
      cairo_move_to(cr, points[0][0] + 0.5, points[0][1] + 0.5);
      for (size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, points[i][0] + 0.5, points[i][1] + 0.5);
      if (!dash.empty()) {
        std::vector<double> d(dash.begin(), dash.end());
        cairo_set_dash(cr, d.data(), static_cast<int>(d.size()), gaps ? d[0] : 0);
      }
      cairo_set_line_width(cr, 1);
      setSourceFromFill(cr, f);
      cairo_stroke(cr);
      cairo_restore(cr);
    };
    if (!secondary.none) stroke(secondary, true);
    stroke(primary, false);
    return;
  }
  // A point occupies a whole pixel and right and bottom edges are exclusive, hence the + 1.
  // Starting from the first point avoids drawing (0, 0) into the union.
  IRect box{points[0][0], points[0][1], points[0][0] + 1, points[0][1] + 1};
  for (auto& p : points) box = Union(box, IRect{p[0], p[1], p[0] + 1, p[1] + 1});
  Mask mask;
  mask.Reset(intersect(box, deviceClip(dc).Box()));
  if (mask.box.Empty()) return;
  int period = 0;
  for (int d : dash) period += d;
  int counter = 0;
  auto plot = [&](int x, int y) {
    uint8_t v = 1;
    if (period) {
      // Finds the place in the dash pattern by running sum. For PS_DASH, counter 20 is past 18 but
      // below 24, so it falls in the second entry, a gap, and gets value 2. The counter runs on
      // across segments, so the pattern does not restart at corners.
      int pos = counter % period, acc = 0;
      for (size_t i = 0; i < dash.size(); ++i) {
        acc += dash[i];
        if (pos < acc) {
          v = (i % 2 == 0) ? 1 : 2;
          break;
        }
      }
    }
    ++counter;
    mask.set(x, y, v);
  };
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    int x0 = points[i][0], y0 = points[i][1], x1 = points[i + 1][0], y1 = points[i + 1][1];
    int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    // A segment that misses the visible box is only counted, for the dash pattern.
    IRect extent{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1) + 1, std::max(y0, y1) + 1};
    if (intersect(extent, mask.box).Empty()) {
      // Has to match the number of points the loop below would plot, or the dashes would jump when
      // part of a line is hidden. From (0, 0) to (10, 4) that is 11 points, or 10 without the
      // last.
      counter += std::max(dx, -dy) + (excludeLast ? 0 : 1);
      continue;
    }
    int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    // Bresenham's method with dy held negative, which handles all directions alike. From (0, 0) to
    // (4, 2) it plots (0,0), (1,1), (2,1), (3,2) and (4,2).
    int err = dx + dy;
    for (;;) {
      bool last = x0 == x1 && y0 == y1;
      // Applies to every segment: a shared corner is then plotted once, by the segment that starts
      // there, and only the end of the whole line stays unpainted.
      if (last && excludeLast) break;
      plot(x0, y0);
      if (last) break;
      // Both tests use the value saved before either step, so x and y can advance together for a
      // diagonal move.
      int e2 = 2 * err;
      if (e2 >= dy) {
        err += dy;
        x0 += sx;
      }
      if (e2 <= dx) {
        err += dx;
        y0 += sy;
      }
    }
  }
  paintMask(dc, mask, primary, secondary, dc.s.rop2);
}

}  // namespace gdi
