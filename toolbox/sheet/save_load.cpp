// Saving and loading sheets: the values-only block (kind 0), the full sheet (kind 1, its own
// file), the tab-text block (kind 2), and the file exports. Every count and text read from a block is checked against its length.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "attributes.h"
#include "cell_data.h"
#include "cell_types.h"
#include "full_sheet.h"
#include "kernel.h"
#include "kernel/locked_block.h"
#include "pltdll/sheet_exports.h"

namespace sheet {

namespace {

// Turns a sheet into one run of bytes and back, carried by a global memory block or a file. The
// exported functions move the bytes; saveBlock picks the format from valuesOnly, and loadBlock
// picks the reader from the first byte. Values blocks are written and read here, the full sheet is
// handed to saveFullSheet and loadFullSheet, and tab text is read through clipIn. The sheet's
// loading flag is set for the length of a load and holds back scroll bar updates.
enum BlockKind : uint8_t { kValuesOnly = 0, kFullSheet = 1, kTabText = 2 };
constexpr uint8_t kVersion = 2;
constexpr size_t kPrefix = 6;
constexpr UINT kFilePiece = 20000;

// Low byte first, and just the low 16 bits: 300 (0x012C) becomes 2C 01. getI16 reverses it and
// keeps the sign, so FF FF reads as -1.
void putI16(std::vector<uint8_t>& out, int value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

int16_t getI16(const uint8_t* bytes) { return static_cast<int16_t>(bytes[0] | bytes[1] << 8); }

// The values-only block: prefix, the data extent, then one text per cell row by row.
bool saveValues(Sheet& sheet, std::vector<uint8_t>& out) {
  if (sheet.dataRows == 0 || sheet.dataCols == 0) return false;
  // The four zeros hold the place of the total size, which is known only once the texts are in.
  out = {kValuesOnly, kVersion, 0, 0, 0, 0};
  putI16(out, sheet.dataRows);
  putI16(out, sheet.dataCols);
  for (int r = 0; r < sheet.dataRows; ++r)
    for (int c = 0; c < sheet.dataCols; ++c) {
      RowRecord* row = SHEETFINDROW(sheet, r);
      CellRecord* cell = row != nullptr ? findCell(sheet, c, r, row) : nullptr;
      // A picture cell or an absent cell adds no characters but still gets its NUL below, because
      // loadValues finds a cell's place just by counting texts.
      if (cell != nullptr && typeCode(CELLTYPEOF(sheet, c, r)) != kTypePicture) {
        const char* text = CELLTEXT(sheet, c, r);
        out.insert(out.end(), text, text + std::strlen(text));
      }
      out.push_back(0);
    }
  // The size includes the prefix and goes in low byte first: one row holding "A" and an empty cell
  // gives 6 + 4 + 2 + 1 = 13, stored as 0D 00 00 00.
  uint32_t total = static_cast<uint32_t>(out.size());
  for (int i = 0; i < 4; ++i) out[2 + i] = static_cast<uint8_t>(total >> (8 * i));
  return true;
}

// Reads texts into the cells; stops at the end of the block or at a text without its NUL.
bool loadValues(Sheet& sheet, const uint8_t* bytes, size_t length) {
  if (length < kPrefix + 4) return true;
  // The counts are signed, so a negative one makes the loops run zero times.
  int rows = getI16(bytes + kPrefix), cols = getI16(bytes + kPrefix + 2);
  size_t at = kPrefix + 4;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      if (at >= length) return true;
      const uint8_t* end = static_cast<const uint8_t*>(std::memchr(bytes + at, 0, length - at));
      if (end == nullptr) return true;
      size_t textLength = static_cast<size_t>(end - (bytes + at));
      // An empty text stores nothing, so the cell keeps what it held before the load. A place past
      // the sheet's limits is moved to its last column or row.
      if (textLength > 0) {
        int col = std::min(c, sheet.colLimit() - 1), row = std::min(r, sheet.rowLimit() - 1);
        storeRange(sheet, col, row, col, row, bytes + at, kDisplayText, false);
      }
      at += textLength + 1;
    }
  return true;
}

}  // namespace

bool clipIn(Sheet& sheet, int col1, int row1, int col2, int row2, const char* text, long length, bool values,
            bool skipLocked);

// SSLOADFROMBUFFER's reader over bytes the caller vouches for.
int loadBlock(Sheet& sheet, const uint8_t* bytes, size_t length) {
  if (length == 0) return 0;
  sheet.loading = 1;
  int result = 0;
  switch (bytes[0]) {
    case kValuesOnly: result = loadValues(sheet, bytes, length); break;
    case kTabText: {
      clearTarget(sheet, -1, -1);
      // The limits are opened wide before the paste and cut afterwards to the extent it filled;
      // dataCols - 1 is the index of the last filled column.
      setMaxRows(sheet, 31999);
      setMaxCols(sheet, 31999);
      result = clipIn(sheet, 1, 1, 31999, 31999, reinterpret_cast<const char*>(bytes), static_cast<long>(length),
                      false, false);
      // The result is kept in built so that the rows are cut even when cutting the columns fails;
      // either failure turns the result into 0.
      bool built = setMaxCols(sheet, sheet.dataCols - 1);
      if (!setMaxRows(sheet, sheet.dataRows - 1) || !built) result = 0;
      break;
    }
    case kFullSheet: result = loadFullSheet(sheet, bytes, length); break;
    default: break;
  }
  // updateBar returns at once while loading is set, so the flag has to be cleared before the
  // scroll bars are brought up to date.
  sheet.loading = 0;
  sheet.display().updateScrollBars(true, true);
  return result;
}

bool saveBlock(Sheet& sheet, bool valuesOnly, std::vector<uint8_t>& out) {
  if (valuesOnly) return saveValues(sheet, out);
  ByteWriter writer;
  saveFullSheet(sheet, writer);
  out = std::move(writer.bytes());
  return true;
}

}  // namespace sheet

