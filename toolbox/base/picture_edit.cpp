// The picture edit: mask storage, merging values, typing on placeholders, the keys, paste and cut,
// and the windowless mask functions.
#include "pltdll/picture_edit.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/edit_engine.h"
#include "base/picture_mask.h"
#include "gdi.h"
#include "kernel.h"
#include "kernel/locked_block.h"
#include "pltdll/mem.h"
#include "user.h"
#include "user/clipboard.h"

namespace pltdll {
namespace {

// Runs an edit field whose text must fit a picture mask, on top of the general edit engine, and
// offers the same formatting without a window. Mask and template are kept as global blocks in a
// per-window block, and the handlers parse them afresh through fieldMask when they need them.
// Character i of the text belongs to position i of the mask, so typing, pasting and deleting
// overwrite characters and do not shift them. Finished text goes straight to the engine, because
// WM_SETTEXT sent to the window would merge it again. The per-window block must exist before
// WM_CREATE stores the mask.
struct PictureBlock {
  PictureCheck check;
  HGLOBAL mask, templ;
};
using PictureLock = TypedBlockLock<PictureBlock>;

// Reading stops at the terminator or at the end of the block, whichever comes first, so clipboard
// data need not be terminated. A zero handle or a failed lock gives an empty string.
std::string blockText(HGLOBAL handle) {
  if (handle == 0) return "";
  platform::LockedBlock<const char> text(handle);
  return text ? std::string(text.get(), strnlen(text.get(), GlobalSize(handle))) : "";
}

HGLOBAL newTextBlock(const std::string& text) {
  HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_SHARE, static_cast<DWORD>(text.size() + 1));
  if (handle == 0) return 0;
  // The temporary lock lasts until the end of this statement, so the block stays locked during the
  // copy.
  memcpy(platform::LockedBlock<>(handle).get(), text.c_str(), text.size() + 1);
  return handle;
}

// The field's mask with its template, as parsed from its blocks.
PictureMask fieldMask(HWND hwnd, PictureCheck* check) {
  PictureLock b(hwnd);
  // Without a mask the result is not valid and *check is left alone, so callers set it to null
  // beforehand.
  if (!b || b->mask == 0) return PictureMask{};
  if (check != nullptr) *check = b->check;
  std::string text = blockText(b->mask);
  std::string templ = blockText(b->templ);
  // Mask and template are stored apart and are joined here with the TAB that parsePictureMask
  // splits at.
  if (b->templ != 0) text += "\t" + templ;
  return parsePictureMask(text.c_str());
}

std::string fieldText(HWND hwnd) {
  char text[kEditTextMax + 1];
  GetWindowText(hwnd, text, sizeof text);
  return text;
}

// The merge of PICFMTTEXT on a parsed mask; false when a character fails.
bool merge(const PictureMask& mask, const char* value, bool raw, HWND window, PictureCheck check, std::string* out) {
  out->clear();
  // Without a valid mask the merge succeeds with an empty text.
  if (!mask.valid) return true;
  if (value == nullptr || value[0] == 0) {
    *out = mask.emptyText();
    return true;
  }
  size_t next = 0, length = strlen(value);
  for (size_t i = 0; i < mask.positions.size() && i < kEditTextMax - 1; ++i) {
    const PicturePosition& p = mask.positions[i];
    char shown = mask.shownAt(i);
    if (p.kind == 0) {
      *out += shown;
      if (raw) continue;
      continue;
    }
    // A raw value holds characters for the placeholders only, so its index moves on only there;
    // otherwise the value is display text and shares the mask's index. With mask "99-99", raw
    // "1234" and display text "12-34" both give "12-34".
    size_t from = raw ? next++ : i;
    // A value that is too short counts as padded with blanks.
    char c = from < length ? value[from] : ' ';
    char accepted = checkPictureChar(p.kind, c, check, window, static_cast<int>(i));
    // A refused character still passes if it is what an empty placeholder shows, the template's
    // character or a blank, so a partly filled text can be set.
    if (accepted != 0) {
      *out += raw ? c : accepted;
    } else if ((!mask.templ.empty() && c == mask.templ[i]) || (mask.templ.empty() && c == ' ')) {
      *out += c;
    } else {
      // The output holds only the part merged so far and must not be used after false.
      return false;
    }
  }
  return true;
}

// Gives the number of positions when no placeholder follows, which puts the caret behind the text.
int nextPlaceholder(const PictureMask& mask, int from) {
  int i = from;
  while (i < static_cast<int>(mask.positions.size()) && mask.positions[i].kind == 0) ++i;
  return i;
}

// Gives -1 when there is none. Indexes past the end are skipped, so the start may lie behind the
// last position.
int previousPlaceholder(const PictureMask& mask, int from) {
  for (int i = from; i >= 0; --i)
    if (i < static_cast<int>(mask.positions.size()) && mask.positions[i].kind != 0) return i;
  return -1;
}

int lastPlaceholder(const PictureMask& mask) { return previousPlaceholder(mask, static_cast<int>(mask.positions.size()) - 1); }

char blankAt(const PictureMask& mask, size_t i) { return mask.templ.empty() ? ' ' : mask.templ[i]; }

// Takes the complete display text and passes it to the engine directly, which avoids the merge in
// this window's WM_SETTEXT. The field is then marked as modified.
void storeText(HWND hwnd, const std::string& text, int caret) {
  callEngine(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  SendMessage(hwnd, kEditSetModified, 1, 0);
  SendMessage(hwnd, kEditSetCaret, caret, 0);
  repaintNow(hwnd);
}

void setMask(HWND hwnd, const char* text) {
  {
    // The old handles are set to zero as soon as they are freed, so a later mask change or
    // WM_DESTROY cannot free them twice. The inner scope ends the lock before the calls below.
    PictureLock b(hwnd);
    if (!b) return;
    KXMEMFREE(b->mask);
    KXMEMFREE(b->templ);
    b->mask = b->templ = 0;
  }
  if (text == nullptr) {
    callEngine(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
    SendMessage(hwnd, kEditSetCaret, 0, 0);
    return;
  }
  PictureMask mask = parsePictureMask(text);
  // The old mask is already gone here, so a text that does not parse leaves the field without a
  // mask and its shown text unchanged.
  if (!mask.valid) return;
  {
    PictureLock b(hwnd);
    // The mask is stored without its template, which is why kPicGetMask returns the mask part
    // alone.
    b->mask = newTextBlock(cutMaskText(text));
    if (!mask.templ.empty()) b->templ = newTextBlock(mask.templ);
    if (b->mask == 0 || (!mask.templ.empty() && b->templ == 0)) {
      notifyEdit(hwnd, kEnNoMemory);
      return;
    }
  }
  // For "(999) 999-9999" the field shows the brackets and hyphen with blanks between them, and the
  // caret starts at index 1.
  callEngine(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(mask.emptyText().c_str()));
  SendMessage(hwnd, kEditSetCaret, mask.firstPlaceholder(), 0);
}

void refuse(HWND hwnd) {
  // A nonzero answer to the notification suppresses the beep.
  if (notifyEdit(hwnd, kEnKeyRefused) == 0) MessageBeep(0);
}

void typeCharacter(HWND hwnd, char c) {
  PictureCheck check = nullptr;
  PictureMask mask = fieldMask(hwnd, &check);
  std::string text = fieldText(hwnd);
  int caret;
  {
    EditFieldLock f(hwnd);
    if (!f) return;
    // The field's case setting is applied before the mask check, so the placeholder sees the
    // converted letter.
    char converted[2] = {c, 0};
    if (f->caseMode == 1) AnsiUpper(converted);
    if (f->caseMode == 2) AnsiLower(converted);
    c = converted[0];
    caret = f->caret;
    // The selection collapses to the caret: typing over a selection replaces one character, not
    // the whole range.
    f->selectionFlag = 0;
    f->selectionStart = f->selectionEnd = f->caret;
  }
  // The range test must come before the index into positions. Behind the last placeholder the
  // caret may equal the number of positions, and further typing is then refused.
  if (!mask.valid || caret >= static_cast<int>(mask.positions.size()) || mask.positions[caret].kind == 0 ||
      caret >= static_cast<int>(text.size())) {
    refuse(hwnd);
    return;
  }
  // The stored character can differ from the typed one: placeholder U turns "a" into "A".
  char stored = checkPictureChar(mask.positions[caret].kind, c, check, hwnd, caret);
  if (stored == 0) {
    refuse(hwnd);
    return;
  }
  // The notification goes out while the field still has its old text; kEnChanged follows once the
  // new text is stored and painted.
  notifyEdit(hwnd, kEnChanging);
  text[caret] = stored;
  callEngine(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  SendMessage(hwnd, kEditSetModified, 1, 0);
  // Literals are stepped over: in "99-99" a digit typed at index 1 moves the caret to 3.
  int next = nextPlaceholder(mask, caret + 1);
  SendMessage(hwnd, kEditSetCaret, next, 0);
  repaintNow(hwnd);
  notifyEdit(hwnd, kEnChanged);
}

// Blanks the placeholders in [from, to); the text and caret are stored.
void blank(HWND hwnd, const PictureMask& mask, int from, int to, int caret) {
  // Characters are overwritten and not removed, so the text keeps its length and the literals keep
  // their places. The mask must have a position for each character of the text.
  std::string text = fieldText(hwnd);
  for (int i = from; i < to && i < static_cast<int>(text.size()); ++i)
    if (mask.positions[i].kind != 0) text[i] = blankAt(mask, i);
  storeText(hwnd, text, caret);
}

void pasteText(HWND hwnd) {
  std::string pasted;
  if (OpenClipboard(hwnd)) {
    // The text is copied while the clipboard is open, because the handle belongs to the clipboard
    // and must not be used after it is closed.
    if (HGLOBAL data = GetClipboardData(CF_TEXT)) pasted = blockText(data);
    CloseClipboard();
  }
  PictureCheck check = nullptr;
  PictureMask mask = fieldMask(hwnd, &check);
  if (!mask.valid) return;
  std::string text = fieldText(hwnd);
  DWORD selection = static_cast<DWORD>(SendMessage(hwnd, kEditGetSel, 0, 0));
  int start = LOWORD(selection), end = HIWORD(selection);
  // Without a selection the paste covers everything from the caret to the end of the text.
  if (start == end) start = static_cast<int>(SendMessage(hwnd, kEditGetCaret, 0, 0)), end = static_cast<int>(text.size());
  size_t used = 0;
  int i = start;
  for (; i < end && i < static_cast<int>(text.size()); ++i) {
    if (mask.positions[i].kind == 0) {
      // A literal that also appears in the pasted text is used up here, so "12-34" and "1234" fill
      // "99-99" alike.
      if (used < pasted.size() && pasted[used] == mask.positions[i].literal) ++used;
      continue;
    }
    // Pasted characters that the placeholder refuses are dropped: "1a2" fills "99" as "12". Once
    // the pasted text runs out, the remaining placeholders in the range are blanked.
    char stored = 0;
    while (used < pasted.size() && stored == 0) stored = checkPictureChar(mask.positions[i].kind, pasted[used++], check, hwnd, i);
    text[i] = stored != 0 ? stored : blankAt(mask, i);
  }
  notifyEdit(hwnd, kEnChanging);
  storeText(hwnd, text, nextPlaceholder(mask, i));
  notifyEdit(hwnd, kEnChanged);
}

LRESULT keyDown(HWND hwnd, WPARAM key, LPARAM lParam) {
  PictureMask mask = fieldMask(hwnd, nullptr);
  if (!mask.valid) return callEngine(hwnd, WM_KEYDOWN, key, lParam);
  bool ctrl = GetKeyState(VK_CONTROL) < 0, shift = GetKeyState(VK_SHIFT) < 0;
  int caret = static_cast<int>(SendMessage(hwnd, kEditGetCaret, 0, 0));
  DWORD selection = static_cast<DWORD>(SendMessage(hwnd, kEditGetSel, 0, 0));
  int start = LOWORD(selection), end = HIWORD(selection);
  // The message comes back to this window's own kEditSetSel handler, which sets the caret and
  // repaints. A negative index means no placeholder in that direction, and the caret stays.
  auto moveTo = [&](int index) {
    if (index >= 0) SendMessage(hwnd, kEditSetSel, 0, MAKELONG(index, index));
  };
  // With Shift these keys are left to the engine and do not jump between placeholders.
  if (shift && (key == VK_LEFT || key == VK_RIGHT || key == VK_HOME || key == VK_END))
    return callEngine(hwnd, WM_KEYDOWN, key, lParam);
  switch (key) {
    case VK_INSERT:
      if (ctrl) return callEngine(hwnd, WM_KEYDOWN, key, lParam);
      if (shift) pasteText(hwnd);
      else MessageBeep(0);
      return 0;
    case 'V':
      // Without Ctrl this is an ordinary letter key; the break leads to the engine call at the
      // end.
      if (!ctrl) break;
      pasteText(hwnd);
      return 0;
    case 'X':
      if (!ctrl) break;
      SendMessage(hwnd, WM_CUT, 0, 0);
      return 0;
    case VK_LEFT:
    case VK_UP:
      moveTo(previousPlaceholder(mask, caret - 1));
      return 0;
    case VK_RIGHT:
    case VK_DOWN:
      moveTo(nextPlaceholder(mask, caret + 1));
      return 0;
    case VK_HOME:
      moveTo(mask.firstPlaceholder());
      return 0;
    case VK_END:
      moveTo(lastPlaceholder(mask));
      return 0;
    case VK_BACK: {
      // Literals before the caret are skipped: in "99-99" with the caret at 3, index 2 is the
      // hyphen, so the digit at 1 is blanked and the caret goes there.
      int previous = previousPlaceholder(mask, caret - 1);
      if (previous < 0) return 0;
      std::string text = fieldText(hwnd);
      if (end > start) blank(hwnd, mask, start, end, previous);
      // The text is read again because blanking a selection has just stored a new one.
      text = fieldText(hwnd);
      if (previous < static_cast<int>(text.size())) text[previous] = blankAt(mask, previous);
      storeText(hwnd, text, previous);
      return 0;
    }
    case VK_DELETE:
      if (shift) {
        SendMessage(hwnd, WM_CUT, 0, 0);
        return 0;
      }
      // The caret stays where it is, and a literal under it is not changed.
      if (end > start) blank(hwnd, mask, start, end, start);
      else blank(hwnd, mask, caret, caret + 1, caret);
      return 0;
    default:
      break;
  }
  return callEngine(hwnd, WM_KEYDOWN, key, lParam);
}

}  // namespace
}  // namespace pltdll

using namespace pltdll;

PLT_API LRESULT EDITPICWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE:
      // FALSE for this message makes the creation of the window fail, so no field exists without
      // its block.
      if (!createTypedBlock(hwnd, sizeof(PictureBlock))) return FALSE;
      addCreationStyle(hwnd, lParam, kEditOvertype);
      return callEngine(hwnd, message, wParam, lParam);
    case WM_CREATE:
      // In a fixed-width font the literals do not move on screen when a character is replaced.
      callEngine(hwnd, WM_SETFONT, GetStockObject(SYSTEM_FIXED_FONT), TRUE);
      // The window text given at creation is taken as the mask, not as a value.
      setMask(hwnd, reinterpret_cast<CREATESTRUCT*>(lParam)->lpszName);
      return 0;
    case WM_DESTROY: {
      {
        // The scope releases the lock before the block itself is freed, and the two handles inside
        // must be freed while it can still be read.
        PictureLock b(hwnd);
        if (b) KXMEMFREE(b->mask), KXMEMFREE(b->templ);
      }
      freeTypedBlock(hwnd);
      return callEngine(hwnd, message, wParam, lParam);
    }
    case WM_SETTEXT: {
      PictureCheck check = nullptr;
      PictureMask mask = fieldMask(hwnd, &check);
      std::string merged;
      // The new text is read as display text, literals included. If one character fails, the field
      // keeps its old text and the parent is notified.
      if (!merge(mask, reinterpret_cast<const char*>(lParam), false, hwnd, check, &merged)) {
        notifyEdit(hwnd, kEnSetRefused);
        return 0;
      }
      callEngine(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(merged.c_str()));
      return 0;
    }
    case WM_CHAR:
      // Control codes are not text for a placeholder and go to the engine.
      if (wParam < 32) return callEngine(hwnd, message, wParam, lParam);
      typeCharacter(hwnd, static_cast<char>(wParam));
      return 0;
    case WM_KEYDOWN:
      return keyDown(hwnd, wParam, lParam);
    case WM_PASTE:
      pasteText(hwnd);
      return 0;
    case WM_CUT: {
      // The copy must come first, since afterwards the selected placeholders hold only blanks.
      SendMessage(hwnd, WM_COPY, 0, 0);
      PictureMask mask = fieldMask(hwnd, nullptr);
      DWORD selection = static_cast<DWORD>(SendMessage(hwnd, kEditGetSel, 0, 0));
      if (mask.valid && LOWORD(selection) < HIWORD(selection)) blank(hwnd, mask, LOWORD(selection), HIWORD(selection), LOWORD(selection));
      return 0;
    }
    case kEditSetSel: {
      PictureMask mask = fieldMask(hwnd, nullptr);
      int start = LOWORD(lParam), end = HIWORD(lParam);
      // The two ends may arrive in either order; the code below needs the smaller one first.
      if (start > end) std::swap(start, end);
      callEngine(hwnd, message, wParam, MAKELONG(start, end));
      if (mask.valid) {
        EditFieldLock f(hwnd);
        // The caret moves to the first placeholder at or after the start, but never past the text.
        // Moves by the arrow, Home and End keys rely on this.
        if (f) f->caret = static_cast<SHORT>(std::min<int>(nextPlaceholder(mask, start), f->length));
      }
      repaintNow(hwnd);
      return 0;
    }
    case kPicGetMask: {
      char* buffer = reinterpret_cast<char*>(lParam);
      if (buffer == nullptr) return 0;
      PictureLock b(hwnd);
      std::string mask = b ? blockText(b->mask) : "";
      // A size of zero means that the caller's buffer has room for the whole mask with its
      // terminator.
      size_t size = wParam != 0 ? wParam : mask.size() + 1;
      snprintf(buffer, size, "%s", mask.c_str());
      return 0;
    }
    case kPicSetMask:
      setMask(hwnd, reinterpret_cast<const char*>(lParam));
      return 0;
    case kPicSetCheck: {
      PictureLock b(hwnd);
      if (b) b->check = reinterpret_cast<PictureCheck>(lParam);
      return 0;
    }
    case kPicGetValue: {
      char* buffer = reinterpret_cast<char*>(lParam);
      PictureLock b(hwnd);
      if (b && buffer != nullptr) PICTOVALUE(fieldText(hwnd).c_str(), blockText(b->mask).c_str(), buffer);
      return 0;
    }
    case kPicSetValue:
      PICSETVALUE(hwnd, reinterpret_cast<const char*>(lParam));
      return 0;
    case kEditPlaceCaret:
      return 0;
    default:
      return callEngine(hwnd, message, wParam, lParam);
  }
}

