// Text output and measurement: TextOut, ExtTextOut, extents, metrics, tabbed text, GrayString and
// EnumFonts. Drawn glyphs sit at the same integer advances that the measuring calls answer.
#include "text.h"

#include "glyph_coverage.h"

#include <cairo-ft.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace gdi {

// Converts a length, not a position: no origin is applied and the sign of the scale is dropped. A
// scale of 0 counts as 1 to avoid the division. With scale 2, 15 pixels round to 8 units.
int xToLogical(const DcState& s, int d) {
  double sx = std::fabs(scaleX(s));
  return static_cast<int>(std::lround(d / (sx ? sx : 1)));
}

int yToLogical(const DcState& s, int d) {
  double sy = std::fabs(scaleY(s));
  return static_cast<int>(std::lround(d / (sy ? sy : 1)));
}

// Gives one device advance per byte of text. Drawing and measuring both go through here, so a
// changed rule reaches both alike.
std::vector<int> runAdvances(DcObject& dc, const RealFont& rf, const uint8_t* text, int count,
                             const int16_t* dx) {
  std::vector<int> adv(static_cast<size_t>(std::max(0, count)));
  // The sign is put back separately, so that a negative spacing tightens the text under a mirrored
  // mapping as well.
  int extra = lengthToDevice(dc.s, dc.s.charExtra) * (dc.s.charExtra < 0 ? -1 : 1);
  int breaks = dc.s.justifyBreaks, justify = lengthToDevice(dc.s, dc.s.justifyExtra);
  int seen = 0;
  for (int i = 0; i < count; ++i) {
    // Distances given by the caller replace the font's width, the extra spacing and the
    // justification altogether.
    if (dx) {
      adv[i] = lengthToDevice(dc.s, dx[i]);
      continue;
    }
    adv[i] = rf.widths[text[i]] + extra;
    if (breaks > 0 && text[i] == rf.tm.tmBreakChar) {
      // Whole pixels go to every break and the remainder to the first ones: 7 pixels over 3 breaks
      // add 3, 2 and 2.
      adv[i] += justify / breaks + (seen < justify % breaks ? 1 : 0);
      ++seen;
    }
  }
  return adv;
}

namespace {

// A box that holds r turned by the text's escapement about the pivot.
IRect turnedBox(const IRect& r, double angle, double px, double py) {
  // Level text keeps its exact box, without the rounding slack added at the end.
  if (angle == 0) return r;
  double c = std::cos(angle), s = std::sin(angle);
  double lo[2] = {1e9, 1e9}, hi[2] = {-1e9, -1e9};
  for (double x : {double(r.left), double(r.right)})
    for (double y : {double(r.top), double(r.bottom)}) {
      // Counter-clockwise on a y-down device.
      double tx = px + (x - px) * c + (y - py) * s, ty = py - (x - px) * s + (y - py) * c;
      lo[0] = std::min(lo[0], tx), lo[1] = std::min(lo[1], ty);
      hi[0] = std::max(hi[0], tx), hi[1] = std::max(hi[1], ty);
    }
  // Rounds outwards and adds one more pixel at the right and bottom, so that the edges of turned
  // glyphs are not cut off.
  return IRect{static_cast<int>(std::floor(lo[0])), static_cast<int>(std::floor(lo[1])),
               static_cast<int>(std::ceil(hi[0])) + 1, static_cast<int>(std::ceil(hi[1])) + 1};
}

}  // namespace

namespace {

// Draws the glyphs, twice one pixel apart for an emboldened face.
void showGlyphs(cairo_t* cr, const RealFont& rf, const std::vector<cairo_glyph_t>& glyphs) {
  cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
  if (rf.emboldened) {
    // Moved back after the second pass, so that an underline drawn later with the same context is
    // not shifted.
    cairo_translate(cr, 1, 0);
    cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
    cairo_translate(cr, -1, 0);
  }
}

}  // namespace

