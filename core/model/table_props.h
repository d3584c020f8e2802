// A table object's property block (`TableProps`, offsets in model/property_blocks.h) as seen
// by the table's code: its fields, its column descriptors and their growth, and the way from a
// table window to its object.
//
// A block read from a file may be shorter than its layout: every field beyond the block reads as 0
// and is not written; a column above the column count has width 0 and an empty title.
#pragma once

#include <cstdint>
#include <string>

#include "kernel/locked_block.h"
#include "model/form_record.h"
#include "model/property_blocks.h"
#include "wintypes.h"

namespace plt {

// TableProps locked for the lifetime of the view; valid() is false for a 0 handle.
class TablePropsView {
 public:
  explicit TablePropsView(HGLOBAL props);

  bool valid() const { return static_cast<bool>(p_); }
  // A 16-bit field, 0 beyond the block.
  int16_t get(size_t offset) const;
  void set(size_t offset, int value) const;
  // A 32-bit field (a colour of the style record), 0 beyond the block.
  DWORD get32(size_t offset) const;
  // The style's LOGFONT (height in twips); false when the block is too short.
  bool font(LOGFONT* font) const;

  int rows() const { return get(table::kRows); }
  int columns() const { return get(table::kColumns); }
  int currentRow() const { return get(table::kCurrentRow); }
  int currentColumn() const { return get(table::kCurrentColumn); }
  int firstRow() const { return get(table::kFirstRow); }
  int firstColumn() const { return get(table::kFirstColumn); }
  bool freeRows() const { return get(table::kVerticalBar) != 0 || get(table::kBothBars) != 0; }
  bool freeColumns() const { return get(table::kHorizontalBar) != 0 || get(table::kBothBars) != 0; }
  // Descriptors the block holds (entry 0 included).
  int heldColumns() const;
  // Width of column n (0 for the row numbers); 0 above the count or beyond the block.
  int columnWidth(int n) const;
  void setColumnWidth(int n, int width) const;
  // Title of column n (1 to the count), empty otherwise.
  std::string columnTitle(int n) const;
  void setColumnTitle(int n, const char* title) const;
  int columnColor(int n) const;
  // The raw descriptor n, nullptr beyond the block.
  uint8_t* column(int n) const;

 private:
  platform::LockedBlock<uint8_t> p_;
  DWORD size_;
};

// Grows the block in 350-byte steps until it holds descriptors 0 to `columns`; every descriptor
// added from the old count + 1 on gets the default width, colour 0 and its letter title (those
// of descriptors already held are left). Then the column count becomes `columns` when it is
// lower. False when the block cannot grow; the handle may change.
bool growTableColumns(HGLOBAL* props, int columns);
// Grows the block until it holds descriptors 0 to `columns` without touching the count.
bool holdTableColumns(HGLOBAL* props, int columns);

// The object of a table window: its index among its form's objects, -1 when not found.
int TABLEOBJECTINDEX(HWND tableWindow);
// The handles of a table object's slot.
struct TableSlot {
  HGLOBAL props = 0;
  HGLOBAL text = 0;
  HGLOBAL index = 0;
  HWND window = 0;
};
// False for an index that is no table object of the record.
bool readTableSlot(HGLOBAL record, int index, TableSlot* slot);
// Stores the handles back into the slot (the window is not written).
void writeTableSlot(HGLOBAL record, int index, const TableSlot& slot);

}  // namespace plt

// TABLESETSCROLLRANGES: the window's ranges from the counts and the bars (Table control window).
void TABLESETSCROLLRANGES(HWND tableWindow, BOOL redraw);
// TABLESETCOLUMNWIDTH: sets the width of a column within the column count.
void TABLESETCOLUMNWIDTH(HWND tableWindow, int column, int width);
