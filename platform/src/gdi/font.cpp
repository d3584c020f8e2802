// Font matching: LOGFONT requests resolved to the fonts-wine bitmap faces where one exists at the
// asked pixel size, otherwise through fontconfig to metric-compatible scalable faces, rendered by
// FreeType through cairo without antialiasing.
#include "font.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_WINFONTS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>

namespace gdi {

namespace {

// Turns a font request into a RealFont: a cairo scaled font, glyph and width tables for the 256
// byte values, and a filled TEXTMETRIC. realizeFont scales the DC's font to device units and hands
// it to realizeLogFont, which looks in its cache, then tries a bitmap face, and otherwise builds a
// scalable one. Both ways set the face and matrix first, then call makeScaled and measureGlyphs,
// and adjust the metrics last. Loaded faces and realized fonts stay in static caches that nothing
// here empties, so the returned references remain valid.
const char* const kWineFontDir = "/usr/share/wine/fonts";
constexpr int kPrinterDefaultPoints = 10;

FT_Library library() {
  // One FreeType library serves all faces; it is created on the first call and kept, because the
  // cached faces depend on it.
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    FT_Init_FreeType(&l);
    return l;
  }();
  return lib;
}

std::string lower(const char* s) {
  std::string out(s ? s : "");
  // The cast to unsigned char matters: std::tolower is undefined for negative values, which bytes
  // from 0x80 up would be where char is signed.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Bitmap faces of fonts-wine by face name.
const char* bitmapFileOf(const std::string& face) {
  // Names are compared exactly, so face must already be in lower case. A null result sends the
  // request to a scalable face.
  if (face == "ms sans serif") return "sserife.fon";
  if (face == "system") return "vgasys.fon";
  if (face == "courier") return "coure.fon";
  if (face == "small fonts") return "smalle.fon";
  if (face == "fixedsys") return "vgafix.fon";
  if (face == "terminal") return "vgaoem.fon";
  return nullptr;
}

// The scalable family for a face name (metric-compatible where one exists).
const char* scalableFamily(const std::string& face, BYTE pitchAndFamily) {
  static const std::pair<const char*, const char*> kMap[] = {
      {"ms sans serif", "Liberation Sans"}, {"helv", "Liberation Sans"},
      {"arial", "Liberation Sans"},         {"helvetica", "Liberation Sans"},
      {"system", "Liberation Sans"},        {"small fonts", "Liberation Sans"},
      {"times new roman", "Liberation Serif"}, {"tms rmn", "Liberation Serif"},
      {"times", "Liberation Serif"},        {"ms serif", "Liberation Serif"},
      {"courier", "Liberation Mono"},       {"courier new", "Liberation Mono"},
      {"fixedsys", "Liberation Mono"},      {"terminal", "Liberation Mono"},
  };
  for (auto& [name, family] : kMap)
    if (face == name) return family;
  // An unlisted name is decided by its pitch (low two bits) and family (high four bits). Fixed
  // pitch is tested first, so a fixed-pitch roman request gets the Mono family.
  if ((pitchAndFamily & 3) == FIXED_PITCH || (pitchAndFamily & 0xF0) == FF_MODERN) return "Liberation Mono";
  if ((pitchAndFamily & 0xF0) == FF_ROMAN) return "Liberation Serif";
  return "Liberation Sans";
}

// Both pointers stay null when the file cannot be opened, which is what callers test.
struct LoadedFace {
  FT_Face ft = nullptr;
  cairo_font_face_t* cairo = nullptr;
};

// Faces stay loaded for the life of the process (cairo font faces keep their FT_Face).
LoadedFace loadFace(const std::string& path, int index) {
  static std::map<std::pair<std::string, int>, LoadedFace> cache;
  auto key = std::make_pair(path, index);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  LoadedFace lf;
  if (FT_New_Face(library(), path.c_str(), index, &lf.ft) == 0)
    lf.cairo = cairo_ft_font_face_create_for_ft_face(lf.ft, 0);
  else
    lf.ft = nullptr;
  // Failures are stored too, so a file that could not be opened is not tried again in this
  // process.
  cache[key] = lf;
  return lf;
}

// Returns the file of the closest match, which may belong to another family than the one asked, or
// an empty string when there is none. index receives the face's place within the file.
std::string findScalableFile(const char* family, bool bold, bool italic, int& index) {
  FcPattern* pat = FcPatternCreate();
  FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
  // Both substitutions must come before FcFontMatch, which expects a pattern completed with the
  // configured aliases and defaults.
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pat, &result);
  std::string file;
  index = 0;
  if (match) {
    FcChar8* f = nullptr;
    // The string belongs to match, so it is copied before match is destroyed.
    if (FcPatternGetString(match, FC_FILE, 0, &f) == FcResultMatch) file = reinterpret_cast<char*>(f);
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pat);
  return file;
}

// One options object is shared by all realized fonts, whose options field points at it, so no
// single font may destroy it.
cairo_font_options_t* rasterOptions() {
  static cairo_font_options_t* o = [] {
    cairo_font_options_t* opts = cairo_font_options_create();
    cairo_font_options_set_antialias(opts, CAIRO_ANTIALIAS_NONE);
    cairo_font_options_set_hint_style(opts, CAIRO_HINT_STYLE_FULL);
    cairo_font_options_set_hint_metrics(opts, CAIRO_HINT_METRICS_ON);
    return opts;
  }();
  return o;
}

// A symbol font's glyph of a byte: its own encoding indexes glyphs by the byte itself, in whichever
// charmap the file keeps it (a built-in encoding, a symbol cmap at 0xF000 or a Unicode one).
unsigned long symbolGlyph(FT_Face ft, int c) {
  // The first charmap that yields a glyph wins, and it stays selected on the face afterwards. For
  // byte 0x61 a symbol charmap is asked for 0xF061 first, then for 0x61 itself. Glyph 0 means that
  // none of them has the byte.
  for (int i = 0; i < ft->num_charmaps; ++i) {
    FT_CharMap map = ft->charmaps[i];
    if (FT_Set_Charmap(ft, map) != 0) continue;
    unsigned long g = FT_Get_Char_Index(ft, map->encoding == FT_ENCODING_MS_SYMBOL ? 0xF000 | c : c);
    if (!g && map->encoding == FT_ENCODING_MS_SYMBOL) g = FT_Get_Char_Index(ft, c);
    if (g) return g;
  }
  return 0;
}

// Needs rf.scaled and rf.symbol to be set already. A byte without a glyph keeps glyph 0 and gets
// that glyph's advance as its width.
void measureGlyphs(RealFont& rf) {
  for (int c = 0; c < 256; ++c) {
    uint32_t u = cp1252ToUnicode(static_cast<uint8_t>(c));
    FT_Face ft = cairo_ft_scaled_font_lock_face(rf.scaled);
    if (ft && rf.symbol) {
      rf.glyphs[c] = symbolGlyph(ft, c);
      // The face is unlocked before the extents are asked for, because cairo has to use the same
      // face to compute them.
      cairo_ft_scaled_font_unlock_face(rf.scaled);
      cairo_glyph_t glyph{rf.glyphs[c], 0, 0};
      cairo_text_extents_t ext;
      cairo_scaled_font_glyph_extents(rf.scaled, &glyph, 1, &ext);
      rf.widths[c] = static_cast<int16_t>(std::lround(ext.x_advance));
      continue;
    }
    // Bitmap faces carry one charmap of their own code page (no Unicode): raw bytes index it.
    if (ft && !ft->charmap && ft->num_charmaps > 0) FT_Set_Charmap(ft, ft->charmaps[0]);
    bool raw = ft && ft->charmap && ft->charmap->encoding == FT_ENCODING_NONE;
    unsigned long g = ft ? FT_Get_Char_Index(ft, raw ? c : u) : 0;
    // When the Unicode value has no glyph, the byte itself is tried as the code. Control codes
    // below 0x20 are left out and keep glyph 0.
    if (!g && ft && c >= 0x20 && !raw) g = FT_Get_Char_Index(ft, c);
    cairo_ft_scaled_font_unlock_face(rf.scaled);
    rf.glyphs[c] = g;
    cairo_glyph_t glyph{g, 0, 0};
    cairo_text_extents_t ext;
    cairo_scaled_font_glyph_extents(rf.scaled, &glyph, 1, &ext);
    rf.widths[c] = static_cast<int16_t>(std::lround(ext.x_advance));
  }
}

// rf.face and rf.matrix must be set before this. The transformation is the identity because the
// font matrix is already in device pixels.
void makeScaled(RealFont& rf) {
  cairo_matrix_t ctm;
  cairo_matrix_init_identity(&ctm);
  rf.options = rasterOptions();
  rf.scaled = cairo_scaled_font_create(rf.face, &rf.matrix, &ctm, rf.options);
}

// How far a bitmap face's size lies from the asked height (cell height when positive, character
// height when negative, the face's usual sizes for 0), or kNoFit. The font mapper takes a bitmap face
// a pixel or two off the asked size rather than another face, and prefers the smaller one.
constexpr int kNoFit = 1000;
int sizeDistance(const FT_WinFNT_HeaderRec& h, int height) {
  int cell = h.pixel_height, em = h.pixel_height - h.internal_leading;
  if (height == 0) return cell == 13 || cell == 16 ? 0 : kNoFit;
  // A negative height is added to em, so em 13 with height -13 gives 0.
  int off = height > 0 ? cell - height : em + height;
  if (std::abs(off) > 2) return kNoFit;
  // Doubling leaves room to rank by sign: one pixel too small scores 2 and one too large 3, so the
  // smaller face wins. The largest score is 5, well below kNoFit.
  return 2 * std::abs(off) + (off > 0 ? 1 : 0);
}

// A bitmap face of the file near the asked height, or false.
bool tryBitmapFace(RealFont& rf, const char* file, const LOGFONT& lf, int height) {
  std::string path = std::string(kWineFontDir) + "/" + file;
  LoadedFace first = loadFace(path, 0);
  // False lets realizeLogFont go on to a scalable face.
  if (!first.ft) return false;
  int faces = static_cast<int>(first.ft->num_faces);
  int best = kNoFit;
  LoadedFace f;
  FT_WinFNT_HeaderRec h{};
  bool embolden = false;
  // An italic request skips the loop altogether, so best stays kNoFit and a scalable face is used.
  for (int i = 0; i < faces && !lf.lfItalic; ++i) {
    LoadedFace candidate = loadFace(path, i);
    FT_WinFNT_HeaderRec header;
    if (!candidate.ft || !candidate.cairo || FT_Get_WinFNT_Header(candidate.ft, &header) != 0 ||
        candidate.ft->num_fixed_sizes < 1)
      continue;
    // FW_DONTCARE takes the face's own weight; a bold request of a normal face is met as Windows
    // does: the glyphs are emboldened.
    int weight = lf.lfWeight ? lf.lfWeight : header.weight;
    bool bolder = weight >= FW_SEMIBOLD && header.weight < FW_SEMIBOLD;
    int distance = sizeDistance(header, height);
    // A face that has to be emboldened passes whatever the weight difference; others must lie
    // within 200. A request of 700 accepts a face of 400, but a request of 400 rejects one of 700.
    // Equal distances keep the earlier face.
    if (distance >= best || (!bolder && std::abs(weight - header.weight) >= 200)) continue;
    best = distance;
    f = candidate;
    h = header;
    embolden = bolder;
  }
  // Nothing in rf has been written up to here, so scalableFace can start from the same state after
  // a failure.
  if (best == kNoFit) return false;
  rf.face = f.cairo;
  // FreeType gives y_ppem in 64ths of a pixel: 832 means 13 pixels.
  double ppem = f.ft->available_sizes[0].y_ppem / 64.0;
  cairo_matrix_init_scale(&rf.matrix, ppem, ppem);
  makeScaled(rf);
  measureGlyphs(rf);
  rf.bitmap = true;
  TEXTMETRIC& tm = rf.tm;
  tm.tmHeight = static_cast<int16_t>(h.pixel_height);
  tm.tmAscent = static_cast<int16_t>(h.ascent);
  tm.tmDescent = static_cast<int16_t>(h.pixel_height - h.ascent);
  tm.tmInternalLeading = static_cast<int16_t>(h.internal_leading);
  tm.tmExternalLeading = static_cast<int16_t>(h.external_leading);
  tm.tmAveCharWidth = static_cast<int16_t>(h.avg_width);
  tm.tmMaxCharWidth = static_cast<int16_t>(h.max_width);
  tm.tmWeight = static_cast<int16_t>(embolden ? FW_BOLD : h.weight);
  if (embolden) {
    // Each emboldened character is one pixel wider.
    rf.emboldened = true;
    // This has to follow measureGlyphs, which would overwrite the widened values.
    for (int16_t& w : rf.widths) w = static_cast<int16_t>(w + 1);
    tm.tmAveCharWidth = static_cast<int16_t>(tm.tmAveCharWidth + 1);
    tm.tmMaxCharWidth = static_cast<int16_t>(tm.tmMaxCharWidth + 1);
  }
  tm.tmPitchAndFamily = h.pitch_and_family;
  tm.tmFirstChar = h.first_char;
  tm.tmLastChar = h.last_char;
  // The header stores the default and break characters relative to first_char: with first_char 32,
  // a break_char of 0 means character 32.
  tm.tmDefaultChar = static_cast<BYTE>(h.first_char + h.default_char);
  tm.tmBreakChar = static_cast<BYTE>(h.first_char + h.break_char);
  return true;
}

// height and width are in device pixels, and rf.symbol must be set. A positive height is the whole
// cell, a negative one the em size, and 0 becomes -12; width 0 keeps the natural proportions.
void scalableFace(RealFont& rf, const LOGFONT& lf, int height, int width) {
  std::string face = lower(lf.lfFaceName);
  bool bold = lf.lfWeight >= FW_SEMIBOLD;
  int index = 0;
  std::string file;
  if (rf.symbol) {
    // The symbol glyphs come from an installed symbol font (fonts-urw-base35).
    file = findScalableFile("Standard Symbols PS", false, false, index);
    // fontconfig answers with some font even if the family is missing, so the file name shows
    // whether a symbol font was really found. If neither try finds one, the text family is used
    // instead.
    if (file.find("Symbol") == std::string::npos) file = findScalableFile("Symbol", false, false, index);
  }
  if (!rf.symbol || file.find("Symbol") == std::string::npos)
    file = findScalableFile(scalableFamily(face, lf.lfPitchAndFamily), bold, lf.lfItalic != 0, index);
  LoadedFace f = loadFace(file, index);
  if (!f.cairo) {
    file = findScalableFile("sans-serif", bold, lf.lfItalic != 0, index);
    f = loadFace(file, index);
  }
  // The last resort is cairo's own toy face. There is no FT_Face then, so the metrics below are
  // computed from the fixed defaults.
  rf.face = f.cairo ? f.cairo : cairo_toy_font_face_create("sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  FT_Face ft = f.ft;
  double upem = ft && ft->units_per_EM ? ft->units_per_EM : 2048;
  double asc = ft ? ft->ascender : 1854, desc = ft ? -ft->descender : 434;
  if (TT_OS2* os2 = ft ? static_cast<TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2)) : nullptr) {
    // The OS/2 table's Windows ascent and descent replace the face's own values, unless both are
    // 0, which would make the division for em meaningless.
    if (os2->usWinAscent + os2->usWinDescent > 0) {
      asc = os2->usWinAscent;
      desc = os2->usWinDescent;
    }
  }
  if (height == 0) height = -12;
  // With upem 2048, asc 1854 and desc 434, a cell height of 20 gives em 20 * 2048 / 2288 = 17.9,
  // from which ascent rounds to 16 and descent to 4, together 20 again.
  double em = height < 0 ? -height : height * upem / (asc + desc);
  int ascent = static_cast<int>(std::lround(asc * em / upem));
  int descent = static_cast<int>(std::lround(desc * em / upem));
  double avgUnits = upem / 2;
  if (TT_OS2* os2 = ft ? static_cast<TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2)) : nullptr)
    if (os2->xAvgCharWidth > 0) avgUnits = os2->xAvgCharWidth;
  double avg = avgUnits * em / upem;
  // Only the horizontal scale changes: where the average width would be 8, asking for 12 gives
  // 1.5.
  double xScale = width > 0 && avg > 0 ? width / avg : 1.0;
  cairo_matrix_init_scale(&rf.matrix, em * xScale, em);
  makeScaled(rf);
  measureGlyphs(rf);
  TEXTMETRIC& tm = rf.tm;
  tm.tmAscent = static_cast<int16_t>(ascent);
  tm.tmDescent = static_cast<int16_t>(descent);
  tm.tmHeight = static_cast<int16_t>(ascent + descent);
  tm.tmInternalLeading = static_cast<int16_t>(std::max(0L, std::lround(ascent + descent - em)));
  double lineGap = 0;
  // Only the part of the line spacing that exceeds asc + desc counts as external leading.
  // Descender is negative below the baseline, so 1854, -434 and a gap of 67 add up to 2355, which
  // leaves 67 units over 2288.
  if (TT_HoriHeader* hh = ft ? static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(ft, FT_SFNT_HHEA)) : nullptr)
    lineGap = std::max(0.0, (hh->Ascender - hh->Descender + hh->Line_Gap) - (asc + desc));
  tm.tmExternalLeading = static_cast<int16_t>(std::lround(lineGap * em / upem));
  tm.tmAveCharWidth = static_cast<int16_t>(std::max(1L, std::lround(avg * xScale)));
  int maxw = 0;
  // Reads the measured widths, so it must come after measureGlyphs; control codes are left out.
  for (int c = 32; c < 256; ++c) maxw = std::max<int>(maxw, rf.widths[c]);
  tm.tmMaxCharWidth = static_cast<int16_t>(maxw);
  tm.tmWeight = static_cast<int16_t>(bold ? FW_BOLD : FW_NORMAL);
  bool mono = file.find("Mono") != std::string::npos;
  // The low bit is set for variable pitch, the reverse of what its name in the Windows headers
  // suggests. Pitch and family follow the file actually found, not the request.
  tm.tmPitchAndFamily = static_cast<BYTE>((mono ? 0 : 1) | 0x04 /* TrueType-like outline */ |
                                          (mono ? FF_MODERN : (file.find("Serif") != std::string::npos ? FF_ROMAN : FF_SWISS)));
  tm.tmFirstChar = 0x1F;
  tm.tmLastChar = 0xFF;
  tm.tmDefaultChar = 0x1F;
  tm.tmBreakChar = 0x20;
}

}  // namespace

