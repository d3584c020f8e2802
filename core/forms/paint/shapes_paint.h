// Screen drawing primitives of forms and objects: the form mapping, brushes by fill pattern, the
// 3-D frames of the style record, the text painter, stretched bitmaps and metafile mapping, and
// the drawing of shapes and picture boxes. Colours of 0xFF000000 mean system colours: fill and
// background COLOR_WINDOW, text COLOR_WINDOWTEXT, pen and frame COLOR_WINDOWFRAME.
#pragma once

#include <string>

#include "model/form_mapping.h"
#include "win16.h"

namespace plt::forms {
// Frame bits (high word of the frame style).
constexpr WORD kFrameEtched = 0x0001;
constexpr WORD kFrameSunken = 0x0002;
constexpr WORD kFrameRaised = 0x0004;
constexpr WORD kFrameLeft = 0x0100;
constexpr WORD kFrameRight = 0x0200;
constexpr WORD kFrameTop = 0x0400;
constexpr WORD kFrameBottom = 0x0800;
constexpr WORD kFrameSidesChosen = 0x8000;
// Text effects (low word of the frame style).
constexpr WORD kTextEngraved = 0x0002;
constexpr WORD kTextEmbossed = 0x0004;
// Fill patterns.
constexpr WORD kFillHollow = ')';
constexpr WORD kFillSolid = '*';

// A colour with the system default resolved.
COLORREF resolveColor(COLORREF color, int systemIndex);
// The brush of a style record's fill pattern: the stock NULL_BRUSH for hollow (and when a pattern
// bitmap is missing), else a new brush the caller deletes (*owned true).
HBRUSH styleBrush(const uint8_t* style, bool* owned);
// Draws a shape (51 to 54) with its style record (a block of at least 88 bytes) and, when `text`
// is not 0, its text inside the frame.
void drawShape(HDC dc, WORD kind, WORD dataFormat, const RECT& rect, HGLOBAL style, HGLOBAL text);
// A picture box (57) by its data format: bitmap, metafile picture or text; a gray frame without data.
void drawPictureBox(HDC dc, const RECT& rect, WORD format, HANDLE data, HPALETTE palette, HGLOBAL style,
                    BOOL noPrefix);

// How a style frame is drawn: its width in the context's units, whether the sunken, raised and
// etched frames and the plain sides are drawn, and what draws one plain side (PatBlt with the
// frame's brush when null).
struct FrameDrawing {
  int width = 0;
  bool threeD = true;
  bool plainSides = true;
  void (*side)(HDC dc, int x, int y, int width, int height) = nullptr;
};
// FillRect with the brush, then the frame of the style record's frame bits as `how` says.
void drawStyleFrame(HDC dc, const RECT& rect, HBRUSH brush, const uint8_t* style, const FrameDrawing& how);
// How the text painter scales: the style's font height (twips) is turned into logical units for
// `fontDpi` units per inch (1440 keeps twips), and the effect copies are offset by `effectOffset`.
struct TextDrawing {
  int fontDpi = 96;
  int effectOffset = 1;
};
// The text painter over a locked style record (88 bytes at least): font, colours, alignment,
// vertical placement and effects, with `extraFormat` added to the drawing flags.
void drawStyleText(HDC dc, const std::string& content, const RECT& rect, const uint8_t* style, UINT extraFormat,
                   const TextDrawing& how);
// The rectangle a bitmap of the given size takes in the area when fitted keeping its aspect:
// never enlarged, scaled down to the width and then to the height, centred.
RECT fitBitmap(int bitmapWidth, int bitmapHeight, int x, int y, int width, int height);
// Plays the metafile picture block (METAFILEPICT) into the rectangle, inside SaveDC / RestoreDC.
void playMetafilePicture(HDC dc, const RECT& rect, HANDLE data);
}  // namespace plt::forms

// FillRect with the brush, then the frame bars of the style record's frame bits (width = pen width,
// colour = pen colour).
void DRAWSTYLEFRAME(HDC dc, const RECT* rect, HBRUSH brush, const uint8_t* style);
// The text painter: the style's font (twips to screen pixels), colours, alignment, vertical
// placement and effects; DT_NOPREFIX when `noPrefix`. Nothing without a style or a text.
void DRAWOBJECTTEXT(HDC dc, HGLOBAL text, const RECT* rect, HGLOBAL style, BOOL noPrefix);
// A device bitmap with its palette into the rectangle; with keepAspect never enlarged and centred.
void STRETCHBITMAP(HDC dc, HBITMAP bitmap, HPALETTE palette, int x, int y, int width, int height, BOOL keepAspect,
                   DWORD rop);
// Prepares the context to play the metafile picture into the device rectangle.
void SETMETAFILEMAPPING(HDC dc, const METAFILEPICT* picture, POINT topLeft, POINT bottomRight);
