// List and combo box items to and from CR LF text (see object_data.h).
#include <cstring>
#include <string>

#include "kernel/locked_block.h"
#include "model/object_commands.h"
#include "model/object_data.h"
#include "win16.h"

namespace {

// Turns CR LF text in a global block into the items of a list or combo box, and back. Both
// directions are written once and take a table of message numbers, so the exported functions only
// pick the table for their control class. Towards the control, the old items are cleared and the
// lines then added in order. Back from it, the items are joined in a block that grows as needed
// and whose handle is returned through the caller's pointer.
constexpr size_t kMaxItemLength = 255;
constexpr UINT kTextFlags = GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE;

// Messages of one control class for the conversions.
struct ListMessages {
  UINT reset, add, count, textLength, text;
};
constexpr ListMessages kListBox{LB_RESETCONTENT, LB_ADDSTRING, LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT};
constexpr ListMessages kComboBox{CB_RESETCONTENT, CB_ADDSTRING, CB_GETCOUNT, CB_GETLBTEXTLEN, CB_GETLBTEXT};

// Adds every non-empty line of the text (cut at CR, one LF after it skipped) as an item.
void addLines(HWND control, HGLOBAL text, UINT add) {
  std::string all = plt::textOfBlock(text);
  size_t at = 0;
  while (at <= all.size()) {
    size_t end = all.find('\r', at);
    if (end == std::string::npos) end = all.size();
    // A line longer than 255 characters gives one cut item; its rest is dropped, since the search
    // goes on behind the CR.
    std::string line = all.substr(at, std::min(end - at, kMaxItemLength));
    if (!line.empty()) SendMessage(control, add, 0, reinterpret_cast<LPARAM>(line.c_str()));
    at = end + 1;
    if (at < all.size() && all[at] == '\n') ++at;
  }
}

void textToControl(HWND control, HGLOBAL text, const ListMessages& m, bool switchRedraw) {
  if (control != 0) SendMessage(control, m.reset, 0, 0);
  // The reset comes first, so a text handle of 0 still empties the control.
  if (control == 0 || text == 0) return;
  if (switchRedraw) SendMessage(control, WM_SETREDRAW, FALSE, 0);
  addLines(control, text, m.add);
  if (switchRedraw) {
    SendMessage(control, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(control, nullptr, TRUE);
  }
}

void controlToText(HGLOBAL* text, HWND control, const ListMessages& m) {
  if (*text == 0) *text = GlobalAlloc(kTextFlags, 1);
  if (*text == 0) return;
  LRESULT count = SendMessage(control, m.count, 0, 0);
  DWORD used = 0;
  for (LRESULT i = 0; i < count; ++i) {
    LRESULT length = SendMessage(control, m.textLength, static_cast<WPARAM>(i), 0);
    if (length < 0) break;
    // Room for the item, CR LF and the NUL: items "A" and "BC" need 4 bytes, then 3 + 2 + 3 = 8.
    DWORD needed = used + static_cast<DWORD>(length) + 3;
    if (GlobalSize(*text) < needed) {
      // The previous round's lock has ended here, so the block may move. If it cannot grow, the
      // items so far are kept.
      HGLOBAL grown = GlobalReAlloc(*text, needed, GMEM_MOVEABLE | GMEM_ZEROINIT);
      if (grown == 0) break;
      *text = grown;
    }
    platform::LockedBlock<char> p(*text);
    if (!p) break;
    std::string item(static_cast<size_t>(length) + 1, '\0');
    SendMessage(control, m.text, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item.data()));
    size_t itemLength = strnlen(item.c_str(), static_cast<size_t>(length));
    std::memcpy(p.get() + used, item.data(), itemLength);
    used += static_cast<DWORD>(itemLength);
    if (i + 1 < count) {
      p[used++] = '\r';
      p[used++] = '\n';
    }
    p[used] = '\0';
  }
  if (platform::LockedBlock<char> p(*text); p) p[used] = '\0';
}

}  // namespace

void TEXTTOLISTBOX(HWND listBox, HGLOBAL text) { textToControl(listBox, text, kListBox, true); }

void TEXTTOCOMBOBOX(HWND comboBox, HGLOBAL text) { textToControl(comboBox, text, kComboBox, false); }

void LISTBOXTOTEXT(HGLOBAL* text, HWND listBox) { controlToText(text, listBox, kListBox); }

void COMBOBOXTOTEXT(HGLOBAL* text, HWND comboBox) { controlToText(text, comboBox, kComboBox); }
