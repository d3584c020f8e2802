// Loading compiled script libraries from files and from memory (see plx_format.h).
#include "script/plx_format.h"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "kernel/locked_block.h"
#include "model/form_record.h"
#include "model/le_bytes.h"
#include "model/runtime_pack.h"
#include "win16.h"

namespace plt::script {

namespace {

// Loads a compiled library through a ByteSource callback: loadFrom reads the header, picks the
// current or the legacy layout from its first words, and copies the stored sections into movable
// global blocks. A disk or pack file, a byte array and a form's checks block differ just in the
// callback they supply. The entry points clear the PlxBlocks before anything else, because on
// failure loadFrom frees whatever handles it finds there. After success the handles belong to the
// caller, who gives them back through freePlxBlocks.
constexpr UINT kBlockFlags = GMEM_MOVEABLE | GMEM_SHARE | GMEM_ZEROINIT;

// Reads up to `count` bytes at `offset` from the library's start; answers how many were read.
using ByteSource = std::function<DWORD(DWORD offset, uint8_t* out, DWORD count)>;

// A block of `size` + 1 zero bytes, or 0.
HGLOBAL allocateBlock(DWORD size) {
  // The limit is tested before the extra byte is added. That byte gives even an empty section a
  // real handle, so a zero handle can stand for "not loaded".
  if (size > plx::kMaxBlockSize) return 0;
  return GlobalAlloc(kBlockFlags, size + 1);
}

// Allocates a block and fills it from the source; false when the block cannot be had.
bool readBlock(const ByteSource& source, DWORD offset, DWORD size, HGLOBAL* out) {
  *out = allocateBlock(size);
  if (*out == 0) return false;
  if (size == 0) return true;
  platform::LockedBlock<> p(*out);
  // The block is not freed here when locking fails: its handle is already in `out`, and loadFrom
  // releases it with the others.
  if (!p) return false;
  source(offset, p.get(), size);
  return true;
}

// Reads block E, converting the older declaration layout when asked.
bool readDeclarations(const ByteSource& source, DWORD offset, DWORD size, bool convert, HGLOBAL* out) {
  if (!convert) return readBlock(source, offset, size, out);
  *out = allocateBlock(size);
  if (*out == 0) return false;
  if (size == 0) return true;
  // The stored entries need a buffer of their own, since the conversion clears a target entry
  // before filling it. A trailing part smaller than one entry is not converted and stays zero.
  std::vector<uint8_t> stored(size);
  source(offset, stored.data(), size);
  platform::LockedBlock<> p(*out);
  if (!p) return false;
  convertPlxDeclarations(stored.data(), p.get(), size / plx::kDeclarationSize);
  return true;
}

bool loadCurrent(const ByteSource& source, const uint8_t* header, bool convertByVersion, PlxBlocks* blocks) {
  int version = getI16(header, plx::kVersion);
  // The sign of the version number is ignored, so -n is treated like n.
  bool convert = convertByVersion && std::abs(version) <= plx::kLastOldDeclarationVersion;
  DWORD sizeB = getU32(header, plx::kSizeB);
  if (!readBlock(source, getU32(header, plx::kOffsetA), getU32(header, plx::kSizeA), &blocks->a)) return false;
  // Block B has a size in the header but no stored bytes to read: it starts out zeroed.
  blocks->b = allocateBlock(sizeB);
  if (blocks->b == 0) return false;
  return readBlock(source, getU32(header, plx::kOffsetC), getU32(header, plx::kSizeC), &blocks->c) &&
         readBlock(source, getU32(header, plx::kOffsetD), getU32(header, plx::kSizeD), &blocks->d) &&
         readDeclarations(source, getU32(header, plx::kOffsetE), getU32(header, plx::kSizeE), convert, &blocks->e);
}

bool loadLegacy(const ByteSource& source, const uint8_t* header, bool convert, PlxBlocks* blocks) {
  // A first dword of 0xFFFFFFFF marks the long header, which holds the image end at 16 and the
  // size of the variables at 20. In the short header the first dword is the image end itself.
  bool longHeader = getU32(header, 0) == 0xFFFFFFFFu;
  DWORD headerSize = longHeader ? plx::kLegacyLongHeader : plx::kLegacyShortHeader;
  DWORD imageEnd = getU32(header, longHeader ? 16 : 0);
  // The image end counts from the library's start, header included. Without this test the unsigned
  // subtraction below would wrap to a huge size.
  if (imageEnd < headerSize) return false;
  DWORD image = imageEnd - headerSize;
  DWORD variables = longHeader ? getU32(header, 20) : 0;
  // Compared by subtraction, because image + variables could overflow before it was checked.
  if (image > plx::kMaxBlockSize || variables > plx::kMaxBlockSize - image) return false;
  // Block A holds the image followed by the zeroed variables; block B stays 0 in this layout.
  blocks->a = allocateBlock(image + variables);
  if (blocks->a == 0) return false;
  if (image > 0) {
    platform::LockedBlock<> p(blocks->a);
    if (!p) return false;
    source(headerSize, p.get(), image);
  }
  // With a long header this is the image's length, which is where the variables begin inside block
  // A.
  blocks->baseAdjustment = longHeader ? static_cast<WORD>(image) : 0;
  DWORD sizeC = getU32(header, 4), sizeD = getU32(header, 8), sizeE = getU32(header, 12);
  DWORD offsetC = imageEnd;
  // Offsets past 4 GB cannot occur in a file; refusing them keeps the sums exact.
  if (sizeC > plx::kMaxBlockSize || sizeD > plx::kMaxBlockSize) return false;
  // The sections follow the image without gaps: with imageEnd 1000, sizeC 200 and sizeD 300, C
  // starts at 1000, D at 1200 and E at 1500.
  DWORD offsetD = offsetC + sizeC, offsetE = offsetD + sizeD;
  if (offsetE < offsetC) return false;
  return readBlock(source, offsetC, sizeC, &blocks->c) && readBlock(source, offsetD, sizeD, &blocks->d) &&
         readDeclarations(source, offsetE, sizeE, convert, &blocks->e);
}

// Loads from a source: the header first, then the blocks; on failure nothing is kept.
BOOL loadFrom(const ByteSource& source, PlxBlocks* blocks, bool convertDeclarations) {
  uint8_t header[plx::kHeaderSize] = {};
  DWORD got = source(0, header, plx::kHeaderSize);
  bool current = got >= 4 && getU16(header, 0) == plx::kMagicLow && getU16(header, 2) == plx::kMagicHigh;
  bool ok = false;
  if (current) {
    // The bytes read must reach the end of the four-byte offset of block E before the header
    // fields are used.
    ok = got >= plx::kOffsetE + 4 && loadCurrent(source, header, convertDeclarations, blocks);
  } else if (got >= plx::kLegacyShortHeader) {
    // Legacy libraries always store the older declaration layout; the form's block never converts.
    ok = loadLegacy(source, header, convertDeclarations, blocks);
  }
  if (!ok) freePlxBlocks(blocks);
  return ok ? TRUE : FALSE;
}

}  // namespace

// Handles are zeroed after freeing, so a second call does nothing. Copies of the struct keep the
// old handles, so call this on the owner's struct and not on a borrowed copy.
void freePlxBlocks(PlxBlocks* blocks) {
  for (HGLOBAL* h : {&blocks->a, &blocks->b, &blocks->c, &blocks->d, &blocks->e}) {
    if (*h != 0) GlobalFree(*h);
    *h = 0;
  }
  blocks->baseAdjustment = 0;
}

// Source and target must not overlap. Items are spaced differently in the two layouts, so they are
// moved one by one, and target bytes without an old counterpart stay 0.
void convertPlxDeclarations(const uint8_t* source, uint8_t* target, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* from = source + i * plx::kDeclarationSize;
    uint8_t* to = target + i * plx::kDeclarationSize;
    std::memset(to, 0, plx::kDeclarationSize);
    std::memcpy(to + plx::kDeclarationText, from + plx::kDeclarationText, plx::kDeclarationTextWidth);
    putU16(to, plx::kDeclarationResult, getU16(from, plx::kDeclarationResult));
    size_t params = getU16(from, plx::kDeclarationCount);
    // The cap keeps a damaged count from reading items beyond the old entry.
    if (params > plx::kOldDeclarationItemsInEntry) params = plx::kOldDeclarationItemsInEntry;
    to[plx::kDeclarationCount] = static_cast<uint8_t>(params);
    to[plx::kDeclarationCCall] = 0;
    for (size_t k = 0; k < params; ++k) {
      const uint8_t* item = from + plx::kDeclarationItems + k * plx::kOldDeclarationItemSize;
      uint8_t* out = to + plx::kDeclarationItems + k * plx::kDeclarationItemSize;
      putU16(out, 0, getU16(item, 0));
      out[2] = item[2];
    }
  }
}

}  // namespace plt::script

