// The GDI object table, stock objects, and the object calls common to every kind.
#include <cstring>

#include "gdi_internal.h"
#include "kernel.h"
#include "kernel/locked_block.h"

namespace gdi {
namespace {

// Hands out numeric handles for GDI objects kept in one process-wide table, and implements the
// calls that create, inspect and delete them. A creation call checks its arguments, fills an
// object and passes it to addObject, which owns it from then on; the handle is the slot index plus
// kFirstHandle. findObject turns a handle back into a pointer for the other calls. The stock flag
// and the selection count kept by swapSelection decide whether DeleteObject really removes an
// object. Stock objects live in the same table and are made on the first stockHandle call.
constexpr HANDLE kFirstHandle = 0x0100;

// A removed object leaves a null slot whose index goes into freeSlots. The vector never shrinks or
// shifts, because a live handle encodes its slot's position.
struct Table {
  std::vector<std::unique_ptr<Object>> slots;
  std::vector<size_t> freeSlots;
  // Indexed by the stock constants themselves. Index 9, between NULL_PEN (8) and OEM_FIXED_FONT
  // (10), is never filled and stays 0.
  HGDIOBJ stock[SYSTEM_FIXED_FONT + 1] = {};
  bool stockMade = false;
};

// A function-local static is built on first use, so the table exists even for callers that run
// during static initialisation.
Table& table() {
  static Table t;
  return t;
}

HANDLE makeStockPen(UINT style, COLORREF color) {
  auto p = std::make_unique<PenObject>();
  p->log.lopnStyle = style;
  p->log.lopnWidth = {0, 0};
  p->log.lopnColor = color;
  p->stock = true;
  return addObject(std::move(p));
}

HANDLE makeStockBrush(UINT style, COLORREF color) {
  auto b = std::make_unique<BrushObject>();
  b->log.lbStyle = style;
  b->log.lbColor = color;
  b->stock = true;
  return addObject(std::move(b));
}

// The heights passed in are positive, which in a LOGFONT means the height of the character cell
// rather than of the glyphs.
HANDLE makeStockFont(const char* face, int height, int weight, BYTE pitchAndFamily) {
  auto f = std::make_unique<FontObject>();
  f->log.lfHeight = static_cast<int16_t>(height);
  f->log.lfWeight = static_cast<int16_t>(weight);
  f->log.lfPitchAndFamily = pitchAndFamily;
  std::strncpy(f->log.lfFaceName, face, LF_FACESIZE - 1);
  f->stock = true;
  return addObject(std::move(f));
}

// The twenty static colours of the Windows default palette.
const PALETTEENTRY kDefaultPalette[20] = {
    {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},
    {0, 0, 128, 0},     {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0},
    {192, 220, 192, 0}, {166, 202, 240, 0}, {255, 251, 240, 0}, {160, 160, 164, 0},
    {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},     {255, 255, 0, 0},
    {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0},
};

// Stock objects take ordinary slots, so their handle numbers depend on how many objects were added
// before the first request. The stock flag is what later keeps DeleteObject and the palette
// setters from changing them.
void makeStockObjects(Table& t) {
  t.stockMade = true;
  t.stock[WHITE_BRUSH] = makeStockBrush(BS_SOLID, RGB(255, 255, 255));
  t.stock[LTGRAY_BRUSH] = makeStockBrush(BS_SOLID, RGB(192, 192, 192));
  t.stock[GRAY_BRUSH] = makeStockBrush(BS_SOLID, RGB(128, 128, 128));
  t.stock[DKGRAY_BRUSH] = makeStockBrush(BS_SOLID, RGB(64, 64, 64));
  t.stock[BLACK_BRUSH] = makeStockBrush(BS_SOLID, RGB(0, 0, 0));
  t.stock[NULL_BRUSH] = makeStockBrush(BS_NULL, 0);
  t.stock[WHITE_PEN] = makeStockPen(PS_SOLID, RGB(255, 255, 255));
  t.stock[BLACK_PEN] = makeStockPen(PS_SOLID, RGB(0, 0, 0));
  t.stock[NULL_PEN] = makeStockPen(PS_NULL, 0);
  t.stock[OEM_FIXED_FONT] = makeStockFont("Terminal", 12, FW_NORMAL, FIXED_PITCH | FF_MODERN);
  t.stock[ANSI_FIXED_FONT] = makeStockFont("Courier", 13, FW_NORMAL, FIXED_PITCH | FF_MODERN);
  t.stock[ANSI_VAR_FONT] = makeStockFont("MS Sans Serif", 13, FW_NORMAL, VARIABLE_PITCH | FF_SWISS);
  t.stock[SYSTEM_FONT] = makeStockFont("System", 16, FW_BOLD, VARIABLE_PITCH | FF_SWISS);
  t.stock[DEVICE_DEFAULT_FONT] = makeStockFont("System", 16, FW_BOLD, VARIABLE_PITCH | FF_SWISS);
  t.stock[SYSTEM_FIXED_FONT] = makeStockFont("Fixedsys", 15, FW_NORMAL, FIXED_PITCH | FF_MODERN);
  auto pal = std::make_unique<PaletteObject>();
  pal->entries.assign(kDefaultPalette, kDefaultPalette + 20);
  pal->stock = true;
  t.stock[DEFAULT_PALETTE] = addObject(std::move(pal));
}

}  // namespace

HANDLE addObject(std::unique_ptr<Object> object) {
  Table& t = table();
  size_t index;
  if (!t.freeSlots.empty()) {
    // The slot freed last is reused first, so the number of a deleted object can come back at once
    // for an object of another kind.
    index = t.freeSlots.back();
    t.freeSlots.pop_back();
  } else {
    // Handles must fit in 16 bits: 0x10000 - 0x100 allows 65280 slots, and the last one gets
    // handle 0xFFFF. A full table returns 0, which is never a valid handle.
    if (t.slots.size() >= 0x10000u - kFirstHandle) return 0;
    index = t.slots.size();
    t.slots.emplace_back();
  }
  t.slots[index] = std::move(object);
  return static_cast<HANDLE>(index + kFirstHandle);
}

// Null for 0, for numbers below kFirstHandle, for slots past the end and for emptied slots. The
// pointer belongs to the table and is good only until removeObject takes the handle.
Object* findObject(HANDLE handle) {
  Table& t = table();
  if (handle < kFirstHandle) return nullptr;
  size_t index = handle - kFirstHandle;
  return index < t.slots.size() ? t.slots[index].get() : nullptr;
}

void removeObject(HANDLE handle) {
  Table& t = table();
  if (!findObject(handle)) return;
  size_t index = handle - kFirstHandle;
  // Moving the object out first leaves the slot null before the destructor runs at the end of the
  // function, so a lookup made during destruction no longer finds it.
  std::unique_ptr<Object> gone = std::move(t.slots[index]);
  t.freeSlots.push_back(index);
}

// The first call builds the whole set. An index outside 0 to SYSTEM_FIXED_FONT gives 0.
HGDIOBJ stockHandle(int index) {
  Table& t = table();
  if (!t.stockMade) makeStockObjects(t);
  if (index < 0 || index > SYSTEM_FIXED_FONT) return 0;
  return t.stock[index];
}

void forEachObject(const std::function<void(HANDLE, Object&)>& visit) {
  Table& t = table();
  // The size is read again on each turn and objects sit behind pointers, so a visitor that adds
  // objects neither breaks the loop nor moves the object it was given.
  for (size_t i = 0; i < t.slots.size(); ++i)
    if (t.slots[i]) visit(static_cast<HANDLE>(i + kFirstHandle), *t.slots[i]);
}

void swapSelection(HANDLE& slot, HANDLE object) {
  // The old object is released before the new one is counted, so selecting the same object again
  // leaves its count unchanged. A slot holding 0 or a dead handle is simply not counted.
  if (Object* old = findObject(slot)) old->selected--;
  slot = object;
  if (Object* now = findObject(slot)) now->selected++;
}

BitmapObject::~BitmapObject() {
  // The bitmap owns one reference to its surface and gives it up here; a bitmap that has no
  // surface is allowed.
  if (surface) cairo_surface_destroy(surface);
}

// The pointer aims into the surface's own memory and lives no longer than the surface. Code that
// reads pixels after cairo has drawn has to flush the surface first, as CreateBrushIndirect does.
uint32_t* BitmapObject::pixels() const {
  return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface));
}

