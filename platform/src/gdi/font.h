// Realized fonts: a LOGFONT matched to a font file and measured, per device height.
#pragma once

#include <cairo.h>

#include <string>

#include "gdi_internal.h"

namespace gdi {

struct RealFont {
  cairo_font_face_t* face = nullptr;
  cairo_matrix_t matrix{};       // font matrix in device pixels
  cairo_font_options_t* options = nullptr;
  cairo_scaled_font_t* scaled = nullptr;
  TEXTMETRIC tm{};
  int16_t widths[256] = {};      // advances in device pixels
  unsigned long glyphs[256] = {};
  std::string faceName;          // the face name GetTextFace answers
  bool bitmap = false;
  bool symbol = false;           // SYMBOL_CHARSET: bytes are the symbol font's own codes
  bool emboldened = false;       // a bitmap face made bold: glyphs drawn twice, one pixel apart
  bool underline = false, strikeOut = false;
  int lineThickness = 1;
  int underlineOffset = 1;       // below the baseline
  int strikeOffset = 0;          // above the baseline
  double escapement = 0;         // radians, counter-clockwise on the device; bitmap faces never turn
};

// The font selected into dc, realized at the DC's device height. forVector asks for a scalable
// face (printers, metafile-independent output). Never null: an unknown face falls back to the
// sans-serif face.
const RealFont& realizeFont(DcObject& dc);
const RealFont& realizeLogFont(const LOGFONT& lf, int deviceHeight, int deviceWidth, bool forVector);

// The Unicode character of a code page 1252 byte.
uint32_t cp1252ToUnicode(uint8_t c);
// UTF-8 of one code page 1252 byte, appended.
void appendUtf8(std::string& out, uint8_t c);

// The faces EnumFonts lists: (face name, family, pitch, scalable).
struct MappedFace {
  const char* name;
  BYTE pitchAndFamily;
  bool raster;
};
const std::vector<MappedFace>& mappedFaces();

}  // namespace gdi