using plt::script::PlxBlocks;

BOOL LOADPLXFILE(LPCSTR name, PlxBlocks* blocks) {
  *blocks = PlxBlocks{};
  if (name == nullptr || name[0] == '\0') return FALSE;
  // The library's entry in the open runtime pack, else the disk file; offsets count from its start.
  DWORD start = 0;
  HFILE file = OPENPACKEDLIBRARY(name, &start);
  if (file == HFILE_ERROR) return FALSE;
  auto source = [file, start](DWORD offset, uint8_t* out, DWORD count) -> DWORD {
    DWORD at = start + offset;
    // Refuses a sum that wrapped and positions that a signed LONG cannot hold. Seeking from the
    // file's start before each read makes the order of the block reads irrelevant.
    if (at < start || at > 0x7FFFFFFFu || _llseek(file, static_cast<LONG>(at), 0) == HFILE_ERROR) return 0;
    LONG got = _hread(file, out, static_cast<LONG>(count));
    return got < 0 ? 0 : static_cast<DWORD>(got);
  };
  BOOL ok = plt::script::loadFrom(source, blocks, true);
  _lclose(file);
  return ok;
}

BOOL plt::script::loadPlxFromMemory(const uint8_t* bytes, DWORD size, PlxBlocks* blocks, bool convertDeclarations) {
  *blocks = PlxBlocks{};
  if (bytes == nullptr) return FALSE;
  auto source = [bytes, size](DWORD offset, uint8_t* out, DWORD count) -> DWORD {
    // Testing the offset first keeps size - offset from wrapping. With size 100, offset 90 and
    // count 20, ten bytes are copied.
    if (offset >= size || count == 0) return 0;
    DWORD n = count < size - offset ? count : size - offset;
    std::memcpy(out, bytes + offset, n);
    return n;
  };
  return plt::script::loadFrom(source, blocks, convertDeclarations);
}

BOOL LOADPLXFROMFORM(HWND formWindow, PlxBlocks* blocks) {
  *blocks = PlxBlocks{};
  HGLOBAL checks = 0;
  {
    // The inner scope ends the form view before the checks block is locked; just the handle is
    // carried out.
    plt::FormView form(plt::formOfWindow(formWindow));
    if (!form.valid()) return FALSE;
    checks = form.checksHandle();
  }
  if (checks == 0) return FALSE;
  platform::LockedBlock<const uint8_t> bytes(checks);
  if (!bytes) return FALSE;
  // The loaded blocks are copies, so the checks block remains the form's. GlobalSize may exceed
  // the size once requested, so trailing padding can be included.
  return loadPlxFromMemory(bytes.get(), GlobalSize(checks), blocks, false);
}

void SHOWPLXFORMATERROR(HWND window) {
  MessageBeep(0);
  MessageBox(window, "PLX Version, Format or Build Error!", nullptr, MB_OK | MB_ICONEXCLAMATION);
}
