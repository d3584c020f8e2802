// Lines, closed figures, rectangle fills, region fills, flood fill and single pixels.
//
// A closed figure over the device box [l, r) x [t, b) is painted as two masks: the pen's outline,
// the figure minus the figure shrunk by the pen width (centred on the border, or inside it for
// PS_INSIDEFRAME), and the brush's interior, the shrunk figure. Without a pen the interior is the
// box less one pixel on the right and bottom, as Windows fills it.
#include <algorithm>
#include <cmath>

#include "gdi_internal.h"
#include "kept_coverage.h"

namespace gdi {
namespace {

using Point = std::array<int, 2>;

// Which figure a box describes.
enum class Figure { Rect, RoundRect, Ellipse, Pie, Chord, Arc };

// The default is a plain rectangle, which is what Rectangle passes. figurePath reads just the
// fields its figure needs, but figureCoverage puts all of them in its key.
struct FigureSpec {
  Figure figure = Figure::Rect;
  // Full width and height of the corner ellipse, not radii: figurePath limits them to the box and
  // then halves them. Zero or less means square corners.
  double cornerW = 0, cornerH = 0;  // RoundRect, device units
  // arcFigure keeps endAngle below startAngle, because the arc is drawn with cairo_arc_negative.
  double startAngle = 0, endAngle = 0;  // Pie, Chord, Arc (cairo radians, drawn decreasing)
};

// Builds the arc as a unit circle under a scaled matrix. Cairo transforms points as they are
// added, so restoring the matrix afterwards leaves the path an ellipse in the caller's
// coordinates. With `full` set, a1 and a2 are ignored.
void ellipseArcPath(cairo_t* cr, double cx, double cy, double rx, double ry, double a1, double a2,
                    bool full) {
  // A zero scale cannot be inverted and would put the cairo context into an error state, so a flat
  // ellipse adds nothing to the path.
  if (rx <= 0 || ry <= 0) return;
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  if (full) cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  else cairo_arc_negative(cr, 0, 0, 1, a1, a2);
  cairo_restore(cr);
}

// Adds one closed path for the figure and leaves filling to the caller. An empty box adds nothing,
// so an interior that a thick pen has used up covers no pixels.
void figurePath(cairo_t* cr, const IRect& b, const FigureSpec& spec) {
  if (b.Empty()) return;
  double l = b.left, t = b.top, r = b.right, bt = b.bottom;
  // Halves are kept as doubles: a box from 0 to 5 has its centre at 2.5 and a radius of 2.5.
  double cx = (l + r) / 2, cy = (t + bt) / 2, rx = (r - l) / 2, ry = (bt - t) / 2;
  switch (spec.figure) {
    case Figure::Rect:
      cairo_rectangle(cr, l, t, r - l, bt - t);
      break;
    case Figure::Ellipse:
      // Without a new sub-path cairo would draw a line from any current point to the start of the
      // arc.
      cairo_new_sub_path(cr);
      ellipseArcPath(cr, cx, cy, rx, ry, 0, 0, true);
      cairo_close_path(cr);
      break;
    case Figure::RoundRect: {
      // The corner ellipse cannot be larger than the box: cornerW 20 on a box 12 wide gives ex =
      // 6, and the two corners meet in the middle of the side.
      double ex = std::min(spec.cornerW, r - l) / 2, ey = std::min(spec.cornerH, bt - t) / 2;
      if (ex <= 0 || ey <= 0) {
        cairo_rectangle(cr, l, t, r - l, bt - t);
        break;
      }
      cairo_new_sub_path(cr);
      // Adds a quarter turn from angle a around the corner's own centre. cairo_arc first draws a
      // line from the current point to its start, and those lines become the straight sides.
      auto corner = [&](double x, double y, double a) {
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, ex, ey);
        cairo_arc(cr, 0, 0, 1, a, a + M_PI / 2);
        cairo_restore(cr);
      };
      // The order is top right, bottom right, bottom left, top left, clockwise on a y-down device.
      // Another order would join the corners across the figure.
      corner(r - ex, t + ey, -M_PI / 2);
      corner(r - ex, bt - ey, 0);
      corner(l + ex, bt - ey, M_PI / 2);
      corner(l + ex, t + ey, M_PI);
      cairo_close_path(cr);
      break;
    }
    case Figure::Pie:
    case Figure::Arc:
      // Starting at the centre makes cairo draw the first radius up to the arc; closing the path
      // draws the second one back.
      cairo_move_to(cr, cx, cy);
      ellipseArcPath(cr, cx, cy, rx, ry, spec.startAngle, spec.endAngle, false);
      cairo_close_path(cr);
      break;
    case Figure::Chord:
      // No centre point here, so closing the path joins the two ends of the arc directly with the
      // chord line.
      cairo_new_sub_path(cr);
      ellipseArcPath(cr, cx, cy, rx, ry, spec.startAngle, spec.endAngle, false);
      cairo_close_path(cr);
      break;
  }
}

// What kept coverage a shape is kept under: figures and polygons apart.
enum class ShapeKey : int64_t { Figure = 1, Polygons = 2 };

// The pixels whose centres the figure `spec` over `b` covers, over `box`, drawn relative to the box.
const std::vector<uint8_t>& figureCoverage(const IRect& box, const IRect& b, const FigureSpec& spec) {
  // Positions are taken relative to the box, so the same figure moved together with its box gives
  // the same key. A box at 100 with a figure at 98 gives left = -2.
  const IRect figure{b.left - box.left, b.top - box.top, b.right - box.left, b.bottom - box.top};
  const int width = std::max(0, box.width()), height = std::max(0, box.height());
  // The key has to hold every value that the drawing below depends on. A new FigureSpec field that
  // changes the path must be added here too, or different shapes would share one coverage.
  const std::vector<int64_t> key{static_cast<int64_t>(ShapeKey::Figure), static_cast<int64_t>(spec.figure),
                                 keyBits(spec.cornerW), keyBits(spec.cornerH), keyBits(spec.startAngle),
                                 keyBits(spec.endAngle), figure.left, figure.top, figure.right, figure.bottom,
                                 width, height};
  return keptCoverage(key, IRect{0, 0, width, height}, [&](cairo_t* cr) {
    figurePath(cr, figure, spec);
    cairo_fill(cr);
  });
}

// Marks the cells of the mask that the figure `spec` over `b` covers with `value`; or, subtracting,
// clears the covered cells that hold it.
void cover(Mask& mask, const IRect& b, const FigureSpec& spec, uint8_t value, bool subtract) {
  // The coverage is taken over the mask's own box, so index i means the same pixel in both arrays.
  const std::vector<uint8_t>& covered = figureCoverage(mask.box, b, spec);
  // Written as selects over plain pointers, so that the loops run many cells at a time.
  uint8_t* cells = mask.cells.data();
  const uint8_t* in = covered.data();
  const size_t count = covered.size();
  if (!subtract) {
    for (size_t i = 0; i < count; ++i) cells[i] = in[i] ? value : cells[i];
  } else {
    // A covered cell that holds some other value is left alone; just cells equal to `value` go
    // back to 0.
    for (size_t i = 0; i < count; ++i) cells[i] = in[i] && cells[i] == value ? 0 : cells[i];
  }
}

// Cover for the figure `spec` over `b`: an upright rectangle on whole pixels covers exactly the
// pixels inside it, so it is marked without drawing a path.
void coverFigure(Mask& mask, const IRect& b, const FigureSpec& spec, uint8_t value) {
  // A RoundRect without corners counts as square, matching figurePath, which draws a plain
  // rectangle for it.
  bool square = spec.figure == Figure::Rect ||
                (spec.figure == Figure::RoundRect && (spec.cornerW <= 0 || spec.cornerH <= 0));
  if (!square) {
    cover(mask, b, spec, value, false);
    return;
  }
  // The cut to the mask's box must come before the row arithmetic below, which would otherwise
  // write outside the cells.
  IRect part = intersect(b, mask.box);
  if (part.Empty()) return;
  for (int y = part.top; y < part.bottom; ++y) {
    // Cells are stored row by row from the box's top left: for a mask box with top 20 and width
    // 50, row 22 starts at cell 100.
    uint8_t* row = &mask.cells[static_cast<size_t>(y - mask.box.top) * mask.box.width()];
    std::fill(row + (part.left - mask.box.left), row + (part.right - mask.box.left), value);
  }
}

// The result is not clamped. Left 0 and right 4 with d = 3 give 3 and 1, an inverted box, and the
// users of the result rely on their Empty tests to draw nothing for it.
IRect inset(const IRect& r, int d) { return IRect{r.left + d, r.top + d, r.right - d, r.bottom - d}; }

// Answers 0 for a missing or PS_NULL pen, and callers take 0 as "no outline". Any other pen is at
// least one device pixel wide, even if the mapping shrinks it to nothing.
int penWidth(DcObject& dc, const PenObject* pen) {
  if (!pen || pen->log.lopnStyle == PS_NULL) return 0;
  return std::max(1, lengthToDevice(dc.s, pen->log.lopnWidth.x));
}

// The straight sides of a pie (two radii) or chord (the chord line), w device pixels wide, centred on
// the line through the pen ring's centre, marked 1 in the mask.
void strokeStraightSides(Mask& mask, const IRect& outer, int w, const FigureSpec& spec) {
  double cx = (outer.left + outer.right) / 2.0, cy = (outer.top + outer.bottom) / 2.0;
  // The end points lie half a pen width inside the outer box, in the middle of the ring: a box 20
  // wide with w = 4 gives rx = 8. The clamp keeps a pen wider than the box from turning the radius
  // negative.
  double rx = std::max(0.0, outer.width() / 2.0 - w / 2.0), ry = std::max(0.0, outer.height() / 2.0 - w / 2.0);
  // Ends on pixel centres, as the pen's own pixels lie.
  auto snap = [](double v) { return std::floor(v) + 0.5; };
  // The angles come from rayAngle, which measures them on the unit circle, so each axis is scaled
  // by its own radius to get back to the ellipse. snap then moves 7.3 to 7.5, for example.
  double x1 = snap(cx + rx * std::cos(spec.startAngle)), y1 = snap(cy + ry * std::sin(spec.startAngle));
  double x2 = snap(cx + rx * std::cos(spec.endAngle)), y2 = snap(cy + ry * std::sin(spec.endAngle));
  std::vector<uint8_t> covered = coverage(mask.box, [&](cairo_t* cr) {
    cairo_move_to(cr, x1, y1);
    // A pie goes from one end through the centre to the other; a chord goes straight across.
    if (spec.figure == Figure::Pie) cairo_line_to(cr, snap(cx), snap(cy));
    cairo_line_to(cr, x2, y2);
    cairo_set_line_width(cr, w);
    // A square cap adds half a pixel at each end, so a one-pixel line covers its end pixels fully.
    // Wider pens get round ends and joins.
    cairo_set_line_cap(cr, w == 1 ? CAIRO_LINE_CAP_SQUARE : CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, w == 1 ? CAIRO_LINE_JOIN_MITER : CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
  });
  for (size_t i = 0; i < covered.size(); ++i)
    if (covered[i]) mask.cells[i] = 1;
}

// Mask cells hold 1 for the pen, 2 for the brush and 0 for untouched pixels. All the closed
// figures and Arc end here, with the box already in device units.
void paintFigure(HDC hdc, DcObject& dc, const IRect& box, const FigureSpec& spec) {
  auto* pen = Find<PenObject>(dc.s.pen, Kind::Pen);
  int w = penWidth(dc, pen);
  bool arcOnly = spec.figure == Figure::Arc;
  Fill brush = arcOnly ? Fill{} : brushFill(dc, dc.s.brush);
  Fill penFill = fillOfPen(dc);
  // Masks cover only what can be seen: a figure far larger than the device costs nothing more.
  IRect visible = deviceClip(dc).Box();
  if (w == 0) {
    // Neither pen nor brush leaves nothing to draw. This branch also returns before the pen is
    // dereferenced below, since a null pen has width 0.
    if (brush.none) return;
    IRect inner{box.left, box.top, box.right - 1, box.bottom - 1};
    Mask mask;
    mask.Reset(intersect(inner, visible));
    coverFigure(mask, inner, spec, 2);
    paintMask(dc, mask, Fill{}, brush, dc.s.rop2);
    return;
  }
  IRect outer = box;
  // Centres the pen on the border pixel, with the odd pixel going to the left and top. For a box
  // from 10 to 20 and w = 4, outer runs from 8 to 21 and inner from 12 to 17, so the sides are
  // pixels 8 to 11 and 17 to 20.
  if (pen->log.lopnStyle != PS_INSIDEFRAME && w > 1) outer = IRect{box.left - w / 2, box.top - w / 2,
                                                                     box.right + (w - 1) / 2, box.bottom + (w - 1) / 2};
  IRect inner = inset(outer, w);
  Mask mask;
  mask.Reset(intersect(outer, visible));
  bool curved = spec.figure == Figure::Arc || spec.figure == Figure::Pie || spec.figure == Figure::Chord;
  // The order matters: the whole outer figure is marked 1, then the inner one overwrites its part
  // with 2, and what remains 1 is the outline.
  if (!arcOnly) {
    coverFigure(mask, outer, spec, 1);
    coverFigure(mask, inner, spec, 2);
  }
  if (curved) {
    // The pen follows the arc: the ring of the ellipse within the wedge of the arc. Pie adds both
    // radii and Chord the chord line, stroked on the pen's centre line.
    FigureSpec wedge = spec;
    // A chord's curved edge spans the same angles as the pie wedge, so the wedge serves all three
    // arc figures.
    wedge.figure = Figure::Pie;
    FigureSpec whole;
    whole.figure = Figure::Ellipse;
    Mask ring;
    // The ring needs a mask of its own, because marking the wedge in the main mask would overwrite
    // the interior's 2s.
    ring.Reset(mask.box);
    cover(ring, outer, wedge, 1, false);
    // Taking the whole inner ellipse away leaves just the curved band of the wedge. The straight
    // sides have to be stroked after this step, or it would clear them too.
    cover(ring, inner, whole, 1, true);
    if (!arcOnly) strokeStraightSides(ring, outer, w, spec);
    for (size_t i = 0; i < ring.cells.size(); ++i)
      if (ring.cells[i]) mask.cells[i] = 1;
  }
  // Pen and brush go out in one call and a cell holds a single value, so a pixel is not combined
  // twice with the device, which would show with operations such as R2_XORPEN.
  paintMask(dc, mask, penFill, brush, dc.s.rop2);
  (void)hdc;
}

// Angle on the ellipse of a radial point (the ray from the centre through it).
double rayAngle(const IRect& box, int x, int y) {
  double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
  // Keeps a flat box from dividing by zero below.
  double rx = std::max(1.0, box.width() / 2.0), ry = std::max(1.0, box.height() / 2.0);
  // Dividing by the radii turns the ellipse into a unit circle. For a box of 200 by 100 the corner
  // point (200, 100) gives 45 degrees, although the ray is flatter on the device.
  return std::atan2((y - cy) / ry, (x - cx) / rx);
}

// Common body of Arc, Pie and Chord. Device coordinates are worked out before the angles, because
// rayAngle needs the box and both points in the same units.
BOOL arcFigure(HDC hdc, Figure figure, WORD function, int l, int t, int r, int b, int x3, int y3, int x4,
               int y4) {
  DcObject* dc = findDc(hdc);
  if (!dc) return FALSE;
  if (isRecording(hdc)) {
    // Metafile parameters are stored last argument first, here and in the other record calls.
    record(hdc, function, {y4, x4, y3, x3, b, r, t, l});
    return TRUE;
  }
  IRect box = rectToDevice(dc->s, l, t, r, b);
  int dx3, dy3, dx4, dy4;
  toDevice(dc->s, x3, y3, dx3, dy3);
  toDevice(dc->s, x4, y4, dx4, dy4);
  FigureSpec spec;
  spec.figure = figure;
  spec.startAngle = rayAngle(box, dx3, dy3);
  spec.endAngle = rayAngle(box, dx4, dy4);
  // Makes the decreasing sweep explicit: start 0 and end pi/2 become 0 and -3pi/2, which runs
  // counter-clockwise on a y-down device. Equal angles become a whole turn at this step.
  if (spec.endAngle >= spec.startAngle) spec.endAngle -= 2 * M_PI;
  // In a y-up mapping the screen direction of "counter-clockwise" flips.
  if (scaleX(dc->s) * scaleY(dc->s) < 0) {
    // Swapping selects the other part of the ellipse: 0 to -3pi/2 turns into -3pi/2 to -2pi, a
    // quarter turn in place of three quarters. The end must be lowered again, since the swap
    // leaves it above the start.
    std::swap(spec.startAngle, spec.endAngle);
    if (spec.endAngle >= spec.startAngle) spec.endAngle -= 2 * M_PI;
  }
  paintFigure(hdc, *dc, box, spec);
  return TRUE;
}

// Draws the line as a cairo stroke around pixel centres. It reads pts[0] without a test, so the
// caller must pass at least one point; strokePolyline makes sure of two.
void strokeWide(DcObject& dc, const std::vector<Point>& pts, int w, bool closed) {
  IRect box{pts[0][0], pts[0][1], pts[0][0] + 1, pts[0][1] + 1};
  // The box grows by the full pen width around every point, leaving room for the half width by
  // which the stroke reaches past its centre line.
  for (auto& p : pts) box = Union(box, IRect{p[0] - w, p[1] - w, p[0] + w + 1, p[1] + w + 1});
  paintPath(
      dc, box,
      [&](cairo_t* cr) {
        cairo_move_to(cr, pts[0][0] + 0.5, pts[0][1] + 0.5);
        for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i][0] + 0.5, pts[i][1] + 0.5);
        if (closed) cairo_close_path(cr);
      },
      false, w, fillOfPen(dc), dc.s.rop2);
}

