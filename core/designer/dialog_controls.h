// The small steps the designer's dialog procedures share: their check boxes, enabling a control,
// and running a nested dialog over a disabled one.
#pragma once

#include "win16.h"

namespace plt::designer {

inline void check(HWND dialog, int id, bool on) { CheckDlgButton(dialog, id, on ? 1 : 0); }
inline bool checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) != 0; }
inline void toggle(HWND dialog, int id) { check(dialog, id, !checked(dialog, id)); }
inline void enable(HWND dialog, int id, bool on) { EnableWindow(GetDlgItem(dialog, id), on ? TRUE : FALSE); }

// Runs `nested` (another dialog) with `dialog` disabled, then enables it again and gives the
// focus to `focusAfter`.
template <typename Nested>
void overDisabled(HWND dialog, HWND focusAfter, Nested nested) {
  EnableWindow(dialog, FALSE);
  nested();
  EnableWindow(dialog, TRUE);
  SetFocus(focusAfter);
}

}  // namespace plt::designer
