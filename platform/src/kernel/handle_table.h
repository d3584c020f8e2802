// A table of 16-bit handles for the layer's own objects (global blocks, tasks, modules; GDI and
// USER may use it for theirs).
//
// Handles are first, first + step, first + 2 * step, ... (`capacity` of them, all non-zero and at
// most 0xFFFF). issue() hands out the next free handle after the last one issued, wrapping round,
// so a released handle is not reused until the table has gone round once: a stale handle is more
// likely to be refused than to find a newer object. An object can take a run of `span`
// consecutive handles (global blocks over 64 KB take one per 64 KB); it is found by its first
// handle with find(), and by any handle of its run with head().
//
// The table itself does no locking: the facility that owns it serialises access. Pointers answered
// by find() stay valid until that handle is released (slots never move).
#pragma once

#include <bit>
#include <cassert>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "wintypes.h"

namespace platform {

template <typename T>
class HandleTable {
 public:
  HandleTable(HANDLE first, HANDLE step, unsigned capacity)
      : first_(first), step_(step), stepShift_(std::has_single_bit(unsigned(step)) ? std::countr_zero(unsigned(step)) : -1),
        stepMask_(unsigned(step) - 1), slots_(capacity), count_(capacity) {
    assert(first != 0 && step != 0 && first + (capacity - 1) * unsigned(step) <= 0xFFFF);
  }

  // Issues a run of `span` handles for `object`. Returns its first handle, or 0 when no run of
  // that length is free.
  template <typename U>
  HANDLE issue(U&& object, unsigned span = 1) {
    return emplace(span, std::forward<U>(object));
  }

  // issue() of an object made in its slot from `args`, which are left untouched when no run is
  // free.
  template <typename... Args>
  HANDLE emplace(unsigned span, Args&&... args) {
    const unsigned count = count_;
    // The usual case first: one handle, and the one after the last issued is free.
    if (span == 1 && slots_[cursor_].headPlusOne == 0) [[likely]]
      return take(cursor_, 1, std::forward<Args>(args)...);
    if (span == 0 || span > count) return 0;
    for (unsigned tried = 0; tried < count; ++tried) {
      unsigned start = cursor_ + tried;
      if (start >= count) start -= count;
      if (start + span > count || !runFree(start, span)) continue;
      return take(start, span, std::forward<Args>(args)...);
    }
    return 0;
  }

  // The object whose first handle is `handle`, or null.
  T* find(HANDLE handle) {
    unsigned index;
    if (!indexOf(handle, index) || !slots_[index].object) return nullptr;
    return &*slots_[index].object;
  }

  // The first handle of the run that holds `handle`, or 0 when no live object holds it.
  HANDLE head(HANDLE handle) const {
    unsigned index;
    if (!indexOf(handle, index) || slots_[index].headPlusOne == 0) return 0;
    return handleOf(slots_[index].headPlusOne - 1);
  }

  // How many handles `handle` lies after `head` (both handles of the table, `head` the first).
  unsigned stepsAfter(HANDLE head, HANDLE handle) const {
    unsigned distance = unsigned(handle - head);
    return stepShift_ >= 0 ? distance >> stepShift_ : distance / step_;
  }

  // Number of handles in the run that starts at `handle` (0 when it is no first handle).
  unsigned span(HANDLE handle) const {
    unsigned index;
    if (!indexOf(handle, index) || !slots_[index].object) return 0;
    return spanAt(index);
  }

  // Makes the run that starts at `handle` `span` handles long. Shrinking always works; growing
  // only when the handles after the run are free. Returns false (nothing changed) otherwise.
  bool resize(HANDLE handle, unsigned newSpan) {
    unsigned oldSpan = span(handle);
    unsigned index;
    if (oldSpan == 0 || newSpan == 0 || !indexOf(handle, index)) return false;
    if (newSpan > oldSpan) {
      if (index + newSpan > count_ || !runFree(index + oldSpan, newSpan - oldSpan)) return false;
      for (unsigned i = index + oldSpan; i < index + newSpan; ++i) slots_[i].headPlusOne = index + 1;
    }
    for (unsigned i = index + newSpan; i < index + oldSpan; ++i) slots_[i].headPlusOne = 0;
    slots_[index].span = newSpan;
    return true;
  }

