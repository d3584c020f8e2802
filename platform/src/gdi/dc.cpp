// Device contexts: creation and deletion, attributes, saved states and device capabilities.
#include <cstring>

#include "display_dc.h"
#include "gdi_internal.h"
#include "screen.h"

namespace gdi {


// The kind is checked before the cast, so a pen or bitmap handle passed as a DC gives null, just
// like an unknown handle. Callers rely on this as their only check.
DcObject* findDc(HDC hdc) {
  Object* o = findObject(hdc);
  if (!o) return nullptr;
  if (o->kind == Kind::Dc || o->kind == Kind::MemDc || o->kind == Kind::MetaDc)
    return static_cast<DcObject*>(o);
  return nullptr;
}

// Registers the DC, which passes ownership to the object table. The raw pointer is taken before
// the move and used only if a handle was given out, since otherwise nothing guarantees that the
// object still exists.
HDC newDc(std::unique_ptr<DcObject> dc) {
  DcObject* raw = dc.get();
  HDC h = addObject(std::move(dc));
  if (h) selectDefaults(*raw);
  return h;
}

// Selects the stock objects a new DC starts with. The bitmap is left alone, as only memory DCs
// have one and CreateCompatibleDC selects it.
void selectDefaults(DcObject& dc) {
  swapSelection(dc.s.pen, stockHandle(BLACK_PEN));
  swapSelection(dc.s.brush, stockHandle(WHITE_BRUSH));
  swapSelection(dc.s.font, stockHandle(SYSTEM_FONT));
  swapSelection(dc.s.palette, stockHandle(DEFAULT_PALETTE));
}

// Empties all selection slots. This has to happen before a DC is removed or its state overwritten,
// while the handles are still known.
void releaseSelections(DcObject& dc) {
  swapSelection(dc.s.pen, 0);
  swapSelection(dc.s.brush, 0);
  swapSelection(dc.s.font, 0);
  swapSelection(dc.s.palette, 0);
  // The bitmap's link back to this DC is cleared while dc.s.bitmap still names it, which frees it
  // for selection into another DC.
  if (BitmapObject* bm = findBitmap(dc.s.bitmap)) bm->selectedInto = 0;
  swapSelection(dc.s.bitmap, 0);
}

// COLORREF keeps red in the lowest byte, while pixels keep it in the third. RGB(255, 128, 0) is
// 0x0080FF as a COLORREF and becomes the pixel 0xFF8000.
uint32_t toPixel(COLORREF c) {
  return (static_cast<uint32_t>(GetRValue(c)) << 16) | (static_cast<uint32_t>(GetGValue(c)) << 8) |
         GetBValue(c);
}

COLORREF toColorRef(uint32_t p) { return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF); }

bool isMonoTarget(const DcObject& dc) {
  if (dc.type != DcType::Memory) return false;
  BitmapObject* bm = findBitmap(dc.s.bitmap);
  // A memory DC without a valid bitmap counts as monochrome.
  return !bm || bm->mono();
}

// Turns a COLORREF into the pixel value to draw on this DC. Palette indices are looked up in the
// selected palette, and an index beyond its end gives black. For other values the top byte is
// ignored.
uint32_t resolveColor(const DcObject& dc, COLORREF c) {
  if ((c >> 24) == 0x01) {  // PALETTEINDEX
    auto* pal = Find<PaletteObject>(dc.s.palette, Kind::Palette);
    WORD index = LOWORD(c);
    if (pal && index < pal->entries.size()) {
      const PALETTEENTRY& e = pal->entries[index];
      c = RGB(e.peRed, e.peGreen, e.peBlue);
    } else {
      c = 0;
    }
  }
  uint32_t px = toPixel(c & 0xFFFFFF);
  if (isMonoTarget(dc)) {
    // Monochrome targets choose black or white by weighted brightness. Pure red gives 255 * 30 /
    // 100 = 76 and becomes black, pure green gives 150 and becomes white.
    int lum = (GetRValue(c) * 30 + GetGValue(c) * 59 + GetBValue(c) * 11) / 100;
    return lum >= 128 ? 0xFFFFFF : 0;
  }
  return px;
}

