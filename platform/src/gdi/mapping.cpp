// Mapping modes (logical to device coordinates) and the clip region of a DC.
#include <cmath>
#include <cstdlib>

#include "gdi_internal.h"

namespace gdi {

namespace {

// Halves go up on both sides of zero: 2.5 gives 3 and -2.5 gives -2. A plain cast would cut toward
// zero and make the pixel cells around the origin uneven.
int roundDiv(double v) { return static_cast<int>(std::floor(v + 0.5)); }

// Units per inch of the fixed mapping modes.
int unitsPerInch(int mode) {
  // The 0 for other modes is never divided by: SetMapMode asks only for the fixed modes, and for
  // MM_LOMETRIC when it sets up MM_ISOTROPIC.
  switch (mode) {
    case MM_LOMETRIC: return 254;
    case MM_HIMETRIC: return 2540;
    case MM_LOENGLISH: return 100;
    case MM_HIENGLISH: return 1000;
    case MM_TWIPS: return 1440;
    default: return 0;
  }
}

// MM_ISOTROPIC keeps one unit equally long on both axes: the larger viewport scale shrinks.
void adjustIsotropic(DcState& s) {
  // A zero extent leaves nothing to compare and would divide by zero below, so the extents stay as
  // they are.
  if (s.mapMode != MM_ISOTROPIC || !s.windowExtX || !s.windowExtY || !s.viewportExtX || !s.viewportExtY)
    return;
  // The scales are compared without sign, since a negative extent only flips the axis. For a
  // window of 100 x 100 and a viewport of 200 x -100, sx is 2 and sy is 1, so the viewport width
  // becomes 1 * 100 = 100 and the height stays -100.
  double sx = std::fabs(static_cast<double>(s.viewportExtX) / s.windowExtX);
  double sy = std::fabs(static_cast<double>(s.viewportExtY) / s.windowExtY);
  if (sx > sy) {
    int v = roundDiv(sy * std::abs(s.windowExtX));
    // The shrunken extent takes back the sign it had, so a flipped axis stays flipped.
    s.viewportExtX = s.viewportExtX < 0 ? -v : v;
  } else if (sy > sx) {
    int v = roundDiv(sx * std::abs(s.windowExtY));
    s.viewportExtY = s.viewportExtY < 0 ? -v : v;
  }
}

}  // namespace

// Device units per logical unit, with sign: negative where the axis runs the other way, as y does
// in the fixed metric and English modes. A zero window extent counts as scale 1.
double scaleX(const DcState& s) {
  return s.windowExtX ? static_cast<double>(s.viewportExtX) / s.windowExtX : 1.0;
}
double scaleY(const DcState& s) {
  return s.windowExtY ? static_cast<double>(s.viewportExtY) / s.windowExtY : 1.0;
}

// Moves the point to the window origin, scales, rounds, then adds the viewport origin. With
// MM_LOMETRIC at 96 pixels per inch and both origins 0, (127, 127) becomes (48, -48), as 127 * 96
// / 254 = 48.
void toDevice(const DcState& s, int x, int y, int& dx, int& dy) {
  dx = roundDiv((x - s.windowOrgX) * scaleX(s)) + s.viewportOrgX;
  dy = roundDiv((y - s.windowOrgY) * scaleY(s)) + s.viewportOrgY;
}

// The inverse of toDevice, except for what rounding loses: at 96 / 254, logical 1 becomes device
// 0, which comes back as 0.
void toLogical(const DcState& s, int x, int y, int& lx, int& ly) {
  double sx = scaleX(s), sy = scaleY(s);
  // A viewport extent can round down to 0 in adjustIsotropic; dividing by 1 then keeps the result
  // finite.
  lx = roundDiv((x - s.viewportOrgX) / (sx ? sx : 1.0)) + s.windowOrgX;
  ly = roundDiv((y - s.viewportOrgY) / (sy ? sy : 1.0)) + s.windowOrgY;
}

// Measures with the horizontal scale and drops the sign, so the result is never negative, even for
// a negative length or a flipped axis.
int lengthToDevice(const DcState& s, int length) {
  return roundDiv(std::fabs(length * scaleX(s)));
}

// A negative scale swaps the order of the corners: under MM_LOMETRIC at 96 pixels per inch, top 0
// and bottom 254 become 0 and -96. They are therefore put in order again before anyone tests or
// combines the rectangle.
IRect rectToDevice(const DcState& s, int l, int t, int r, int b) {
  int x1, y1, x2, y2;
  toDevice(s, l, t, x1, y1);
  toDevice(s, r, b, x2, y2);
  return normalized(x1, y1, x2, y2);
}

// The area drawing may touch, in the DC's device coordinates: its surface cut by the selected clip
// region. The result is kept in the DC and made again only when something it was made from
// differs. The reference points into the DC, so a later call for the same DC may change what it
// shows.
const Rgn& deviceClip(DcObject& dc) {
  KeptDeviceClip& kept = dc.deviceClip;
  int width = 0, height = 0;
  if (dc.type == DcType::Memory) {
    // A memory DC is bounded by its bitmap, or by a single pixel when no bitmap is found.
    BitmapObject* bm = findBitmap(dc.s.bitmap);
    width = bm ? bm->width : 1;
    height = bm ? bm->height : 1;
  } else if (dc.type == DcType::Printer || dc.type == DcType::Info) {
    width = dc.horzRes ? dc.horzRes : 1024;
    height = dc.vertRes ? dc.vertRes : 768;
  }
  const bool display = dc.type == DcType::Display;
  // Each input of the region must be compared here and stored below; a new one left out of either
  // place would let an outdated region be returned. The clip counts only while hasClip is set, and
  // the origin and visible region only for a display DC.
  if (kept.valid && kept.width == width && kept.height == height && kept.bitmap == dc.s.bitmap &&
      kept.hasClip == dc.s.hasClip && (!dc.s.hasClip || kept.clip == dc.s.clip.rects) &&
      (!display || (kept.originX == dc.originX && kept.originY == dc.originY && kept.visible == dc.visible.rects)))
    return kept.region;
  Rgn area;
  switch (dc.type) {
    case DcType::Display:
      area = dc.visible;
      // The visible region is held in the coordinates the DC's origin is given in. Shifting a copy
      // by the negative origin makes it relative to the DC: with origin (10, 20), a part starting
      // at (10, 20) starts at (0, 0).
      area.Offset(-dc.originX, -dc.originY);
      break;
    case DcType::Memory:
    case DcType::Printer:
    case DcType::Info:
      area = Rgn::fromRect(IRect{0, 0, width, height});
      break;
    case DcType::Metafile:
      // A metafile has no surface, so the whole 16-bit coordinate range counts as its area.
      area = Rgn::fromRect(IRect{-32768, -32768, 32768, 32768});
      break;
  }
  kept.region = dc.s.hasClip ? combineRegions(area, dc.s.clip, RGN_AND) : std::move(area);
  kept.valid = true;
  kept.width = width;
  kept.height = height;
  kept.bitmap = dc.s.bitmap;
  kept.hasClip = dc.s.hasClip;
  // Without a clip the old copy may stay, because the comparison above looks at hasClip first.
  if (dc.s.hasClip) kept.clip = dc.s.clip.rects;
  kept.originX = dc.originX;
  kept.originY = dc.originY;
  if (display) kept.visible = dc.visible.rects;
  return kept.region;
}

}  // namespace gdi

