// Several blocks selected at once (the multi-block list), the selected rows of operation mode 4
// with their marks, and the exports that set and read both.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "kernel.h"
#include "pltdll/sheet_exports.h"
#include "sheet_window.h"

namespace sheet {

namespace {

// Keeps a selection of several blocks and the marked rows of operation mode 4. Blocks are stored
// in the sheet as a flat list of 16-bit numbers, four to a block, and are unpacked for hit tests
// and for the export that returns them without overlaps. While the list is empty, those two fall
// back on the single current block. Row marks live in the row records, and selectedRowCount has to
// change together with them. Setting or adding blocks also makes the last one current and moves
// the active cell to it.
struct Block {
  int c1, r1, c2, r2;
};

std::vector<Block> listed(const Sheet& s) {
  std::vector<Block> blocks;
  // An incomplete group at the end is ignored: nine numbers give two blocks.
  for (size_t i = 0; i + 3 < s.multiBlocks.size(); i += 4)
    blocks.push_back({s.multiBlocks[i], s.multiBlocks[i + 1], s.multiBlocks[i + 2], s.multiBlocks[i + 3]});
  return blocks;
}

bool contains(const Block& b, int col, int row) { return b.c1 <= col && col <= b.c2 && b.r1 <= row && row <= b.r2; }

// Both ends are inclusive, so columns 1 to 3 and 4 to 6 only touch and do not overlap.
bool overlaps(const Block& a, const Block& b) { return a.c1 <= b.c2 && b.c1 <= a.c2 && a.r1 <= b.r2 && b.r1 <= a.r2; }

// An end of -1 reaches to the sheet's last column or row: from row 3 with maxRows 500 that is 498
// rows. The result serves only to rank blocks by size.
int64_t area(const Sheet& s, const Block& b) {
  int64_t cols = b.c2 == -1 ? int64_t{s.maxCols} - b.c1 + 1 : int64_t{b.c2} - b.c1 + 1;
  int64_t rows = b.r2 == -1 ? int64_t{s.maxRows} - b.r1 + 1 : int64_t{b.r2} - b.r1 + 1;
  return cols * rows;
}

// The parts of b outside p: the rows above it, beside it (left, then right) and below it.
void appendOutside(const Block& b, const Block& p, std::vector<Block>* out) {
  // The side strips start at this row and run down to b's bottom, so the strip below is kept to
  // p's columns. Cutting columns 2-3, rows 2-3 out of a 5 by 5 block at 1,1 leaves 5 + 4 + 8 + 4 =
  // 21 cells, which is 25 less 4.
  int top = std::max(p.r1, b.r1);
  if (b.r1 < p.r1) out->push_back({b.c1, b.r1, b.c2, p.r1 - 1});
  if (b.c1 < p.c1) out->push_back({b.c1, top, p.c1 - 1, b.r2});
  if (b.c2 > p.c2) out->push_back({p.c2 + 1, top, b.c2, b.r2});
  if (b.r2 > p.r2) out->push_back({std::max(b.c1, p.c1), p.r2 + 1, std::min(b.c2, p.c2), b.r2});
}

// The listed blocks without overlaps: the largest first, the others cut around it, and so on.
std::vector<Block> disjointBlocks(const Sheet& s) {
  // Blocks (1,1)-(4,4) and (3,3)-(5,5) give three: the first whole, then (5,3)-(5,5) and
  // (3,5)-(4,5). The loop ends because each round settles one block and the cut parts are smaller
  // than the block they came from.
  std::vector<Block> work = listed(s), result;
  while (!work.empty()) {
    size_t best = 0;
    for (size_t i = 1; i < work.size(); ++i)
      if (area(s, work[i]) > area(s, work[best])) best = i;
    Block picked = work[best];
    result.push_back(picked);
    // The picked block leaves the list before the cutting, or it would be cut away by itself.
    work.erase(work.begin() + static_cast<long>(best));
    std::vector<Block> kept, parts;
    for (const Block& b : work) {
      if (overlaps(b, picked)) appendOutside(b, picked, &parts);
      else kept.push_back(b);
    }
    kept.insert(kept.end(), parts.begin(), parts.end());
    work = std::move(kept);
  }
  return result;
}

void makeCurrent(Sheet& s, const POINT& first, const POINT& last) {
  s.blockCol1 = first.x;
  s.blockRow1 = first.y;
  s.blockCol2 = last.x;
  s.blockRow2 = last.y;
  // A block over whole rows or columns starts at -1, but the active cell must be a real one, so it
  // is held at 1 or more.
  s.activeCol = static_cast<int16_t>(std::max<int>(first.x, 1));
  s.activeRow = static_cast<int16_t>(std::max<int>(first.y, 1));
}

// A block whose two corners coincide is just the active cell and does not count as a selection.
bool currentIsBlock(const Sheet& s) {
  return !(s.blockCol1 == -1 && s.blockRow1 == -1) && !(s.blockCol1 == s.blockCol2 && s.blockRow1 == s.blockRow2);
}

// The caller must give the DC back with ReleaseDC.
HDC clientDC(Sheet& s) {
  HDC dc = GetDC(s.window);
  RECT clip = SHEETCLIENTRECT(s);
  IntersectClipRect(dc, clip.left, clip.top, clip.right, clip.bottom);
  return dc;
}

// The row is only looked up, so asking about a row without a record creates none.
bool rowMarked(Sheet& s, int row) {
  RowRecord* record = SHEETFINDROW(s, row);
  return record != nullptr && record->selected != 0;
}

// Marks (or unmarks) one row of operation mode 4, counting it and repainting it when it changes.
void markRow(Sheet& s, int row, bool on) {
  // Marking may have to create the record; a row without one is already unmarked.
  RowRecord* record = on ? SHEETENSUREROW(s, row) : SHEETFINDROW(s, row);
  // Leaving when nothing changes keeps the count right when the same row is marked twice.
  if (record == nullptr || (record->selected != 0) == on) return;
  record->selected = on ? 1 : 0;
  s.selectedRowCount = static_cast<int16_t>(s.selectedRowCount + (on ? 1 : -1));
  s.display().invalidateRow(row);
}

void markRows(Sheet& s, bool on, int first, int last) {
  BOOL redraw = SSSETBOOL(s.window, 8, FALSE);
  // Rows past allocRows have no marks to remove, so unmarking stops there: with last 500 and
  // allocRows 20 it ends at row 19. Marking goes the full way and creates records as needed.
  int end = on ? last : std::min(last, s.allocRows - 1);
  for (int row = std::max(first, 0); row <= end && row < s.rowLimit(); ++row) markRow(s, row, on);
  SSSETBOOL(s.window, 8, redraw);
}

}  // namespace

bool hasSelection(const Sheet& sheet) { return sheet.multiBlockMode || currentIsBlock(sheet); }

// The order column, row, column, row must match what listed reads. Overlaps and duplicates are
// accepted here and sorted out when the blocks are read back.
bool addBlock(Sheet& sheet, int col1, int row1, int col2, int row2) {
  for (int v : {col1, row1, col2, row2}) sheet.multiBlocks.push_back(static_cast<int16_t>(v));
  return true;
}

// Turns the current block into the first entry of the list so that further blocks can join it.
// With no selection the mode stays off, and the result is still true.
bool beginMultiBlock(Sheet& sheet) {
  if (!sheet.multiBlockMode) {
    if (!hasSelection(sheet)) return true;
    // The highlight comes off while the state it was drawn from still holds, and is drawn again
    // after the switch.
    showSelection(sheet, false);
    addBlock(sheet, sheet.blockCol1, sheet.blockRow1, sheet.blockCol2, sheet.blockRow2);
    sheet.multiBlockMode = 1;
    showSelection(sheet, true);
  }
  return true;
}

// Inverting is its own reverse, so a second call on the same rows removes the highlight.
void SHEETINVERTROWS(Sheet& sheet, HDC dc, int row1, int row2) {
  RECT r;
  if (SHEETRANGERECT(sheet, &r, -1, row1, -1, row2)) InvertRect(dc, &r);
}

void invertMarkedRows(Sheet& sheet, HDC dc) {
  if (sheet.operationMode != 4 || sheet.selectedRowCount == 0) return;
  for (int row = 0; row <= sheet.bottomRow; ++row) {
    // Skips the rows scrolled out of view between the frozen ones and topRow: with 1 header row, 2
    // frozen rows and topRow 10, the walk goes 0, 1, 2, 10.
    if (row >= sheet.headerRows + sheet.frozenRows && row < sheet.topRow) row = sheet.topRow;
    if (row >= sheet.headerRows && rowMarked(sheet, row)) SHEETINVERTROWS(sheet, dc, row, row);
  }
}

void toggleRowMark(Sheet& sheet) {
  RowRecord* record = SHEETENSUREROW(sheet, sheet.activeRow);
  if (record == nullptr) return;
  record->selected = record->selected != 0 ? 0 : 1;
  sheet.selectedRowCount = static_cast<int16_t>(sheet.selectedRowCount + (record->selected ? 1 : -1));
  // The mark is already stored, so a row out of view needs no painting now.
  if (sheet.bottomRow == 0 || !cellShown(sheet, sheet.activeCol, sheet.activeRow)) return;
  HDC dc = clientDC(sheet);
  SHEETINVERTROWS(sheet, dc, sheet.activeRow, sheet.activeRow);
  ReleaseDC(sheet.window, dc);
}

}  // namespace sheet