// Picks the drawing method by pen width: nothing for 0, paintThinPolyline for one pixel, a stroked
// path above that. The points are taken by value because closing a thin line appends to them.
void strokePolyline(DcObject& dc, std::vector<Point> pts, bool closed) {
  if (pts.size() < 2) return;
  auto* pen = Find<PenObject>(dc.s.pen, Kind::Pen);
  int w = penWidth(dc, pen);
  if (w == 0) return;
  if (w == 1) {
    // The thin line is closed by repeating its first point, so a triangle is drawn from four
    // points.
    if (closed) pts.push_back(pts.front());
    paintThinPolyline(dc, pts, true);
  } else {
    strokeWide(dc, pts, w, closed);
  }
}

// A negative count gives an empty list, and the result otherwise keeps the order of the input.
std::vector<Point> toDevicePoints(DcObject& dc, const POINT* points, int count) {
  std::vector<Point> out(static_cast<size_t>(std::max(0, count)));
  for (int i = 0; i < count; ++i) toDevice(dc.s, points[i].x, points[i].y, out[i][0], out[i][1]);
  return out;
}

// Stores the count and then x, y pairs in logical units, cut to the 16 bits that a metafile word
// holds.
void recordPoints(HDC hdc, WORD function, const POINT* points, int count) {
  std::vector<uint16_t> words;
  words.push_back(static_cast<uint16_t>(count));
  for (int i = 0; i < count; ++i) {
    words.push_back(static_cast<uint16_t>(points[i].x));
    words.push_back(static_cast<uint16_t>(points[i].y));
  }
  recordWords(hdc, function, words);
}

