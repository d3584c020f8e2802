// PCX picture header and the DIB it becomes: the fields PLFILEIO reads, the layouts it converts,
// the palette it chooses and the 40-byte BITMAPINFOHEADER and 14-byte BMP file header it writes.
// Pure functions over bytes; no file or memory handle is touched here.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pcx {

// Results of the converters (also the exported PCX2DIB / PCX2MDIB codes).
constexpr int16_t kOk = 0;
constexpr int16_t kCannotOpen = -1;
constexpr int16_t kCannotCreate = -2;
constexpr int16_t kConversionFailed = -4;
constexpr int16_t kNotPcx = -5;

constexpr size_t kHeaderSize = 128;
constexpr uint8_t kManufacturer = 10;
constexpr uint8_t kPaletteMarker = 12;
constexpr size_t kTrailingPaletteBytes = 768;
// The marker byte stands this many bytes before the end of a file that carries a 256-colour palette.
constexpr size_t kTrailingPaletteDistance = kTrailingPaletteBytes + 1;
// Both work buffers (input and scan line) have this size; a scan line must fit into one.
constexpr size_t kWorkBufferSize = 16000;

constexpr size_t kInfoHeaderSize = 40;
constexpr size_t kFileHeaderSize = 14;
constexpr size_t kPaletteEntrySize = 4;

// The header fields that the conversion reads (offsets 0..67 of the 128-byte header).
struct Header {
  uint8_t manufacturer = 0;
  uint8_t version = 0;
  uint8_t bitsPerPixel = 0;  // of one plane
  uint16_t xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  uint16_t horizontalResolution = 0, verticalResolution = 0;
  uint8_t headerPalette[48] = {};  // 16 entries of red, green, blue
  uint8_t planes = 0;
  uint16_t bytesPerLine = 0;  // of one plane
};

// Reads the header from the first `size` bytes of a file. False (the file is not a PCX file) when
// fewer than 128 bytes are given or the first byte is not 10.
bool parseHeader(const uint8_t* bytes, size_t size, Header& header);

// How the scan lines of a picture are turned into DIB rows.
enum class PlaneMerge {
  None,             // one plane: stored as decoded
  FourPlanesFile,   // 4 planes of 1 bit, palette from the file: nibble = p0 + 2 p1 + 4 p2 + 8 p3
  FourPlanesFixed,  // 4 planes of 1 bit, fixed palette: nibble = 4 p0 + 2 p1 + p2 + 8 p3
  ThreePlanesRgb,   // 3 planes of 8 bits (red, green, blue lines): packed blue, green, red pixels
};

// Where the palette of the DIB comes from.
enum class PaletteSource { None, Header, Trailing, FixedTwo, FixedSixteen };

// Everything the conversion derives from the header (and, for version 5, the file's size).
struct Layout {
  int32_t width = 0;
  int32_t height = 0;
  uint16_t bitCount = 0;       // bits per pixel x planes
  uint32_t scanLineBytes = 0;  // planes x bytes per line, as decoded
  uint32_t rowSize = 0;        // ((width x bits + 31) / 32) x 4
  uint32_t imageSize = 0;      // rowSize x height
  uint16_t paletteCount = 0;   // entries written after the info header
  PaletteSource paletteSource = PaletteSource::None;
  PlaneMerge merge = PlaneMerge::None;

  uint32_t paletteBytes() const { return uint32_t(paletteCount) * kPaletteEntrySize; }
  // Offset of the bits in a packed DIB (info header + palette); a BMP file adds its 14-byte header.
  uint32_t dibBitsOffset() const { return uint32_t(kInfoHeaderSize) + paletteBytes(); }
};

// Decides the layout. `trailingMarker` tells whether a version 5 file has the byte 12 at 769 bytes
// before its end. Returns kOk, or kConversionFailed for a picture the converter cannot turn into a
// DIB: an empty or inverted picture window, no bytes per line, a scan line longer than the
// 16000-byte scan-line buffer, a layout other than 1 plane of 1, 4 or 8 bits, 4 planes of 1 bit or
// 3 planes of 8 bits, an 8-bit picture without its 256-colour palette, or a DIB whose size does
// not fit into 32 bits.
int16_t chooseLayout(const Header& header, bool trailingMarker, Layout& layout);

// Writes `layout.paletteCount` entries (blue, green, red, 0) into `out` (layout.paletteBytes()
// bytes). `trailing` holds the 768 bytes after the marker when the palette source is Trailing.
void writePalette(const Header& header, const Layout& layout, const uint8_t* trailing, uint8_t* out);

// Writes the 40-byte BITMAPINFOHEADER of the layout into `out`.
void writeInfoHeader(const Layout& layout, uint8_t* out);

// Writes the 14-byte BMP file header of the layout into `out`.
void writeFileHeader(const Layout& layout, uint8_t* out);

}  // namespace pcx
