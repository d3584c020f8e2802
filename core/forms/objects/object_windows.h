// Object windows: the child window of every windowed object of a form, created by kind with the
// object's property block (style, data, font), and the creation of all missing windows of a form.
// The standard kinds (button, combo box, list box, option list, scroll bar, edit box) are made here;
// every one is subclassed by its kind's procedure, which ends in the common procedure
// (subclass_proc.h).
#pragma once

#include "model/form_record.h"
#include "wintypes.h"

namespace plt::forms {
// Creates the window of one standard kind (55, 551, 555, 556, 557, 570) for the object at `index`
// of the form (of the form window) at the client rectangle; shows, raises and updates it when
// `show` is set. 0 on failure.
HWND createStandardKindWindow(const FormView& form, int index, HWND formWindow, const RECT& client, bool show);
// CREATEOBJECTWINDOW for the object at `index` of a form already locked, at the client rectangle.
HWND createObjectWindow(const FormView& form, int index, HWND formWindow, const RECT& client, WORD show);
// CREATEOBJECTWINDOWS for a form already locked (its paint holds the view throughout).
void createObjectWindows(HWND formWindow, const FormView& form);
}  // namespace plt::forms

// The object's child window by kind at the device points (client area of the form window), or 0
// on failure or for kinds without a window. `object` is the object's slot in the record of the
// form window (the object is found there by its id; 0 when it is not). After creation
// (all kinds but 56, 550 and 560, and only when the object has a block) the window gets the cached
// font of its block.
HWND CREATEOBJECTWINDOW(const uint8_t* object, HWND formWindow, POINT topLeft, POINT bottomRight, WORD show);
// Creates the missing windows of all windowed objects of the form, in table order, the one place
// where object windows are made (opening a form and painting it call it): each placed below the
// window of the next object in table order that has one (at the top when none has), shown, or
// hidden when the form runs and the object is hidden. A button saved
// as checked gets its check and the saved bit is cleared.
void CREATEOBJECTWINDOWS(HWND formWindow, HGLOBAL record);