// Fills all polygons as one shape first and strokes their outlines afterwards, so that the pen
// lies over the brush.
void fillPolygons(DcObject& dc, const std::vector<std::vector<Point>>& polys) {
  Fill brush = brushFill(dc, dc.s.brush);
  if (!brush.none) {
    // Grown from the points alone. Every point counts as one whole pixel, so even a horizontal or
    // vertical line has a box with some area.
    IRect box;
    for (auto& poly : polys)
      for (auto& p : poly) box = Union(box, IRect{p[0], p[1], p[0] + 1, p[1] + 1});
    // The rule works across polygons because they share one path: under ALTERNATE a square inside
    // another becomes a hole.
    const bool evenOdd = dc.s.polyFillMode == ALTERNATE;
    // Points are stored relative to the box, so a moved shape has the same key. The size in front
    // of each polygon's points keeps, say, 3 + 4 points apart from 4 + 3.
    std::vector<int64_t> key{static_cast<int64_t>(ShapeKey::Polygons), evenOdd, box.width(), box.height()};
    for (auto& poly : polys) {
      key.push_back(static_cast<int64_t>(poly.size()));
      for (auto& p : poly) key.insert(key.end(), {p[0] - box.left, p[1] - box.top});
    }
    paintPath(
        dc, box,
        [&](cairo_t* cr) {
          for (auto& poly : polys) {
            if (poly.empty()) continue;
            // Vertices lie on pixel corners, without the half pixel that strokeWide adds, so a
            // square from 0 to 10 covers ten pixels a side.
            cairo_move_to(cr, poly[0][0], poly[0][1]);
            for (size_t i = 1; i < poly.size(); ++i) cairo_line_to(cr, poly[i][0], poly[i][1]);
            cairo_close_path(cr);
          }
        },
        evenOdd, 0, brush, dc.s.rop2, &key);
  }
  for (auto& poly : polys) strokePolyline(dc, poly, true);
}

