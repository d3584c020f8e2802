// Block transfers: PatBlt, BitBlt and StretchBlt with ternary raster operations, and the core that
// the DIB calls share. The source is copied first, so overlapping transfers on one surface work.
#include <algorithm>
#include <cmath>

#include "gdi_internal.h"

namespace gdi {

namespace {

// Colour conversions between monochrome and colour, as Windows does them: monochrome to colour takes
// the target's text (0) and background (1) colours; colour to monochrome makes the source's
// background colour white and every other colour black.
uint32_t convertSource(uint32_t s, bool srcMono, bool dstMono, uint32_t textPx, uint32_t bkPx,
                       uint32_t srcBkPx) {
  // The top byte can hold flags or stray alpha, so it is dropped before any comparison with a
  // background pixel.
  s &= 0xFFFFFF;
  if (srcMono && !dstMono) return s ? bkPx : textPx;
  // The match must be exact. With a white source background, 0xFFFFFF becomes white, while
  // 0xFEFEFE already turns black.
  if (!srcMono && dstMono) return s == srcBkPx ? 0xFFFFFF : 0;
  return s;
}

// Prints the transfer by drawing on the cairo context instead of combining pixels. The destination
// is never read, so without a source the ROP comes down to a black, white or brush fill, and with
// one it comes down to a copy, inverted for NOTSRCCOPY and NOTSRCERASE.
void blitToPrinter(DcObject& dc, cairo_t* cr, const IRect& dest, bool mirrorX, bool mirrorY,
                   const Image* src, const IRect& srcRect, DWORD rop) {
  if (!src || !ropUsesSource(rop)) {
    if (rop == BLACKNESS) paintRect(dc, dest, solidFill(0), R2_COPYPEN);
    else if (rop == WHITENESS) paintRect(dc, dest, solidFill(0xFFFFFF), R2_COPYPEN);
    else if (ropUsesPattern(rop)) paintRect(dc, dest, brushFill(dc, dc.s.brush), R2_COPYPEN);
    return;
  }
  // Only the part of the source that lies inside the image is copied. The scale further down still
  // uses the full srcRect, so cropping does not change the size of what is printed.
  IRect s = intersect(srcRect, IRect{0, 0, src->width, src->height});
  if (s.Empty() || dest.Empty()) return;
  cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_RGB24, s.width(), s.height());
  cairo_surface_flush(img);
  auto* px = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(img));
  // Cairo gives the stride in bytes, and the loop indexes 32-bit pixels.
  int stride = cairo_image_surface_get_stride(img) / 4;
  uint32_t textPx = resolveColor(dc, dc.s.textColor), bkPx = resolveColor(dc, dc.s.bkColor);
  bool invert = rop == NOTSRCCOPY || rop == NOTSRCERASE;
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x) {
      uint32_t c = convertSource(src->px[static_cast<size_t>(s.top + y) * src->stride + s.left + x], src->mono,
                                 false, textPx, bkPx, bkPx);
      px[y * stride + x] = invert ? (~c & 0xFFFFFF) : c;
    }
  // Cairo has to be told that the pixels were written directly, or it may go on using older
  // contents.
  cairo_surface_mark_dirty(img);
  cairo_save(cr);
  applyPrinterClip(dc, cr);
  cairo_rectangle(cr, dest.left, dest.top, dest.width(), dest.height());
  cairo_clip(cr);
  cairo_translate(cr, dest.left, dest.top);
  double sx = static_cast<double>(dest.width()) / srcRect.width();
  double sy = static_cast<double>(dest.height()) / srcRect.height();
  // A mirrored axis gets a negative scale, and the translation after it moves the image back over
  // the target. With a source 100 wide and a target 200 wide, source column 0 lands at 200 and
  // column 100 at 0.
  cairo_scale(cr, mirrorX ? -sx : sx, mirrorY ? -sy : sy);
  cairo_translate(cr, mirrorX ? -srcRect.width() : 0, mirrorY ? -srcRect.height() : 0);
  // Shifts the cropped image to its place within srcRect. If srcRect.left is -10, s.left is 0 and
  // the image starts 10 source units in, leaving the strip before it unpainted.
  cairo_set_source_surface(cr, img, s.left - srcRect.left, s.top - srcRect.top);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(img);
}

}  // namespace