// Takes device coordinates: x and top give the corner of the text cell, and `advances` needs at
// least `count` entries. It paints the cell's background if asked, then sends the run to a printer
// as text or to other devices through a mask.
void drawRun(DcObject& dc, const RealFont& rf, int x, int top, const uint8_t* text, int count,
             const std::vector<int>& advances, const IRect* clip, bool fillCell, const int* pivot) {
  int width = 0;
  for (int a : advances) width += a;
  IRect cell{x, top, x + width, top + rf.tm.tmHeight};
  int baseline = top + rf.tm.tmAscent;
  // Escaped text is laid out level and turned about its reference point.
  double angle = rf.escapement;
  // Without a pivot the run turns about the start of its baseline.
  double px = pivot ? pivot[0] : x, py = pivot ? pivot[1] : baseline;
  // Moves the pivot to the origin, rotates, and moves back. The angle is negated because cairo's
  // positive angles turn clockwise on a y-down device.
  auto turn = [&](cairo_t* cr) {
    if (angle == 0) return;
    cairo_translate(cr, px, py);
    cairo_rotate(cr, -angle);
    cairo_translate(cr, -px, -py);
  };
  if (fillCell && dc.s.bkMode == OPAQUE) {
    IRect bg = clip ? intersect(cell, *clip) : cell;
    Fill paper = solidFill(resolveColor(dc, dc.s.bkColor));
    if (angle == 0) {
      paintRect(dc, bg, paper, R2_COPYPEN);
    } else if (!bg.Empty()) {
      paintPath(dc, turnedBox(bg, angle, px, py), [&](cairo_t* cr) {
        turn(cr);
        cairo_rectangle(cr, bg.left, bg.top, bg.width(), bg.height());
        // The rectangle's points were already transformed when added, so the path keeps its turn
        // while the context gets its plain matrix back.
        cairo_identity_matrix(cr);
      }, false, 0, paper, R2_COPYPEN);
    }
  }
  if (count <= 0) return;
  std::vector<cairo_glyph_t> glyphs(count);
  // Pens advance in whole pixels from the same list that gave the width, so glyphs land where the
  // measuring calls say.
  int pen = x;
  for (int i = 0; i < count; ++i) {
    glyphs[i] = cairo_glyph_t{rf.glyphs[text[i]], static_cast<double>(pen), static_cast<double>(baseline)};
    pen += advances[i];
  }
  Fill color = solidFill(resolveColor(dc, dc.s.textColor));
  // Both lines span the full run, with any extra spacing included. y grows downwards, so the
  // underline's offset is added and the strike-out's is subtracted.
  auto lines = [&](cairo_t* cr) {
    if (rf.underline)
      cairo_rectangle(cr, x, baseline + rf.underlineOffset, width, rf.lineThickness);
    if (rf.strikeOut)
      cairo_rectangle(cr, x, baseline - rf.strikeOffset, width, rf.lineThickness);
  };
  // A printer gets glyphs together with their characters instead of a pixel mask, so that the
  // output can keep its text.
  if (cairo_t* cr = printerContext(dc)) {
    std::string utf8;
    std::vector<cairo_text_cluster_t> clusters(count);
    for (int i = 0; i < count; ++i) {
      size_t before = utf8.size();
      appendUtf8(utf8, text[i]);
      // Each cluster ties one glyph to its UTF-8 bytes; a character that takes two bytes gives {2,
      // 1}.
      clusters[i] = cairo_text_cluster_t{static_cast<int>(utf8.size() - before), 1};
    }
    cairo_save(cr);
    applyPrinterClip(dc, cr);
    // Set before turn(), so the clip rectangle stays level even when the text is turned.
    if (clip) {
      cairo_rectangle(cr, clip->left, clip->top, clip->width(), clip->height());
      cairo_clip(cr);
    }
    uint32_t c = color.color;
    cairo_set_source_rgb(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0);
    turn(cr);
    cairo_set_font_face(cr, rf.face);
    cairo_set_font_matrix(cr, &rf.matrix);
    cairo_show_text_glyphs(cr, utf8.data(), static_cast<int>(utf8.size()), glyphs.data(), count, clusters.data(),
                           count, static_cast<cairo_text_cluster_flags_t>(0));
    // Drops whatever path is left, so that the fill below paints just the underline and
    // strike-out.
    cairo_new_path(cr);
    lines(cr);
    cairo_fill(cr);
    cairo_restore(cr);
    return;
  }
  // Glyphs may reach outside their cell (italics, overhangs): render with a margin.
  int margin = rf.tm.tmHeight;
  IRect box = turnedBox(IRect{cell.left - margin, cell.top, cell.right + margin, cell.bottom}, angle, px, py);
  // Reducing the box first to the caller's clip and then to the visible area keeps the mask small,
  // and the mask's edge does the clipping.
  if (clip) box = intersect(box, *clip);
  box = intersect(box, deviceClip(dc).Box());
  if (box.Empty()) return;
  Mask mask;
  mask.box = box;
  if (angle == 0) {
    mask.Reset(box);
    if (rf.scaled) coverLevelRun(mask, rf, glyphs, baseline, x, width);
    paintMask(dc, mask, color, Fill{}, R2_COPYPEN);
    return;
  }
  mask.cells = coverage(box, [&](cairo_t* cr) {
    turn(cr);  // only turned runs are rendered here: level runs are built from kept glyphs above
    cairo_set_font_face(cr, rf.face);
    cairo_set_font_matrix(cr, &rf.matrix);
    cairo_set_font_options(cr, rf.options);
    showGlyphs(cr, rf, glyphs);
    // Added under the same turned matrix, so the lines tilt with the text.
    lines(cr);
    cairo_fill(cr);
  });
  paintMask(dc, mask, color, Fill{}, R2_COPYPEN);
}

