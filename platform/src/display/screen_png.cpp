// Pictures of the screen for tests and for programs run without a display.
#include <cairo.h>

#include "display/display.h"
#include "gdi.h"
#include "gdi/screen.h"
#include "user/user_internal.h"

// Saves the whole screen image as it stands. The flush comes first because cairo may still hold
// drawing that has not reached the surface. FALSE covers a null path and any failure to write the
// file.
PLT_API BOOL PltWriteScreenPNG(LPCSTR path) {
  if (!path) return FALSE;
  user::ensureInitialised();
  cairo_surface_t* screen = gdiScreenSurface();
  cairo_surface_flush(screen);
  return cairo_surface_write_to_png(screen, path) == CAIRO_STATUS_SUCCESS;
}

// Copies the window's rectangle out of the screen image, so whatever overlaps the window there
// appears in the picture too. An empty rectangle is refused.
PLT_API BOOL PltWriteWindowPNG(HWND hwnd, LPCSTR path) {
  if (!path || !user::windowOf(hwnd)) return FALSE;
  user::Box box = user::screenWindowBox(hwnd);
  int width = box.right - box.left, height = box.bottom - box.top;
  if (width <= 0 || height <= 0) return FALSE;
  cairo_surface_t* screen = gdiScreenSurface();
  cairo_surface_flush(screen);
  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(out);
  // The negative offset brings the window's corner to 0,0: with box.left 40, screen column 40
  // becomes column 0.
  cairo_set_source_surface(cr, screen, -box.left, -box.top);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_status_t status = cairo_surface_write_to_png(out, path);
  cairo_surface_destroy(out);
  return status == CAIRO_STATUS_SUCCESS;
}

// Outside the screen the answer is 0, the same as a black pixel. Cairo keeps red in bits 16-23 and
// COLORREF in the low byte, so 0xFF0000 becomes 0x0000FF.
PLT_API COLORREF PltScreenPixel(int x, int y) {
  user::ensureInitialised();
  cairo_surface_t* screen = gdiScreenSurface();
  cairo_surface_flush(screen);
  int width = cairo_image_surface_get_width(screen), height = cairo_image_surface_get_height(screen);
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  const unsigned char* row = cairo_image_surface_get_data(screen) + y * cairo_image_surface_get_stride(screen);
  uint32_t px = reinterpret_cast<const uint32_t*>(row)[x];
  return RGB((px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF);
}
