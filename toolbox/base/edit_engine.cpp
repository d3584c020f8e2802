// The edit engine's window procedure: the record's life, texts, the validation protocol, the
// selection and border messages, and the helpers the typed edits share.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <utility>

#include "base/drawing.h"
#include "base/edit_engine_internal.h"
#include "base/spin_button.h"
#include "base/startup.h"
#include "gdi.h"
#include "kernel.h"
#include "pltdll/mem.h"
#include "user.h"

namespace pltdll {

// Runs a text edit whose state lives in a global memory block reached through the window's extra
// bytes: word 0 holds the engine's record, word 2 a typed edit's own block, and the long at 4 the
// procedure callEngine chains to. A replacement passes from replaceSelection to offerCandidate,
// which asks kEditValidate, announces kEnChanging, stores the text and reports kEnChanged; setText
// skips the validation. Both release the record before notifying and check IsWindow afterwards,
// because a handler may destroy the window. Overtype mode and the other typing state are shared
// between edits.
bool overtypeMode() { return engine::typing().overtype; }
void setOvertypeMode(bool overtype) { engine::typing().overtype = overtype; }

LRESULT callEngine(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // EDITFIELDWNDPROC stands in when the slot is still empty, as it is before createTypedBlock has
  // run.
  WNDPROC engine = IsWindow(hwnd) ? LongToWndProc(GetWindowLong(hwnd, 4)) : nullptr;
  return CallWindowProc(engine != nullptr ? engine : EDITFIELDWNDPROC, hwnd, message, wParam, lParam);
}

LRESULT notifyEdit(HWND hwnd, WORD code) {
  // The edit gets its own WM_COMMAND before the parent does, so a typed procedure can react first.
  // The result is the parent's.
  return SENDTOSELFANDPARENT(hwnd, WM_COMMAND, GetWindowWord(hwnd, GWW_ID), MAKELONG(hwnd, code));
}

void postEditNotice(HWND target, HWND edit, WORD code) {
  // The identifier is read now, so the posted message stays complete even if the edit is gone when
  // it arrives.
  if (target != 0) PostMessage(target, WM_COMMAND, GetWindowWord(edit, GWW_ID), MAKELONG(edit, code));
}

void setEngineText(HWND hwnd, const char* text) {
  // Goes straight to the engine, past any WM_SETTEXT handling in the typed edit's own procedure.
  callEngine(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
  repaintNow(hwnd);
}

void repaintNow(HWND hwnd) {
  InvalidateRect(hwnd, nullptr, FALSE);
  // Paints before returning instead of waiting for the message queue to run empty.
  UpdateWindow(hwnd);
}

HGLOBAL typedBlock(HWND hwnd) { return IsWindow(hwnd) ? HGLOBAL(GetWindowWord(hwnd, 2)) : 0; }

// On failure the parent hears kEnNoMemory and the result is false, which lets the WM_NCCREATE
// handler refuse the window.
bool createTypedBlock(HWND hwnd, DWORD size) {
  HGLOBAL block = KXMEMALLOC(0, size, kSharedBlockFlags);
  if (block == 0) {
    notifyEdit(hwnd, kEnNoMemory);
    return false;
  }
  SetWindowWord(hwnd, 2, block);
  SetWindowLong(hwnd, 4, WndProcToLong(EDITFIELDWNDPROC));
  return true;
}

void freeTypedBlock(HWND hwnd) {
  KXMEMFREE(typedBlock(hwnd));
  // With the word cleared, typedBlock returns 0 instead of a freed handle.
  SetWindowWord(hwnd, 2, 0);
}

void addCreationStyle(HWND hwnd, LPARAM createStruct, LONG bits) {
  auto* cs = reinterpret_cast<CREATESTRUCT*>(createStruct);
  // Both places must change: create() takes its flags from the structure, while displayOnly()
  // reads the window's style. Call this before the engine sees WM_NCCREATE.
  cs->style |= bits;
  SetWindowLong(hwnd, GWL_STYLE, GetWindowLong(hwnd, GWL_STYLE) | bits);
}

void placeSpinButton(HWND edit, HWND spin) {
  RECT client;
  GetClientRect(edit, &client);
  EditFieldLock f(edit);
  if (!f) return;
  if (spin == 0) {
    // Without a button the text may use the full client width.
    f->usableWidth = SHORT(client.right);
    return;
  }
  int inset = f->borderFlag ? engine::borderInset(*f.get()) : 0;
  int height = client.bottom - 2 * inset;
  // The button is two thirds as wide as the edit is high. For a client area of 100 by 24 and an
  // inset of 2 it is 16 by 20 at x = 82, and the text keeps 84. The engine's WM_SIZE sets the full
  // width again, so the button has to be placed anew after a resize.
  int width = client.bottom * 2 / 3;
  MoveWindow(spin, client.right - inset - width, inset, width, height, TRUE);
  f->usableWidth = SHORT(client.right - width);
}

HWND attachSpinButton(HWND edit) {
  // The 1 by 1 size is provisional; placeSpinButton gives the real one.
  HWND spin = createSpinButton(edit, kSpinLineLeft, 0, 0, 1, 1);
  if (spin == 0) return 0;
  if (engine::displayOnly(edit) || !IsWindowEnabled(edit)) EnableWindow(spin, FALSE);
  placeSpinButton(edit, spin);
  return spin;
}

void trimBlanks(char* text) {
  size_t start = 0, length = strlen(text);
  while (start < length && text[start] == ' ') ++start;
  while (length > start && text[length - 1] == ' ') --length;
  // The ranges may overlap, hence memmove. Text made only of blanks ends with start equal to
  // length and becomes empty.
  memmove(text, text + start, length - start);
  text[length - start] = 0;
}

}  // namespace pltdll

namespace pltdll::engine {

// One state serves every edit, so a change of overtype mode made for one window holds for the
// others too.
TypingState& typing() {
  static TypingState state;
  return state;
}

bool displayOnly(HWND hwnd) { return (GetWindowLong(hwnd, GWL_STYLE) & kEditDisplayOnly) != 0; }

int lastCaretIndex(const EditField& f) {
  // Right-aligned overtyping keeps the caret on a character: 5 characters allow index 4 at most.
  // Otherwise it may stand behind the last one, at 5.
  return f.rightAligned && typing().overtype && f.length > 0 ? f.length - 1 : f.length;
}

void clearSelection(EditField& f) {
  f.selectionFlag = 0;
  // The empty selection collapses onto the caret, so the caret must have its new value before this
  // call.
  f.selectionStart = f.selectionEnd = f.caret;
}

// Clamps the index to the text, sends kEditCaretNotice with the stored value, and moves the
// visible caret only in the window that has the focus.
void setCaretIndex(HWND hwnd, EditField& f, int index) {
  f.caret = SHORT(index < 0 ? 0 : index > f.length ? f.length : index);
  SendMessage(hwnd, kEditCaretNotice, f.caret, 0);
  if (GetFocus() == hwnd) placeCaret(hwnd, f);
}

void setSelection(HWND hwnd, EditField& f, int start, int end) {
  start = start < 0 ? 0 : start > f.length ? f.length : start;
  end = end < 0 ? 0 : end > f.length ? f.length : end;
  if (start > end) std::swap(start, end);
  f.selectionStart = SHORT(start);
  f.selectionEnd = SHORT(end);
  f.selectionFlag = end > start;
  TypingState& t = typing();
  // The caret takes the end opposite the anchor. Selecting 2 to 5 gives anchor 2 and caret 5 when
  // inserting, but anchor 5 and caret 2 in overtype mode. Placing the visible caret and repainting
  // are left to the caller.
  t.anchor = t.overtype ? end : start;
  f.caret = SHORT(t.overtype ? start : end);
  if (!f.selectionFlag) f.caret = SHORT(start);
}

bool offerCandidate(HWND hwnd, char* candidate, int changeIndex, int caretStep, bool inserting) {
  // The buffer must hold at least kEditTextMax + 1 bytes, since this index is written whatever the
  // text's length.
  candidate[kEditTextMax] = 0;
  {
    EditFieldLock f(hwnd);
    if (!f) return false;
    // The flag is set only while kEditValidate runs, so that the handler can tell an insertion
    // from other changes.
    f->inserting = inserting;
  }
  // The handler gets the writable buffer and may alter the candidate; an answer of 0 refuses it
  // and leaves the stored text as it was.
  LRESULT accepted = SendMessage(hwnd, kEditValidate, changeIndex, reinterpret_cast<LPARAM>(candidate));
  if (!IsWindow(hwnd)) return false;
  {
    EditFieldLock f(hwnd);
    if (f) f->inserting = 0;
  }
  if (accepted == 0) return false;
  notifyEdit(hwnd, kEnChanging);
  if (!IsWindow(hwnd)) return false;
  {
    EditFieldLock f(hwnd);
    if (!f) return false;
    // Terminated again because the handler may have rewritten the buffer, and the copy below
    // relies on the limit.
    candidate[kEditTextMax] = 0;
    strcpy(f->text, candidate);
    f->length = SHORT(strlen(f->text));
    int caret = f->caret + caretStep;
    int last = lastCaretIndex(*f.get());
    f->modified = 1;
    setCaretIndex(hwnd, *f.get(), caret > last ? last : caret);
    // Must follow setCaretIndex, so that the empty selection lies at the new caret.
    clearSelection(*f.get());
  }
  repaintNow(hwnd);
  if (IsWindow(hwnd)) notifyEdit(hwnd, kEnChanged);
  return true;
}

bool replaceSelection(HWND hwnd, const char* replacement) {
  char merged[kEditTextMax * 2 + 2];
  snprintf(merged, sizeof merged, "%s", replacement);
  merged[kEditTextMax] = 0;  // a replacement is cut to the longest text
  char candidate[kEditTextMax * 3 + 3];
  // A nonzero answer means the handler has turned merged into the complete new text. With 0, the
  // replacement is spliced in here.
  if (SendMessage(hwnd, kEditMergeReplace, 0, reinterpret_cast<LPARAM>(merged)) != 0) {
    snprintf(candidate, sizeof candidate, "%s", merged);
  } else {
    EditFieldLock f(hwnd);
    if (!f) return false;
    int start = f->selectionStart, end = f->selectionEnd;
    // With "abcdef", a selection of 1 to 3 and the replacement "XY", the candidate is "aXYdef" and
    // the caret goes to 3.
    snprintf(candidate, sizeof candidate, "%.*s%s%s", start, f->text, merged, f->text + end);
    f->caret = SHORT(start + strlen(merged));
  }
  candidate[kEditTextMax] = 0;  // what would pass 160 characters is cut
  SendMessage(hwnd, kEditBeforeReplace, 0, 0);
  // The caret was set by the merge: the engine's step is 0.
  return offerCandidate(hwnd, candidate, 0, 0);
}

// Sets the text without asking kEditValidate, but still sends both change notices. Null counts as
// an empty text.
void setText(HWND hwnd, const char* text) {
  notifyEdit(hwnd, kEnChanging);
  if (!IsWindow(hwnd)) return;
  {
    EditFieldLock f(hwnd);
    if (!f) return;
    clearSelection(*f.get());
    snprintf(f->text, sizeof f->text, "%s", text != nullptr ? text : "");
    // A maxLength of -1 means no limit of its own; a limit of 3 turns "abcdef" into "abc".
    if (f->maxLength >= 0 && f->maxLength < kEditTextMax) f->text[f->maxLength] = 0;
    if (f->caseMode == 1) AnsiUpper(f->text);
    if (f->caseMode == 2) AnsiLower(f->text);
    f->length = SHORT(strlen(f->text));
    if (f->caret > f->length) f->caret = f->length;
    f->modified = 1;
  }
  repaintNow(hwnd);
  if (IsWindow(hwnd)) notifyEdit(hwnd, kEnChanged);
}

namespace {

LRESULT create(HWND hwnd, LPARAM lParam) {
  auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
  // Zeroed memory gives the new record an empty text, a caret at 0 and no selection.
  HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_SHARE, sizeof(EditField));
  if (handle == 0) {
    notifyEdit(hwnd, kEnNoMemory);
    return FALSE;
  }
  // The handle has to be in the window word before EditFieldLock is used, as the lock is given
  // nothing but the window.
  SetWindowWord(hwnd, 0, handle);
  LONG style = cs->style;
  // A display-only edit is taken out of the dialog's Tab order.
  if (style & kEditDisplayOnly) SetWindowLong(hwnd, GWL_STYLE, GetWindowLong(hwnd, GWL_STYLE) & ~WS_TABSTOP);
  EditFieldLock f(hwnd);
  f->window = hwnd;
  f->usableWidth = SHORT(cs->cx - ((style & 0x00800000) ? 1 : 0));
  f->startOvertype = (style & kEditOvertype) != 0;
  f->rightAligned = (style & kEditRight) != 0;
  // Upper case wins when both case styles are set.
  f->caseMode = (style & kEditUpper) ? 1 : (style & kEditLower) ? 2 : 0;
  f->password = (style & kEditPassword) != 0;
  f->borderFlag = (style & kEditBorder) != 0;
  f->border = EditBorder{0, 1, GetSysColor(COLOR_BTNSHADOW), RGB(255, 255, 255), GetSysColor(COLOR_BTNFACE), 0};
  f->maxLength = -1;
  measureFont(hwnd, *f.get());
  // This resets the shared mode, not one of this window alone; focusGained works it out again for
  // the edit that gets the focus.
  typing().overtype = false;
  return TRUE;
}

void destroy(HWND hwnd) {
  HGLOBAL handle = HGLOBAL(GetWindowWord(hwnd, 0));
  if (handle == 0) return;
  {
    EditFieldLock f(hwnd);
    // The caret bitmap belongs to the record and goes with it. The font is left alone, as it
    // belongs to whoever sent WM_SETFONT.
    if (f && f->caretBitmap != 0) DeleteObject(f->caretBitmap);
  }
  if (GetFocus() == hwnd) DestroyCaret();
  GlobalFree(handle);
  // A zero word makes a second call return at the test above instead of freeing the block twice.
  SetWindowWord(hwnd, 0, 0);
}

void focusGained(HWND hwnd) {
  if (displayOnly(hwnd)) return;
  notifyEdit(hwnd, kEnFocus);
  EditFieldLock f(hwnd);
  if (!f) return;
  TypingState& t = typing();
  t.overtype = f->startOvertype || t.keptOvertype;
  // In overtype mode the caret must cover a character: with 5 characters, index 5 moves back to 4.
  if (t.overtype && f->length > 0 && f->caret >= f->length) f->caret = SHORT(f->length - 1);
  f->selectionFlag = 0;
  createCaret(hwnd, *f.get());
  placeCaret(hwnd, *f.get());
  // A new caret is hidden until it is shown, so it is put in place first.
  ShowCaret(hwnd);
}

void focusLost(HWND hwnd) {
  if (GetCapture() == hwnd) ReleaseCapture();
  DestroyCaret();
  {
    EditFieldLock f(hwnd);
    if (f) {
      // A selection does not outlive the focus; it collapses to the caret.
      clearSelection(*f.get());
      f->mouseSelecting = 0;
    }
  }
  // The release of Shift will go to the next focus window, so the flags would otherwise stay set.
  typing().shiftDown = typing().firstExtension = false;
  InvalidateRect(hwnd, nullptr, FALSE);
  notifyEdit(hwnd, kEnLostFocus);
}

LRESULT getText(HWND hwnd, WPARAM size, LPARAM buffer) {
  auto* out = reinterpret_cast<char*>(buffer);
  EditFieldLock f(hwnd);
  // A size of 0 names no buffer size: nothing can be copied safely.
  if (out == nullptr || !f || size == 0) return 0;
  int length = f->length;
  // For a text of 6 characters, a size of 7 or more copies 7 bytes, terminator included, and
  // returns 6.
  int copy = static_cast<int>(size) < length + 1 ? static_cast<int>(size) : length + 1;
  memcpy(out, f->text, copy);
  return static_cast<int>(size) < length ? static_cast<int>(size) : length;
}

LRESULT borderOut(HWND hwnd, LPARAM buffer) {
  EditFieldLock f(hwnd);
  if (!f) return 0;
  if (auto* out = reinterpret_cast<BYTE*>(buffer)) {
    const EditBorder& b = f->border;
    // The border leaves as 20 bytes, low byte first: two words at 0 and 2, then four colours at 4,
    // 8, 12 and 16. borderIn reads the same layout, so change both together.
    auto put16 = [&](int at, WORD v) { out[at] = BYTE(v), out[at + 1] = BYTE(v >> 8); };
    auto put32 = [&](int at, DWORD v) { put16(at, WORD(v)), put16(at + 2, WORD(v >> 16)); };
    put16(0, b.flags), put16(2, b.width), put32(4, b.outer1), put32(8, b.outer2), put32(12, b.inner1), put32(16, b.inner2);
  }
  return f->borderFlag;
}

LRESULT borderIn(HWND hwnd, WPARAM flag, LPARAM buffer) {
  {
    EditFieldLock f(hwnd);
    if (!f) return 0;
    f->borderFlag = flag != 0;
    // Without a buffer only the flag changes and the stored border stays.
    if (auto* in = reinterpret_cast<const BYTE*>(buffer)) {
      auto get16 = [&](int at) { return WORD(in[at] | in[at + 1] << 8); };
      auto get32 = [&](int at) { return DWORD(get16(at)) | DWORD(get16(at + 2)) << 16; };
      f->border = EditBorder{get16(0), get16(2), get32(4), get32(8), get32(12), get32(16)};
    }
  }
  RECT client;
  GetClientRect(hwnd, &client);
  // The size is unchanged, but the message lets a typed edit lay itself out again for the new
  // border. The record is unlocked by then.
  SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELONG(client.right, client.bottom));
  repaintNow(hwnd);
  return 1;
}

}  // namespace

}  // namespace pltdll::engine

