// The window of a running form: class registration, the window procedure and the closing.
#include <cstdio>

#include "forms/window/form_hooks.h"
#include "forms/paint/form_paint.h"
#include "forms/window/form_scroll.h"
#include "forms/objects/object_drop.h"
#include "forms/window/running_forms.h"
#include "forms/objects/spreadsheet_object.h"
#include "model/form_record.h"
#include "model/gdi_cache.h"
#include "model/task_state.h"
#include "forms/builtins/actions_executor.h"
#include "script/interpreter.h"
#include "script/script_libraries.h"
#include "win16.h"
#include "pltdll/sheet_notifications.h"

namespace plt::forms {
namespace {

// Registers the window class of running forms and turns the messages of such a window into form
// events, script procedure runs, painting, scrolling and focus changes. TSTWNDPROC dispatches each
// message to a handler, and what a handler does not finish goes to runDefaultProc, which picks the
// frame, MDI child or plain default procedure. Registration has to come first, since it loads the
// class name that later identifies these windows. Creation then fills the window words that the
// other handlers read, and activation keeps the task's accelerator target and current MDI client
// up to date.
constexpr WORD kHostStringRunClass = 22;
constexpr int16_t kKeyEventProcedure = static_cast<int16_t>(0x810D);
constexpr int16_t kTimerEventProcedure = static_cast<int16_t>(0x810C);
constexpr UINT kMsgSqlDateText = 1044;
constexpr WORD kHandCursor = 91;
constexpr WPARAM kCompilerCloseQuery = 361;

HWND mdiClientOf(HWND formWindow) { return static_cast<HWND>(runField(formWindow, run::kMdiClient)); }

// GetParent also returns the owner of a popup window, so the WS_CHILD style is tested before the
// parent's class name is compared.
bool isMdiChild(HWND formWindow) {
  HWND parent = GetParent(formWindow);
  if (parent == 0 || (GetWindowLong(formWindow, GWL_STYLE) & WS_CHILD) == 0) return false;
  char name[16];
  GetClassName(parent, name, sizeof name);
  return lstrcmpi(name, "mdiclient") == 0;
}

void runFixedProcedure(HWND formWindow, int16_t procedure, WORD argument) {
  RUNSCRIPT(formWindow, procedure, argument, "", "", nullptr, 1, nullptr, 0, nullptr, nullptr);
}

// In a combo box with an edit part the focus is in the child edit, so the edit's parent is
// examined as well. An edit control with any other parent is left alone.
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

LRESULT onCreate(HWND window, LPARAM lParam) {
  ++runningForms().runningCount;
  const auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
  const void* parameter = create != nullptr ? create->lpCreateParams : nullptr;
  // For an MDI child, lpCreateParams points to the MDICREATESTRUCT, and the caller's own pointer
  // is one level deeper, in its lParam. A zero lParam means that no form record was passed.
  if (isMdiChild(window) && parameter != nullptr) {
    parameter = reinterpret_cast<const MDICREATESTRUCT*>(parameter)->lParam == 0
                    ? nullptr
                    : reinterpret_cast<const void*>(reinterpret_cast<const MDICREATESTRUCT*>(parameter)->lParam);
  }
  // The parameter is the address of a handle, not the handle itself, so the caller's variable has
  // to live until the window is created.
  HGLOBAL record = parameter != nullptr ? *static_cast<const HGLOBAL*>(parameter) : 0;
  SetWindowWord(window, kRunWordRecord, record);
  SetWindowWord(window, kRunWordPressed, static_cast<WORD>(-1));
  // Returning -1 from WM_CREATE makes Windows destroy the window and the creating call return 0,
  // so no form goes on without its run record.
  return allocateRunRecord(window) ? 0 : -1;
}

LRESULT onEraseBackground(HWND window, HDC dc) {
  if (IsIconic(window)) return 1;
  FormView form(formOfWindow(window));
  if (!form.valid()) return 1;
  COLORREF colour = form.backColor();
  // The brush belongs to this one erase and is deleted after the fill; keeping it would use up a
  // GDI object on every repaint.
  HBRUSH brush = CreateSolidBrush(colour == kSystemColor ? GetSysColor(COLOR_WINDOW) : colour);
  RECT client;
  GetClientRect(window, &client);
  FillRect(dc, &client, brush);
  DeleteObject(brush);
  return 1;
}

LRESULT onSysCommand(HWND window, WPARAM wParam, LPARAM lParam) {
  // Windows uses the low four bits of the command itself, so they are masked off: 0xF063 is still
  // SC_CLOSE (0xF060).
  if ((wParam & 0xFFF0) != SC_CLOSE) return runDefaultProc(window, WM_SYSCOMMAND, wParam, lParam);
  // The field is cleared before the close event so that only a cancel set during this event
  // counts. The event passes 0 as its last argument, where activation passes 1, because its
  // handler must have run before the field is read on return.
  setRunField(window, run::kCancelClose, 0);
  FORMEVENT(window, kFormClose, kFormClose, 0);
  if (runField(window, run::kCancelClose) != 0) return 0;
  HWND parent = GetParent(window);
  // A hidden or disabled parent is made usable before the form closes, so that Windows can hand
  // activation back to it. The test window is exempt.
  if (window != task().run.testWindow && parent != 0) {
    if (!IsWindowVisible(parent)) ShowWindow(parent, SW_SHOWNORMAL);
    if (!IsWindowEnabled(parent)) EnableWindow(parent, TRUE);
  }
  return runDefaultProc(window, WM_SYSCOMMAND, wParam, lParam);
}

LRESULT onActivate(HWND window, WPARAM wParam) {
  RunningForms& forms = runningForms();
  if (LOWORD(wParam) != WA_INACTIVE) {
    forms.acceleratorTarget = window;
    // For a form without an MDI client this stores 0. The accelerator target, in contrast, stays
    // set when the window is deactivated.
    task().run.mdiCurrent = mdiClientOf(window);
    if (!IsIconic(window)) FORMEVENT(window, kFormActivate, kFormActivate, 1);
  } else {
    task().run.mdiCurrent = 0;
    FORMEVENT(window, kFormDeactivate, kFormDeactivate, 1);
  }
  return 0;
}

LRESULT onKeyDown(HWND window, WPARAM wParam, LPARAM lParam) {
  HWND active = GetActiveWindow();
  // A key that reaches this form while another window is active is passed on to that window, and
  // the form's own key procedure does not run for it.
  if (active != window && active != 0) {
    PostMessage(active, WM_KEYDOWN, wParam, lParam);
    return 0;
  }
  // Codes 0x30 to 0x6F include the digits, letters and numeric pad digits, which are reported as
  // characters through WM_CHAR instead. Adding 1024 keeps key codes apart from character codes: F1
  // (0x70) is reported as 1136, and Enter as 1037 here and as 13 once translated to a character.
  if (objectControls().reportKeys && (wParam < 0x30 || wParam > 0x6F)) {
    runFixedProcedure(window, kKeyEventProcedure, static_cast<WORD>(wParam + 1024));
  }
  return 0;
}

LRESULT onFormEventMessage(HWND window, WPARAM wParam, LPARAM lParam) {
  // The message parameter is an unsigned word, so the cast is what turns 0xFFFF into -1 and 0xFFFE
  // into -2.
  auto index = static_cast<int16_t>(wParam);
  if (index == -1) {
    runFormHook(FormHook::kEvaluateFields, window, lParam);
  } else if (index == -2) {
    // The SQL client of connection 1 converts a date text in the task's date order.
    HWND sql = task().host.sqlWindows[0];
    if (sql != 0 && IsWindow(sql)) SendMessage(sql, kMsgSqlDateText, task().intl.dateOrder(), lParam);
  } else {
    RUNOBJECTACTION(window, index, LOWORD(lParam));
  }
  return 0;
}

// The form's own icon (read from its form file or set by a script, kept by the form), or 0.
HICON ownIcon(HWND window) {
  FormView form(formOfWindow(window));
  return form.valid() ? static_cast<HICON>(form.iconHandle()) : HICON(0);
}

// The host's icon named like the running-form class, a new handle.
HICON hostIcon(HWND window) {
  auto instance = static_cast<HINSTANCE>(GetWindowWord(window, GWW_HINSTANCE));
  return LoadIcon(instance != 0 ? instance : task().host.instance, runningForms().className);
}

LRESULT onPaint(HWND window) {
  if (!IsIconic(window)) {
    PAINTFORM(window);
    return 0;
  }
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  // The icon's background has to be painted before the icon is drawn over it.
  runDefaultProc(window, WM_ICONERASEBKGND, dc, 0);
  // A file's icon block is no icon of this layer: DrawIcon refuses it and the host icon shows.
  HICON own = ownIcon(window);
  // Drawing is part of the condition, so a refused icon falls through to the host's. Only the host
  // icon is destroyed here, because the form keeps its own handle for later paints.
  if (own != 0 && DrawIcon(dc, 0, 0, own)) {
  } else if (HICON icon = hostIcon(window)) {
    DrawIcon(dc, 0, 0, icon);
    DestroyIcon(icon);
  }
  EndPaint(window, &paint);
  return 0;
}

// Over an object that asks for it (object flag 2) the core library's hand cursor shows.
LRESULT onSetCursor(HWND window, WPARAM wParam, LPARAM lParam) {
  // The object test applies to the client area alone; over borders, caption and scroll bars the
  // default processing picks the cursor. Returning 1 stops it from setting the arrow again.
  if (LOWORD(lParam) == HTCLIENT) {
    POINT point;
    GetCursorPos(&point);
    ScreenToClient(window, &point);
    if (HITTEST(window, point, 0) >= 0) {
      SetCursor(LoadCursor(GetModuleHandle("PLT"), MAKEINTRESOURCE(kHandCursor)));
      return 1;
    }
  }
  return runDefaultProc(window, WM_SETCURSOR, wParam, lParam);
}

// In debug mode the compiler's window decides whether a top-level form closes.
LRESULT onClose(HWND window, WPARAM wParam, LPARAM lParam) {
  HWND compiler = task().host.compilerWindow;
  // The form stays open here, and the compiler's window only receives a posted question. A close
  // from the system menu arrives after onSysCommand has run the close event, since the default
  // processing of SC_CLOSE sends WM_CLOSE.
  if (task().run.debugMode != 0 && compiler != 0 && GetParent(window) == 0 && IsWindow(compiler)) {
    PostMessage(compiler, WM_COMMAND, kCompilerCloseQuery, 0);
    return 1;
  }
  return runDefaultProc(window, WM_CLOSE, wParam, lParam);
}

}  // namespace

LRESULT runDefaultProc(HWND formWindow, UINT message, WPARAM wParam, LPARAM lParam) {
  // Messages that arrive before WM_CREATE find no run record, so the client reads as 0 and they go
  // to the child or plain procedure. A frame needs DefFrameProc with its client handle for its MDI
  // handling to work.
  HWND client = mdiClientOf(formWindow);
  if (client != 0) return DefFrameProc(formWindow, client, message, wParam, lParam);
  if (isMdiChild(formWindow)) return DefMDIChildProc(formWindow, message, wParam, lParam);
  return DefWindowProc(formWindow, message, wParam, lParam);
}

}  // namespace plt::forms

