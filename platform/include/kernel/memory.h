// Global and local memory of the Windows-like layer.
//
// A global block's handle is its selector: a 16-bit value issued from the layer's selector table.
// A block over 64 KB takes consecutive selectors, one per 64 KB, stepping by __AHINCR (8, as on
// Windows 3.x), so the far address MAKELONG(offset, selector) of byte n of a block is
// MAKELONG(n % 65536, handle + (n / 65536) * __AHINCR). FarToPointer and PointerToFar translate
// between such far addresses and host pointers for the blocks the layer knows.
//
// Blocks never move behind a caller's back: the host pointer that GlobalLock answers stays valid
// until the block is freed, discarded or reallocated to a new size. GlobalSize answers exactly the
// size asked for. Freed selectors are not reused at once (the table hands out the next free one
// after the last issued), so a stale handle is refused rather than finding a newer block.
//
// Each block belongs to the task that allocated it (GetCurrentTask). When a task ends (PltEndTask),
// its blocks are freed unless they were allocated with GMEM_SHARE / GMEM_DDESHARE, as on Windows.
//
// The functions are safe to call from any thread; the layer serialises them.
#pragma once
#include "../wintypes.h"

#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_NOCOMPACT 0x0010
#define GMEM_NODISCARD 0x0020
#define GMEM_ZEROINIT 0x0040
#define GMEM_MODIFY 0x0080
#define GMEM_DISCARDABLE 0x0100
#define GMEM_NOT_BANKED 0x1000
#define GMEM_LOWER GMEM_NOT_BANKED
#define GMEM_SHARE 0x2000
#define GMEM_DDESHARE 0x2000
#define GMEM_NOTIFY 0x4000
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)

// GlobalFlags results: the lock count in the low byte, these bits above it.
#define GMEM_DISCARDED 0x4000
#define GMEM_LOCKCOUNT 0x00FF

// Selector step between the 64 KB pieces of a block over 64 KB, and its shift (8 == 1 << 3).
// On Windows the value is the address of the symbol; here it is the value of the variable.
PLT_API const WORD __AHINCR;
PLT_API const WORD __AHSHIFT;

// Allocates `bytes` (may exceed 64 KB; 0 makes a discarded block when GMEM_MOVEABLE is given, as
// Windows does) with GMEM_ flags. Returns the new handle, or 0 when memory or selectors run out or
// the size is over 16 MB. The block belongs to the current task. The caller frees it with
// GlobalFree (or whoever it hands the handle to, as that interface says).
PLT_API HGLOBAL GlobalAlloc(UINT flags, DWORD bytes);

// Changes the size or the flags of a block. With GMEM_MODIFY only GMEM_DISCARDABLE (and
// GMEM_MOVEABLE) change and `bytes` is ignored. With `bytes` 0 and GMEM_MOVEABLE an unlocked
// moveable block is discarded (its contents dropped, handle kept). Growing keeps the contents and,
// with GMEM_ZEROINIT, zeroes the added bytes. A block that is locked or fixed can only be given a
// new host address (which growing needs) when `flags` has GMEM_MOVEABLE; otherwise growing fails.
// A discarded block is brought back with a new size. Returns the block's handle, or 0 on failure
// with the block unchanged. The handle stays the same except when the block grows into another
// 64 KB piece and the selector after its own is taken: then, if the block may move, it takes a
// new run of selectors and the new handle is returned (the old one is gone): always use the result.
PLT_API HGLOBAL GlobalReAlloc(HGLOBAL mem, DWORD bytes, UINT flags);

// Discards a block: GlobalReAlloc(mem, 0, GMEM_MOVEABLE).
#define GlobalDiscard(h) GlobalReAlloc((h), 0L, GMEM_MOVEABLE)

// Answers the host address of the block's first byte and counts one more lock (up to 255 for a
// moveable block; fixed blocks keep no count, as on Windows). Returns NULL for an unknown handle,
// a discarded block, or a block of size 0.
PLT_API LPVOID GlobalLock(HGLOBAL mem);

// Counts one lock less. Returns TRUE while the block stays locked, FALSE once its count is 0 (or
// for a fixed block, or an unknown handle).
PLT_API BOOL GlobalUnlock(HGLOBAL mem);

// Size of the block in bytes; 0 for an unknown handle or a discarded block.
PLT_API DWORD GlobalSize(HGLOBAL mem);

// Frees the block, locked or not. Returns 0 on success, `mem` itself for an unknown handle.
PLT_API HGLOBAL GlobalFree(HGLOBAL mem);

// Finds the block of a selector (any of the selectors of a block over 64 KB): returns
// MAKELONG(handle, selector of its first piece), or 0 when the selector belongs to no block.
PLT_API DWORD GlobalHandle(UINT selector);

