// Screen drawing primitives of forms and objects (see shapes_paint.h).
#include "forms/paint/shapes_paint.h"

#include <cstring>
#include <string>

#include "kernel/locked_block.h"
#include "model/form_record.h"
#include "model/object_commands.h"
#include "model/object_data.h"
#include "model/property_blocks.h"
#include "model/shared_routines.h"
#include "model/task_state.h"

namespace plt::forms {
namespace {

// Draws the shapes, frames, texts and pictures of objects from a style block, a byte record read
// at fixed offsets. drawShape and drawPictureBox pick the way to draw by kind or data format and
// pass the work to the frame, text, bitmap and metafile routines. drawStyleFrame and drawStyleText
// take widths, resolution and offsets as parameters, and the wrappers DRAWSTYLEFRAME and
// DRAWOBJECTTEXT supply those of the screen. A routine that gets a raw style pointer does not
// check its size, so its caller must have done so.
constexpr COLORREF kWhite = 0x00FFFFFF;
constexpr COLORREF kBlack = 0x00000000;
constexpr WORD kFirstPattern = 'A';
constexpr WORD kLastPattern = 'H';

void bar(HDC dc, int x, int y, int width, int height) {
  // A rectangle smaller than its frame gives sizes of zero or less; PatBlt would draw a negative
  // one to the other side of the point.
  if (width > 0 && height > 0) PatBlt(dc, x, y, width, height, PATCOPY);
}

// PatBlt paints with the selected brush, so the colour is chosen by selecting it. The old brush
// goes back first, because a selected brush must not be deleted.
void withBrush(HDC dc, COLORREF color, void (*draw)(HDC, const RECT&, int), const RECT& r, int w) {
  HBRUSH brush = CreateSolidBrush(color);
  HGDIOBJ old = SelectObject(dc, brush);
  draw(dc, r, w);
  SelectObject(dc, old);
  DeleteObject(brush);
}

// The bars of the 3-D frames, each in the colour selected before the call.
void leftTop(HDC dc, const RECT& r, int w) {
  // For a rectangle 0,0,100,50 and w 2 the bars are 2 by 48 and 98 by 2. They stop short of the
  // ends where rightBottom's bars lie, and the top-right and bottom-left corner squares keep the
  // fill.
  bar(dc, r.left, r.top, w, r.bottom - r.top - w);
  bar(dc, r.left, r.top, r.right - r.left - w, w);
}
void rightBottom(HDC dc, const RECT& r, int w) {
  bar(dc, r.right - w, r.top + w, w, r.bottom - r.top - w);
  bar(dc, r.left + w, r.bottom - w, r.right - r.left - w, w);
}
void innerLeftTop(HDC dc, const RECT& r, int w) {
  bar(dc, r.left + w, r.top + w, w, r.bottom - r.top - w);
  bar(dc, r.left + w, r.top + w, r.right - r.left - w, w);
}
// The second ring, one width further in: for 0,0,100,50 and w 2 the right bar starts at 96,4 and
// is 44 high, the bottom bar starts at 4,46 and is 94 wide.
void innerRightBottom(HDC dc, const RECT& r, int w) {
  bar(dc, r.right - 2 * w, r.top + 2 * w, w, r.bottom - r.top - 3 * w);
  bar(dc, r.left + 2 * w, r.bottom - 2 * w, r.right - r.left - 3 * w, w);
}

}  // namespace

COLORREF resolveColor(COLORREF color, int systemIndex) {
  // The system colour is looked up at each call, so a change of the system colours shows at the
  // next painting.
  return color == kSystemColor ? GetSysColor(systemIndex) : color;
}

// *owned tells the caller whether to delete the brush: true for one made here, false for the stock
// brush.
HBRUSH styleBrush(const uint8_t* style, bool* owned) {
  *owned = false;
  WORD pattern = getU16(style, style::kFillPattern);
  COLORREF fill = getU32(style, style::kFillColor);
  if (pattern == kFillSolid) {
    *owned = true;
    return CreateSolidBrush(resolveColor(fill, COLOR_WINDOW));
  }
  HBRUSH brush = 0;
  if (pattern >= kFirstPattern && pattern <= kLastPattern) {
    COLORREF first = fill == kSystemColor ? GetSysColor(COLOR_WINDOWTEXT) : fill;
    // A fill of kSystemColor takes both pattern colours from the system and leaves the stored back
    // colour unused.
    COLORREF second = fill == kSystemColor ? GetSysColor(COLOR_WINDOW) : getU32(style, style::kPatternBackColor);
    HINSTANCE library = GetModuleHandle("PLT");
    // The pattern letter is itself the resource number, 65 for 'A' to 72 for 'H'.
    brush = PATTERNBRUSHFROMBITMAP(library, MAKEINTRESOURCE(pattern), first, second);
  }
  // An unknown pattern, or one whose brush could not be made, leaves the inside unfilled.
  if (brush == 0) return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
  *owned = true;
  return brush;
}

void drawShape(HDC dc, WORD kind, WORD dataFormat, const RECT& rect, HGLOBAL styleHandle, HGLOBAL text) {
  platform::LockedBlock<const uint8_t> locked(styleHandle);
  const uint8_t* style = locked.get();
  if (style == nullptr || GlobalSize(styleHandle) < style::kSize) return;
  bool ownedBrush;
  HBRUSH brush = styleBrush(style, &ownedBrush);
  // A pattern brush takes up a new origin only when it is realized again, so both calls come
  // before it is selected. The pattern then starts at the shape's corner.
  UnrealizeObject(brush);
  SetBrushOrg(dc, rect.left, rect.top);
  int w = getI16(style, style::kPenWidth);
  HPEN pen = CreatePen(getI16(style, style::kPenStyle), w,
                       resolveColor(getU32(style, style::kPenColor), COLOR_WINDOWFRAME));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  // A pen draws centred on its path, so the round shapes move in by half its width to stay inside
  // the rectangle: with w 4, edges 10 and 110 become 12 and 108.
  int half = w / 2;
  const DWORD dpiX = task().screen.dpiX, dpiY = task().screen.dpiY;
  switch (kind) {
    case kKindRectangle:
      DRAWSTYLEFRAME(dc, &rect, brush, style);
      break;
    case kKindRoundRectangle:
      // The corners are rounded by an ellipse a quarter of an inch across, 24 pixels at 96 dpi.
      RoundRect(dc, rect.left + half, rect.top + half, rect.right - half, rect.bottom - half, dpiX / 4, dpiY / 4);
      break;
    case kKindEllipse:
      Ellipse(dc, rect.left + half, rect.top + half, rect.right - half, rect.bottom - half);
      break;
    default:  // line
      // For a line the data format is the direction: 0 runs from top left to bottom right,
      // anything else from top right to bottom left.
      if (dataFormat == 0) {
        MoveTo(dc, rect.left, rect.top);
        LineTo(dc, rect.right, rect.bottom);
      } else {
        MoveTo(dc, rect.right, rect.top);
        LineTo(dc, rect.left, rect.bottom);
      }
      break;
  }
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  if (ownedBrush) DeleteObject(brush);
  DeleteObject(pen);
  // DRAWOBJECTTEXT locks the same handle itself; w was copied out and stays usable.
  locked.unlock();
  if (text == 0) return;
  RECT inside = rect;
  // The text keeps two pixels from the frame and one more on the right: with w 1, a rectangle from
  // 0 to 100 leaves 3 to 96.
  InflateRect(&inside, -(2 + w), -(2 + w));
  inside.right = static_cast<int16_t>(inside.right - 1);
  DRAWOBJECTTEXT(dc, text, &inside, styleHandle, FALSE);
}

void drawPictureBox(HDC dc, const RECT& rect, WORD format, HANDLE data, HPALETTE palette, HGLOBAL style,
                    BOOL noPrefix) {
  if (data == 0) {
    FrameRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    return;
  }
  if (format == kDataBitmap) {
    HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
    STRETCHBITMAP(dc, static_cast<HBITMAP>(data), palette, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, TRUE, SRCCOPY);
    SetCursor(old);
  } else if (format == kDataMetafile) {
    playMetafilePicture(dc, rect, data);
  } else {
    DRAWOBJECTTEXT(dc, data, &rect, style, noPrefix);
  }
}

void drawStyleFrame(HDC dc, const RECT& r, HBRUSH brush, const uint8_t* style, const FrameDrawing& how) {
  // The fill covers the whole rectangle and so must come before the frame; it is also all that is
  // drawn when the width is zero.
  FillRect(dc, &r, brush);
  int w = how.width;
  // The frame bits are in the second word at kFrameStyle; the first holds the text effects that
  // drawStyleText reads.
  WORD frame = getU16(style, style::kFrameStyle + 2);
  COLORREF color = resolveColor(getU32(style, style::kPenColor), COLOR_WINDOWFRAME);
  if (w <= 0) return;
  if (frame & (kFrameSunken | kFrameRaised)) {
    if (!how.threeD) return;
    // Sunken wins when both bits are set: the pen colour goes to the left and top, white to the
    // right and bottom. Raised swaps them.
    bool sunken = (frame & kFrameSunken) != 0;
    withBrush(dc, sunken ? color : kWhite, leftTop, r, w);
    withBrush(dc, sunken ? kWhite : color, rightBottom, r, w);
    return;
  }
  if (frame & kFrameEtched) {
    if (!how.threeD) return;
    // Two rings in opposite colours make the groove, so an etched frame takes up twice w on each
    // side.
    withBrush(dc, color, leftTop, r, w);
    withBrush(dc, kWhite, innerLeftTop, r, w);
    withBrush(dc, kWhite, rightBottom, r, w);
    withBrush(dc, color, innerRightBottom, r, w);
    return;
  }
  if (!how.plainSides) return;
  // Without the kFrameSidesChosen bit the four side bits are ignored and all sides are drawn.
  bool chosen = (frame & kFrameSidesChosen) != 0;
  HBRUSH solid = CreateSolidBrush(color);
  HGDIOBJ old = SelectObject(dc, solid);
  auto side = [&](int x, int y, int width, int height) {
    if (how.side != nullptr) how.side(dc, x, y, width, height);
    else bar(dc, x, y, width, height);
  };
  if (!chosen || (frame & kFrameLeft)) side(r.left, r.top, w, r.bottom - r.top);
  if (!chosen || (frame & kFrameTop)) side(r.left, r.top, r.right - r.left, w);
  if (!chosen || (frame & kFrameRight)) side(r.right - w, r.top, w, r.bottom - r.top);
  if (!chosen || (frame & kFrameBottom)) side(r.left, r.bottom - w, r.right - r.left, w);
  SelectObject(dc, old);
  DeleteObject(solid);
}

void drawStyleText(HDC dc, const std::string& content, const RECT& rect, const uint8_t* s, UINT extraFormat,
                   const TextDrawing& how) {
  LOGFONT logFont{};
  readLogFont(s + style::kFont, &logFont);
  // The style keeps the height in twips, so one style serves any resolution: 240 twips at 96 dpi
  // are 16 pixels. A width of 0 lets Windows choose the one that suits the height.
  logFont.lfHeight = DEVICEFROMTWIPS(logFont.lfHeight, how.fontDpi);
  logFont.lfWidth = 0;
  HFONT font = CreateFontIndirect(&logFont);
  HGDIOBJ oldFont = SelectObject(dc, font);
  int oldMode = SetBkMode(dc, getI16(s, style::kBackMode));
  COLORREF oldBack = SetBkColor(dc, getU32(s, style::kTextBackColor));
  UINT format = getU16(s, style::kAlignment) | DT_WORDBREAK | DT_EXPANDTABS | extraFormat;
  RECT place = rect;
  // DrawText centres vertically or aligns to the bottom only for a single line, so wrapped text is
  // measured on a copy and moved by hand. In a place from 0 to 100, text 40 high starts at 60 for
  // the bottom and at 30 for the centre. Text too high for the place starts at its top.
  if ((format & DT_SINGLELINE) == 0 && (format & (DT_VCENTER | DT_BOTTOM)) != 0) {
    RECT measure = place;
    int height = DrawText(dc, content.c_str(), -1, &measure, format | DT_CALCRECT);
    int space = place.bottom - place.top;
    if (space >= height) {
      if (format & DT_BOTTOM) {
        place.top = static_cast<int16_t>(place.bottom - height);
      } else {
        place.top = static_cast<int16_t>(place.top + (space - height) / 2);
        place.bottom = static_cast<int16_t>(place.top + height);
      }
    }
  }
  COLORREF color = resolveColor(getU32(s, style::kTextColor), COLOR_WINDOWTEXT);
  WORD effects = getU16(s, style::kFrameStyle);
  // White text would vanish on a white shade, so it gets a black one.
  COLORREF shade = color == kWhite ? kBlack : kWhite;
  RECT moved = place;
  OffsetRect(&moved, how.effectOffset, how.effectOffset);
  COLORREF oldColor;
  // The text is drawn twice, the shade first so that the real colour lies on top. Engraved moves
  // the shade by the offset, embossed moves the text. Only the first SetTextColor returns the
  // colour to restore.
  if (effects & (kTextEngraved | kTextEmbossed)) {
    bool engraved = (effects & kTextEngraved) != 0;
    oldColor = SetTextColor(dc, shade);
    DrawText(dc, content.c_str(), -1, engraved ? &moved : &place, format);
    SetTextColor(dc, color);
    DrawText(dc, content.c_str(), -1, engraved ? &place : &moved, format);
  } else {
    oldColor = SetTextColor(dc, color);
    DrawText(dc, content.c_str(), -1, &place, format);
  }
  SetTextColor(dc, oldColor);
  SetBkColor(dc, oldBack);
  SetBkMode(dc, oldMode);
  SelectObject(dc, oldFont);
  DeleteObject(font);
}

// Fits the bitmap without enlarging it, and centres it. In 200 by 100, a 50 by 40 bitmap keeps its
// size at 75,30. One of 400 by 300 first becomes 200 by 150, then 133 by 100 at 33,0. The products
// are taken as long because 300 * 200 exceeds a 16-bit int. The bitmap's width must be above zero.
RECT fitBitmap(int bitmapWidth, int bitmapHeight, int x, int y, int width, int height) {
  int drawWidth = width, drawHeight = height, left = x, top = y;
  if (bitmapWidth < width) {
    drawWidth = bitmapWidth;
    drawHeight = bitmapHeight;
    left = x + (width - drawWidth) / 2;
  } else {
    drawWidth = width;
    drawHeight = static_cast<int>(static_cast<long>(bitmapHeight) * width / bitmapWidth);
  }
  if (drawHeight > height) {
    drawWidth = static_cast<int>(static_cast<long>(drawWidth) * height / drawHeight);
    drawHeight = height;
    left = x + (width - drawWidth) / 2;
  } else {
    top = y + (height - drawHeight) / 2;
  }
  return RECT{static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(left + drawWidth),
              static_cast<int16_t>(top + drawHeight)};
}

void playMetafilePicture(HDC dc, const RECT& rect, HANDLE data) {
  METAFILEPICT picture{};
  {
    platform::LockedBlock<const uint8_t> p(data);
    if (!p) return;
    // The block holds four 16-bit words, 8 bytes; a shorter one leaves hMF 0 and nothing is
    // played.
    if (GlobalSize(data) >= 8) {
      picture.mm = getI16(p.get(), 0);
      picture.xExt = getI16(p.get(), 2);
      picture.yExt = getI16(p.get(), 4);
      picture.hMF = getU16(p.get(), 6);
    }
  }
  if (picture.hMF == 0) return;
  POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
  // The viewport is set in device units, so the corners are converted while the caller's mapping
  // still holds. SaveDC and RestoreDC then undo the new mapping and what the metafile's records
  // change.
  LPtoDP(dc, corners, 2);
  int saved = SaveDC(dc);
  SETMETAFILEMAPPING(dc, &picture, corners[0], corners[1]);
  PlayMetaFile(dc, picture.hMF);
  RestoreDC(dc, saved);
}

}  // namespace plt::forms

