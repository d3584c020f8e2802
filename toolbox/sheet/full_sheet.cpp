// The full sheet block (kind 1): the sheet's options and settings, the module's font and colour
// pools, and every column, row and cell record with its attributes, cell type, formula and
// value. Version 2 is written; versions 1 and 2 are read, every read checked against the block.
#include <algorithm>
#include <cmath>
#include <map>

#include "attributes.h"
#include "byte_io.h"
#include "cell_data.h"
#include "cell_types.h"
#include "formula.h"
#include "full_sheet.h"
#include "type_images.h"
#include "pools.h"
#include "pltdll/sheet_exports.h"

namespace sheet {

namespace {

// Turns a whole sheet into one byte block and back. Saving writes a six-byte preamble, a fixed
// header, the sheet's own value, the font and colour pools, then the columns and the rows, with
// the cells of a row straight after it; the block size is patched in last. Loading walks the same
// order, so a field added or moved on one side needs the same change on the other. Records name
// fonts and colours by their position in the saved pools, and LoadContext maps those positions to
// the pools in use now, so the pools must be read before any record.
constexpr int kHeaderV2 = 191, kHeaderV1 = 169;
// Byte counts of the fixed images in version 2, without the presence byte before each and the
// extras after. A column is 8 bytes of flags and lock, 8 of width, 2 spare, 6 of font and colours,
// 4 zero, 4 of border, 6 of page break, resize and user data, and 10 zero: 48.
constexpr int kColumnImage = 48, kRowImage = 51, kCellImage = 22;

// Options kept in the two flag words, by bit.
constexpr int kFlags1Options[] = {-1, 0, -2, 5, 6, 1, 2, 7, 8, 9, 10, 11, 12, 13, 14, 15};
// The array position is the bit and the entry is the option number, so bit 3 here is option 19.
// Negative entries are not boolean options: -1 marks a sheet value, -2 is sheetLocked, -3 is
// vScrollSpecial and -4 is written as 0. Reordering either table changes the meaning of blocks
// already saved.
constexpr int kFlags2Options[] = {18, 16, 17, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, -3, -4};

// Computes a * b / c in double, so the product cannot overflow an int, and rounds halves away from
// zero: 5 * 1 / 2 gives 3 and -5 * 1 / 2 gives -3. A zero divisor gives -1.
int mulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  double v = static_cast<double>(a) * b / c;
  return static_cast<int>(v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5));
}

// The five long fields are cut to 16 bits, so a height outside the int16_t range does not survive
// a save. The order here must match readLogFont.
void writeLogFont(ByteWriter& out, const LOGFONT& f) {
  for (int v : {f.lfHeight, f.lfWidth, f.lfEscapement, f.lfOrientation, f.lfWeight}) out.i16(v);
  for (int v : {f.lfItalic, f.lfUnderline, f.lfStrikeOut, f.lfCharSet, f.lfOutPrecision, f.lfClipPrecision, f.lfQuality,
                f.lfPitchAndFamily})
    out.u8(v);
  out.raw(f.lfFaceName, sizeof f.lfFaceName);
}

// The casts through int16_t restore the sign, which matters because lfHeight is commonly negative.
// Failed reads are not reported here; the caller checks the reader afterwards.
LOGFONT readLogFont(ByteReader& in) {
  LOGFONT f{};
  f.lfHeight = static_cast<int16_t>(in.i16());
  f.lfWidth = static_cast<int16_t>(in.i16());
  f.lfEscapement = static_cast<int16_t>(in.i16());
  f.lfOrientation = static_cast<int16_t>(in.i16());
  f.lfWeight = static_cast<int16_t>(in.i16());
  for (BYTE* b : {&f.lfItalic, &f.lfUnderline, &f.lfStrikeOut, &f.lfCharSet, &f.lfOutPrecision, &f.lfClipPrecision,
                  &f.lfQuality, &f.lfPitchAndFamily})
    *b = static_cast<BYTE>(in.u8());
  in.raw(f.lfFaceName, sizeof f.lfFaceName);
  // The face name comes from the block and may fill the whole array, so the last byte is forced to
  // zero before GDI reads it as a string.
  f.lfFaceName[sizeof f.lfFaceName - 1] = '\0';
  return f;
}