using namespace sheet;

// count is in blocks, not points: block i takes points 2i and 2i + 1. The old list is replaced,
// and a null pointer or a count of 0 or less just clears it and returns TRUE.
PLT_API BOOL SSSETMULTISELBLOCKS(HWND h, const POINT* blocks, SHORT count) {
  Sheet* s = sheetOf(h);
  if (s == nullptr) return FALSE;
  s->multiBlocks.clear();
  s->multiBlockMode = 0;
  if (blocks == nullptr || count <= 0) return TRUE;
  s->multiBlockMode = 1;
  for (int i = 0; i < count; ++i)
    if (!addBlock(*s, blocks[2 * i].x, blocks[2 * i].y, blocks[2 * i + 1].x, blocks[2 * i + 1].y)) return FALSE;
  makeCurrent(*s, blocks[2 * (count - 1)], blocks[2 * (count - 1) + 1]);
  return TRUE;
}

PLT_API BOOL SSADDMULTISELBLOCKS(HWND h, const POINT* block) {
  Sheet* s = sheetOf(h);
  if (s == nullptr) return FALSE;
  if (block == nullptr) return TRUE;
  s->multiBlockMode = 1;
  if (!addBlock(*s, block[0].x, block[0].y, block[1].x, block[1].y)) return FALSE;
  makeCurrent(*s, block[0], block[1]);
  return TRUE;
}