using namespace gdi;

namespace {

// x goes in the low word and y in the high word, each cut to 16 bits: (-1, 2) packs to 0x0002FFFF.
DWORD pack(int x, int y) { return MAKELONG(static_cast<int16_t>(x), static_cast<int16_t>(y)); }

// Changes a pair of mapping values; ext says the pair is an extent (ignored outside
// MM_ISOTROPIC / MM_ANISOTROPIC, and never 0).
DWORD setPair(HDC hdc, int DcState::*fx, int DcState::*fy, int x, int y, bool ext, WORD function) {
  // Returns the former pair. A 0 can mean an unknown DC, a refused zero extent or a former pair of
  // (0, 0), so callers can't tell these apart.
  DcObject* dc = findDc(hdc);
  if (!dc) return 0;
  DWORD old = pack(dc->s.*fx, dc->s.*fy);
  // Recording comes before the mode and zero checks, so a call that changes nothing here is still
  // written. Metafile records hold the arguments last one first, hence y before x.
  if (isRecording(hdc)) record(hdc, function, {y, x});
  if (ext) {
    if (dc->s.mapMode != MM_ISOTROPIC && dc->s.mapMode != MM_ANISOTROPIC) return old;
    if (x == 0 || y == 0) return 0;
  }
  // Values are kept to 16 bits, so 40000 is stored as -25536.
  dc->s.*fx = static_cast<int16_t>(x);
  dc->s.*fy = static_cast<int16_t>(y);
  // Changing either extent in MM_ISOTROPIC can shrink the viewport, so a viewport set before the
  // window may not keep its size.
  if (ext) adjustIsotropic(dc->s);
  return old;
}

DWORD getPair(HDC hdc, int DcState::*fx, int DcState::*fy) {
  DcObject* dc = findDc(hdc);
  return dc ? pack(dc->s.*fx, dc->s.*fy) : 0;
}

// Multiplies each extent by its fraction, for the window or the viewport pair alike. Outside the
// two scalable modes, or with a zero denominator, the extents stay and the current pair is
// returned.
DWORD scalePair(HDC hdc, int DcState::*fx, int DcState::*fy, int xNum, int xDenom, int yNum, int yDenom,
                WORD function) {
  DcObject* dc = findDc(hdc);
  if (!dc) return 0;
  DWORD old = pack(dc->s.*fx, dc->s.*fy);
  if (isRecording(hdc)) record(hdc, function, {yDenom, yNum, xDenom, xNum});
  if (dc->s.mapMode != MM_ISOTROPIC && dc->s.mapMode != MM_ANISOTROPIC) return old;
  if (!xDenom || !yDenom) return old;
  // Multiplying first keeps precision: 100 * 2 / 3 gives 66, while 2 / 3 alone would be 0. The
  // division cuts toward zero.
  int x = dc->s.*fx * xNum / xDenom, y = dc->s.*fy * yNum / yDenom;
  // If either result is 0, neither axis changes: extents (5, 100) scaled by 1/10 would give (0,
  // 10) and stay (5, 100).
  if (x && y) {
    dc->s.*fx = x;
    dc->s.*fy = y;
    adjustIsotropic(dc->s);
  }
  return old;
}

}  // namespace

