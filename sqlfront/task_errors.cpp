// The per-task error slots: each calling task collects the error lines of its last request in one
// global text, with the first error code reported, and chooses whether the text is shown.
#include <algorithm>
#include <array>
#include <cstring>

#include "kernel/locked_block.h"
#include "sqlfront_internal.h"

namespace {

constexpr int kSlots = 30;
constexpr DWORD kTextStep = 1000;

struct TaskSlot {
  HTASK task = 0;
  WORD windows = 0;
  HGLOBAL text = 0;
  WORD display = 1;
  LONG firstCode = 0;
};

std::array<TaskSlot, kSlots> slots{};  // all free when the library loads
bool endHookAdded = false;

// Every request releases and shows its task's errors; most requests have none. The slots that
// hold an error text or code are counted, so that with none held both answer at once.
int slotsHoldingErrors = 0;

bool holdsErrors(const TaskSlot& slot) { return slot.text != 0 || slot.firstCode != 0; }

void releaseText(TaskSlot& slot) {
  if (holdsErrors(slot)) --slotsHoldingErrors;
  if (slot.text != 0) GlobalFree(slot.text);
  slot.text = 0;
  slot.firstCode = 0;
}

// A task that ends without destroying its windows leaves no slot behind.
void taskEnded(HTASK task, void*) {
  for (TaskSlot& slot : slots) {
    if (slot.task == task) {
      releaseText(slot);
      slot = TaskSlot{};
    }
  }
}

int findSlot(HTASK task, bool* created) {
  if (created) *created = false;
  for (int i = 0; i < kSlots; ++i)
    if (slots[i].task == task) return i;
  for (int i = 0; i < kSlots; ++i) {
    if (slots[i].task == 0) {
      slots[i] = TaskSlot{};
      slots[i].task = task;
      if (created) *created = true;
      if (!endHookAdded) endHookAdded = PltAddTaskEndHook(taskEnded, nullptr);
      return i;
    }
  }
  return -1;  // all slots taken: this task's errors are not kept
}

TaskSlot* currentSlot() {
  int index = findSlot(GetCurrentTask(), nullptr);
  return index < 0 ? nullptr : &slots[index];
}

// The text's length inside its block (the block is zero-filled past the text).
DWORD textLength(HGLOBAL text) {
  platform::LockedBlock<const char> textLock(text);
  const char* bytes = textLock.get();
  if (bytes == nullptr) return 0;
  DWORD size = GlobalSize(text);
  DWORD length = static_cast<DWORD>(strnlen(bytes, size));
  return length;
}

// Adds the line to the slot's text and keeps the first code.
void accumulate(TaskSlot* slot, LPCSTR text, LONG code) {
  const char* line = text != nullptr ? text : "";
  DWORD added = static_cast<DWORD>(strlen(line));
  DWORD used = slot->text != 0 ? textLength(slot->text) : 0;
  DWORD needed = used + added + 3;
  HGLOBAL block = slot->text;
  if (block == 0) {
    block = GlobalAlloc(GHND, std::max(kTextStep, needed));
  } else if (needed > GlobalSize(block)) {
    HGLOBAL grown = GlobalReAlloc(block, GlobalSize(block) + std::max(kTextStep, added + 3), GHND);
    if (grown == 0) GlobalFree(block);
    block = grown;
  }
  slot->text = block;
  if (block == 0) {
    MessageBox(0, "Memory allocation error !", nullptr, MB_OK | MB_TASKMODAL);
    return;
  }
  platform::LockedBlock<char> blockLock(block);
  char* bytes = blockLock.get();
  memcpy(bytes + used, line, added);
  used += added;
  if (used == 0 || (bytes[used - 1] != '\r' && bytes[used - 1] != '\n')) {
    bytes[used++] = '\r';
    bytes[used++] = '\n';
  }
  bytes[used] = '\0';
  blockLock.unlock();
  if (slot->firstCode == 0) slot->firstCode = code;
}

}  // namespace

namespace sqlfront {

void countWindow(int delta) {
  TaskSlot* slot = currentSlot();
  if (slot == nullptr) return;
  int count = slot->windows + delta;
  slot->windows = static_cast<WORD>(std::max(count, 0));
}

int openWindowCount() {
  TaskSlot* slot = currentSlot();
  return slot == nullptr ? 0 : slot->windows;
}

void freeTaskSlot() {
  TaskSlot* slot = currentSlot();
  if (slot == nullptr) return;
  releaseText(*slot);
  *slot = TaskSlot{};
}

WORD displayFlag() {
  TaskSlot* slot = currentSlot();
  return slot == nullptr ? 0 : slot->display;
}

WORD setDisplayFlag(WORD flag) {
  TaskSlot* slot = currentSlot();
  if (slot == nullptr) return 0;
  WORD old = slot->display;
  slot->display = flag;
  return old;
}

LONG firstErrorCode() {
  TaskSlot* slot = currentSlot();
  return slot == nullptr ? 0 : slot->firstCode;
}

int copyErrorText(char* buffer, size_t most) {
  buffer[0] = '\0';
  TaskSlot* slot = currentSlot();
  if (slot == nullptr || slot->text == 0) return 0;
  platform::LockedBlock<const char> locked(slot->text);
  const char* text = locked.get();
  if (text == nullptr) return 0;
  size_t length = std::min<size_t>(strnlen(text, GlobalSize(slot->text)), most);
  memcpy(buffer, text, length);
  buffer[length] = '\0';
  return static_cast<int>(length);
}

}  // namespace sqlfront

PLT_API SHORT PLTSQLGETTASKENTRY(HTASK task, WORD* created) {
  bool made = false;
  int index = findSlot(task, &made);
  if (created != nullptr) *created = made ? 1 : 0;
  return static_cast<SHORT>(index);
}

PLT_API LONG PLTSQLTASKERROR(HTASK task) {
  for (const TaskSlot& slot : slots)
    if (slot.task == task && task != 0) return slot.firstCode;
  return 0;
}

PLT_API void PLTSQLACCUMERRORMSG(LPCSTR text, LONG code) {
  TaskSlot* slot = currentSlot();
  if (slot == nullptr) return;
  bool held = holdsErrors(*slot);
  accumulate(slot, text, code);
  slotsHoldingErrors += static_cast<int>(holdsErrors(*slot)) - static_cast<int>(held);
}

PLT_API SHORT PLTSQLRELEASEERRMSG() {
  if (slotsHoldingErrors == 0) return 0;
  TaskSlot* slot = currentSlot();
  if (slot != nullptr) releaseText(*slot);
  return 0;
}

PLT_API void PLTSQLDISPLAYERRMSG() {
  if (slotsHoldingErrors == 0) return;
  TaskSlot* slot = currentSlot();
  if (slot == nullptr || slot->text == 0 || slot->display == 0) return;
  platform::LockedBlock<const char> locked(slot->text);
  const char* text = locked.get();
  if (text == nullptr) return;
  std::string shown(text, strnlen(text, GlobalSize(slot->text)));
  locked.unlock();
  MessageBox(sqlfront::boxOwner(), shown.c_str(), slot->firstCode == 0 ? "Message" : nullptr,
             MB_OK | MB_TASKMODAL);
}

PLT_API void PLTSQLSETSQLERROR(LONG code) {
  UINT id = 0;
  if (code == PLTSQL_ERR_MEMORY) id = sqlfront::kTextNoMemory;
  if (code == PLTSQL_ERR_NOT_CONNECTED) id = sqlfront::kTextNotConnected;
  if (id == 0) return;
  PLTSQLACCUMERRORMSG(sqlfront::loadText(id).c_str(), code);
}