int deviceCaps(DcObject& dc, int index) {
  // An information DC may describe either a printer or the screen, and a positive horzRes tells
  // them apart.
  bool printer = dc.type == DcType::Printer || (dc.type == DcType::Info && dc.horzRes > 0);
  int w = printer ? dc.horzRes : gdiScreenWidth();
  int h = printer ? dc.vertRes : gdiScreenHeight();
  int dpiX = printer ? dc.logPixelsX : 96, dpiY = printer ? dc.logPixelsY : 96;
  switch (index) {
    case DRIVERVERSION: return 0x300;
    case TECHNOLOGY:
      if (dc.type == DcType::Metafile) return DT_METAFILE;
      return printer ? DT_RASPRINTER : DT_RASDISPLAY;
    // Converts pixels to millimetres at 25.4 mm per inch, in integers, adding half the divisor to
    // round. 800 pixels at 96 dpi give (203200 + 480) / 960 = 212.
    case HORZSIZE: return (w * 254 + dpiX * 5) / (dpiX * 10);
    case VERTSIZE: return (h * 254 + dpiY * 5) / (dpiY * 10);
    case HORZRES: return w;
    case VERTRES: return h;
    case BITSPIXEL: return 24;
    case PLANES: return 1;
    case NUMBRUSHES: return -1;
    case NUMPENS: return -1;
    case NUMMARKERS: return 0;
    case NUMFONTS: return 0;
    case NUMCOLORS: return -1;
    case PDEVICESIZE: return 0;
    case CURVECAPS: return 0x00FF;
    case LINECAPS: return 0x00FE;
    case POLYGONALCAPS: return 0x00FF;
    case TEXTCAPS: return 0x7E07;
    case CLIPCAPS: return 1;
    case RASTERCAPS:
      return RC_BITBLT | RC_BITMAP64 | RC_GDI20_OUTPUT | RC_DI_BITMAP | RC_DIBTODEV | RC_BIGFONT |
             RC_STRETCHBLT | RC_STRETCHDIB | (printer ? 0 : RC_FLOODFILL);
    case ASPECTX: return 36;
    case ASPECTY: return 36;
    // The diagonal of the two aspect values: the square root of 36 * 36 + 36 * 36 is about 51.
    case ASPECTXY: return 51;
    case LOGPIXELSX: return dpiX;
    case LOGPIXELSY: return dpiY;
    case SIZEPALETTE: return 0;
    case NUMRESERVED: return 20;
    case COLORRES: return 24;
    default: return 0;
  }
}

}  // namespace gdi

using namespace gdi;

// Display DCs for USER

namespace {

// Builds the union of the rectangles. A null pointer or a count of 0 gives an empty region, so
// nothing is visible.
Rgn rectsToRgn(const RECT* rects, int count) {
  Rgn g;
  for (int i = 0; rects && i < count; ++i) {
    Rgn one = Rgn::fromRect(normalized(rects[i].left, rects[i].top, rects[i].right, rects[i].bottom));
    g = combineRegions(g, one, RGN_OR);
  }
  return g;
}

// Selections are released first, because assigning a fresh DcState would lose their handles. The
// origin and visible area are not part of DcState and survive the reset.
void resetState(DcObject& dc) {
  releaseSelections(dc);
  dc.s = DcState{};
  dc.saved.clear();
  selectDefaults(dc);
}

}  // namespace

HDC gdiCreateDisplayDC(int16_t originX, int16_t originY, const RECT* clipRects, int clipCount) {
  auto dc = std::make_unique<DcObject>(DcType::Display);
  dc->originX = originX;
  dc->originY = originY;
  dc->visible = rectsToRgn(clipRects, clipCount);
  return newDc(std::move(dc));
}

