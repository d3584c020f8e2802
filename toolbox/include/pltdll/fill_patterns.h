// Fill patterns: pattern set files (screen colour patterns, monochrome plot patterns and plotter
// hatch pairs), the brushes made from them and the shapes filled with those brushes.
//
// A pattern set file is a 28-byte header (little-endian words: format mark 0x0300, the byte sizes
// of block 0 (screen patterns, 32 bytes each), block 1 (plot patterns, 32 bytes each) and block 2
// (hatch pairs, 5 bytes each), the colour table size, the pattern count, 16 kept bytes), then the
// colour table (16 entries of red, green, blue, 0) and the three blocks.
#pragma once

#include "gdi.h"
#include "wintypes.h"

// Pattern types.
constexpr SHORT kPatternScreen = 0;
constexpr SHORT kPatternPlot = 1;
constexpr SHORT kPatternHatch = 2;

// The set handle of a loaded set (blocks discardable, read back when needed), or 0.
PLT_API HGLOBAL PATTERNLOAD(LPCSTR fileName);
// The set handle of an editable set of `count` patterns (0 keeps the file's; a missing file gives
// 256), or 0.
PLT_API HGLOBAL PATTERNEDIT(LPCSTR fileName, SHORT count);
// Writes the set back to its file: 0 on success, -1 when closing failed, 0 when it cannot create it.
PLT_API SHORT PATTERNSAVE(HGLOBAL set);
// Frees the blocks and the record; 1.
PLT_API SHORT PATTERNFREE(HGLOBAL set);
// The number of patterns; 0 for an invalid set.
PLT_API SHORT PATTERNGETITEMCOUNT(HGLOBAL set);
// 32 for types 0 and 1, 5 for type 2, else 0.
PLT_API SHORT PATTERNGETSTRUCTSIZE(SHORT type);
// The pattern record of a type and index (its block stays locked until PATTERNUNLOCK), or null.
PLT_API LPVOID PATTERNLOCK(HGLOBAL set, SHORT type, SHORT index);
// Unlocks a type's block; 1, or 0 when the set cannot be locked.
PLT_API SHORT PATTERNUNLOCK(HGLOBAL set, SHORT type);
// The plot colour or hatch style of an index 0 to 5, else -1.
PLT_API LONG PATTERNGETPLOTCOLOR(SHORT index);
PLT_API LONG PATTERNGETPLOTPATTERN(SHORT index);
// The screen colour of an index 0 to 15, else -1.
PLT_API LONG PATTERNGETSCREENCOLOR(SHORT index);
// Makes the brushes of a pattern into brushes[0..1]; the number made (0, 1 or 2). An index at or
// beyond the count uses pattern 0.
PLT_API SHORT PATTERNCREATEBRUSH(HGLOBAL set, HDC hdc, SHORT type, SHORT index, HBRUSH* brushes);
PLT_API SHORT _PATTERNCREATEBRUSH(HDC hdc, SHORT type, LPCVOID record, HBRUSH* brushes);

// Shapes filled with a pattern, drawn once per brush with the DC's pen; the number of brushes.
PLT_API SHORT PATTERNRECT(HGLOBAL set, WORD reserved, HDC hdc, SHORT type, SHORT index, const RECT* rect);
PLT_API SHORT PATTERNPIE(HGLOBAL set, WORD reserved, HDC hdc, SHORT type, SHORT index, const RECT* rect, SHORT x1,
                         SHORT y1, SHORT x2, SHORT y2);
PLT_API SHORT PATTERNPOLY(HGLOBAL set, WORD reserved, HDC hdc, SHORT type, SHORT index, const POINT* points,
                          SHORT count);
PLT_API SHORT PATTERNRGN(HGLOBAL set, WORD reserved, HDC hdc, SHORT type, SHORT index, HRGN region);
PLT_API SHORT _PATTERNRECT(WORD reserved, HDC hdc, SHORT type, LPCVOID record, const RECT* rect);
PLT_API SHORT _PATTERNPIE(WORD reserved, HDC hdc, SHORT type, LPCVOID record, const RECT* rect, SHORT x1, SHORT y1,
                          SHORT x2, SHORT y2);
PLT_API SHORT _PATTERNPOLY(WORD reserved, HDC hdc, SHORT type, LPCVOID record, const POINT* points, SHORT count);
PLT_API SHORT _PATTERNRGN(WORD reserved, HDC hdc, SHORT type, LPCVOID record, HRGN region);
