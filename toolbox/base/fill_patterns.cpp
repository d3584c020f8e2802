// Pattern set files, pattern brushes and pattern-filled shapes.
#include "base/fill_patterns.h"

#include <cstring>
#include <functional>

#include "base/messages.h"
#include "kernel.h"
#include "kernel/locked_block.h"

namespace {

// Word 0 of every valid header. PATTERNLOAD and PATTERNEDIT check it in the file, lockSet in
// memory.
constexpr WORD kFormatMark = 0x0300;
constexpr UINT kHeaderSize = 28;
// 16 colours of 4 bytes each.
constexpr UINT kColourTableSize = 64;
constexpr int kBlockCount = 3;
constexpr size_t kNameSize = 101;
// The pattern count PATTERNEDIT uses when there is no file to open and the caller passes 0.
constexpr SHORT kNewFileCount = 256;
// Block sizes are 16-bit words: 2047 screen patterns of 32 bytes is the most one can hold.
constexpr long kMostPatterns = 0xFFFF / 32;

// The record behind a set handle, its handles in the order callers know: screen, hatch, plot. The
// header copy keeps the file's bytes as read.
struct PatternSet {
  WORD reserved;
  HGLOBAL screenBlock;
  HGLOBAL hatchBlock;
  HGLOBAL plotBlock;
  OFSTRUCT openFile;
  BYTE header[kHeaderSize];
  char name[kNameSize];

  // Type numbers follow the block order of the file, where the hatch pairs come last, while the
  // fields stand in the callers' order. Going through this function keeps the two apart; indexing
  // the fields by type would swap blocks.
  HGLOBAL& block(int type) { return type == kPatternScreen ? screenBlock : type == kPatternPlot ? plotBlock : hatchBlock; }
};

// The 16 screen colours as the file stores them (red, green, blue, 0); a loaded file replaces them.
BYTE screenColours[kColourTableSize];
// Set once the defaults are in place. Later calls of ensureScreenColours then leave the colours of
// a loaded file alone.
bool screenColoursSet = false;

const BYTE kDefaultScreenColours[16][3] = {{0, 0, 0},     {128, 0, 0},   {0, 128, 0},     {128, 128, 0},
                                           {0, 0, 128},   {128, 0, 128}, {0, 128, 128},   {128, 128, 128},
                                           {64, 64, 64},  {255, 0, 0},   {0, 255, 0},     {255, 255, 0},
                                           {0, 0, 255},   {255, 0, 255}, {0, 255, 255},   {255, 255, 255}};

// Entry 0 is not constant: _PATTERNCREATEBRUSH rewrites it from the device's background colour for
// each hatch record. The other five stay fixed.
COLORREF plotColours[6] = {RGB(0, 0, 0),   RGB(0, 0, 255),   RGB(0, 255, 0),
                           RGB(0, 255, 255), RGB(255, 0, 0), RGB(255, 0, 255)};
const int kPlotHatches[6] = {HS_HORIZONTAL, HS_VERTICAL, HS_CROSS, HS_BDIAGONAL, HS_FDIAGONAL, HS_DIAGCROSS};

// The bitmap header of screen patterns: 8 by 8, 4 bits, 16 colours fixed at library start.
struct ScreenPatternInfo {
  BITMAPINFOHEADER header;
  RGBQUAD colours[16];
} screenPatternInfo;

void ensureScreenColours() {
  if (screenColoursSet) return;
  for (int i = 0; i < 16; ++i) {
    screenColours[i * 4] = kDefaultScreenColours[i][0];
    screenColours[i * 4 + 1] = kDefaultScreenColours[i][1];
    screenColours[i * 4 + 2] = kDefaultScreenColours[i][2];
    screenColours[i * 4 + 3] = 0;
  }
  screenColoursSet = true;
}

// Works on single bytes, low byte first, so header words need no alignment.
WORD wordAt(const BYTE* bytes, int offset) { return WORD(bytes[offset] | (bytes[offset + 1] << 8)); }
void putWord(BYTE* bytes, int offset, WORD value) {
  bytes[offset] = BYTE(value & 0xFF);
  bytes[offset + 1] = BYTE(value >> 8);
}

// Header words: block sizes at 2, 4, 6 (by type), colour table size at 8, count at 10.
WORD blockSize(const BYTE* header, int type) { return wordAt(header, 2 + 2 * type); }
WORD colourTableSize(const BYTE* header) { return wordAt(header, 8); }
WORD patternCount(const BYTE* header) { return wordAt(header, 10); }

// File position of a block: behind the header, the colour table and the blocks before it.
LONG blockPosition(const BYTE* header, int type) {
  // With a 64-byte colour table and block sizes 320, 320 and 50, the blocks start at 92, 412 and
  // 732.
  LONG position = kHeaderSize + colourTableSize(header);
  for (int t = 0; t < type; ++t) position += blockSize(header, t);
  return position;
}

// Bytes per pattern. An unknown type gives 0, which the callers test for to refuse it.
UINT recordSize(SHORT type) { return type == kPatternHatch ? 5 : (type == kPatternScreen || type == kPatternPlot ? 32 : 0); }

// Allocates a block filled as a new one: screen and plot patterns 0xFF, hatch pairs 0.
HGLOBAL allocateBlock(int type, DWORD size, UINT flags) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | flags, size);
  if (block == 0) return 0;
  if (type != kPatternHatch) {
    // Filling before anything is read means that a file shorter than its header claims leaves
    // ordinary new patterns in the rest.
    if (platform::LockedBlock<> bytes(block); bytes) std::memset(bytes.get(), 0xFF, size);
  }
  return block;
}