// The caller owns the returned handle. It holds 8 bytes per block, four 16-bit numbers with the
// low byte first, and count can exceed the number of blocks set because overlapping ones are
// split.
PLT_API HGLOBAL SSGETMULTISELBLOCKS(HWND h, SHORT* count) {
  Sheet* s = sheetOf(h);
  if (count != nullptr) *count = 0;
  if (s == nullptr) return 0;
  std::vector<Block> blocks;
  if (!s->multiBlocks.empty()) blocks = disjointBlocks(*s);
  else if (currentIsBlock(*s)) blocks.push_back({s->blockCol1, s->blockRow1, s->blockCol2, s->blockRow2});
  if (blocks.empty()) return 0;
  HGLOBAL result = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(blocks.size() * 8));
  platform::LockedBlock<uint8_t> resultLock(result);
  uint8_t* p = resultLock.get();
  if (p == nullptr) {
    if (result != 0) GlobalFree(result);
    return 0;
  }
  for (const Block& b : blocks)
    for (int v : {b.c1, b.r1, b.c2, b.r2}) {
      *p++ = static_cast<uint8_t>(v & 0xFF);
      *p++ = static_cast<uint8_t>((v >> 8) & 0xFF);
    }
  resultLock.unlock();
  if (count != nullptr) *count = static_cast<SHORT>(blocks.size());
  return result;
}