// The common core of all transfers. dest is in device coordinates and srcRect in pixels of src,
// both already normalized, with any reversal passed in the mirror flags. An empty dest, or a
// source ROP without a usable source, draws nothing.
void blitImage(DcObject& dc, const IRect& dest, bool mirrorX, bool mirrorY, const Image* src,
               const IRect& srcRect, DWORD rop) {
  if (dest.Empty()) return;
  if (src && (srcRect.Empty() || !ropUsesSource(rop))) src = ropUsesSource(rop) ? nullptr : src;
  if (ropUsesSource(rop) && !src) return;
  if (cairo_t* cr = printerContext(dc)) {
    blitToPrinter(dc, cr, dest, mirrorX, mirrorY, src, srcRect, rop);
    return;
  }
  Target t;
  if (!acquireTarget(dc, t)) return;
  Fill pattern = ropUsesPattern(rop) ? brushFill(dc, dc.s.brush) : Fill{};
  // A brush that paints nothing still has to supply a pattern value to the ROP, and black stands
  // in for it.
  if (pattern.none) pattern = solidFill(0);
  uint32_t textPx = resolveColor(dc, dc.s.textColor), bkPx = resolveColor(dc, dc.s.bkColor);
  // For colour to monochrome, the background colour carried by the source image decides what turns
  // white. An image without one falls back to the target's own background colour.
  uint32_t srcBkPx = src && src->hasBackground ? src->background : bkPx;
  // From here on coordinates are pixels of the target surface, which differ from device
  // coordinates by t.ox and t.oy.
  IRect sbox{dest.left + t.ox, dest.top + t.oy, dest.right + t.ox, dest.bottom + t.oy};
  IRect visible = intersect(sbox, t.clip->Box());
  if (visible.Empty()) {
    // Once acquireTarget has succeeded, each way out has to pass through releaseTarget.
    releaseTarget(t);
    return;
  }
  // Source pixels, nearest, for the visible columns and rows only; copied first because the
  // source may be the destination surface itself.
  std::vector<uint32_t> copy;
  if (src) {
    auto sourceIndex = [](int i, int destLength, const int srcStart, int srcLength, bool mirror) {
      // The product is formed in 64 bits so that large extents do not overflow. Stretching 8
      // source pixels to 4, i = 1 gives 1 * 8 / 4 = 2, or 8 - 1 - 2 = 5 when mirrored. destLength
      // is not zero, because an empty dest has already returned.
      int u = static_cast<int>((static_cast<long long>(i) * srcLength) / destLength);
      return srcStart + (mirror ? srcLength - 1 - u : u);
    };
    copy.resize(static_cast<size_t>(visible.width()) * visible.height(), 0);
    for (int j = 0; j < visible.height(); ++j) {
      // The index counts from the edge of the whole target, not of its visible part. A partly
      // covered window therefore samples the same source pixels as an uncovered one.
      int y = sourceIndex(visible.top - sbox.top + j, dest.height(), srcRect.top, srcRect.height(), mirrorY);
      for (int i = 0; i < visible.width(); ++i) {
        int x = sourceIndex(visible.left - sbox.left + i, dest.width(), srcRect.left, srcRect.width(), mirrorX);
        // Positions outside the source image read as 0 rather than touching memory beyond it. For
        // a monochrome source on a colour target, that 0 then becomes the text colour.
        uint32_t c = (x >= 0 && y >= 0 && x < src->width && y < src->height)
                         ? src->px[static_cast<size_t>(y) * src->stride + x]
                         : 0;
        copy[static_cast<size_t>(j) * visible.width() + i] = convertSource(c, src->mono, t.mono, textPx, bkPx, srcBkPx);
      }
    }
  }
  for (const IRect& clip : t.clip->rects) {
    IRect part = intersect(clip, visible);
    if (part.Empty()) continue;
    for (int sy = part.top; sy < part.bottom; ++sy) {
      uint32_t* out = t.px + static_cast<size_t>(sy) * t.stride;
      for (int sx = part.left; sx < part.right; ++sx) {
        uint32_t s = src ? copy[static_cast<size_t>(sy - visible.top) * visible.width() + (sx - visible.left)] : 0;
        uint32_t p = pattern.at(sx, sy);
        // A ROP needs a definite pattern value, so the gaps of a brush take the background colour.
        if (p & kTransparent) p = bkPx;
        out[sx] = applyRop3(rop, p, s, out[sx] & 0xFFFFFF);
      }
    }
    t.changed = Union(t.changed, part);
  }
  releaseTarget(t);
}

}  // namespace gdi

