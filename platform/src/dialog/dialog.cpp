// The dialog manager: dialogs from templates, DefDlgProc, the modal loop and EndDialog.
#include <algorithm>
#include <utility>

#include "controls/control_util.h"
#include "dialog/dialog_internal.h"
#include "dialog/dialog_template.h"
#include "display/display.h"
#include "kernel/locked_block.h"
#include "user/kept_state.h"

namespace dialog {

namespace {

// A dialog's state is kept in its window record.
constexpr user::StateSlot kDialogSlot = &user::Window::dialog;

// The procedure and parameter of the dialog being created, for its first messages.
struct Creating {
  // Set only around CreateWindowEx in createFromTemplate. DefDlgProc falls back on it while the
  // window has no DialogState yet.
  DLGPROC proc = nullptr;
};
Creating g_creating;

// Messages whose answer is the dialog procedure's own return value, not DWL_MSGRESULT.
bool returnsDirectly(UINT message) {
  return message == WM_CTLCOLOR || message == WM_COMPAREITEM || message == WM_VKEYTOITEM ||
         message == WM_CHARTOITEM || message == WM_QUERYDRAGICON || message == WM_INITDIALOG;
}

// Gives the base units of a font, with a null font standing for the system font. The width is the
// average over 52 letters, rounded: a 364-pixel alphabet gives 364 / 26 = 14, then (14 + 1) / 2 =
// 7. Both results are at least 1.
void measureFont(HFONT font, int* x, int* y) {
  HDC dc = GetDC(0);
  HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(SYSTEM_FONT));
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  // The average width of the alphabet, as Windows measures proportional dialog fonts.
  static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  int width = LOWORD(GetTextExtent(dc, kAlphabet, 52));
  *x = std::max(1, (width / 26 + 1) / 2);
  *y = std::max(1, static_cast<int>(tm.tmHeight));
  // The old font goes back first, since a font still selected in a DC cannot be deleted cleanly
  // later.
  SelectObject(dc, old);
  ReleaseDC(0, dc);
}

// A horizontal unit is a quarter of the base width and a vertical one an eighth of the base
// height: with base units 8 and 16, 10 units are 20 pixels either way. It multiplies before
// dividing so that only the final fraction is lost.
int toPixelsX(const DialogState& s, int units) { return units * s.baseX / 4; }
int toPixelsY(const DialogState& s, int units) { return units * s.baseY / 8; }

// Goes through the children from the top of the z-order, which createFromTemplate makes the same
// as the template order. Answers 0 when no control qualifies.
HWND firstTabStop(HWND dialog) {
  for (HWND h = GetWindow(dialog, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
    if ((GetWindowLong(h, GWL_STYLE) & WS_TABSTOP) && IsWindowVisible(h) && IsWindowEnabled(h)) return h;
  return 0;
}

// Where the focus goes back to in a dialog: the control that had it when the dialog was last
// deactivated while that is still one of the dialog's (its handle may since name another window),
// else the first control that takes it.
HWND focusTarget(HWND dialog, const DialogState* s) {
  return s && s->focusSaved && IsChild(dialog, s->focusSaved) ? s->focusSaved : firstTabStop(dialog);
}

// What DefDlgProc falls back on when the dialog procedure leaves a message alone. The state can be
// null here, as during creation, so each use of it is guarded.
LRESULT defaultDialogMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  DialogState* s = stateOf(hwnd);
  switch (message) {
    case WM_CLOSE: {
      HWND cancel = GetDlgItem(hwnd, IDCANCEL);
      // A disabled Cancel button blocks closing. A dialog without one still gets IDCANCEL, with a
      // null control handle, so its procedure can end it.
      if (!cancel || IsWindowEnabled(cancel)) PostMessage(hwnd, WM_COMMAND, IDCANCEL, MAKELPARAM(cancel, BN_CLICKED));
      return 0;
    }
    case WM_ERASEBKGND: {
      HDC hdc = static_cast<HDC>(wParam);
      // The dialog asks itself for its brush: the message goes through DefDlgProc, which hands
      // back the brush the dialog procedure returns, or a default one when it returns 0.
      HBRUSH brush = static_cast<HBRUSH>(SendMessage(hwnd, WM_CTLCOLOR, hdc, MAKELPARAM(hwnd, CTLCOLOR_DLG)));
      if (!brush) brush = PltSysColorBrush(COLOR_WINDOW);
      RECT rc;
      GetClientRect(hwnd, &rc);
      FillRect(hdc, &rc, brush);
      return 1;
    }
    case WM_ACTIVATE:
      // Remembered for focusTarget, which checks that the handle is still a child before using it.
      if (s && wParam == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus && IsChild(hwnd, focus)) s->focusSaved = focus;
      } else if (s && wParam != WA_INACTIVE) {
        // The focus stays where it is inside the dialog; else it goes back where it was, or to the
        // first control that takes it.
        HWND focus = GetFocus();
        if (focus && IsChild(hwnd, focus)) return 0;
        HWND target = focusTarget(hwnd, s);
        if (target) setDialogFocus(hwnd, target);
        else DefWindowProc(hwnd, message, wParam, lParam);
      }
      return 0;
    case WM_SETFOCUS: {
      // The dialog window does not keep the focus itself but passes it on to a control, if one can
      // take it.
      HWND target = focusTarget(hwnd, s);
      if (target) setDialogFocus(hwnd, target);
      return 0;
    }
    case WM_NEXTDLGCTL: {
      HWND target;
      // A nonzero low word of lParam means wParam is the control itself. Otherwise wParam is a
      // direction: nonzero for the previous tab stop, zero for the next.
      if (LOWORD(lParam)) target = static_cast<HWND>(wParam);
      else target = GetNextDlgTabItem(hwnd, GetFocus(), wParam != 0);
      if (target) setDialogFocus(hwnd, target);
      return 0;
    }
    case DM_GETDEFID:
      // The id is in the low word and the DC_HASDEFID mark in the high word, which defaultId takes
      // apart. A plain 0 means there is no default.
      return s && s->defId ? MAKELRESULT(s->defId, DC_HASDEFID) : 0;
    case DM_SETDEFID: {
      if (!s) return FALSE;
      HWND old = GetDlgItem(hwnd, s->defId);
      if (old && isPushButton(old)) SendMessage(old, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
      // Sending BM_SETSTYLE can run other code that destroys the dialog, so the state is looked up
      // again rather than used through the old pointer.
      s = stateOf(hwnd);
      if (!s) return FALSE;
      s->defId = static_cast<WORD>(wParam);
      HWND now = GetDlgItem(hwnd, s->defId);
      if (now && isPushButton(now)) SendMessage(now, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
      return TRUE;
    }
    case WM_GETFONT:
      return s ? s->font.get() : 0;
    case WM_NCDESTROY: {
      // A dialog's menu (from its template) goes with it.
      if (HMENU menu = GetMenu(hwnd)) DestroyMenu(menu);
      LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
      // Dropped last, because DefWindowProc may still need the window's record. Dropping the state
      // also deletes the template font it owns.
      user::dropState(hwnd, kDialogSlot);
      return r;
    }
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

LRESULT dialogWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) { return DefDlgProc(hwnd, message, wParam, lParam); }

// Builds the dialog hidden, adds its controls, sends WM_INITDIALOG and only then shows it if the
// template asks for that. Base units come first, since every position and size depends on them.
// Answers 0 when the window cannot be created or is destroyed along the way.
HWND createFromTemplate(HINSTANCE hInstance, const Template& t, HWND owner, DLGPROC proc, LPARAM param) {
  DialogState st;
  st.proc = proc;
  if (t.style & DS_SETFONT) {
    // Points to pixels at 96 per inch: 8 points give 8 * 96 / 72, rounded to 11. The minus sign
    // asks for a character height rather than a cell height.
    int height = -MulDiv(t.pointSize, 96, 72);
    st.font = TemplateFont(
        CreateFont(height, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, VARIABLE_PITCH | FF_SWISS, t.face.c_str()));
  }
  // Kept as a plain handle because st gives up its font when it is moved into the window record,
  // while the controls below still need it.
  const HFONT font = st.font.get();
  if (font) measureFont(font, &st.baseX, &st.baseY);
  else systemBaseUnits(&st.baseX, &st.baseY);

  // Without WS_VISIBLE the window stays hidden while its controls are made, so the user does not
  // see it being put together. The template's own flag is looked at again at the end.
  DWORD style = t.style & ~(WS_VISIBLE | DS_SETFONT);
  if (t.style & DS_MODALFRAME) style |= WS_DLGFRAME;
  int x = toPixelsX(st, t.x), y = toPixelsY(st, t.y);
  RECT frame = controls::makeRect(0, 0, toPixelsX(st, t.cx), toPixelsY(st, t.cy));
  HMENU menu = t.menu.empty() ? 0 : LoadMenu(hInstance, t.menu.c_str());
  // The template gives the size of the client area. This grows the rectangle by the borders,
  // caption and menu, leaving left and top at zero or below.
  AdjustWindowRect(&frame, style, menu != 0);
  // Template positions count from the owner's client area. A child's are already relative to its
  // parent, and DS_ABSALIGN asks for screen positions.
  if (!(t.style & DS_ABSALIGN) && owner && !(style & WS_CHILD)) {
    POINT origin{0, 0};
    ClientToScreen(owner, &origin);
    x += origin.x;
    y += origin.y;
  }
  // Moves the window out by its frame so that the client area, not the border, lands on the
  // template position: with frame.left at -3 the window starts 3 pixels further left.
  x += frame.left;
  y += frame.top;
  // Keep the dialog on the screen.
  int w = frame.right - frame.left, h = frame.bottom - frame.top;
  // On a 640-pixel screen a 200-pixel dialog at x = 500 moves to 440. The inner max keeps the
  // range valid for a dialog wider than the screen, which then starts at 0.
  x = std::clamp(x, 0, std::max(0, GetSystemMetrics(SM_CXSCREEN) - w));
  y = std::clamp(y, 0, std::max(0, GetSystemMetrics(SM_CYSCREEN) - h));

  const char* cls = t.className.empty() ? "#32770" : t.className.c_str();
  g_creating.proc = proc;
  HWND hwnd = CreateWindowEx(0, cls, t.caption.c_str(), style, x, y, w, h, owner, menu, hInstance, nullptr);
  g_creating.proc = nullptr;
  if (!hwnd) {
    // No window took the menu, so it is freed here. Otherwise it is freed at the dialog's
    // WM_NCDESTROY.
    if (menu) DestroyMenu(menu);
    return 0;
  }
  // The window takes the state and its font; st keeps its base units for placing the items.
  user::stateOf<DialogState>(hwnd, kDialogSlot) = std::move(st);

  for (const TemplateItem& item : t.items) {
    // A text given by number is passed to the control as a string such as "#12".
    std::string text = item.textOrdinal ? "#" + std::to_string(item.textOrdinal) : item.text;
    const void* extra = item.extra.empty() ? nullptr : item.extra.data();
    HWND ctl = CreateWindowEx(0, item.className.c_str(), text.c_str(), (item.style | WS_CHILD) & ~WS_POPUP,
                              toPixelsX(st, item.x), toPixelsY(st, item.y), toPixelsX(st, item.cx), toPixelsY(st, item.cy),
                              hwnd, item.id, hInstance, const_cast<void*>(extra));
    // Creating a control can call back into the dialog procedure, which may destroy the dialog.
    if (!IsWindow(hwnd)) return 0;
    // A control that cannot be created is left out and the dialog goes on without it.
    if (!ctl) continue;
    // New children go on top; moving each to the bottom keeps the template order from GW_CHILD on.
    SetWindowPos(ctl, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
    if (font) SendMessage(ctl, WM_SETFONT, font, FALSE);
    // The low four bits of the style tell the kind of button, but mean other things in other
    // classes, hence the class check. If several buttons are marked as default, the last one
    // counts.
    if ((item.style & 0x0F) == BS_DEFPUSHBUTTON && controls::classIs(ctl, "BUTTON")) stateOf(hwnd)->defId = item.id;
  }
  HWND first = firstTabStop(hwnd);
  // A nonzero answer to WM_INITDIALOG lets the dialog manager set the focus. On zero the procedure
  // has placed it itself and it is left alone.
  if (SendMessage(hwnd, WM_INITDIALOG, first, param) && IsWindow(hwnd)) {
    if (first && IsWindow(first)) setDialogFocus(hwnd, first);
  }
  if (!IsWindow(hwnd)) return 0;
  if (t.style & WS_VISIBLE) {
    ShowWindow(hwnd, SW_SHOWNORMAL);
    UpdateWindow(hwnd);
  }
  return hwnd;
}

}  // namespace

// Shows the dialog and takes messages until EndDialog marks the state as ended or the window is
// gone, then gives the owner back its input and destroys the window. The state is fetched anew
// after anything that can run the dialog procedure, since its pointer dies with the window.
int runModal(HWND hwnd, HWND owner) {
  DialogState* s = stateOf(hwnd);
  if (!s) return -1;
  s->modal = true;
  // An owner that was already disabled, for instance by another modal dialog, must stay so
  // afterwards; only what was disabled here is enabled again.
  bool ownerWasEnabled = owner && IsWindowEnabled(owner);
  if (ownerWasEnabled) EnableWindow(owner, FALSE);
  ShowWindow(hwnd, SW_SHOWNORMAL);
  UpdateWindow(hwnd);
  std::string caption = controls::windowText(hwnd);
  int answer;
  if (PltTestTakeAnswer(caption.c_str(), &answer)) {
    HWND button = GetDlgItem(hwnd, answer);
    // Cleared first so that the flag tells about this command and not an earlier one. DefDlgProc
    // sets it when the procedure has answered.
    if ((s = stateOf(hwnd))) s->commandHandled = false;
    SendMessage(hwnd, WM_COMMAND, static_cast<WPARAM>(answer), MAKELPARAM(button, BN_CLICKED));
    // A procedure that took the command and did not end (it refused, as after a failed check) goes
    // on; one that ignored it ends with the answer.
    if ((s = stateOf(hwnd)) && !s->ended && !s->commandHandled) EndDialog(hwnd, answer);
  }
  // Keeps WM_ENTERIDLE to one for each time the queue runs empty; the next message taken resets
  // it.
  bool idleAsked = false;
  while ((s = stateOf(hwnd)) && !s->ended) {
    MSG m;
    if (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
      idleAsked = false;
      if (m.message == WM_QUIT) {
        // Posted again because the quit message was meant for the program's outer loop, which
        // still has to see it once this dialog is gone.
        PostQuitMessage(static_cast<int>(m.wParam));
        EndDialog(hwnd, IDCANCEL);
        break;
      }
      if (!IsDialogMessage(hwnd, &m)) {
        TranslateMessage(&m);
        DispatchMessage(&m);
      }
      continue;
    }
    if (!idleAsked) {
      idleAsked = true;
      if (owner && IsWindow(owner) && !(GetWindowLong(hwnd, GWL_STYLE) & DS_NOIDLEMSG))
        SendMessage(owner, WM_ENTERIDLE, MSGF_DIALOGBOX, hwnd);
      // The owner may have posted something while idle, so the queue is looked at once more before
      // waiting.
      continue;
    }
    // Without a display the dialog is cancelled as soon as the queue is empty, rather than waiting
    // for input.
    if (display::isHeadless()) {
      EndDialog(hwnd, IDCANCEL);
      break;
    }
    WaitMessage();
  }
  s = stateOf(hwnd);
  // A window destroyed without EndDialog has no state left, and counts as cancelled.
  int result = s ? s->result : IDCANCEL;
  // The owner is enabled before the dialog is destroyed. While it is disabled it cannot be
  // activated, and the activation would go to some other window.
  if (ownerWasEnabled && IsWindow(owner)) EnableWindow(owner, TRUE);
  if (IsWindow(hwnd)) DestroyWindow(hwnd);
  if (owner && IsWindow(owner) && ownerWasEnabled) SetActiveWindow(owner);
  return result;
}

namespace {

// The template is used after the resource is freed, so parseTemplate must leave nothing in t that
// points into the block.
bool loadTemplate(HINSTANCE hInstance, LPCSTR name, Template* t) {
  HRSRC res = FindResource(hInstance, name, RT_DIALOG);
  if (!res) return false;
  HGLOBAL block = LoadResource(hInstance, res);
  if (!block) return false;
  platform::LockedBlock<const uint8_t> bytes(block);
  bool ok = bytes && parseTemplate(bytes.get(), SizeofResource(hInstance, res), t);
  bytes.unlock();
  FreeResource(block);
  return ok;
}

bool blockTemplate(HGLOBAL block, Template* t) {
  platform::LockedBlock<const uint8_t> bytes(block);
  return bytes && parseTemplate(bytes.get(), GlobalSize(block), t);
}

// Templates given by address only: Windows trusts the caller; we read at most one segment.
bool pointerTemplate(const void* templ, Template* t) {
  return templ && parseTemplate(static_cast<const uint8_t*>(templ), 0xFFFF, t);
}

}  // namespace

DialogState* stateOf(HWND hwnd) { return user::findState<DialogState>(hwnd, kDialogSlot); }

void systemBaseUnits(int* x, int* y) { measureFont(0, x, y); }

void registerDialogClass() {
  WNDCLASS wc{};
  wc.style = CS_GLOBALCLASS | CS_SAVEBITS | CS_DBLCLKS;
  wc.lpfnWndProc = dialogWndProc;
  // The extra window bytes hold DWL_MSGRESULT, which DefDlgProc writes for each message it passes
  // to a procedure.
  wc.cbWndExtra = DLGWINDOWEXTRA;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.lpszClassName = "#32770";
  RegisterClass(&wc);
}

namespace {
// Runs at program start through the initializer; the comma expression only gives the constant a
// value.
const bool kRegistered = (PltAddSystemClassInit(registerDialogClass), true);
}

}  // namespace dialog

using dialog::DialogState;
using dialog::stateOf;

// Asks the dialog procedure first and goes on to the default handling when it declines. For most
// messages its answer only says whether it handled the message, and the result proper comes from
// DWL_MSGRESULT.
PLT_API LRESULT DefDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  DialogState* s = stateOf(hwnd);
  DLGPROC proc = s ? s->proc : dialog::g_creating.proc;
  if (proc) {
    // Cleared so that a procedure that sets no result answers 0 and not the value left by an
    // earlier message.
    SetWindowLong(hwnd, DWL_MSGRESULT, 0);
    BOOL handled = proc(hwnd, message, wParam, lParam);
    if (message == WM_COMMAND)
      if (DialogState* now = stateOf(hwnd)) now->commandHandled = handled != FALSE;
    if (dialog::returnsDirectly(message)) {
      // For these messages the answer is the result, so a zero such as no brush for WM_CTLCOLOR
      // goes on to the default. At WM_INITDIALOG FALSE has a meaning of its own and is passed back
      // as it is.
      if (handled || message == WM_INITDIALOG) return handled;
    } else if (handled) {
      return IsWindow(hwnd) ? GetWindowLong(hwnd, DWL_MSGRESULT) : 0;
    }
    // The procedure may have destroyed the window. WM_NCDESTROY has to go on regardless, as its
    // default handling frees the menu and the state.
    if (!IsWindow(hwnd) && message != WM_NCDESTROY) return 0;
  }
  // With no procedure to decide, TRUE makes createFromTemplate set the first focus.
  if (message == WM_INITDIALOG) return TRUE;
  return dialog::defaultDialogMessage(hwnd, message, wParam, lParam);
}

// Only records the result. A modal dialog is destroyed by runModal once its loop sees the mark; a
// modeless one is hidden and stays for its owner to destroy. When called during WM_INITDIALOG, the
// mark is already there as the modal loop starts, so the loop takes no messages.
PLT_API void EndDialog(HWND hwnd, int result) {
  DialogState* s = stateOf(hwnd);
  if (!s) return;
  s->result = result;
  s->ended = true;
  if (!s->modal) ShowWindow(hwnd, SW_HIDE);
}

PLT_API HWND PltCreateDialogFromBytes(HINSTANCE hInstance, const void* templ, DWORD size, HWND owner, DLGPROC proc,
                                      LPARAM param) {
  dialog::Template t;
  if (!dialog::parseTemplate(static_cast<const uint8_t*>(templ), size, &t)) return 0;
  return dialog::createFromTemplate(hInstance, t, owner, proc, param);
}

PLT_API HWND CreateDialogParam(HINSTANCE hInstance, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param) {
  dialog::Template t;
  if (!dialog::loadTemplate(hInstance, name, &t)) return 0;
  return dialog::createFromTemplate(hInstance, t, owner, proc, param);
}
PLT_API HWND CreateDialog(HINSTANCE hInstance, LPCSTR name, HWND owner, DLGPROC proc) {
  return CreateDialogParam(hInstance, name, owner, proc, 0);
}
PLT_API HWND CreateDialogIndirectParam(HINSTANCE hInstance, const void* templ, HWND owner, DLGPROC proc, LPARAM param) {
  dialog::Template t;
  if (!dialog::pointerTemplate(templ, &t)) return 0;
  return dialog::createFromTemplate(hInstance, t, owner, proc, param);
}
PLT_API HWND CreateDialogIndirect(HINSTANCE hInstance, const void* templ, HWND owner, DLGPROC proc) {
  return CreateDialogIndirectParam(hInstance, templ, owner, proc, 0);
}

namespace {
// Works on a copy of the template made into a popup. As a child, the dialog would be cut off from
// input together with the owner that runModal disables.
int modal(HINSTANCE hInstance, const dialog::Template& t, HWND owner, DLGPROC proc, LPARAM param) {
  dialog::Template modal = t;
  modal.style &= ~WS_CHILD;
  modal.style |= WS_POPUP;
  HWND hwnd = dialog::createFromTemplate(hInstance, modal, owner, proc, param);
  // Tells a dialog that could not be made from one that ended with a result such as 0.
  if (!hwnd) return -1;
  return dialog::runModal(hwnd, owner);
}
}  // namespace

PLT_API int DialogBoxParam(HINSTANCE hInstance, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param) {
  dialog::Template t;
  if (!dialog::loadTemplate(hInstance, name, &t)) return -1;
  return modal(hInstance, t, owner, proc, param);
}
PLT_API int DialogBox(HINSTANCE hInstance, LPCSTR name, HWND owner, DLGPROC proc) {
  return DialogBoxParam(hInstance, name, owner, proc, 0);
}
PLT_API int DialogBoxIndirectParam(HINSTANCE hInstance, HGLOBAL templ, HWND owner, DLGPROC proc, LPARAM param) {
  dialog::Template t;
  if (!dialog::blockTemplate(templ, &t)) return -1;
  return modal(hInstance, t, owner, proc, param);
}
PLT_API int DialogBoxIndirect(HINSTANCE hInstance, HGLOBAL templ, HWND owner, DLGPROC proc) {
  return DialogBoxIndirectParam(hInstance, templ, owner, proc, 0);
}

PLT_API DWORD GetDialogBaseUnits() {
  int x, y;
  dialog::systemBaseUnits(&x, &y);
  // The width is in the low word and the height in the high word: 8 and 16 give 0x00100008.
  return static_cast<DWORD>(MAKELONG(x, y));
}

// Uses the base units of this dialog's own font, so the result can differ from one worked out with
// GetDialogBaseUnits. The rectangle is left alone when hwnd is not a dialog.
PLT_API void MapDialogRect(HWND hwnd, LPRECT rect) {
  DialogState* s = stateOf(hwnd);
  if (!s || !rect) return;
  rect->left = static_cast<int16_t>(dialog::toPixelsX(*s, rect->left));
  rect->right = static_cast<int16_t>(dialog::toPixelsX(*s, rect->right));
  rect->top = static_cast<int16_t>(dialog::toPixelsY(*s, rect->top));
  rect->bottom = static_cast<int16_t>(dialog::toPixelsY(*s, rect->bottom));
}

PLT_API BOOL WinHelp(HWND, LPCSTR, UINT, DWORD) { return TRUE; }
