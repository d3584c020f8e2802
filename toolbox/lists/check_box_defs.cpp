// The check box's and radio button's picture definitions: one table per class of definitions by
// module instance, the loaders that fill them, and the library's own picture sets.
#include <cstring>

#include "base/startup.h"
#include "gdi.h"
#include "kernel.h"
#include "kernel/locked_block.h"
#include "lists/check_box.h"

namespace pltdll::checkbox {

namespace {

// Keeps, for each of the two button classes, a growing global array of picture definitions with
// one entry per module instance. Loading finds or appends the instance's entry and fills one
// picture slot of it; unloading frees the entry's pictures and closes the gap. Windows take copies
// through findDefinition, so the pictures must outlive the windows that share them. The library's
// own entry follows the window count: it is loaded with a class's first window and unloaded with
// its last.
struct Table {
  HGLOBAL block;  // 0 when empty
  WORD count;
  // Living windows of the class, changed by countWindow alone.
  int windows;
};

Table& table(Kind kind) {
  static Table tables[2] = {};
  return tables[kind == Kind::check ? 0 : 1];
}

// Index of the instance's definition, or -1.
int find(const Table& t, const ButtonDef* defs, HINSTANCE instance) {
  for (int i = 0; i < t.count; ++i)
    if (defs[i].id == instance) return i;
  return -1;
}

SHORT loadDefinition(Kind kind, HINSTANCE instance, WORD flags, LPCSTR name) {
  Table& t = table(kind);
  int index = -1;
  // This lock ends with the if statement, before the block is resized below; resizing may move it,
  // so no pointer from here may be kept.
  if (platform::LockedBlock<ButtonDef> defs(t.block); defs) index = find(t, defs.get(), instance);
  if (index < 0) {
    DWORD size = DWORD(t.count + 1) * sizeof(ButtonDef);
    HGLOBAL grown = t.block == 0 ? GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_SHARE, size)
                                 : GlobalReAlloc(t.block, size, GMEM_MOVEABLE | GMEM_ZEROINIT);
    // Block and count change only after the allocation worked, so a failure leaves the table as it
    // was.
    if (grown == 0) return 0;
    t.block = grown;
    index = t.count++;
    platform::LockedBlock<ButtonDef> defs(t.block);
    defs[index] = ButtonDef{};
    defs[index].id = uint16_t(instance);
  }
  platform::LockedBlock<ButtonDef> defs(t.block);
  CHECKBOXLOADIMAGES(0, instance, &defs[index], flags, name);
  return 1;
}

SHORT unloadDefinitions(Kind kind, HINSTANCE instance) {
  Table& t = table(kind);
  if (t.block == 0) return 1;
  {
    platform::LockedBlock<ButtonDef> locked(t.block);
    ButtonDef* defs = locked.get();
    int index = find(t, defs, instance);
    // An instance without an entry counts as success, so unloading twice does no harm.
    if (index < 0) return 1;
    for (ButtonImage& slot : defs[index].slots) SUPERBTNFREEIMAGES(&slot);
    // Closes the gap once the entry's pictures are freed: with 4 entries and index 1, the 2 behind
    // it move down.
    memmove(defs + index, defs + index + 1, size_t(t.count - index - 1) * sizeof(ButtonDef));
  }
  // The last entry frees the block, which brings back the empty table that a block of 0 stands
  // for.
  if (--t.count == 0) {
    GlobalFree(t.block);
    t.block = 0;
    return 1;
  }
  HGLOBAL shrunk = GlobalReAlloc(t.block, DWORD(t.count) * sizeof(ButtonDef), GMEM_MOVEABLE);
  // The count is already lowered, so the larger old block stays in use and the table remains
  // valid.
  if (shrunk == 0) return 0;
  t.block = shrunk;
  return 1;
}

const char* const kCheckPictures[6] = {"kxCB_Up", "kxCB_Down", "kxCB_FocusUp", "kxCB_FocusDown", "kxCB_DisabledUp",
                                       "kxCB_DisabledDown"};
const char* const kRadioPictures[6] = {"kxRB_Up", "kxRB_Down", "kxRB_FocusUp", "kxRB_FocusDown", "kxRB_DisabledUp",
                                       "kxRB_DisabledDown"};

}  // namespace

bool findDefinition(Kind kind, HINSTANCE instance, ButtonDef* out) {
  Table& t = table(kind);
  if (t.block == 0) return false;
  platform::LockedBlock<ButtonDef> defs(t.block);
  int index = find(t, defs.get(), instance);
  // The copy shares the picture handles with the table. Without an entry the caller's buffer stays
  // untouched, which takeDefinitions relies on.
  if (index >= 0) *out = defs[index];
  return index >= 0;
}

void countWindow(Kind kind, int change) {
  Table& t = table(kind);
  int before = t.windows;
  t.windows += change;
  HINSTANCE library = pltdll::libraryInstance();
  // Only the steps from 0 to 1 and from 1 to 0 act; further windows find the library's entry in
  // place.
  if (before == 0 && t.windows == 1) {
    const char* const* names = kind == Kind::check ? kCheckPictures : kRadioPictures;
    // Bits 0x10 to 0x200 name slots 0 to 5 in turn, and the six calls fill a single entry because
    // the instance is the same.
    for (int i = 0; i < 6; ++i) loadDefinition(kind, library, WORD((0x10 << i) | kPictureBitmap), names[i]);
  } else if (before == 1 && t.windows == 0) {
    unloadDefinitions(kind, library);
  }
}

}  // namespace pltdll::checkbox

using pltdll::checkbox::Kind;

PLT_API BOOL CHECKBOXLOADIMAGES(HWND window, HINSTANCE instance, ButtonDef* definition, WORD flags, LPCSTR name) {
  if (definition == nullptr) return 0;
  int slot = -1;
  // Exactly one slot bit must be set: 0x40 gives slot 2, while 0x30 matches nothing and the call
  // answers FALSE.
  for (int i = 0; i < 6; ++i)
    if ((flags & 0x3F0) == (0x10 << i)) slot = i;
  BOOL loaded = slot >= 0 && SUPERBTNLOADIMAGE(window, instance, &definition->slots[slot], WORD(flags & 0x07), name);
  // Recomputed as the widest filled slot, even after a failed load. The painting uses it to place
  // the text, which so stays put when the picture changes.
  definition->width = 0;
  for (const ButtonImage& s : definition->slots)
    if (s.kind != 0 && s.width > definition->width) definition->width = s.width;
  return loaded;
}

PLT_API SHORT KXCHECKBOXLOADDEF(HINSTANCE instance, WORD flags, LPCSTR name) {
  return pltdll::checkbox::loadDefinition(Kind::check, instance, flags, name);
}
PLT_API SHORT KXRADIOBTNLOADDEF(HINSTANCE instance, WORD flags, LPCSTR name) {
  return pltdll::checkbox::loadDefinition(Kind::radio, instance, flags, name);
}
PLT_API SHORT KXCHECKBOXUNLOADDEFS(HINSTANCE instance) { return pltdll::checkbox::unloadDefinitions(Kind::check, instance); }
PLT_API SHORT KXRADIOBTNUNLOADDEFS(HINSTANCE instance) { return pltdll::checkbox::unloadDefinitions(Kind::radio, instance); }

PLT_API SHORT CHECKBOXGETDEF(HINSTANCE instance, ButtonDef* buffer) {
  if (buffer != nullptr) pltdll::checkbox::findDefinition(Kind::check, instance, buffer);
  return 1;
}