void writeBorder(ByteWriter& out, const BorderSpec& b) {
  out.u8(b.edges);
  out.u8(b.style);
  out.i16(b.colour);
}

// The flags, the type image, the formula and the value text of one present record.
struct Extras {
  bool type, formula, value;
};

// Decides which optional parts follow the fixed image. A formula record with empty text counts as
// no formula, so nothing is written for it.
Extras extrasOf(const RecordAttributes& r) {
  return {r.cellType != nullptr, r.formula != nullptr && !r.formula->text.empty(), !r.value.empty()};
}

// The parts go out as type, formula, value, the order readExtras takes them in, and a part whose
// flag is 0 leaves no bytes behind. The value is written as the text CELLTEXT gives for the
// address, not as the stored value itself; column and row records pass -1 for the other
// coordinate.
void writeExtras(ByteWriter& out, Sheet& sheet, const RecordAttributes& r, const Extras& e, int col, int row,
                 PictureTable& pictures) {
  if (e.type) {
    out.raw(r.cellType->bytes, sizeof r.cellType->bytes);
    writeTypeExtras(out, *r.cellType, pictures);
  }
  if (e.formula) out.text(r.formula->text.c_str());
  if (e.value) out.text(CELLTEXT(sheet, col, row));
}

// Writes exactly kHeaderV2 bytes, the amount loadFullSheet takes in one read before parsing. A
// field added here without raising that constant would shift everything after the header.
void writeHeader(ByteWriter& out, Sheet& s) {
  int flags1 = 0, flags2 = 0;
  for (int bit = 0; bit < 16; ++bit) {
    int option = kFlags1Options[bit];
    int value = option == -1 ? !s.sheetValue.empty() : option == -2 ? s.sheetLocked : getBoolOption(s, option);
    flags1 |= (value & 1) << bit;
    option = kFlags2Options[bit];
    value = option == -3 ? s.vScrollSpecial : option < 0 ? 0 : getBoolOption(s, option);
    flags2 |= (value & 1) << bit;
  }
  out.i16(flags1);
  out.i16(flags2);
  for (int v : {s.backColorIndex, s.foreColorIndex, s.shadowColorIndex, s.shadowTextIndex, s.shadowDarkIndex, s.shadowLightIndex})
    out.i16(v);
  out.u32(s.grayAreaBack);
  out.u32(s.grayAreaFore);
  out.i16(s.defaultFont);
  // The loader takes exactly 41 bytes for a type image, both here and in the records.
  out.raw(s.defaultEditType.bytes, 41);
  for (int v : {s.headerRows, s.headerCols, s.frozenRows, s.frozenCols, s.maxRows, s.maxCols, s.allocRows, s.allocCols,
                s.dataRows, s.dataCols})
    out.i16(v);
  out.f64(s.defaultColWidth);
  out.f64(s.defaultRowHeight);
  out.i16(fontPoolCount());
  out.i16(colorPoolCount());
  out.raw(s.defaultDateFormat, 7);
  out.raw(s.defaultTimeFormat, 7);
  // Tells the loader that each pool font is preceded by its height in points.
  out.u8(1);
  for (int v : {static_cast<int>(s.buttonDrawMode), static_cast<int>(s.editEnterAction), static_cast<int>(s.operationMode),
                static_cast<int>(s.gridType), static_cast<int>(s.userResize), static_cast<int>(s.selBlockOptions),
                static_cast<int>(s.vScrollSpecialFlags)})
    out.i16(v);
  out.u32(s.gridColor);
  out.i16(s.lockBackIndex);
  out.i16(s.lockForeIndex);
  // Filler that the loader skips; it keeps the fields after it at their offsets.
  out.zeros(16);
  for (int v : {s.unitType, s.startColNumber, s.startRowNumber}) out.i16(v);
  out.raw(s.defaultFloatFormat, 3);
  out.i16(s.autoSizeVisibleCols);
  out.i16(s.autoSizeVisibleRows);
  out.u32(s.vStyle);
  for (int v : {s.vMax, s.vPhysTop, s.vBufferSize, s.vBufferOverlap, s.vPhysSize, s.colHeaderDisplay, s.rowHeaderDisplay})
    out.i16(v);
}