// A frame of `thick` device pixels inside r, painted with a fill.
void frameDevice(DcObject& dc, const IRect& r, int thickX, int thickY, const Fill& fill, int rop2) {
  if (r.Empty()) return;
  // A frame thicker than the rectangle is cut to its size, so the bars stay inside r.
  thickX = std::min(thickX, r.width());
  thickY = std::min(thickY, r.height());
  paintRect(dc, IRect{r.left, r.top, r.right, r.top + thickY}, fill, rop2);
  paintRect(dc, IRect{r.left, r.bottom - thickY, r.right, r.bottom}, fill, rop2);
  // The side bars start below the top bar and end above the bottom one, so they do not paint the
  // corners again. A rectangle 6 high with thickness 1 has sides 4 high.
  paintRect(dc, IRect{r.left, r.top + thickY, r.left + thickX, r.bottom - thickY}, fill, rop2);
  paintRect(dc, IRect{r.right - thickX, r.top + thickY, r.right, r.bottom - thickY}, fill, rop2);
}

IRect logicalRect(DcObject& dc, LPCRECT rect) {
  return rectToDevice(dc.s, rect->left, rect->top, rect->right, rect->bottom);
}

// Records FillRect-like calls as a PatBlt with the brush selected for the occasion.
void recordBrushBlt(HDC hdc, HBRUSH brush, LPCRECT rc, DWORD rop) {
  DcObject* dc = findDc(hdc);
  // Remembered so that the drawing recorded after this call finds the previous brush selected
  // again.
  HBRUSH old = dc ? dc->s.brush : 0;
  // InvertRect passes 0, because DSTINVERT takes no pattern; the selected brush then stays as it
  // is.
  if (brush) recordSelect(hdc, brush);
  record(hdc, META_PATBLT, {LOWORD(rop), HIWORD(rop), rc->bottom - rc->top, rc->right - rc->left, rc->top,
                            rc->left});
  if (brush && old) recordSelect(hdc, old);
}

