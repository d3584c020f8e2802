// Internal model of the GDI layer: the object table, DCs, regions and the raster core.
#pragma once

#include <cairo.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gdi.h"

namespace gdi {

// A rectangle of ints, right and bottom exclusive.
struct IRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool Empty() const { return right <= left || bottom <= top; }
  int width() const { return right - left; }
  int height() const { return bottom - top; }
  bool operator==(const IRect&) const = default;
};
IRect intersect(const IRect& a, const IRect& b);
IRect Union(const IRect& a, const IRect& b);  // bounding box; an empty side is ignored
IRect normalized(int x1, int y1, int x2, int y2);

// A region: disjoint rectangles, in bands sorted by top then left.
struct Rgn {
  std::vector<IRect> rects;
  static Rgn fromRect(const IRect& r);
  IRect Box() const;
  int complexity() const;  // NULLREGION, SIMPLEREGION or COMPLEXREGION
  bool contains(int x, int y) const;
  void Offset(int dx, int dy);
};
Rgn combineRegions(const Rgn& a, const Rgn& b, int mode);
// Rows of a coverage mask (one byte per pixel, box-relative) turned into a region.
Rgn regionFromMask(const std::vector<uint8_t>& mask, const IRect& box);

enum class Kind : uint8_t {
  Pen = OBJ_PEN,
  Brush = OBJ_BRUSH,
  Dc = OBJ_DC,
  MetaDc = OBJ_METADC,
  Palette = OBJ_PAL,
  Font = OBJ_FONT,
  Bitmap = OBJ_BITMAP,
  Region = OBJ_REGION,
  Metafile = OBJ_METAFILE,
  MemDc = OBJ_MEMDC,
};

struct Object {
  explicit Object(Kind k) : kind(k) {}
  virtual ~Object() = default;
  Kind kind;
  bool stock = false;
  int selected = 0;  // number of DCs that have it selected now
};

struct PenObject : Object {
  PenObject() : Object(Kind::Pen) {}
  LOGPEN log{};
};

// Pixels of the layer are 0x00RRGGBB (cairo's RGB24). A pattern cell with kTransparent set is not
// painted (hatch gaps in TRANSPARENT mode).
constexpr uint32_t kTransparent = 0x01000000u;

struct BrushObject : Object {
  BrushObject() : Object(Kind::Brush) {}
  LOGBRUSH log{};
  bool monoPattern = false;               // BS_PATTERN from a monochrome bitmap
  std::array<uint32_t, 64> pattern{};     // BS_PATTERN / BS_DIBPATTERN colours (mono: 0 or 1)
};

struct FontObject : Object {
  FontObject() : Object(Kind::Font) {}
  LOGFONT log{};
};

struct BitmapObject : Object {
  BitmapObject() : Object(Kind::Bitmap) {}
  ~BitmapObject() override;
  int width = 0, height = 0;
  int planes = 1, bitsPixel = 1;
  cairo_surface_t* surface = nullptr;  // RGB24; a monochrome bitmap holds only black and white
  DWORD dimension = 0;
  HDC selectedInto = 0;
  bool mono() const { return planes == 1 && bitsPixel == 1; }
  uint32_t* pixels() const;
  int stride() const;  // in pixels
};

struct PaletteObject : Object {
  PaletteObject() : Object(Kind::Palette) {}
  std::vector<PALETTEENTRY> entries;
};

struct RegionObject : Object {
  RegionObject() : Object(Kind::Region) {}
  Rgn rgn;
};

struct MetafileObject : Object {
  MetafileObject() : Object(Kind::Metafile) {}
  std::vector<uint8_t> bytes;  // header and records, no placeable header
};

// Object table
HANDLE addObject(std::unique_ptr<Object> object);
Object* findObject(HANDLE handle);
template <class T>
T* Find(HANDLE handle, Kind kind) {
  Object* o = findObject(handle);
  return o && o->kind == kind ? static_cast<T*>(o) : nullptr;
}
void removeObject(HANDLE handle);  // destroys it
HGDIOBJ stockHandle(int index);
void forEachObject(const std::function<void(HANDLE, Object&)>& visit);

enum class DcType { Display, Memory, Info, Printer, Metafile };

struct DcState {
  HPEN pen = 0;
  HBRUSH brush = 0;
  HFONT font = 0;
  HBITMAP bitmap = 0;
  HPALETTE palette = 0;
  COLORREF bkColor = RGB(255, 255, 255);
  COLORREF textColor = RGB(0, 0, 0);
  int bkMode = OPAQUE;
  int rop2 = R2_COPYPEN;
  int polyFillMode = ALTERNATE;
  int stretchMode = BLACKONWHITE;
  int relAbs = 1;
  UINT textAlign = 0;
  int charExtra = 0;
  int justifyExtra = 0, justifyBreaks = 0;
  DWORD mapperFlags = 0;
  int brushOrgX = 0, brushOrgY = 0;
  int curX = 0, curY = 0;
  int mapMode = MM_TEXT;
  int windowOrgX = 0, windowOrgY = 0, windowExtX = 1, windowExtY = 1;
  int viewportOrgX = 0, viewportOrgY = 0, viewportExtX = 1, viewportExtY = 1;
  bool hasClip = false;
  Rgn clip;  // device units
};