// Reads up to `count` bytes of a block from its file position; a short file leaves the rest as it was.
void readBlock(HFILE file, HGLOBAL block, LONG position, UINT count) {
  // A failed seek is silent: the block simply keeps its fill.
  if (count == 0 || _llseek(file, position, 0) != position) return;
  if (platform::LockedBlock<BYTE> bytes(block); bytes) _lread(file, bytes.get(), count);
}

// Reads the colour table (at most 64 bytes) into the library's screen colours.
void readColourTable(HFILE file, UINT size) {
  // The defaults must be in place first. A table shorter than 64 bytes replaces only the leading
  // colours, and a later default fill would undo the loaded ones.
  ensureScreenColours();
  BYTE table[kColourTableSize];
  UINT want = size < kColourTableSize ? size : kColourTableSize;
  UINT got = _lread(file, table, want);
  // A failed read answers a value far above `want`, so this test also keeps an error from being
  // used as a length.
  if (got <= want) std::memcpy(screenColours, table, got);
}

void freeBlocks(PatternSet& set) {
  for (int type = 0; type < kBlockCount; ++type) {
    if (set.block(type) != 0) GlobalFree(set.block(type));
    // Cleared so that no freed handle stays behind in the record.
    set.block(type) = 0;
  }
}

// Allocates the set record with its header, name and open-file record.
HGLOBAL allocateSet(const BYTE* header, LPCSTR fileName, const OFSTRUCT& openFile) {
  HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_SHARE, sizeof(PatternSet));
  if (handle == 0) return 0;
  platform::LockedBlock<PatternSet> set(handle);
  if (!set) {
    GlobalFree(handle);
    return 0;
  }
  std::memcpy(set->header, header, kHeaderSize);
  // Copies at most 100 characters; the zero-filled allocation supplies the end of the string.
  std::strncpy(set->name, fileName, kNameSize - 1);
  set->openFile = openFile;
  return handle;
}

// The record of a valid set, locked for the guard's life; null (nothing left locked) otherwise.
platform::LockedBlock<PatternSet> lockSet(HGLOBAL handle) {
  platform::LockedBlock<PatternSet> set(handle);
  // A handle that locks but lacks the format mark is treated like a bad one. Callers only need to
  // test the guard.
  if (set && wordAt(set->header, 0) != kFormatMark) set.unlock();
  return set;
}

// Reads a discarded block of a loaded set back from its file.
bool reloadBlock(PatternSet& set, int type) {
  // OF_REOPEN finds the file through the record kept from the first open, and OF_VERIFY refuses it
  // if its date and time have changed, as its blocks might then no longer fit this header.
  HFILE file = OpenFile(set.name, &set.openFile, OF_REOPEN | OF_VERIFY | OF_READ);
  if (file == HFILE_ERROR) return false;
  // The discarded handle is replaced, not refilled, so the set holds a different handle
  // afterwards. If the file cannot be opened, the old one stays.
  GlobalFree(set.block(type));
  DWORD size = blockSize(set.header, type);
  set.block(type) = allocateBlock(type, size + 1, GMEM_DISCARDABLE);
  if (set.block(type) != 0) readBlock(file, set.block(type), blockPosition(set.header, type), size);
  _lclose(file);
  return set.block(type) != 0;
}