// What a load needs besides the sheet: the saved pools and how their indexes map now.
struct LoadContext {
  Sheet& sheet;
  ByteReader& in;
  int version;
  std::vector<int> fontIndex;    // saved index - 1 -> pool index
  std::vector<COLORREF> colours;
  std::vector<HFONT> createdFonts;
  PictureTable pictures{};

  // Saved indexes start at 1, so with fontIndex {4, 7} a saved 2 gives 7. Zero, negative or too
  // large values give -1, meaning no font of its own.
  int font(int saved) const {
    return saved >= 1 && saved <= static_cast<int>(fontIndex.size()) ? fontIndex[saved - 1] : -1;
  }
  // The colour joins the pool only when something asks for it, so saved colours that nothing uses
  // are not added. An index out of range or a failed add gives 0.
  int colour(int saved) const {
    if (saved < 1 || saved > static_cast<int>(colours.size())) return 0;
    return std::max(0, COLORPOOLADD(colours[saved - 1]));
  }
  // The 4 border bytes of an image at `at`, its colour index resolved.
  BorderSpec border(const uint8_t* at) const {
    BorderSpec b;
    b.edges = at[0];
    b.style = at[1];
    b.colour = static_cast<int16_t>(colour(static_cast<int16_t>(at[2] | at[3] << 8)));
    return b;
  }
};

uint32_t u32At(const uint8_t* at) { return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24; }

// The type of a type image made anew by its builder; false when the type is not rebuilt.
bool rebuildType(const CellTypeRecord& saved, CellTypeRecord* out) {
  CellTypeRecord t{};
  uint32_t style = typeStyle(saved);
  switch (typeCode(saved)) {
    case kTypeEdit: t = editType(style, typeI16(saved, kEditMaxLength), typeI16(saved, kEditCharSet), saved.bytes[kEditCase]); break;
    case kTypeFloat:
      // Starts from the saved image, unlike the other cases, and clears the fields that must not
      // be carried over: bytes 1 and 2, the own-format mark and the three currency bytes.
      t = saved;
      std::memset(t.bytes + 1, 0, 2);
      setTypeI16(t, kFloatOwnFormat, 0);
      std::memset(t.bytes + kFloatCurrency, 0, 3);
      break;
    case kTypeInteger:
      t.bytes[kTypeCode] = kTypeInteger;
      setTypeI32(t, kIntMin, static_cast<uint32_t>(typeI32(saved, kIntMin)));
      setTypeI32(t, kIntMax, static_cast<uint32_t>(typeI32(saved, kIntMax)));
      break;
    case kTypeStaticText: case kTypeOwnerDraw:
      t.bytes[kTypeCode] = typeCode(saved);
      // Static text keeps only the low 16 bits of its style, while owner draw keeps all 32.
      setTypeI32(t, kTypeStyle, typeCode(saved) == kTypeStaticText ? (style & 0xFFFF) : style);
      break;
    default: return false;
  }
  *out = t;
  return true;
}

// Type image, formula text and value text of a loaded record at (col, row), as flagged.
bool readExtras(LoadContext& ctx, const Extras& e, int col, int row) {
  Sheet& s = ctx.sheet;
  // The image and its trailing data are consumed even when the type cannot be rebuilt, since the
  // formula and value texts come right after them.
  if (e.type) {
    CellTypeRecord saved{};
    if (!ctx.in.raw(saved.bytes, 41)) return false;
    CellTypeRecord rebuilt;
    bool made = false;
    if (!readTypeImage(s, ctx.in, saved, ctx.pictures, &rebuilt, &made)) return false;
    // A type made by readTypeImage is used as it is; otherwise rebuildType tries. If neither
    // yields a type, the record stays without one and the load goes on. Only a failure to set a
    // type that was made ends it.
    if ((made || rebuildType(saved, &rebuilt)) && !setCellTypeAt(s, col, row, rebuilt)) return false;
  }
  std::string text;
  if (e.formula) {
    if (!ctx.in.text(&text)) return false;
    FORMULASETCELL(s, col, row, text.c_str());
  }
  if (e.value) {
    if (!ctx.in.text(&text)) return false;
    storeRange(s, col, row, col, row, text.c_str(), kDisplayText, false);
  }
  return true;
}

