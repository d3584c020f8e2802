// PLTDLL sorts and searches over arrays of fixed-size elements with a caller's comparison.
// Elements are moved only by swapping their bytes. The huge forms act as the near ones (a host
// array is contiguous); their counts are 32-bit where the near ones are 16-bit.
#pragma once

#include "wintypes.h"

// Negative, 0 or positive as a is before, equal to or after b. The searches call it as
// (key, element). It must not move the array.
typedef SHORT (*SORTCOMPAREPROC)(LPCVOID a, LPCVOID b);
typedef SHORT (*SORTCOMPAREHUGEPROC)(LPCVOID a, LPCVOID b, LPVOID context);

// Sorts ascending (equal elements of arrays of up to 27 keep their order). Allocates one
// element-sized block; when that fails the array is left as it was. Result 0.
PLT_API SHORT QUICKSORT(LPVOID array, UINT count, UINT size, SORTCOMPAREPROC compare);
PLT_API SHORT QUICKSORTHUGE(LPVOID array, DWORD count, UINT size, LPVOID context, SORTCOMPAREHUGEPROC compare);
// Sorts ascending without extra memory; 1, or 0 when the count is below 2.
PLT_API SHORT HEAPSORT(LPVOID array, UINT count, UINT size, SORTCOMPAREPROC compare);
// An element equal to the key in an ascending array, or null.
PLT_API LPVOID BINARYSEARCH(LPCVOID key, LPCVOID array, UINT count, UINT size, SORTCOMPAREPROC compare);
PLT_API LPVOID BINARYSEARCHHUGE(LPCVOID key, LPCVOID array, DWORD count, UINT size, SORTCOMPAREPROC compare);
// The first element equal to the key, or null.
PLT_API LPVOID LINEARFIND(LPCVOID key, LPCVOID array, UINT count, UINT size, SORTCOMPAREPROC compare);
PLT_API LPVOID LINEARFINDHUGE(LPCVOID key, LPCVOID array, DWORD count, UINT size, SORTCOMPAREPROC compare);
