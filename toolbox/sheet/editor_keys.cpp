// The handling every in-cell editor class shares: the keys that leave the editor or move on, the
// sheet's key notification (1291), the character and paste filter of edit cells, the clear and
// calendar keys and the focus rules.
#include <cstring>
#include <string>

#include "base/startup.h"
#include "cell_types.h"
#include "kernel.h"
#include "kernel/locked_block.h"
#include "sheet_window.h"
#include "user/clipboard.h"
#include "user/controls.h"
#include "pltdll/sheet_notifications.h"

namespace sheet {

using namespace sheet_notice;

namespace {

constexpr UINT kLeaveOrEnter = WM_USER, kNextCell = WM_USER + 1, kPrevCell = WM_USER + 2, kTabMove = WM_USER + 6;

bool down(int key) { return (GetKeyState(key) & 0x8000) != 0; }


// The type that governs an edit editor's characters: the formula's while a formula is edited.
const CellTypeRecord& governingType(Sheet& s) {
  return windowOf(s)->formulaEditing ? s.longEditType : CELLTYPEOF(s, s.activeCol, s.activeRow);
}

// A character as the edit type takes it (its case applied); false when the type refuses it (every
// character when the type is no edit type).
bool acceptChar(const CellTypeRecord& type, char* c) {
  if (typeCode(type) != kTypeEdit || !EDITCHARALLOWED(typeI16(type, kEditCharSet), *c)) return false;
  char text[2] = {*c, 0};
  if (type.bytes[kEditCase] == 2) AnsiUpper(text);
  if (type.bytes[kEditCase] == 0) AnsiLower(text);
  *c = text[0];
  return true;
}

// A copy of a text in a new moveable, shareable block; 0 without memory.
HGLOBAL textBlock(const std::string& text) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<DWORD>(text.size()) + 1);
  if (block == 0) return 0;
  platform::LockedBlock<char> blockLock(block);
  char* p = blockLock.get();
  if (p == nullptr) {
    GlobalFree(block);
    return 0;
  }
  std::memcpy(p, text.c_str(), text.size() + 1);
  return block;
}

bool putClipboardText(HWND owner, HGLOBAL block) {
  if (!OpenClipboard(owner)) return false;
  EmptyClipboard();
  SetClipboardData(CF_TEXT, block);
  CloseClipboard();
  return true;
}

// The paste (message) sees the clipboard's text with only the characters the
// type takes; the clipboard gets its own text back afterwards. Nothing is pasted with the
// clipboard keys off, without text on the clipboard or without memory.
void EDITORPASTEFILTER(Sheet& s, WNDPROC base, HWND editor, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!s.clipboardKeys || !OpenClipboard(editor)) return;
  std::string before;
  if (HANDLE data = GetClipboardData(CF_TEXT))
    if (platform::LockedBlock<const char> dataLock(data); const char* p = dataLock.get()) {
      before.assign(p, strnlen(p, GlobalSize(data)));
    }
  bool hadText = IsClipboardFormatAvailable(CF_TEXT);
  CloseClipboard();
  if (!hadText) return;
  const CellTypeRecord& type = governingType(s);
  std::string kept;
  for (char c : before)
    if (acceptChar(type, &c)) kept += c;
  HGLOBAL filtered = textBlock(kept), original = textBlock(before);
  if (filtered == 0 || original == 0 || !putClipboardText(editor, filtered)) {
    for (HGLOBAL block : {filtered, original})
      if (block != 0) GlobalFree(block);
    return;
  }
  CallWindowProc(base, editor, message, wParam, lParam);
  if (!putClipboardText(editor, original)) GlobalFree(original);
}

bool isPasteKey(WPARAM key) { return (down(VK_SHIFT) && key == VK_INSERT) || (down(VK_CONTROL) && key == 'V'); }

LONG toolboxKey(SHORT type) {
  LONG key = 0;
  GETTOOLBOXGLOBAL(type, &key);
  return key;
}

bool isClipboardKey(WPARAM key) {
  bool shift = down(VK_SHIFT), ctrl = down(VK_CONTROL);
  return (shift && (key == VK_INSERT || key == VK_DELETE)) || (ctrl && key == VK_INSERT) ||
         (ctrl && (key == 'V' || key == 'C' || key == 'X'));
}

LRESULT keyDown(Sheet& s, WNDPROC base, HWND editor, WPARAM key, LPARAM lParam) {
  HWND hwnd = s.window;
  EDITORFIRSTKEY(s);
  if (!s.clipboardKeys && isClipboardKey(key)) return 0;
  bool ctrl = down(VK_CONTROL), shift = down(VK_SHIFT);
  switch (key) {
    case VK_TAB:
      if (editorKeyEaten(s, key)) return 0;
      if (s.moveAfterEdit) {
        PostMessage(hwnd, kTabMove, VK_TAB, lParam);
      } else {
        // The dialog focus moves on from the sheet: the edit ends as the sheet loses the focus.
        PostMessage(GetParent(hwnd), WM_NEXTDLGCTL, shift ? 1 : 0, 0);
      }
      return 1;
    case VK_RETURN:
      if (editorKeyEaten(s, key)) return 0;
      EDITORENTERKEY(s);
      return 1;
    case VK_ESCAPE: return editorEscapeKey(s);
    case VK_PRIOR: case VK_NEXT: case VK_F1:
      SendMessage(hwnd, WM_KEYDOWN, key, 0);
      return 0;
    case VK_UP: case VK_DOWN: case VK_LEFT: case VK_RIGHT: {
      bool toSheet = s.arrowsLeaveEdit ? !(ctrl || shift) : ctrl;
      if (toSheet) {
        SendMessage(hwnd, WM_KEYDOWN, key, lParam);
        return 0;
      }
      if (key == VK_UP || key == VK_DOWN) return 0;
      break;
    }
    default: break;
  }
  if (editorKeyEaten(s, key)) return 0;
  return CallWindowProc(base, editor, WM_KEYDOWN, key, lParam);
}

}  // namespace