using namespace pltdll;
using namespace pltdll::engine;

PLT_API WNDPROC GETKXEDITCLASSPROC() { return EDITFIELDWNDPROC; }

PLT_API LRESULT EDITFIELDWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE:
      // FALSE from WM_NCCREATE makes the creation of the window fail.
      if (!create(hwnd, lParam)) return FALSE;
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_DESTROY:
      destroy(hwnd);
      return 0;
    case WM_SIZE: {
      EditFieldLock f(hwnd);
      if (f) f->usableWidth = SHORT(LOWORD(lParam));
      return 0;
    }
    case WM_SETFOCUS:
      focusGained(hwnd);
      return 0;
    case WM_KILLFOCUS:
      focusLost(hwnd);
      return 0;
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case WM_SETTEXT:
      setText(hwnd, reinterpret_cast<const char*>(lParam));
      return 1;
    case WM_GETTEXT:
      return getText(hwnd, wParam, lParam);
    case WM_GETTEXTLENGTH: {
      EditFieldLock f(hwnd);
      return f ? f->length : 0;
    }
    case WM_PAINT:
      paint(hwnd, HDC(wParam));
      return 0;
    case WM_ERASEBKGND:
      // Claims the background as erased, which avoids flicker but leaves all filling to WM_PAINT.
      return 1;
    case WM_MOUSEACTIVATE:
      if (!displayOnly(hwnd)) SetFocus(hwnd);
      return MA_ACTIVATE;
    case WM_SETFONT: {
      EditFieldLock f(hwnd);
      if (!f) return 0;
      // Sending 0 while no font is set changes nothing, so the text is neither measured nor
      // repainted.
      if (wParam != 0 || f->font != 0) {
        f->font = HFONT(wParam);
        measureFont(hwnd, *f.get());
        if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, FALSE);
      }
      return 0;
    }
    case WM_GETFONT: {
      EditFieldLock f(hwnd);
      return f ? f->font : 0;
    }
    case WM_NCHITTEST:
      // Lets the mouse through to the window beneath, so a display-only edit behaves like a label.
      if (displayOnly(hwnd)) return HTTRANSPARENT;
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_GETDLGCODE:
      if (displayOnly(hwnd)) return DLGC_STATIC;
      // The dialog passes on arrows and characters, but Tab is not requested and still moves
      // between controls.
      return DLGC_WANTARROWS | DLGC_HASSETSEL | DLGC_WANTCHARS;
    case WM_KEYDOWN:
      return keyDown(hwnd, wParam);
    case WM_KEYUP:
      if (wParam == VK_SHIFT) typing().shiftDown = typing().firstExtension = false;
      return 0;
    case WM_CHAR:
      // Only printable ASCII is typed in; control codes such as Backspace (8) are ignored here.
      if (wParam >= 32 && wParam <= 126) typeCharacter(hwnd, static_cast<char>(wParam));
      return 0;
    case WM_LBUTTONDOWN:
      mouseDown(hwnd, static_cast<SHORT>(LOWORD(lParam)));
      return 0;
    case WM_MOUSEMOVE:
      // The cast keeps the sign: dragging left of the window delivers 0xFFFB, which means -5.
      mouseMove(hwnd, static_cast<SHORT>(LOWORD(lParam)));
      return 0;
    case WM_LBUTTONUP:
      mouseUp(hwnd);
      return 0;
    case WM_CUT:
      cutSelection(hwnd);
      return 0;
    case WM_COPY:
      copySelection(hwnd);
      return 0;
    case WM_PASTE:
      paste(hwnd);
      return 0;
    case WM_CLEAR:
      // WM_CLEAR acts only in insert mode and only on a selection.
      if (!typing().overtype) {
        bool selected;
        {
          EditFieldLock f(hwnd);
          selected = f && f->selectionFlag;
        }
        if (selected) deleteSelectionOrChar(hwnd, false);
      }
      return 0;
    case kEditGetSel: {
      EditFieldLock f(hwnd);
      if (!f) return 0;
      // Without a selection both halves carry the caret index.
      return f->selectionFlag ? MAKELONG(f->selectionStart, f->selectionEnd) : MAKELONG(f->caret, f->caret);
    }
    case kEditSetSel: {
      {
        EditFieldLock f(hwnd);
        if (!f) return 0;
        // The halves arrive unsigned and are clamped to the length, so 0 and 0xFFFF select the
        // whole text.
        setSelection(hwnd, *f.get(), LOWORD(lParam), HIWORD(lParam));
        if (GetFocus() == hwnd) placeCaret(hwnd, *f.get());
      }
      repaintNow(hwnd);
      return 0;
    }
    case kEditGetModified: {
      EditFieldLock f(hwnd);
      return f ? f->modified : 0;
    }
    case kEditSetModified: {
      EditFieldLock f(hwnd);
      if (f) f->modified = wParam != 0;
      return 0;
    }
    case kEditReplaceSel: {
      if (lParam == 0) return 0;
      bool selected;
      {
        EditFieldLock f(hwnd);
        selected = f && f->selectionFlag;
      }
      // Without a selection nothing is inserted. The answer is 1 in either case and does not tell
      // whether the text changed.
      if (selected) replaceSelection(hwnd, reinterpret_cast<const char*>(lParam));
      return 1;
    }
    case kEditValidate:
      // The plain engine accepts every candidate; a typed procedure in front of it can answer 0 to
      // refuse one.
      return 1;
    case kEditGetCaret: {
      EditFieldLock f(hwnd);
      return f ? f->caret : 0;
    }
    case kEditSetCaret: {
      EditFieldLock f(hwnd);
      if (f) setCaretIndex(hwnd, *f.get(), static_cast<int>(wParam));
      return 0;
    }
    case kEditCaretNotice:
      return lParam == 0 ? 0 : !typing().overtype;
    case kEditGetBorder:
      return borderOut(hwnd, lParam);
    case kEditSetBorder:
      return borderIn(hwnd, wParam, lParam);
    case kEditRecount: {
      EditFieldLock f(hwnd);
      if (f) {
        // Brings length and caret back in line after the record's text was written directly; the
        // count stops at kEditTextMax.
        f->length = SHORT(strnlen(f->text, kEditTextMax));
        if (f->caret > f->length) f->caret = f->length;
      }
      return 0;
    }
    case kEditPlaceCaret: {
      // The caret is shown at the selection's start (overtype) or end (insert); its index stays.
      EditFieldLock f(hwnd);
      if (f && GetFocus() == hwnd) {
        EditField shown = *f.get();
        shown.caret = typing().overtype ? f->selectionStart : f->selectionEnd;
        placeCaret(hwnd, shown);
      }
      return 0;
    }
    case kEditBeforeReplace:
    case kEditMergeReplace:
      // The 0 for kEditMergeReplace tells replaceSelection to do the splice itself.
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