using namespace gdi;

namespace {

// The pixels of a DC's device rectangle as an image (a copy).
bool sourceImage(DcObject& src, const IRect& rect, std::vector<uint32_t>& store, Image& img, IRect& inImage) {
  int ox, oy;
  cairo_surface_t* s = dcSurface(src, ox, oy);
  if (!s) return false;
  // Pending cairo drawing must reach the memory before it is read directly.
  cairo_surface_flush(s);
  img.px = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s));
  img.width = cairo_image_surface_get_width(s);
  img.height = cairo_image_surface_get_height(s);
  img.stride = cairo_image_surface_get_stride(s) / 4;
  img.mono = isMonoTarget(src);
  img.hasBackground = true;
  img.background = resolveColor(src, src.s.bkColor);
  // Moves the rectangle from device coordinates to pixels of the surface. It may reach outside the
  // image, which blitImage allows for.
  inImage = IRect{rect.left + ox, rect.top + oy, rect.right + ox, rect.bottom + oy};
  (void)store;
  return true;
}

// Writes the transfer into a metafile. Parameters go in reverse order of the call, as metafile
// records expect, so the ROP comes first and x last.
void recordBlt(HDC dest, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, DWORD rop) {
  DcObject* sdc = findDc(src);
  if (!sdc || !ropUsesSource(rop)) {
    record(dest, META_PATBLT, {LOWORD(rop), HIWORD(rop), h, w, y, x});
    return;
  }
  // The source area as a 24-bit DIB, copied through a temporary bitmap.
  HDC mem = CreateCompatibleDC(0);
  HBITMAP bm = CreateBitmap(std::abs(sw), std::abs(sh), 1, 24, nullptr);
  HGDIOBJ old = SelectObject(mem, bm);
  // A negative extent runs back from its start, so the copy begins at the lower corner: sx = 10
  // with sw = -4 reads columns 6 to 9.
  BitBlt(mem, 0, 0, std::abs(sw), std::abs(sh), src, std::min(sx, sx + sw), std::min(sy, sy + sh), SRCCOPY);
  SelectObject(mem, old);
  BITMAPINFO info{};
  info.bmiHeader.biSize = 40;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biPlanes = 1;
  // The first call passes no buffer and is there to fill in the header, whose biSizeImage then
  // sizes the buffer for the second.
  GetDIBits(mem, bm, 0, 0, nullptr, &info, DIB_RGB_COLORS);
  std::vector<uint8_t> bits(info.bmiHeader.biSizeImage);
  GetDIBits(mem, bm, 0, static_cast<UINT>(std::abs(sh)), bits.data(), &info, DIB_RGB_COLORS);
  DeleteDC(mem);
  DeleteObject(bm);
  // The source origin is 0, 0 because the temporary bitmap holds nothing but the wanted area.
  std::vector<uint16_t> words{LOWORD(rop), HIWORD(rop), static_cast<uint16_t>(std::abs(sh)),
                              static_cast<uint16_t>(std::abs(sw)), 0, 0, static_cast<uint16_t>(h),
                              static_cast<uint16_t>(w), static_cast<uint16_t>(y), static_cast<uint16_t>(x)};
  // The header is written byte by byte in little-endian order, whatever the machine's own layout.
  // Fields not set here stay zero.
  std::vector<uint8_t> blob(40 + bits.size(), 0);
  const BITMAPINFOHEADER& hd = info.bmiHeader;
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) blob[at + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  put32(0, 40);
  put32(4, static_cast<uint32_t>(hd.biWidth));
  put32(8, static_cast<uint32_t>(hd.biHeight));
  blob[12] = 1;
  blob[14] = 24;
  put32(20, hd.biSizeImage);
  std::copy(bits.begin(), bits.end(), blob.begin() + 40);
  // Records consist of 16-bit words, so an odd byte count is padded before the bytes are paired.
  if (blob.size() & 1) blob.push_back(0);
  for (size_t i = 0; i < blob.size(); i += 2) words.push_back(static_cast<uint16_t>(blob[i] | (blob[i + 1] << 8)));
  recordWords(dest, META_DIBSTRETCHBLT, words);
}

}  // namespace

