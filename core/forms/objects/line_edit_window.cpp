// The LINEDIT window: class registration, creation from a creation block, the window procedure,
// the clipboard and the notifications to the owner (see line_edit.h).
#include <cstring>
#include <new>

#include "forms/objects/line_edit.h"
#include "forms/objects/line_edit_view.h"
#include "kernel/locked_block.h"
#include "model/task_state.h"
#include "win16.h"

namespace plt::forms::lineedit {
namespace {

// Runs a one-line edit control whose state sits in a movable global block, the block's handle
// being kept in window word 0. Messages enter at MYEDITWNDPROC, which locks the record, leaves the
// text work to functions such as LINEDITKEYDOWN and lineEditSetText, and then brings caret and
// picture up to date. Handlers that alter the text report it as a bool, and the procedure tells
// the owner only after the handler's lock has ended. CREATELINEEDIT attaches the record last, so
// messages sent during creation find none and take the early exits.
constexpr const char* kClassName = "LINEDIT";
constexpr DWORD kChildStyle = WS_CHILD | WS_CLIPSIBLINGS;
constexpr DWORD kBorderStyle = 0x00800000;

// Refreshes `running` from the task's run mode at each call, so the text functions work with the
// current state and not with one stored earlier.
LineEditModes& modes() {
  LineEditModes& m = lineEditTask().modes;
  m.running = task().run.runMode != 0;
  return m;
}

// EN_CHANGE is sent, so that the owner sees the new text at once; the focus codes are posted.
void notifyOwner(HWND window, HWND owner, WORD code) {
  // The 16-bit WM_COMMAND layout: window handle in the low word, notification code in the high
  // word, control id in wParam.
  LPARAM lParam = MAKELPARAM(window, code);
  WPARAM id = GetWindowWord(window, GWW_ID);
  if (code == EN_CHANGE) {
    SendMessage(owner, WM_COMMAND, id, lParam);
  } else {
    PostMessage(owner, WM_COMMAND, id, lParam);
  }
}

// After a change of the text: the modified flag, then EN_CHANGE to the owner.
void changed(HWND window) {
  HWND owner;
  {
    // The owner is copied out so that the lock ends before the sends below; the owner reacts to
    // EN_CHANGE at once and may send messages back to this control.
    RecordLock r(window);
    if (!r) return;
    owner = r->owner;
  }
  // Goes through the window procedure, which takes its own lock. The flag is set first, so an
  // owner that asks EM_GETMODIFY while handling EN_CHANGE already gets 1.
  SendMessage(window, EM_SETMODIFY, 1, 0);
  notifyOwner(window, owner, EN_CHANGE);
}

// Repaints the whole control, or from `from` (device pixels) to its right edge.
void repaint(HWND window, int from, Repaint how) {
  if (how == Repaint::kNone) return;
  RECT area;
  GetClientRect(window, &area);
  if (how == Repaint::kFromCaret) area.left = static_cast<int16_t>(from);
  InvalidateRect(window, &area, TRUE);
}

// The outcome of an edit: beep, caret and repaint. The repainted area starts left of both the
// caret before the edit (`repaintFrom`) and the caret after it, so the changed characters are in it.
bool apply(HWND window, LineEditRecord& r, const EditOutcome& outcome, int repaintFrom) {
  if (outcome.beep) MessageBeep(0);
  placeCaret(window, r);
  // With the caret going from pixel 40 back to 33, the area starts at 33; with typing that moves
  // it from 33 to 40, it starts at 33 as well.
  repaint(window, repaintFrom < r.repaintX ? repaintFrom : r.repaintX, outcome.repaint);
  return outcome.changed;
}

// Puts the selected text (mask characters for a password) on the clipboard.
void copySelection(HWND window, const LineEditRecord& r) {
  if (!r.selActive) return;
  int count = r.selEnd - r.selStart;
  // One byte more than the selection for the terminator of CF_TEXT: a selection from 2 to 5 puts
  // three characters into a block of four.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<DWORD>(count + 1));
  {
    // The scope ends the lock before the block is handed over, since the clipboard must get it
    // unlocked.
    platform::LockedBlock<char> text(block);
    if (!text) {
      if (block != 0) GlobalFree(block);
      return;
    }
    std::memcpy(text.get(), shownText(r) + r.selStart, static_cast<size_t>(count));
    text[count] = '\0';
  }
  if (!OpenClipboard(window)) {
    GlobalFree(block);
    return;
  }
  EmptyClipboard();
  // Once this succeeds the clipboard owns the block and it must not be freed here; until then it
  // is still ours, so each failure frees it.
  if (SetClipboardData(CF_TEXT, block) == 0) GlobalFree(block);
  CloseClipboard();
}

// The clipboard's text, at most 255 characters ("" when there is none).
void clipboardText(HWND window, char* out, int size) {
  out[0] = '\0';
  if (!OpenClipboard(window)) return;
  // The handle stays the clipboard's: it is read only while the clipboard is open and is not
  // freed.
  HGLOBAL block = static_cast<HGLOBAL>(GetClipboardData(CF_TEXT));
  if (platform::LockedBlock<const char> text(block); text) {
    // The scan ends at the terminator, at the end of the block or one short of the buffer,
    // whichever comes first. A buffer of 8 bytes takes at most 7 characters.
    DWORD available = GlobalSize(block);
    int n = 0;
    while (n < size - 1 && static_cast<DWORD>(n) < available && text[n] != '\0') ++n;
    std::memcpy(out, text.get(), static_cast<size_t>(n));
    out[n] = '\0';
  }
  CloseClipboard();
}

// Ends the edit when the focus leaves (or on Enter and Tab): the caret goes, numbers are laid out.
HWND loseFocus(HWND window, LineEditRecord& r) {
  // Enter and Tab run this before the focus has moved, and the WM_KILLFOCUS that may follow runs
  // it again, so the text step has to stand a second run.
  lineEditLoseFocusText(r, modes());
  DestroyCaret();
  lineEditTask().caretDestroyed = true;
  return r.owner;
}

// LINEDITKEYDOWN alters the record and describes what is left to do in its outcome: help, a
// message to post, beep, caret and repaint. True means that the text changed. Enter and Tab only
// end the edit here; they do not move the focus.
bool keyDown(HWND window, WPARAM key) {
  RecordLock r(window);
  if (!r) return false;
  if (key == VK_RETURN || key == VK_TAB) {
    loseFocus(window, *r.get());
    return false;
  }
  // Read before the edit moves the caret; apply compares it with the position afterwards.
  int repaintFrom = r->repaintX;
  KeyOutcome outcome = LINEDITKEYDOWN(*r.get(), modes(), static_cast<WORD>(key), GetKeyState(VK_SHIFT) < 0,
                                      GetKeyState(VK_CONTROL) < 0);
  if (outcome.help) {
    char help[kLineEditHelpWidth];
    lstrcpyn(help, r->help, sizeof help);
    MessageBox(0, help, "Help", MB_TASKMODAL | MB_ICONINFORMATION);
    // The message box takes the focus, which ends the edit through WM_KILLFOCUS. Taking it back
    // brings WM_SETFOCUS and with it the caret.
    SetFocus(window);
    return false;
  }
  // Posted, so it is handled after this key is finished and the record is unlocked.
  if (outcome.post != 0) PostMessage(window, outcome.post, 0, 0);
  if (!outcome.placeCaret) return false;
  bool wasSelected = r->selActive;
  bool result = apply(window, *r.get(), outcome.edit, repaintFrom);
  if (wasSelected || key == kKeyInsert) InvalidateRect(window, nullptr, TRUE);
  return result;
}

// Backspace, Tab and Enter are dropped in silence, as they also arrive as WM_KEYDOWN, where Tab
// and Enter end the edit. Other control codes, such as 0x01 from Ctrl+A, get a beep. True means
// that the text changed.
bool character(HWND window, WPARAM ch) {
  if (ch == '\b' || ch == '\t' || ch == '\r') return false;
  if (ch < 0x20 || ch > 0xFF) {
    MessageBeep(0);
    return false;
  }
  RecordLock r(window);
  if (!r) return false;
  bool wasSelected = r->selActive;
  int repaintFrom = r->repaintX;
  EditOutcome outcome = LINEDITTYPECHAR(*r.get(), modes(), static_cast<char>(ch));
  // A repaint from the caret could leave part of the old highlight on the screen, so an accepted
  // character repaints everything; a refused one keeps the outcome's own choice.
  if (wasSelected && !outcome.beep) outcome.repaint = Repaint::kAll;
  return apply(window, *r.get(), outcome, repaintFrom);
}

// Serves the press and the move with the button held; `down` tells lineEditMouseAt which it is.
// The position handed on counts from the first visible character, not from the start of the text.
void mouse(HWND window, LPARAM lParam, bool down) {
  RecordLock r(window);
  if (!r) return;
  measureView(window, *r.get());
  // The cast keeps the sign: under capture the mouse can be left of the window, and 0xFFFB has to
  // arrive as -5, not as 65531.
  int count = charactersBefore(window, *r.get(), static_cast<int16_t>(LOWORD(lParam)));
  lineEditMouseAt(*r.get(), count, down);
  placeCaret(window, *r.get());
  InvalidateRect(window, nullptr, TRUE);
}

// Clipboard and replacement messages: true when the text counts as changed.
bool clipboardMessage(HWND window, UINT message, LPARAM lParam) {
  RecordLock r(window);
  if (!r) return false;
  LineEditRecord& record = *r.get();
  switch (message) {
    case WM_COPY:
      copySelection(window, record);
      return false;
    case WM_CUT:
      if (!record.selActive) return false;
      // The copy has to come before the delete, which removes the characters it reads.
      copySelection(window, record);
      LINEDITDELETE(record, modes(), DeleteHow::kCut);
      break;
    case WM_PASTE: {
      char text[kLineEditTextSize];
      clipboardText(window, text, sizeof text);
      lineEditReplaceSelection(record, modes(), text);
      break;
    }
    case EM_REPLACESEL:
      lineEditReplaceSelection(record, modes(), reinterpret_cast<const char*>(lParam));
      break;
    case WM_CLEAR:
      // Without a selection, cut and clear report no change and the owner hears nothing. Paste and
      // EM_REPLACESEL report a change even when the text ends up the same.
      if (!record.selActive) return false;
      lineEditReplaceSelection(record, modes(), "");
      break;
    default:
      return false;
  }
  placeCaret(window, record);
  InvalidateRect(window, nullptr, TRUE);
  return true;
}

// The word is cleared before the block is freed, so a later message finds no record instead of a
// dead handle, and a second call does nothing.
void freeRecord(HWND window) {
  HGLOBAL handle = static_cast<HGLOBAL>(GetWindowWord(window, 0));
  if (handle == 0) return;
  SetWindowWord(window, 0, 0);
  GlobalFree(handle);
}

void fillRecord(LineEditRecord& r, HWND parent, const LineEditCreateBlock& block) {
  r.owner = parent;
  r.special = block.special;
  r.maxLength = block.maxLength < 1 ? 1 : block.maxLength > kLineEditMaxLength ? kLineEditMaxLength : block.maxLength;
  // Needs r.maxLength from the line above: it is at least 1, so the upper bound cannot fall below
  // 0. A block with length 5 and 9 decimals ends with 5 and 4.
  r.decimals = block.decimals < 0 ? 0 : block.decimals > r.maxLength - 1 ? static_cast<int16_t>(r.maxLength - 1) : block.decimals;
  r.flags = block.flags;
  r.backColor = block.backColor;
  r.textColor = block.textColor;
  r.border = block.border;
  lstrcpyn(r.help, block.help, sizeof r.help);
  if (inputType(r.flags) == kInputTemplate) {
    char templateText[kTemplateCells + 1];
    // A longer template is cut to kTemplateCells characters before it is compiled.
    lstrcpyn(templateText, block.templateText, sizeof templateText);
    compileTemplate(r, templateText);
  }
}

// Font description, font and margin, on a twips context of the new window.
bool measureOnCreation(HWND window, LineEditRecord& r, const LineEditCreateBlock& block) {
  HDC dc = GetDC(window);
  if (dc == 0) return false;
  setTwipsMapping(dc);
  r.font = block.font;
  // A password field takes the stock fixed-pitch font whatever the block asks for, which gives its
  // mask characters equal widths.
  if (inputType(r.flags) == kInputPassword) {
    GetObject(GetStockObject(ANSI_FIXED_FONT), sizeof r.font, &r.font);
    // The stock font's height is in pixels, the record's in twips. Converting both the height and
    // the origin and subtracting leaves a plain length, free of any offset of the mapping: at 96
    // pixels per inch, 12 pixels span 180 twips.
    POINT height{0, static_cast<int16_t>(r.font.lfHeight)};
    DPtoLP(dc, &height, 1);
    POINT origin{0, 0};
    DPtoLP(dc, &origin, 1);
    r.font.lfHeight = static_cast<int16_t>(height.y - origin.y);
  }
  // A full font table gives 0, which does not make the creation fail.
  r.fontHandle = sharedFont(r.font);
  // One vertical dialog unit, an eighth of the base height: a base height of 16 gives 2 pixels.
  // The result is kept for the task, not in the record, so each creation sets it anew.
  POINT margin{0, static_cast<int16_t>(HIWORD(GetDialogBaseUnits()) / 8)};
  DPtoLP(dc, &margin, 1);
  lineEditTask().margin = margin.y;
  SetMapMode(dc, MM_TEXT);
  ReleaseDC(window, dc);
  return true;
}

}  // namespace
}  // namespace plt::forms::lineedit

