// The window of a running form: class registration, the window procedure and the closing.
#include <cstdio>

#include "forms/form_paint.h"
#include "forms/form_scroll.h"
#include "forms/running_forms.h"
#include "model/form_record.h"
#include "model/gdi_cache.h"
#include "model/task_state.h"
#include "forms/actions_executor.h"
#include "script/interpreter.h"
#include "script/script_libraries.h"
#include "win16.h"

namespace plt {
namespace {

// Registers the window class of running forms and turns their messages into form events, script
// runs and calls to the painting, scrolling and focus code. WM_CREATE counts the window and
// allocates its run record, which later handlers read; WM_DESTROY ends in closeRunningForm, which
// undoes both. The count of running windows is shared through runningForms(), and when it falls to
// zero the script resources are released and the main window is shown again or destroyed. Much of
// what the handlers leave over goes to runDefaultProc, which picks the default procedure fitting
// the window.
constexpr WORD kHostStringRunClass = 22;
// The casts keep the bit pattern and make the numbers negative: 0x810D becomes -32499 and 0x810C
// becomes -32500.
constexpr int16_t kKeyEventProcedure = static_cast<int16_t>(0x810D);
constexpr int16_t kTimerEventProcedure = static_cast<int16_t>(0x810C);

// A non-zero result marks the form as an MDI frame; runDefaultProc and WM_SIZE both decide by it.
HWND mdiClientOf(HWND formWindow) { return static_cast<HWND>(runField(formWindow, run::kMdiClient)); }

// GetParent also returns the owner of a popup, so WS_CHILD is tested before the parent's class
// name. A longer class name is cut to 15 characters and cannot match by accident.
bool isMdiChild(HWND formWindow) {
  HWND parent = GetParent(formWindow);
  if (parent == 0 || (GetWindowLong(formWindow, GWL_STYLE) & WS_CHILD) == 0) return false;
  char name[16];
  GetClassName(parent, name, sizeof name);
  return lstrcmpi(name, "mdiclient") == 0;
}

// Shared by the key and timer messages; the caller learns nothing of the outcome, so a script
// cannot change how the message goes on.
void runFixedProcedure(HWND formWindow, int16_t procedure, WORD argument) {
  RUNSCRIPT(formWindow, procedure, argument, "", "", nullptr, 1, nullptr, 0, nullptr, nullptr);
}

// A click on the form's own surface or frame need not move the focus, so an open list would stay
// down. The focus may be on the combo box itself or on the edit control inside it, hence the look
// at the parent.
void closeFocusedComboDropDown() {
  HWND focus = GetFocus();
  if (focus == 0) return;
  char name[16];
  GetClassName(focus, name, sizeof name);
  HWND combo = 0;
  if (lstrcmpi(name, "combobox") == 0) {
    combo = focus;
  } else if (lstrcmpi(name, "edit") == 0 && GetParent(focus) != 0) {
    GetClassName(GetParent(focus), name, sizeof name);
    if (lstrcmpi(name, "combobox") == 0) combo = GetParent(focus);
  }
  if (combo != 0) SendMessage(combo, CB_SHOWDROPDOWN, FALSE, 0);
}

// The window is counted before allocateRunRecord can fail; closeRunningForm takes the count back.
LRESULT onCreate(HWND window, LPARAM lParam) {
  ++runningForms().runningCount;
  const auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
  const void* parameter = create != nullptr ? create->lpCreateParams : nullptr;
  // For an MDI child lpCreateParams points to the MDICREATESTRUCT, whose lParam carries the
  // creator's own pointer; zero there means no parameter.
  if (isMdiChild(window) && parameter != nullptr) {
    parameter = reinterpret_cast<const MDICREATESTRUCT*>(parameter)->lParam == 0
                    ? nullptr
                    : reinterpret_cast<const void*>(reinterpret_cast<const MDICREATESTRUCT*>(parameter)->lParam);
  }
  // The parameter points to the record's handle and is not the handle itself, so it has to stay
  // valid until WM_CREATE returns. Without it the window gets record 0.
  HGLOBAL record = parameter != nullptr ? *static_cast<const HGLOBAL*>(parameter) : 0;
  SetWindowWord(window, kRunWordRecord, record);
  SetWindowWord(window, kRunWordPressed, static_cast<WORD>(-1));
  // Answering -1 makes the window's creation fail, so no form runs without its run record.
  return allocateRunRecord(window) ? 0 : -1;
}

// Each path answers 1, which tells Windows that no further erasing is needed, even for an icon or
// a form without a record. The system colour is looked up at each erase, so a change of it shows
// at the next one.
LRESULT onEraseBackground(HWND window, HDC dc) {
  if (IsIconic(window)) return 1;
  FormView form(formOfWindow(window));
  if (!form.valid()) return 1;
  COLORREF colour = form.u32(header::kBackColor);
  HBRUSH brush = CreateSolidBrush(colour == kSystemColor ? GetSysColor(COLOR_WINDOW) : colour);
  RECT client;
  GetClientRect(window, &client);
  FillRect(dc, &client, brush);
  DeleteObject(brush);
  return 1;
}

LRESULT onSysCommand(HWND window, WPARAM wParam, LPARAM lParam) {
  // Windows uses the low four bits of wParam itself, so they are masked off: 0xF063 still counts
  // as SC_CLOSE, 0xF060.
  if ((wParam & 0xFFF0) != SC_CLOSE) return runDefaultProc(window, WM_SYSCOMMAND, wParam, lParam);
  // Cleared before the event so that a refusal left from an earlier attempt does not count. If the
  // field is set once the event has run, the form stays open.
  setRunField(window, run::kCancelClose, 0);
  FORMEVENT(window, kFormClose, kFormClose, 0);
  if (runField(window, run::kCancelClose) != 0) return 0;
  HWND parent = GetParent(window);
  // The parent is made visible and enabled before the form goes, so that it can take the
  // activation; a disabled parent would let another application come to the front.
  if (window != task().host.testWindow && parent != 0) {
    if (!IsWindowVisible(parent)) ShowWindow(parent, SW_SHOWNORMAL);
    if (!IsWindowEnabled(parent)) EnableWindow(parent, TRUE);
  }
  return runDefaultProc(window, WM_SYSCOMMAND, wParam, lParam);
}

// Answering 0 skips the default processing, which would put the focus on the form window itself;
// WM_NCACTIVATE restores the saved focus instead. acceleratorTarget survives deactivation and is
// cleared only when that form closes.
LRESULT onActivate(HWND window, WPARAM wParam) {
  RunningForms& forms = runningForms();
  if (LOWORD(wParam) != WA_INACTIVE) {
    forms.acceleratorTarget = window;
    task().host.mdiCurrent = mdiClientOf(window);
    if (!IsIconic(window)) FORMEVENT(window, kFormActivate, kFormActivate, 1);
  } else {
    task().host.mdiCurrent = 0;
    FORMEVENT(window, kFormDeactivate, kFormDeactivate, 1);
  }
  return 0;
}

LRESULT onKeyDown(HWND window, WPARAM wParam, LPARAM lParam) {
  HWND active = GetActiveWindow();
  // Keys that arrive while another window is active are posted on to that window and not reported
  // here.
  if (active != window && active != 0) {
    PostMessage(active, WM_KEYDOWN, wParam, lParam);
    return 0;
  }
  // Codes 0x30 to 0x6F, among them digits, letters and the numeric pad, are left to WM_CHAR.
  // Others are reported with 1024 added to keep them apart from characters: F1, 0x70, arrives as
  // 1136.
  if (objectControls().reportKeys && (wParam < 0x30 || wParam > 0x6F)) {
    runFixedProcedure(window, kKeyEventProcedure, static_cast<WORD>(wParam + 1024));
  }
  return 0;
}

LRESULT onFormEventMessage(HWND window, WPARAM wParam, LPARAM lParam) {
  // Narrowed to a signed 16-bit value first, so that an index sent as 0xFFFF compares equal to -1.
  auto index = static_cast<int16_t>(wParam);
  if (index == -1 || index == -2) return 0;  // field evaluation and SQL date conversion are the data code's
  RUNOBJECTACTION(window, index, LOWORD(lParam));
  return 0;
}

}  // namespace

// The MDI client is looked for first, because DefFrameProc needs it; a form that has one is
// treated as a frame even if it is itself an MDI child.
LRESULT runDefaultProc(HWND formWindow, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND client = mdiClientOf(formWindow);
  if (client != 0) return DefFrameProc(formWindow, client, message, wParam, lParam);
  if (isMdiChild(formWindow)) return DefMDIChildProc(formWindow, message, wParam, lParam);
  return DefWindowProc(formWindow, message, wParam, lParam);
}

// The unload event comes first, while the form's record and run fields are still there for its
// script. Everything needed later is read out before it is cleared or freed.
void closeRunningForm(HWND window) {
  RunningForms& forms = runningForms();
  TaskState& state = task();
  FORMEVENT(window, kFormUnload, kFormUnload, 0);
  int remaining = --forms.runningCount;
  if (remaining <= 0) {
    forms.runningCount = 0;
    RELEASESCRIPTRESOURCES();
  }
  script::freeFormLibraries(window);
  HWND owner = static_cast<HWND>(runField(window, run::kOwner));
  HGLOBAL record = formOfWindow(window);
  // The window lets go of the record before it is released, so that a message arriving meanwhile
  // finds 0 and not a released handle.
  SetWindowWord(window, kRunWordRecord, 0);
  SetWindowWord(window, kRunWordPressed, static_cast<WORD>(-1));
  if (record != 0) PLRELEASEPLTSTRUCT(record);
  if (remaining > 0) {
    HWND parent = GetParent(window);
    if ((GetWindowLong(window, GWL_STYLE) & WS_CHILD) == 0 && parent != 0) BringWindowToTop(parent);
    // The notice is posted, not sent, so the owner handles it after this closing is through; the
    // owner may already be gone, hence IsWindow.
    if (window != state.host.testWindow && owner != 0 && IsWindow(owner)) PostMessage(owner, kMsgPopupClosed, 0, 0);
  }
  freeRunRecord(window);
  if (forms.acceleratorTarget == window) forms.acceleratorTarget = 0;
  if (remaining <= 0) {
    if (state.host.editMode != 0) {
      state.host.runMode = 0;
      if (state.host.mainWindow != 0) {
        ShowWindow(state.host.mainWindow, SW_SHOWNORMAL);
        EnableWindow(state.host.mainWindow, TRUE);
      }
    } else if (state.host.mainWindow != 0 && IsWindow(state.host.mainWindow)) {
      DestroyWindow(state.host.mainWindow);
    }
  }
  // Cleared last, because the test for posting to the owner above still compares with it.
  if (window == state.host.testWindow) state.host.testWindow = 0;
}

}  // namespace plt