// Merges a value into a mask and delivers it to the output buffer if there is one, otherwise to
// the window. With neither, the call only tests whether the value fits. The check callback comes
// from the window even when the text goes to a buffer.
PLT_API SHORT PICFMTTEXT(HWND window, HGLOBAL templ, HGLOBAL mask, LPCSTR value, LPSTR output, SHORT raw) {
  std::string text = blockText(mask);
  if (templ != 0) text += "\t" + blockText(templ);
  PictureMask parsed = mask != 0 ? parsePictureMask(text.c_str()) : PictureMask{};
  PictureCheck check = nullptr;
  if (window != 0) {
    PictureLock b(window);
    if (b) check = b->check;
  }
  std::string merged;
  if (!merge(parsed, value, raw != 0, window, check, &merged)) {
    // The parent is told only when the text was meant for the field; a caller with a buffer sees
    // just the 0.
    if (output == nullptr && window != 0) notifyEdit(window, kEnSetRefused);
    return 0;
  }
  if (output != nullptr) {
    // The buffer needs room for kEditTextMax bytes, terminator included, if the text can be that
    // long.
    snprintf(output, kEditTextMax, "%s", merged.c_str());
    return 1;
  }
  if (window != 0) {
    callEngine(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(merged.c_str()));
    // Only clearing the field sends the caret back to the first placeholder.
    if (parsed.valid && (value == nullptr || value[0] == 0)) SendMessage(window, kEditSetCaret, parsed.firstPlaceholder(), 0);
    repaintNow(window);
  }
  return 1;
}