SHORT drawWithBrushes(HDC hdc, SHORT type, LPCVOID record, const std::function<void()>& draw) {
  HBRUSH brushes[2] = {0, 0};
  // Answers 0 to 2. With two brushes the shape is drawn twice, the second over the first.
  SHORT made = _PATTERNCREATEBRUSH(hdc, type, record, brushes);
  for (SHORT i = 0; i < made; ++i) {
    HGDIOBJ previous = SelectObject(hdc, brushes[i]);
    draw();
    // The old brush goes back first, because a brush must not be deleted while selected in a
    // device context.
    SelectObject(hdc, previous);
    DeleteObject(brushes[i]);
  }
  return made;
}

// Locks the record a brush is made from: an index outside the set uses pattern 0; null for an
// empty set or an unknown type.
LPVOID lockBrushPattern(HGLOBAL set, SHORT type, SHORT index) {
  SHORT count = PATTERNGETITEMCOUNT(set);
  // An invalid set handle also counts as empty here, since PATTERNGETITEMCOUNT answers 0 for it.
  if (count <= 0 || recordSize(type) == 0) return nullptr;
  if (index < 0 || index >= count) index = 0;
  return PATTERNLOCK(set, type, index);
}

// Runs a drawing with the set's pattern record; 0 brushes when the record cannot be had.
SHORT drawFromSet(HGLOBAL set, HDC hdc, SHORT type, SHORT index, const std::function<void()>& draw) {
  LPVOID record = lockBrushPattern(set, type, index);
  if (record == nullptr) return 0;
  SHORT made = drawWithBrushes(hdc, type, record, draw);
  // Pairs with the lock taken in lockBrushPattern. It comes after the drawing because the brushes
  // are made from the locked record.
  PATTERNUNLOCK(set, type);
  return made;
}

void drawPie(HDC hdc, const RECT* rect, SHORT x1, SHORT y1, SHORT x2, SHORT y2) {
  // Equal end points stand for the whole circle, drawn as an ellipse so that no radius line
  // appears.
  if (x1 == x2 && y1 == y2)
    Ellipse(hdc, rect->left, rect->top, rect->right, rect->bottom);
  else
    Pie(hdc, rect->left, rect->top, rect->right, rect->bottom, x1, y1, x2, y2);
}

}  // namespace

namespace pltdll {
void buildScreenPatternColours() {
  ensureScreenColours();
  BITMAPINFOHEADER& h = screenPatternInfo.header;
  h = BITMAPINFOHEADER{};
  h.biSize = sizeof(BITMAPINFOHEADER);
  h.biWidth = 8;
  h.biHeight = 8;
  h.biPlanes = 1;
  // 8 pixels of 4 bits make a row of 4 bytes, and 8 rows make the 32 bytes of a screen record.
  h.biBitCount = 4;
  h.biClrUsed = 16;
  // RGBQUAD stores blue first, hence the reversed indexes. The source is the default table, so a
  // loaded file's colours change what PATTERNGETSCREENCOLOR answers but not the brushes.
  for (int i = 0; i < 16; ++i)
    screenPatternInfo.colours[i] = RGBQUAD{kDefaultScreenColours[i][2], kDefaultScreenColours[i][1],
                                           kDefaultScreenColours[i][0], 0};
}
}  // namespace pltdll

HGLOBAL PATTERNLOAD(LPCSTR fileName) {
  if (fileName == nullptr) return 0;
  OFSTRUCT openFile{};
  HFILE file = OpenFile(fileName, &openFile, OF_READ);
  if (file == HFILE_ERROR) return 0;
  BYTE header[kHeaderSize];
  HGLOBAL handle = 0;
  // A file too short for a header, or without the mark, yields no set.
  if (_lread(file, header, kHeaderSize) == kHeaderSize && wordAt(header, 0) == kFormatMark)
    handle = allocateSet(header, fileName, openFile);
  if (handle != 0) {
    // Relies on the file position being right behind the header, so it has to run before readBlock
    // starts seeking.
    readColourTable(file, colourTableSize(header));
    platform::LockedBlock<PatternSet> set(handle);
    for (int type = 0; type < kBlockCount; ++type) {
      DWORD size = blockSize(header, type);
      // Discardable, because reloadBlock can fetch the content again. The extra byte keeps the
      // request above zero: GlobalAlloc answers a moveable request for 0 bytes with a handle
      // marked as discarded, which PATTERNLOCK would try to reload.
      set->block(type) = allocateBlock(type, size + 1, GMEM_DISCARDABLE);
      // A block that cannot be allocated does not fail the load; PATTERNLOCK answers null for that
      // type later.
      if (set->block(type) != 0) readBlock(file, set->block(type), blockPosition(header, type), size);
    }
  }
  _lclose(file);
  return handle;
}