// Counted in 32-bit pixels, not bytes, so that y * stride() + x indexes pixels() directly.
int BitmapObject::stride() const { return cairo_image_surface_get_stride(surface) / 4; }

}  // namespace gdi

using namespace gdi;

PLT_API HGDIOBJ GetStockObject(int index) { return stockHandle(index); }

// Refuses DCs and metafiles, which have their own delete calls, and objects still selected
// somewhere. A stock object reports success but stays in the table.
PLT_API BOOL DeleteObject(HGDIOBJ object) {
  Object* o = findObject(object);
  if (!o) return FALSE;
  switch (o->kind) {
    case Kind::Dc:
    case Kind::MemDc:
    case Kind::MetaDc:
    case Kind::Metafile:
      return FALSE;  // DeleteDC / DeleteMetaFile
    default:
      break;
  }
  if (o->stock) return TRUE;
  if (o->selected > 0) return FALSE;
  // Has to run while the handle still names this object, since after removeObject the next
  // addObject may give the same number to something else.
  forgetRecordedObject(object);
  removeObject(object);
  return TRUE;
}

// Type 0 counts objects of each kind, DCs and metafiles included; another value counts the one
// Kind with that number. Stock objects are left out, so building them does not disturb the count.
PLT_API UINT PltGdiLiveObjects(int type) {
  UINT count = 0;
  forEachObject([&](HANDLE, Object& o) {
    if (!o.stock && (type == 0 || static_cast<int>(o.kind) == type)) ++count;
  });
  return count;
}