using namespace plt;
using namespace plt::forms;
using namespace plt::forms::lineedit;

// Registers the class once for the task. A failed RegisterClass leaves the flag clear, so the next
// creation tries again.
WORD _EDITREGISTRATION(HINSTANCE instance) {
  PLT_ENTRY(0);
  LineEditTask& state = lineEditTask();
  if (state.registered) return 1;
  WNDCLASS wc{};
  // Without this style WM_LBUTTONDBLCLK would not arrive and a double click could not select a
  // word.
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = MYEDITWNDPROC;
  // Room for window word 0. Windows clears the extra bytes, so a new window starts without a
  // record.
  wc.cbWndExtra = 4;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(0, IDC_IBEAM);
  wc.lpszClassName = kClassName;
  if (RegisterClass(&wc) == 0) return 0;
  state.registered = true;
  return 1;
}

// Returns 0 when a step fails, with the window and the block already given up. The record is
// filled and measured while still detached and goes into the window word complete and unlocked.
HWND CREATELINEEDIT(HWND parent, const LineEditCreateBlock* block) {
  if (block == nullptr) return 0;
  HINSTANCE instance = static_cast<HINSTANCE>(GetWindowWord(parent, GWW_HINSTANCE));
  if (_EDITREGISTRATION(instance) == 0) return 0;
  DWORD style = kChildStyle | ((block->border & kLineEditBorder) != 0 ? kBorderStyle : 0);
  const RECT& rc = block->rect;
  HWND window = CreateWindow(kClassName, "", style, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, parent,
                             static_cast<HMENU>(block->id), instance, nullptr);
  if (window == 0) return 0;
  HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(LineEditRecord));
  platform::LockedBlock<uint8_t> locked(handle);
  void* bytes = locked.get();
  if (bytes == nullptr) {
    // No control is left without its record.
    if (handle != 0) GlobalFree(handle);
    DestroyWindow(window);
    return 0;
  }
  // Builds the record inside the global block. freeRecord releases the memory without running a
  // destructor, so the record must not hold members that need one.
  LineEditRecord* r = new (bytes) LineEditRecord();
  fillRecord(*r, parent, *block);
  LineEditTask& state = lineEditTask();
  // The mask belongs to the task: the first password field fills it with its `special` character,
  // and later ones find it filled.
  if (inputType(r->flags) == kInputPassword && state.passwordMask[0] == '\0') {
    std::memset(state.passwordMask, r->special, kLineEditMaxLength);
    state.passwordMask[kLineEditMaxLength] = '\0';
  }
  initialText(*r, modes());
  bool measured = measureOnCreation(window, *r, *block);
  locked.unlock();
  if (!measured) {
    // The handle is not in the window word yet, so WM_DESTROY finds nothing to free and this is
    // the only release.
    GlobalFree(handle);
    DestroyWindow(window);
    return 0;
  }
  SetWindowWord(window, 0, handle);
  // The window was created without WS_VISIBLE, so it is not painted before its record is attached.
  if (block->visible != 0) ShowWindow(window, SW_SHOWNORMAL);
  if ((block->flags & kInputDisabled) != 0) EnableWindow(window, FALSE);
  return window;
}