// Translates the saved pool indexes, so it may run only once both pools have been read into the
// context.
void readAttributes(LoadContext& ctx, RecordAttributes& r, int lock, int font, int back, int fore) {
  r.lock = static_cast<uint8_t>(lock);
  r.font = static_cast<int16_t>(ctx.font(font));
  r.background = static_cast<int16_t>(ctx.colour(back));
  r.foreground = static_cast<int16_t>(ctx.colour(fore));
}

// Version 1 has no presence byte, so an unused entry is recognised by its content: all zeros, or
// zeros except for 0xFF runs at the given offsets and a double -1.0 at widthAt. Passing widthAt
// equal to size leaves the double out, as the cells do.
bool isDefaultImage(const uint8_t* image, size_t size, const std::map<size_t, int>& minusOnes, size_t widthAt) {
  std::vector<uint8_t> plain(size, 0), defaults(size, 0);
  for (auto [at, width] : minusOnes) std::memset(defaults.data() + at, 0xFF, width);
  if (widthAt < size) {
    double minusOne = -1.0;
    std::memcpy(defaults.data() + widthAt, &minusOne, 8);
  }
  return std::memcmp(image, plain.data(), size) == 0 || std::memcmp(image, defaults.data(), size) == 0;
}

// The column, row and cell entries of either version.
bool readEntries(LoadContext& ctx, int allocCols, int allocRows) {
  Sheet& s = ctx.sheet;
  ByteReader& in = ctx.in;
  bool v2 = ctx.version == 2;
  for (int c = 0; c < allocCols; ++c) {
    uint8_t image[kColumnImage] = {};
    size_t size = v2 ? kColumnImage : 38;
    // A zero can mean an absent column or a read that ran past the end, so ok() is asked before
    // moving on.
    if (v2 && in.u8() == 0) {
      if (!in.ok()) return false;
      continue;
    }
    if (!in.raw(image, size)) return false;
    // The font index sits at offset 18 and the width at offset 8; an unused column holds -1 in
    // both, or is all zeros.
    if (!v2 && isDefaultImage(image, size, {{18, 2}}, 8)) continue;
    ByteReader fields(image, size);
    Extras e{fields.i16() == 1, fields.i16() == 1, fields.i16() == 1};
    // The lock byte is saved sign-extended, so 0xFF arrives as 0xFFFF, and the mask brings it back
    // to 0xFF.
    int lock = fields.i16() & 0xFF;
    ColumnRecord* record = ensureCol(s, c);
    if (record == nullptr) return false;
    record->width = fields.f64();
    record->spare2 = static_cast<int16_t>(fields.i16());
    int font = fields.i16(), back = fields.i16(), fore = fields.i16();
    readAttributes(ctx, *record, lock, font, back, fore);
    if (v2) {
      // Offset 28 follows 8 bytes of flags and lock, 8 of width, 2 spare, 6 of indexes and 4 zero.
      record->border = ctx.border(image + 28);
      record->pageBreak = image[32];
      record->userResize = image[33];
      record->userData = u32At(image + 34);
    }
    if (!readExtras(ctx, e, c, -1)) return false;
  }
  for (int r = 0; r < allocRows; ++r) {
    uint8_t image[kRowImage] = {};
    size_t size = v2 ? kRowImage : 40;
    bool present = true;
    if (v2) {
      present = in.u8() != 0;
      if (!in.ok()) return false;
    }
    if (present) {
      if (!in.raw(image, size)) return false;
      // In version 2 the presence byte has already decided; in version 1 the image has to be
      // compared with the two unused forms.
      present = v2 || !isDefaultImage(image, size, {{18, 2}, {20, 2}}, 8);
    }
    if (present) {
      ByteReader fields(image, size);
      Extras e{fields.i16() == 1, fields.i16() == 1, fields.i16() == 1};
      int lock = fields.i16() & 0xFF;
      RowRecord* record = SHEETENSUREROW(s, r);
      if (record == nullptr) return false;
      record->height = fields.f64();
      record->spare2 = static_cast<int16_t>(fields.i16());
      // Steps over the filler written as -1 between the spare field and the font index. Without
      // this read the font and both colours would be taken one field too early.
      fields.i16();
      int font = fields.i16(), back = fields.i16(), fore = fields.i16();
      readAttributes(ctx, *record, lock, font, back, fore);
      if (v2) {
        // The row offsets are two higher than the column ones because of that filler.
        record->border = ctx.border(image + 30);
        record->selected = image[34];
        record->pageBreak = image[35];
        record->userResize = image[36];
        record->userData = u32At(image + 37);
      }
      if (!readExtras(ctx, e, -1, r)) return false;
    }
    // An absent row has no cell entries in version 2. In version 1 the cells follow even an unused
    // row, so they must still be read to keep the position.
    if (v2 && !present) continue;
    for (int c = 0; c < allocCols; ++c) {
      uint8_t cellImage[kCellImage] = {};
      size_t cellSize = v2 ? kCellImage : 18;
      if (v2 && in.u8() == 0) {
        if (!in.ok()) return false;
        continue;
      }
      if (!in.raw(cellImage, cellSize)) return false;
      if (!v2 && isDefaultImage(cellImage, cellSize, {{8, 2}}, cellSize)) continue;
      ByteReader fields(cellImage, cellSize);
      Extras e{fields.i16() == 1, fields.i16() == 1, fields.i16() == 1};
      int lock = fields.i16() & 0xFF;
      CellRecord* cell = ensureCell(s, c, r);
      if (cell == nullptr) return false;
      int font = fields.i16(), back = fields.i16(), fore = fields.i16();
      readAttributes(ctx, *cell, lock, font, back, fore);
      if (v2) {
        // Border bytes exist only in version 2. One cell with any edge set is enough to raise the
        // sheet's hasBorders flag.
        cell->border = ctx.border(cellImage + 14);
        if (cell->border.edges != 0) s.hasBorders = 1;
      }
      if (!readExtras(ctx, e, c, r)) return false;
    }
  }
  return true;
}

