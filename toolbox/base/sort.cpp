// PLTDLL sorts and searches.
#include "pltdll/sort.h"

#include <cstring>

#include "kernel.h"
#include "pltdll/mem.h"

namespace {

// Ranges of at most this many index steps (27 elements) are left to the final pass.
constexpr long kShortRange = 26;
// Room for ranges put off by quickSort. It puts off the larger part and goes on with the smaller,
// so each nested range is at most half as long and the depth grows with log2(count). A range that
// finds no slot is dropped, which costs time but not order, since finalPass runs over the whole
// array.
constexpr int kPendingRanges = 25;

// The array seen as elements addressed by index; compares through the caller's routine.
template <typename Compare>
struct Elements {
  uint8_t* base;
  size_t size;
  Compare compare;

  uint8_t* at(long index) const { return base + static_cast<size_t>(index) * size; }
  int order(long a, long b) const { return compare(at(a), at(b)); }
  // Exchanges byte by byte, so elements of any size need no spare buffer.
  void swap(long a, long b) const {
    if (a == b) return;
    uint8_t* pa = at(a);
    uint8_t* pb = at(b);
    for (size_t i = 0; i < size; ++i) {
      uint8_t keep = pa[i];
      pa[i] = pb[i];
      pb[i] = keep;
    }
  }
};

// Sorts the samples lo, lo + step, ... up to hi, partitions around the middle sample and
// answers the split point.
template <typename E>
long partition(const E& e, long lo, long hi) {
  // The range must span at least 4 index steps, or step would be 0 and the sampling loops would
  // not end; quickSort calls this only above kShortRange.
  long step = (hi - lo) / 4;
  for (long a = lo; a <= hi; a += step) {
    for (long b = a + step; b <= hi; b += step) {
      if (e.order(a, b) > 0) e.swap(a, b);
    }
  }
  // For lo = 0 and hi = 40 the samples are 0, 10, 20, 30 and 40, and the pivot is index 20, the
  // median of the five.
  long pivot = lo + 2 * step;
  long i = hi;
  while (i > lo && e.order(i, pivot) > 0) --i;
  long j = lo;
  while (j < i && e.order(j, pivot) < 0) ++j;
  while (j < i) {
    e.swap(i, j);
    // Both scans step before they compare; otherwise two elements equal to the pivot would be
    // swapped for ever.
    do --i; while (i > lo && e.order(i, pivot) > 0);
    do ++j; while (j < i && e.order(j, pivot) < 0);
  }
  e.swap(i, lo);
  return i;
}

// Insertion by adjacent swaps, the current element held in `cell`; stable.
template <typename E>
void finalPass(const E& e, long count, uint8_t* cell) {
  for (long k = 1; k < count; ++k) {
    // The copy is needed because the first swap overwrites slot k. Equal elements keep their order
    // here, but the whole sort is stable only up to 27 elements, where partition is not called.
    std::memcpy(cell, e.at(k), e.size);
    for (long p = k; p > 0 && e.compare(e.at(p - 1), cell) > 0; --p) e.swap(p - 1, p);
  }
}

template <typename E>
SHORT quickSort(const E& e, long count) {
  if (count < 2 || e.size == 0) return 0;
  HGLOBAL cellBlock = KXMEMALLOC(0, static_cast<DWORD>(e.size), GMEM_MOVEABLE | GMEM_ZEROINIT);
  auto* cell = static_cast<uint8_t*>(KXMEMLOCK(cellBlock));
  // The cell is obtained before any element moves, so a failed lock leaves the array in its
  // original order.
  if (cell == nullptr) {
    KXMEMFREE(cellBlock);
    return 0;
  }
  struct Range {
    long lo, hi;
  } pending[kPendingRanges];
  int depth = 0;
  long lo = 0;
  long hi = count - 1;
  while (true) {
    bool finished = hi - lo <= kShortRange;
    if (!finished) {
      long s = partition(e, lo, hi);
      if (s <= lo) {
        finished = true;
      } else if (hi - s < s - lo) {
        if (s - lo > kShortRange && depth < kPendingRanges) pending[depth++] = {lo, s - 1};
        lo = s < hi ? s + 1 : hi;
      } else {
        // The range s + 1 to hi spans hi - s - 1 steps, hence the + 1 in the limit.
        if (hi - s > kShortRange + 1 && depth < kPendingRanges) pending[depth++] = {s + 1, hi};
        hi = s > lo ? s - 1 : lo;
      }
    }
    if (finished) {
      if (depth == 0) break;
      --depth;
      lo = pending[depth].lo;
      hi = pending[depth].hi;
    }
  }
  finalPass(e, count, cell);
  KXMEMFREELOCK(cellBlock);
  return 0;
}

// Sifts element `parent` (1-based) down in a heap of `count` elements.
template <typename E>
void siftDown(const E& e, long parent, long count) {
  while (2 * parent <= count) {
    long child = 2 * parent;
    // Positions are 1-based but order takes 0-based indexes, so this compares the right child
    // (index child) with the left one (index child - 1).
    if (child < count && e.order(child, child - 1) > 0) ++child;
    if (e.order(parent - 1, child - 1) >= 0) return;
    e.swap(parent - 1, child - 1);
    parent = child;
  }
}

// The array must be ascending under the same routine, which gets the key first. Among equal
// elements whichever is probed first is returned. With 6 elements the probe is index 2, leaving 2
// on the left or 3 on the right.
LPVOID binarySearch(LPCVOID key, LPCVOID array, DWORD count, UINT size, SORTCOMPAREPROC compare) {
  const auto* low = static_cast<const uint8_t*>(array);
  while (count >= 2) {
    DWORD half = count / 2;
    DWORD middle = (count % 2 == 0) ? half - 1 : half;
    const uint8_t* element = low + static_cast<size_t>(middle) * size;
    int order = compare(key, element);
    if (order == 0) return const_cast<uint8_t*>(element);
    if (order < 0) {
      count = middle;
    } else {
      low = element + size;
      count = half;
    }
  }
  if (count == 1 && compare(key, low) == 0) return const_cast<uint8_t*>(low);
  return nullptr;
}

// Needs no sorted array and returns the first match, as only a result of 0 counts.
LPVOID linearFind(LPCVOID key, LPCVOID array, DWORD count, UINT size, SORTCOMPAREPROC compare) {
  const auto* element = static_cast<const uint8_t*>(array);
  for (DWORD i = 0; i < count; ++i, element += size) {
    if (compare(key, element) == 0) return const_cast<uint8_t*>(element);
  }
  return nullptr;
}

}  // namespace