using namespace plt;
using namespace plt::forms;

PLT_API ATOM _TSTCLASSREGISTRATION(HINSTANCE instance) {
  PLT_ENTRY(0);
  RunningForms& forms = runningForms();
  // Repeated calls return the first atom. If RegisterClass fails, the atom stays 0 and the next
  // call tries again.
  if (forms.classAtom != 0) return forms.classAtom;
  if (LoadString(instance, kHostStringRunClass, forms.className, sizeof forms.className) <= 0) return 0;
  WNDCLASS wc{};
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = TSTWNDPROC;
  // These extra bytes hold the window words that onCreate fills; without them SetWindowWord would
  // have nowhere to store the handles.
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
      // Moves of a hidden window, such as those made while it is being set up, raise no event.
      if (IsWindowVisible(window)) FORMEVENT(window, kFormSized, kFormMoved, 1);
      return runDefaultProc(window, message, wParam, lParam);
    case WM_SIZE:
      if (IsWindowVisible(window)) {
        sizeFormScrollBars(window, static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam)));
        // The codes follow the size type: kFormSized for restored, plus 1 for minimized, plus 2
        // for maximized. Types 3 and 4 report that some other window was maximized or restored, so
        // they raise no event.
        if (wParam <= 2) FORMEVENT(window, kFormSized, static_cast<WORD>(kFormSized + wParam), 1);
      }
      // A frame lays out its MDI client between the two bars and returns at once, because
      // DefFrameProc would stretch the client over the whole frame.
      if (wParam != SIZE_MINIMIZED && mdiClientOf(window) != 0) {
        SETMDIBARSIZES(window, runningForms().mdiTopBar, runningForms().mdiBottomBar);
        return 0;
      }
      return runDefaultProc(window, message, wParam, lParam);
    case WM_ACTIVATE:
      return onActivate(window, wParam);
    case WM_MDIACTIVATE:
      // In this message wParam is a flag: nonzero for the child being activated, zero for the one
      // losing activation. The child's parent is the MDI client, the same kind of handle that
      // onActivate stores for a frame.
      if (wParam != 0) {
        task().run.mdiCurrent = GetParent(window);
        FORMEVENT(window, kFormActivate, kFormActivate, 1);
        RESTOREFOCUS(window);
      } else {
        task().run.mdiCurrent = 0;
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
      return onPaint(window);
    case WM_QUERYDRAGICON:
      if (HICON own = ownIcon(window)) return own;
      return hostIcon(window);
    case WM_SETCURSOR:
      return onSetCursor(window, wParam, lParam);
    case WM_CLOSE:
      return onClose(window, wParam, lParam);
    case WM_MENUSELECT:
      if (MENUSELECTEVENT(window, static_cast<WORD>(wParam), LOWORD(lParam), static_cast<HMENU>(HIWORD(lParam)))) return 0;
      return runDefaultProc(window, message, wParam, lParam);
    case WM_PALETTECHANGED:
      setRunField(window, run::kPaletteChanged, 1);
      // The window skips changes it caused itself; otherwise its repaint could realize the palette
      // again and start an endless round of messages.
      if (static_cast<HWND>(wParam) != window) InvalidateRect(window, nullptr, TRUE);
      return 0;
    case WM_QUERYNEWPALETTE:
      // A repaint is needed only if the palette has changed since the last query, and the mark is
      // cleared so that the next query does not repaint again.
      if (runField(window, run::kPaletteChanged) == 0) return 0;
      setRunField(window, run::kPaletteChanged, 0);
      InvalidateRect(window, nullptr, TRUE);
      return 1;
    case WM_ERASEBKGND:
      return onEraseBackground(window, static_cast<HDC>(wParam));
    case WM_CTLCOLOR: {
      // In 16-bit messages lParam carries the control's window in its low word and the control
      // type in its high word. A null brush leaves the colours to the default processing.
      HBRUSH brush = FORMCTLCOLOR(static_cast<HWND>(LOWORD(lParam)), static_cast<HDC>(wParam), HIWORD(lParam));
      return brush != 0 ? brush : runDefaultProc(window, message, wParam, lParam);
    }
    case WM_DRAWITEM:
      DRAWOWNERBUTTON(window, reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_QUERYENDSESSION:
      // The close event runs before the session ends, and the answer is 1 whatever its handler
      // did.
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
      // Print Screen produces no key-down message, so it is reported on release, in the same
      // numbering as the other keys: 0x2C + 1024 = 1068.
      if (objectControls().reportKeys && wParam == VK_SNAPSHOT) runFixedProcedure(window, kKeyEventProcedure, 0x2C + 1024);
      return 0;
    case WM_CHAR:
      if (objectControls().reportKeys) runFixedProcedure(window, kKeyEventProcedure, static_cast<WORD>(wParam));
      return 0;
    case WM_TIMER:
      runFixedProcedure(window, kTimerEventProcedure, static_cast<WORD>(wParam));
      // The fixed timer procedure runs in every mode, the dispatch procedure only outside edit
      // mode.
      if (task().run.editMode == 0) CALLDISPATCHPROC(window, kTimerEventProcedure, static_cast<WORD>(wParam), "", "");
      return 0;
    case WM_COMMAND:
      return FORMCOMMAND(window, wParam, lParam);
    case WM_HSCROLL: case WM_VSCROLL:
      // The high word is the handle of a scroll bar control, and 0 means the form's own scroll
      // bars. The low word is the thumb position.
      if (HIWORD(lParam) != 0) {
        SCROLLBAREVENT(window, static_cast<WORD>(wParam), static_cast<int16_t>(LOWORD(lParam)),
                       static_cast<HWND>(HIWORD(lParam)));
      } else if (message == WM_HSCROLL) {
        scrollFormHorizontally(window, static_cast<WORD>(wParam), static_cast<int16_t>(LOWORD(lParam)));
      } else {
        scrollFormVertically(window, static_cast<WORD>(wParam), static_cast<int16_t>(LOWORD(lParam)));
      }
      return 0;
    case kMsgFormEvent:
      return onFormEventMessage(window, wParam, lParam);
    case kMsgReplaceForm:
      REPLACEFORM(window, static_cast<HGLOBAL>(wParam));
      return 0;
    case sheet_notice::kDoubleClick: case sheet_notice::kDataChanged: case sheet_notice::kClick:
      postSpreadsheetNoticeEvent(window, message, wParam);
      return 0;
    case kMsgDrop:
      RECEIVEDROP(window, static_cast<HGLOBAL>(LOWORD(lParam)));
      return 0;
    default:
      // Any message from WM_USER upward that has no case above becomes a user message event,
      // except those listed here. It still reaches the default processing afterwards.
      if (message >= WM_USER && message != kMsgPopupClosed && message != kMsgDrop &&
          message != kMsgDebugRelease1 && message != kMsgDebugRelease2) {
        USERMESSAGEEVENT(window, message, wParam, lParam);
      }
      return runDefaultProc(window, message, wParam, lParam);
  }
}
