// The state a part of the layer keeps with a window instead of in a table of its own: it lives in
// one of the window record's slots, is made on first use and goes with the window. The state of a
// window's class (a standard control, a menu's popup window, the MDI client) is in the `control`
// slot, the one these helpers use unless told another.
#pragma once

#include <memory>

#include "user/user_internal.h"

namespace user {

template <typename T>
struct HeldState : KeptState {
  T value{};
};

// A slot of the window record that holds kept state.
using StateSlot = std::unique_ptr<KeptState> Window::*;

// The state of kind T that `hwnd` holds in `slot`; null when the handle names no window or the slot
// holds no state of that kind.
template <typename T>
T* findState(HWND hwnd, StateSlot slot = &Window::control) {
  Window* w = windowOf(hwnd);
  auto* held = w != nullptr ? dynamic_cast<HeldState<T>*>((w->*slot).get()) : nullptr;
  return held != nullptr ? &held->value : nullptr;
}

// The state of kind T of `hwnd` in `slot`, made (default values) when the slot holds none. A handle
// that names no window gets a scratch state of default values that nothing keeps.
template <typename T>
T& stateOf(HWND hwnd, StateSlot slot = &Window::control) {
  if (T* found = findState<T>(hwnd, slot)) return *found;
  Window* w = windowOf(hwnd);
  if (w == nullptr) {
    static T scratch;
    scratch = T{};
    return scratch;
  }
  auto held = std::make_unique<HeldState<T>>();
  T& value = held->value;
  w->*slot = std::move(held);
  return value;
}

// Frees the window's state in `slot` (at its WM_NCDESTROY): nothing of it is seen again.
inline void dropState(HWND hwnd, StateSlot slot = &Window::control) {
  if (Window* w = windowOf(hwnd)) (w->*slot).reset();
}

}  // namespace user
