// Icon tables for the tree and the list: bitmap tables (6-byte cells: first bitmap, second
// bitmap, item type) and brush tables (4-byte cells: item type, solid brush). Each table owns
// the objects in its cells.
#include <initializer_list>

#include "bmp_image.h"
#include "plcustom_internal.h"

namespace {

constexpr DWORD kBitmapCell = 6;
constexpr DWORD kBrushCell = 4;

HGLOBAL createTable(WORD cells, DWORD cellSize) {
  if (cells == 0) return 0;
  return GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(cells) * cellSize);
}

// Deletes the live GDI objects of the given kind at the offsets of every cell, then the table.
SHORT deleteTable(HGLOBAL table, DWORD cellSize, std::initializer_list<int> offsets, int objectType) {
  const DWORD size = table != 0 ? GlobalSize(table) : 0;
  if (size == 0) return 0;
  {
    platform::LockedBlock<BYTE> p(table);
    if (!p) return 0;
      for (DWORD cell = 0; cell + cellSize <= size; cell += cellSize) {
      for (int offset : offsets) {
        HGDIOBJ object = ctl::getWord(p.get(), static_cast<int>(cell) + offset);
        if (object != 0 && GetObjectType(object) == objectType) DeleteObject(object);
      }
    }
  }
  GlobalFree(table);
  return 1;
}

// Puts `object` into a cell's 16-bit field, deleting the live GDI object of that kind it replaces:
// the table owns what its cells hold.
void replaceObject(BYTE* cell, int offset, HGDIOBJ object, int objectType) {
  HGDIOBJ old = ctl::getWord(cell, offset);
  if (old != 0 && old != object && GetObjectType(old) == objectType) DeleteObject(old);
  ctl::putWord(cell, offset, object);
}

// The table of `cellSize`-byte cells locked, its cell `index` in `*cell`; an empty guard (nothing
// locked) when there is no such cell.
platform::LockedBlock<BYTE> lockCell(HGLOBAL table, WORD index, DWORD cellSize, BYTE** cell) {
  if (table == 0 || index >= GlobalSize(table) / cellSize) return {};
  platform::LockedBlock<BYTE> p(table);
  if (p) *cell = p.get() + static_cast<DWORD>(index) * cellSize;
  return p;
}

}  // namespace

PLT_API HGLOBAL PLCREATEBMPTABLE(WORD cells) { return createTable(cells, kBitmapCell); }
PLT_API HGLOBAL PLCREATEBRUSHTABLE(WORD cells) { return createTable(cells, kBrushCell); }

PLT_API SHORT PLDELETEBMPTABLE(HGLOBAL table) { return deleteTable(table, kBitmapCell, {0, 2}, OBJ_BITMAP); }
PLT_API SHORT PLDELETEBRUSHTABLE(HGLOBAL table) { return deleteTable(table, kBrushCell, {2}, OBJ_BRUSH); }

PLT_API SHORT PLSETBMPTABLECELL(HGLOBAL table, WORD index, WORD type, LPCSTR first, LPCSTR second) {
  BYTE* cell = nullptr;
  platform::LockedBlock<BYTE> locked = lockCell(table, index, kBitmapCell, &cell);
  if (!locked) return 0;
  ctl::putWord(cell, 4, type);
  SHORT result = 1;
  const LPCSTR files[] = {first, second};
  for (int i = 0; i < 2 && result == 1; ++i) {
    if (files[i] == nullptr) continue;
    HBITMAP bitmap = plcustom::bmp::LOADBMPFILE(files[i]);
    if (bitmap == 0) result = 0;
    else replaceObject(cell, 2 * i, bitmap, OBJ_BITMAP);
  }
  return result;
}

PLT_API SHORT PLSETBRUSHTABLECELL(HGLOBAL table, WORD index, WORD type, DWORD colour) {
  BYTE* cell = nullptr;
  platform::LockedBlock<BYTE> locked = lockCell(table, index, kBrushCell, &cell);
  if (!locked) return 0;
  ctl::putWord(cell, 0, type);
  HBRUSH brush = CreateSolidBrush(colour);
  replaceObject(cell, 2, brush, OBJ_BRUSH);
  return brush != 0 ? 1 : 0;
}