Rgn regionToDevice(DcObject& dc, const Rgn& g) {
  // With nothing to shift or scale the region is returned unchanged, which saves rebuilding it
  // rectangle by rectangle.
  if (dc.s.mapMode == MM_TEXT && dc.s.windowOrgX == dc.s.viewportOrgX && dc.s.windowOrgY == dc.s.viewportOrgY &&
      dc.s.windowOrgX == 0 && dc.s.windowOrgY == 0)
    return g;
  Rgn out;
  // Rectangles are united one at a time because mapping and rounding may make neighbours overlap.
  for (const IRect& r : g.rects) out = combineRegions(out, Rgn::fromRect(rectToDevice(dc.s, r.left, r.top, r.right, r.bottom)), RGN_OR);
  return out;
}

}  // namespace
}  // namespace gdi

using namespace gdi;

PLT_API BOOL LineTo(HDC hdc, int x, int y) {
  DcObject* dc = findDc(hdc);
  if (!dc) return FALSE;
  if (isRecording(hdc)) {
    record(hdc, META_LINETO, {y, x});
    dc->s.curX = x;
    dc->s.curY = y;
    return TRUE;
  }
  // Both ends are converted on their own, and the start is read from the current position before
  // that moves.
  std::vector<Point> pts(2);
  toDevice(dc->s, dc->s.curX, dc->s.curY, pts[0][0], pts[0][1]);
  toDevice(dc->s, x, y, pts[1][0], pts[1][1]);
  // The position moves even when the pen draws nothing. It stays in logical units, so a later
  // change of mapping applies to it as well.
  dc->s.curX = static_cast<int16_t>(x);
  dc->s.curY = static_cast<int16_t>(y);
  strokePolyline(*dc, pts, false);
  return TRUE;
}

// Neither reads nor moves the current position, unlike LineTo. Fewer than two points is a failure,
// not an empty success.
PLT_API BOOL Polyline(HDC hdc, const POINT* points, int count) {
  DcObject* dc = findDc(hdc);
  if (!dc || !points || count < 2) return FALSE;
  if (isRecording(hdc)) {
    recordPoints(hdc, META_POLYLINE, points, count);
    return TRUE;
  }
  strokePolyline(*dc, toDevicePoints(*dc, points, count), false);
  return TRUE;
}

PLT_API BOOL Polygon(HDC hdc, const POINT* points, int count) {
  DcObject* dc = findDc(hdc);
  if (!dc || !points || count < 2) return FALSE;
  if (isRecording(hdc)) {
    recordPoints(hdc, META_POLYGON, points, count);
    return TRUE;
  }
  fillPolygons(*dc, {toDevicePoints(*dc, points, count)});
  return TRUE;
}