uint32_t cp1252ToUnicode(uint8_t c) {
  static const uint16_t k80[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                   0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                   0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                   0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  // Only 0x80 to 0x9F need the table: 0x80 gives 0x20AC, while 0xE9 stays 0xE9.
  return c >= 0x80 && c < 0xA0 ? k80[c - 0x80] : c;
}

// Byte 0xE9 becomes C3 A9, and 0x80, which is U+20AC, becomes E2 82 AC. Three bytes are enough,
// since no value from cp1252ToUnicode reaches 0x10000.
void appendUtf8(std::string& out, uint8_t c) {
  uint32_t u = cp1252ToUnicode(c);
  if (u < 0x80) {
    out += static_cast<char>(u);
  } else if (u < 0x800) {
    out += static_cast<char>(0xC0 | (u >> 6));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (u >> 12));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  }
}

const RealFont& realizeLogFont(const LOGFONT& asked, int height, int width, bool forVector) {
  // Works on a copy, because the face name and weight may be filled in before the cache key is
  // made.
  LOGFONT lf = asked;
  // A request of no face and no height (CreateFont(0, ..., "")) is the font mapper's default: the
  // System font, bold unless a weight is asked.
  if (!lf.lfFaceName[0] && height == 0 && (lf.lfPitchAndFamily & 0xF0) == FF_DONTCARE &&
      (lf.lfPitchAndFamily & 3) != FIXED_PITCH)
    std::strcpy(lf.lfFaceName, "System");
  // This also holds for a request that names System itself, in any letter case.
  if (lower(lf.lfFaceName) == "system" && lf.lfWeight == 0) lf.lfWeight = FW_BOLD;
  using Key = std::tuple<std::string, int, int, int, int, int, int, int, bool, int, int>;
  static std::map<Key, std::unique_ptr<RealFont>> cache;
  std::string face = lower(lf.lfFaceName);
  // Whatever influences the result must be part of the key, or a request could receive a font made
  // for another. height and width are the device values; lfHeight and lfWidth are not used.
  Key key{face, height, width, lf.lfWeight, lf.lfItalic, lf.lfUnderline, lf.lfStrikeOut, lf.lfPitchAndFamily, forVector,
          lf.lfEscapement % 3600, lf.lfCharSet};
  auto it = cache.find(key);
  if (it != cache.end()) return *it->second;
  // fontconfig keeps caches that only FcFini releases; release them when the process ends.
  static bool fcReady = [] {
    bool ok = FcInit() == FcTrue;
    std::atexit([] { FcFini(); });
    return ok;
  }();
  (void)fcReady;
  auto rf = std::make_unique<RealFont>();
  // Must be set before either face function runs, as scalableFace and measureGlyphs choose their
  // glyphs by it.
  rf->symbol = lf.lfCharSet == SYMBOL_CHARSET || (lf.lfCharSet == DEFAULT_CHARSET && face == "symbol");
  const char* bitmapFile = rf->symbol ? nullptr : bitmapFileOf(face);
  if (forVector || width != 0 || !bitmapFile || !tryBitmapFace(*rf, bitmapFile, lf, height))
    scalableFace(*rf, lf, height, width);
  rf->faceName = lf.lfFaceName[0] ? lf.lfFaceName : "System";
  // Tenths of a degree to radians: 900 gives pi / 2.
  if (!rf->bitmap) rf->escapement = (lf.lfEscapement % 3600) * M_PI / 1800.0;
  rf->underline = lf.lfUnderline != 0;
  rf->strikeOut = lf.lfStrikeOut != 0;
  TEXTMETRIC& tm = rf->tm;
  tm.tmItalic = lf.lfItalic ? 1 : 0;
  tm.tmUnderlined = rf->underline;
  tm.tmStruckOut = rf->strikeOut;
  tm.tmCharSet = rf->symbol ? SYMBOL_CHARSET : ANSI_CHARSET;
  tm.tmOverhang = 0;
  tm.tmDigitizedAspectX = 96;
  tm.tmDigitizedAspectY = 96;
  int em = tm.tmHeight - tm.tmInternalLeading;
  // Whole-number division with a minimum of 1: an em of 16 gives one pixel, an em of 28 gives two.
  rf->lineThickness = std::max(1, em / 14);
  rf->underlineOffset = std::max(1, tm.tmDescent / 2);
  rf->strikeOffset = std::max(1, (tm.tmAscent - tm.tmInternalLeading) / 3);
  // The reference is taken before the move, which leaves rf null; the object itself stays where it
  // is.
  const RealFont& out = *rf;
  cache[key] = std::move(rf);
  return out;
}