bool editorKeyEaten(Sheet& s, WPARAM key) {
  int flags = (down(VK_SHIFT) ? 1 : 0) | (down(VK_CONTROL) ? 2 : 0);
  return SHEETNOTIFY(s, kKeyDown, controlIdOf(s.window), MAKELPARAM(key, flags)) != 0;
}

void EDITORFIRSTKEY(Sheet& s) {
  SheetWindow& w = *windowOf(s);
  if (!s.editModePermanent || w.firstKeySeen) return;
  SHEETSHOWCELL(s, 9, s.activeCol, s.activeRow);
  w.firstKeySeen = true;
}

LRESULT editorEscapeKey(Sheet& s) {
  if (editorKeyEaten(s, VK_ESCAPE)) return 0;
  windowOf(s)->cancelEdit = true;
  PostMessage(s.window, kLeaveOrEnter, 0, 0);
  return 1;
}

// Ends the edit, then the sheet's Enter action.
void EDITORENTERKEY(Sheet& s) {
  HWND hwnd = s.window;
  PostMessage(hwnd, kLeaveOrEnter, 0, 0);
  switch (s.editEnterAction) {
    case 1: PostMessage(hwnd, WM_KEYDOWN, VK_UP, 0); break;
    case 2: PostMessage(hwnd, WM_KEYDOWN, VK_DOWN, 0); break;
    case 3: PostMessage(hwnd, WM_KEYDOWN, VK_LEFT, 0); break;
    case 4: PostMessage(hwnd, WM_KEYDOWN, VK_RIGHT, 0); break;
    case 5: PostMessage(hwnd, kNextCell, 0, 0); break;
    case 6: PostMessage(hwnd, kPrevCell, 0, 0); break;
    default: break;
  }
}

LRESULT EDITORKEYPROC(WNDPROC base, HWND editor, UINT message, WPARAM wParam, LPARAM lParam, EditorClassKind kind) {
  return sheetEditorKeyProc(GetParent(editor), base, editor, message, wParam, lParam, kind);
}

LRESULT sheetEditorKeyProc(HWND hwnd, WNDPROC base, HWND editor, UINT message, WPARAM wParam, LPARAM lParam,
                           EditorClassKind kind) {
  Sheet* s = hwnd != 0 ? sheetOf(hwnd) : nullptr;
  if (s == nullptr || windowOf(*s) == nullptr) return CallWindowProc(base, editor, message, wParam, lParam);
  SheetWindow& w = *windowOf(*s);
  bool filterEdit = kind == EditorClassKind::kEdit || kind == EditorClassKind::kEditHScroll;
  if (kind == EditorClassKind::kEditHScroll && message == WM_KEYDOWN && static_cast<LONG>(wParam) == toolboxKey(kKeyClear)) {
    SetWindowText(editor, "");
    return 0;
  }
  if (filterEdit && (message == WM_PASTE || (message == WM_KEYDOWN && isPasteKey(wParam)))) {
    EDITORPASTEFILTER(*s, base, editor, message, wParam, lParam);
    return 0;
  }
  if (kind == EditorClassKind::kDate && message == WM_KEYDOWN && static_cast<LONG>(wParam) == toolboxKey(kKeyCalendar)) {
    // The focus moving to the calendar must not end the edit: leaving does nothing while a
    // notification is counted.
    s->notifyDepth = 1;
    LRESULT result = sheetEditorKeyProc(hwnd, base, editor, message, wParam, lParam, EditorClassKind::kOther);
    if (!SHEETDESTROYED(hwnd)) s->notifyDepth = 0;
    return result;
  }
  switch (message) {
    case WM_GETDLGCODE:
      return CallWindowProc(base, editor, message, wParam, lParam) | DLGC_WANTALLKEYS |
             (s->editModePermanent ? DLGC_WANTTAB : 0);
    case WM_KILLFOCUS:
      CallWindowProc(base, editor, message, wParam, lParam);
      if (!w.entering && !s->leavingEdit && !w.editorBusy) SendMessage(hwnd, WM_KILLFOCUS, wParam, lParam);
      return 0;
    case WM_CHAR:
      if (wParam == '\r' || wParam == '\t') return 1;
      EDITORFIRSTKEY(*s);
      if (filterEdit && wParam != 8) {
        char c = static_cast<char>(wParam);
        if (!acceptChar(governingType(*s), &c)) return 0;
        wParam = static_cast<BYTE>(c);
      }
      return CallWindowProc(base, editor, message, wParam, lParam);
    case WM_KEYDOWN: return keyDown(*s, base, editor, wParam, lParam);
    default: return CallWindowProc(base, editor, message, wParam, lParam);
  }
}

}  // namespace sheet