PLT_API int GetObjectType(HGDIOBJ object) {
  Object* o = findObject(object);
  return o ? static_cast<int>(o->kind) : 0;
}

// Metafiles share the handle table but do not count as GDI objects here.
PLT_API BOOL IsGDIObject(HGDIOBJ object) {
  Object* o = findObject(object);
  return o && o->kind != Kind::Metafile;
}

PLT_API int GetObject(HGDIOBJ object, int size, LPVOID buffer) {
  Object* o = findObject(object);
  if (!o || size < 0) return 0;
  auto copy = [&](const void* src, int bytes) {
    // Without a buffer the full size is returned, so a caller can ask first how much to allocate.
    // With one, at most `size` bytes are copied and that number is returned, which may cut a
    // structure short.
    int n = buffer ? std::min(size, bytes) : bytes;
    if (buffer) std::memcpy(buffer, src, n);
    return n;
  };
  switch (o->kind) {
    case Kind::Pen:
      return copy(&static_cast<PenObject*>(o)->log, sizeof(LOGPEN));
    case Kind::Brush:
      return copy(&static_cast<BrushObject*>(o)->log, sizeof(LOGBRUSH));
    case Kind::Font:
      return copy(&static_cast<FontObject*>(o)->log, sizeof(LOGFONT));
    case Kind::Palette: {
      // A palette answers with its entry count alone; the colours are read with GetPaletteEntries.
      WORD count = static_cast<WORD>(static_cast<PaletteObject*>(o)->entries.size());
      return copy(&count, sizeof(count));
    }
    case Kind::Bitmap: {
      auto* b = static_cast<BitmapObject*>(o);
      BITMAP bm{};
      bm.bmType = 0;
      bm.bmWidth = static_cast<int16_t>(b->width);
      bm.bmHeight = static_cast<int16_t>(b->height);
      // Rows are reported padded to 16 bits: 10 pixels at 1 bit give (10 + 15) / 16 = 1 word, so 2
      // bytes; 5 pixels at 24 bits give 135 / 16 = 8 words, so 16 bytes. It describes the bitmap's
      // nominal format, not the 32-bit surface behind it.
      bm.bmWidthBytes = static_cast<int16_t>(((b->width * b->bitsPixel + 15) / 16) * 2);
      bm.bmPlanes = static_cast<BYTE>(b->planes);
      bm.bmBitsPixel = static_cast<BYTE>(b->bitsPixel);
      bm.bmBits = nullptr;
      return copy(&bm, sizeof(BITMAP));
    }
    default:
      return 0;
  }
}

PLT_API BOOL UnrealizeObject(HGDIOBJ object) {
  Object* o = findObject(object);
  // Brushes are realized at each use, aligned to the DC's current brush origin; palettes keep no
  // mapping on a true-colour screen. Nothing to undo, but the handle must be valid.
  return o && (o->kind == Kind::Brush || o->kind == Kind::Palette);
}

// Pens and brushes

PLT_API HPEN CreatePenIndirect(const LOGPEN* pen) {
  if (!pen || pen->lopnStyle > PS_INSIDEFRAME) return 0;
  auto p = std::make_unique<PenObject>();
  p->log = *pen;
  // Only the x part of the width counts for a pen, so y is cleared and a negative x is turned
  // positive before the pen is stored.
  p->log.lopnWidth.y = 0;
  if (p->log.lopnWidth.x < 0) p->log.lopnWidth.x = static_cast<int16_t>(-p->log.lopnWidth.x);
  return addObject(std::move(p));
}