void gdiSetDisplayDCArea(HDC hdc, int16_t originX, int16_t originY, const RECT* clipRects, int clipCount) {
  DcObject* dc = findDc(hdc);
  if (!dc || dc->type != DcType::Display) return;
  dc->originX = originX;
  dc->originY = originY;
  dc->visible = rectsToRgn(clipRects, clipCount);
}

void gdiResetDisplayDC(HDC hdc) {
  DcObject* dc = findDc(hdc);
  if (dc && dc->type == DcType::Display) resetState(*dc);
}

BOOL gdiReleaseDisplayDC(HDC hdc) {
  DcObject* dc = findDc(hdc);
  if (!dc || dc->type != DcType::Display) return FALSE;
  // Selected objects are let go before removeObject, after which dc must not be used.
  releaseSelections(*dc);
  removeObject(hdc);
  return TRUE;
}

BOOL gdiIsDisplayDC(HDC hdc) {
  DcObject* dc = findDc(hdc);
  return dc && dc->type == DcType::Display;
}

// Creation

HDC createPrinterDC(LPCSTR device, LPCSTR output, const DEVMODE* init, bool infoOnly);

PLT_API HDC CreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* initData) {
  if (driver && strcasecmp(driver, "DISPLAY") == 0) {
    // The whole screen serves as the single clip rectangle, with the origin at its top left
    // corner.
    RECT all{0, 0, static_cast<int16_t>(gdiScreenWidth()), static_cast<int16_t>(gdiScreenHeight())};
    return gdiCreateDisplayDC(0, 0, &all, 1);
  }
  return createPrinterDC(device, output, static_cast<const DEVMODE*>(initData), false);
}

PLT_API HDC CreateIC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* initData) {
  if (driver && strcasecmp(driver, "DISPLAY") == 0) return newDc(std::make_unique<DcObject>(DcType::Info));
  return createPrinterDC(device, output, static_cast<const DEVMODE*>(initData), true);
}

PLT_API HDC CreateCompatibleDC(HDC hdc) {
  // hdc serves only as a validity check, and 0 is accepted. The new DC takes nothing else from it.
  if (hdc && !findDc(hdc)) return 0;
  auto dc = std::make_unique<DcObject>(DcType::Memory);
  DcObject* raw = dc.get();
  HDC h = newDc(std::move(dc));
  if (!h) return 0;
  static HBITMAP defaultBitmap = 0;  // the 1x1 monochrome stock bitmap of memory DCs
  // All memory DCs share one default bitmap. It is made on first use, and again if its handle is
  // no longer valid.
  if (!findBitmap(defaultBitmap)) {
    defaultBitmap = newBitmap(1, 1, 1, 1);
    if (BitmapObject* bm = findBitmap(defaultBitmap)) bm->stock = true;
  }
  // selectedInto is left alone here, since the shared bitmap can be in many memory DCs at once.
  swapSelection(raw->s.bitmap, defaultBitmap);
  return h;
}

PLT_API BOOL DeleteDC(HDC hdc) {
  DcObject* dc = findDc(hdc);
  if (!dc) return FALSE;
  // The print job and the recorder are taken down while the DC they belong to still exists. Its
  // selections follow, and the object itself goes last.
  if (dc->type == DcType::Printer) destroyPrintJob(*dc);
  if (dc->type == DcType::Metafile) destroyRecorder(*dc);
  releaseSelections(*dc);
  removeObject(hdc);
  return TRUE;
}

PLT_API int SaveDC(HDC hdc) {
  DcObject* dc = findDc(hdc);
  if (!dc) return 0;
  if (isRecording(hdc)) record(hdc, META_SAVEDC, {});
  // The saved copy holds bare handles without going through swapSelection, so a saved object may
  // be deleted before the state comes back. RestoreDC checks for that.
  dc->saved.push_back(dc->s);
  // The result is the new depth, so the first saved state is number 1.
  return static_cast<int>(dc->saved.size());
}