namespace {

// A negative count means zero-terminated text; null text then has length 0.
int length(LPCSTR text, int count) { return count < 0 ? (text ? static_cast<int>(std::strlen(text)) : 0) : count; }

void recordText(HDC hdc, int x, int y, UINT options, LPCRECT rect, LPCSTR text, int count, const int16_t* dx,
                bool extended) {
  std::vector<uint16_t> words;
  auto putString = [&] {
    // Packs two characters into a word, the first in the low byte, and pads an odd end with zero:
    // "ABC" becomes 0x4241 and 0x0043.
    for (int i = 0; i < count; i += 2)
      words.push_back(static_cast<uint16_t>(static_cast<uint8_t>(text[i]) |
                                            (i + 1 < count ? static_cast<uint8_t>(text[i + 1]) << 8 : 0)));
  };
  if (!extended) {
    // The plain record is count, string, y, x, whereas the extended one below starts with y and x.
    words.push_back(static_cast<uint16_t>(count));
    putString();
    words.push_back(static_cast<uint16_t>(y));
    words.push_back(static_cast<uint16_t>(x));
    recordWords(hdc, META_TEXTOUT, words);
    return;
  }
  words = {static_cast<uint16_t>(y), static_cast<uint16_t>(x), static_cast<uint16_t>(count),
           static_cast<uint16_t>(options)};
  // The rectangle is stored only when an option uses it, so a reader can tell from the options
  // whether it is there.
  if (rect && (options & (ETO_OPAQUE | ETO_CLIPPED)))
    words.insert(words.end(), {static_cast<uint16_t>(rect->left), static_cast<uint16_t>(rect->top),
                               static_cast<uint16_t>(rect->right), static_cast<uint16_t>(rect->bottom)});
  putString();
  if (dx)
    for (int i = 0; i < count; ++i) words.push_back(static_cast<uint16_t>(dx[i]));
  recordWords(hdc, META_EXTTEXTOUT, words);
}

// Places a run by the DC's alignment, paints the optional rectangle, draws through drawRun and
// finally moves the current position if the alignment asks for that.
BOOL textRun(HDC hdc, int x, int y, UINT options, LPCRECT rect, LPCSTR text, int count, const int16_t* dx) {
  DcObject* dc = findDc(hdc);
  if (!dc || count < 0 || (!text && count > 0)) return FALSE;
  const RealFont& rf = realizeFont(*dc);
  auto* bytes = reinterpret_cast<const uint8_t*>(text);
  std::vector<int> adv = runAdvances(*dc, rf, bytes, count, dx);
  int width = 0;
  for (int a : adv) width += a;
  UINT align = dc->s.textAlign;
  int rx = x, ry = y;
  // With TA_UPDATECP the x and y arguments are ignored and the current position is used instead.
  if (align & TA_UPDATECP) {
    rx = dc->s.curX;
    ry = dc->s.curY;
  }
  int dxp, dyp;
  toDevice(dc->s, rx, ry, dxp, dyp);
  int left = dxp;
  // TA_CENTER contains the bit of TA_RIGHT, so it has to be compared in full and tested first.
  // TA_BASELINE and TA_BOTTOM are related in the same way below.
  if ((align & TA_CENTER) == TA_CENTER) left = dxp - width / 2;
  else if (align & TA_RIGHT) left = dxp - width;
  int top = dyp;
  if ((align & TA_BASELINE) == TA_BASELINE) top = dyp - rf.tm.tmAscent;
  else if (align & TA_BOTTOM) top = dyp - rf.tm.tmHeight;
  IRect clipRect;
  bool clipped = false;
  if (rect && (options & (ETO_OPAQUE | ETO_CLIPPED))) {
    clipRect = rectToDevice(dc->s, rect->left, rect->top, rect->right, rect->bottom);
    // Painted before the text and whatever the background mode; the mode decides only about the
    // text cell in drawRun.
    if (options & ETO_OPAQUE) paintRect(*dc, clipRect, solidFill(resolveColor(*dc, dc->s.bkColor)), R2_COPYPEN);
    // ETO_OPAQUE alone paints the rectangle but does not cut the text to it.
    clipped = (options & ETO_CLIPPED) != 0;
  }
  // The reference point as given, before alignment moved left and top, so right-aligned text also
  // turns about the caller's point.
  const int pivot[2] = {dxp, dyp};
  drawRun(*dc, rf, left, top, bytes, count, adv, clipped ? &clipRect : nullptr, true, pivot);
  if (align & TA_UPDATECP) {
    // xToLogical drops the sign, which is put back so that the position moves the right way on a
    // mirrored axis.
    int logicalWidth = xToLogical(dc->s, width) * (scaleX(dc->s) < 0 ? -1 : 1);
    // Centred text leaves the current position alone; right-aligned text moves it back by the
    // width, other text forward.
    if ((align & TA_CENTER) == TA_CENTER) {
    } else if (align & TA_RIGHT) {
      dc->s.curX = static_cast<int16_t>(rx - logicalWidth);
    } else {
      dc->s.curX = static_cast<int16_t>(rx + logicalWidth);
    }
  }
  return TRUE;
}

// The height comes from the font alone, so empty text has width 0 but still a full line height.
SIZE extentOf(DcObject& dc, LPCSTR text, int count) {
  const RealFont& rf = realizeFont(dc);
  std::vector<int> adv = runAdvances(dc, rf, reinterpret_cast<const uint8_t*>(text), count, nullptr);
  int w = 0;
  for (int a : adv) w += a;
  return SIZE{static_cast<int16_t>(xToLogical(dc.s, w)), static_cast<int16_t>(yToLogical(dc.s, rf.tm.tmHeight))};
}

// Positions of tab stops after `pos` (device, relative to the origin).
int nextTabStop(int pos, int tabCount, const int16_t* tabs, int defaultStep, const DcState& s) {
  // The stop is strictly after pos: with a step of 64, 50 goes to 64 and 64 goes to 128.
  if (tabCount <= 0 || !tabs) return (pos / defaultStep + 1) * defaultStep;
  // A single tab value is a repeating distance, not one position. The minimum of 1 avoids dividing
  // by zero.
  if (tabCount == 1) {
    int step = std::max(1, lengthToDevice(s, tabs[0]));
    return (pos / step + 1) * step;
  }
  // Takes the first stop beyond pos, so the list has to be ascending. Past the last one the
  // default steps apply.
  for (int i = 0; i < tabCount; ++i) {
    int stop = lengthToDevice(s, tabs[i]);
    if (stop > pos) return stop;
  }
  return (pos / defaultStep + 1) * defaultStep;
}

// Lays out tabbed text; draws when draw is set. Answers the width in device pixels.
int tabbedRun(DcObject& dc, int x, int y, LPCSTR text, int count, int tabCount, const int16_t* tabs,
              int tabOrigin, bool draw) {
  const RealFont& rf = realizeFont(dc);
  auto* bytes = reinterpret_cast<const uint8_t*>(text);
  int originX, originY, startX, startY;
  toDevice(dc.s, tabOrigin, y, originX, originY);
  toDevice(dc.s, x, y, startX, startY);
  // At least 1, because nextTabStop divides by it.
  int step = std::max(1, 8 * rf.tm.tmAveCharWidth);
  int pen = startX;
  int i = 0;
  // The bound includes count, so text ending in a tab gets one last empty run. The loop then
  // leaves at the break, with the tab's space already in pen.
  while (i <= count) {
    int j = i;
    while (j < count && bytes[j] != '\t') ++j;
    std::vector<int> adv = runAdvances(dc, rf, bytes + i, j - i, nullptr);
    int w = 0;
    for (int a : adv) w += a;
    if (draw) drawRun(dc, rf, pen, startY, bytes + i, j - i, adv, nullptr, true);
    pen += w;
    if (j >= count) break;
    // Stops are counted from the tab origin, not from the start of the text, so columns line up
    // between strings that start at different places.
    int next = originX + nextTabStop(pen - originX, tabCount, tabs, step, dc.s);
    // drawRun fills just the cells of the text, so the gap left by the tab needs its own
    // background.
    if (draw && dc.s.bkMode == OPAQUE)
      paintRect(dc, IRect{pen, startY, next, startY + rf.tm.tmHeight}, solidFill(resolveColor(dc, dc.s.bkColor)),
                R2_COPYPEN);
    pen = next;
    i = j + 1;
  }
  return pen - startX;
}

}  // namespace
}  // namespace gdi

