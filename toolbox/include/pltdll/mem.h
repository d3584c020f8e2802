// PLTDLL memory: the KXMEM family over global blocks, local heaps inside global segments, and
// byte copies. Handle 0 is accepted by every KXMEM call; growing a block clears its new bytes.
// Pointers are host pointers; the "huge" forms act exactly as the near forms, since a host block
// is contiguous across its 64 KB pieces.
#pragma once

#include "wintypes.h"

// The flags the library's shared records use: moveable, zero-filled, shareable.
constexpr UINT kSharedBlockFlags = 0x2042;

// handle 0: a new block; otherwise the block reallocated to `size`. Every byte from the old size
// (0 for a new block) to the new one is zero, whatever the flags. The (possibly new) handle, or 0
// with the old block unchanged. The caller frees it with KXMEMFREE.
PLT_API HGLOBAL KXMEMALLOC(HGLOBAL handle, DWORD size, UINT flags);
// 1 for handle 0 or when the block was freed (locked or not: protected mode), else 0.
PLT_API BOOL KXMEMFREE(HGLOBAL handle);
// Unlocks once, then frees as KXMEMFREE.
PLT_API BOOL KXMEMFREELOCK(HGLOBAL handle);
// Unwires, then frees as KXMEMFREE.
PLT_API BOOL KXMEMFREEWIRE(HGLOBAL handle);
// The locked block, null for handle 0 or failure.
PLT_API LPVOID KXMEMLOCK(HGLOBAL handle);
// GlobalUnlock's result; 1 for handle 0.
PLT_API BOOL KXMEMUNLOCK(HGLOBAL handle);
// Wiring is locking here (blocks never move behind a caller's back).
PLT_API LPVOID KXMEMWIRE(HGLOBAL handle);
PLT_API BOOL KXMEMUNWIRE(HGLOBAL handle);

// Local heaps inside the global segment `segment` (prepared with LocalInit by its owner). Each call
// leaves the library's own heap current again, also when it fails.
PLT_API HLOCAL SEGLOCALALLOC(UINT segment, UINT flags, UINT size);
PLT_API HLOCAL SEGLOCALREALLOC(UINT segment, HLOCAL block, UINT size, UINT flags);
PLT_API HLOCAL SEGLOCALDISCARD(UINT segment, HLOCAL block);
// Blocks never need compacting here: the size of the segment's heap range that is free is not
// tracked, so the answer is the wanted size when an allocation of it succeeds, else 0.
PLT_API UINT SEGLOCALCOMPACT(UINT segment, UINT wanted);
PLT_API UINT SEGLOCALFLAGS(UINT segment, HLOCAL block);
PLT_API UINT SEGLOCALSIZE(UINT segment, HLOCAL block);
// The block's offset within the segment, 0 on failure.
PLT_API UINT SEGLOCALLOCK(UINT segment, HLOCAL block);
PLT_API BOOL SEGLOCALUNLOCK(UINT segment, HLOCAL block);
PLT_API HLOCAL SEGLOCALFREE(UINT segment, HLOCAL block);
// Locks a block of the library's own local heap; null on failure.
PLT_API LPVOID LOCALLOCKFAR(HLOCAL block);

// Byte copies; results are the destination unless said otherwise.
PLT_API LPVOID MEMCPY(LPVOID dest, LPCVOID source, UINT n);
// Safe for overlapping blocks.
PLT_API LPVOID MEMMOVE(LPVOID dest, LPCVOID source, UINT n);
PLT_API LPVOID MEMSET(LPVOID dest, SHORT byte, UINT n);
// Difference of the first differing bytes (unsigned), 0 for n 0; MEMICMP folds ASCII case.
PLT_API SHORT MEMCMP(LPCVOID a, LPCVOID b, UINT n);
PLT_API SHORT MEMICMP(LPCVOID a, LPCVOID b, UINT n);
// The first byte equal to `byte` within n bytes, or null.
PLT_API LPVOID MEMCHR(LPCVOID block, SHORT byte, UINT n);
// Copies until a byte equal to `byte` was copied or n bytes were.
PLT_API LPVOID MEMCCPY(LPVOID dest, LPCVOID source, SHORT byte, UINT n);
PLT_API SHORT MEMHUGECMP(LPCVOID a, LPCVOID b, UINT n);
PLT_API LPVOID MEMHUGECPY(LPVOID dest, LPCVOID source, UINT n);
PLT_API LPVOID MEMHUGESET(LPVOID dest, SHORT byte, UINT n);
PLT_API LPVOID MEMHUGECCPY(LPVOID dest, LPCVOID source, SHORT byte, UINT n);
PLT_API LPVOID MEMHUGECHR(LPCVOID block, SHORT byte, UINT n);