PLT_API HPEN CreatePen(int style, int width, COLORREF color) {
  LOGPEN lp{};
  // A negative style becomes a huge unsigned value, which the range check in CreatePenIndirect
  // turns away.
  lp.lopnStyle = static_cast<UINT>(style);
  lp.lopnWidth.x = static_cast<int16_t>(width);
  lp.lopnColor = color;
  return CreatePenIndirect(&lp);
}

PLT_API HBRUSH CreateSolidBrush(COLORREF color) {
  LOGBRUSH lb{BS_SOLID, color, 0};
  return CreateBrushIndirect(&lb);
}

PLT_API HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
  LOGBRUSH lb{BS_HATCHED, color, static_cast<int16_t>(hatch)};
  return CreateBrushIndirect(&lb);
}

PLT_API HBRUSH CreatePatternBrush(HBITMAP bitmap) {
  // The bitmap handle travels in the 16-bit hatch field and is cast back in CreateBrushIndirect,
  // where it is looked up.
  LOGBRUSH lb{BS_PATTERN, 0, static_cast<int16_t>(bitmap)};
  return CreateBrushIndirect(&lb);
}

// Every brush creation call ends here. Pattern brushes take their own copy of 8 by 8 cells, so the
// source bitmap or DIB may be deleted once the brush exists.
PLT_API HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
  if (!brush) return 0;
  auto b = std::make_unique<BrushObject>();
  b->log = *brush;
  switch (brush->lbStyle) {
    case BS_SOLID:
    case BS_NULL:
      break;
    case BS_HATCHED:
      if (brush->lbHatch < HS_HORIZONTAL || brush->lbHatch > HS_DIAGCROSS) return 0;
      break;
    case BS_PATTERN: {
      BitmapObject* bm = findBitmap(static_cast<HBITMAP>(brush->lbHatch));
      if (!bm) return 0;
      cairo_surface_flush(bm->surface);
      // For a monochrome bitmap the cells hold only 0 or 1. Their colours are chosen by brushFill
      // at each use, from the DC's text and background colours at that time.
      b->monoPattern = bm->mono();
      const uint32_t* px = bm->pixels();
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
          // The modulo repeats a small bitmap to fill the cell and takes the top left 8 by 8 of a
          // larger one: with width 3, column 7 reads column 7 % 3 = 1.
          uint32_t c = (bm->width && bm->height)
                           ? px[(y % bm->height) * bm->stride() + (x % bm->width)] & 0xFFFFFF
                           : 0;
          b->pattern[y * 8 + x] = b->monoPattern ? (c ? 1u : 0u) : c;
        }
      break;
    }
    case BS_DIBPATTERN: {
      HGLOBAL dib = static_cast<HGLOBAL>(brush->lbHatch);
      platform::LockedBlock<const uint8_t> bytes(dib);
      if (!bytes) return 0;
      DibInfo info;
      // For this style lbColor carries no colour but the DIB usage value that
      // CreateDIBPatternBrush put there.
      bool ok = parseDibHeader(bytes.get(), GlobalSize(dib), static_cast<UINT>(brush->lbColor), nullptr, info);
      // A packed DIB is header, colour table and rows in one block. For 8 by 8 pixels at 24 bits
      // that is 40 + 0 + 24 * 8 = 232 bytes, and a smaller block is refused before its pixels are
      // read.
      size_t need = info.headerSize + info.tableBytes + info.rowBytes * info.height;
      bool usable = ok && need <= GlobalSize(dib) && info.width > 0 && info.height > 0;
      if (usable) {
        std::vector<uint32_t> px;
        dibToPixels(info, bytes.get() + info.headerSize + info.tableBytes, 0, info.height, px);
        for (int y = 0; y < 8; ++y)
          for (int x = 0; x < 8; ++x)
            b->pattern[y * 8 + x] = px[(y % info.height) * info.width + (x % info.width)];
      }
      bytes.unlock();
      if (!usable) return 0;
      break;
    }
    default:
      return 0;
  }
  return addObject(std::move(b));
}

PLT_API HBRUSH CreateDIBPatternBrush(HGLOBAL packedDib, UINT usage) {
  LOGBRUSH lb{BS_DIBPATTERN, usage, static_cast<int16_t>(packedDib)};
  return CreateBrushIndirect(&lb);
}

// Fonts

PLT_API HFONT CreateFontIndirect(const LOGFONT* font) {
  if (!font) return 0;
  auto f = std::make_unique<FontObject>();
  f->log = *font;
  // The caller's name may fill the whole array, so the last byte is forced to zero to end the
  // string.
  f->log.lfFaceName[LF_FACESIZE - 1] = 0;
  return addObject(std::move(f));
}