namespace {
struct GeneralBlock {
  HWND parent;
};
}  // namespace

// Builds a plain text edit on the engine: it handles its own block, the initial text and the
// length limit, and passes everything else to callEngine.
PLT_API LRESULT EDITGENERALWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE:
      if (!createTypedBlock(hwnd, sizeof(GeneralBlock))) return FALSE;
      {
        TypedBlockLock<GeneralBlock> block(hwnd);
        block->parent = reinterpret_cast<CREATESTRUCT*>(lParam)->hwndParent;
      }
      return callEngine(hwnd, message, wParam, lParam);
    case WM_CREATE: {
      char name[128];
      const char* given = reinterpret_cast<CREATESTRUCT*>(lParam)->lpszName;
      snprintf(name, sizeof name, "%s", given != nullptr ? given : "");
      // The window's name becomes the first text, cut to 127 characters. This needs the record
      // made during WM_NCCREATE, and setText notifies the parent even at this early stage.
      callEngine(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name));
      return 0;
    }
    case kEditMaxLength: {
      EditFieldLock f(hwnd);
      // 0 removes the limit and larger values are held to kEditTextMax. The present text is not
      // shortened; setText applies the limit to the next one.
      if (f) f->maxLength = wParam == 0 ? -1 : SHORT(wParam > kEditTextMax ? kEditTextMax : wParam);
      return 0;
    }
    case WM_DESTROY:
      // The typed block goes first; the engine then frees its own record, still reachable through
      // the long at 4.
      freeTypedBlock(hwnd);
      return callEngine(hwnd, message, wParam, lParam);
    default:
      return callEngine(hwnd, message, wParam, lParam);
  }
}
