// Form text exchange and object commands (see object_commands.h).
#include "model/object_commands.h"

#include <cstring>
#include <string>

#include "kernel/locked_block.h"
#include "model/form_record.h"
#include "model/object_data.h"
#include "model/object_properties.h"
#include "model/sheet_object.h"
#include "model/table_cells.h"
#include "model/task_state.h"
#include "win16.h"

using namespace plt;

namespace {

// Moves text between a form's boxes and a single line, and carries out commands on objects found
// by name or index. Most functions copy an object's kind and window out of a short-lived FormView
// and let it end before they call something that works on the form again. Where an object has a
// window, the live control is read or changed; otherwise the data or bits saved in its slot are
// used. Text blocks made here pass to the slot, to the caller or to SETOBJECTDATA.
constexpr UINT kTextFlags = GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE;
constexpr UINT kDirectoryListFlag = 0x2000;

bool isTextBox(WORD kind) { return kind == kKindEditBox || kind == kKindInputBox; }

std::string windowText(HWND window) {
  // One more than the length, because GetWindowText also writes the NUL; the string is then cut to
  // the count really copied.
  std::string text(static_cast<size_t>(GetWindowTextLength(window)) + 1, '\0');
  int length = GetWindowText(window, text.data(), static_cast<int>(text.size()));
  text.resize(static_cast<size_t>(length > 0 ? length : 0));
  return text;
}

void copyCut(LPSTR out, size_t size, const std::string& text) {
  if (out == nullptr || size == 0) return;
  // One byte is kept for the NUL: size 4 and "TOPIC" give "TOP".
  size_t n = std::min(text.size(), size - 1);
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
}

// A menu item whose command id stands directly on the menu bar.
bool isTopLevelItem(HMENU menu, UINT id) {
  int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    // GetMenuItemID gives -1 for an entry that opens a popup, so items inside popups are not found
    // here.
    if (GetMenuItemID(menu, i) == id) return true;
  }
  return false;
}

void menuItemCommand(HWND formWindow, WORD command, HGLOBAL record, int index) {
  HMENU menu = GetMenu(formWindow);
  FormView form(record);
  ObjectSlot object = form.object(index);
  WORD id = object.id();
  if (menu == 0 || id < 1) return;
  if (command == kCommandShow || command == kCommandHide) {
    bool hide = command == kCommandHide;
    // A menu item is greyed instead of removed, and the flag records that state in the form.
    object.setU16(slot::kFlags, static_cast<WORD>(hide ? object.flags() | kObjectHidden : object.flags() & ~kObjectHidden));
    EnableMenuItem(menu, id, MF_BYCOMMAND | (hide ? MF_GRAYED : MF_ENABLED));
    // EnableMenuItem does not repaint the bar; an item inside a popup is drawn when the popup
    // opens.
    if (isTopLevelItem(menu, id)) DrawMenuBar(formWindow);
  } else {
    // Any command other than SETCHECK removes the mark. The mark is kept in the menu alone, not in
    // the slot.
    CheckMenuItem(menu, id, MF_BYCOMMAND | (command == kCommandSetCheck ? MF_CHECKED : MF_UNCHECKED));
  }
}

}  // namespace

namespace plt {
std::string textOfBlock(HGLOBAL block) {
  platform::LockedBlock<const char> p(block);
  return p ? std::string(p.get(), strnlen(p.get(), GlobalSize(block))) : std::string();
}
}  // namespace plt

HGLOBAL GETFORMDATATEXT(HGLOBAL record) {
  std::string line;
  bool any = false;
  {
    FormView form(record);
    if (!form.valid()) return 0;
    for (int i = 0; i < form.count(); ++i) {
      ObjectSlot object = form.object(i);
      if (!isTextBox(object.kind())) continue;
      // `any` tells a form without boxes from one with empty boxes: none gives 0, one empty box
      // gives an empty text, two give a single TAB.
      if (any) line += '\t';
      any = true;
      line += object.window() != 0 ? windowText(object.window()) : textOfBlock(object.data());
    }
  }
  return any ? NEWTEXTHANDLE(line.c_str()) : 0;
}