PLT_API HFONT CreateFont(int height, int width, int escapement, int orientation, int weight,
                         BYTE italic, BYTE underline, BYTE strikeOut, BYTE charSet,
                         BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                         BYTE pitchAndFamily, LPCSTR faceName) {
  // Zeroing the structure first ends the name after strncpy has copied up to LF_FACESIZE - 1
  // characters, and leaves it empty when faceName is null.
  LOGFONT lf{};
  lf.lfHeight = static_cast<int16_t>(height);
  lf.lfWidth = static_cast<int16_t>(width);
  lf.lfEscapement = static_cast<int16_t>(escapement);
  lf.lfOrientation = static_cast<int16_t>(orientation);
  lf.lfWeight = static_cast<int16_t>(weight);
  lf.lfItalic = italic;
  lf.lfUnderline = underline;
  lf.lfStrikeOut = strikeOut;
  lf.lfCharSet = charSet;
  lf.lfOutPrecision = outPrecision;
  lf.lfClipPrecision = clipPrecision;
  lf.lfQuality = quality;
  lf.lfPitchAndFamily = pitchAndFamily;
  if (faceName) std::strncpy(lf.lfFaceName, faceName, LF_FACESIZE - 1);
  return CreateFontIndirect(&lf);
}

// Palettes

PLT_API HPALETTE CreatePalette(const LOGPALETTE* palette) {
  // Refusing zero entries here and in ResizePalette means that no palette in the table becomes
  // empty.
  if (!palette || palette->palVersion != 0x300 || palette->palNumEntries == 0) return 0;
  auto p = std::make_unique<PaletteObject>();
  p->entries.assign(palette->palPalEntry, palette->palPalEntry + palette->palNumEntries);
  return addObject(std::move(p));
}

PLT_API UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries) {
  auto* p = Find<PaletteObject>(palette, Kind::Palette);
  if (!p) return 0;
  // Without a buffer the call returns the number of entries and ignores start and count.
  if (!entries) return static_cast<UINT>(p->entries.size());
  UINT n = 0;
  // The range is cut at the end of the palette: with 20 entries, start 18 and count 5 copy two. A
  // start beyond the end returns 0.
  for (; n < count && start + n < p->entries.size(); ++n) entries[n] = p->entries[start + n];
  return n;
}

PLT_API UINT SetPaletteEntries(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries) {
  auto* p = Find<PaletteObject>(palette, Kind::Palette);
  if (!p || !entries || p->stock) return 0;
  UINT n = 0;
  for (; n < count && start + n < p->entries.size(); ++n) p->entries[start + n] = entries[n];
  return n;
}

PLT_API BOOL ResizePalette(HPALETTE palette, UINT count) {
  auto* p = Find<PaletteObject>(palette, Kind::Palette);
  if (!p || p->stock || count == 0) return FALSE;
  // Growing adds black entries with no flags, which AnimatePalette will therefore skip; shrinking
  // drops entries from the end.
  p->entries.resize(count, PALETTEENTRY{0, 0, 0, 0});
  return TRUE;
}

PLT_API void AnimatePalette(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries) {
  auto* p = Find<PaletteObject>(palette, Kind::Palette);
  if (!p || !entries) return;
  for (UINT n = 0; n < count && start + n < p->entries.size(); ++n)
    if (p->entries[start + n].peFlags & PC_RESERVED) p->entries[start + n] = entries[n];
}

PLT_API UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF color) {
  auto* p = Find<PaletteObject>(palette, Kind::Palette);
  if (!p || p->entries.empty()) return static_cast<UINT>(CLR_INVALID & 0xFFFF);
  UINT best = 0;
  long bestDistance = -1;
  for (size_t i = 0; i < p->entries.size(); ++i) {
    const PALETTEENTRY& e = p->entries[i];
    long dr = e.peRed - GetRValue(color), dg = e.peGreen - GetGValue(color),
         db = e.peBlue - GetBValue(color);
    // Squared distance in RGB. With the default palette, (200, 0, 0) is 72 * 72 = 5184 from entry
    // 1 and 55 * 55 = 3025 from entry 13, so 13 wins.
    long d = dr * dr + dg * dg + db * db;
    // The strict comparison keeps the lowest index when two entries are equally near; -1 marks
    // that nothing has been measured yet.
    if (bestDistance < 0 || d < bestDistance) {
      bestDistance = d;
      best = static_cast<UINT>(i);
    }
  }
  return best;
}