using namespace gdi;

PLT_API BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int count) {
  if (isRecording(hdc)) {
    // A negative count is recorded as empty text, while on other DCs textRun refuses it.
    recordText(hdc, x, y, 0, nullptr, text, std::max(0, count), nullptr, false);
    return TRUE;
  }
  return textRun(hdc, x, y, 0, nullptr, text, count, nullptr);
}

PLT_API BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, LPCRECT rect, LPCSTR text, UINT count,
                        const int16_t* dx) {
  if (isRecording(hdc)) {
    recordText(hdc, x, y, options, rect, text, count, dx, true);
    return TRUE;
  }
  return textRun(hdc, x, y, options, rect, text, count, dx);
}

PLT_API DWORD GetTextExtent(HDC hdc, LPCSTR text, int count) {
  SIZE s{0, 0};
  if (!GetTextExtentPoint(hdc, text, count, &s)) return 0;
  // Width in the low word and height in the high word; 0 stands for failure.
  return MAKELONG(s.cx, s.cy);
}

PLT_API BOOL GetTextExtentPoint(HDC hdc, LPCSTR text, int count, LPSIZE size) {
  DcObject* dc = findDc(hdc);
  if (!dc || !size || count < 0 || (!text && count > 0)) return FALSE;
  *size = extentOf(*dc, text, count);
  return TRUE;
}

