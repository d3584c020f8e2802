// The PCX to DIB conversion, independent of where the bytes come from and where the DIB goes:
// PCX2DIB drives it from a DOS file into a BMP file, PCX2MDIB into a global memory block, the tests
// and the fuzz target from and into memory.
#pragma once

#include <cstdint>

#include "fileio/pcx_format.h"

namespace pcx {

// The PCX file being read.
class PcxInput {
 public:
  virtual ~PcxInput() = default;
  // Size of the file in bytes (-1 when it cannot be told).
  virtual int64_t size() = 0;
  // Moves to `offset` from the start; false on failure.
  virtual bool seek(uint32_t offset) = 0;
  // Reads up to `count` bytes; returns how many arrived (0 at the end or on failure).
  virtual uint32_t read(uint8_t* buffer, uint32_t count) = 0;
};

// Where the DIB goes. Each call returns false when its write came back short or failed.
class DibOutput {
 public:
  virtual ~DibOutput() = default;
  // Receives the layout once it is known; writes the headers (and sizes the destination).
  virtual bool begin(const Layout& layout) = 0;
  // Writes the palette entries (layout.paletteBytes() bytes, blue, green, red, 0 each).
  virtual bool writePalette(const uint8_t* entries, uint32_t bytes) = 0;
  // Stores one DIB row of layout.rowSize bytes as row `bottomUpIndex` (0 the bottom row).
  virtual bool storeRow(int32_t bottomUpIndex, const uint8_t* row) = 0;
  // Called after the last row with the number of rows stored; rows never stored read as zeros.
  virtual bool finish(int32_t rowsStored) = 0;
};

// Reads the PCX header, palette and image data from `input` and builds the DIB in `output`.
// Returns kOk, kNotPcx (shorter than 128 bytes or first byte not 10) or kConversionFailed (a
// layout the converter refuses, see chooseLayout, a failed write, or work buffers that cannot be
// allocated). Rows that the file does not supply stay zero; scan lines beyond the height are
// dropped. All state lives in the call, so calls may overlap.
int16_t convert(PcxInput& input, DibOutput& output);

}  // namespace pcx