PLT_API SHORT PICFORMATTEXT(HWND window, LPCSTR templ, LPCSTR mask, LPCSTR value, LPSTR output, SHORT raw) {
  if (window != 0) {
    PictureLock b(window);
    if (b) {
      // A picture field uses its own mask and template, and the arguments are ignored. These
      // handles still belong to the field and must not be freed here.
      HGLOBAL t = b->templ, m = b->mask;
      return PICFMTTEXT(window, t, m, value, output, raw);
    }
  }
  HGLOBAL t = templ != nullptr && templ[0] != 0 ? newTextBlock(templ) : 0;
  HGLOBAL m = mask != nullptr ? newTextBlock(mask) : 0;
  SHORT result = PICFMTTEXT(window, t, m, value, output, raw);
  // These blocks were made for this call alone, and PICFMTTEXT does not free them.
  KXMEMFREE(t);
  KXMEMFREE(m);
  return result;
}

PLT_API SHORT PICSETVALUE(HWND window, LPCSTR raw) {
  PictureLock b(window);
  if (!b) return 0;
  HGLOBAL t = b->templ, m = b->mask;
  return PICFMTTEXT(window, t, m, raw, nullptr, 1);
}

// Undoes a raw merge by keeping only the characters at placeholders: "12-34" with mask "99-99"
// gives "1234". Blanks in empty placeholders are kept, and the buffer must hold the result with
// its terminator.
PLT_API SHORT PICTOVALUE(LPCSTR text, LPCSTR mask, LPSTR buffer) {
  if (text == nullptr || mask == nullptr || buffer == nullptr) return 0;
  PictureMask parsed = parsePictureMask(mask);
  size_t length = strlen(text);
  // A longer text would index past the positions; it gives 0 and leaves the buffer unchanged.
  if (length > parsed.positions.size()) return 0;
  std::string raw;
  for (size_t i = 0; i < length; ++i)
    if (parsed.positions[i].kind != 0) raw += text[i];
  strcpy(buffer, raw.c_str());
  return 1;
}

