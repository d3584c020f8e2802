// Far addresses MAKELONG(offset, selector) of global blocks and their host addresses.
#include "global_heap.h"
#include "kernel.h"

PLT_API LPVOID FarToPointer(DWORD farAddress) {
  DWORD available;
  return platform::globalHeap().address(HIWORD(farAddress), LOWORD(farAddress), &available);
}

PLT_API DWORD FarBytesAvailable(DWORD farAddress) {
  DWORD available;
  platform::globalHeap().address(HIWORD(farAddress), LOWORD(farAddress), &available);
  return available;
}

// Inverse of FarToPointer; 0 stands for a null pointer or one that locate does not find.
PLT_API DWORD PointerToFar(LPCVOID pointer) {
  HANDLE selector;
  DWORD offset;
  if (!pointer || !platform::globalHeap().locate(pointer, &selector, &offset)) return 0;
  // The selector takes the high word: selector 0x0047 with offset 0x0010 gives 0x00470010.
  return DWORD(MAKELONG(offset, selector));
}
