// The compiled script library (.PLX): its header forms and tables, and the loader that turns a
// library into five global blocks.
//
// Current header (96 bytes, little-endian): 0xFFFE, 0xFFFF, then at 8 the i16 version and from 16
// the u32 size and offset of blocks A, B (size only), C, D and E. Legacy headers have no magic:
// seven u32 values, the first the end of the data image (16-byte header) or 0xFFFFFFFF (28-byte
// header, whose value at 16 is the end of the image and at 20 the size of the variable area).
//
// Blocks: A the data image (constants and initial values; in legacy libraries the variables too),
// B the variables (zero at load, current format only), C the code (4-byte instructions), D the
// procedure table (26-byte entries), E the declaration table (180-byte entries). Each block is
// allocated movable, shareable and zero-filled, one byte larger than its size, and is smaller than
// 64 KB: a library naming a larger block is refused.
#pragma once

#include <cstdint>

#include "wintypes.h"

namespace plt::script {

namespace plx {
constexpr size_t kHeaderSize = 96;
constexpr WORD kMagicLow = 0xFFFE;
constexpr WORD kMagicHigh = 0xFFFF;
constexpr size_t kVersion = 8;  // i16
constexpr size_t kSizeA = 16;
constexpr size_t kOffsetA = 20;
constexpr size_t kSizeB = 24;
constexpr size_t kSizeC = 32;
constexpr size_t kOffsetC = 36;
constexpr size_t kSizeD = 40;
constexpr size_t kOffsetD = 44;
constexpr size_t kSizeE = 48;
constexpr size_t kOffsetE = 52;
constexpr size_t kLegacyShortHeader = 16;
constexpr size_t kLegacyLongHeader = 28;
// Versions whose magnitude is at most this store declarations in the older layout.
constexpr int kLastOldDeclarationVersion = 110;
// Largest block a library may name (it is read with a 16-bit count, plus one byte of room).
constexpr DWORD kMaxBlockSize = 0xFFFE;

// ProcedureEntry, 26 bytes.
constexpr size_t kProcedureSize = 26;
constexpr size_t kProcedureName = 0;
constexpr size_t kProcedureNameWidth = 22;
constexpr size_t kProcedureStart = 22;   // u16 first instruction index (1 or more)
constexpr size_t kProcedureParams = 24;  // u16 parameter count

// DeclarationEntry, 180 bytes.
constexpr size_t kDeclarationSize = 180;
constexpr size_t kDeclarationText = 0;
constexpr size_t kDeclarationTextWidth = 128;
constexpr size_t kDeclarationResult = 128;  // u16: 0 none, 1 long, 2 string, 3 double, 10 short
constexpr size_t kDeclarationCount = 130;   // u8 (u16 in the older layout)
constexpr size_t kDeclarationCCall = 131;   // u8: 1 C calling convention
constexpr size_t kDeclarationItems = 132;   // 3-byte items (4-byte in the older layout)
constexpr size_t kDeclarationItemSize = 3;
constexpr size_t kOldDeclarationItemSize = 4;
constexpr size_t kMaxDeclarationParams = 16;
// An entry of the older layout has room for this many 4-byte items; more are never read.
constexpr size_t kOldDeclarationItemsInEntry = (kDeclarationSize - kDeclarationItems) / kOldDeclarationItemSize;
}  // namespace plx

// The blocks of one loaded library. A zero C means "not loaded".
struct PlxBlocks {
  HGLOBAL a = 0, b = 0, c = 0, d = 0, e = 0;
  WORD baseAdjustment = 0;
};

// Frees the blocks (zero handles are skipped) and sets every handle to 0.
void freePlxBlocks(PlxBlocks* blocks);

// Converts `count` declaration entries of the older layout (4-byte items, u16 count) in `source`
// into the current layout in `target` (both count * 180 bytes). Only the items an entry has room
// for are read; the count is kept to them.
void convertPlxDeclarations(const uint8_t* source, uint8_t* target, size_t count);

// Loads a library image in memory into `blocks`, as LOADPLXFILE does; `convertDeclarations` false
// copies block E as stored (the path of a form's compiled-checks block).
BOOL loadPlxFromMemory(const uint8_t* bytes, DWORD size, PlxBlocks* blocks, bool convertDeclarations);

}  // namespace plt::script

// Loads the library `name` (its entry in the open runtime pack, else the disk file) into `blocks`. 1 on success; 0 when the file is
// missing, the header is not a library's, a block is over 64 KB or memory is short, with every
// handle of `blocks` 0. Blocks are read as far as the file goes. Shows nothing.
BOOL LOADPLXFILE(LPCSTR name, plt::script::PlxBlocks* blocks);
// The same from the form's compiled-checks block (FormHeader), copied as stored; 0 when the form
// has no such block.
BOOL LOADPLXFROMFORM(HWND formWindow, plt::script::PlxBlocks* blocks);
// Beeps and shows the warning "PLX Version, Format or Build Error!" owned by `window`.
void SHOWPLXFORMATERROR(HWND window);