struct PrintJob;
struct MetaRecorder;

// The effective clip of a DC in device units, kept with what it was made from, so that it is made
// again only when one of those changes.
struct KeptDeviceClip {
  bool valid = false;
  int originX = 0, originY = 0;
  std::vector<IRect> visible;  // display DCs: the visible area
  HANDLE bitmap = 0;           // memory DCs: the selected bitmap and its size
  int width = 0, height = 0;   // memory DCs: the bitmap's size; printers: the page's
  bool hasClip = false;
  std::vector<IRect> clip;     // the DC's clip region when hasClip
  Rgn region;
};

// The clip of a DC's pixels in surface coordinates, kept with what it was made from.
struct TargetClip {
  bool valid = false;
  cairo_surface_t* surface = nullptr;
  int width = 0, height = 0, ox = 0, oy = 0;
  std::vector<IRect> device;  // the device clip it was made from
  Rgn region;
};

struct DcObject : Object {
  explicit DcObject(DcType t);
  ~DcObject() override;
  DcType type;
  DcState s;
  std::vector<DcState> saved;
  int originX = 0, originY = 0;  // display DCs: device (0,0) on the screen
  Rgn visible;                   // display DCs: visible area, screen pixels
  int logPixelsX = 96, logPixelsY = 96;
  int horzRes = 0, vertRes = 0;  // printers and information contexts
  bool paletteRealized = false;
  std::unique_ptr<PrintJob> job;
  std::unique_ptr<MetaRecorder> recorder;
  KeptDeviceClip deviceClip;
  TargetClip targetClip;
};

DcObject* findDc(HDC hdc);  // any kind of DC, 0 for none
HDC newDc(std::unique_ptr<DcObject> dc);
void selectDefaults(DcObject& dc);     // stock pen, brush, font, palette
void releaseSelections(DcObject& dc);  // deselects everything (before deleting the DC)
// Changes the selected object of kind `kind`, keeping the selection counts right.
void swapSelection(HANDLE& slot, HANDLE object);

// Colours and mapping
uint32_t toPixel(COLORREF c);  // 0x00BBGGRR -> 0x00RRGGBB
COLORREF toColorRef(uint32_t pixel);
uint32_t resolveColor(const DcObject& dc, COLORREF c);  // palette indexes, monochrome targets
bool isMonoTarget(const DcObject& dc);
void toDevice(const DcState& s, int x, int y, int& dx, int& dy);
void toLogical(const DcState& s, int x, int y, int& lx, int& ly);
double scaleX(const DcState& s);  // device units per logical unit, signed
double scaleY(const DcState& s);
int lengthToDevice(const DcState& s, int length);  // a pen width, |x scale|
IRect rectToDevice(const DcState& s, int l, int t, int r, int b);  // normalized

// The pixels of a raster DC, clipped. Surface coordinates = device + (ox, oy).
struct Target {
  cairo_surface_t* surface = nullptr;
  uint32_t* px = nullptr;
  int width = 0, height = 0, stride = 0;
  bool mono = false;
  int ox = 0, oy = 0;
  const Rgn* clip = nullptr;  // surface coordinates, inside the surface (kept by the DC)
  bool screen = false;
  IRect changed;
};
// False for DCs without pixels (printers, information contexts, metafiles).
bool acquireTarget(DcObject& dc, Target& t);
void releaseTarget(Target& t);  // marks the surface dirty and tells the screen
cairo_surface_t* dcSurface(DcObject& dc, int& ox, int& oy);  // pixels of a raster DC, or null
// The effective clip in device units (printers too), kept by the DC until what it is made from
// changes.
const Rgn& deviceClip(DcObject& dc);

// A paint source: solid colour or 8x8 pattern aligned to the brush origin (device units).
struct Fill {
  bool none = true;
  bool pattern = false;
  uint32_t color = 0;
  std::array<uint32_t, 64> cells{};
  int orgX = 0, orgY = 0;
  uint32_t at(int deviceX, int deviceY) const {
    if (!pattern) return color;
    return cells[((deviceY - orgY) & 7) * 8 + ((deviceX - orgX) & 7)];
  }
};
Fill solidFill(uint32_t color);
Fill brushFill(DcObject& dc, HBRUSH brush);  // none for BS_NULL or a bad handle
Fill fillOfPen(DcObject& dc);                  // none for PS_NULL

uint32_t applyRop2(int rop2, uint32_t pen, uint32_t dst);
uint32_t applyRop3(DWORD rop, uint32_t pattern, uint32_t src, uint32_t dst);
bool ropUsesSource(DWORD rop);
bool ropUsesPattern(DWORD rop);

// A coverage mask over a box in device units: 0 nothing, 1 primary fill, 2 secondary fill.
struct Mask {
  IRect box;
  std::vector<uint8_t> cells;
  void Reset(const IRect& b) {
    box = b;
    cells.assign(static_cast<size_t>(std::max(0, b.width())) * std::max(0, b.height()), 0);
  }
  void set(int x, int y, uint8_t v) {
    if (x >= box.left && x < box.right && y >= box.top && y < box.bottom)
      cells[static_cast<size_t>(y - box.top) * box.width() + (x - box.left)] = v;
  }
};