PLT_API SHORT PLTPICFMTTEXT(LPCSTR raw, LPSTR output, LPCSTR mask) {
  if (output == nullptr) return 0;
  // Cleared first, so a refused value leaves an empty output.
  output[0] = 0;
  bool empty = raw == nullptr || raw[0] == 0;
  if (mask == nullptr || mask[0] == 0) return empty ? 1 : 0;
  // Cutting off the template means that the literals come from the mask itself, and that no
  // difference in length can make the parse invalid.
  PictureMask parsed = parsePictureMask(cutMaskText(mask).c_str());
  if (empty) {
    snprintf(output, kEditTextMax, "%s", parsed.emptyText().c_str());
    return 1;
  }
  // The value is read as if padded with blanks, or cut, to the display length.
  std::string value = raw;
  // There are never more placeholders than positions, so the reads below stay inside the value.
  // "12" in mask "99-99" gives "12-" and two blanks.
  value.resize(parsed.positions.size(), ' ');
  std::string merged;
  size_t next = 0;
  for (const PicturePosition& p : parsed.positions) {
    if (p.kind == 0) {
      merged += p.literal;
      continue;
    }
    char c = value[next++];
    // A blank fits any placeholder, and without a callback "?" takes any character.
    if (c != ' ' && checkPictureChar(p.kind, c, nullptr, 0, 0) == 0) return 0;
    merged += c;
  }
  snprintf(output, kEditTextMax, "%s", merged.c_str());
  return 1;
}
