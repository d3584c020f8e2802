// The procedure the date and time edits share.
#include "base/clock_field.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "pltdll/date_records.h"
#include "base/startup.h"
#include "base/typed_spin.h"
#include "kernel.h"
#include "user.h"

namespace pltdll {
namespace {

// Runs the window messages of a field whose rules come from a ClockFieldKind table. clockFieldProc
// first offers a message to the spin button code, then handles it here or passes it to the edit
// engine. WM_NCCREATE makes the block that the later handlers lock for format, range and spin
// window, so it must come first. Handlers that set a text give up their lock beforehand, as the
// kind's setText may lock the block again.
void showSpin(HWND hwnd, ClockFieldBlock& block, bool on) {
  if (on && block.spin == 0) block.spin = attachSpinButton(hwnd);
  if (!on && block.spin != 0) {
    DestroyWindow(block.spin);
    block.spin = 0;
    placeSpinButton(hwnd, 0);
  }
}

LRESULT nccreate(const ClockFieldKind& kind, HWND hwnd, WPARAM wParam, LPARAM lParam) {
  // Without a block the field cannot work, so a failure here answers FALSE and the window is not
  // created.
  if (!createTypedBlock(hwnd, sizeof(ClockFieldBlock))) return FALSE;
  auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
  {
    ClockLock b(hwnd);
    b->notify = cs->hwndParent;
    b->low = b->high = -1;
    kind.initialFormat(b->format, cs->style);
  }
  addCreationStyle(hwnd, lParam, kind.engineStyle);
  // Posted, not sent, so that it arrives after creation is over.
  if (cs->style & WS_DISABLED) PostMessage(hwnd, WM_ENABLE, FALSE, 0);
  return callEngine(hwnd, WM_NCCREATE, wParam, lParam);
}

LRESULT create(const ClockFieldKind& kind, HWND hwnd, LPARAM lParam) {
  auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
  char text[24];
  // Eleven characters are enough for the longest date, such as 31-DEC-2024.
  snprintf(text, 12, "%s", cs->lpszName != nullptr ? cs->lpszName : "");
  trimBlanks(text);
  bool valid;
  {
    ClockLock b(hwnd);
    if (!b) return 0;
    if (text[0] == 0) kind.now(*b.operator->(), text);
    if (cs->style & kind.spinStyle) {
      setRecordWord(b->format, kind.spinFlag, 1);
      showSpin(hwnd, *b.operator->(), true);
    }
    // Only judged here; setText runs below, once the lock is gone, and an invalid name is left
    // out.
    valid = kind.valid(text, b->format);
  }
  if (valid) kind.setText(hwnd, text);
  setOvertypeMode(true);
  return 0;
}

void changeFormat(const ClockFieldKind& kind, HWND hwnd, const BYTE* format) {
  if (format == nullptr || !kind.acceptsFormat(format)) return;
  char text[24];
  GetWindowText(hwnd, text, 12);
  {
    ClockLock b(hwnd);
    if (!b) return;
    // The old format is kept because reformat reads the text by it and writes it by the new one.
    BYTE old[sizeof b->format];
    memcpy(old, b->format, sizeof old);
    memcpy(b->format, format, sizeof b->format);
    showSpin(hwnd, *b.operator->(), recordWord(format, kind.spinFlag) != 0);
    if (text[0] != 0) kind.reformat(old, b->format, text);
  }
  // Goes straight to the engine, so the rewritten text meets no range or validity check.
  if (text[0] != 0) callEngine(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
  repaintNow(hwnd);
}

// Two signed decimal numbers separated by a blank (a missing second reads 0).
LRESULT setRange(HWND hwnd, const char* text) {
  if (text == nullptr) return 0;
  char* end;
  LONG low = strtol(text, &end, 10), high = 0;
  // "10 20" gives 10 and 20; "100" alone gives high 0 and is refused below, leaving the old range.
  if (*end == ' ') high = strtol(end + 1, nullptr, 10);
  if (high < low) return 0;
  ClockLock b(hwnd);
  if (!b) return 0;
  b->low = low;
  b->high = high;
  return 1;
}

void setNow(const ClockFieldKind& kind, HWND hwnd) {
  char text[24];
  {
    ClockLock b(hwnd);
    if (!b) return;
    kind.now(*b.operator->(), text);
  }
  SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
  SendMessage(hwnd, kEditSetModified, 1, 0);
}

}  // namespace

LRESULT clockFieldProc(const ClockFieldKind& kind, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND spin = 0;
  // Before WM_NCCREATE has run there is no block to lock.
  if (message != WM_NCCREATE) {
    ClockLock b(hwnd);
    if (b) spin = b->spin;
  }
  LRESULT result = 0;
  if (spinFollowsField(hwnd, spin, message, wParam, lParam, &result)) return result;
  switch (message) {
    case WM_NCCREATE:
      return nccreate(kind, hwnd, wParam, lParam);
    case WM_CREATE:
      return create(kind, hwnd, lParam);
    case WM_SETTEXT:
      return kind.setText(hwnd, reinterpret_cast<const char*>(lParam));
    case kEditValidate:
      return kind.validate(hwnd, wParam, lParam);
    case kEditRange:
      return setRange(hwnd, reinterpret_cast<const char*>(lParam));
    case kEditSetFormat:
      changeFormat(kind, hwnd, reinterpret_cast<const BYTE*>(lParam));
      return 1;
    case kEditGetFormat: {
      ClockLock b(hwnd);
      if (b && lParam != 0) memcpy(reinterpret_cast<BYTE*>(lParam), b->format, sizeof b->format);
      return 1;
    }
    case WM_SETFOCUS:
      // The caret goes to the first position before the engine takes the focus, except in
      // display-only fields.
      if ((GetWindowLong(hwnd, GWL_STYLE) & kEditDisplayOnly) == 0) {
        EditFieldLock f(hwnd);
        if (f) f->caret = 0;
      }
      return callEngine(hwnd, message, wParam, lParam);
    case WM_KEYDOWN:
      if (wParam == globalKeyCode(kKeyToday)) {
        setNow(kind, hwnd);
        return 0;
      }
      // Only plain Insert is refused; with Ctrl or Shift down GetKeyState is negative and the key
      // goes on to the engine.
      if (wParam == VK_INSERT && GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_SHIFT) >= 0) {
        MessageBeep(0);
        return 0;
      }
      if (wParam == VK_UP || wParam == VK_DOWN) {
        kind.step(hwnd, wParam == VK_UP ? 1 : -1);
        return 0;
      }
      return callEngine(hwnd, message, wParam, lParam);
    case WM_VSCROLL:
      if (wParam == SB_LINEUP || wParam == SB_LINEDOWN) kind.step(hwnd, wParam == SB_LINEUP ? 1 : -1);
      return 0;
    default:
      return callEngine(hwnd, message, wParam, lParam);
  }
}

}  // namespace pltdll
