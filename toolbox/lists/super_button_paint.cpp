// Painting of the picture push button: outline, bevel, frames, the division between picture and
// caption, the picture (fitted, scaled or as it is), the caption and the focus frame.
#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>

#include "base/drawing.h"
#include "gdi.h"
#include "kernel.h"
#include "kernel/locked_block.h"
#include "lists/button_window.h"
#include "pltdll/super_button.h"
#include "user.h"

namespace {

// Paints the button from the outside in: face, outline, bevel and optional inner frame each narrow
// the rectangle, and what is left goes to picture and caption. SUPERBTNPAINT drives the steps;
// divide splits the space when both items exist, then drawPicture and drawCaption centre each in
// its share. Painter carries the device context, the record and the pressed state through these
// steps. drawPicture keeps a fitted copy in the picture's slot, so SUPERBTNDROPFITTED has to be
// called when the available area or the look changes.
struct Painter {
  HDC dc;
  SuperBtnRecord& b;
  bool pressed;

  // A frame of the bevel's width, sunken or raised, flipped while pressed unless the style keeps it.
  void frame(RECT r, bool sunken) const {
    if (pressed && !(b.style & kSuperFramesKeep)) sunken = !sunken;
    pltdll::DRAW3DFRAME(dc, &r, b.bevel, b.colours.shadow, b.colours.highlight, sunken, false);
  }
  // The frame around an item at (x, y) of w by h, within its area.
  void frameAround(const RECT& area, int x, int y, int w, int h, bool sunken) const {
    // Four pixels of margin on each side, cut off at the area's edges; divide reserves the
    // matching 8 pixels per framed item.
    frame(RECT{SHORT(std::max<int>(area.left, x - 4)), SHORT(std::max<int>(area.top, y - 4)),
               SHORT(std::min<int>(area.right, x + w + 4)), SHORT(std::min<int>(area.bottom, y + h + 4))},
          sunken);
  }
};

int widthOf(const RECT& r) { return r.right - r.left; }
int heightOf(const RECT& r) { return r.bottom - r.top; }

// Draws one ring, or two for the default button, and shrinks the caller's rectangle by a pixel per
// ring so that the bevel starts inside them.
void outline(HDC dc, RECT& r, const SuperBtnRecord& b, bool rounded) {
  HPEN pen = CreatePen(PS_SOLID, 1, b.colours.outline);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  // The hollow brush keeps the interior, already filled with the face colour, from being painted
  // over.
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  for (int i = 0; i < ((b.style & kSuperDefault) ? 2 : 1); ++i) {
    if (rounded) RoundRect(dc, r.left, r.top, r.right, r.bottom, 2, 2);
    else Rectangle(dc, r.left, r.top, r.right, r.bottom);
    pltdll::SHRINKRECT(&r, 1, 1);
  }
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(pen);
}

// Splits R between the picture (P) and the caption (T): gap, item, gap, item, gap.
void divide(HDC dc, const SuperBtnRecord& b, const ButtonImage& slot, int pictureWidth, const char* caption,
            const RECT& r, RECT& p, RECT& t) {
  // The two areas overlap by the middle gap, so that centring each item in its own area gives
  // equal gaps. With a width of 100, a caption of 40 on the left and a picture of 30, g is 10: the
  // caption gets 0 to 60 and lands at 10 to 50, the picture gets 50 to 100 and lands at 60 to 90.
  if (b.style & (kSuperCaptionLeft | kSuperPictureLeft)) {
    int cw = LOWORD(GetTextExtent(dc, caption, int(strlen(caption)))) +
             ((b.style & (kSuperCaptionSunken | kSuperCaptionRaised)) ? 8 : 0);
    int iw = pictureWidth + ((b.style & (kSuperPictureSunken | kSuperPictureRaised)) ? 8 : 0);
    int g = (widthOf(r) - cw - iw) / 3;
    if (b.style & kSuperCaptionLeft) {
      int k = r.left + g + cw;
      // Only the edge facing the other item moves; the outer edges keep the values of `r` that the
      // caller put in.
      t.right = SHORT(k + g);
      p.left = SHORT(k);
    } else {
      int k = r.left + g + iw;
      p.right = SHORT(k + g);
      t.left = SHORT(k);
    }
    return;
  }
  // Without a left style the items are stacked by the same rule, with the picture on top unless
  // kSuperCaptionAbove is set.
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  int ch = tm.tmHeight + ((b.style & (kSuperCaptionSunken | kSuperCaptionRaised)) ? 8 : 0);
  int ih = slot.height + ((b.style & (kSuperPictureSunken | kSuperPictureRaised)) ? 8 : 0);
  int g = (heightOf(r) - ch - ih) / 3;
  if (!(b.style & kSuperCaptionAbove)) {
    int k = r.top + g + ih;
    p.bottom = SHORT(k + g);
    t.top = SHORT(k);
  } else {
    int k = r.top + g + ch;
    t.bottom = SHORT(k + g);
    p.top = SHORT(k);
  }
}

// Draws `source` (of srcW by srcH) stretched by sx, sy with its corner at (x, y), within P; a
// picture larger than its area shows its middle.
void drawScaled(HDC dc, HBITMAP source, int slotW, int slotH, double sx, double sy, int pw, int ph, int x, int y,
                const RECT& p) {
  x = std::max<int>(x, p.left);
  y = std::max<int>(y, p.top);
  // The part of the source that fits is the room divided by the scale. For a picture 100 wide, a
  // scale of 2 and a room of 120, srcW is 60 and srcX 20, so the middle 60 columns fill the 120
  // pixels.
  int srcW = std::min(slotW, int((p.right - x) / sx)), srcH = std::min(slotH, int((p.bottom - y) / sy));
  int srcX = std::max(0, (slotW - srcW) / 2), srcY = std::max(0, (slotH - srcH) / 2);
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, source);
  // StretchBlt takes logical units; MM_TEXT makes one unit one pixel.
  int oldMode = SetMapMode(dc, MM_TEXT);
  // Dropped rows and columns are left out rather than combined with their neighbours, which keeps
  // colours intact when shrinking.
  int oldStretch = SetStretchBltMode(dc, COLORONCOLOR);
  StretchBlt(dc, x, y, std::min(pw, p.right - x), std::min(ph, p.bottom - y), memory, srcX, srcY, srcW, srcH, SRCCOPY);
  SetStretchBltMode(dc, oldStretch);
  SetMapMode(dc, oldMode);
  SelectObject(memory, old);
  DeleteDC(memory);
}