// Lock count in the low byte, GMEM_DISCARDABLE, GMEM_DISCARDED and GMEM_SHARE above it;
// 0 for an unknown handle.
PLT_API UINT GlobalFlags(HGLOBAL mem);

// Memory never needs compacting here: both answer the free memory of the host, capped to 2 GB.
PLT_API DWORD GlobalCompact(DWORD minFree);
PLT_API DWORD GetFreeSpace(UINT flags);

// Copies `bytes` bytes (may exceed 64 KB) from `source` to `dest`; the areas must not overlap.
PLT_API void hmemcpy(LPVOID dest, LPCVOID source, LONG bytes);

// Far addresses. FarToPointer answers the host address of the byte at MAKELONG(offset, selector),
// or NULL when no live block holds that byte (unknown selector, discarded block, offset at or past
// the block's end). FarBytesAvailable answers how many bytes from that address to the end of its
// block (0 when FarToPointer would answer NULL): check it before reading or writing a range.
// PointerToFar is the reverse for a host address inside a live block, 0 for any other address.
PLT_API LPVOID FarToPointer(DWORD farAddress);
PLT_API DWORD FarBytesAvailable(DWORD farAddress);
PLT_API DWORD PointerToFar(LPCVOID pointer);

// Live-block report for tests (the layer's own addition). GlobalLiveBlocks answers how many
// global blocks are live, those of `task` only unless `task` is 0, and fills up to `max` entries
// of `blocks` (which may be NULL when `max` is 0) in handle order.
struct GLOBALBLOCKINFO {
  HGLOBAL handle;
  DWORD size;      // 0 when discarded
  UINT flags;      // the GMEM_ flags it was allocated with (as changed by GMEM_MODIFY)
  UINT lockCount;
  HTASK owner;
};
PLT_API UINT GlobalLiveBlocks(HTASK task, GLOBALBLOCKINFO* blocks, UINT max);

// Local memory: one heap per process, handles from a table of their own, the same rules as the
// global blocks (LMEM_ flags have the GMEM_ values; LocalLock answers a host pointer).
#define LMEM_FIXED 0x0000
#define LMEM_MOVEABLE 0x0002
#define LMEM_NOCOMPACT 0x0010
#define LMEM_NODISCARD 0x0020
#define LMEM_ZEROINIT 0x0040
#define LMEM_MODIFY 0x0080
#define LMEM_DISCARDABLE 0x0F00
#define LMEM_DISCARDED 0x4000
#define LMEM_LOCKCOUNT 0x00FF
#define LHND (LMEM_MOVEABLE | LMEM_ZEROINIT)
#define LPTR (LMEM_FIXED | LMEM_ZEROINIT)
#define NONZEROLHND LMEM_MOVEABLE
#define NONZEROLPTR LMEM_FIXED

// As their Global counterparts; sizes are at most 65535 bytes, as a local heap's were. They work
// in the current local heap: the process's own, or the heap of a segment chosen with PltSetLocalHeap.
PLT_API HLOCAL LocalAlloc(UINT flags, UINT bytes);
PLT_API HLOCAL LocalReAlloc(HLOCAL mem, UINT bytes, UINT flags);
PLT_API LPVOID LocalLock(HLOCAL mem);
PLT_API BOOL LocalUnlock(HLOCAL mem);
PLT_API UINT LocalSize(HLOCAL mem);
PLT_API UINT LocalFlags(HLOCAL mem);
PLT_API HLOCAL LocalFree(HLOCAL mem);
// Number of live blocks of the current local heap (for tests).
PLT_API UINT LocalLiveBlocks();

// Local heaps inside global segments, as Windows libraries kept them in their data segments.
// LocalInit makes bytes start..end (inclusive) of the global block `segment` a local heap (start 0:
// from byte 16; end 0: to the end of the block's first 64 KB). Its blocks are ranges of the
// segment's own bytes: LocalLock answers a host pointer into the segment, whose far address
// (PointerToFar) has the segment as selector and the block's offset. Blocks move only when they
// grow (by the GlobalReAlloc rules); the heap does not grow with its segment. A new LocalInit of
// the same segment starts an empty heap; freeing the segment drops its heap.
// Returns FALSE for an unknown or discarded block, or a range outside it.
PLT_API BOOL LocalInit(UINT segment, UINT start, UINT end);
// There is no DS register here: this makes the heap of `segment` (0: the process's own heap) the
// one LocalAlloc and its family work in, and answers the previous choice. A segment without a
// heap leaves the choice unchanged. Callers restore the previous heap when done.
PLT_API UINT PltSetLocalHeap(UINT segment);