PLT_API BOOL RestoreDC(HDC hdc, int saved) {
  DcObject* dc = findDc(hdc);
  if (!dc) return FALSE;
  if (isRecording(hdc)) record(hdc, META_RESTOREDC, {saved});
  int depth = static_cast<int>(dc->saved.size());
  // Negative numbers count back from the newest state. With a depth of 3, -1 means state 3 and -3
  // means state 1. Zero and anything out of range fail below.
  int target = saved < 0 ? depth + saved + 1 : saved;
  if (target < 1 || target > depth) return FALSE;
  // Copied out first, because the resize destroys this entry along with all newer ones.
  DcState state = dc->saved[target - 1];
  dc->saved.resize(target - 1);
  // Objects deleted since the save fall back to the defaults.
  auto valid = [](HANDLE h, Kind k, int stock) { return findObject(h) && findObject(h)->kind == k ? h : stockHandle(stock); };
  HANDLE pen = valid(state.pen, Kind::Pen, BLACK_PEN);
  HANDLE brush = valid(state.brush, Kind::Brush, WHITE_BRUSH);
  HANDLE font = valid(state.font, Kind::Font, SYSTEM_FONT);
  HANDLE palette = valid(state.palette, Kind::Palette, DEFAULT_PALETTE);
  // The current bitmap is kept unless the saved one still exists and is not selected into another
  // DC. Its handle is read now because releaseSelections clears the slot.
  HANDLE bitmap = dc->s.bitmap;
  if (dc->type == DcType::Memory && findBitmap(state.bitmap) &&
      (findBitmap(state.bitmap)->selectedInto == 0 || findBitmap(state.bitmap)->selectedInto == hdc))
    bitmap = state.bitmap;
  releaseSelections(*dc);
  dc->s = state;
  // The handles that came with the saved state do not count as selected yet. The slots are emptied
  // so that swapSelection starts from nothing and selects the checked handles one by one.
  dc->s.pen = dc->s.brush = dc->s.font = dc->s.palette = dc->s.bitmap = 0;
  swapSelection(dc->s.pen, pen);
  swapSelection(dc->s.brush, brush);
  swapSelection(dc->s.font, font);
  swapSelection(dc->s.palette, palette);
  swapSelection(dc->s.bitmap, bitmap);
  // releaseSelections cleared this link, so it has to be set again for whichever bitmap was
  // chosen.
  if (BitmapObject* bm = findBitmap(bitmap)) bm->selectedInto = hdc;
  return TRUE;
}

PLT_API int GetDeviceCaps(HDC hdc, int index) {
  DcObject* dc = findDc(hdc);
  return dc ? deviceCaps(*dc, index) : 0;
}

// Attributes

namespace {

// Shared body of the simple setters: stores the value in the given DcState field and returns the
// old one, or failure for an invalid DC. A function of 0 means the change is not recorded. Range
// checks are left to the callers and must come first, since a bad value would be both stored and
// recorded.
template <class T, class V>
T SetAttribute(HDC hdc, T DcState::*field, V value, WORD function, T failure) {
  DcObject* dc = findDc(hdc);
  if (!dc) return failure;
  T old = dc->s.*field;
  dc->s.*field = static_cast<T>(value);
  if (function && isRecording(hdc)) record(hdc, function, {static_cast<int>(value)});
  return old;
}

template <class T>
T getAttribute(HDC hdc, T DcState::*field, T failure) {
  DcObject* dc = findDc(hdc);
  return dc ? dc->s.*field : failure;
}

// Colours have their own setter because a 32-bit value needs two words in the record, low word
// first. The colour is stored unresolved, so a palette index is looked up again at each use.
COLORREF setColor(HDC hdc, COLORREF DcState::*field, COLORREF color, WORD function) {
  DcObject* dc = findDc(hdc);
  if (!dc) return CLR_INVALID;
  COLORREF old = dc->s.*field;
  dc->s.*field = color;
  if (isRecording(hdc)) record(hdc, function, {LOWORD(color), HIWORD(color)});
  return old;
}

}  // namespace