PLT_API BOOL PolyPolygon(HDC hdc, const POINT* points, const int* counts, int polygons) {
  DcObject* dc = findDc(hdc);
  if (!dc || !points || !counts || polygons < 1) return FALSE;
  if (isRecording(hdc)) {
    // The record holds the number of polygons, then all the counts, then all the points in one
    // sequence.
    std::vector<uint16_t> words{static_cast<uint16_t>(polygons)};
    int total = 0;
    for (int i = 0; i < polygons; ++i) {
      words.push_back(static_cast<uint16_t>(counts[i]));
      total += counts[i];
    }
    for (int i = 0; i < total; ++i) {
      words.push_back(static_cast<uint16_t>(points[i].x));
      words.push_back(static_cast<uint16_t>(points[i].y));
    }
    recordWords(hdc, META_POLYPOLYGON, words);
    return TRUE;
  }
  std::vector<std::vector<Point>> polys;
  const POINT* p = points;
  for (int i = 0; i < polygons; ++i) {
    // A negative count fails the whole call before anything is painted, since filling starts after
    // this loop.
    if (counts[i] < 0) return FALSE;
    polys.push_back(toDevicePoints(*dc, p, counts[i]));
    p += counts[i];
  }
  fillPolygons(*dc, polys);
  return TRUE;
}

PLT_API BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  DcObject* dc = findDc(hdc);
  if (!dc) return FALSE;
  if (isRecording(hdc)) {
    record(hdc, META_RECTANGLE, {bottom, right, top, left});
    return TRUE;
  }
  paintFigure(hdc, *dc, rectToDevice(dc->s, left, top, right, bottom), FigureSpec{});
  return TRUE;
}

PLT_API BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int ellipseW, int ellipseH) {
  DcObject* dc = findDc(hdc);
  if (!dc) return FALSE;
  if (isRecording(hdc)) {
    record(hdc, META_ROUNDRECT, {ellipseH, ellipseW, bottom, right, top, left});
    return TRUE;
  }
  FigureSpec spec;
  spec.figure = Figure::RoundRect;
  // A mirrored axis has a negative scale. Without fabs the corner size would be negative too, and
  // the figure would be drawn with square corners.
  spec.cornerW = std::fabs(ellipseW * scaleX(dc->s));
  spec.cornerH = std::fabs(ellipseH * scaleY(dc->s));
  paintFigure(hdc, *dc, rectToDevice(dc->s, left, top, right, bottom), spec);
  return TRUE;
}

PLT_API BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
  DcObject* dc = findDc(hdc);
  if (!dc) return FALSE;
  if (isRecording(hdc)) {
    record(hdc, META_ELLIPSE, {bottom, right, top, left});
    return TRUE;
  }
  FigureSpec spec;
  spec.figure = Figure::Ellipse;
  paintFigure(hdc, *dc, rectToDevice(dc->s, left, top, right, bottom), spec);
  return TRUE;
}

PLT_API BOOL Arc(HDC hdc, int l, int t, int r, int b, int x3, int y3, int x4, int y4) {
  return arcFigure(hdc, Figure::Arc, META_ARC, l, t, r, b, x3, y3, x4, y4);
}
PLT_API BOOL Pie(HDC hdc, int l, int t, int r, int b, int x3, int y3, int x4, int y4) {
  return arcFigure(hdc, Figure::Pie, META_PIE, l, t, r, b, x3, y3, x4, y4);
}
PLT_API BOOL Chord(HDC hdc, int l, int t, int r, int b, int x3, int y3, int x4, int y4) {
  return arcFigure(hdc, Figure::Chord, META_CHORD, l, t, r, b, x3, y3, x4, y4);
}

PLT_API int FillRect(HDC hdc, LPCRECT rect, HBRUSH brush) {
  DcObject* dc = findDc(hdc);
  if (!dc || !rect) return FALSE;
  if (isRecording(hdc)) {
    recordBrushBlt(hdc, brush, rect, PATCOPY);
    return TRUE;
  }
  // An empty or inverted logical rectangle counts as success and paints nothing.
  if (rect->right <= rect->left || rect->bottom <= rect->top) return TRUE;
  paintRect(*dc, logicalRect(*dc, rect), brushFill(*dc, brush), R2_COPYPEN);
  return TRUE;
}

PLT_API int FrameRect(HDC hdc, LPCRECT rect, HBRUSH brush) {
  DcObject* dc = findDc(hdc);
  if (!dc || !rect) return FALSE;
  if (isRecording(hdc)) {
    RECT r = *rect;
    // A metafile gets the frame as four brush fills, each one logical unit thick. They overlap at
    // the corners, which does no harm as PATCOPY gives the same result twice.
    RECT sides[4] = {{r.left, r.top, r.right, static_cast<int16_t>(r.top + 1)},
                     {r.left, static_cast<int16_t>(r.bottom - 1), r.right, r.bottom},
                     {r.left, r.top, static_cast<int16_t>(r.left + 1), r.bottom},
                     {static_cast<int16_t>(r.right - 1), r.top, r.right, r.bottom}};
    for (const RECT& s : sides) recordBrushBlt(hdc, brush, &s, PATCOPY);
    return TRUE;
  }
  // Drawn directly, the frame is one device pixel thick whatever the mapping.
  frameDevice(*dc, logicalRect(*dc, rect), 1, 1, brushFill(*dc, brush), R2_COPYPEN);
  return TRUE;
}