// Has three sources: the fitted copy when `fit` is set, the original at its own size, or either of
// them stretched when scaling.
void drawPicture(const Painter& painter, ButtonImage& slot, const RECT& p, int pw, int ph, bool scaled, double sx,
                 double sy) {
  HDC dc = painter.dc;
  SuperBtnRecord& b = painter.b;
  int x, y;
  if (b.fit) {
    // Made on the first painting and reused until it is dropped; a later change of `p` alone does
    // not renew it.
    if (slot.fitted == 0)
      slot.fitted = slot.kind == 1 ? pltdll::DRAWICONSTRETCHED(dc, &p, b.colours.face, HICON(slot.picture))
                                   : pltdll::DRAWBITMAPSTRETCHED(dc, HBITMAP(slot.picture), &p);
    BITMAP bm{};
    GetObject(slot.fitted, sizeof bm, &bm);
    int w = scaled ? int(bm.bmWidth * sx) : bm.bmWidth, h = scaled ? int(bm.bmHeight * sy) : bm.bmHeight;
    x = p.left + (widthOf(p) - w) / 2;
    y = p.top + (heightOf(p) - h) / 2;
  } else {
    x = p.left + (widthOf(p) - pw) / 2;
    y = p.top + (heightOf(p) - ph) / 2;
    if (b.style & (kSuperPictureSunken | kSuperPictureRaised))
      painter.frameAround(p, x, y, pw, ph, !(b.style & kSuperPictureRaised));
  }
  // The picture follows the press by one pixel unless a separate down picture already shows it.
  // This comes after frameAround, so the frame stays in place.
  if (painter.pressed && b.down.kind == 0) {
    ++x;
    ++y;
  }
  if (!scaled) {
    if (slot.fitted != 0) pltdll::DRAWBITMAPCENTERED(dc, slot.fitted, &p, x, y);
    else if (slot.kind == 1) pltdll::DRAWICONCENTERED(dc, &p, b.colours.face, x, y, HICON(slot.picture));
    else pltdll::DRAWBITMAPCENTERED(dc, HBITMAP(slot.picture), &p, x, y);
    return;
  }
  HBITMAP source = slot.fitted != 0 ? slot.fitted : HBITMAP(slot.picture), made = 0;
  // StretchBlt needs a bitmap, so an icon is first drawn into a temporary one at the system's icon
  // size, which is deleted after use.
  if (slot.fitted == 0 && slot.kind == 1) {
    RECT iconRect = {0, 0, SHORT(GetSystemMetrics(SM_CXICON)), SHORT(GetSystemMetrics(SM_CYICON))};
    source = made = pltdll::DRAWICONSTRETCHED(dc, &iconRect, b.colours.face, HICON(slot.picture));
  }
  drawScaled(dc, source, slot.width, slot.height, sx, sy, pw, ph, x, y, p);
  if (made != 0) DeleteObject(made);
}