PLT_API int SetMapMode(HDC hdc, int mode) {
  DcObject* dc = findDc(hdc);
  // The range check relies on the mode constants being consecutive from MM_TEXT to MM_ANISOTROPIC.
  // A refused mode is not recorded.
  if (!dc || mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
  int old = dc->s.mapMode;
  if (isRecording(hdc)) record(hdc, META_SETMAPMODE, {mode});
  DcState& s = dc->s;
  // Only the mode and extents change; the origins carry over. MM_ANISOTROPIC also keeps the
  // extents of the mode before it, as a starting point for the caller.
  s.mapMode = mode;
  if (mode == MM_TEXT) {
    s.windowExtX = s.windowExtY = s.viewportExtX = s.viewportExtY = 1;
  } else if (mode == MM_ISOTROPIC) {
    s.windowExtX = s.windowExtY = unitsPerInch(MM_LOMETRIC);
    s.viewportExtX = dc->logPixelsX;
    s.viewportExtY = -dc->logPixelsY;
  } else if (mode != MM_ANISOTROPIC) {
    s.windowExtX = s.windowExtY = unitsPerInch(mode);
    s.viewportExtX = dc->logPixelsX;
    // One inch of logical units is mapped to one inch of pixels; the minus sign makes y grow
    // upward.
    s.viewportExtY = -dc->logPixelsY;
  }
  return old;
}

PLT_API int GetMapMode(HDC hdc) {
  DcObject* dc = findDc(hdc);
  return dc ? dc->s.mapMode : 0;
}

PLT_API DWORD SetWindowOrg(HDC hdc, int x, int y) {
  return setPair(hdc, &DcState::windowOrgX, &DcState::windowOrgY, x, y, false, META_SETWINDOWORG);
}
PLT_API DWORD GetWindowOrg(HDC hdc) { return getPair(hdc, &DcState::windowOrgX, &DcState::windowOrgY); }
PLT_API DWORD SetWindowExt(HDC hdc, int x, int y) {
  return setPair(hdc, &DcState::windowExtX, &DcState::windowExtY, x, y, true, META_SETWINDOWEXT);
}
PLT_API DWORD GetWindowExt(HDC hdc) { return getPair(hdc, &DcState::windowExtX, &DcState::windowExtY); }
PLT_API DWORD SetViewportOrg(HDC hdc, int x, int y) {
  return setPair(hdc, &DcState::viewportOrgX, &DcState::viewportOrgY, x, y, false, META_SETVIEWPORTORG);
}
PLT_API DWORD GetViewportOrg(HDC hdc) {
  return getPair(hdc, &DcState::viewportOrgX, &DcState::viewportOrgY);
}
PLT_API DWORD SetViewportExt(HDC hdc, int x, int y) {
  return setPair(hdc, &DcState::viewportExtX, &DcState::viewportExtY, x, y, true, META_SETVIEWPORTEXT);
}
PLT_API DWORD GetViewportExt(HDC hdc) {
  return getPair(hdc, &DcState::viewportExtX, &DcState::viewportExtY);
}

// The offset is in logical units, and the sum wraps to 16 bits like a value set directly.
PLT_API DWORD OffsetWindowOrg(HDC hdc, int dx, int dy) {
  DcObject* dc = findDc(hdc);
  if (!dc) return 0;
  DWORD old = pack(dc->s.windowOrgX, dc->s.windowOrgY);
  if (isRecording(hdc)) record(hdc, META_OFFSETWINDOWORG, {dy, dx});
  dc->s.windowOrgX = static_cast<int16_t>(dc->s.windowOrgX + dx);
  dc->s.windowOrgY = static_cast<int16_t>(dc->s.windowOrgY + dy);
  return old;
}

// Here the offset is in device units, so the scale plays no part.
PLT_API DWORD OffsetViewportOrg(HDC hdc, int dx, int dy) {
  DcObject* dc = findDc(hdc);
  if (!dc) return 0;
  DWORD old = pack(dc->s.viewportOrgX, dc->s.viewportOrgY);
  if (isRecording(hdc)) record(hdc, META_OFFSETVIEWPORTORG, {dy, dx});
  dc->s.viewportOrgX = static_cast<int16_t>(dc->s.viewportOrgX + dx);
  dc->s.viewportOrgY = static_cast<int16_t>(dc->s.viewportOrgY + dy);
  return old;
}

PLT_API DWORD ScaleWindowExt(HDC hdc, int xNum, int xDenom, int yNum, int yDenom) {
  return scalePair(hdc, &DcState::windowExtX, &DcState::windowExtY, xNum, xDenom, yNum, yDenom,
                   META_SCALEWINDOWEXT);
}

PLT_API DWORD ScaleViewportExt(HDC hdc, int xNum, int xDenom, int yNum, int yDenom) {
  return scalePair(hdc, &DcState::viewportExtX, &DcState::viewportExtY, xNum, xDenom, yNum, yDenom,
                   META_SCALEVIEWPORTEXT);
}

// Converts the points in place, each cut to 16 bits. A null array is accepted only when there is
// nothing to convert.
PLT_API BOOL LPtoDP(HDC hdc, LPPOINT points, int count) {
  DcObject* dc = findDc(hdc);
  if (!dc || (!points && count > 0)) return FALSE;
  for (int i = 0; i < count; ++i) {
    int x, y;
    toDevice(dc->s, points[i].x, points[i].y, x, y);
    points[i] = POINT{static_cast<int16_t>(x), static_cast<int16_t>(y)};
  }
  return TRUE;
}

PLT_API BOOL DPtoLP(HDC hdc, LPPOINT points, int count) {
  DcObject* dc = findDc(hdc);
  if (!dc || (!points && count > 0)) return FALSE;
  for (int i = 0; i < count; ++i) {
    int x, y;
    toLogical(dc->s, points[i].x, points[i].y, x, y);
    points[i] = POINT{static_cast<int16_t>(x), static_cast<int16_t>(y)};
  }
  return TRUE;
}

// Clipping

namespace {

// Combines the DC's clip region with a device rectangle (RGN_AND or RGN_DIFF).
int clipWithRect(HDC hdc, int l, int t, int r, int b, int mode, WORD function) {
  DcObject* dc = findDc(hdc);
  if (!dc) return ERROR;
  if (isRecording(hdc)) record(hdc, function, {b, r, t, l});
  Rgn rect = Rgn::fromRect(rectToDevice(dc->s, l, t, r, b));
  // Without a clip the full 16-bit range stands in for it, so that RGN_DIFF has something to cut
  // the rectangle from.
  Rgn base = dc->s.hasClip ? dc->s.clip : Rgn::fromRect(IRect{-32768, -32768, 32768, 32768});
  // The clip is held in device units, so later changes of the mapping don't move it.
  dc->s.clip = combineRegions(base, rect, mode);
  dc->s.hasClip = true;
  // The answer describes what is left after cutting by the DC's surface, not the clip alone.
  return deviceClip(*dc).complexity();
}

}  // namespace

PLT_API int SelectClipRgn(HDC hdc, HRGN region) {
  DcObject* dc = findDc(hdc);
  if (!dc) return ERROR;
  if (isRecording(hdc)) {
    if (!region) record(hdc, META_SELECTCLIPREGION, {0});
    else recordSelect(hdc, region);
  }
  // A null region removes the clip, which opens the whole surface again; an empty region would
  // instead hide everything.
  if (!region) {
    dc->s.hasClip = false;
    dc->s.clip = Rgn{};
    return deviceClip(*dc).complexity();
  }
  auto* r = Find<RegionObject>(region, Kind::Region);
  if (!r) return ERROR;
  // The region is taken in device units, without mapping, and copied, so the caller may delete its
  // handle afterwards.
  dc->s.clip = r->rgn;
  dc->s.hasClip = true;
  return deviceClip(*dc).complexity();
}

PLT_API int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
  return clipWithRect(hdc, left, top, right, bottom, RGN_AND, META_INTERSECTCLIPRECT);
}