PLT_API void InvertRect(HDC hdc, LPCRECT rect) {
  DcObject* dc = findDc(hdc);
  if (!dc || !rect) return;
  if (isRecording(hdc)) {
    recordBrushBlt(hdc, 0, rect, DSTINVERT);
    return;
  }
  // R2_NOT inverts the destination and ignores the fill, so the colour given here has no effect. A
  // second call with the same rectangle restores the pixels.
  paintRect(*dc, logicalRect(*dc, rect), solidFill(0), R2_NOT);
}

// Drawn by XOR, so the same call made again removes the frame. Nothing is added to a metafile.
PLT_API void DrawFocusRect(HDC hdc, LPCRECT rect) {
  DcObject* dc = findDc(hdc);
  if (!dc || !rect || isRecording(hdc)) return;
  IRect r = logicalRect(*dc, rect);
  if (r.Empty()) return;
  Mask mask;
  mask.Reset(r);
  // A dot is set where x + y is even, so the pattern runs on around the corners. With left 10 and
  // top 5 the first dot of the top edge is at x = 11.
  for (int x = r.left; x < r.right; ++x) {
    if (((x + r.top) & 1) == 0) mask.set(x, r.top, 1);
    if (((x + r.bottom - 1) & 1) == 0) mask.set(x, r.bottom - 1, 1);
  }
  // The top and bottom rows, corners included, are already done.
  for (int y = r.top + 1; y < r.bottom - 1; ++y) {
    if (((r.left + y) & 1) == 0) mask.set(r.left, y, 1);
    if (((r.right - 1 + y) & 1) == 0) mask.set(r.right - 1, y, 1);
  }
  paintMask(*dc, mask, solidFill(0xFFFFFF), Fill{}, R2_XORPEN);
}

namespace {

// `fill` is read only when usesBrush is false, so PaintRgn may pass null. With R2_NOT a pixel held
// by two rectangles would be inverted back, so this relies on the region's rectangles not
// overlapping.
BOOL paintRegion(HDC hdc, HRGN region, const Fill* fill, int rop2, bool usesBrush) {
  DcObject* dc = findDc(hdc);
  auto* r = Find<RegionObject>(region, Kind::Region);
  if (!dc || !r) return FALSE;
  Fill f = usesBrush ? brushFill(*dc, dc->s.brush) : *fill;
  for (const IRect& part : regionToDevice(*dc, r->rgn).rects) paintRect(*dc, part, f, rop2);
  return TRUE;
}

}  // namespace

PLT_API BOOL FillRgn(HDC hdc, HRGN region, HBRUSH brush) {
  DcObject* dc = findDc(hdc);
  if (!dc) return FALSE;
  if (isRecording(hdc)) {
    size_t r = recordObject(hdc, region), b = recordObject(hdc, brush);
    // SIZE_MAX means that an object could not be recorded; the fill call itself is then left out
    // and the caller sees a failure.
    if (r == SIZE_MAX || b == SIZE_MAX) return FALSE;
    record(hdc, META_FILLREGION, {static_cast<int>(r), static_cast<int>(b)});
    return TRUE;
  }
  Fill f = brushFill(*dc, brush);
  return paintRegion(hdc, region, &f, R2_COPYPEN, false);
}

namespace {

// Records a region call that names only the region; false when the region cannot be recorded.
BOOL recordRegionCall(HDC hdc, HRGN region, WORD function) {
  size_t r = recordObject(hdc, region);
  if (r == SIZE_MAX) return FALSE;
  record(hdc, function, {static_cast<int>(r)});
  return TRUE;
}

}  // namespace

PLT_API BOOL PaintRgn(HDC hdc, HRGN region) {
  if (isRecording(hdc)) return recordRegionCall(hdc, region, META_PAINTREGION);
  return paintRegion(hdc, region, nullptr, R2_COPYPEN, true);
}

PLT_API BOOL InvertRgn(HDC hdc, HRGN region) {
  if (isRecording(hdc)) return recordRegionCall(hdc, region, META_INVERTREGION);
  Fill f = solidFill(0);
  return paintRegion(hdc, region, &f, R2_NOT, false);
}

PLT_API BOOL FrameRgn(HDC hdc, HRGN region, HBRUSH brush, int width, int height) {
  DcObject* dc = findDc(hdc);
  auto* r = Find<RegionObject>(region, Kind::Region);
  if (!dc || !r) return FALSE;
  if (isRecording(hdc)) {
    size_t rs = recordObject(hdc, region), bs = recordObject(hdc, brush);
    if (rs == SIZE_MAX || bs == SIZE_MAX) return FALSE;
    record(hdc, META_FRAMEREGION, {static_cast<int>(rs), static_cast<int>(bs), height, width});
    return TRUE;
  }
  Rgn g = regionToDevice(*dc, r->rgn);
  // The frame: the region minus the region shrunk by width and height (every side).
  Rgn shrunk = g;
  // Intersecting with copies moved both ways keeps a pixel if the pixels `width` to its left and
  // right are in the region too. For 0 to 10 and width 2 the copies are -2 to 8 and 2 to 12, which
  // leaves 2 to 8, so the frame is 0 to 2 and 8 to 10.
  for (int dx : {-width, width}) {
    Rgn moved = g;
    moved.Offset(dx, 0);
    shrunk = combineRegions(shrunk, moved, RGN_AND);
  }
  for (int dy : {-height, height}) {
    Rgn moved = g;
    moved.Offset(0, dy);
    shrunk = combineRegions(shrunk, moved, RGN_AND);
  }
  Fill f = brushFill(*dc, brush);
  for (const IRect& part : combineRegions(g, shrunk, RGN_DIFF).rects) paintRect(*dc, part, f, R2_COPYPEN);
  return TRUE;
}

