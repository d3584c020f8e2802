// What the object built-ins share (see object_builtin_support.h).
#include "forms/builtins/object_builtin_support.h"

#include <array>
#include <cstring>

#include "forms/window/running_forms.h"
#include "kernel/locked_block.h"
#include "model/far_heap.h"
#include "model/le_bytes.h"
#include "model/object_data.h"
#include "model/property_blocks.h"
#include "script/value_stack.h"

namespace plt::forms {

namespace {

// Gives the object built-ins a common way to find a form object, read and replace its data, query
// its list control and reach the code for its kind. Lookups go through this function, which copies
// the slot's fields into an ObjectRef, left at its defaults when the slot is not in use. The copy
// does not follow later changes: setObjectFlag and replaceDataText update the form's slot, so a
// caller must look the object up again to see new flags or data. Kinds register one procedure
// each, and askKind passes calls to it.
ObjectRef refOfSlot(HWND formWindow, const FormView& form, int index) {
  ObjectRef ref;
  if (!form.inUse(index)) return ref;
  ObjectSlot object = form.object(index);
  ref.formWindow = formWindow;
  ref.index = static_cast<int16_t>(index);
  ref.id = object.id();
  ref.kind = object.kind();
  ref.format = object.dataFormat();
  ref.flags = object.flags();
  ref.window = object.window();
  ref.data = object.data();
  ref.props = object.props();
  return ref;
}

// Kind 0 marks a free entry. There is room for eight kinds; more need a larger array.
struct KindProcedures {
  std::array<std::pair<WORD, KindBuiltinProc>, 8> entries{};
};

KindProcedures& kindProcedures() {
  // Built on first use, because kinds register while static objects are being initialised, when
  // the order between source files is not fixed.
  static KindProcedures procedures;
  return procedures;
}

}  // namespace

ObjectRef findObjectRef(HWND formWindow, LPCSTR nameOrId) {
  int16_t index = _FINDOBJECT(formWindow, nameOrId, nullptr, nullptr);
  // The index is not checked here; objectAtIndex answers an empty reference for one that is not in
  // use.
  return objectAtIndex(formWindow, index);
}

ObjectRef objectAtIndex(HWND formWindow, int index) {
  FormView form(formOfWindow(formWindow));
  if (!form.valid()) return ObjectRef{};
  return refOfSlot(formWindow, form, index);
}

DWORD storedWindowStyle(const ObjectRef& object) {
  // A missing or short property block reads as style 0, so style tests such as isExtendedSelection
  // answer false.
  if (object.props == 0 || GlobalSize(object.props) < control::kSize) return 0;
  platform::LockedBlock<const uint8_t> p(object.props);
  return p ? getU32(p.get(), control::kWindowStyle) : 0;
}

void setObjectFlag(const ObjectRef& object, WORD flag, bool on) {
  FormView form(formOfWindow(object.formWindow));
  if (!form.inUse(object.index)) return;
  ObjectSlot slot = form.object(object.index);
  slot.setFlags(static_cast<WORD>(on ? slot.flags() | flag : slot.flags() & ~flag));
}

std::string objectName(HWND formWindow, int index) {
  char name[script::kTextSlot];
  objectNameAt(formWindow, index, name, sizeof name);
  return name;
}

// Rows and columns count from 1, and smaller values are taken as 1. For "ab\r\ncdef", row 2 and
// column 3 give "ef"; a row or column past the end gives an empty text.
std::string textLineFrom(const std::string& text, int32_t row, int32_t column) {
  if (row < 1) row = 1;
  if (column < 1) column = 1;
  size_t start = 0;
  for (int32_t line = 1; line < row; ++line) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) return {};
    start = end + 1;
  }
  // Rows are counted by '\n' alone, but the line ends at either character, so the '\r' of a "\r\n"
  // pair is not returned.
  size_t end = text.find_first_of("\r\n", start);
  std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
  return static_cast<size_t>(column) <= line.size() ? line.substr(static_cast<size_t>(column) - 1) : std::string();
}

// Unlike textLineFrom, this runs on across line ends and answers an empty text for a column below
// 1.
std::string textFromColumn(const std::string& text, int32_t column) {
  if (column < 1 || static_cast<size_t>(column) > text.size()) return {};
  return text.substr(static_cast<size_t>(column) - 1);
}

