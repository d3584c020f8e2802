// TableProps access and growth (see table_props.h).
#include "model/table_props.h"

#include <algorithm>
#include <cstring>

#include "model/le_bytes.h"
#include "model/object_data.h"
#include "win16.h"

namespace plt {

// Gives checked access to a table's property block: fixed fields and a font, then an array of
// column entries whose entry 0 precedes column 1. A view measures the block once, at construction,
// and checks offsets against that size, so it must be opened after the block has grown, not
// before. The free functions enlarge the block, carry a table's handles between its form object
// and a TableSlot, and apply the properties to the table window's scroll bars.
TablePropsView::TablePropsView(HGLOBAL props) : p_(props), size_(p_ ? GlobalSize(props) : 0) {}

// A field beyond the block's end reads as 0, so a short block behaves as if it were padded with
// zeros.
int16_t TablePropsView::get(size_t offset) const {
  return p_ && offset + 2 <= size_ ? getI16(p_.get(), offset) : 0;
}

// Keeps the low 16 bits of the value; a write past the block's end is dropped, as nothing grows
// here.
void TablePropsView::set(size_t offset, int value) const {
  if (p_ && offset + 2 <= size_) putI16(p_.get(), offset, static_cast<int16_t>(value));
}

DWORD TablePropsView::get32(size_t offset) const {
  return p_ && offset + 4 <= size_ ? getU32(p_.get(), offset) : 0;
}

bool TablePropsView::font(LOGFONT* font) const {
  if (!p_ || size_ < style::kFont + kLogFontSize) return false;
  readLogFont(p_.get() + style::kFont, font);
  return true;
}

// Counts entry 0 too, so the highest usable column number is one less than the result.
int TablePropsView::heldColumns() const {
  return size_ >= table::kColumnArray ? static_cast<int>((size_ - table::kColumnArray) / table::kColumnSize) : 0;
}

uint8_t* TablePropsView::column(int n) const {
  return n >= 0 && n < heldColumns() ? p_.get() + table::kColumnArray + n * table::kColumnSize : nullptr;
}

// Entry 0 is readable here, but an entry held beyond columns() gives 0: the block may have spare
// room.
int TablePropsView::columnWidth(int n) const {
  uint8_t* c = column(n);
  return c != nullptr && n <= columns() ? getU16(c, table::kColumnWidth) : 0;
}

void TablePropsView::setColumnWidth(int n, int width) const {
  uint8_t* c = column(n);
  // Clamped so that it stays positive as a signed 16-bit value: -5 is stored as 0 and 40000 as
  // 32767.
  if (c != nullptr) putU16(c, table::kColumnWidth, static_cast<WORD>(std::clamp(width, 0, 0x7FFF)));
}

std::string TablePropsView::columnTitle(int n) const {
  uint8_t* c = column(n);
  if (c == nullptr || n < 1 || n > columns()) return std::string();
  const char* title = reinterpret_cast<const char*>(c + table::kColumnTitle);
  // The bounded scan stops inside the title field even when no NUL is stored there.
  return std::string(title, strnlen(title, table::kColumnTitleWidth - 1));
}

void TablePropsView::setColumnTitle(int n, const char* title) const {
  uint8_t* c = column(n);
  if (c != nullptr) putFixedText(c, table::kColumnTitle, table::kColumnTitleWidth, title);
}

int TablePropsView::columnColor(int n) const {
  uint8_t* c = column(n);
  return c != nullptr ? c[table::kColumnColor] : 0;
}

bool holdTableColumns(HGLOBAL* props, int columns) {
  if (*props == 0) return false;
  // One entry more than the columns, for entry 0.
  DWORD needed = static_cast<DWORD>(table::kColumnArray + (columns + 1) * table::kColumnSize);
  DWORD size = GlobalSize(*props);
  if (size >= needed) return true;
  // Rounds the shortfall up to whole kGrowth steps: one missing byte adds a full step.
  DWORD grown = size + (needed - size + table::kGrowth - 1) / table::kGrowth * table::kGrowth;
  HGLOBAL moved = GlobalReAlloc(*props, grown, GMEM_MOVEABLE | GMEM_ZEROINIT);
  // The old block and handle stay valid after a failed reallocation, so *props is left alone.
  if (moved == 0) return false;
  *props = moved;
  return true;
}

bool growTableColumns(HGLOBAL* props, int columns) {
  if (!holdTableColumns(props, columns)) return false;
  TablePropsView view(*props);
  if (!view.valid()) return false;
  int old = view.columns();
  if (old >= columns) return true;
  int width = view.get(table::kDefaultWidth);
  // With 3 columns held and 5 wanted, entries 4 and 5 are set up.
  for (int n = std::max(old, 0) + 1; n <= columns; ++n) {
    uint8_t* c = view.column(n);
    // Spare room may hold bytes of an earlier column, so the entry is cleared before its width and
    // title are written.
    std::memset(c, 0, table::kColumnSize);
    putU16(c, table::kColumnWidth, static_cast<WORD>(width));
    writeTableColumnTitle(c, n);
  }
  // The count is raised last, once the new entries are filled in.
  view.set(table::kColumns, columns);
  return true;
}

int TABLEOBJECTINDEX(HWND tableWindow) {
  if (tableWindow == 0) return -1;
  HGLOBAL record = formOfWindow(GetParent(tableWindow));
  if (record == 0) return -1;
  return OBJECTINDEXFROMID(record, static_cast<WORD>(GetDlgCtrlID(tableWindow)));
}

bool readTableSlot(HGLOBAL record, int index, TableSlot* slot) {
  FormView form(record);
  if (!form.valid() || !form.inUse(index) || form.object(index).kind() != kKindTable) return false;
  ObjectSlot object = form.object(index);
  slot->props = object.props();
  slot->text = object.data();
  // A table object keeps its line index handle in the palette field.
  slot->index = object.palette();
  slot->window = object.window();
  return true;
}

void writeTableSlot(HGLOBAL record, int index, const TableSlot& slot) {
  FormView form(record);
  if (!form.valid() || !form.inUse(index)) return;
  ObjectSlot object = form.object(index);
  object.setU16(slot::kProps, slot.props);
  object.setU16(slot::kData, slot.text);
  object.setU16(slot::kPalette, slot.index);
  // Replaces just the format bits; the other flags in the word survive.
  if (slot.text != 0) object.setU16(slot::kDataFormat, static_cast<WORD>((object.dataFormat() & ~kDataFormatMask) | kDataText));
}

}  // namespace plt