  // Releases the run that starts at `handle` and destroys its object, once last(object) has had
  // it. False for no first handle.
  template <typename Last>
  bool release(HANDLE handle, Last last) {
    unsigned index;
    if (!indexOf(handle, index) || !slots_[index].object) return false;
    Slot& slot = slots_[index];
    last(*slot.object);
    slot.object.reset();
    slot.headPlusOne = 0;
    const unsigned end = index + slot.span;
    for (unsigned i = index + 1; i < end; ++i) slots_[i].headPlusOne = 0;  // none for one handle
    --live_;
    return true;
  }
  bool release(HANDLE handle) {
    return release(handle, [](T&) {});
  }

  // Number of live objects.
  unsigned live() const { return live_; }

  // Calls visit(handle, object) for every live object in handle order. `visit` must not issue or
  // release handles.
  template <typename Visit>
  void forEach(Visit visit) {
    for (unsigned i = 0; i < count_; ++i)
      if (slots_[i].object) visit(handleOf(i), *slots_[i].object);
  }

 private:
  struct Slot {
    unsigned headPlusOne = 0;  // index of the run's first slot + 1; 0 when free
    unsigned span = 0;         // the run's length, in its first slot
    std::optional<T> object;   // only in a run's first slot
  };

  HANDLE handleOf(unsigned index) const { return HANDLE(first_ + index * unsigned(step_)); }

  // The length of the run whose first slot (holding its object) is `index`.
  unsigned spanAt(unsigned index) const { return slots_[index].span; }

  // Claims the free run of `span` slots at `start` for an object made from `args`; answers its
  // first handle.
  template <typename... Args>
  HANDLE take(unsigned start, unsigned span, Args&&... args) {
    claim(start, span);
    slots_[start].span = span;
    slots_[start].object.emplace(std::forward<Args>(args)...);
    cursor_ = start + span == count_ ? 0 : start + span;
    ++live_;
    prefetchSlot(cursor_);
    return handleOf(start);
  }

  // Every lookup goes through here: a step that is a power of two (the usual case) costs a mask
  // and a shift instead of two divisions. There a handle below the first wraps round to a
  // distance whose index lies far past the table's end (handles and steps are 16-bit).
  bool indexOf(HANDLE handle, unsigned& index) const {
    unsigned distance = unsigned(handle) - unsigned(first_);
    if (stepShift_ >= 0) [[likely]] {
      if (distance & stepMask_) return false;
      index = distance >> stepShift_;
    } else {
      if (handle < first_ || distance % step_ != 0) return false;
      index = distance / step_;
    }
    return index < count_;
  }

  // The next issue looks at the slot at the cursor first. Walking round the table, that slot has
  // mostly left the cache since the last round: it is fetched now, while the caller goes on.
  void prefetchSlot(unsigned index) const {
    const char* slot = reinterpret_cast<const char*>(&slots_[index]);
    __builtin_prefetch(slot, 1);
    __builtin_prefetch(slot + sizeof(Slot) - 1, 1);
  }

  bool runFree(unsigned start, unsigned length) const {
    for (unsigned i = start; i < start + length; ++i)
      if (slots_[i].headPlusOne != 0) return false;
    return true;
  }

  void claim(unsigned start, unsigned length) {
    for (unsigned i = start; i < start + length; ++i) slots_[i].headPlusOne = start + 1;
  }

  HANDLE first_;
  HANDLE step_;
  int stepShift_;  // log2 of step_ when it is a power of two, else -1
  unsigned stepMask_;  // step_ - 1: the bits a handle's distance from the first has none of
  std::vector<Slot> slots_;
  const unsigned count_;  // slots_.size(), which never changes, kept apart: every lookup compares with it
  unsigned cursor_ = 0;
  unsigned live_ = 0;
};

}  // namespace platform