PLT_API BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* metrics) {
  DcObject* dc = findDc(hdc);
  if (!dc || !metrics) return FALSE;
  // Works on a copy, so the realized font keeps its device units for drawing. Heights are
  // converted with the vertical scale and widths with the horizontal one.
  TEXTMETRIC tm = realizeFont(*dc).tm;
  const DcState& s = dc->s;
  // TEXTMETRIC is byte-packed: its fields are converted one by one, never through pointers.
  tm.tmHeight = static_cast<int16_t>(yToLogical(s, tm.tmHeight));
  tm.tmAscent = static_cast<int16_t>(yToLogical(s, tm.tmAscent));
  tm.tmDescent = static_cast<int16_t>(yToLogical(s, tm.tmDescent));
  tm.tmInternalLeading = static_cast<int16_t>(yToLogical(s, tm.tmInternalLeading));
  tm.tmExternalLeading = static_cast<int16_t>(yToLogical(s, tm.tmExternalLeading));
  tm.tmAveCharWidth = static_cast<int16_t>(xToLogical(s, tm.tmAveCharWidth));
  tm.tmMaxCharWidth = static_cast<int16_t>(xToLogical(s, tm.tmMaxCharWidth));
  int16_t overhang = tm.tmOverhang;
  tm.tmOverhang = static_cast<int16_t>(xToLogical(s, overhang));
  *metrics = tm;
  return TRUE;
}