PLT_API SHORT QUICKSORT(LPVOID array, UINT count, UINT size, SORTCOMPAREPROC compare) {
  auto order = [compare](const void* a, const void* b) { return static_cast<int>(compare(a, b)); };
  return quickSort(Elements<decltype(order)>{static_cast<uint8_t*>(array), size, order}, count);
}

PLT_API SHORT QUICKSORTHUGE(LPVOID array, DWORD count, UINT size, LPVOID context, SORTCOMPAREHUGEPROC compare) {
  auto order = [compare, context](const void* a, const void* b) {
    return static_cast<int>(compare(a, b, context));
  };
  return quickSort(Elements<decltype(order)>{static_cast<uint8_t*>(array), size, order}, static_cast<long>(count));
}

PLT_API SHORT HEAPSORT(LPVOID array, UINT count, UINT size, SORTCOMPAREPROC compare) {
  if (count < 2) return 0;
  auto order = [compare](const void* a, const void* b) { return static_cast<int>(compare(a, b)); };
  Elements<decltype(order)> e{static_cast<uint8_t*>(array), size, order};
  // Elements after count / 2 have no children, so building the heap starts at the last parent.
  for (long parent = count / 2; parent >= 1; --parent) siftDown(e, parent, count);
  // The largest element goes to the end of the shrinking heap, and the new root is then sifted
  // down among the last - 1 that remain.
  for (long last = count; last > 1; --last) {
    e.swap(0, last - 1);
    siftDown(e, 1, last - 1);
  }
  return 1;
}

PLT_API LPVOID BINARYSEARCH(LPCVOID key, LPCVOID array, UINT count, UINT size, SORTCOMPAREPROC compare) {
  return binarySearch(key, array, count, size, compare);
}
PLT_API LPVOID BINARYSEARCHHUGE(LPCVOID key, LPCVOID array, DWORD count, UINT size, SORTCOMPAREPROC compare) {
  return binarySearch(key, array, count, size, compare);
}
PLT_API LPVOID LINEARFIND(LPCVOID key, LPCVOID array, UINT count, UINT size, SORTCOMPAREPROC compare) {
  return linearFind(key, array, count, size, compare);
}
PLT_API LPVOID LINEARFINDHUGE(LPCVOID key, LPCVOID array, DWORD count, UINT size, SORTCOMPAREPROC compare) {
  return linearFind(key, array, count, size, compare);
}