// Option 28 is stored directly instead of going through setBoolOption. Option 8 is passed over
// because redraw must stay off during the load; loadFullSheet sets it from flag bit 8 at the end.
void restoreOption(Sheet& s, int option, int value) {
  if (option == 28) s.virtualMode = static_cast<int16_t>(value);
  else if (option != 8) setBoolOption(s, option, value);
}

}  // namespace

// Each possible column, row and cell gets a presence byte, and only present ones are followed by
// an image, so an absent row costs one byte whatever the number of columns. A single picture table
// is passed through all the records.
void saveFullSheet(Sheet& s, ByteWriter& out) {
  PictureTable pictures;
  out.u8(1);
  out.u8(2);
  out.u32(0);
  writeHeader(out, s);
  if (!s.sheetValue.empty()) out.text(CELLTEXT(s, -1, -1));
  for (int i = 1; i <= fontPoolCount(); ++i) {
    const FontEntry* entry = FONTPOOLGET(i);
    // The height is stored in points so that it can be rebuilt at another resolution: -16 pixels
    // at 96 per inch becomes -12. The raw LOGFONT follows.
    out.i16(mulDiv(entry->logFont.lfHeight, 72, s.logPixelsY));
    writeLogFont(out, entry->logFont);
  }
  for (int i = 1; i <= colorPoolCount(); ++i) {
    COLORREF colour = 0;
    COLORPOOLGET(i, &colour);
    out.u32(colour);
  }
  for (int c = 0; c < s.allocCols; ++c) {
    ColumnRecord* record = SHEETFINDCOL(s, c);
    out.u8(record != nullptr);
    if (record == nullptr) continue;
    Extras e = extrasOf(*record);
    // The first three words say which extras follow the image. The reader takes a word as set only
    // when it equals 1.
    for (int v : {int(e.type), int(e.formula), int(e.value), int(static_cast<int8_t>(record->lock))}) out.i16(v);
    out.f64(record->width);
    out.i16(record->spare2);
    for (int v : {record->font, record->background, record->foreground}) out.i16(v);
    out.u32(0);
    writeBorder(out, record->border);
    out.u8(record->pageBreak);
    out.u8(record->userResize);
    out.u32(record->userData);
    out.zeros(10);
    writeExtras(out, s, *record, e, c, -1, pictures);
  }
  for (int r = 0; r < s.allocRows; ++r) {
    RowRecord* record = SHEETFINDROW(s, r);
    out.u8(record != nullptr);
    if (record == nullptr) continue;
    Extras e = extrasOf(*record);
    for (int v : {int(e.type), int(e.formula), int(e.value), int(static_cast<int8_t>(record->lock))}) out.i16(v);
    out.f64(record->height);
    out.i16(record->spare2);
    // Filler that the reader discards; it keeps the row's font index at offset 20.
    out.i16(-1);
    for (int v : {record->font, record->background, record->foreground}) out.i16(v);
    out.u32(0);
    writeBorder(out, record->border);
    out.u8(record->selected);
    out.u8(record->pageBreak);
    out.u8(record->userResize);
    out.u32(record->userData);
    out.zeros(10);
    writeExtras(out, s, *record, e, -1, r, pictures);
    for (int c = 0; c < s.allocCols; ++c) {
      // Looks the cell up without creating it, so saving does not add records to the sheet.
      CellRecord* cell = record->cells.lookup(c, s.colLimit());
      out.u8(cell != nullptr);
      if (cell == nullptr) continue;
      Extras ce = extrasOf(*cell);
      for (int v : {int(ce.type), int(ce.formula), int(ce.value), int(static_cast<int8_t>(cell->lock))}) out.i16(v);
      for (int v : {cell->font, cell->background, cell->foreground}) out.i16(v);
      writeBorder(out, cell->border);
      out.u32(0);
      writeExtras(out, s, *cell, ce, c, r, pictures);
    }
  }
  // The size is known only now. It goes over the zero placeholder at offset 2, behind the kind and
  // version bytes.
  out.patchU32(2, static_cast<uint32_t>(out.size()));
}