void SETFORMDATAFROMTEXT(HGLOBAL record, HGLOBAL text) {
  std::string all = textOfBlock(text);
  // The text is copied and freed at once, so the early returns below need no clean-up.
  if (text != 0) GlobalFree(text);
  for (int cut = 0; cut < 2 && !all.empty() && all.back() == '\r'; ++cut) all.pop_back();
  char separator = task().fieldSeparator;
  FormView form(record);
  if (!form.valid()) return;
  size_t at = 0;
  bool fieldsLeft = true;
  for (int i = 0; i < form.count() && fieldsLeft; ++i) {
    ObjectSlot object = form.object(i);
    if (!isTextBox(object.kind())) continue;
    size_t end = at;
    while (end < all.size() && all[end] != '\t' && (separator == 0 || all[end] != separator)) ++end;
    std::string field = all.substr(at, end - at);
    // False once the text's end was reached: "A", TAB, "B" with three boxes fills two and leaves
    // the third alone. An empty text still clears the first box, as it counts as one empty field.
    fieldsLeft = end < all.size();
    at = end + 1;
    if (object.window() != 0) {
      SetWindowText(object.window(), field.c_str());
      continue;
    }
    HGLOBAL block = NEWTEXTHANDLE(field.c_str());
    // The old block is released only after the new one exists, so this box keeps its text when
    // memory fails; earlier boxes are already changed.
    if (block == 0) return;
    if (object.data() != 0) GlobalFree(object.data());
    object.setU16(slot::kData, block);
    object.setU16(slot::kDataFormat, static_cast<WORD>((object.dataFormat() & ~kDataFormatMask) | kDataText));
  }
}

void FILELISTTOOBJECT(HWND formWindow, int index, LPCSTR pattern, UINT attributes) {
  HINSTANCE instance = static_cast<HINSTANCE>(GetWindowWord(formWindow, GWW_HINSTANCE));
  // A temporary list box, never made visible, does the directory search; its items then become the
  // text.
  HWND list = CreateWindow("ListBox", "", WS_CHILD, 400, 0, 80, 30, formWindow, static_cast<HMENU>(0xFFFF),
                           instance, nullptr);
  if (list == 0) return;
  // The flag is added to whatever the caller asks for: attribute 0 is sent as 0x2000, and 0xC010
  // as 0xE010.
  SendMessage(list, LB_DIR, attributes | kDirectoryListFlag, reinterpret_cast<LPARAM>(pattern));
  HGLOBAL text = 0;
  LISTBOXTOTEXT(&text, list);
  DestroyWindow(list);
  // The block is handed over and not freed here. With no matching names it is an empty text, not
  // 0, so the object's old text is still replaced.
  if (text != 0) SETOBJECTDATA(formWindow, index, MAKELONG(text, 0), kDataText, 0);
}

void SPLITLINKSTRING(LPCSTR link, LPSTR application, size_t applicationSize, LPSTR topic, size_t topicSize,
                     LPSTR item, size_t itemSize) {
  // All parts are emptied first, so a null link or a missing part leaves a defined empty text.
  copyCut(application, applicationSize, "");
  copyCut(topic, topicSize, "");
  copyCut(item, itemSize, "");
  if (link == nullptr) return;
  std::string text(link);
  size_t start = text.find_first_not_of(' ');
  text = start == std::string::npos ? std::string() : text.substr(start);
  size_t bang = text.find('!');
  // Only the first "!" and the first "|" before it divide the string: "A|B!C|D" gives "A", "B" and
  // "C|D".
  std::string head = text.substr(0, bang);
  if (bang != std::string::npos) copyCut(item, itemSize, text.substr(bang + 1));
  size_t bar = head.find('|');
  if (bar == std::string::npos) {
    copyCut(topic, topicSize, head);
  } else {
    copyCut(application, applicationSize, head.substr(0, bar));
    copyCut(topic, topicSize, head.substr(bar + 1));
  }
}