PLT_API COLORREF SetBkColor(HDC hdc, COLORREF color) {
  return setColor(hdc, &DcState::bkColor, color, META_SETBKCOLOR);
}
PLT_API COLORREF GetBkColor(HDC hdc) { return getAttribute(hdc, &DcState::bkColor, static_cast<COLORREF>(CLR_INVALID)); }
PLT_API COLORREF SetTextColor(HDC hdc, COLORREF color) {
  return setColor(hdc, &DcState::textColor, color, META_SETTEXTCOLOR);
}
PLT_API COLORREF GetTextColor(HDC hdc) { return getAttribute(hdc, &DcState::textColor, static_cast<COLORREF>(CLR_INVALID)); }

PLT_API int SetBkMode(HDC hdc, int mode) {
  // An unknown mode leaves the DC untouched and returns 0, the same answer as for an invalid
  // handle.
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  return SetAttribute(hdc, &DcState::bkMode, mode, META_SETBKMODE, 0);
}
PLT_API int GetBkMode(HDC hdc) { return getAttribute(hdc, &DcState::bkMode, 0); }
PLT_API int SetROP2(HDC hdc, int mode) {
  if (mode < R2_BLACK || mode > R2_WHITE) return 0;
  return SetAttribute(hdc, &DcState::rop2, mode, META_SETROP2, 0);
}
PLT_API int GetROP2(HDC hdc) { return getAttribute(hdc, &DcState::rop2, 0); }
PLT_API int SetPolyFillMode(HDC hdc, int mode) {
  if (mode != ALTERNATE && mode != WINDING) return 0;
  return SetAttribute(hdc, &DcState::polyFillMode, mode, META_SETPOLYFILLMODE, 0);
}
PLT_API int GetPolyFillMode(HDC hdc) { return getAttribute(hdc, &DcState::polyFillMode, 0); }
PLT_API int SetStretchBltMode(HDC hdc, int mode) {
  if (mode < BLACKONWHITE || mode > COLORONCOLOR) return 0;
  return SetAttribute(hdc, &DcState::stretchMode, mode, META_SETSTRETCHBLTMODE, 0);
}
PLT_API int GetStretchBltMode(HDC hdc) { return getAttribute(hdc, &DcState::stretchMode, 0); }
PLT_API UINT SetTextAlign(HDC hdc, UINT flags) {
  return SetAttribute(hdc, &DcState::textAlign, flags, META_SETTEXTALIGN, static_cast<UINT>(0));
}
PLT_API UINT GetTextAlign(HDC hdc) { return getAttribute(hdc, &DcState::textAlign, static_cast<UINT>(0)); }
PLT_API int SetTextCharacterExtra(HDC hdc, int extra) {
  // Zero is a valid spacing, so failure is reported as 0x8000 instead.
  return SetAttribute(hdc, &DcState::charExtra, extra, META_SETTEXTCHAREXTRA, 0x8000);
}
PLT_API int GetTextCharacterExtra(HDC hdc) { return getAttribute(hdc, &DcState::charExtra, 0x8000); }
PLT_API int SetRelAbs(HDC hdc, int mode) {
  return SetAttribute(hdc, &DcState::relAbs, mode, META_SETRELABS, 0);
}
PLT_API int GetRelAbs(HDC hdc) { return getAttribute(hdc, &DcState::relAbs, 0); }

PLT_API DWORD SetMapperFlags(HDC hdc, DWORD flags) {
  DcObject* dc = findDc(hdc);
  if (!dc) return GDI_ERROR;
  DWORD old = dc->s.mapperFlags;
  dc->s.mapperFlags = flags;
  if (isRecording(hdc)) record(hdc, META_SETMAPPERFLAGS, {LOWORD(flags), HIWORD(flags)});
  return old;
}