PLT_API COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
  DcObject* dc = findDc(hdc);
  if (!dc) return CLR_INVALID;
  if (isRecording(hdc)) {
    record(hdc, META_SETPIXEL, {LOWORD(color), HIWORD(color), y, x});
    return color;
  }
  int dx, dy;
  toDevice(dc->s, x, y, dx, dy);
  // A pixel outside the clip is not painted, and the answer tells the caller so.
  if (!deviceClip(*dc).contains(dx, dy)) return CLR_INVALID;
  uint32_t px = resolveColor(*dc, color);
  paintRect(*dc, IRect{dx, dy, dx + 1, dy + 1}, solidFill(px), R2_COPYPEN);
  // Answers the colour as resolved for this device, which may differ from the one asked for. A
  // recording DC echoes the request instead.
  return toColorRef(px);
}

PLT_API COLORREF GetPixel(HDC hdc, int x, int y) {
  DcObject* dc = findDc(hdc);
  if (!dc) return CLR_INVALID;
  int dx, dy;
  toDevice(dc->s, x, y, dx, dy);
  Target t;
  if (!acquireTarget(*dc, t)) return CLR_INVALID;
  // ox and oy lead from device to surface coordinates, in which both the clip and the pixel array
  // are addressed.
  int sx = dx + t.ox, sy = dy + t.oy;
  COLORREF c = CLR_INVALID;
  if (t.clip->contains(sx, sy)) c = toColorRef(t.px[static_cast<size_t>(sy) * t.stride + sx] & 0xFFFFFF);
  t.surface = nullptr;  // read only
  return c;
}

// Searches from the start point over the target's pixels, collects the hits in a mask, and paints
// them with the selected brush in one go.
PLT_API BOOL ExtFloodFill(HDC hdc, int x, int y, COLORREF color, UINT type) {
  DcObject* dc = findDc(hdc);
  if (!dc) return FALSE;
  if (isRecording(hdc)) {
    record(hdc, META_EXTFLOODFILL, {static_cast<int>(type), LOWORD(color), HIWORD(color), y, x});
    return TRUE;
  }
  int dx, dy;
  toDevice(dc->s, x, y, dx, dy);
  Target t;
  if (!acquireTarget(*dc, t)) return FALSE;
  int sx = dx + t.ox, sy = dy + t.oy;
  t.surface = nullptr;
  if (!t.clip->contains(sx, sy)) return FALSE;
  uint32_t target = resolveColor(*dc, color);
  IRect box = t.clip->Box();
  // With FLOODFILLSURFACE the area is whatever has the given colour; otherwise it is everything up
  // to that colour. The top byte of a pixel is masked off as it is not part of the colour.
  auto inside = [&](int px, int py) {
    uint32_t c = t.px[static_cast<size_t>(py) * t.stride + px] & 0xFFFFFF;
    return type == FLOODFILLSURFACE ? c == target : c != target;
  };
  // A start pixel that does not belong to the area makes the call fail.
  if (!inside(sx, sy)) return FALSE;
  Mask mask;
  // The search runs in surface coordinates, but paintMask expects device ones, so the offset is
  // taken off here and again at mask.set.
  mask.Reset(IRect{box.left - t.ox, box.top - t.oy, box.right - t.ox, box.bottom - t.oy});
  // An explicit stack, because recursion over a large area could exhaust the call stack.
  std::vector<std::array<int, 2>> stack{{sx, sy}};
  std::vector<uint8_t> seen(static_cast<size_t>(box.width()) * box.height(), 0);
  while (!stack.empty()) {
    auto [px, py] = stack.back();
    stack.pop_back();
    // Must come before the index is computed: neighbours are pushed unchecked and may lie outside
    // the box.
    if (!t.clip->contains(px, py)) continue;
    size_t i = static_cast<size_t>(py - box.top) * box.width() + (px - box.left);
    if (seen[i] || !inside(px, py)) continue;
    seen[i] = 1;
    mask.set(px - t.ox, py - t.oy, 1);
    // Only the four direct neighbours are followed, so the fill does not slip through a diagonal
    // line of border pixels.
    stack.push_back({px + 1, py});
    stack.push_back({px - 1, py});
    stack.push_back({px, py + 1});
    stack.push_back({px, py - 1});
  }
  // Painted after the search, since painting earlier would change the colours that `inside`
  // compares.
  paintMask(*dc, mask, brushFill(*dc, dc->s.brush), Fill{}, R2_COPYPEN);
  return TRUE;
}

PLT_API BOOL FloodFill(HDC hdc, int x, int y, COLORREF color) {
  if (isRecording(hdc)) {
    record(hdc, META_FLOODFILL, {LOWORD(color), HIWORD(color), y, x});
    return TRUE;
  }
  // Here the colour is the border at which the fill stops.
  return ExtFloodFill(hdc, x, y, color, FLOODFILLBORDER);
}