PLT_API BOOL GetCharWidth(HDC hdc, UINT first, UINT last, int16_t* widths) {
  DcObject* dc = findDc(hdc);
  // `last` stops at 255 because text is handled as single bytes. The caller's array needs last -
  // first + 1 entries.
  if (!dc || !widths || first > last || last > 255) return FALSE;
  const RealFont& rf = realizeFont(*dc);
  for (UINT c = first; c <= last; ++c) widths[c - first] = static_cast<int16_t>(xToLogical(dc->s, rf.widths[c]));
  return TRUE;
}

PLT_API int GetTextFace(HDC hdc, int size, LPSTR face) {
  DcObject* dc = findDc(hdc);
  if (!dc) return 0;
  const RealFont& rf = realizeFont(*dc);
  // Without a buffer the answer is the length of the name, without the terminator.
  if (!face || size <= 0) return static_cast<int>(rf.faceName.size());
  // Leaves room for the terminator: a size of 5 copies at most 4 characters and answers 4.
  size_t n = std::min<size_t>(rf.faceName.size(), static_cast<size_t>(size - 1));
  std::memcpy(face, rf.faceName.data(), n);
  face[n] = 0;
  return static_cast<int>(n);
}

PLT_API int SetTextJustification(HDC hdc, int extra, int breaks) {
  DcObject* dc = findDc(hdc);
  if (!dc) return 0;
  if (isRecording(hdc)) record(hdc, META_SETTEXTJUSTIFICATION, {breaks, extra});
  // Without breaks the extra space is cleared too, and runAdvances then skips its division. The
  // state is kept even while recording.
  dc->s.justifyExtra = breaks > 0 ? extra : 0;
  dc->s.justifyBreaks = std::max(0, breaks);
  return 1;
}

PLT_API LONG TabbedTextOut(HDC hdc, int x, int y, LPCSTR text, int count, int tabCount,
                           const int16_t* tabs, int tabOrigin) {
  DcObject* dc = findDc(hdc);
  if (!dc || count < 0 || (!text && count > 0) || isRecording(hdc)) return 0;
  // Drawing and GetTabbedTextExtent share tabbedRun, so the width answered here is that of the
  // text as drawn.
  int w = tabbedRun(*dc, x, y, text, count, tabCount, tabs, tabOrigin, true);
  return MAKELONG(xToLogical(dc->s, w), yToLogical(dc->s, realizeFont(*dc).tm.tmHeight));
}

PLT_API DWORD GetTabbedTextExtent(HDC hdc, LPCSTR text, int count, int tabCount, const int16_t* tabs) {
  DcObject* dc = findDc(hdc);
  if (!dc || count < 0 || (!text && count > 0)) return 0;
  int w = tabbedRun(*dc, 0, 0, text, count, tabCount, tabs, 0, false);
  return MAKELONG(xToLogical(dc->s, w), yToLogical(dc->s, realizeFont(*dc).tm.tmHeight));
}

