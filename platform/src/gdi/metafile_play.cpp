// Metafile playback: every record of the Windows metafile format that draws, sets state or
// manages objects, read field by field with every length checked.
#include <cstring>

#include "metafile_internal.h"

namespace gdi {

namespace {

// The parameters of one record as 16-bit words; reads past the end answer 0.
struct Params {
  // Points at the first parameter, past the record's size and function words.
  const uint8_t* p;
  size_t count;  // words
  int16_t operator[](size_t i) const {
    // Words are little-endian and signed: bytes 0x34 0x12 give 0x1234, and 0xFF 0xFF give -1.
    // Coordinates need the sign; counts and indices that may exceed 32767 go through U instead.
    return i < count ? static_cast<int16_t>(p[2 * i] | (p[2 * i + 1] << 8)) : 0;
  }
  uint16_t U(size_t i) const { return static_cast<uint16_t>((*this)[i]); }
  // A 32-bit value lies low word first, so colours and raster operations take two consecutive
  // parameters.
  DWORD Long(size_t i) const { return MAKELONG(U(i), U(i + 1)); }
  // A position past the end is clamped to the end, where bytesLeft answers 0, so the pair can be
  // used together without a separate range check.
  const uint8_t* Bytes(size_t word) const { return word <= count ? p + 2 * word : p + 2 * count; }
  size_t bytesLeft(size_t word) const { return word <= count ? 2 * (count - word) : 0; }
};

// Takes the lowest free slot, as recordObject does while recording. Records name objects by slot
// number only, so both sides must number alike. Several create cases pass a substitute object when
// creation fails, because storing 0 would leave the slot free and shift the numbers of later
// objects.
size_t addToTable(std::vector<HGDIOBJ>& table, HGDIOBJ object) {
  for (size_t i = 0; i < table.size(); ++i)
    if (!table[i]) {
      table[i] = object;
      return i;
    }
  // The table stops growing at 0xFFFF entries, which keeps slot numbers within the one word a
  // record has for them.
  if (table.size() < 0xFFFF) table.push_back(object);
  return table.size() - 1;
}

// An index beyond the table answers 0, the same as a free slot, so callers have one case to handle
// for a missing object.
HGDIOBJ tableEntry(const std::vector<HGDIOBJ>& table, size_t i) { return i < table.size() ? table[i] : 0; }

// A DIB inside a record: header, table and bits, all inside the record.
bool recordDib(const Params& prm, size_t word, UINT usage, HDC hdc, DibInfo& info, const uint8_t*& bits) {
  const uint8_t* p = prm.Bytes(word);
  size_t left = prm.bytesLeft(word);
  if (!parseDibHeader(p, left, usage, findDc(hdc), info)) return false;
  size_t offset = info.headerSize + info.tableBytes;
  // The bits must fit in what remains after header and colour table. The subtraction is unsigned
  // and needs offset to be at most left, which has to hold once parseDibHeader has succeeded.
  if (info.rowBytes * info.height > left - offset) return false;
  bits = p + offset;
  return true;
}

// DIBs of records draw on raster and printer DCs; a recording DC keeps no copy of them.
void drawRecordDib(HDC hdc, const DibInfo& info, const uint8_t* bits, int x, int y, int w, int h, int sx, int sy,
                   int sw, int sh, DWORD rop) {
  DcObject* dc = findDc(hdc);
  // Skipping the draw is no error: the callers have already checked the record and go on to report
  // success.
  if (dc && !isRecording(hdc)) drawDib(*dc, info, bits, x, y, w, h, sx, sy, sw, sh, rop);
}

// The device-dependent bitmap of the old BITBLT / STRETCHBLT records (monochrome or 24-bit).
bool recordBitmap(const Params& prm, size_t word, std::vector<uint32_t>& px, int& width, int& height) {
  width = prm[word];
  height = prm[word + 1];
  int widthBytes = prm[word + 2];
  // One word holds two bytes, planes low and bits per pixel high: 0x0101 is monochrome, 0x1801 is
  // one plane of 24 bits.
  uint16_t planesBits = prm.U(word + 3);
  int planes = planesBits & 0xFF, bitsPixel = planesBits >> 8;
  if (width <= 0 || height <= 0 || widthBytes <= 0 || planes != 1 || (bitsPixel != 1 && bitsPixel != 24)) return false;
  const uint8_t* bits = prm.Bytes(word + 4);
  size_t left = prm.bytesLeft(word + 4);
  // Checked before any pixel is read, since the loop below indexes rows without further tests.
  if (static_cast<size_t>(widthBytes) * height > left) return false;
  // Each row must hold all its pixels: 10 pixels need 2 bytes at 1 bit, and 30 bytes at 24 bits.
  if (widthBytes * 8 < width * bitsPixel) return false;
  px.assign(static_cast<size_t>(width) * height, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const uint8_t* row = bits + static_cast<size_t>(y) * widthBytes;
      // In monochrome rows the leftmost pixel is the highest bit: x = 10 is byte 1, mask 0x20.
      // 24-bit pixels are stored blue, green, red and become 0xRRGGBB.
      px[static_cast<size_t>(y) * width + x] =
          bitsPixel == 1 ? ((row[x / 8] & (0x80 >> (x % 8))) ? 0xFFFFFF : 0)
                         : (static_cast<uint32_t>(row[3 * x + 2]) << 16) | (row[3 * x + 1] << 8) | row[3 * x];
    }
  return true;
}

// Rebuilds a region as the union of its scan rectangles. Answers 0 for a malformed scan; a scan
// count of zero or less gives an empty region. The stored bounds and sizes are not used.
HRGN regionRecord(const Params& prm) {
  // nextInChain, objectType, objectCount(2 words), regionSize, scanCount, maxScan, bounds(4), scans
  int scans = prm[5];
  // The scans start after the eleven header words listed above.
  size_t at = 11;
  Rgn g;
  for (int s = 0; s < scans; ++s) {
    int count = prm[at];
    // The x values come in left/right pairs, so the count must be even, and the scan must end
    // inside the record. The closing count is never read, so the last scan may lack it.
    if (count < 0 || count % 2 || at + 3 + count > prm.count) return 0;
    int top = prm[at + 1], bottom = prm[at + 2];
    for (int i = 0; i < count; i += 2) {
      int l = prm[at + 3 + i], r = prm[at + 4 + i];
      g = combineRegions(g, Rgn::fromRect(IRect{l, top, r, bottom}), RGN_OR);
    }
    // Steps over count, top, bottom, the x values and the repeated count: one rectangle has count
    // 2 and takes 6 words.
    at += 4 + count;
  }
  auto r = std::make_unique<RegionObject>();
  r->rgn = std::move(g);
  return addObject(std::move(r));
}

// Reads n points as x, y word pairs. A negative or too large n gives an empty vector, so callers
// compare the size with the count they expected to tell a cut record from an empty shape.
std::vector<POINT> pointsAt(const Params& prm, size_t word, int n) {
  std::vector<POINT> pts;
  if (n < 0 || word + 2 * static_cast<size_t>(n) > prm.count) return pts;
  for (int i = 0; i < n; ++i) pts.push_back(POINT{prm[word + 2 * i], prm[word + 2 * i + 1]});
  return pts;
}

}  // namespace

size_t metafileHeaderBytes(const uint8_t* b, size_t size) {
  if (size < 18) return 0;
  uint16_t type = static_cast<uint16_t>(b[0] | (b[1] << 8));
  uint16_t headerWords = static_cast<uint16_t>(b[2] | (b[3] << 8));
  uint16_t version = static_cast<uint16_t>(b[4] | (b[5] << 8));
  // Only the first three words decide. The sizes stated in the header are not compared with the
  // data, so playRecord has to check record lengths itself.
  if ((type != 1 && type != 2) || headerWords != 9 || (version != 0x300 && version != 0x100)) return 0;
  return 18;
}

// False means only that the lengths or counts do not fit; a GDI call that fails and an unknown
// function both count as played. Create records fill the table and later records refer to it, so
// one table must serve all records of a metafile, played in order.
bool playRecord(HDC hdc, std::vector<HGDIOBJ>& table, const uint8_t* rec, size_t size) {
  if (size < 6) return false;
  uint32_t words = static_cast<uint32_t>(rec[0] | (rec[1] << 8) | (rec[2] << 16) | (static_cast<uint32_t>(rec[3]) << 24));
  // The stated size counts the three header words too, so 3 is the smallest record. It may be less
  // than size, and then only the stated words are used.
  if (words < 3 || static_cast<size_t>(words) * 2 > size) return false;
  WORD function = static_cast<WORD>(rec[4] | (rec[5] << 8));
  // From here p[0] is the first word after the header.
  Params p{rec + 6, words - 3};
  switch (function) {
    case META_SETBKCOLOR: SetBkColor(hdc, p.Long(0)); break;
    case META_SETBKMODE: SetBkMode(hdc, p[0]); break;
    case META_SETMAPMODE: SetMapMode(hdc, p[0]); break;
    case META_SETROP2: SetROP2(hdc, p[0]); break;
    case META_SETRELABS: SetRelAbs(hdc, p[0]); break;
    case META_SETPOLYFILLMODE: SetPolyFillMode(hdc, p[0]); break;
    case META_SETSTRETCHBLTMODE: SetStretchBltMode(hdc, p[0]); break;
    case META_SETTEXTCHAREXTRA: SetTextCharacterExtra(hdc, p[0]); break;
    case META_SETTEXTCOLOR: SetTextColor(hdc, p.Long(0)); break;
    // Parameters are stored in reverse order of the call, last argument first. LineTo thus finds y
    // in p[0] and x in p[1], and a rectangle has its left edge in p[3].
    case META_SETTEXTJUSTIFICATION: SetTextJustification(hdc, p[1], p[0]); break;
    case META_SETTEXTALIGN: SetTextAlign(hdc, p.U(0)); break;
    case META_SETMAPPERFLAGS: SetMapperFlags(hdc, p.Long(0)); break;
    case META_SETWINDOWORG: SetWindowOrg(hdc, p[1], p[0]); break;
    case META_SETWINDOWEXT: SetWindowExt(hdc, p[1], p[0]); break;
    case META_SETVIEWPORTORG: SetViewportOrg(hdc, p[1], p[0]); break;
    case META_SETVIEWPORTEXT: SetViewportExt(hdc, p[1], p[0]); break;
    case META_OFFSETWINDOWORG: OffsetWindowOrg(hdc, p[1], p[0]); break;
    case META_OFFSETVIEWPORTORG: OffsetViewportOrg(hdc, p[1], p[0]); break;
    case META_SCALEWINDOWEXT: ScaleWindowExt(hdc, p[3], p[2], p[1], p[0]); break;
    case META_SCALEVIEWPORTEXT: ScaleViewportExt(hdc, p[3], p[2], p[1], p[0]); break;
    case META_LINETO: LineTo(hdc, p[1], p[0]); break;
    case META_MOVETO: MoveTo(hdc, p[1], p[0]); break;
    case META_EXCLUDECLIPRECT: ExcludeClipRect(hdc, p[3], p[2], p[1], p[0]); break;
    case META_INTERSECTCLIPRECT: IntersectClipRect(hdc, p[3], p[2], p[1], p[0]); break;
    case META_OFFSETCLIPRGN: OffsetClipRgn(hdc, p[1], p[0]); break;
    case META_ARC: Arc(hdc, p[7], p[6], p[5], p[4], p[3], p[2], p[1], p[0]); break;
    case META_PIE: Pie(hdc, p[7], p[6], p[5], p[4], p[3], p[2], p[1], p[0]); break;
    case META_CHORD: Chord(hdc, p[7], p[6], p[5], p[4], p[3], p[2], p[1], p[0]); break;
    case META_ELLIPSE: Ellipse(hdc, p[3], p[2], p[1], p[0]); break;
    case META_RECTANGLE: Rectangle(hdc, p[3], p[2], p[1], p[0]); break;
    case META_ROUNDRECT: RoundRect(hdc, p[5], p[4], p[3], p[2], p[1], p[0]); break;
    // The raster operation fills words 0 and 1, so the height is p[2] and the left edge p[5].
    case META_PATBLT: PatBlt(hdc, p[5], p[4], p[3], p[2], p.Long(0)); break;
    case META_SAVEDC: SaveDC(hdc); break;
    // The signed read matters: -1 restores the most recently saved state.
    case META_RESTOREDC: RestoreDC(hdc, p[0]); break;
    case META_SETPIXEL: SetPixel(hdc, p[3], p[2], p.Long(0)); break;
    case META_FLOODFILL: FloodFill(hdc, p[3], p[2], p.Long(0)); break;
    // The fill type comes first here, which moves the colour to words 1 and 2.
    case META_EXTFLOODFILL: ExtFloodFill(hdc, p[4], p[3], p.Long(1), p.U(0)); break;
    case META_TEXTOUT: {
      int n = p[0];
      // The string is padded to whole words, with y and x behind it: 5 characters take 3 words, y
      // is p[4], x is p[5], and the record needs 6 parameters. The clamp keeps a negative n from
      // turning into a huge size before it is rejected.
      size_t strWords = (static_cast<size_t>(std::max(0, n)) + 1) / 2;
      if (n < 0 || 1 + strWords + 2 > p.count) return false;
      TextOut(hdc, p[2 + strWords], p[1 + strWords], reinterpret_cast<LPCSTR>(p.Bytes(1)), n);
      break;
    }
    case META_EXTTEXTOUT: {
      int n = p[2];
      UINT options = p.U(3);
      size_t at = 4;
      RECT rc{};
      // The rectangle is taken as present only if the options ask for it and the record has room
      // for it and the string. With 5 characters that takes 8 + 3 = 11 words; a record of 7 is
      // read as having the string at word 4.
      bool hasRect = (options & (ETO_OPAQUE | ETO_CLIPPED)) && p.count >= 8 + static_cast<size_t>(std::max(0, n) + 1) / 2;
      if (hasRect) {
        rc = RECT{p[4], p[5], p[6], p[7]};
        at = 8;
      }
      size_t strWords = (static_cast<size_t>(std::max(0, n)) + 1) / 2;
      if (n < 0 || at + strWords > p.count) return false;
      std::vector<int16_t> dx;
      // Character spacing is used only when all n values are there; otherwise ExtTextOut gets a
      // null pointer and spaces the text itself.
      if (at + strWords + n <= p.count)
        for (int i = 0; i < n; ++i) dx.push_back(p[at + strWords + i]);
      ExtTextOut(hdc, p[1], p[0], options, hasRect ? &rc : nullptr, reinterpret_cast<LPCSTR>(p.Bytes(at)),
                 static_cast<UINT>(n), dx.empty() ? nullptr : dx.data());
      break;
    }
    case META_POLYGON:
    case META_POLYLINE: {
      std::vector<POINT> pts = pointsAt(p, 1, p[0]);
      // A positive count with too few points is malformed. A negative count compares as 0 and is
      // played as an empty shape.
      if (pts.size() != static_cast<size_t>(std::max<int>(0, p[0]))) return false;
      if (function == META_POLYGON) Polygon(hdc, pts.data(), static_cast<int>(pts.size()));
      else Polyline(hdc, pts.data(), static_cast<int>(pts.size()));
      break;
    }
    case META_POLYPOLYGON: {
      int n = p[0];
      // The n counts must lie inside the record before they are read, as words past the end would
      // pass as 0.
      if (n < 0 || 1 + static_cast<size_t>(n) > p.count) return false;
      std::vector<int> counts;
      int total = 0;
      for (int i = 0; i < n; ++i) {
        // A negative count could cancel against others and leave a plausible total, so each one is
        // checked. n and each count are at most 32767, which keeps the total within an int.
        if (p[1 + i] < 0) return false;
        counts.push_back(p[1 + i]);
        total += p[1 + i];
      }
      // The points follow the counts. With counts 3 and 4 they start at word 3 and take 14 words,
      // so the record needs 17 parameters.
      std::vector<POINT> pts = pointsAt(p, 1 + n, total);
      if (static_cast<int>(pts.size()) != total) return false;
      if (n > 0) PolyPolygon(hdc, pts.data(), counts.data(), n);
      break;
    }
    case META_SELECTOBJECT:
    case META_SELECTPALETTE:
    case META_SELECTCLIPREGION: {
      // A missing object gives 0. The current pen, brush or font then stays selected, while
      // selecting a clip region removes the clipping.
      HGDIOBJ o = tableEntry(table, p.U(0));
      if (function == META_SELECTPALETTE) SelectPalette(hdc, o, FALSE);
      // Index 0 both names slot 0 and means "no clip region": only a region entry clips.
      else if (function == META_SELECTCLIPREGION) SelectClipRgn(hdc, GetObjectType(o) == OBJ_REGION ? o : 0);
      else if (o) SelectObject(hdc, o);
      break;
    }
    case META_REALIZEPALETTE: RealizePalette(hdc); break;
    case META_DELETEOBJECT: {
      size_t i = p.U(0);
      // Deleting a free or unknown slot does nothing and is not an error.
      if (i < table.size() && table[i]) {
        DcObject* dc = findDc(hdc);
        // An object still selected goes back to the stock one first.
        if (dc && Find<Object>(table[i], Kind::Pen) && dc->s.pen == table[i]) SelectObject(hdc, stockHandle(BLACK_PEN));
        if (dc && Find<Object>(table[i], Kind::Brush) && dc->s.brush == table[i]) SelectObject(hdc, stockHandle(WHITE_BRUSH));
        if (dc && Find<Object>(table[i], Kind::Font) && dc->s.font == table[i]) SelectObject(hdc, stockHandle(SYSTEM_FONT));
        if (dc && Find<Object>(table[i], Kind::Palette) && dc->s.palette == table[i]) SelectPalette(hdc, stockHandle(DEFAULT_PALETTE), FALSE);
        DeleteObject(table[i]);
        // Frees the slot for the next create record, in step with forgetRecordedObject, which
        // clears the recorder's slot at the same point.
        table[i] = 0;
      }
      break;
    }
    case META_CREATEPENINDIRECT: {
      // The width takes two words, x and y, so the colour starts at word 3.
      LOGPEN lp{p.U(0), POINT{p[1], p[2]}, p.Long(3)};
      // The style is read unsigned, so this one comparison catches every value out of range and
      // draws it as a solid pen.
      if (lp.lopnStyle > PS_INSIDEFRAME) lp.lopnStyle = PS_SOLID;
      addToTable(table, CreatePenIndirect(&lp));
      break;
    }
    case META_CREATEBRUSHINDIRECT: {
      LOGBRUSH lb{p.U(0), p.Long(1), p[3]};
      // The record holds just style, colour and hatch. Other styles need pattern data it cannot
      // carry, so they become a solid brush of the recorded colour, as does a brush that fails to
      // be created.
      HBRUSH b = (lb.lbStyle == BS_SOLID || lb.lbStyle == BS_NULL || lb.lbStyle == BS_HATCHED) ? CreateBrushIndirect(&lb) : 0;
      addToTable(table, b ? b : CreateSolidBrush(lb.lbColor));
      break;
    }
    case META_CREATEFONTINDIRECT: {
      LOGFONT lf{};
      lf.lfHeight = p[0];
      lf.lfWidth = p[1];
      lf.lfEscapement = p[2];
      lf.lfOrientation = p[3];
      lf.lfWeight = p[4];
      size_t avail = p.bytesLeft(5);
      const uint8_t* rest = p.Bytes(5);
      // Starts as zeros, so a record that ends early leaves the remaining attributes 0.
      uint8_t flags[8] = {};
      std::memcpy(flags, rest, std::min<size_t>(8, avail));
      lf.lfItalic = flags[0];
      lf.lfUnderline = flags[1];
      lf.lfStrikeOut = flags[2];
      lf.lfCharSet = flags[3];
      lf.lfOutPrecision = flags[4];
      lf.lfClipPrecision = flags[5];
      lf.lfQuality = flags[6];
      lf.lfPitchAndFamily = flags[7];
      // Copies one byte less than the field holds; lf was zeroed, so the name stays terminated
      // even if the record fills the field.
      if (avail > 8) std::memcpy(lf.lfFaceName, rest + 8, std::min<size_t>(LF_FACESIZE - 1, avail - 8));
      addToTable(table, CreateFontIndirect(&lf));
      break;
    }
    case META_CREATEPALETTE: {
      int n = p[1];
      // Each entry takes two words after version and count: 16 entries need 34. An empty or cut
      // palette still fills its slot, with the default palette.
      if (n <= 0 || 2 + 2 * static_cast<size_t>(n) > p.count) {
        addToTable(table, stockHandle(DEFAULT_PALETTE));
        break;
      }
      // Builds a LOGPALETTE: two bytes version, two bytes count, four bytes per entry. The version
      // is written as 0x300 whatever the record says. For 256 entries the count bytes are 0 and 1
      // and the block has 1028 bytes.
      std::vector<uint8_t> block(4 + 4 * n);
      block[0] = 0;
      block[1] = 3;
      block[2] = static_cast<uint8_t>(n);
      block[3] = static_cast<uint8_t>(n >> 8);
      std::memcpy(block.data() + 4, p.Bytes(2), 4 * static_cast<size_t>(n));
      auto* lp = reinterpret_cast<LOGPALETTE*>(block.data());
      HPALETTE h = CreatePalette(lp);
      addToTable(table, h ? h : stockHandle(DEFAULT_PALETTE));
      break;
    }
    case META_CREATEPATTERNBRUSH: {
      std::vector<uint32_t> px;
      int w, h;
      HBRUSH brush = 0;
      if (recordBitmap(p, 0, px, w, h)) {
        HBITMAP bm = CreateBitmap(w, h, 1, 24, nullptr);
        BitmapObject* b = findBitmap(bm);
        // cairo requires a flush before its pixels are touched directly, and the mark_dirty call
        // after the loop so that it drops anything it cached.
        cairo_surface_flush(b->surface);
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) b->pixels()[static_cast<size_t>(y) * b->stride() + x] = px[static_cast<size_t>(y) * w + x];
        cairo_surface_mark_dirty(b->surface);
        brush = CreatePatternBrush(bm);
        DeleteObject(bm);
      }
      // A bitmap that cannot be read becomes mid-grey, which keeps the slot numbering intact.
      addToTable(table, brush ? brush : CreateSolidBrush(RGB(128, 128, 128)));
      break;
    }
    case META_DIBCREATEPATTERNBRUSH: {
      DibInfo info;
      const uint8_t* bits;
      HBRUSH brush = 0;
      // Word 1 says how the colour table is to be read, and the DIB starts at word 2, as
      // createRecord writes it.
      if (recordDib(p, 2, p.U(1), hdc, info, bits) && info.width > 0 && info.height > 0) {
        auto b = std::make_unique<BrushObject>();
        b->log = LOGBRUSH{BS_PATTERN, 0, 0};
        std::vector<uint32_t> px;
        dibToPixels(info, bits, 0, info.height, px);
        // Only a table of exactly black and then white counts as monochrome. The pattern then
        // holds 0 and 1 instead of colours; other two-colour DIBs keep their own colours.
        b->monoPattern = info.bitCount == 1 && info.colors.size() == 2 && info.colors[0] == 0 && info.colors[1] == 0xFFFFFF;
        for (int y = 0; y < 8; ++y)
          for (int x = 0; x < 8; ++x) {
            // The brush is always 8x8. A smaller DIB repeats, so with width 4 column 5 shows
            // column 1; of a larger one only the first 8 columns and rows are used.
            uint32_t c = px[static_cast<size_t>(y % info.height) * info.width + (x % info.width)];
            b->pattern[y * 8 + x] = b->monoPattern ? (c ? 1u : 0u) : c;
          }
        brush = addObject(std::move(b));
      }
      addToTable(table, brush ? brush : CreateSolidBrush(RGB(128, 128, 128)));
      break;
    }
    case META_CREATEREGION: {
      HRGN r = regionRecord(p);
      // A malformed region becomes an empty one, so later records still find their own slots.
      addToTable(table, r ? r : CreateRectRgn(0, 0, 0, 0));
      break;
    }
    case META_FILLREGION: FillRgn(hdc, tableEntry(table, p.U(0)), tableEntry(table, p.U(1))); break;
    case META_FRAMEREGION:
      // Region first, then brush, then the frame height in word 2 and its width in word 3.
      FrameRgn(hdc, tableEntry(table, p.U(0)), tableEntry(table, p.U(1)), p[3], p[2]);
      break;
    case META_INVERTREGION: InvertRgn(hdc, tableEntry(table, p.U(0))); break;
    case META_PAINTREGION: PaintRgn(hdc, tableEntry(table, p.U(0))); break;
    case META_SETPALENTRIES:
    case META_ANIMATEPALETTE: {
      DcObject* dc = findDc(hdc);
      int start = p.U(0), n = p.U(1);
      // These records act on the palette selected in the DC, not on a table slot. A record too
      // short for its n entries is ignored, and playback goes on.
      if (!dc || 2 + 2 * static_cast<size_t>(n) > p.count) break;
      std::vector<PALETTEENTRY> entries(n);
      std::memcpy(entries.data(), p.Bytes(2), 4 * static_cast<size_t>(n));
      if (function == META_SETPALENTRIES) SetPaletteEntries(dc->s.palette, start, n, entries.data());
      else AnimatePalette(dc->s.palette, start, n, entries.data());
      break;
    }
    case META_RESIZEPALETTE: {
      if (DcObject* dc = findDc(hdc)) ResizePalette(dc->s.palette, p.U(0));
      break;
    }
    case META_DIBBITBLT:
    case META_DIBSTRETCHBLT: {
      DWORD rop = p.Long(0);
      bool stretch = function == META_DIBSTRETCHBLT;
      // Number of words before the bitmap. The stretch form has two more, for a source size of its
      // own; the plain form uses its one size for source and destination alike.
      size_t fields = stretch ? 10 : 8;
      if (!ropUsesSource(rop)) {
        // Without a source the record holds a reserved word after the operation.
        size_t b = stretch ? 7 : 5;
        PatBlt(hdc, p[b + 2], p[b + 1], p[b], p[b - 1], rop);
        break;
      }
      DibInfo info;
      const uint8_t* bits;
      if (!recordDib(p, fields, DIB_RGB_COLORS, hdc, info, bits)) return false;
      if (stretch)
        drawRecordDib(hdc, info, bits, p[9], p[8], p[7], p[6], p[5], p[4], p[3], p[2], rop);
      else
        drawRecordDib(hdc, info, bits, p[7], p[6], p[5], p[4], p[3], p[2], p[5], p[4], rop);
      break;
    }
    case META_STRETCHDIB: {
      DibInfo info;
      const uint8_t* bits;
      // The colour usage sits in word 2, behind the raster operation, and eight coordinate words
      // follow it, so the DIB starts at word 11.
      if (!recordDib(p, 11, p.U(2), hdc, info, bits)) return false;
      drawRecordDib(hdc, info, bits, p[10], p[9], p[8], p[7], p[6], p[5], p[4], p[3], p.Long(0));
      break;
    }
    case META_SETDIBTODEV: {
      DibInfo info;
      const uint8_t* bits;
      // The colour usage comes first in this record and there is no raster operation, so SRCCOPY
      // is used.
      if (!recordDib(p, 9, p.U(0), hdc, info, bits)) return false;
      // Draws the DIB's band at its place, at its own size.
      drawRecordDib(hdc, info, bits, p[8], p[7], p[6], p[5], p[4], p[3], p[6], p[5], SRCCOPY);
      break;
    }
    case META_BITBLT:
    case META_STRETCHBLT: {
      DWORD rop = p.Long(0);
      bool stretch = function == META_STRETCHBLT;
      size_t fields = stretch ? 10 : 8;
      std::vector<uint32_t> px;
      int w, h;
      if (!ropUsesSource(rop)) {
        size_t b = stretch ? 7 : 5;
        PatBlt(hdc, p[b + 2], p[b + 1], p[b], p[b - 1], rop);
        break;
      }
      // The bitmap is checked before the DC, so a malformed record fails even where nothing would
      // be drawn.
      if (!recordBitmap(p, fields, px, w, h)) return false;
      DcObject* dc = findDc(hdc);
      if (!dc || isRecording(hdc)) break;
      // The image refers to the pixels in px, which must live until blitImage returns. Rows are
      // packed, so the stride equals the width.
      Image img{px.data(), w, h, w, false};
      int dx = stretch ? p[9] : p[7], dy = stretch ? p[8] : p[6];
      int dw = stretch ? p[7] : p[5], dh = stretch ? p[6] : p[4];
      int sx = stretch ? p[5] : p[3], sy = stretch ? p[4] : p[2];
      int sw = stretch ? p[3] : dw, sh = stretch ? p[2] : dh;
      int x1, y1, x2, y2;
      // Both corners are converted rather than the size, because the mapping can scale or reverse
      // an axis.
      toDevice(dc->s, dx, dy, x1, y1);
      toDevice(dc->s, dx + dw, dy + dh, x2, y2);
      // The picture is mirrored only if exactly one side runs backwards. Where units are pixels,
      // dx = 50 and dw = -10 give x2 < x1: with sw = 10 the image flips, with sw = -10 the two
      // reversals cancel. The rectangles themselves are passed in normal order.
      blitImage(*dc, normalized(x1, y1, x2, y2), (x2 < x1) != (sw < 0), (y2 < y1) != (sh < 0), &img,
                normalized(sx, sy, sx + sw, sy + sh), rop);
      break;
    }
    default:
      break;  // escapes and records without effect on a screen
  }
  return true;
}

}  // namespace gdi
