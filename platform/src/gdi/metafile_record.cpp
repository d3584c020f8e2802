// Metafile recording: metafile DCs append Windows metafile records instead of drawing.
#include <cstring>

#include "metafile_internal.h"

namespace gdi {

namespace {

// Null for an unknown handle, for a DC of another type and for a metafile DC whose recorder is
// gone. The recording functions below use this as their test for whether to write anything.
MetaRecorder* recorderOf(HDC hdc) {
  DcObject* dc = findDc(hdc);
  return dc && dc->type == DcType::Metafile ? dc->recorder.get() : nullptr;
}

void append(MetaRecorder& r, WORD function, const std::vector<uint16_t>& params) {
  // The size is in words and includes its own two words and the function word: a record with two
  // parameters has size 5.
  uint32_t size = static_cast<uint32_t>(3 + params.size());
  for (int i = 0; i < 4; ++i) r.records.push_back(static_cast<uint8_t>(size >> (8 * i)));
  r.records.push_back(static_cast<uint8_t>(function));
  r.records.push_back(static_cast<uint8_t>(function >> 8));
  for (uint16_t w : params) {
    r.records.push_back(static_cast<uint8_t>(w));
    r.records.push_back(static_cast<uint8_t>(w >> 8));
  }
  // CloseMetaFile puts this maximum into the header.
  if (size > r.maxRecord) r.maxRecord = size;
}

// Packs bytes into little-endian words and fills an odd end with 0: AA BB CC becomes 0xBBAA,
// 0x00CC.
void pushBytes(std::vector<uint16_t>& words, const uint8_t* bytes, size_t n) {
  for (size_t i = 0; i < n; i += 2)
    words.push_back(static_cast<uint16_t>(bytes[i] | (i + 1 < n ? bytes[i + 1] << 8 : 0)));
}

// The record that creates an object in the metafile's table; false for kinds not recorded.
bool createRecord(MetaRecorder& r, HGDIOBJ object) {
  Object* o = findObject(object);
  if (!o) return false;
  std::vector<uint16_t> w;
  switch (o->kind) {
    case Kind::Pen: {
      const LOGPEN& lp = static_cast<PenObject*>(o)->log;
      w = {static_cast<uint16_t>(lp.lopnStyle), static_cast<uint16_t>(lp.lopnWidth.x),
           static_cast<uint16_t>(lp.lopnWidth.y), LOWORD(lp.lopnColor), HIWORD(lp.lopnColor)};
      append(r, META_CREATEPENINDIRECT, w);
      return true;
    }
    case Kind::Brush: {
      auto* b = static_cast<BrushObject*>(o);
      if (b->log.lbStyle == BS_PATTERN || b->log.lbStyle == BS_DIBPATTERN) {
        // An 8x8 DIB: 1 bit black and white for monochrome patterns, else 24 bits.
        int bits = b->monoPattern ? 1 : 24;
        // DIB rows are padded to 4 bytes: 8 monochrome pixels need 1 byte and take 4, while 8
        // pixels of 24 bits take 24 with no padding.
        size_t rowBytes = bits == 1 ? 4 : 24;
        // Header, colour table if monochrome, then 8 rows: 80 or 232 bytes. All start as 0, so
        // only the low byte of each small header field has to be set.
        std::vector<uint8_t> dib(40 + (bits == 1 ? 8 : 0) + rowBytes * 8, 0);
        dib[0] = 40;
        dib[4] = 8;
        dib[8] = 8;
        dib[12] = 1;
        dib[14] = static_cast<uint8_t>(bits);
        size_t at = 40;
        if (bits == 1) {
          // Entry 0 stays black. Playback recognises a monochrome pattern by exactly this black
          // and white table.
          dib[44] = dib[45] = dib[46] = 0xFF;  // entry 1 white
          at = 48;
        }
        for (int y = 0; y < 8; ++y) {
          // A DIB with positive height is stored bottom-up, so pattern row 0 goes into the last
          // row.
          uint8_t* row = &dib[at + rowBytes * (7 - y)];
          for (int x = 0; x < 8; ++x) {
            uint32_t c = b->pattern[y * 8 + x];
            if (bits == 1) {
              if (c) row[0] |= static_cast<uint8_t>(0x80 >> x);
            } else {
              row[3 * x] = static_cast<uint8_t>(c);
              row[3 * x + 1] = static_cast<uint8_t>(c >> 8);
              row[3 * x + 2] = static_cast<uint8_t>(c >> 16);
            }
          }
        }
        // The player reads the usage from word 1 and the DIB from word 2.
        w = {BS_DIBPATTERN, DIB_RGB_COLORS};
        pushBytes(w, dib.data(), dib.size());
        append(r, META_DIBCREATEPATTERNBRUSH, w);
        return true;
      }
      const LOGBRUSH& lb = b->log;
      w = {static_cast<uint16_t>(lb.lbStyle), LOWORD(lb.lbColor), HIWORD(lb.lbColor),
           static_cast<uint16_t>(lb.lbHatch)};
      append(r, META_CREATEBRUSHINDIRECT, w);
      return true;
    }
    case Kind::Font: {
      const LOGFONT& lf = static_cast<FontObject*>(o)->log;
      // Five words of metrics, eight attribute bytes and the face name at its full length, so the
      // record has the same size for every name.
      uint8_t bytes[50] = {};
      int16_t head[5] = {lf.lfHeight, lf.lfWidth, lf.lfEscapement, lf.lfOrientation, lf.lfWeight};
      for (int i = 0; i < 5; ++i) {
        bytes[2 * i] = static_cast<uint8_t>(head[i]);
        bytes[2 * i + 1] = static_cast<uint8_t>(static_cast<uint16_t>(head[i]) >> 8);
      }
      uint8_t flags[8] = {lf.lfItalic, lf.lfUnderline, lf.lfStrikeOut, lf.lfCharSet, lf.lfOutPrecision,
                          lf.lfClipPrecision, lf.lfQuality, lf.lfPitchAndFamily};
      std::memcpy(bytes + 10, flags, 8);
      std::memcpy(bytes + 18, lf.lfFaceName, LF_FACESIZE);
      pushBytes(w, bytes, sizeof(bytes));
      append(r, META_CREATEFONTINDIRECT, w);
      return true;
    }
    case Kind::Region: {
      // Scans of the banded rectangles: count of x values, top, bottom, the x pairs, count again.
      const Rgn& g = static_cast<RegionObject*>(o)->rgn;
      std::vector<uint16_t> scans;
      int scanCount = 0, maxScan = 0;
      // Takes one run of rectangles with equal top and bottom at a time. This relies on the
      // rectangles of a band lying next to each other in the list.
      for (size_t i = 0; i < g.rects.size();) {
        size_t j = i;
        while (j < g.rects.size() && g.rects[j].top == g.rects[i].top && g.rects[j].bottom == g.rects[i].bottom) ++j;
        int count = static_cast<int>(2 * (j - i));
        scans.push_back(static_cast<uint16_t>(count));
        scans.push_back(static_cast<uint16_t>(g.rects[i].top));
        scans.push_back(static_cast<uint16_t>(g.rects[i].bottom));
        for (size_t k = i; k < j; ++k) {
          scans.push_back(static_cast<uint16_t>(g.rects[k].left));
          scans.push_back(static_cast<uint16_t>(g.rects[k].right));
        }
        scans.push_back(static_cast<uint16_t>(count));
        ++scanCount;
        maxScan = std::max(maxScan, count);
        i = j;
      }
      IRect box = g.Box();
      // The size covers the eleven header words as well: a single rectangle gives 6 scan words and
      // so 34 bytes.
      int bytes = static_cast<int>(2 * (11 + scans.size()));
      w = {0, 6, 0, 0, static_cast<uint16_t>(bytes), static_cast<uint16_t>(scanCount), static_cast<uint16_t>(maxScan),
           static_cast<uint16_t>(box.left), static_cast<uint16_t>(box.top), static_cast<uint16_t>(box.right),
           static_cast<uint16_t>(box.bottom)};
      w.insert(w.end(), scans.begin(), scans.end());
      append(r, META_CREATEREGION, w);
      return true;
    }
    case Kind::Palette: {
      auto* p = static_cast<PaletteObject*>(o);
      w = {0x300, static_cast<uint16_t>(p->entries.size())};
      for (const PALETTEENTRY& e : p->entries) {
        // With red in the low byte, the record's bytes run red, green, blue, flags, which lets the
        // player copy the entries as a block.
        w.push_back(static_cast<uint16_t>(e.peRed | (e.peGreen << 8)));
        w.push_back(static_cast<uint16_t>(e.peBlue | (e.peFlags << 8)));
      }
      append(r, META_CREATEPALETTE, w);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

bool isRecording(HDC hdc) { return recorderOf(hdc) != nullptr; }

void record(HDC hdc, WORD function, std::initializer_list<int> params) {
  std::vector<uint16_t> words;
  // Values are cut to 16 bits, so a 32-bit argument must be passed as two parameters, low word
  // first.
  for (int p : params) words.push_back(static_cast<uint16_t>(p));
  recordWords(hdc, function, words);
}

void recordWords(HDC hdc, WORD function, const std::vector<uint16_t>& params) {
  if (MetaRecorder* r = recorderOf(hdc)) append(*r, function, params);
}

// Answers the object's slot and writes its create record on first use only. SIZE_MAX means no
// recording DC, an unknown object or a kind that has no create record.
size_t recordObject(HDC hdc, HGDIOBJ object) {
  MetaRecorder* r = recorderOf(hdc);
  if (!r || !findObject(object)) return SIZE_MAX;
  size_t slot = 0;
  while (slot < r->slots.size() && r->slots[slot] != object) ++slot;
  if (slot < r->slots.size()) return slot;
  // The lowest free slot, the same choice addToTable makes during playback.
  slot = 0;
  while (slot < r->slots.size() && r->slots[slot]) ++slot;
  // Runs before the slot is filled, so an object that cannot be recorded leaves the table
  // unchanged.
  if (!createRecord(*r, object)) return SIZE_MAX;
  if (slot == r->slots.size()) r->slots.push_back(object);
  else r->slots[slot] = object;
  // Deleted objects leave free slots and the vector never shrinks, so its size is the table size
  // playback needs.
  r->objectsUsed = std::max(r->objectsUsed, r->slots.size());
  return slot;
}

HGDIOBJ recordSelect(HDC hdc, HGDIOBJ object) {
  DcObject* dc = findDc(hdc);
  MetaRecorder* r = recorderOf(hdc);
  Object* o = findObject(object);
  if (!dc || !r || !o) return 0;
  size_t slot = recordObject(hdc, object);
  if (slot == SIZE_MAX) return 0;
  if (o->kind == Kind::Region) {
    // The region is selected as the clip region; the DC's own state follows SelectClipRgn.
    append(*r, META_SELECTCLIPREGION, {static_cast<uint16_t>(slot)});
    return 0;
  }
  append(*r, o->kind == Kind::Palette ? META_SELECTPALETTE : META_SELECTOBJECT, {static_cast<uint16_t>(slot)});
  // Kinds without a create record have already returned above, so what is left for the last branch
  // is a palette.
  HANDLE* field = o->kind == Kind::Pen ? &dc->s.pen
                  : o->kind == Kind::Brush ? &dc->s.brush
                  : o->kind == Kind::Font ? &dc->s.font
                                          : &dc->s.palette;
  // Read before swapSelection overwrites the field, because the caller gets the previous object
  // back.
  HGDIOBJ old = *field;
  swapSelection(*field, object);
  return old;
}

// Must run when an object is deleted, for each metafile DC still recording. If a slot kept the
// handle, a later object with the same handle value would be taken for the old one and get no
// create record.
void forgetRecordedObject(HGDIOBJ object) {
  forEachObject([&](HANDLE, Object& o) {
    if (o.kind != Kind::MetaDc) return;
    auto& dc = static_cast<DcObject&>(o);
    if (!dc.recorder) return;
    for (size_t i = 0; i < dc.recorder->slots.size(); ++i)
      if (dc.recorder->slots[i] == object) {
        // Makes playback free the same slot, so both tables go on matching.
        append(*dc.recorder, META_DELETEOBJECT, {static_cast<uint16_t>(i)});
        dc.recorder->slots[i] = 0;
      }
  });
}

void destroyRecorder(DcObject& dc) { dc.recorder.reset(); }

}  // namespace gdi

using namespace gdi;

PLT_API HDC CreateMetaFile(LPCSTR file) {
  auto dc = std::make_unique<DcObject>(DcType::Metafile);
  dc->recorder = std::make_unique<MetaRecorder>();
  if (file) dc->recorder->file = file;
  return newDc(std::move(dc));
}

PLT_API HMETAFILE CloseMetaFile(HDC hdc) {
  DcObject* dc = findDc(hdc);
  if (!dc || !dc->recorder) return 0;
  MetaRecorder& r = *dc->recorder;
  // A record with function 0 and no parameters ends the metafile; it counts towards the sizes
  // computed below.
  append(r, 0, {});
  // Nine header words plus the records: one record of 5 words and the end record of 3 give 17.
  uint32_t sizeWords = static_cast<uint32_t>(9 + r.records.size() / 2);
  std::vector<uint8_t> bytes;
  auto put16 = [&](uint16_t v) {
    bytes.push_back(static_cast<uint8_t>(v));
    bytes.push_back(static_cast<uint8_t>(v >> 8));
  };
  // Type 1 marks a metafile in memory, 2 one on disk.
  put16(r.file.empty() ? 1 : 2);
  put16(9);
  put16(0x300);
  put16(static_cast<uint16_t>(sizeWords));
  put16(static_cast<uint16_t>(sizeWords >> 16));
  put16(static_cast<uint16_t>(r.objectsUsed));
  put16(static_cast<uint16_t>(r.maxRecord));
  put16(static_cast<uint16_t>(r.maxRecord >> 16));
  put16(0);
  bytes.insert(bytes.end(), r.records.begin(), r.records.end());
  // Copied because DeleteDC may destroy the recorder that r refers to; r must not be used
  // afterwards.
  std::string file = r.file;
  DeleteDC(hdc);
  // The DC is already gone here, so a failed write loses the recording and answers 0. After a
  // successful write the bytes also stay in memory behind the returned handle.
  if (!file.empty() && !writeFileBytes(file.c_str(), bytes)) return 0;
  return newMetafile(std::move(bytes));
}
