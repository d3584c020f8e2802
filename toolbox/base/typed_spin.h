// What the date, time and integer edits share about their spin button: the messages that move,
// enable and destroy it with the field.
#pragma once

#include "wintypes.h"

namespace pltdll {

// WM_SIZE, WM_ENABLE and WM_DESTROY for a typed edit with the given spin window (or 0); answers
// true when the message was one of these and was passed on to the engine.
bool spinFollowsField(HWND edit, HWND spin, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

}  // namespace pltdll
