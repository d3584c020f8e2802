// Test helpers: DC, bitmap and screen pixels written to PNG files, and image comparison.
#include "gdi_internal.h"
#include "screen.h"

using namespace gdi;

namespace {

// A copy of a rectangle of a surface (RGB24).
cairo_surface_t* copyArea(cairo_surface_t* s, int x, int y, int w, int h) {
  // At least one pixel each way, so an empty area still gives a usable surface. The caller owns
  // the result and must destroy it.
  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max(1, w), std::max(1, h));
  cairo_t* cr = cairo_create(out);
  // Shifting the source by -x, -y brings the area's top left corner to 0, 0 of the copy.
  cairo_set_source_surface(cr, s, -x, -y);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  return out;
}

// The temporary copy is destroyed whether or not writing worked.
bool writeArea(cairo_surface_t* s, int x, int y, int w, int h, const char* path) {
  if (!s || !path) return false;
  cairo_surface_t* area = copyArea(s, x, y, w, h);
  bool ok = cairo_surface_write_to_png(area, path) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(area);
  return ok;
}

// The DC's pixel area: width and height of its device, from its origin.
bool dcArea(HDC hdc, cairo_surface_t*& s, int& x, int& y, int& w, int& h) {
  // The output parameters are all set only when the answer is true.
  DcObject* dc = findDc(hdc);
  if (!dc) return false;
  s = dcSurface(*dc, x, y);
  if (!s) return false;
  // Finishes pending drawing, because PltCompareDCs reads the pixel memory directly.
  cairo_surface_flush(s);
  if (dc->type == DcType::Display) {
    // A display DC shares its surface, so its size runs from its origin to the far edge of its
    // visible area: origin 100 and right edge 300 give a width of 200.
    IRect box = dc->visible.Box();
    w = std::max(0, box.right - x);
    h = std::max(0, box.bottom - y);
  } else {
    w = cairo_image_surface_get_width(s);
    h = cairo_image_surface_get_height(s);
    // A selected bitmap's own size takes precedence over the size of the surface.
    BitmapObject* bm = findBitmap(dc->s.bitmap);
    if (bm) {
      w = bm->width;
      h = bm->height;
    }
  }
  return true;
}

}  // namespace

PLT_API BOOL PltWriteDCToPNG(HDC hdc, const char* path) {
  cairo_surface_t* s;
  int x, y, w, h;
  return dcArea(hdc, s, x, y, w, h) && writeArea(s, x, y, w, h, path);
}

PLT_API BOOL PltWriteBitmapToPNG(HBITMAP bitmap, const char* path) {
  BitmapObject* b = findBitmap(bitmap);
  return b && writeArea(b->surface, 0, 0, b->width, b->height, path);
}

PLT_API BOOL PltWriteScreenToPNG(const char* path) {
  cairo_surface_t* s = gdiScreenSurface();
  cairo_surface_flush(s);
  return writeArea(s, 0, 0, gdiScreenWidth(), gdiScreenHeight(), path);
}

// Answers the number of differing pixels, -1 if a file cannot be read, or -2 if the sizes differ.
PLT_API LONG PltCompareImages(const char* pathA, const char* pathB) {
  if (!pathA || !pathB) return -1;
  // On failure cairo returns a surface in an error state, not null, so the status is tested below
  // and both are destroyed in any case.
  cairo_surface_t* a = cairo_image_surface_create_from_png(pathA);
  cairo_surface_t* b = cairo_image_surface_create_from_png(pathB);
  LONG result = -1;
  if (cairo_surface_status(a) == CAIRO_STATUS_SUCCESS && cairo_surface_status(b) == CAIRO_STATUS_SUCCESS) {
    int w = cairo_image_surface_get_width(a), h = cairo_image_surface_get_height(a);
    if (w != cairo_image_surface_get_width(b) || h != cairo_image_surface_get_height(b)) {
      result = -2;
    } else {
      // Both in a common format so that RGB24 and ARGB32 files compare by colour.
      cairo_surface_t* ca = copyArea(a, 0, 0, w, h);
      cairo_surface_t* cb = copyArea(b, 0, 0, w, h);
      cairo_surface_flush(ca);
      cairo_surface_flush(cb);
      const auto* pa = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(ca));
      const auto* pb = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(cb));
      // In pixels, not bytes. One stride serves both copies because they have the same size and
      // format.
      int stride = cairo_image_surface_get_stride(ca) / 4;
      result = 0;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          if ((pa[y * stride + x] & 0xFFFFFF) != (pb[y * stride + x] & 0xFFFFFF)) ++result;
      cairo_surface_destroy(ca);
      cairo_surface_destroy(cb);
    }
  }
  cairo_surface_destroy(a);
  cairo_surface_destroy(b);
  return result;
}

PLT_API LONG PltCompareDCs(HDC a, HDC b, int width, int height) {
  cairo_surface_t *sa, *sb;
  int xa, ya, wa, ha, xb, yb, wb, hb;
  if (!dcArea(a, sa, xa, ya, wa, ha) || !dcArea(b, sb, xb, yb, wb, hb)) return -1;
  // The compared area must fit inside both DCs, which keeps the loops within their pixels. A zero
  // size passes and gives 0 differences.
  if (width > wa || width > wb || height > ha || height > hb || width < 0 || height < 0) return -1;
  const auto* pa = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(sa));
  const auto* pb = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(sb));
  // Two strides, as the surfaces may differ in width; xa, ya and xb, yb move each to its own DC's
  // origin.
  int stA = cairo_image_surface_get_stride(sa) / 4, stB = cairo_image_surface_get_stride(sb) / 4;
  LONG diff = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if ((pa[(ya + y) * stA + xa + x] & 0xFFFFFF) != (pb[(yb + y) * stB + xb + x] & 0xFFFFFF)) ++diff;
  return diff;
}
