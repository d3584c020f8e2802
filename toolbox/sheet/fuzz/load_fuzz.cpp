// Feeds any bytes to the sheet loader as a saved sheet block, then saves the sheet again and
// reads a few cells back.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "kernel.h"
#include "kernel/locked_block.h"
#include "sheet/sheet.h"
#include "pltdll/sheet_exports.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr HWND kWindow = 0x7A03;
  sheet::createSheet(kWindow, 0, nullptr);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(size > 0 ? size : 1));
  if (block != 0) {
    if (size > 0) std::memcpy(platform::LockedBlock<>(block).get(), data, size);
    SSLOADFROMBUFFER(kWindow, block, static_cast<LONG>(size) + 64);  // a length beyond the block too
    GlobalFree(block);
  }
  char text[70000];
  SSGETDATA(kWindow, 1, 1, text);
  LONG length = 0;
  if (HGLOBAL saved = SSSAVETOBUFFER(kWindow, &length, TRUE)) GlobalFree(saved);
  sheet::destroySheet(kWindow);
  return 0;
}
