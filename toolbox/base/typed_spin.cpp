// The spin button's life with its typed edit.
#include "base/typed_spin.h"

#include "base/edit_engine.h"
#include "user.h"

namespace pltdll {

// Sizes, enables and destroys the spin button with its edit; WM_SIZE reaches the engine before the
// button is placed, while WM_DESTROY removes the button and frees the block first.
bool spinFollowsField(HWND edit, HWND spin, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  switch (message) {
    case WM_SIZE:
      *result = callEngine(edit, message, wParam, lParam);
      placeSpinButton(edit, spin);
      return true;
    case WM_ENABLE:
      // A display-only field keeps its spin button disabled even when the edit is enabled.
      if (spin != 0) EnableWindow(spin, wParam != 0 && (GetWindowLong(edit, GWL_STYLE) & kEditDisplayOnly) == 0);
      *result = callEngine(edit, message, wParam, lParam);
      return true;
    case WM_DESTROY:
      if (spin != 0 && IsWindow(spin)) DestroyWindow(spin);
      freeTypedBlock(edit);
      *result = callEngine(edit, message, wParam, lParam);
      return true;
    default:
      return false;
  }
}

}  // namespace pltdll