PLT_API DWORD SetBrushOrg(HDC hdc, int x, int y) {
  DcObject* dc = findDc(hdc);
  if (!dc) return 0;
  DWORD old = MAKELONG(dc->s.brushOrgX, dc->s.brushOrgY);
  dc->s.brushOrgX = x;
  dc->s.brushOrgY = y;
  return old;
}

PLT_API DWORD GetBrushOrg(HDC hdc) {
  DcObject* dc = findDc(hdc);
  return dc ? MAKELONG(dc->s.brushOrgX, dc->s.brushOrgY) : 0;
}

PLT_API COLORREF GetNearestColor(HDC hdc, COLORREF color) {
  DcObject* dc = findDc(hdc);
  if (!dc) return CLR_INVALID;
  // On a colour target this returns the colour itself with palette indices resolved. On a
  // monochrome one it is black or white.
  return toColorRef(resolveColor(*dc, color));
}

PLT_API DWORD MoveTo(HDC hdc, int x, int y) {
  DcObject* dc = findDc(hdc);
  if (!dc) return 0;
  DWORD old = MAKELONG(dc->s.curX, dc->s.curY);
  // The position is kept in 16 bits, so the packed DWORD that MoveTo and GetCurrentPosition return
  // holds it whole.
  dc->s.curX = static_cast<int16_t>(x);
  dc->s.curY = static_cast<int16_t>(y);
  if (isRecording(hdc)) record(hdc, META_MOVETO, {y, x});
  return old;
}

PLT_API DWORD GetCurrentPosition(HDC hdc) {
  DcObject* dc = findDc(hdc);
  return dc ? MAKELONG(dc->s.curX, dc->s.curY) : 0;
}

PLT_API DWORD GetDCOrg(HDC hdc) {
  DcObject* dc = findDc(hdc);
  return dc ? MAKELONG(dc->originX, dc->originY) : 0;
}

// Palettes

PLT_API HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL) {
  DcObject* dc = findDc(hdc);
  if (!dc || !Find<PaletteObject>(palette, Kind::Palette)) return 0;
  if (isRecording(hdc)) return recordSelect(hdc, palette);
  HPALETTE old = dc->s.palette;
  swapSelection(dc->s.palette, palette);
  // A newly selected palette has not been realized, so the next RealizePalette reports its entries
  // again.
  dc->paletteRealized = false;
  return old;
}

PLT_API UINT RealizePalette(HDC hdc) {
  DcObject* dc = findDc(hdc);
  if (!dc) return 0;
  if (isRecording(hdc)) {
    record(hdc, META_REALIZEPALETTE, {});
    return 0;
  }
  auto* pal = Find<PaletteObject>(dc->s.palette, Kind::Palette);
  // Entries are reported once per selection. A palette of 16 colours gives 16 on the first call
  // and 0 after that, and stock palettes always give 0.
  if (!pal || dc->paletteRealized || pal->stock) return 0;
  dc->paletteRealized = true;
  return static_cast<UINT>(pal->entries.size());
}

PLT_API UINT GetSystemPaletteEntries(HDC hdc, UINT start, UINT count, PALETTEENTRY* entries) {
  if (!findDc(hdc)) return 0;
  // The default stock palette stands in for the system palette, and hdc is only checked for
  // validity.
  return GetPaletteEntries(stockHandle(DEFAULT_PALETTE), start, count, entries);
}

PLT_API UINT GetSystemPaletteUse(HDC hdc) { return findDc(hdc) ? 1 : 0; }  // SYSPAL_STATIC

// Nothing needs redrawing when the palette changes, because resolveColor has already turned
// palette indices into RGB pixels.
PLT_API void UpdateColors(HDC) {}
