// PCX decoding: run-length data read in 16000-byte blocks, plane lines gathered into scan lines,
// planes merged into packed pixels, scan lines stored bottom-up as DIB rows.
#include "fileio/pcx_convert.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace pcx {
namespace {

constexpr uint8_t kRunFlag = 0xC0;
constexpr uint8_t kRunCountMask = 0x3F;

// Gathers decoded bytes into scan lines and hands each complete one, merged and padded to the DIB
// row size, to the output.
class ScanLineAssembler {
 public:
  ScanLineAssembler(const Layout& layout, DibOutput& output, uint8_t* line, uint8_t* merged, uint8_t* row)
      : layout_(layout), output_(output), line_(line), merged_(merged), row_(row) {}

  // Appends `count` copies of `value`. False when a row write failed.
  bool fill(uint8_t value, uint32_t count) {
    while (count > 0 && !done()) {
      const uint32_t piece = std::min(count, layout_.scanLineBytes - filled_);
      std::memset(line_ + filled_, value, piece);
      filled_ += piece;
      count -= piece;
      if (filled_ == layout_.scanLineBytes && !completeLine()) return false;
    }
    return true;
  }

  // True once every row of the picture is stored: later scan lines would only be dropped.
  bool done() const { return rowsStored_ >= layout_.height; }
  int32_t rowsStored() const { return rowsStored_; }

 private:
  bool completeLine() {
    filled_ = 0;
    const uint8_t* scan = mergePlanes();
    const uint32_t length = std::min(layout_.scanLineBytes, layout_.rowSize);
    std::memcpy(row_, scan, length);
    std::memset(row_ + length, 0, layout_.rowSize - length);
    ++rowsStored_;
    return output_.storeRow(layout_.height - rowsStored_, row_);
  }

  // The scan line as DIB pixels: the line itself for one plane, else the merged planes.
  const uint8_t* mergePlanes() {
    const uint32_t perPlane = layout_.scanLineBytes / (layout_.merge == PlaneMerge::ThreePlanesRgb ? 3 : 4);
    switch (layout_.merge) {
      case PlaneMerge::None: return line_;
      case PlaneMerge::ThreePlanesRgb:
        for (uint32_t x = 0; x < perPlane; ++x) {
          merged_[3 * x] = line_[2 * perPlane + x];
          merged_[3 * x + 1] = line_[perPlane + x];
          merged_[3 * x + 2] = line_[x];
        }
        return merged_;
      case PlaneMerge::FourPlanesFile:
      case PlaneMerge::FourPlanesFixed: mergeFourPlanes(perPlane); return merged_;
    }
    return line_;
  }

  void mergeFourPlanes(uint32_t perPlane) {
    // Weights of planes 0..3 in a pixel's nibble.
    static constexpr uint8_t kFileWeights[4] = {1, 2, 4, 8};
    static constexpr uint8_t kFixedWeights[4] = {4, 2, 1, 8};
    const uint8_t* weights = layout_.merge == PlaneMerge::FourPlanesFixed ? kFixedWeights : kFileWeights;
    for (uint32_t x = 0; x < perPlane; ++x) {
      for (int pixel = 0; pixel < 8; ++pixel) {
        const int bit = 7 - pixel;
        uint8_t nibble = 0;
        for (int plane = 0; plane < 4; ++plane)
          if ((line_[plane * perPlane + x] >> bit) & 1) nibble = uint8_t(nibble + weights[plane]);
        uint8_t& target = merged_[4 * x + pixel / 2];
        target = pixel % 2 == 0 ? uint8_t(nibble << 4) : uint8_t(target | nibble);
      }
    }
  }

  const Layout& layout_;
  DibOutput& output_;
  uint8_t* line_;
  uint8_t* merged_;
  uint8_t* row_;
  uint32_t filled_ = 0;
  int32_t rowsStored_ = 0;
};

// Decodes the image data from the current position of `input` to its end. The input buffer is
// refilled with reads of up to 16000 bytes; a run-count byte left last in the buffer moves to the
// front so the next read brings its value byte behind it.
bool decodeImage(PcxInput& input, uint8_t* buffer, ScanLineAssembler& lines) {
  uint32_t kept = 0;  // bytes carried to the start of the buffer (0 or 1)
  while (!lines.done()) {
    const uint32_t got = input.read(buffer + kept, uint32_t(kWorkBufferSize) - kept);
    if (got == 0) return true;
    const uint32_t end = kept + got;
    kept = 0;
    for (uint32_t i = 0; i < end && !lines.done(); ++i) {
      const uint8_t byte = buffer[i];
      if ((byte & kRunFlag) != kRunFlag) {
        if (!lines.fill(byte, 1)) return false;
      } else if (i + 1 < end) {
        if (!lines.fill(buffer[i + 1], byte & kRunCountMask)) return false;
        ++i;
      } else {
        buffer[0] = byte;
        kept = 1;
      }
    }
  }
  return true;
}

// Reads the 768-byte trailing palette of a version 5 file; true when the marker and all 768
// bytes were found.
bool readTrailingPalette(PcxInput& input, const Header& header, uint8_t* palette) {
  if (header.version != 5) return false;
  const int64_t size = input.size();
  if (size < int64_t(kHeaderSize + kTrailingPaletteDistance)) return false;
  uint8_t marker = 0;
  if (!input.seek(uint32_t(size - int64_t(kTrailingPaletteDistance))) || input.read(&marker, 1) != 1) return false;
  return marker == kPaletteMarker && input.read(palette, uint32_t(kTrailingPaletteBytes)) == kTrailingPaletteBytes;
}

struct WorkBuffers {
  uint8_t input[kWorkBufferSize];
  uint8_t line[kWorkBufferSize];
  uint8_t merged[kWorkBufferSize];
  uint8_t trailingPalette[kTrailingPaletteBytes];
  uint8_t palette[256 * kPaletteEntrySize];
};

}  // namespace

int16_t convert(PcxInput& input, DibOutput& output) {
  std::unique_ptr<WorkBuffers> work(new (std::nothrow) WorkBuffers);
  if (!work) return kConversionFailed;

  uint8_t headerBytes[kHeaderSize];
  Header header;
  if (!parseHeader(headerBytes, input.read(headerBytes, uint32_t(kHeaderSize)), header)) return kNotPcx;

  const bool trailing = readTrailingPalette(input, header, work->trailingPalette);
  Layout layout;
  if (chooseLayout(header, trailing, layout) != kOk) return kConversionFailed;
  if (!input.seek(uint32_t(kHeaderSize))) return kConversionFailed;

  if (!output.begin(layout)) return kConversionFailed;
  writePalette(header, layout, work->trailingPalette, work->palette);
  if (layout.paletteCount > 0 && !output.writePalette(work->palette, layout.paletteBytes())) return kConversionFailed;

  std::unique_ptr<uint8_t[]> row(new (std::nothrow) uint8_t[layout.rowSize]);
  if (!row) return kConversionFailed;
  ScanLineAssembler lines(layout, output, work->line, work->merged, row.get());
  if (!decodeImage(input, work->input, lines)) return kConversionFailed;
  return output.finish(lines.rowsStored()) ? kOk : kConversionFailed;
}

}  // namespace pcx