using namespace plt;
using namespace plt::forms;

void DRAWSTYLEFRAME(HDC dc, const RECT* rect, HBRUSH brush, const uint8_t* style) {
  FrameDrawing how;
  how.width = getI16(style, style::kPenWidth);
  drawStyleFrame(dc, *rect, brush, style, how);
}

void DRAWOBJECTTEXT(HDC dc, HGLOBAL text, const RECT* rect, HGLOBAL style, BOOL noPrefix) {
  if (text == 0 || style == 0 || rect == nullptr) return;
  platform::LockedBlock<const uint8_t> s(style);
  if (!s || GlobalSize(style) < style::kSize) return;
  TextDrawing how;
  how.fontDpi = task().screen.dpiY;
  how.effectOffset = 1;
  drawStyleText(dc, textOfBlock(text), *rect, s.get(), noPrefix ? DT_NOPREFIX : 0, how);
}

void STRETCHBITMAP(HDC dc, HBITMAP bitmap, HPALETTE palette, int x, int y, int width, int height, BOOL keepAspect,
                   DWORD rop) {
  if (bitmap == 0) return;
  BITMAP info{};
  if (GetObject(bitmap, sizeof info, &info) == 0 || info.bmWidth <= 0 || info.bmHeight <= 0) return;
  RECT place = keepAspect ? fitBitmap(info.bmWidth, info.bmHeight, x, y, width, height)
                          : RECT{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(x + width),
                                 static_cast<int16_t>(y + height)};
  int left = place.left, top = place.top, drawWidth = place.right - place.left, drawHeight = place.bottom - place.top;
  if (palette == 0) palette = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
  // The palette must be selected and realized before the copy for the bitmap's colours to match;
  // the memory context gets the same one.
  HPALETTE oldPalette = SelectPalette(dc, palette, FALSE);
  RealizePalette(dc);
  HDC memory = CreateCompatibleDC(dc);
  HPALETTE memoryPalette = SelectPalette(memory, palette, FALSE);
  HGDIOBJ oldBitmap = SelectObject(memory, bitmap);
  // When shrinking, BLACKONWHITE keeps the black dots of a monochrome bitmap, while COLORONCOLOR
  // drops surplus lines without mixing colours.
  int oldMode = SetStretchBltMode(dc, info.bmBitsPixel == 1 && info.bmPlanes == 1 ? BLACKONWHITE : COLORONCOLOR);
  StretchBlt(dc, left, top, drawWidth, drawHeight, memory, 0, 0, info.bmWidth, info.bmHeight, rop);
  SetStretchBltMode(dc, oldMode);
  // The bitmap belongs to the caller and must be out of the memory context before that is deleted.
  SelectObject(memory, oldBitmap);
  SelectPalette(memory, memoryPalette, FALSE);
  DeleteDC(memory);
  SelectPalette(dc, oldPalette, FALSE);
}

void SETMETAFILEMAPPING(HDC dc, const METAFILEPICT* picture, POINT topLeft, POINT bottomRight) {
  // The mode comes first, since Windows heeds a viewport extent only in the isotropic and
  // anisotropic modes; in a fixed mode the picture is placed but not scaled.
  SetMapMode(dc, picture->mm);
  SetViewportOrg(dc, topLeft.x, topLeft.y);
  SetViewportExt(dc, bottomRight.x - topLeft.x - 1, bottomRight.y - topLeft.y - 1);
  SetWindowOrg(dc, 0, 0);
}