PLT_API BOOL SSISCELLINSELECTION(HWND h, SHORT col, SHORT row) {
  Sheet* s = sheetOf(h);
  if (s == nullptr) return FALSE;
  if (!s->multiBlocks.empty()) {
    for (const Block& b : listed(*s))
      if (contains(b, col, row)) return TRUE;
    return FALSE;
  }
  return currentIsBlock(*s) && contains({s->blockCol1, s->blockRow1, s->blockCol2, s->blockRow2}, col, row);
}

// The previous options come back even when editModePermanent keeps the new ones from being stored.
PLT_API SHORT SSSETSELBLOCKOPTIONS(HWND h, SHORT options) {
  Sheet* s = sheetOf(h);
  if (s == nullptr) return 0;
  SHORT previous = static_cast<SHORT>(s->selBlockOptions);
  if (!s->editModePermanent) s->selBlockOptions = static_cast<uint16_t>(options);
  return previous;
}

PLT_API SHORT SSGETSELBLOCKOPTIONS(HWND h) {
  Sheet* s = sheetOf(h);
  return s != nullptr ? static_cast<SHORT>(s->selBlockOptions) : 0;
}

PLT_API LONG SSSELMODESENDMESSAGE(HWND h, SHORT code, LPARAM p1, LPARAM p2, LPARAM p3) {
  Sheet* s = sheetOf(h);
  if (s == nullptr || (s->operationMode != 3 && s->operationMode != 4)) return -1;
  bool single = s->operationMode == 3;
  // The low words are sign-extended so that a row of -1 survives the packing.
  int row1 = static_cast<int16_t>(LOWORD(p1)), row2 = static_cast<int16_t>(LOWORD(p2));
  switch (code) {
    case 1:
      if (single) return -1;
      for (int row = s->headerRows; row < s->allocRows; ++row) markRow(*s, row, false);
      s->selectedRowCount = 0;
      return 1;
    case 2: return single ? s->activeRow : -1;
    case 3: return single ? (row1 == s->activeRow ? 1 : 0) : (rowMarked(*s, row1) ? 1 : 0);
    case 4: return single ? -1 : s->selectedRowCount;
    case 5: {
      if (single) return -1;
      // p2 carries the address of the caller's array of 16-bit rows and p1 its capacity; filling
      // stops at whichever ends first, the capacity or the rows.
      auto* out = reinterpret_cast<int16_t*>(p2);
      int written = 0;
      for (int row = 0; row < s->allocRows && written < row1 && out != nullptr; ++row)
        if (rowMarked(*s, row)) out[written++] = static_cast<int16_t>(row);
      return written;
    }
    case 6:
      if (!single) markRows(*s, p1 != 0, row2, static_cast<int16_t>(LOWORD(p3)));
      return -1;
    case 7:
      // The internal row becomes an external one: with 2 header rows, row 5 is passed on as 4.
      if (single) SSSETACTIVECELL(h, 1, static_cast<SHORT>(row1 - s->headerRows + 1));
      return -1;
    case 8:
      if (single) return -1;
      // Row -1 stands for all rows from 1 to maxRows.
      if (row2 == -1) markRows(*s, p1 != 0, 1, s->maxRows);
      else markRows(*s, p1 != 0, row2, row2);
      return 0;
    default: return -1;
  }
}