PLT_API int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
  return clipWithRect(hdc, left, top, right, bottom, RGN_DIFF, META_EXCLUDECLIPRECT);
}

PLT_API int OffsetClipRgn(HDC hdc, int dx, int dy) {
  DcObject* dc = findDc(hdc);
  if (!dc) return ERROR;
  if (isRecording(hdc)) record(hdc, META_OFFSETCLIPRGN, {dy, dx});
  if (dc->s.hasClip) {
    int ddx = lengthToDevice(dc->s, dx) * (dx < 0 ? -1 : 1);
    // The signed scale turns the direction where y grows upward: under MM_LOMETRIC at 96 pixels
    // per inch, dy = 254 moves the clip by -96, up the surface.
    int ddy = static_cast<int>(std::lround(dy * scaleY(dc->s)));
    dc->s.clip.Offset(ddx, ddy);
  }
  return deviceClip(*dc).complexity();
}

PLT_API int GetClipBox(HDC hdc, LPRECT rect) {
  DcObject* dc = findDc(hdc);
  if (!dc || !rect) return ERROR;
  const Rgn& clip = deviceClip(*dc);
  IRect box = clip.Box();
  int l, t, r, b;
  toLogical(dc->s, box.left, box.top, l, t);
  toLogical(dc->s, box.right, box.bottom, r, b);
  // Mapping back through a flipped axis swaps top and bottom, so the corners are ordered again.
  IRect n = normalized(l, t, r, b);
  *rect = RECT{static_cast<int16_t>(n.left), static_cast<int16_t>(n.top), static_cast<int16_t>(n.right),
               static_cast<int16_t>(n.bottom)};
  return clip.complexity();
}

PLT_API BOOL PtVisible(HDC hdc, int x, int y) {
  DcObject* dc = findDc(hdc);
  if (!dc) return FALSE;
  int dx, dy;
  toDevice(dc->s, x, y, dx, dy);
  return deviceClip(*dc).contains(dx, dy);
}

PLT_API BOOL RectVisible(HDC hdc, LPCRECT rect) {
  DcObject* dc = findDc(hdc);
  if (!dc || !rect) return FALSE;
  IRect r = rectToDevice(dc->s, rect->left, rect->top, rect->right, rect->bottom);
  // Tests the parts one by one rather than the bounding box, so a rectangle lying wholly in a gap
  // between parts is not visible.
  for (const IRect& part : deviceClip(*dc).rects)
    if (!intersect(part, r).Empty()) return TRUE;
  return FALSE;
}