void SETOBJECTCHECK(HGLOBAL record, int index, BOOL check) {
  FormView form(record);
  if (!form.inUse(index)) return;
  ObjectSlot object = form.object(index);
  if (object.window() != 0) {
    SendMessage(object.window(), BM_SETCHECK, check ? 1 : 0, 0);
  } else {
    WORD format = object.dataFormat();
    // Without a window the check is one bit of the data format word, so the format bits beside it
    // must be preserved.
    object.setU16(slot::kDataFormat, static_cast<WORD>(check ? format | kDataChecked : format & ~kDataChecked));
  }
}

void SHOWHIDEOBJECT(HWND formWindow, WORD command, LPCSTR name) {
  int index = _FINDOBJECT(formWindow, name, nullptr, nullptr);
  if (index < 0) return;
  HGLOBAL record = formOfWindow(formWindow);
  WORD kind;
  HWND window;
  bool changed = false;
  {
    FormView form(record);
    ObjectSlot object = form.object(index);
    kind = object.kind();
    window = object.window();
    bool showOrHide = command == kCommandShow || command == kCommandHide;
    if (showOrHide && kind != kKindMenuItem && kind != kKindPanel) {
      WORD flags = object.flags();
      WORD wanted = command == kCommandHide ? flags | kObjectHidden : flags & ~kObjectHidden;
      // Remembers whether the flag really changed, so that a repeated SHOW or HIDE ends below
      // without any drawing.
      changed = wanted != flags;
      object.setU16(slot::kFlags, wanted);
    }
  }
  if (kind == kKindPanel) return;
  if (kind == kKindMenuItem) {
    menuItemCommand(formWindow, command, record, index);
    return;
  }
  if (command == kCommandSetCheck || command == kCommandUncheck) {
    if (kind == kKindButton || kind == kKindCustomControl) SETOBJECTCHECK(record, index, command == kCommandSetCheck);
    return;
  }
  if (!changed) return;
  // An object without a window of its own is painted by the form, so it has to be redrawn there.
  if (hasRunTimeWindow(kind) && window != 0) {
    ShowWindow(window, command == kCommandShow ? SW_SHOW : SW_HIDE);
    if (command == kCommandShow) UpdateWindow(window);
  } else {
    REDRAWOBJECT(formWindow, index);
  }
}

void SETOBJECTCOLUMNTITLES(HWND formWindow, int index, HGLOBAL text) {
  HGLOBAL record = formOfWindow(formWindow);
  if (record == 0) return;
  WORD kind;
  HWND window;
  {
    FormView form(record);
    if (!form.valid() || !form.inUse(index)) return;
    kind = form.object(index).kind();
    window = form.object(index).window();
  }
  if (kind == kKindTable) {
    TABLESETTITLES(record, index, text);
  } else if (kind == kKindSpreadsheet && window != 0) {
    XTABLESETBOOL(window, FALSE);
    XTABLESETTITLES(window, text);
  }
}

WORD EDITCOMMANDTOOBJECT(HWND formWindow, LPCSTR name, WORD command) {
  // The five edit codes must stay consecutive in the order of WM_CUT, WM_COPY, WM_PASTE, WM_CLEAR
  // and WM_UNDO, because the message is computed below: 2046 - 2044 = 2 gives WM_PASTE.
  if (command < kCommandEditCut || command > kCommandEditUndo) return 0;
  WORD kind = 0;
  int index = _FINDOBJECT(formWindow, name, &kind, nullptr);
  if (index < 0 || !isTextBox(kind)) return 0;
  HWND window;
  {
    FormView form(formOfWindow(formWindow));
    window = form.object(index).window();
  }
  if (window != 0) SendMessage(window, WM_CUT + (command - kCommandEditCut), 0, 0);
  // Also 1 for a box without a window, where nothing was sent.
  return 1;
}

void MODALMESSAGELOOP(HWND window) {
  MSG msg;
  // Tested again after each message, since dispatching one can destroy the window.
  while (IsWindow(window)) {
    if (!GetMessage(&msg, 0, 0, 0)) {
      // The program is ending: the outer loop must see the quit too.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    // The end message must be posted, as GetMessage does not return sent ones. It is consumed here
    // without being dispatched, and the window is left in place.
    if (msg.hwnd == window && msg.message == kModalLoopEnd) break;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}
