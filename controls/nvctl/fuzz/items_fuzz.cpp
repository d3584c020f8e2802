// Fuzz target of the option list's item text (the CR LF lines that forms store and hand over with
// OLM_SETITEMS): any bytes, NUL or not, are split into items and read back whole.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "kernel/locked_block.h"
#include "nvctl.h"

namespace {

HWND optionList() {
  static HWND list = 0;
  if (list == 0) {
    HWND parent = CreateWindow("STATIC", "", WS_POPUP, 0, 0, 200, 200, 0, 0, PltProgramInstance(), nullptr);
    list = CreateWindow("PLTOptionList", "", WS_CHILD | WS_VISIBLE, 0, 0, 150, 100, parent,
                        static_cast<HMENU>(1), PltProgramInstance(), nullptr);
  }
  return list;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65000) return 0;
  HWND list = optionList();
  if (list == 0) std::abort();
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size == 0 ? 1 : static_cast<DWORD>(size));
  if (block == 0) return 0;
  if (size != 0) std::memcpy(platform::LockedBlock<>(block).get(), data, size);
  SendMessage(list, OLM_SETITEMS, 0, MAKELPARAM(block, 0));
  HGLOBAL items = static_cast<HGLOBAL>(SendMessage(list, OLM_GETITEMS, 0, 0));
  if (items == 0) std::abort();
  {
    platform::LockedBlock<const char> text(items);
    const size_t length = strnlen(text.get(), GlobalSize(items));
    if (length >= GlobalSize(items)) std::abort();  // the text must end inside its block
  }
  GlobalFree(items);
  return 0;
}