using namespace plt;

void TABLESETSCROLLRANGES(HWND tableWindow, BOOL redraw) {
  int index = TABLEOBJECTINDEX(tableWindow);
  TableSlot slot;
  if (!readTableSlot(formOfWindow(GetParent(tableWindow)), index, &slot)) return;
  TablePropsView view(slot.props);
  if (!view.valid()) return;
  int columns = view.columns(), rows = view.rows();
  bool horizontal = view.freeColumns() && columns > 0;
  bool vertical = view.freeRows() && rows > 0;
  // An empty range of 0 to 0 hides the bar. The range goes first, without redrawing, because
  // SetScrollPos limits the position to it.
  SetScrollRange(tableWindow, SB_HORZ, horizontal ? 1 : 0, horizontal ? columns : 0, FALSE);
  if (horizontal) SetScrollPos(tableWindow, SB_HORZ, view.firstColumn(), redraw);
  SetScrollRange(tableWindow, SB_VERT, vertical ? 1 : 0, vertical ? rows : 0, FALSE);
  if (vertical) SetScrollPos(tableWindow, SB_VERT, view.firstRow(), redraw);
}

void TABLESETCOLUMNWIDTH(HWND tableWindow, int column, int width) {
  TableSlot slot;
  if (!readTableSlot(formOfWindow(GetParent(tableWindow)), TABLEOBJECTINDEX(tableWindow), &slot)) return;
  TablePropsView view(slot.props);
  if (column >= 0 && column <= view.columns()) view.setColumnWidth(column, width);
}