using namespace plt;

// The class is registered once and its atom kept; later calls return that atom. After a failure
// classAtom is still 0, so the next call tries again.
PLT_API ATOM _TSTCLASSREGISTRATION(HINSTANCE instance) {
  PLT_ENTRY(0);
  RunningForms& forms = runningForms();
  if (forms.classAtom != 0) return forms.classAtom;
  if (LoadString(instance, kHostStringRunClass, forms.className, sizeof forms.className) <= 0) return 0;
  WNDCLASS wc{};
  // Without CS_DBLCLKS no WM_LBUTTONDBLCLK would reach the window procedure.
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = TSTWNDPROC;
  wc.cbWndExtra = kRunWindowBytes;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(14);
  wc.lpszClassName = forms.className;
  forms.classAtom = RegisterClass(&wc);
  return forms.classAtom;
}

PLT_API LRESULT TSTWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  PLT_ENTRY(DefWindowProc(window, message, wParam, lParam));
  switch (message) {
    case WM_CREATE:
      return onCreate(window, lParam);
    case WM_DESTROY:
      closeRunningForm(window);
      return 0;
    case WM_MOVE:
      if (IsWindowVisible(window)) FORMEVENT(window, kFormSized, kFormMoved, 1);
      return runDefaultProc(window, message, wParam, lParam);
    case WM_SIZE:
      if (IsWindowVisible(window)) {
        RUNFORMSIZE(window, static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam)));
        // Only 0 to 2 (restored, minimized, maximized) concern this window, and they are added to
        // the event's code: maximizing gives kFormSized + 2.
        if (wParam <= 2) FORMEVENT(window, kFormSized, static_cast<WORD>(kFormSized + wParam), 1);
      }
      if (wParam != SIZE_MINIMIZED && mdiClientOf(window) != 0) {
        MoveWindow(mdiClientOf(window), 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        return 0;
      }
      return runDefaultProc(window, message, wParam, lParam);
    case WM_ACTIVATE:
      return onActivate(window, wParam);
    case WM_MDIACTIVATE:
      // This is the 16-bit form of the message, where wParam is a flag telling whether this child
      // is being activated.
      if (wParam != 0) {
        task().host.mdiCurrent = GetParent(window);
        FORMEVENT(window, kFormActivate, kFormActivate, 1);
        RESTOREFOCUS(window);
      } else {
        task().host.mdiCurrent = 0;
        FORMEVENT(window, kFormDeactivate, kFormDeactivate, 1);
        SAVEFOCUS(window);
      }
      return 0;
    case WM_NCACTIVATE:
      if (wParam != 0) {
        RESTOREFOCUS(window);
      } else if (!IsIconic(window)) {
        SAVEFOCUS(window);
      }
      return runDefaultProc(window, message, wParam, lParam);
    case WM_PAINT:
      PAINTFORM(window);
      return 0;
    case WM_ERASEBKGND:
      return onEraseBackground(window, static_cast<HDC>(wParam));
    case WM_CTLCOLOR: {
      // The 16-bit message packs the control into the low word of lParam and its type into the
      // high word. A null brush leaves the colours to the default procedure.
      HBRUSH brush = FORMCTLCOLOR(static_cast<HWND>(LOWORD(lParam)), static_cast<HDC>(wParam), HIWORD(lParam));
      return brush != 0 ? brush : runDefaultProc(window, message, wParam, lParam);
    }
    case WM_DRAWITEM:
      DRAWOWNERBUTTON(window, reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_QUERYENDSESSION:
      FORMEVENT(window, kFormClose, kFormClose, 0);
      return 1;
    case WM_SYSCOMMAND:
      return onSysCommand(window, wParam, lParam);
    case WM_NCLBUTTONDOWN:
      closeFocusedComboDropDown();
      return runDefaultProc(window, message, wParam, lParam);
    case WM_LBUTTONDOWN:
      closeFocusedComboDropDown();
      [[fallthrough]];
    case WM_LBUTTONUP: case WM_LBUTTONDBLCLK: case WM_MOUSEMOVE: case WM_RBUTTONDOWN: case WM_RBUTTONUP:
      if (formMouse(window, message, wParam, lParam)) return 0;
      return runDefaultProc(window, message, wParam, lParam);
    case WM_KEYDOWN:
      return onKeyDown(window, wParam, lParam);
    case WM_KEYUP:
      // Print Screen sends no WM_KEYDOWN, so it is reported on release, as 44 + 1024 = 1068.
      if (objectControls().reportKeys && wParam == VK_SNAPSHOT) runFixedProcedure(window, kKeyEventProcedure, 0x2C + 1024);
      return 0;
    case WM_CHAR:
      if (objectControls().reportKeys) runFixedProcedure(window, kKeyEventProcedure, static_cast<WORD>(wParam));
      return 0;
    case WM_TIMER:
      runFixedProcedure(window, kTimerEventProcedure, static_cast<WORD>(wParam));
      if (task().host.editMode == 0) CALLDISPATCHPROC(window, kTimerEventProcedure, static_cast<WORD>(wParam), "", "");
      return 0;
    case WM_COMMAND:
      return FORMCOMMAND(window, wParam, lParam);
    case WM_HSCROLL: case WM_VSCROLL:
      // The high word holds the handle of a scroll bar control; zero means the form's own scroll
      // bars.
      if (HIWORD(lParam) != 0) {
        SCROLLBAREVENT(window, static_cast<WORD>(wParam), static_cast<int16_t>(LOWORD(lParam)),
                       static_cast<HWND>(HIWORD(lParam)));
      } else if (message == WM_HSCROLL) {
        RUNFORMHSCROLL(window, static_cast<WORD>(wParam), static_cast<int16_t>(LOWORD(lParam)));
      } else {
        RUNFORMVSCROLL(window, static_cast<WORD>(wParam), static_cast<int16_t>(LOWORD(lParam)));
      }
      return 0;
    case kMsgFormEvent:
      return onFormEventMessage(window, wParam, lParam);
    case kMsgReplaceForm:
      REPLACEFORM(window, static_cast<HGLOBAL>(wParam));
      return 0;
    default:
      // Application messages reach the script except the four named here; kMsgFormEvent and
      // kMsgReplaceForm were taken by their cases above.
      if (message >= WM_USER && message != kMsgPopupClosed && message != kMsgDrop &&
          message != kMsgDebugRelease1 && message != kMsgDebugRelease2) {
        USERMESSAGEEVENT(window, message, wParam, lParam);
      }
      return runDefaultProc(window, message, wParam, lParam);
  }
}
