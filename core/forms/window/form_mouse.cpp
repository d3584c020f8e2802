// The mouse on a running form: presses and releases on drawn objects become their clicks, the
// background gets the form's mouse events. The pressed object is kept in window word 2.
#include "forms/window/running_forms.h"
#include "model/form_record.h"
#include "win16.h"

namespace plt::forms {
namespace {

// Turns mouse messages into events of the form or of the object under the pointer. A press on a
// drawn object records its index, captures the mouse and inverts the picture; the release undoes
// all three and posts a click if the pointer is still on the same object. Press and release share
// the window word, where -1 means no object, and the mousePressed and mouseBusy flags.
POINT pointOf(LPARAM lParam) {
  return POINT{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
}

// A form or object that is gone gives 0, so the callers' bit tests read it as "event not wanted".
WORD maskAt(HWND formWindow, int index) {
  FormView form(formOfWindow(formWindow));
  return form.valid() && form.inUse(index) ? form.object(index).eventMask() : 0;
}

// Inverts the rectangle of the pressed object when it has no window; twice restores the picture.
void invertPressed(HWND formWindow) {
  auto index = static_cast<int16_t>(GetWindowWord(formWindow, kRunWordPressed));
  FormView form(formOfWindow(formWindow));
  if (!form.valid() || !form.inUse(index) || form.object(index).window() != 0) return;
  // The rectangle is in surface coordinates: left 100 with a scroll offset of 96 is inverted from
  // x = 4.
  RECT r = form.object(index).rect();
  int dx = form.scrollOffset(FormAxis::across);
  int dy = form.scrollOffset(FormAxis::down);
  HDC dc = GetDC(formWindow);
  PatBlt(dc, r.left - dx, r.top - dy, r.right - r.left, r.bottom - r.top, DSTINVERT);
  ReleaseDC(formWindow, dc);
}

void buttonDown(HWND formWindow, POINT point) {
  RunningForms& forms = runningForms();
  // buttonUp holds mouseBusy while it finishes a click; a press that arrives in that time is
  // dropped.
  if (forms.mouseBusy) return;
  int index = HITTEST(formWindow, point, 1);
  if (index < 0) {
    SetWindowWord(formWindow, kRunWordPressed, static_cast<WORD>(-1));
    FORMEVENT(formWindow, kFormUnload, kFormMouseDown, 1);
    return;
  }
  bool field;
  {
    FormView form(formOfWindow(formWindow));
    field = form.object(index).kind() == kKindDataField;
  }
  // A press on a data field only moves the focus. With -1 stored, its release goes to the form as
  // kFormMouseUp.
  if (field) {
    if (FIELDFOCUSALLOWED(formWindow, index)) giveFocus(formWindow, index);
    SetWindowWord(formWindow, kRunWordPressed, static_cast<WORD>(-1));
    return;
  }
  SetWindowWord(formWindow, kRunWordPressed, static_cast<WORD>(index));
  forms.mousePressed = true;
  // With the capture the release reaches this window even when the pointer has left it. The word
  // is set before invertPressed, which reads the index from there.
  SetCapture(formWindow);
  invertPressed(formWindow);
}

void buttonUp(HWND formWindow, POINT point) {
  RunningForms& forms = runningForms();
  auto pressed = static_cast<int16_t>(GetWindowWord(formWindow, kRunWordPressed));
  if (pressed < 0 || !forms.mousePressed) {
    FORMEVENT(formWindow, kFormUnload, kFormMouseUp, 1);
    return;
  }
  forms.mousePressed = false;
  forms.mouseBusy = true;
  int under = HITTEST(formWindow, point, 1);
  // Must come before the word is reset to -1 below, or the object would stay inverted.
  invertPressed(formWindow);
  if (under == pressed && (maskAt(formWindow, pressed) & kEventClick) != 0) postObjectEvent(formWindow, pressed, kEventClick);
  forms.mouseDragging = false;
  SetWindowWord(formWindow, kRunWordPressed, static_cast<WORD>(-1));
  ReleaseCapture();
  forms.mouseBusy = false;
}

}  // namespace

bool formMouse(HWND formWindow, UINT message, WPARAM, LPARAM lParam) {
  POINT point = pointOf(lParam);
  switch (message) {
    case WM_LBUTTONDOWN:
      buttonDown(formWindow, point);
      return true;
    case WM_LBUTTONUP:
      buttonUp(formWindow, point);
      return true;
    // Windows sends this in place of the second WM_LBUTTONDOWN, so buttonDown does not run: no
    // capture and no inversion.
    case WM_LBUTTONDBLCLK: {
      int index = HITTEST(formWindow, point, 1);
      if (index < 0) {
        FORMEVENT(formWindow, kFormUnload, kFormMouseDouble, 1);
      } else if ((maskAt(formWindow, index) & kEventDoubleClick) != 0) {
        postObjectEvent(formWindow, index, kEventDoubleClick);
      }
      return true;
    }
    case WM_RBUTTONDOWN:
      FORMEVENT(formWindow, kFormUnload, kFormRightDown, 1);
      return true;
    case WM_RBUTTONUP:
      FORMEVENT(formWindow, kFormUnload, kFormRightUp, 1);
      return true;
    default:
      return false;
  }
}

}  // namespace plt::forms