HGLOBAL PATTERNEDIT(LPCSTR fileName, SHORT count) {
  // The upper limit keeps `count * 32` within the header's 16-bit size word: 2047 patterns take
  // 65504 bytes.
  if (fileName == nullptr || count < 0 || count > kMostPatterns) return 0;
  OFSTRUCT openFile{};
  BYTE header[kHeaderSize] = {};
  BYTE oldHeader[kHeaderSize] = {};
  HFILE file = OpenFile(fileName, &openFile, OF_READWRITE);
  if (file != HFILE_ERROR) {
    if (_lread(file, header, kHeaderSize) != kHeaderSize || wordAt(header, 0) != kFormatMark) {
      _lclose(file);
      return 0;
    }
    readColourTable(file, colourTableSize(header));
    // The sizes in `header` are about to be overwritten, but the blocks still lie in the file
    // where the old sizes put them.
    std::memcpy(oldHeader, header, kHeaderSize);
  } else {
    // A file that cannot be opened is treated as a new one; nothing is written until PATTERNSAVE.
    ensureScreenColours();
    putWord(header, 0, kFormatMark);
    putWord(header, 8, 2);
    putWord(header, 10, kNewFileCount);
  }
  // A count of 0 keeps the number the file states, or 256 for a new one, cut to what a block can
  // hold.
  if (count == 0) count = SHORT(patternCount(header) < kMostPatterns ? patternCount(header) : kMostPatterns);
  // For 300 patterns the three sizes become 9600, 9600 and 1500 bytes.
  putWord(header, 2, WORD(count * 32));
  putWord(header, 4, WORD(count * 32));
  putWord(header, 6, WORD(count * 5));
  putWord(header, 10, WORD(count));
  HGLOBAL handle = allocateSet(header, fileName, openFile);
  if (handle != 0) {
    platform::LockedBlock<PatternSet> set(handle);
    bool complete = true;
    for (int type = 0; type < kBlockCount; ++type) {
      WORD size = blockSize(header, type);
      // Not discardable, unlike in PATTERNLOAD: edits exist only in memory, so a discarded block
      // could not be recovered from the file.
      set->block(type) = allocateBlock(type, size, 0);
      complete = complete && set->block(type) != 0;
      if (set->block(type) != 0 && file != HFILE_ERROR) {
        WORD oldSize = blockSize(oldHeader, type);
        // Reads the smaller of both sizes. Growing from 256 to 300 patterns fills 1280 of the 1500
        // hatch bytes and leaves the others as new; shrinking drops the patterns at the end.
        readBlock(file, set->block(type), blockPosition(oldHeader, type), size < oldSize ? size : oldSize);
      }
    }
    // PATTERNFREE frees this record, so the lock must be gone first.
    set.unlock();
    if (!complete) {
      PATTERNFREE(handle);
      handle = 0;
    }
  }
  if (file != HFILE_ERROR) _lclose(file);
  return handle;
}

SHORT PATTERNSAVE(HGLOBAL handle) {
  platform::LockedBlock<PatternSet> set = lockSet(handle);
  if (!set) return 0;
  HFILE file = _lcreat(set->name, 0);
  if (file == HFILE_ERROR) return 0;
  ensureScreenColours();
  // The saved table has its full 64 bytes whatever the header said before. The word must agree, as
  // blockPosition counts from it on the next load.
  putWord(set->header, 8, kColourTableSize);
  _lwrite(file, set->header, kHeaderSize);
  _lwrite(file, screenColours, kColourTableSize);
  for (int type = 0; type < kBlockCount; ++type) {
    WORD size = blockSize(set->header, type);
    platform::LockedBlock<const BYTE> bytes(set->block(type));
    // The size check keeps the write from running past the end of a block smaller than the header
    // states.
    bool whole = bytes && GlobalSize(set->block(type)) >= size && _lwrite(file, bytes.get(), size) == size;
    bytes.unlock();
    // Writing on would put the next block at a position that does not match the header.
    if (!whole) break;
  }
  set.unlock();
  return _lclose(file) == HFILE_ERROR ? -1 : 0;
}