// Records keep the handles they took from the table, so the task's controls should be gone before
// this runs. The count goes back to 0, which makes a second call harmless.
void _RELEASELINEEDITFONTSTRUCT() {
  PLT_ENTRY_VOID();
  LineEditTask& state = lineEditTask();
  for (int i = 0; i < state.fontCount; ++i) DeleteObject(state.fonts[i].handle);
  state.fontCount = 0;
}

// Returns the previous state, or 0 without a window or record. Only switching on places the caret
// and repaints.
int16_t LINEDITSETCHECK(HWND window, BOOL on) {
  if (window == 0) return 0;
  RecordLock r(window);
  if (!r) return 0;
  int16_t previous = lineEditSetCheckText(*r.get(), modes(), on);
  if (on) {
    placeCaret(window, *r.get());
    InvalidateRect(window, nullptr, TRUE);
  }
  return previous;
}

// 0 also stands for a missing window or record.
int16_t LINEDITGETCHECK(HWND window) {
  if (window == 0) return 0;
  RecordLock r(window);
  return r ? r->checking : 0;
}

// The buffer is emptied before the record is looked up, so a window without one yields an empty
// string and not old bytes.
void LINEDITGETRAWTEXT(HWND window, char* buffer, int size) {
  if (buffer == nullptr || size <= 0) return;
  buffer[0] = '\0';
  RecordLock r(window);
  if (r) lineEditRawText(*r.get(), buffer, size);
}