// Draws the text, or lets the callback draw, in black on a white memory bitmap, then paints every
// other pixel that is no longer white onto the DC.
PLT_API BOOL GrayString(HDC hdc, HBRUSH brush, GRAYSTRINGPROC output, LPARAM data, int count, int x, int y,
                        int width, int height) {
  DcObject* dc = findDc(hdc);
  if (!dc) return FALSE;
  LPCSTR text = reinterpret_cast<LPCSTR>(data);
  // Without a callback `data` is the text itself, and a count of 0 means up to its terminator.
  if (!output) count = length(text, count == 0 ? -1 : count);
  if (width == 0 || height == 0) {
    // With a callback the data may be anything, so its size cannot be measured and the caller has
    // to give it.
    if (output) return FALSE;
    SIZE s = extentOf(*dc, text, count);
    if (width == 0) width = s.cx;
    if (height == 0) height = s.cy;
  }
  HDC mem = CreateCompatibleDC(hdc);
  HBITMAP bm = CreateBitmap(width, height, 1, 24, nullptr);
  HGDIOBJ oldBitmap = SelectObject(mem, bm);
  RECT all{0, 0, static_cast<int16_t>(width), static_cast<int16_t>(height)};
  FillRect(mem, &all, stockHandle(WHITE_BRUSH));
  // The text must be drawn with the caller's font, which a new memory DC does not have selected.
  SelectObject(mem, dc->s.font);
  SetTextColor(mem, RGB(0, 0, 0));
  SetBkMode(mem, TRANSPARENT);
  BOOL ok = output ? output(mem, data, count) : TextOut(mem, 0, 0, text, count);
  // Every other pixel of the output is painted with the brush (gray when none is given).
  BitmapObject* b = findBitmap(bm);
  int dx, dy;
  toDevice(dc->s, x, y, dx, dy);
  Mask mask;
  mask.Reset(IRect{dx, dy, dx + width, dy + height});
  // The drawing has to reach the bitmap's memory before the loops below read it.
  cairo_surface_flush(b->surface);
  for (int yy = 0; yy < height; ++yy)
    for (int xx = 0; xx < width; ++xx)
      if ((b->pixels()[static_cast<size_t>(yy) * b->stride() + xx] & 0xFFFFFF) != 0xFFFFFF && ((xx + yy) & 1) == 0)
        mask.set(dx + xx, dy + yy, 1);
  Fill f = brush ? brushFill(*dc, brush) : solidFill(0x808080);
  // A hollow brush would paint nothing, so gray takes its place.
  if (f.none) f = solidFill(0x808080);
  paintMask(*dc, mask, f, Fill{}, R2_COPYPEN);
  // The bitmap must be selected out of the DC before it can be deleted.
  SelectObject(mem, oldBitmap);
  DeleteDC(mem);
  DeleteObject(bm);
  return ok;
}

PLT_API int EnumFonts(HDC hdc, LPCSTR face, FONTENUMPROC callback, LPARAM data) {
  DcObject* dc = findDc(hdc);
  if (!dc || !callback) return 0;
  int result = 1;
  for (const MappedFace& m : mappedFaces()) {
    if (face && strcasecmp(face, m.name) != 0) continue;
    // Raster faces list several heights only when asked for by name; an enumeration of all faces
    // calls back once per face. The 0 for other faces turns into 16 below.
    std::vector<int> heights = m.raster && !face ? std::vector<int>{13} : m.raster ? std::vector<int>{13, 16, 20}
                                                                                   : std::vector<int>{0};
    for (int h : heights) {
      LOGFONT lf{};
      lf.lfHeight = static_cast<int16_t>(h ? h : 16);
      lf.lfWeight = std::strcmp(m.name, "System") == 0 ? FW_BOLD : FW_NORMAL;
      lf.lfPitchAndFamily = m.pitchAndFamily;
      std::strncpy(lf.lfFaceName, m.name, LF_FACESIZE - 1);
      TEXTMETRIC tm = realizeLogFont(lf, lf.lfHeight, 0, false).tm;
      result = callback(&lf, &tm, m.raster ? RASTER_FONTTYPE : TRUETYPE_FONTTYPE, data);
      // A callback that answers 0 ends the enumeration at once. If no face matches, the result is
      // still 1.
      if (!result) return 0;
    }
  }
  return result;
}
