// The accelerator filter of the host's message loop: a key press that matches an object's shortcut
// on the active running form acts on that object and is consumed.
#include "forms/window/running_forms.h"
#include "model/far_heap.h"
#include "model/form_record.h"
#include "model/task_state.h"
#include "win16.h"

using namespace plt::forms;

namespace plt::forms {
namespace {
// Turns a WM_KEYDOWN or WM_SYSKEYDOWN message into a key code plus a set of modifier bits, picks
// one form window as the target and scans that form's objects in record order for a stored
// shortcut equal to both. The scan answers an index, and the run step reads the object's window
// and rectangle again through it before it clicks, focuses or posts an event. The exported entry
// answers 1 once an object has been acted on and 0 otherwise.
constexpr WORD kModifierCtrl = 1;
constexpr WORD kModifierShift = 2;
constexpr WORD kModifierAlt = 4;
constexpr WORD kOldCtrlModifier = 17;
constexpr DWORD kSimulatedPressMs = 150;

// The held keys add up as bits, so Ctrl+Shift gives 1 | 2 = 3. Key codes 1 and 2 are compared
// without modifiers, whatever is held down.
WORD pressedModifiers(WORD key) {
  if (key == 1 || key == 2) return 0;
  WORD modifiers = 0;
  if (GetKeyState(VK_MENU) < 0) modifiers |= kModifierAlt;
  if (GetKeyState(VK_CONTROL) < 0) modifiers |= kModifierCtrl;
  if (GetKeyState(VK_SHIFT) < 0) modifiers |= kModifierShift;
  return modifiers;
}

bool usable(HWND window) { return window != 0 && IsWindow(window) && IsWindowVisible(window) && IsWindowEnabled(window); }
}  // namespace

int FINDACCELERATOROBJECT(HGLOBAL record, WORD key, WORD modifiers) {
  FormView form(record);
  if (!form.valid()) return -1;
  for (int i = 0; i < form.count(); ++i) {
    ObjectSlot object = form.object(i);
    // The old value 17 is rewritten in the record itself, ahead of the filters and the comparison;
    // pressedModifiers answers at most 7, so 17 could not match.
    if (object.hotKeyModifier() == kOldCtrlModifier) object.setHotKeyModifier(kModifierCtrl);
    if (object.kind() == kKindPanel || (object.flags() & kObjectHidden) != 0) continue;
    if (object.kind() == kKindMenuItem && lstrcmpi(FARTEXT(object.name()), "Main") == 0) continue;
    if (object.window() != 0 && !IsWindowEnabled(object.window())) continue;
    WORD storedKey = object.hotKeyKey();
    if (storedKey != 0 && storedKey == key && object.hotKeyModifier() == modifiers) return i;
  }
  return -1;
}

// Sent rather than posted, so the press is handled before the wait begins. The unsigned tick
// difference stays right when the tick counter wraps.
void SIMULATECLICK(HWND window, int x, int y) {
  LPARAM point = MAKELONG(x, y);
  SendMessage(window, WM_LBUTTONDOWN, 0, point);
  DWORD start = GetTickCount();
  while (GetTickCount() - start < kSimulatedPressMs) PltSleep(10);
  SendMessage(window, WM_LBUTTONUP, 0, point);
}

void RUNACCELERATOR(HWND formWindow, int index, WORD kind) {
  HWND control;
  RECT r;
  int dx, dy;
  {
    FormView form(formOfWindow(formWindow));
    control = form.object(index).window();
    r = form.object(index).rect();
    dx = form.scrollOffset(FormAxis::across);
    dy = form.scrollOffset(FormAxis::down);
  }
  switch (kind) {
    case kKindButton:
      SIMULATECLICK(control, 1, 1);
      return;
    case kKindCustomControl: {
      LRESULT code = SendMessage(control, WM_GETDLGCODE, 0, 0);
      if ((code & (DLGC_BUTTON | DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON | DLGC_RADIOBUTTON)) != 0) {
        SIMULATECLICK(control, 1, 1);
      } else {
        SetFocus(control);
      }
      return;
    }
    case kKindTable:
      if (tableTakesFocus(formWindow, index)) SetFocus(control);
      return;
    case kKindRectangle: case kKindRoundRectangle: case kKindEllipse: case kKindLine: case kKindPicture:
    case kKindDataField:
      // The stored rectangle is unscrolled, so the offsets come off to get window coordinates, the
      // inverse of HITTEST: left 100, right 200 and dx 30 give x = 120.
      SIMULATECLICK(formWindow, (r.left + r.right) / 2 - dx, (r.top + r.bottom) / 2 - dy);
      return;
    default:
      if (control != 0) {
        if (GetFocus() != control) SetFocus(control);
      } else {
        // An object without a window cannot take the focus, so it gets a click event through the
        // form's queue.
        postObjectEvent(formWindow, index, kEventClick);
      }
      return;
  }
}

}  // namespace plt::forms

PLT_API WORD _CUSTOMTRANSLATEACCELERATOR(MSG* message) {
  PLT_ENTRY(0);
  using namespace plt;
  if (message == nullptr || (message->message != WM_KEYDOWN && message->message != WM_SYSKEYDOWN)) return 0;
  auto key = static_cast<WORD>(message->wParam);
  WORD modifiers = pressedModifiers(key);
  HWND mainForm = task().run.testWindow;
  // The test window is preferred only while an MDI form is current and that window is enabled.
  HWND form = task().run.mdiCurrent != 0 && mainForm != 0 && IsWindowEnabled(mainForm) ? mainForm
                                                                                        : runningForms().acceleratorTarget;
  if (!usable(form)) return 0;
  int index = FINDACCELERATOROBJECT(formOfWindow(form), key, modifiers);
  if (index < 0) return 0;
  WORD kind;
  {
    FormView view(formOfWindow(form));
    kind = view.object(index).kind();
  }
  RUNACCELERATOR(form, index, kind);
  return 1;
}