// `out` must hold kObjectTextSize bytes; a longer text is cut to fit with its terminator.
void putResultText(char* out, const std::string& text) { lstrcpyn(out, text.c_str(), kObjectTextSize); }

std::string itemField(const std::string& item, int field) {
  size_t tab = item.find('\t');
  if (tab == std::string::npos) return item;
  // Only the first tab divides: "a\tb\tc" gives "a" for field 1 and "b\tc" for any other. An item
  // without a tab is returned whole for every field.
  return field == 1 ? item.substr(0, tab) : item.substr(tab + 1);
}

std::string listItemText(HWND control, bool combo, int item) {
  LRESULT length = SendMessage(control, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, static_cast<WPARAM>(item), 0);
  // The messages that fetch the text take no buffer size, so the length is asked first. An item
  // that would not fit gives an empty text rather than a cut one, as does an invalid item, whose
  // length is negative.
  if (length < 0 || length >= static_cast<LRESULT>(kObjectTextSize)) return {};
  char text[kObjectTextSize] = {};
  SendMessage(control, combo ? CB_GETLBTEXT : LB_GETTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(text));
  return text;
}

int listItemCount(HWND control, bool combo) {
  LRESULT count = SendMessage(control, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0);
  // The control reports an error as a negative count; 0 lets callers loop without a check.
  return count < 0 ? 0 : static_cast<int>(count);
}

bool isExtendedSelection(const ObjectRef& object) { return (storedWindowStyle(object) & LBS_EXTENDEDSEL) != 0; }

int listSelectedItem(const ObjectRef& object) {
  if (object.window == 0) return -1;
  if (object.kind == kKindComboBox) return static_cast<int>(SendMessage(object.window, CB_GETCURSEL, 0, 0));
  if (isExtendedSelection(object)) {
    int first = -1;
    // With extended selection LB_GETCURSEL tells which item has the focus, selected or not, so the
    // first selected item is requested instead.
    LRESULT got = SendMessage(object.window, LB_GETSELITEMS, 1, reinterpret_cast<LPARAM>(&first));
    return got == 1 ? first : -1;
  }
  return static_cast<int>(SendMessage(object.window, LB_GETCURSEL, 0, 0));
}

void listItemsToData(const ObjectRef& object) {
  HGLOBAL text = 0;
  if (object.kind == kKindComboBox) {
    COMBOBOXTOTEXT(&text, object.window);
  } else {
    LISTBOXTOTEXT(&text, object.window);
  }
  // The items stay in the control: the text replaces the stored data without going back to it.
  if (text != 0) replaceDataText(object, text);
}

// Takes over `text`: the slot owns it afterwards, or it is freed here when the object is gone, so
// the caller must not free it. A zero handle leaves the object without data. Redrawing is left to
// the caller.
void replaceDataText(const ObjectRef& object, HGLOBAL text) {
  FormView form(formOfWindow(object.formWindow));
  if (!form.inUse(object.index)) {
    if (text != 0) GlobalFree(text);
    return;
  }
  ObjectSlot slot = form.object(object.index);
  // Passing the handle the slot already holds is allowed; it must not be freed before being stored
  // again.
  if (slot.data() != 0 && slot.data() != text) GlobalFree(slot.data());
  slot.setData(text);
  // Only the format bits change to text; the other bits of the word are kept.
  slot.setDataFormat(static_cast<WORD>((slot.dataFormat() & ~kDataFormatMask) | kDataText));
}

void registerKindBuiltins(WORD kind, KindBuiltinProc proc) {
  auto& entries = kindProcedures().entries;
  // A kind registered again gets the new procedure in its old entry, so the search for a free
  // entry comes second.
  for (auto& entry : entries) {
    if (entry.first == kind) {
      entry.second = proc;
      return;
    }
  }
  for (auto& entry : entries) {
    if (entry.first == 0) {
      entry = {kind, proc};
      return;
    }
  }
}

bool askKind(const ObjectRef& object, const KindCall& call, KindAnswer& answer) {
  for (const auto& entry : kindProcedures().entries) {
    if (entry.first == object.kind && entry.second != nullptr) return entry.second(object, call, answer);
  }
  // False means that the kind has no procedure; a procedure also answers false for calls it does
  // not handle, as the data field does.
  return false;
}

}  // namespace plt::forms