// Handlers cause further messages to this same window, such as EM_SETMODIFY from changed or
// WM_SETFOCUS after SetFocus, so the procedure must stay re-entrant, and the record may have
// altered after such a call.
LRESULT MYEDITWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  PLT_ENTRY(0);
  switch (message) {
    case WM_DESTROY:
      freeRecord(window);
      return 0;
    case WM_SETFOCUS: {
      RecordLock r(window);
      if (!r) return 0;
      lineEditGainFocus(*r.get(), modes());
      placeCaret(window, *r.get());
      notifyOwner(window, r->owner, EN_SETFOCUS);
      return 0;
    }
    case WM_KILLFOCUS: {
      RecordLock r(window);
      if (!r) return 0;
      loseFocus(window, *r.get());
      InvalidateRect(window, nullptr, TRUE);
      // Paints at once, so the text as laid out by loseFocus is on the screen before the owner
      // handles the posted EN_KILLFOCUS.
      UpdateWindow(window);
      notifyOwner(window, r->owner, EN_KILLFOCUS);
      return 0;
    }
    case WM_SETTEXT: {
      bool textChanged;
      {
        RecordLock r(window);
        if (!r) return 0;
        // Read before the new text goes in: a view that was scrolled is repainted even when the
        // text turns out the same.
        bool scrolled = r->firstVisible != 0;
        textChanged = lineEditSetText(*r.get(), modes(), reinterpret_cast<const char*>(lParam));
        if (GetFocus() == window) placeCaret(window, *r.get());
        if (textChanged || scrolled) InvalidateRect(window, nullptr, TRUE);
      }
      if (textChanged) changed(window);
      return 0;
    }
    case WM_GETTEXT: {
      RecordLock r(window);
      if (!r) return 0;
      return lineEditGetText(*r.get(), modes(), reinterpret_cast<char*>(lParam), static_cast<int>(wParam));
    }
    case WM_GETTEXTLENGTH: case EM_LINELENGTH: {
      RecordLock r(window);
      return r ? r->length : 0;
    }
    case WM_PAINT: {
      RecordLock r(window);
      // DefWindowProc validates the update region; just returning 0 would bring WM_PAINT again
      // without end.
      if (!r) return DefWindowProc(window, message, wParam, lParam);
      paint(window, *r.get());
      return 0;
    }
    case WM_ERASEBKGND: {
      RecordLock r(window);
      if (r) eraseBackground(window, *r.get(), static_cast<HDC>(wParam));
      return 1;
    }
    case WM_KEYDOWN:
      if (keyDown(window, wParam)) changed(window);
      return 0;
    case WM_CHAR:
      if (character(window, wParam)) changed(window);
      return 0;
    case WM_LBUTTONDOWN:
      lineEditTask().capture = true;
      SetCapture(window);
      mouse(window, lParam, true);
      // Comes after mouse has set the caret and dropped its lock, so WM_SETFOCUS starts from the
      // clicked position.
      if (GetFocus() != window) SetFocus(window);
      return 0;
    case WM_MOUSEMOVE:
      // A drag that began outside the task's LINEDIT windows leaves the flag clear, so passing
      // over with the button held selects nothing.
      if (lineEditTask().capture && (wParam & MK_LBUTTON) != 0) mouse(window, lParam, false);
      return 0;
    case WM_LBUTTONUP:
      if (lineEditTask().capture) ReleaseCapture();
      lineEditTask().capture = false;
      return 0;
    case WM_LBUTTONDBLCLK: {
      RecordLock r(window);
      if (!r) return 0;
      lineEditSelectWord(*r.get());
      placeCaret(window, *r.get());
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    }
    case WM_COPY: case WM_CUT: case WM_PASTE: case EM_REPLACESEL: case WM_CLEAR:
      if (clipboardMessage(window, message, lParam)) changed(window);
      return 0;
    case EM_GETSEL: {
      RecordLock r(window);
      if (!r) return 0;
      // Without a selection the answer is an empty range at the caret: caret 7 gives 7 in both
      // words.
      return r->selActive ? MAKELONG(r->selStart, r->selEnd) : MAKELONG(r->caret, r->caret);
    }
    case EM_SETSEL: {
      RecordLock r(window);
      if (!r) return 0;
      LINEDITSETSEL(*r.get(), LOWORD(lParam), HIWORD(lParam));
      placeCaret(window, *r.get());
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    }
    case EM_GETRECT:
      // This is the outer rectangle in screen coordinates; a caller that needs client coordinates
      // has to convert it.
      if (lParam != 0) GetWindowRect(window, reinterpret_cast<RECT*>(lParam));
      return 0;
    case EM_GETMODIFY: {
      RecordLock r(window);
      return r ? r->modified : 0;
    }
    case EM_SETMODIFY: {
      RecordLock r(window);
      if (r) r->modified = wParam != 0 ? 1 : 0;
      return 0;
    }
    // Accepted without effect; the limit comes from maxLength in the creation block.
    case EM_LIMITTEXT:
      return 0;
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}