SHORT PATTERNFREE(HGLOBAL handle) {
  if (handle == 0) return 1;
  // The guard lives only for this statement, so the record is unlocked again before GlobalFree.
  if (platform::LockedBlock<PatternSet> set(handle); set) freeBlocks(*set.get());
  GlobalFree(handle);
  return 1;
}

SHORT PATTERNGETITEMCOUNT(HGLOBAL handle) {
  platform::LockedBlock<PatternSet> set = lockSet(handle);
  if (!set) return 0;
  return SHORT(patternCount(set->header));
}

SHORT PATTERNGETSTRUCTSIZE(SHORT type) { return SHORT(recordSize(type)); }

LPVOID PATTERNLOCK(HGLOBAL handle, SHORT type, SHORT index) {
  BYTE* record = nullptr;
  platform::LockedBlock<PatternSet> set = lockSet(handle);
  UINT size = recordSize(type);
  if (set && size != 0 && index >= 0 && index < SHORT(patternCount(set->header))) {
    // A reference, because reloadBlock puts a new handle into the set and the lines below must use
    // that one.
    HGLOBAL& block = set->block(type);
    bool present = block != 0 && (GlobalFlags(block) & GMEM_DISCARDED) == 0;
    if (!present && block != 0) present = reloadBlock(*set.get(), type);
    // The record must lie inside the block: a file may claim more patterns than its blocks hold.
    // The pattern block stays locked after the call: the caller reads the record through the
    // answered pointer and gives the lock back with PATTERNUNLOCK.
    if (present && DWORD(index + 1) * size <= GlobalSize(block)) {
      // Records lie one behind another: index 3 of a 32-byte type starts at byte 96.
      if (BYTE* bytes = static_cast<BYTE*>(GlobalLock(block))) record = bytes + DWORD(index) * size;
    }
  }
  // Only the set record is released here, and before the message box can appear.
  set.unlock();
  if (record == nullptr) pltdll::showDebugBox("Null Pointer in PatternLock");
  return record;
}

// Call it once for each PATTERNLOCK that answered a record, with the same type; a further call
// would take away another user's lock.
SHORT PATTERNUNLOCK(HGLOBAL handle, SHORT type) {
  platform::LockedBlock<PatternSet> set = lockSet(handle);
  if (!set) return 0;
  // The lock PATTERNLOCK left on the pattern block for its caller.
  if (recordSize(type) != 0 && set->block(type) != 0) GlobalUnlock(set->block(type));
  return 1;
}

// No colour value is negative, so -1 is free to mark a bad index. The answer for index 0 depends
// on the latest hatch brush made.
LONG PATTERNGETPLOTCOLOR(SHORT index) { return index >= 0 && index < 6 ? LONG(plotColours[index]) : -1; }
LONG PATTERNGETPLOTPATTERN(SHORT index) { return index >= 0 && index < 6 ? kPlotHatches[index] : -1; }
LONG PATTERNGETSCREENCOLOR(SHORT index) {
  if (index < 0 || index >= 16) return -1;
  ensureScreenColours();
  const BYTE* c = screenColours + index * 4;
  return LONG(RGB(c[0], c[1], c[2]));
}

SHORT PATTERNCREATEBRUSH(HGLOBAL handle, HDC hdc, SHORT type, SHORT index, HBRUSH* brushes) {
  // `brushes` is tested before locking, so a null array leaves no lock behind.
  LPVOID record = brushes != nullptr ? lockBrushPattern(handle, type, index) : nullptr;
  if (record == nullptr) return 0;
  SHORT made = _PATTERNCREATEBRUSH(hdc, type, record, brushes);
  PATTERNUNLOCK(handle, type);
  return made;
}

