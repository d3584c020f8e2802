// The screen image shared by display DCs and the display back-ends.
#include "screen.h"

#include <cstdio>
#include <cstdlib>

#include "gdi_internal.h"

namespace {

// Holds the process-wide screen surface, created lazily on first request, and the one listener
// that is told which rectangle changed; the size queries go through the same lazy creation.
cairo_surface_t* g_screen = nullptr;
GdiScreenListener g_listener = nullptr;

void screenSize(int& w, int& h) {
  w = 1024;
  h = 768;
  const char* env = std::getenv("PELTRA_SCREEN");
  int ew = 0, eh = 0;
  // Both numbers must parse and lie in 1 to 8192, otherwise both defaults stay: "800x0" gives
  // 1024x768, not a mix.
  if (env && std::sscanf(env, "%dx%d", &ew, &eh) == 2 && ew > 0 && eh > 0 && ew <= 8192 && eh <= 8192) {
    w = ew;
    h = eh;
  }
}

}  // namespace

cairo_surface_t* gdiScreenSurface() {
  if (!g_screen) {
    int w, h;
    screenSize(w, h);
    g_screen = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    // The desktop starts black; USER paints it.
  }
  return g_screen;
}

int gdiScreenWidth() { return cairo_image_surface_get_width(gdiScreenSurface()); }
int gdiScreenHeight() { return cairo_image_surface_get_height(gdiScreenSurface()); }

void gdiSetScreenListener(GdiScreenListener listener) { g_listener = listener; }

void gdiScreenChanged(const RECT* changed) {
  if (g_listener) g_listener(changed);
}

namespace gdi {

void screenChangedDevice(const IRect& r) {
  // An empty rectangle is dropped here, so drawing that touched no pixels does not wake the
  // listener.
  if (r.Empty()) return;
  RECT rc{static_cast<int16_t>(r.left), static_cast<int16_t>(r.top), static_cast<int16_t>(r.right),
          static_cast<int16_t>(r.bottom)};
  gdiScreenChanged(&rc);
}

}  // namespace gdi
