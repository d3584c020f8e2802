// List box calls over the standard list box messages (see pltdll/dialogs.h). Items are read with
// their length asked first, so no item, however long, runs past a buffer.
#include <algorithm>
#include <string>

#include "dialogs/list_items.h"
#include "pltdll/dialogs.h"
#include "win16.h"

namespace pltdll {

// Reads, searches and changes list boxes through window messages, turning their answers into
// simple success values. The reading calls fetch an item as a string sized by its reported length,
// cut it to a limit and then to a blank-padded field, which goes to the caller's buffer. Searching
// compares such fields too, and find-and-delete builds on it. No state is kept between calls.
std::string listItem(HWND list, int index) {
  LRESULT length = SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length == LB_ERR || length <= 0) return {};
  std::string text(static_cast<size_t>(length) + 1, '\0');
  LRESULT got = SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(got == LB_ERR || got < 0 ? 0 : std::min<size_t>(static_cast<size_t>(got), static_cast<size_t>(length)));
  return text;
}

// Cuts or pads to exactly `width` characters: "ABCDEF" from offset 2 gives "CDE" for width 3 and
// "CDEF  " for width 6. An offset outside the text gives blanks only.
std::string paddedField(const std::string& text, int offset, int width) {
  std::string field = offset >= 0 && static_cast<size_t>(offset) < text.size() ? text.substr(offset) : std::string();
  field.resize(width > 0 ? static_cast<size_t>(width) : 0, ' ');
  return field;
}

}  // namespace pltdll

using namespace pltdll;

namespace {

constexpr int kSelectedItemLimit = 99;
constexpr int kIndexedItemLimit = 153;

bool added(LRESULT result) { return result != LB_ERR && result != LB_ERRSPACE; }

// The buffer needs width + 1 bytes. The limit applies before the offset, so text beyond it cannot
// be reached by any offset.
WORD putField(LPSTR buffer, const std::string& item, int limit, int offset, int width) {
  if (item.empty()) return 0;
  std::string field = paddedField(item.substr(0, limit), offset, width);
  field.copy(buffer, field.size());
  buffer[field.size()] = '\0';
  return 1;
}

}  // namespace

PLT_API WORD LISTGETTEXT(HWND list, LPSTR buffer, SHORT size, SHORT offset) {
  if (buffer == nullptr || size < 1) return 0;
  buffer[0] = '\0';
  LRESULT selected = SendMessage(list, LB_GETCURSEL, 0, 0);
  if (selected == LB_ERR) return 0;
  // Here `size` includes the terminator, hence one less for the field.
  return putField(buffer, listItem(list, static_cast<int>(selected)), kSelectedItemLimit, offset, size - 1);
}

// Unlike LISTGETTEXT, `n` leaves out the terminator, so the buffer must hold n + 1 bytes.
PLT_API WORD LISTGETTEXTBYINDEX(HWND list, LPSTR buffer, SHORT index, SHORT n, SHORT offset) {
  if (buffer == nullptr || n < 0) return 0;
  buffer[0] = '\0';
  LRESULT count = SendMessage(list, LB_GETCOUNT, 0, 0);
  if (index < 0 || count == LB_ERR || index >= count) return 0;
  return putField(buffer, listItem(list, index), kIndexedItemLimit, offset, n);
}

PLT_API SHORT LISTFINDSTR(HWND list, LPCSTR text, SHORT offset) {
  if (text == nullptr) return -1;
  std::string wanted = text;
  LRESULT count = SendMessage(list, LB_GETCOUNT, 0, 0);
  for (int i = 0; count != LB_ERR && i < count; ++i) {
    std::string item = listItem(list, i);
    // An empty or unreadable item ends the search, so items behind it are not found.
    if (item.empty()) break;
    // Matches as many characters as wanted: "AB" finds "ABC", and "AB  " finds a shorter "AB"
    // through the padding.
    if (paddedField(item.substr(0, kIndexedItemLimit), offset, static_cast<int>(wanted.size())) == wanted) {
      return static_cast<SHORT>(i);
    }
  }
  return -1;
}

PLT_API WORD LISTADDSTR(HWND list, LPCSTR text) {
  return added(SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text != nullptr ? text : ""))) ? 1 : 0;
}

PLT_API WORD LISTINSERTSTR(HWND list, LPCSTR text, SHORT index) {
  LPARAM item = reinterpret_cast<LPARAM>(text != nullptr ? text : "");
  return added(SendMessage(list, LB_INSERTSTRING, static_cast<WPARAM>(index), item)) ? 1 : 0;
}

PLT_API WORD LISTDELETESTR(HWND list, SHORT index) {
  return SendMessage(list, LB_DELETESTRING, static_cast<WPARAM>(index), 0) == LB_ERR ? 0 : 1;
}

PLT_API WORD LISTFINDDELETESTR(HWND list, LPCSTR text) {
  // Removes only the first match, with the matching rules of LISTFINDSTR.
  SHORT index = LISTFINDSTR(list, text, 0);
  return index < 0 ? 0 : LISTDELETESTR(list, index);
}

PLT_API WORD LISTSELECTSTR(HWND list, LPCSTR text) {
  LPARAM wanted = reinterpret_cast<LPARAM>(text != nullptr ? text : "");
  // Starting at -1 searches the whole list from the top; Windows matches the beginning of an item,
  // ignoring case.
  return SendMessage(list, LB_SELECTSTRING, static_cast<WPARAM>(-1), wanted) == LB_ERR ? 0 : 1;
}

PLT_API WORD LISTRESET(HWND list) {
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  return 1;
}

PLT_API WORD LISTHILITEFIRSTITEM(HWND list) {
  // An empty list, or an error reported as a negative count, answers 0 without touching the
  // selection.
  if (SendMessage(list, LB_GETCOUNT, 0, 0) <= 0) return 0;
  return SendMessage(list, LB_SETCURSEL, 0, 0) == LB_ERR ? 0 : 1;
}

PLT_API LONG LISTGETCOUNT(HWND list) { return static_cast<LONG>(SendMessage(list, LB_GETCOUNT, 0, 0)); }