// The array needs room for two brushes. The answer tells how many were made, and the caller must
// delete those.
SHORT _PATTERNCREATEBRUSH(HDC hdc, SHORT type, LPCVOID record, HBRUSH* brushes) {
  if (record == nullptr || brushes == nullptr) return 0;
  const BYTE* bytes = static_cast<const BYTE*>(record);
  if (type == kPatternScreen || type == kPatternPlot) {
    // The zero `biSize` shows that the header and colours have not been built yet.
    if (type == kPatternScreen && screenPatternInfo.header.biSize == 0) pltdll::buildScreenPatternColours();
    HBITMAP bitmap = type == kPatternScreen
                         ? CreateDIBitmap(hdc, &screenPatternInfo.header, CBM_INIT, bytes,
                                          reinterpret_cast<const BITMAPINFO*>(&screenPatternInfo), DIB_RGB_COLORS)
                         : CreateBitmap(8, 8, 1, 1, bytes);
    // A plot record is a one-colour bitmap with rows padded to 2 bytes, so 8 rows use the first 16
    // of its 32 bytes.
    if (bitmap == 0) return 0;
    brushes[0] = CreatePatternBrush(bitmap);
    // GDI allows the bitmap to be deleted once the brush exists, without harm to the brush.
    DeleteObject(bitmap);
    return brushes[0] != 0 ? 1 : 0;
  }
  if (type != kPatternHatch) return 0;
  // The inverse of the background keeps colour 0 visible: white 0xFFFFFF gives black, and black
  // gives white.
  plotColours[0] = GetBkColor(hdc) ^ 0x00FFFFFF;
  auto hatchBrush = [](BYTE colour, BYTE hatch) -> HBRUSH {
    // The record may come straight from a file, so both indexes are checked before they reach the
    // tables.
    if (colour >= 6 || hatch >= 6) return 0;
    return CreateHatchBrush(kPlotHatches[hatch], plotColours[colour]);
  };
  // Bytes 0 and 1 are the colours, 2 and 3 the hatches, and 4 tells whether the second pair
  // counts. The record 4, 1, 0, 2, 1 makes a horizontal brush in red, then a cross brush in blue.
  brushes[0] = hatchBrush(bytes[0], bytes[2]);
  if (brushes[0] == 0) return 0;
  if (bytes[4] == 0) return 1;
  brushes[1] = hatchBrush(bytes[1], bytes[3]);
  // If the second brush fails, the first still stands and the answer is 1.
  return brushes[1] != 0 ? 2 : 1;
}

// The unnamed WORD is accepted but not used, as in the other shape functions. The answer is the
// number of brushes drawn with, so 0 means nothing was drawn.
SHORT PATTERNRECT(HGLOBAL set, WORD, HDC hdc, SHORT type, SHORT index, const RECT* rect) {
  if (rect == nullptr) return 0;
  return drawFromSet(set, hdc, type, index, [&] { Rectangle(hdc, rect->left, rect->top, rect->right, rect->bottom); });
}
SHORT PATTERNPIE(HGLOBAL set, WORD, HDC hdc, SHORT type, SHORT index, const RECT* rect, SHORT x1, SHORT y1, SHORT x2,
                 SHORT y2) {
  if (rect == nullptr) return 0;
  return drawFromSet(set, hdc, type, index, [&] { drawPie(hdc, rect, x1, y1, x2, y2); });
}
SHORT PATTERNPOLY(HGLOBAL set, WORD, HDC hdc, SHORT type, SHORT index, const POINT* points, SHORT count) {
  if (points == nullptr || count <= 0) return 0;
  return drawFromSet(set, hdc, type, index, [&] { Polygon(hdc, points, count); });
}
SHORT PATTERNRGN(HGLOBAL set, WORD, HDC hdc, SHORT type, SHORT index, HRGN region) {
  return drawFromSet(set, hdc, type, index, [&] { PaintRgn(hdc, region); });
}
// The underscore forms take the record itself and lock nothing, so it must stay valid until the
// call returns.
SHORT _PATTERNRECT(WORD, HDC hdc, SHORT type, LPCVOID record, const RECT* rect) {
  if (rect == nullptr) return 0;
  return drawWithBrushes(hdc, type, record, [&] { Rectangle(hdc, rect->left, rect->top, rect->right, rect->bottom); });
}
SHORT _PATTERNPIE(WORD, HDC hdc, SHORT type, LPCVOID record, const RECT* rect, SHORT x1, SHORT y1, SHORT x2,
                  SHORT y2) {
  if (rect == nullptr) return 0;
  return drawWithBrushes(hdc, type, record, [&] { drawPie(hdc, rect, x1, y1, x2, y2); });
}
SHORT _PATTERNPOLY(WORD, HDC hdc, SHORT type, LPCVOID record, const POINT* points, SHORT count) {
  if (points == nullptr || count <= 0) return 0;
  return drawWithBrushes(hdc, type, record, [&] { Polygon(hdc, points, count); });
}
SHORT _PATTERNRGN(WORD, HDC hdc, SHORT type, LPCVOID record, HRGN region) {
  return drawWithBrushes(hdc, type, record, [&] { PaintRgn(hdc, region); });
}
