// PCX header fields, layout choice, palettes and the DIB headers (see pcx_format.h).
#include "fileio/pcx_format.h"

#include <cstring>

namespace pcx {
namespace {

// Turns the first 128 bytes of a PCX file into a Header, derives from it the sizes and choices the
// DIB needs, and writes the palette and both output headers. parseHeader comes first, chooseLayout
// works on its fields, and the three writers use the finished Layout without checking it again, so
// they need one that returned kOk. Words are put together byte by byte, low byte first, so neither
// alignment nor the byte order of the host matters.
uint16_t readWord(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

void putWord(uint8_t* p, uint16_t value) {
  p[0] = uint8_t(value);
  p[1] = uint8_t(value >> 8);
}

void putDword(uint8_t* p, uint32_t value) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(value >> (8 * i));
}

// The fixed palettes, as red, green, blue.
constexpr uint8_t kFixedTwo[2][3] = {{0x00, 0x00, 0x00}, {0xFF, 0xFF, 0xFF}};
// Bit 0 of the index adds red, bit 1 green, bit 2 blue, and bit 3 brightens all three by 0x55:
// index 3 is red plus green (AA AA 00), index 11 is FF FF 55.
constexpr uint8_t kFixedSixteen[16][3] = {
    {0x00, 0x00, 0x00}, {0xAA, 0x00, 0x00}, {0x00, 0xAA, 0x00}, {0xAA, 0xAA, 0x00},
    {0x00, 0x00, 0xAA}, {0xAA, 0x00, 0xAA}, {0x00, 0xAA, 0xAA}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0xFF, 0x55, 0x55}, {0x55, 0xFF, 0x55}, {0xFF, 0xFF, 0x55},
    {0x55, 0x55, 0xFF}, {0xFF, 0x55, 0xFF}, {0x55, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF}};

// The merge of plane lines and the largest palette a layout can index; false for a layout the
// converter has no rule for.
bool classify(const Header& header, PlaneMerge& merge) {
  const uint8_t bits = header.bitsPerPixel;
  if (header.planes == 1 && (bits == 1 || bits == 4 || bits == 8)) {
    merge = PlaneMerge::None;
    return true;
  }
  if (header.planes == 4 && bits == 1) {
    merge = PlaneMerge::FourPlanesFile;  // refined once the palette source is known
    return true;
  }
  if (header.planes == 3 && bits == 8) {
    merge = PlaneMerge::ThreePlanesRgb;
    return true;
  }
  return false;
}

// Version 5 looks for the trailing palette, version 2 takes the header palette, other versions get
// the fixed palettes. Only 8-bit pictures can index the 256 trailing entries, so 1- and 4-bit
// pictures of version 5 keep their header palette; 8-bit pictures need the trailing one.
PaletteSource choosePaletteSource(const Header& header, uint16_t bitCount, bool trailingMarker) {
  if (bitCount == 24) return PaletteSource::None;
  if (bitCount == 8) return header.version == 5 && trailingMarker ? PaletteSource::Trailing : PaletteSource::None;
  if (header.version == 5 || header.version == 2) return PaletteSource::Header;
  return bitCount == 1 ? PaletteSource::FixedTwo : PaletteSource::FixedSixteen;
}

}  // namespace

bool parseHeader(const uint8_t* bytes, size_t size, Header& header) {
  // The size is tested first so that an empty input is not read. On false, `header` keeps its old
  // values.
  if (size < kHeaderSize || bytes[0] != kManufacturer) return false;
  header.manufacturer = bytes[0];
  header.version = bytes[1];
  header.bitsPerPixel = bytes[3];
  header.xMin = readWord(bytes + 4);
  header.yMin = readWord(bytes + 6);
  header.xMax = readWord(bytes + 8);
  header.yMax = readWord(bytes + 10);
  header.horizontalResolution = readWord(bytes + 12);
  header.verticalResolution = readWord(bytes + 14);
  std::memcpy(header.headerPalette, bytes + 16, sizeof header.headerPalette);
  header.planes = bytes[65];
  header.bytesPerLine = readWord(bytes + 66);
  return true;
}

