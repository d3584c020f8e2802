// PLTDLL memory: global blocks, segment local heaps and byte copies.
#include "pltdll/mem.h"

#include <cstring>

#include "base/strings.h"
#include "kernel.h"
#include "kernel/locked_block.h"

namespace {

// Runs `call` with the local heap of `segment` current and makes the previous heap current again
// after it. PltSetLocalHeap leaves the choice unchanged for a segment without a heap: then `call`
// does not run (it must never act on the library's own heap) and `failure` is the answer.
template <typename Call, typename Result>
Result inSegmentHeap(UINT segment, Result failure, Call call) {
  // Segment 0 is refused before the current heap is touched.
  if (segment == 0) return failure;
  UINT previous = PltSetLocalHeap(segment);
  // PltSetLocalHeap returns the heap that was current before the call, so the second call shows
  // whether the first took effect. With heap 5 current and segment 7 wanted, it returns 7 on
  // success and 5 if 7 has no heap; in that case nothing needs restoring.
  if (PltSetLocalHeap(segment) != segment) return failure;
  Result result = call();
  PltSetLocalHeap(previous);
  return result;
}

}  // namespace

// Allocates when handle is 0 and resizes otherwise. On a failed resize the result is 0 and the old
// block still belongs to the caller.
PLT_API HGLOBAL KXMEMALLOC(HGLOBAL handle, DWORD size, UINT flags) {
  // The old size has to be read before the resize, as it marks where the new bytes start.
  DWORD oldSize = handle == 0 ? 0 : GlobalSize(handle);
  HGLOBAL result = handle == 0 ? GlobalAlloc(flags, size)
                               : GlobalReAlloc(handle, size, flags | GMEM_MOVEABLE);
  if (result == 0 || size <= oldSize) return result;
  // Only the added part is cleared: growing from 40 to 100 bytes zeroes bytes 40 to 99, and a new
  // block is zeroed whole.
  if (platform::LockedBlock<uint8_t> bytes(result); bytes) std::memset(bytes.get() + oldSize, 0, size - oldSize);
  return result;
}

PLT_API BOOL KXMEMFREE(HGLOBAL handle) {
  if (handle == 0) return 1;
  // GlobalFree returns 0 on success, so the answer is inverted. A null handle counts as freed.
  return GlobalFree(handle) == 0 ? 1 : 0;
}

// The lock calls below are the library's own lock API: the lock each takes is its caller's, kept
// across calls until the matching unlock, so they stay plain GlobalLock/LocalLock calls.
PLT_API BOOL KXMEMFREELOCK(HGLOBAL handle) {
  if (handle == 0) return 1;
  // This gives back one lock, the one the caller still holds.
  GlobalUnlock(handle);
  return KXMEMFREE(handle);
}

PLT_API BOOL KXMEMFREEWIRE(HGLOBAL handle) {
  if (handle == 0) return 1;
  KXMEMUNWIRE(handle);
  return KXMEMFREE(handle);
}

PLT_API LPVOID KXMEMLOCK(HGLOBAL handle) { return handle == 0 ? nullptr : GlobalLock(handle); }
PLT_API BOOL KXMEMUNLOCK(HGLOBAL handle) { return handle == 0 ? 1 : GlobalUnlock(handle); }
// Wiring is plain locking here, so each wire needs one matching unwire or unlock.
PLT_API LPVOID KXMEMWIRE(HGLOBAL handle) { return KXMEMLOCK(handle); }
PLT_API BOOL KXMEMUNWIRE(HGLOBAL handle) { return KXMEMUNLOCK(handle); }

// The handle is valid only in this segment's heap; later calls on it must name the same segment.
PLT_API HLOCAL SEGLOCALALLOC(UINT segment, UINT flags, UINT size) {
  return inSegmentHeap(segment, HLOCAL{0}, [&] { return LocalAlloc(flags, size); });
}

PLT_API HLOCAL SEGLOCALREALLOC(UINT segment, HLOCAL block, UINT size, UINT flags) {
  return inSegmentHeap(segment, HLOCAL{0}, [&] { return LocalReAlloc(block, size, flags); });
}

PLT_API HLOCAL SEGLOCALDISCARD(UINT segment, HLOCAL block) {
  // Resizing to 0 bytes with LMEM_MOVEABLE is the Windows way to discard a local block while its
  // handle stays valid.
  return SEGLOCALREALLOC(segment, block, 0, LMEM_MOVEABLE);
}

PLT_API UINT SEGLOCALCOMPACT(UINT segment, UINT wanted) {
  return inSegmentHeap(segment, UINT{0}, [&]() -> UINT {
    // Tests for room by allocating and freeing a trial block. The answer is either wanted or 0,
    // never the size of a larger free area.
    HLOCAL probe = LocalAlloc(LMEM_MOVEABLE, wanted);
    if (probe == 0) return 0;
    LocalFree(probe);
    return wanted;
  });
}

PLT_API UINT SEGLOCALFLAGS(UINT segment, HLOCAL block) {
  // 0 stands for a failed heap switch, but it is also what a block without flags or locks reports.
  return inSegmentHeap(segment, UINT{0}, [&] { return LocalFlags(block); });
}

