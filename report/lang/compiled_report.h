// CompiledReport: the compiled layout of a report description as a tree of global blocks.
//
// Every block is movable, zero-filled global memory, written field by field little-endian and packed
// without gaps, because RP_INTERPRETE hands the tree to other modules:
//   CompiledReport (12 bytes): i16 font count, fonts block, page block, columns block, i16 break
//     count, breaks block (handles are 16-bit; 0 for a missing section).
//   font record (35): face[32], i16 points, u8 style (1 bold, 2 underline, 4 italic, 8 strikeout).
//   page block (282): i16 unit (0 inch, 1 cm), i16 orientation (0 portrait, 1 landscape), 4 x f32
//     margins left, top, right, bottom; header[128], i16 header font, u8 header alignment;
//     footer[128], i16 footer font, u8 footer alignment.
//   columns block (7): i16 title font, u8 title alignment, i16 column count, column records block.
//   column record (140): i16 number, title[128], i16 font, u8 alignment, f32 width, u8 ordering
//     direction (0 none, 1 ASC, 2 DESC), i16 ordering index.
//   break record (8): i16 column (0: report totals), i16 font, i16 compute count, computes block.
//   compute record (69): u8 operation, u8 reserved, i16 column, label[64], u8 alignment.
// Font numbers are 1-based (0 none); alignments 0 left, 1 right, 2 centred.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "win16.h"

namespace report {

enum ComputeOperation : uint8_t {
  kOpLabel = 1, kOpSum, kOpAvg, kOpMax, kOpMin, kOpCount, kOpBreakLine, kOpBreakPage,
};

struct FontDef {
  char face[32] = {};
  int16_t points = 0;
  uint8_t style = 0;
};

struct PageDef {
  int16_t unit = 0;
  int16_t orientation = 0;
  float margins[4] = {};
  char header[128] = {};
  int16_t headerFont = 0;
  uint8_t headerAlign = 0;
  char footer[128] = {};
  int16_t footerFont = 0;
  uint8_t footerAlign = 0;
};

struct ColumnDef {
  int16_t number = 0;
  char title[128] = {};
  int16_t font = 0;
  uint8_t align = 0;
  float width = 0;
  uint8_t orderDirection = 0;
  int16_t orderIndex = 0;
};

struct ComputeDef {
  uint8_t operation = 0;
  int16_t column = 0;
  char label[64] = {};
  uint8_t align = 0;
};

struct BreakDef {
  int16_t column = 0;
  int16_t font = 0;
  std::vector<ComputeDef> computes;
};

// The layout in host form, as the compiler builds it and the report run reads it.
struct ReportLayout {
  bool hasFonts = false;
  std::vector<FontDef> fonts;
  std::optional<PageDef> page;
  bool hasColumns = false;
  int16_t titleFont = 0;
  uint8_t titleAlign = 0;
  std::vector<ColumnDef> columns;
  bool hasComputes = false;
  std::vector<BreakDef> breaks;
};

// Writes the layout as a CompiledReport tree; 0 when a block cannot be allocated (nothing stays).
HGLOBAL writeCompiledReport(const ReportLayout& layout);
// Reads a CompiledReport tree; false when a handle is not a block or a block is too short.
bool readCompiledReport(HGLOBAL compiled, ReportLayout& layout);
// Frees the whole tree (every block it names, then the root).
void freeCompiledReport(HGLOBAL compiled);

}  // namespace report