PLT_API BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
  DcObject* dc = findDc(hdc);
  if (!dc || ropUsesSource(rop)) return FALSE;
  if (isRecording(hdc)) {
    record(hdc, META_PATBLT, {LOWORD(rop), HIWORD(rop), height, width, y, x});
    return TRUE;
  }
  blitImage(*dc, rectToDevice(dc->s, x, y, x + width, y + height), false, false, nullptr, IRect{}, rop);
  return TRUE;
}

PLT_API BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY,
                        int srcWidth, int srcHeight, DWORD rop) {
  DcObject* dc = findDc(dest);
  if (!dc) return FALSE;
  if (isRecording(dest)) {
    recordBlt(dest, x, y, width, height, src, srcX, srcY, srcWidth, srcHeight, rop);
    return TRUE;
  }
  int x1, y1, x2, y2;
  toDevice(dc->s, x, y, x1, y1);
  toDevice(dc->s, x + width, y + height, x2, y2);
  IRect destRect = normalized(x1, y1, x2, y2);
  // Without a source in the ROP, src is never looked up and may be 0.
  if (!ropUsesSource(rop)) {
    blitImage(*dc, destRect, false, false, nullptr, IRect{}, rop);
    return TRUE;
  }
  DcObject* sdc = findDc(src);
  if (!sdc) return FALSE;
  int s1x, s1y, s2x, s2y;
  toDevice(sdc->s, srcX, srcY, s1x, s1y);
  toDevice(sdc->s, srcX + srcWidth, srcY + srcHeight, s2x, s2y);
  std::vector<uint32_t> store;
  Image img;
  IRect inImage;
  if (!sourceImage(*sdc, normalized(s1x, s1y, s2x, s2y), store, img, inImage)) return FALSE;
  // Reversing both sides cancels out. Only when exactly one of target and source runs backwards on
  // an axis is the image mirrored on it.
  bool mirrorX = (x2 < x1) != (s2x < s1x), mirrorY = (y2 < y1) != (s2y < s1y);
  blitImage(*dc, destRect, mirrorX, mirrorY, &img, inImage, rop);
  return TRUE;
}

PLT_API BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop) {
  DcObject* dc = findDc(dest);
  if (!dc) return FALSE;
  if (!ropUsesSource(rop)) return PatBlt(dest, x, y, width, height, rop);
  DcObject* sdc = findDc(src);
  if (!sdc) return FALSE;
  // The source extent in its own mapping covers the same device size as the destination.
  int dw = static_cast<int>(std::lround(width * scaleX(dc->s)));
  int dh = static_cast<int>(std::lround(height * scaleY(dc->s)));
  double ssx = scaleX(sdc->s), ssy = scaleY(sdc->s);
  // With a target scale of 2 and a source scale of 1, a width of 100 covers 200 device pixels and
  // so takes 200 source units, which StretchBlt maps one to one. A zero scale counts as 1 to avoid
  // dividing by zero.
  int sw = static_cast<int>(std::lround(dw / (ssx ? ssx : 1))), sh = static_cast<int>(std::lround(dh / (ssy ? ssy : 1)));
  return StretchBlt(dest, x, y, width, height, src, srcX, srcY, sw, sh, rop);
}