PLT_API UINT SEGLOCALSIZE(UINT segment, HLOCAL block) {
  return inSegmentHeap(segment, UINT{0}, [&] { return LocalSize(block); });
}

PLT_API UINT SEGLOCALLOCK(UINT segment, HLOCAL block) {
  return inSegmentHeap(segment, UINT{0}, [&]() -> UINT {
    LPVOID pointer = LocalLock(block);
    // Only the offset within the segment is returned; the caller combines it with the segment. The
    // lock stays until SEGLOCALUNLOCK.
    return pointer == nullptr ? 0 : LOWORD(PointerToFar(pointer));
  });
}

PLT_API BOOL SEGLOCALUNLOCK(UINT segment, HLOCAL block) {
  return inSegmentHeap(segment, BOOL{0}, [&] { return LocalUnlock(block); });
}

PLT_API HLOCAL SEGLOCALFREE(UINT segment, HLOCAL block) {
  // LocalFree returns the handle on failure and 0 on success, so block is the failure answer here.
  return inSegmentHeap(segment, block, [&] { return LocalFree(block); });
}

// Locks with heap 0 selected and returns the whole pointer, where SEGLOCALLOCK returns an offset.
PLT_API LPVOID LOCALLOCKFAR(HLOCAL block) {
  UINT previous = PltSetLocalHeap(0);
  LPVOID pointer = LocalLock(block);
  PltSetLocalHeap(previous);
  return pointer;
}

namespace {

// Returns the difference of the first unequal bytes, taken as unsigned: 0x80 against 0x7F gives 1.
// The cast back to uint8_t keeps this true after folding, where char may be signed.
SHORT compareBytes(LPCVOID a, LPCVOID b, UINT n, bool foldCase) {
  const auto* pa = static_cast<const uint8_t*>(a);
  const auto* pb = static_cast<const uint8_t*>(b);
  for (UINT i = 0; i < n; ++i) {
    int ca = foldCase ? static_cast<uint8_t>(pltdll::upperAscii(static_cast<char>(pa[i]))) : pa[i];
    int cb = foldCase ? static_cast<uint8_t>(pltdll::upperAscii(static_cast<char>(pb[i]))) : pb[i];
    if (ca != cb) return static_cast<SHORT>(ca - cb);
  }
  return 0;
}

}  // namespace

PLT_API LPVOID MEMCPY(LPVOID dest, LPCVOID source, UINT n) {
  auto* d = static_cast<uint8_t*>(dest);
  const auto* s = static_cast<const uint8_t*>(source);
  // Copies strictly upwards. With overlapping blocks and dest one byte above source, the first
  // byte is repeated throughout; MEMMOVE keeps the content intact.
  for (UINT i = 0; i < n; ++i) d[i] = s[i];
  return dest;
}

PLT_API LPVOID MEMMOVE(LPVOID dest, LPCVOID source, UINT n) {
  // The standard function requires valid pointers even for zero bytes, so the check permits null
  // ones when n is 0.
  if (n > 0) std::memmove(dest, source, n);
  return dest;
}

PLT_API LPVOID MEMSET(LPVOID dest, SHORT byte, UINT n) {
  if (n > 0) std::memset(dest, byte & 0xFF, n);
  return dest;
}

PLT_API SHORT MEMCMP(LPCVOID a, LPCVOID b, UINT n) { return compareBytes(a, b, n, false); }
PLT_API SHORT MEMICMP(LPCVOID a, LPCVOID b, UINT n) { return compareBytes(a, b, n, true); }

PLT_API LPVOID MEMCHR(LPCVOID block, SHORT byte, UINT n) {
  return n == 0 ? nullptr : const_cast<void*>(std::memchr(block, byte & 0xFF, n));
}

// Copies up to and including the first matching byte. Unlike the C function memccpy it returns
// dest, so the caller cannot tell whether the byte was found.
PLT_API LPVOID MEMCCPY(LPVOID dest, LPCVOID source, SHORT byte, UINT n) {
  auto* d = static_cast<uint8_t*>(dest);
  const auto* s = static_cast<const uint8_t*>(source);
  for (UINT i = 0; i < n; ++i) {
    d[i] = s[i];
    if (s[i] == static_cast<uint8_t>(byte)) break;
  }
  return dest;
}

PLT_API SHORT MEMHUGECMP(LPCVOID a, LPCVOID b, UINT n) { return MEMCMP(a, b, n); }
PLT_API LPVOID MEMHUGECPY(LPVOID dest, LPCVOID source, UINT n) { return MEMCPY(dest, source, n); }
PLT_API LPVOID MEMHUGESET(LPVOID dest, SHORT byte, UINT n) { return MEMSET(dest, byte, n); }
PLT_API LPVOID MEMHUGECCPY(LPVOID dest, LPCVOID source, SHORT byte, UINT n) {
  return MEMCCPY(dest, source, byte, n);
}
PLT_API LPVOID MEMHUGECHR(LPCVOID block, SHORT byte, UINT n) { return MEMCHR(block, byte, n); }