// Draws the caption centred in T; answers the rectangle it took (T after the pressed offset).
RECT drawCaption(const Painter& painter, const char* caption, RECT t, bool enabled) {
  HDC dc = painter.dc;
  SuperBtnRecord& b = painter.b;
  RECT measure = {0, 0, 0, 0};
  // Only measures; it gives the width without the ampersands that mark a mnemonic.
  DrawText(dc, caption, -1, &measure, DT_CALCRECT | DT_SINGLELINE);
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  int cw = widthOf(measure), ch = tm.tmHeight;
  // A caption larger than its area starts at the area's edge instead of before it.
  int x = t.left + std::max(0, (widthOf(t) - cw) / 2), y = t.top + std::max(0, (heightOf(t) - ch) / 2);
  if (b.style & (kSuperCaptionSunken | kSuperCaptionRaised))
    painter.frameAround(t, x, y, cw, ch, !(b.style & kSuperCaptionRaised));
  t = RECT{SHORT(x), SHORT(y), SHORT(std::min<int>(t.right, x + cw)), SHORT(std::min<int>(t.bottom, y + ch))};
  SetTextColor(dc, b.colours.text);
  SetBkColor(dc, b.colours.face);
  // Shifted after the frame is drawn, so the text moves with the press while its frame does not.
  if (painter.pressed) OffsetRect(&t, 1, 1);
  if (enabled) {
    DrawText(dc, caption, -1, &t, DT_SINGLELINE);
  } else {
    // GrayString does not treat an ampersand as a mnemonic mark and would show it, so the marks
    // are removed first.
    std::string plain = pltdll::withoutAmpersands(caption);
    HBRUSH brush = CreateSolidBrush(b.colours.text);
    GrayString(dc, brush, nullptr, reinterpret_cast<LPARAM>(plain.c_str()), int(plain.size()), x, y, 0, 0);
    DeleteObject(brush);
  }
  return t;
}

}  // namespace