// Returns false when the block is cut short or a record cannot be made. A block too short for its
// header leaves the sheet untouched; after that point the old contents are gone and a failure
// leaves whatever was loaded so far.
bool loadFullSheet(Sheet& s, const uint8_t* bytes, size_t length) {
  ByteReader in(bytes, length);
  in.skip(6);
  // Any version byte other than 2 is read as version 1. The size in the preamble is skipped, and
  // the bounds come from length.
  int version = length > 1 && bytes[1] == 2 ? 2 : 1;
  uint8_t header[kHeaderV2] = {};
  if (!in.raw(header, version == 2 ? kHeaderV2 : kHeaderV1)) return false;
  SHEETFREESTORAGE(s);
  // Redraw and recalculation are held at 0 while the records go in, and both are set from the
  // saved flags near the end.
  s.redraw = 0;
  s.autoRecalc = 0;
  ByteReader h(header, sizeof header);
  int flags1 = h.i16();
  int flags2 = version == 2 ? h.i16() : 0;
  // Bit 0 is no option but the mark of a sheet value, handled further down. Version 1 defines only
  // bits 1 to 11 in this word.
  for (int bit = 1; bit < (version == 2 ? 16 : 12); ++bit) {
    int option = kFlags1Options[bit];
    int value = (flags1 >> bit) & 1;
    if (option == -2) s.sheetLocked = static_cast<int16_t>(value);
    else restoreOption(s, option, value);
  }
  int savedColours[6];
  for (int& v : savedColours) v = h.i16();
  s.grayAreaBack = h.u32();
  s.grayAreaFore = h.u32();
  int savedFont = h.i16();
  CellTypeRecord savedType{};
  h.raw(savedType.bytes, 41);
  int16_t* counts[] = {&s.headerRows, &s.headerCols, &s.frozenRows, &s.frozenCols, &s.maxRows, &s.maxCols};
  for (int16_t* field : counts) *field = static_cast<int16_t>(h.i16());
  // Clamped before use, because the first scrollable row and column and the starting extents below
  // are derived from these counts.
  s.headerRows = static_cast<int16_t>(std::clamp<int>(s.headerRows, 1, 100));
  s.headerCols = static_cast<int16_t>(std::clamp<int>(s.headerCols, 1, 100));
  int allocRows = h.i16(), allocCols = h.i16();
  int dataRows = h.i16(), dataCols = h.i16();
  s.defaultColWidth = h.f64();
  s.defaultRowHeight = h.f64();
  int fontCount = h.i16(), colourCount = h.i16();
  h.raw(s.defaultDateFormat, 7);
  h.raw(s.defaultTimeFormat, 7);
  bool points;
  if (version == 2) {
    points = h.u8() == 1;
    for (int bit = 0; bit < 15; ++bit) {
      int option = kFlags2Options[bit];
      int value = (flags2 >> bit) & 1;
      if (option == -3) s.vScrollSpecial = static_cast<int16_t>(value);
      else restoreOption(s, option, value);
    }
    s.buttonDrawMode = static_cast<int16_t>(h.i16());
    s.editEnterAction = static_cast<int16_t>(h.i16());
    s.operationMode = static_cast<int16_t>(h.i16());
    s.gridType = static_cast<uint16_t>(h.i16());
    s.userResize = static_cast<uint16_t>(h.i16());
    s.selBlockOptions = static_cast<uint16_t>(h.i16());
    s.vScrollSpecialFlags = static_cast<uint16_t>(h.i16());
    s.gridColor = h.u32();
  } else {
    // Version 1 keeps options 12 and 19 as whole words here rather than as flag bits. The rest of
    // its 169-byte header is left unparsed.
    restoreOption(s, 12, h.i16() & 1);
    restoreOption(s, 19, h.i16() & 1);
    points = h.u8() == 1;
  }
  int savedLockBack = version == 2 ? h.i16() : 0, savedLockFore = version == 2 ? h.i16() : 0;
  if (version == 2) {
    h.skip(16);
    s.unitType = static_cast<int16_t>(h.i16());
    s.startColNumber = static_cast<int16_t>(h.i16());
    s.startRowNumber = static_cast<int16_t>(h.i16());
    h.raw(s.defaultFloatFormat, 3);
    s.autoSizeVisibleCols = static_cast<int16_t>(h.i16());
    s.autoSizeVisibleRows = static_cast<int16_t>(h.i16());
    s.vStyle = h.u32();
    for (int16_t* field : {&s.vMax, &s.vPhysTop, &s.vBufferSize, &s.vBufferOverlap, &s.vPhysSize, &s.colHeaderDisplay,
                           &s.rowHeaderDisplay})
      *field = static_cast<int16_t>(h.i16());
  }
  s.blockCol1 = s.blockRow1 = -1;
  // Row numbers include the headers, so one header row and two frozen rows make row 3 the first
  // that scrolls.
  s.topRow = s.activeRow = static_cast<int16_t>(s.headerRows + s.frozenRows);
  s.leftCol = s.activeCol = static_cast<int16_t>(s.headerCols + s.frozenCols);
  // The extents start again from the headers. The saved allocRows and allocCols serve only as loop
  // bounds for reading the entries.
  s.allocRows = s.headerRows;
  s.allocCols = s.headerCols;
  s.dataRows = static_cast<int16_t>(std::clamp(dataRows, 1, s.rowLimit()));
  s.dataCols = static_cast<int16_t>(std::clamp(dataCols, 1, s.colLimit()));
  std::string text;
  // The text is in the stream only when bit 0 is set, and it must be taken before the fonts that
  // follow it. The address -1, -1 stands for the sheet itself.
  if ((flags1 & 1) && in.text(&text)) storeRange(s, -1, -1, -1, -1, text.c_str(), kDisplayText, false);
  LoadContext ctx{s, in, version, {}, {}, {}, {}};
  // createdFonts and fontIndex grow together, one entry per font, because the cleanup at the end
  // pairs them by position.
  for (int i = 0; i < fontCount && in.ok(); ++i) {
    int pointHeight = points ? in.i16() : 0;
    LOGFONT logFont = readLogFont(in);
    if (!in.ok()) break;
    if (points) {
      // Converts points to pixels for the current display: -12 points at 120 per inch gives -20.
      // The width is then zeroed so that GDI picks one to suit the new height.
      logFont.lfHeight = static_cast<int16_t>(mulDiv(pointHeight, s.logPixelsY, 72));
      logFont.lfWidth = 0;
    }
    HFONT font = CreateFontIndirect(&logFont);
    ctx.createdFonts.push_back(font);
    ctx.fontIndex.push_back(FONTPOOLADD(s.display(), font, -1, nullptr));
  }
  // The colours are only collected here; ctx.colour adds one to the pool when a field or record
  // refers to it.
  for (int i = 0; i < colourCount && in.ok(); ++i) ctx.colours.push_back(in.u32());
  int16_t* colourFields[] = {&s.backColorIndex, &s.foreColorIndex, &s.shadowColorIndex, &s.shadowTextIndex,
                             &s.shadowDarkIndex, &s.shadowLightIndex};
  // A colour that does not resolve leaves the sheet's present index in place. The lock colours
  // below differ: they become 0 in that case, as they do for version 1.
  for (int i = 0; i < 6; ++i)
    if (int index = ctx.colour(savedColours[i]); index > 0) *colourFields[i] = static_cast<int16_t>(index);
  s.lockBackIndex = static_cast<int16_t>(ctx.colour(savedLockBack));
  s.lockForeIndex = static_cast<int16_t>(ctx.colour(savedLockFore));
  if (int font = ctx.font(savedFont); font > 0) s.defaultFont = static_cast<int16_t>(font);
  CellTypeRecord defaultType;
  if (rebuildType(savedType, &defaultType)) s.defaultEditType = defaultType;
  // Negative saved extents become 0, so the entry loops do not run.
  bool ok = in.ok() && readEntries(ctx, std::max(allocCols, 0), std::max(allocRows, 0));
  // Every value lives in a record, so the data extent ends with the rows and columns that have
  // one: a saved extent beyond them is one no cell fills, and walks over it (a values-only save)
  // would cost a step and a byte per empty cell.
  s.dataRows = std::min(s.dataRows, std::max<int16_t>(s.allocRows, 1));
  s.dataCols = std::min(s.dataCols, std::max<int16_t>(s.allocCols, 1));
  // Runs after a failed read as well, covering the records that did get in.
  if (!buildDependencies(s)) ok = false;
  // Flag bits 7 and 8 carry these two settings, so a word of 0x0180 turns both on. Recalculation
  // is restored either way, but redraw stays 0 after a failed load.
  s.autoRecalc = static_cast<int16_t>((flags1 >> 7) & 1);
  if (ok) s.redraw = static_cast<int16_t>((flags1 >> 8) & 1);
  // The pool may have answered with an entry that holds another handle, or with none. The font
  // created here then belongs to nobody and is deleted; one the pool did take must be left alone.
  for (size_t i = 0; i < ctx.createdFonts.size(); ++i) {
    const FontEntry* entry = FONTPOOLGET(ctx.fontIndex[i]);
    if (entry == nullptr || entry->font != ctx.createdFonts[i]) DeleteObject(ctx.createdFonts[i]);
  }
  s.display().invalidateAll();
  return ok;
}

}  // namespace sheet
