// The RunFormRecord of a running form window and the object lookups the running forms share.
#include <algorithm>
#include <cstring>

#include "forms/window/running_forms.h"
#include "kernel/locked_block.h"
#include "model/far_heap.h"
#include "model/form_record.h"
#include "model/task_state.h"
#include "win16.h"

namespace plt::forms {

// Each running form window owns a block of global memory whose handle sits in one of its window
// words, and the code here creates, reads, writes and frees that block. Every field access fetches
// the handle again and locks the block only for its own duration, so no pointer outlives a call. A
// window that is gone or has no block reads as 0 and ignores writes, which lets callers skip the
// check. The lookups at the end scan the form's objects in index order and return the first match.
RunningForms& runningForms() { return task().runningForms.get<RunningForms>(); }

namespace {
constexpr DWORD kEditHeapBytes = 512;

HGLOBAL runRecordOf(HWND formWindow) {
  return IsWindow(formWindow) ? static_cast<HGLOBAL>(GetWindowWord(formWindow, kRunWordRunRecord)) : 0;
}
}  // namespace

WORD runField(HWND formWindow, size_t offset) {
  HGLOBAL block = runRecordOf(formWindow);
  platform::LockedBlock<const uint8_t> bytes(block);
  return bytes ? getU16(bytes.get(), offset) : 0;
}

void setRunField(HWND formWindow, size_t offset, WORD value) {
  HGLOBAL block = runRecordOf(formWindow);
  if (platform::LockedBlock<uint8_t> bytes(block); bytes) putU16(bytes.get(), offset, value);
}

void runFileName(HWND formWindow, char* buffer, size_t size) {
  if (size == 0) return;
  buffer[0] = '\0';
  HGLOBAL block = runRecordOf(formWindow);
  platform::LockedBlock<const char> bytes(block);
  // The count given to lstrcpyn includes the terminator, so the field yields at most 79
  // characters, and a 20-byte buffer gets at most 19.
  if (bytes) lstrcpyn(buffer, bytes.get() + run::kFileName, static_cast<int>(std::min(size, run::kFileNameWidth)));
}

bool allocateRunRecord(HWND formWindow) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_SHARE, run::kSize);
  if (block == 0) return false;
  // The window word must be set first, because setRunField finds the block through it. If the edit
  // heap cannot be allocated, 0 is stored and the call still succeeds; freeRunRecord skips a zero
  // handle.
  SetWindowWord(formWindow, kRunWordRunRecord, block);
  setRunField(formWindow, run::kEditHeap, GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_SHARE, kEditHeapBytes));
  return true;
}

void freeRunRecord(HWND formWindow) {
  HGLOBAL block = runRecordOf(formWindow);
  if (block == 0) return;
  // The edit heap's handle lives inside the block, so it is read before the block is freed.
  HGLOBAL editHeap = runField(formWindow, run::kEditHeap);
  if (editHeap != 0) GlobalFree(editHeap);
  GlobalFree(block);
  SetWindowWord(formWindow, kRunWordRunRecord, 0);
}

bool isRunningForm(HWND window) {
  if (!IsWindow(window)) return false;
  char name[32];
  GetClassName(window, name, sizeof name);
  // Before the class is registered the shared name is empty, and no window counts as a running
  // form.
  return runningForms().className[0] != '\0' && lstrcmpi(name, runningForms().className) == 0;
}

int mainObjectIndex(HWND formWindow) {
  FormView form(formOfWindow(formWindow));
  if (!form.valid()) return -1;
  for (int i = 0; i < form.count(); ++i) {
    ObjectSlot object = form.object(i);
    if (object.kind() == kKindMenuItem && lstrcmpi(FARTEXT(object.name()), "Main") == 0) return i;
  }
  return -1;
}

void objectNameAt(HWND formWindow, int index, char* buffer, size_t size) {
  if (size == 0) return;
  buffer[0] = '\0';
  FormView form(formOfWindow(formWindow));
  if (form.valid() && form.inUse(index)) lstrcpyn(buffer, FARTEXT(form.object(index).name()), static_cast<int>(size));
}

int objectIndexOfWindow(HWND formWindow, HWND control) {
  // Without this test a zero handle would match the first object whose stored window is 0.
  if (control == 0) return -1;
  FormView form(formOfWindow(formWindow));
  if (!form.valid()) return -1;
  for (int i = 0; i < form.count(); ++i) {
    if (form.object(i).window() == control) return i;
  }
  return -1;
}

}  // namespace plt::forms