// Path painting in device units: raster DCs render path into a mask (no antialiasing) and combine
// with rop2; printers draw the path with cairo. strokeWidth 0 fills.
using PathFn = std::function<void(cairo_t*)>;
// Pixels (box-relative, row by row, 1 = covered) whose centres what `draw` fills or strokes covers;
// draw gets a context in device units without antialiasing and must fill or stroke itself.
std::vector<uint8_t> coverage(const IRect& box, const PathFn& draw);
// shapeKey, when given, names the path relative to the box (see KeptCoverage), and what it covers
// is kept.
void paintPath(DcObject& dc, const IRect& box, const PathFn& path, bool evenOdd, double strokeWidth,
               const Fill& fill, int rop2, const std::vector<int64_t>* shapeKey = nullptr);
// Applies a mask to a raster DC (primary, secondary fills), or draws its cells on a printer.
void paintMask(DcObject& dc, const Mask& mask, const Fill& primary, const Fill& secondary, int rop2);
// Fills a device rectangle with a fill and rop2 (clipped).
void paintRect(DcObject& dc, const IRect& r, const Fill& fill, int rop2);
// Thin (1 pixel) pen lines through device points, Bresenham, styled by the pen; last point left
// out when excludeLast.
void paintThinPolyline(DcObject& dc, const std::vector<std::array<int, 2>>& points, bool excludeLast);

// Printers: the cairo context of the current page in device units, null when no page is open.
cairo_t* printerContext(DcObject& dc);
void applyPrinterClip(DcObject& dc, cairo_t* cr);

// Device capabilities
int deviceCaps(DcObject& dc, int index);

// Bitmaps
HBITMAP newBitmap(int width, int height, int planes, int bitsPixel);
BitmapObject* findBitmap(HBITMAP h);
// A source image for blits: pixels plus its monochrome flag. Copied to a monochrome target, pixels
// of the colour `background` become white and all others black: a DC's source image carries that
// DC's background colour; images without one (DIBs) use the target's.
struct Image {
  const uint32_t* px = nullptr;
  int width = 0, height = 0, stride = 0;
  bool mono = false;
  bool hasBackground = false;
  uint32_t background = 0xFFFFFF;
};
// The raster operation core shared by BitBlt, StretchBlt, PatBlt and the DIB calls: the device
// rectangle dest of dc gets rop(pattern, source, dest); src maps onto dest by nearest pixel.
void blitImage(DcObject& dc, const IRect& dest, bool mirrorX, bool mirrorY, const Image* src,
               const IRect& srcRect, DWORD rop);

// A parsed DIB: header fields and where the colour table and bits are.
struct DibInfo {
  int width = 0, height = 0;  // height > 0; topDown when the header's was negative
  bool topDown = false;
  int bitCount = 0;
  bool core = false;
  int colorCount = 0;
  std::vector<uint32_t> colors;  // resolved pixels of the colour table
  size_t headerSize = 0;
  size_t tableBytes = 0;
  size_t rowBytes = 0;
};
// Reads a BITMAPINFO from bytes (size known) field by field; resolves DIB_PAL_COLORS through the
// palette of dc (may be null). False for an unsupported or malformed header.
bool parseDibHeader(const uint8_t* bytes, size_t size, UINT usage, DcObject* dc, DibInfo& info);
// Size of the header and colour table of an in-memory BITMAPINFO (reads only the header).
size_t dibHeaderBytes(const BITMAPINFO* info, UINT usage);
// Converts DIB rows to pixels (width x rows); bits must hold rows * rowBytes bytes.
void dibToPixels(const DibInfo& info, const uint8_t* bits, int firstRow, int rows,
                 std::vector<uint32_t>& out);

// Draws DIB pixels stretched from the source rectangle (DIB coordinates, y from the bottom for
// bottom-up DIBs) into the logical destination rectangle; negative sizes mirror.
void drawDib(DcObject& dc, const DibInfo& info, const uint8_t* bits, int x, int y, int width, int height,
             int srcX, int srcY, int srcWidth, int srcHeight, DWORD rop);

// Metafile recording (metafile DCs record instead of drawing)
bool isRecording(HDC hdc);
void record(HDC hdc, WORD function, std::initializer_list<int> params);
void recordWords(HDC hdc, WORD function, const std::vector<uint16_t>& params);
// The slot of an object in a metafile DC's table, creating its record the first time; SIZE_MAX for
// objects that cannot be recorded.
size_t recordObject(HDC hdc, HGDIOBJ object);
// Records the selection of an object into a metafile DC (creating its record the first time).
HGDIOBJ recordSelect(HDC hdc, HGDIOBJ object);
void forgetRecordedObject(HGDIOBJ object);  // DeleteObject of an object a recorder knows
void destroyRecorder(DcObject& dc);

// Printing
void destroyPrintJob(DcObject& dc);

// Screen
void screenChangedDevice(const IRect& r);

}  // namespace gdi
