// What every control library builds its answers to a host with: the shareable blocks of the class
// list and of a Style operation's parameters.
#pragma once

#include <cstddef>

#include "custom_control.h"
#include "kernel/locked_block.h"
#include "kernel/memory.h"
#include "user/dialog.h"
#include "user/input.h"

namespace ctl {

// A new zero-filled shareable block of `size` bytes, locked for the guard's life (the handle in
// its handle()); an empty guard (nothing left allocated) when it cannot be had or locked.
inline platform::LockedBlock<BYTE> allocLocked(DWORD size) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, size);
  if (block == 0) return {};
  platform::LockedBlock<BYTE> bytes(block);
  if (!bytes) GlobalFree(block);
  return bytes;
}

// One class of a library's class list.
struct ClassListEntry {
  CTLINFOPROC info;
  CTLSTYLEPROC style;
  CTLFLAGSPROC flags;
  const char* name;
};

// The CtlClassList block of `count` classes; 0 when it cannot be had.
inline HGLOBAL buildClassList(const ClassListEntry* entries, int count) {
  platform::LockedBlock<BYTE> block = allocLocked(classListSize(count));
  if (!block) return 0;
  BYTE* p = block.get();
  putWord(p, kClassListCount, static_cast<WORD>(count));
  for (int i = 0; i < count; ++i) {
    const int entry = kClassListEntries + i * kClassEntrySize;
    putProc(p, entry + kEntryInfo, entries[i].info);
    putProc(p, entry + kEntryStyle, entries[i].style);
    putProc(p, entry + kEntryFlags, entries[i].flags);
    putText(p, entry + kEntryClassName, kClassNameSize, entries[i].name);
  }
  return block.handle();
}
template <std::size_t N>
HGLOBAL buildClassList(const ClassListEntry (&entries)[N]) {
  return buildClassList(entries, static_cast<int>(N));
}

// The Style contract: the dialog `templateName` of `instance` run over a parameter block naming the
// host's style record and callbacks, the focus given back afterwards; answers the dialog's result.
inline SHORT runStyleDialog(HINSTANCE instance, HWND parent, HGLOBAL style, STRTOIDPROC strToId,
                            IDTOSTRPROC idToStr, LPCSTR templateName, DLGPROC procedure) {
  platform::LockedBlock<BYTE> locked = allocLocked(kParamSize);
  if (!locked) return 0;
  const HGLOBAL params = locked.handle();
  BYTE* p = locked.get();
  HWND focus = GetFocus();
  putWord(p, kParamStyle, style);
  putProc(p, kParamStrToId, strToId);
  putProc(p, kParamIdToStr, idToStr);
  locked.unlock();
  int result = DialogBoxParam(instance, templateName, parent, procedure, static_cast<LPARAM>(params));
  if (focus != 0) SetFocus(focus);
  GlobalFree(params);
  return static_cast<SHORT>(result);
}

}  // namespace ctl