// The window argument is unused: all state comes from the record and the other arguments, so the
// same picture can be drawn into any device context.
PLT_API void SUPERBTNPAINT(HWND, SuperBtnRecord* record, HDC dc, LPCRECT area, BOOL enabled, BOOL focused,
                           BOOL rounded, BOOL scaled, LPCRECT reference) {
  if (record == nullptr || area == nullptr) return;
  SuperBtnRecord& b = *record;
  Painter painter{dc, b, b.pressed != 0};
  RECT r = *area;
  HBRUSH face = CreateSolidBrush(b.colours.face);
  FillRect(dc, &r, face);
  DeleteObject(face);
  SetTextColor(dc, b.colours.text);
  SetBkColor(dc, b.colours.face);
  HGDIOBJ oldFont = b.font != 0 ? SelectObject(dc, b.font) : 0;
  outline(dc, r, b, rounded);
  pltdll::DRAW3DFRAME(dc, &r, b.bevel, b.colours.shadow, b.colours.highlight, painter.pressed, painter.pressed);
  pltdll::SHRINKRECT(&r, b.bevel, b.bevel);
  if (b.style & (kSuperInnerSunken | kSuperInnerRaised)) {
    pltdll::SHRINKRECT(&r, b.inset, b.inset);
    painter.frame(r, !(b.style & kSuperInnerRaised));
    pltdll::SHRINKRECT(&r, b.bevel, b.bevel);
  }
  // Keeps the caption locked until the function returns, since `caption` points straight into the
  // block.
  platform::LockedBlock<const char> captionLock(b.caption);
  const char* caption = captionLock.get();
  size_t length = caption != nullptr ? strlen(caption) : 0;
  RECT p = r, t = r;
  // A disabled button takes its disabled picture even while pressed; a state without a picture of
  // its own falls back to `up`.
  ButtonImage& slot = !enabled && b.disabled.kind != 0 ? b.disabled : painter.pressed && b.down.kind != 0 ? b.down : b.up;
  // A reference without width or height turns scaling off, which prevents a division by zero. An
  // area of 200 on a reference of 100 gives a scale of 2, so a picture 32 wide is drawn 64 wide.
  bool scaling = scaled && reference != nullptr && widthOf(*reference) > 0 && heightOf(*reference) > 0;
  double sx = scaling ? double(widthOf(*area)) / widthOf(*reference) : 1.0;
  double sy = scaling ? double(heightOf(*area)) / heightOf(*reference) : 1.0;
  int pw = int(slot.width * sx), ph = int(slot.height * sy);
  // With only one of the two present there is no split, and it is centred in the whole of `r`.
  if (length > 0 && slot.kind != 0) divide(dc, b, slot, pw, caption, r, p, t);
  if (slot.kind != 0) drawPicture(painter, slot, p, pw, ph, scaling, sx, sy);
  RECT taken = t;
  if (length > 0) taken = drawCaption(painter, caption, t, enabled != 0);
  if (focused) {
    RECT f = taken;
    // With a caption the frame hugs the drawn text, which already includes the pressed offset;
    // without one it runs inside the bevel and is shifted here.
    if (length > 0) f = RECT{SHORT(taken.left - 1), taken.top, SHORT(taken.right + 1), SHORT(taken.bottom + 1)};
    else {
      f = r;
      if (painter.pressed) OffsetRect(&f, 1, 1);
      pltdll::SHRINKRECT(&f, 1, 1);
    }
    // Without a caption, an interior of 12 pixels or less in either direction gets no focus frame.
    if (length > 0 || (widthOf(r) > 12 && heightOf(r) > 12)) SUPERBTNFOCUSFRAME(dc, &f, b.focusBrush);
  }
  if (oldFont != 0) SelectObject(dc, oldFont);
}

// Drawn by exclusive or, so a second call on the same rectangle and background removes the frame
// again.
PLT_API void SUPERBTNFOCUSFRAME(HDC dc, LPCRECT rect, HBRUSH pattern) {
  COLORREF oldText = SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  int oldRop = SetROP2(dc, R2_XORPEN);
  // Makes the brush take up its origin anew at the next selection, so it must come before
  // SelectObject.
  UnrealizeObject(pattern);
  HGDIOBJ oldBrush = SelectObject(dc, pattern);
  // Without a pen a Rectangle comes out one pixel smaller each way, so the strips of 2 below
  // appear one pixel thick.
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
  const RECT& r = *rect;
  Rectangle(dc, r.left, r.top, r.right, r.top + 2);
  Rectangle(dc, r.left, r.bottom - 2, r.right, r.bottom);
  // Starts one row lower, so the top corner is not inverted twice.
  Rectangle(dc, r.left, r.top + 1, r.left + 2, r.bottom);
  Rectangle(dc, r.right - 2, r.top + 1, r.right, r.bottom);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  SetROP2(dc, oldRop);
  SetTextColor(dc, oldText);
}

PLT_API void SUPERBTNDROPFITTED(SuperBtnRecord* record) {
  if (record == nullptr) return;
  for (ButtonImage* slot : {&record->up, &record->down, &record->disabled}) {
    if (slot->fitted != 0) DeleteObject(slot->fitted);
    // Zero tells drawPicture to make a new copy and makes a repeated call harmless; the original
    // picture in the slot stays.
    slot->fitted = 0;
  }
}
