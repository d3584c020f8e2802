// What every control library builds its answers to a host with: the shareable blocks of the class
// list and of a Style operation's parameters.
#pragma once

#include <cstddef>

#include "custom_control.h"
#include "kernel/memory.h"
#include "user/dialog.h"
#include "user/input.h"

namespace ctl {

// A new zero-filled shareable block of `size` bytes, locked through `bytes`; 0 (nothing left
// allocated) when it cannot be had or locked.
inline HGLOBAL allocLocked(DWORD size, BYTE** bytes) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, size);
  if (block == 0) return 0;
  *bytes = static_cast<BYTE*>(GlobalLock(block));
  if (*bytes == nullptr) {
    GlobalFree(block);
    return 0;
  }
  return block;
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
  BYTE* p = nullptr;
  HGLOBAL block = allocLocked(classListSize(count), &p);
  if (block == 0) return 0;
  putWord(p, kClassListCount, static_cast<WORD>(count));
  for (int i = 0; i < count; ++i) {
    const int entry = kClassListEntries + i * kClassEntrySize;
    putProc(p, entry + kEntryInfo, entries[i].info);
    putProc(p, entry + kEntryStyle, entries[i].style);
    putProc(p, entry + kEntryFlags, entries[i].flags);
    putText(p, entry + kEntryClassName, kClassNameSize, entries[i].name);
  }
  GlobalUnlock(block);
  return block;
}
template <std::size_t N>
HGLOBAL buildClassList(const ClassListEntry (&entries)[N]) {
  return buildClassList(entries, static_cast<int>(N));
}

// The Style contract: the dialog `templateName` of `instance` run over a parameter block naming the
// host's style record and callbacks, the focus given back afterwards; answers the dialog's result.
inline SHORT runStyleDialog(HINSTANCE instance, HWND parent, HGLOBAL style, STRTOIDPROC strToId,
                            IDTOSTRPROC idToStr, LPCSTR templateName, DLGPROC procedure) {
  BYTE* p = nullptr;
  HGLOBAL params = allocLocked(kParamSize, &p);
  if (params == 0) return 0;
  HWND focus = GetFocus();
  putWord(p, kParamStyle, style);
  putProc(p, kParamStrToId, strToId);
  putProc(p, kParamIdToStr, idToStr);
  GlobalUnlock(params);
  int result = DialogBoxParam(instance, templateName, parent, procedure, static_cast<LPARAM>(params));
  if (focus != 0) SetFocus(focus);
  GlobalFree(params);
  return static_cast<SHORT>(result);
}

}  // namespace ctl
