// The state a standard control (or a menu's popup window) keeps with its window instead of in a
// table of its own: it lives in the window record, is made on first use and goes with the window.
#pragma once

#include <memory>

#include "user/user_internal.h"

namespace controls {

template <typename T>
struct HeldState : user::ControlState {
  T value{};
};

// The state of kind T that `hwnd` holds; null when the handle names no window or the window holds
// no state of that kind.
template <typename T>
T* FindState(HWND hwnd) {
  user::Window* w = user::WindowOf(hwnd);
  auto* held = w != nullptr ? dynamic_cast<HeldState<T>*>(w->control.get()) : nullptr;
  return held != nullptr ? &held->value : nullptr;
}

// The state of kind T of `hwnd`, made (default values) when the window has none. A handle that
// names no window gets a scratch state of default values that nothing keeps.
template <typename T>
T& StateOf(HWND hwnd) {
  if (T* found = FindState<T>(hwnd)) return *found;
  user::Window* w = user::WindowOf(hwnd);
  if (w == nullptr) {
    static T scratch;
    scratch = T{};
    return scratch;
  }
  auto held = std::make_unique<HeldState<T>>();
  T& value = held->value;
  w->control = std::move(held);
  return value;
}

// Frees the window's state (its WM_NCDESTROY): nothing of it is seen again.
inline void DropState(HWND hwnd) {
  if (user::Window* w = user::WindowOf(hwnd)) w->control.reset();
}

}  // namespace controls
