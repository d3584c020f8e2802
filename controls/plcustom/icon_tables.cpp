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
  BYTE* p = static_cast<BYTE*>(GlobalLock(table));
  if (p == nullptr) return 0;
  for (DWORD cell = 0; cell + cellSize <= size; cell += cellSize) {
    for (int offset : offsets) {
      HGDIOBJ object = ctl::getWord(p, static_cast<int>(cell) + offset);
      if (object != 0 && GetObjectType(object) == objectType) DeleteObject(object);
    }
  }
  GlobalUnlock(table);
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

// The locked cell `index` of a table of `cellSize`-byte cells, or null (nothing locked).
BYTE* lockCell(HGLOBAL table, WORD index, DWORD cellSize) {
  if (table == 0 || index >= GlobalSize(table) / cellSize) return nullptr;
  BYTE* p = static_cast<BYTE*>(GlobalLock(table));
  return p != nullptr ? p + static_cast<DWORD>(index) * cellSize : nullptr;
}

}  // namespace

PLT_API HGLOBAL PLCREATEBMPTABLE(WORD cells) { return createTable(cells, kBitmapCell); }
PLT_API HGLOBAL PLCREATEBRUSHTABLE(WORD cells) { return createTable(cells, kBrushCell); }

PLT_API SHORT PLDELETEBMPTABLE(HGLOBAL table) { return deleteTable(table, kBitmapCell, {0, 2}, OBJ_BITMAP); }
PLT_API SHORT PLDELETEBRUSHTABLE(HGLOBAL table) { return deleteTable(table, kBrushCell, {2}, OBJ_BRUSH); }

PLT_API SHORT PLSETBMPTABLECELL(HGLOBAL table, WORD index, WORD type, LPCSTR first, LPCSTR second) {
  BYTE* cell = lockCell(table, index, kBitmapCell);
  if (cell == nullptr) return 0;
  ctl::putWord(cell, 4, type);
  SHORT result = 1;
  const LPCSTR files[] = {first, second};
  for (int i = 0; i < 2 && result == 1; ++i) {
    if (files[i] == nullptr) continue;
    HBITMAP bitmap = plcustom::bmp::LOADBMPFILE(files[i]);
    if (bitmap == 0) result = 0;
    else replaceObject(cell, 2 * i, bitmap, OBJ_BITMAP);
  }
  GlobalUnlock(table);
  return result;
}

PLT_API SHORT PLSETBRUSHTABLECELL(HGLOBAL table, WORD index, WORD type, DWORD colour) {
  BYTE* cell = lockCell(table, index, kBrushCell);
  if (cell == nullptr) return 0;
  ctl::putWord(cell, 0, type);
  HBRUSH brush = CreateSolidBrush(colour);
  replaceObject(cell, 2, brush, OBJ_BRUSH);
  GlobalUnlock(table);
  return brush != 0 ? 1 : 0;
}