using namespace sheet;

PLT_API HGLOBAL SSSAVETOBUFFER(HWND h, LONG* length, BOOL valuesOnly) {
  if (length != nullptr) *length = 0;
  Sheet* s = sheetOf(h);
  std::vector<uint8_t> bytes;
  if (s == nullptr || !saveBlock(*s, valuesOnly != 0, bytes)) return 0;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(bytes.size()));
  if (block == 0) return 0;
  // The temporary lock object lives until the end of this statement and so spans the whole copy.
  std::memcpy(platform::LockedBlock<>(block).get(), bytes.data(), bytes.size());
  if (length != nullptr) *length = static_cast<LONG>(bytes.size());
  return block;
}

PLT_API BOOL SSLOADFROMBUFFER(HWND h, HGLOBAL block, LONG length) {
  Sheet* s = sheetOf(h);
  if (s == nullptr) return FALSE;
  // No block counts as success and leaves the sheet alone, whereas a zero or negative length ends
  // as FALSE through loadBlock.
  if (block == 0) return TRUE;
  platform::LockedBlock<const uint8_t> blockLock(block);
  const uint8_t* bytes = blockLock.get();
  if (bytes == nullptr) return FALSE;
  // Never past the block, whatever length the caller vouches for.
  size_t size = std::min<size_t>(length < 0 ? 0 : static_cast<size_t>(length), GlobalSize(block));
  int result = loadBlock(*s, bytes, size);
  return result;
}

PLT_API BOOL SSSAVETOFILE(HWND h, LPCSTR fileName, BOOL valuesOnly) {
  Sheet* s = sheetOf(h);
  std::vector<uint8_t> bytes;
  // The bytes are built before _lcreat, which empties an existing file, so a sheet with nothing to
  // save leaves that file untouched.
  if (s == nullptr || fileName == nullptr || !saveBlock(*s, valuesOnly != 0, bytes)) return FALSE;
  HFILE file = _lcreat(fileName, 0);
  if (file == HFILE_ERROR) return FALSE;
  bool ok = true;
  // 45000 bytes go out as 20000, 20000 and 5000; a short write ends the loop and makes the result
  // FALSE.
  for (size_t at = 0; at < bytes.size() && ok; at += kFilePiece) {
    UINT piece = static_cast<UINT>(std::min<size_t>(kFilePiece, bytes.size() - at));
    ok = _lwrite(file, bytes.data() + at, piece) == piece;
  }
  _lclose(file);
  return ok;
}

PLT_API BOOL SSLOADFROMFILE(HWND h, LPCSTR fileName) {
  Sheet* s = sheetOf(h);
  if (s == nullptr || fileName == nullptr) return FALSE;
  HFILE file = _lopen(fileName, OF_READ | OF_SHARE_EXCLUSIVE);
  if (file == HFILE_ERROR) return FALSE;
  std::vector<uint8_t> bytes;
  uint8_t piece[kFilePiece];
  for (UINT got; (got = _lread(file, piece, sizeof piece)) > 0 && got != static_cast<UINT>(HFILE_ERROR);)
    bytes.insert(bytes.end(), piece, piece + got);
  _lclose(file);
  return loadBlock(*s, bytes.data(), bytes.size());
}