const RealFont& realizeFont(DcObject& dc) {
  auto* f = Find<FontObject>(dc.s.font, Kind::Font);
  LOGFONT lf = f ? f->log : LOGFONT{};
  if (!f) {
    lf.lfHeight = 16;
    lf.lfWeight = FW_BOLD;
    std::strcpy(lf.lfFaceName, "System");
  }
  // An information context counts as paper only when it has a horizontal resolution.
  bool paper = dc.type == DcType::Printer || (dc.type == DcType::Info && dc.horzRes > 0);
  // fabs keeps the sign of lfHeight, which tells cell height from character height, even when the
  // mapping flips the y axis. At scale 2, -12 becomes -24.
  int h = static_cast<int>(std::lround(lf.lfHeight * std::fabs(scaleY(dc.s))));
  int w = static_cast<int>(std::lround(lf.lfWidth * std::fabs(scaleX(dc.s))));
  // A printer driver's default font is its own paper font, 10-point Courier, not the screen's
  // 16-pixel System font: the stock fonts a printer DC starts with realize as that.
  if (paper && (!f || dc.s.font == stockHandle(SYSTEM_FONT) || dc.s.font == stockHandle(DEVICE_DEFAULT_FONT))) {
    lf = LOGFONT{};
    lf.lfWeight = FW_NORMAL;
    lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    std::strcpy(lf.lfFaceName, "Courier");
    // Adding 36 before dividing by 72 rounds to the nearest pixel: at 300 dots per inch 3036 / 72
    // gives 42, hence -42. The DC's mapping scale plays no part in this size.
    h = -(kPrinterDefaultPoints * dc.logPixelsY + 36) / 72;
    w = 0;
  }
  return realizeLogFont(lf, h, w, paper);
}

const std::vector<MappedFace>& mappedFaces() {
  // The last value matches bitmapFileOf: the faces marked true have a file there and the others
  // have none, so a change to one list needs a look at the other.
  static const std::vector<MappedFace> faces = {
      {"System", VARIABLE_PITCH | FF_SWISS, true},
      {"MS Sans Serif", VARIABLE_PITCH | FF_SWISS, true},
      {"Courier", FIXED_PITCH | FF_MODERN, true},
      {"Small Fonts", VARIABLE_PITCH | FF_SWISS, true},
      {"Fixedsys", FIXED_PITCH | FF_MODERN, true},
      {"Arial", VARIABLE_PITCH | FF_SWISS, false},
      {"Helv", VARIABLE_PITCH | FF_SWISS, false},
      {"Times New Roman", VARIABLE_PITCH | FF_ROMAN, false},
      {"Tms Rmn", VARIABLE_PITCH | FF_ROMAN, false},
      {"Courier New", FIXED_PITCH | FF_MODERN, false},
  };
  return faces;
}

}  // namespace gdi
