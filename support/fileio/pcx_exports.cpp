// PCX2DIB and PCX2MDIB: the PCX conversion between DOS files and a BMP file or a global block.
#include <cstring>
#include <string>

#include "fileio/pcx_convert.h"
#include "fileio/pcx_error_box.h"
#include "kernel/locked_block.h"
#include "plfileio.h"
#include "kernel.h"

namespace {

// An open DOS file read through _lread.
class DosFileInput : public pcx::PcxInput {
 public:
  explicit DosFileInput(HFILE file) : file_(file) {}
  int64_t size() override {
    const LONG here = _llseek(file_, 0, 1);
    const LONG end = _llseek(file_, 0, 2);
    if (here < 0 || end < 0 || _llseek(file_, here, 0) < 0) return -1;
    return end;
  }
  bool seek(uint32_t offset) override { return offset <= INT32_MAX && _llseek(file_, LONG(offset), 0) == LONG(offset); }
  uint32_t read(uint8_t* buffer, uint32_t count) override {
    const UINT got = _lread(file_, buffer, UINT(count));
    return got == UINT(HFILE_ERROR) ? 0 : got;
  }

 private:
  HFILE file_;
};

// A BMP file: the 54 bytes of both headers in one write, the palette, then each row at its place.
class BmpFileOutput : public pcx::DibOutput {
 public:
  explicit BmpFileOutput(HFILE file) : file_(file) {}
  bool begin(const pcx::Layout& layout) override {
    layout_ = layout;
    uint8_t headers[pcx::kFileHeaderSize + pcx::kInfoHeaderSize];
    pcx::writeFileHeader(layout, headers);
    pcx::writeInfoHeader(layout, headers + pcx::kFileHeaderSize);
    return OWNWRITEFILE(file_, headers, sizeof headers) == sizeof headers;
  }
  bool writePalette(const uint8_t* entries, uint32_t bytes) override {
    return OWNWRITEFILE(file_, entries, bytes) == bytes;
  }
  bool storeRow(int32_t bottomUpIndex, const uint8_t* row) override {
    return seekTo(bitsOffset() + uint64_t(layout_.rowSize) * uint64_t(bottomUpIndex)) &&
           OWNWRITEFILE(file_, row, layout_.rowSize) == layout_.rowSize;
  }
  // Gives the file its full size even when the picture supplied no row: the rest reads as zeros.
  bool finish(int32_t rowsStored) override {
    if (rowsStored >= layout_.height) return true;
    const char none = 0;
    return seekTo(bitsOffset() + uint64_t(layout_.imageSize)) && _lwrite(file_, &none, 0) == 0;
  }

 private:
  uint64_t bitsOffset() const { return pcx::kFileHeaderSize + layout_.dibBitsOffset(); }
  bool seekTo(uint64_t offset) { return offset <= INT32_MAX && _llseek(file_, LONG(offset), 0) == LONG(offset); }

  HFILE file_;
  pcx::Layout layout_;
};

// A packed DIB in a movable global block, sized once the layout is known and locked while the
// rows are copied in. Growing may give the block a new handle: block() answers the current one.
class DibBlockOutput : public pcx::DibOutput {
 public:
  explicit DibBlockOutput(HGLOBAL block) : block_(block) {}
  HGLOBAL block() const { return block_; }
  void unlock() { bytes_.unlock(); }
  bool begin(const pcx::Layout& layout) override {
    layout_ = layout;
    const DWORD size = layout.dibBitsOffset() + layout.imageSize;
    const HGLOBAL grown = GlobalReAlloc(block_, size, GMEM_MOVEABLE | GMEM_ZEROINIT);
    if (grown == 0) return false;
    block_ = grown;
    bytes_ = platform::LockedBlock<uint8_t>(block_);
    if (!bytes_) return false;
    pcx::writeInfoHeader(layout, bytes_.get());
    return true;
  }
  bool writePalette(const uint8_t* entries, uint32_t bytes) override {
    std::memcpy(bytes_.get() + pcx::kInfoHeaderSize, entries, bytes);
    return true;
  }
  bool storeRow(int32_t bottomUpIndex, const uint8_t* row) override {
    std::memcpy(bytes_.get() + layout_.dibBitsOffset() + size_t(layout_.rowSize) * size_t(bottomUpIndex), row, layout_.rowSize);
    return true;
  }
  bool finish(int32_t) override { return true; }

 private:
  HGLOBAL block_;
  platform::LockedBlock<uint8_t> bytes_;
  pcx::Layout layout_;
};

// The first DIB block, grown once the picture's size is known.
constexpr DWORD kInitialDibBlock = 2048;

// The result carries the handle's bits, so the handle 0xFFFF would read as the code -1: such a DIB
// moves to a block with another handle. Returns the handle to hand over, 0 when memory ran out.
HGLOBAL handleApartFromCodes(HGLOBAL block) {
  if (SHORT(block) != pcx::kCannotOpen) return block;
  const DWORD size = GlobalSize(block);
  const HGLOBAL other = GlobalAlloc(GMEM_MOVEABLE, size);
  if (other != 0) {
    hmemcpy(platform::LockedBlock<>(other).get(), platform::LockedBlock<>(block).get(), LONG(size));
  }
  GlobalFree(block);
  return other;
}

// A failure: the error box when the caller asked for it, then the code.
SHORT fail(WORD flags, SHORT code) {
  if (flags & PCX_SHOW_ERRORS) fileio::showPcxError(code);
  return code;
}

}  // namespace

PLT_API SHORT PCX2DIB(WORD flags, LPCSTR pcxName, LPCSTR bmpName) {
  const HFILE pcxFile = pcxName ? _lopen(pcxName, READ) : HFILE_ERROR;
  if (pcxFile == HFILE_ERROR) return fail(flags, pcx::kCannotOpen);
  const HFILE bmpFile = bmpName ? _lcreat(bmpName, 0) : HFILE_ERROR;
  if (bmpFile <= 0) {
    const SHORT code = fail(flags, pcx::kCannotCreate);
    _lclose(pcxFile);
    return code;
  }
  const std::string destination = bmpName;  // kept so that a partial file can be removed

  DosFileInput input(pcxFile);
  BmpFileOutput output(bmpFile);
  const SHORT result = pcx::convert(input, output);
  if (result != pcx::kOk) fail(flags, result);
  _lclose(pcxFile);
  _lclose(bmpFile);
  if (result != pcx::kOk) DosDelete(destination.c_str());
  return result;
}

PLT_API SHORT PCX2MDIB(WORD flags, LPCSTR pcxName) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kInitialDibBlock);
  if (block == 0) return fail(flags, pcx::kCannotOpen);
  const HFILE pcxFile = pcxName ? _lopen(pcxName, READ) : HFILE_ERROR;
  if (pcxFile == HFILE_ERROR) {
    GlobalFree(block);
    return fail(flags, pcx::kCannotOpen);
  }

  DosFileInput input(pcxFile);
  DibBlockOutput output(block);
  const SHORT result = pcx::convert(input, output);
  output.unlock();
  block = output.block();
  if (result != pcx::kOk) fail(flags, result);
  _lclose(pcxFile);
  if (result != pcx::kOk) {
    GlobalFree(block);
    return result;
  }
  block = handleApartFromCodes(block);
  return block != 0 ? SHORT(block) : fail(flags, pcx::kConversionFailed);
}