int16_t chooseLayout(const Header& header, bool trailingMarker, Layout& layout) {
  layout = Layout{};
  // Both window edges belong to the picture: 0 to 639 gives 640. The signed 32-bit arithmetic lets
  // an inverted window such as 10 to 5 come out as -4 and fail below instead of wrapping.
  layout.width = int32_t(header.xMax) - int32_t(header.xMin) + 1;
  layout.height = int32_t(header.yMax) - int32_t(header.yMin) + 1;
  if (layout.width <= 0 || layout.height <= 0 || header.bytesPerLine == 0) return kConversionFailed;
  if (!classify(header, layout.merge)) return kConversionFailed;
  // After classify the product can only be 1, 4, 8 or 24.
  layout.bitCount = uint16_t(header.bitsPerPixel * header.planes);
  layout.scanLineBytes = uint32_t(header.planes) * header.bytesPerLine;
  // With three planes, 5333 bytes per line give 15999 and pass; 5334 give 16002 and fail.
  if (layout.scanLineBytes > kWorkBufferSize) return kConversionFailed;

  layout.paletteSource = choosePaletteSource(header, layout.bitCount, trailingMarker);
  switch (layout.paletteSource) {
    case PaletteSource::None:
      // None has two meanings: a 24-bit picture needs no palette, while an 8-bit picture lacks the
      // one it needs.
      if (layout.bitCount == 8) return kConversionFailed;
      layout.paletteCount = 0;
      break;
    case PaletteSource::Trailing: layout.paletteCount = 256; break;
    case PaletteSource::FixedTwo: layout.paletteCount = 2; break;
    case PaletteSource::FixedSixteen: layout.paletteCount = 16; break;
    case PaletteSource::Header: layout.paletteCount = layout.bitCount == 1 ? 2 : 16; break;
  }
  // The fixed table has blue at bit 2, so plane 0 must weigh 4 here: a pixel set only in plane 0
  // becomes index 4 instead of 1.
  if (layout.merge == PlaneMerge::FourPlanesFile && layout.paletteSource == PaletteSource::FixedSixteen)
    layout.merge = PlaneMerge::FourPlanesFixed;

  // Rows are padded to whole 32-bit units: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
  // units, 16 bytes. The 64-bit type is needed because a 65536 x 65536 picture exceeds 32 bits.
  const uint64_t rowSize = (uint64_t(layout.width) * layout.bitCount + 31) / 32 * 4;
  const uint64_t imageSize = rowSize * uint64_t(layout.height);
  const uint64_t fileSize = kFileHeaderSize + kInfoHeaderSize + uint64_t(layout.paletteBytes()) + imageSize;
  // Testing the whole file size also keeps the narrowing casts below and the sums in
  // writeFileHeader within 32 bits.
  if (fileSize > UINT32_MAX) return kConversionFailed;
  layout.rowSize = uint32_t(rowSize);
  layout.imageSize = uint32_t(imageSize);
  return kOk;
}

void writePalette(const Header& header, const Layout& layout, const uint8_t* trailing, uint8_t* out) {
  for (uint16_t i = 0; i < layout.paletteCount; ++i) {
    const uint8_t* rgb = nullptr;
    switch (layout.paletteSource) {
      case PaletteSource::Header: rgb = header.headerPalette + 3 * i; break;
      case PaletteSource::Trailing: rgb = trailing + 3 * i; break;
      case PaletteSource::FixedTwo: rgb = kFixedTwo[i]; break;
      case PaletteSource::FixedSixteen: rgb = kFixedSixteen[i]; break;
      case PaletteSource::None: return;
    }
    uint8_t* entry = out + kPaletteEntrySize * i;
    entry[0] = rgb[2];
    entry[1] = rgb[1];
    entry[2] = rgb[0];
    entry[3] = 0;
  }
}

void writeInfoHeader(const Layout& layout, uint8_t* out) {
  // Clearing first leaves the fields not set below, among them the resolution, at 0.
  std::memset(out, 0, kInfoHeaderSize);
  putDword(out + 0, uint32_t(kInfoHeaderSize));
  putDword(out + 4, uint32_t(layout.width));
  putDword(out + 8, uint32_t(layout.height));
  putWord(out + 12, 1);
  putWord(out + 14, layout.bitCount);
  putDword(out + 16, 0);
  putDword(out + 20, layout.imageSize);
  putDword(out + 32, layout.paletteCount);
}

void writeFileHeader(const Layout& layout, uint8_t* out) {
  // For 256 colours this is 14 + 40 + 1024 = 1078.
  const uint32_t bitsOffset = uint32_t(kFileHeaderSize) + layout.dibBitsOffset();
  std::memset(out, 0, kFileHeaderSize);
  out[0] = 'B';
  out[1] = 'M';
  putDword(out + 2, bitsOffset + layout.imageSize);
  putDword(out + 10, bitsOffset);
}

}  // namespace pcx
