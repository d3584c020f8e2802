// The list box's items: storing (appended, sorted or by index), deleting, resetting, searching,
// the texts and their widths, and the directory listing.
#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "base/caller_buffer.h"
#include "base/strings.h"
#include "gdi.h"
#include "lists/list_box_internal.h"
#include "lists/segmented_heap.h"
#include "pltdll/dos.h"
#include "pltdll/mem.h"

namespace pltdll::listbox {

namespace {

// Stores, deletes, finds and measures items for the window procedure. A new item is written after
// the last one, then moved to its sorted or requested place. Its data is a reference into the text
// heap or, in an owner-drawn list, the owner's value, which the parent is asked to compare and
// told to let go. Count and scroll range are brought up to date before the repaint. LB_DIR adds
// its names by sending messages back to the list's own window.
constexpr DWORD kLargestTable = 0xFFFF;
constexpr DWORD kPinnedItem = 0xFFFFFFFF;
constexpr UINT kLongestSpec = 146;

// Adds 200 entries at a time, up to 8000: those take 64000 bytes, while 8200 would need 65600,
// over the limit of 65535. On failure the record keeps its table handle and capacity.
bool growTable(ListBoxRecord& r) {
  DWORD capacity = DWORD(r.capacity) + kTableStep;
  if (capacity * sizeof(ListItem) > kLargestTable) return false;
  HGLOBAL grown = KXMEMALLOC(r.items, capacity * sizeof(ListItem), kSharedBlockFlags);
  if (grown == 0) return false;
  r.items = grown;
  r.capacity = WORD(capacity);
  return true;
}

// Moves entries first..last (inclusive) by `by` places, each moved entry's insertion index
// becoming its new position when `renumber` is set.
void moveItems(const ListBoxRecord& r, int first, int last, int by, bool renumber) {
  auto* table = static_cast<ListItem*>(KXMEMLOCK(r.items));
  if (table == nullptr || last < first) {
    if (table != nullptr) KXMEMUNLOCK(r.items);
    return;
  }
  // Source and target overlap, which memmove allows. Moving 3 to 6 by 1 fills 4 to 7 and leaves
  // the old entry in 3 for the caller to overwrite.
  memmove(table + first + by, table + first, size_t(last - first + 1) * sizeof(ListItem));
  if (renumber)
    for (int i = first + by; i <= last + by; ++i) table[i].insertIndex = uint16_t(i);
  KXMEMUNLOCK(r.items);
}

// Orders the new item (at `newIndex`) against item `other`: 0 or less puts it before.
int compareForSort(const ListBoxRecord& r, int newIndex, int other) {
  ListItem added = itemAt(r, newIndex), existing = itemAt(r, other);
  if (ownerDrawn(r)) {
    COMPAREITEMSTRUCT compare{ODT_LISTBOX, r.id, r.window, added.insertIndex, added.data(), UINT(other), existing.data()};
    return SHORT(SendMessage(r.parent, WM_COMPAREITEM, 0, reinterpret_cast<LPARAM>(&compare)));
  }
  LockedText a(r.heap, added.data()), b(r.heap, existing.data());
  return a && b ? STRCMP(a.get(), b.get()) : 1;
}

// Scans from the start for the first item the new one is not greater than, so it goes before its
// equals: b added to a, b, c lands at 1. An owner-drawn list without a parent has nobody to
// compare for it, so the item stays last.
int sortedPosition(const ListBoxRecord& r, int newIndex) {
  if (ownerDrawn(r) && r.parent == 0) return newIndex;
  for (int i = 0; i < newIndex; ++i)
    if (compareForSort(r, newIndex, i) <= 0) return i;
  return newIndex;
}

// Makes the data of a new item: its value, or a copy of its text in the heap; 0 on failure.
DWORD itemData(ListBoxRecord& r, LPARAM value, bool add) {
  if (ownerDrawn(r)) return !add && value == 0 ? 0 : DWORD(value);
  LPCSTR text = reinterpret_cast<LPCSTR>(value);
  if (text == nullptr) text = "";
  size_t length = strlen(text);
  if (length >= 0xFFFF) return 0;
  DWORD reference = allocateText(r.heap, UINT(length + 1));
  LockedText copy(r.heap, reference);
  if (!copy) return 0;
  memcpy(copy.get(), text, length + 1);
  return reference;
}

void releaseItem(const ListBoxRecord& r, int index, const ListItem& item) {
  if (!ownerDrawn(r)) {
    freeText(r.heap, item.data());
    return;
  }
  DELETEITEMSTRUCT gone{ODT_LISTBOX, r.id, UINT(index), r.window, item.data()};
  SendMessage(r.parent, WM_DELETEITEM, 0, reinterpret_cast<LPARAM>(&gone));
}

void followAppend(HWND hwnd, ListBoxRecord& r, int index) {
  updateVerticalRange(hwnd, r);
  // Scrolls only when the new item falls just below the last visible line: with 10 lines and a top
  // of 5, that is index 15.
  if (r.visible > 0 && r.count > r.visible && index == r.top + r.visible)
    scrollVertically(hwnd, r, SB_LINEDOWN, 0, true);
  else
    repaintLine(hwnd, r, index);
}

bool hasWildcard(LPCSTR spec) { return STRPBRK(spec, "*?") != nullptr; }

// One search pass of LB_DIR: each name found (lower case, bracketed when asked) is added with
// `message`. Answers the error that ended it, or 0.
LRESULT listFound(HWND hwnd, WORD attributes, LPCSTR spec, bool bracketed, UINT message) {
  BYTE found[DOS_FIND_RECORD_SIZE] = {};
  for (WORD error = SYSFINDFIRST(attributes, spec, found); error == 0; error = SYSFINDNEXT(found)) {
    char name[16];
    // Leaves name[0] for the opening bracket and room for the closing one; 13 bytes hold an 8.3
    // name and its terminator.
    STRNNCPY(name + 1, reinterpret_cast<LPCSTR>(found + DOS_FIND_NAME), sizeof name - 3);
    STRLWR(name + 1);
    LPSTR text = name + 1;
    if (bracketed) {
      name[0] = '[';
      strcat(name, "]");
      text = name;
    }
    // An insert at -1 appends without sorting, while LB_ADDSTRING sorts when the list has
    // LBS_SORT.
    LRESULT result = SendMessage(hwnd, message, message == LB_INSERTSTRING ? WPARAM(-1) : 0, reinterpret_cast<LPARAM>(text));
    if (result == LB_ERR || result == LB_ERRSPACE) return result;
  }
  return 0;
}

LRESULT listDrives(HWND hwnd) {
  WORD drives = SYSGETLOGICALDRIVECOUNT();
  for (WORD drive = 1; drive <= drives; ++drive) {
    if (!SYSVALIDDRIVE(drive)) continue;
    char text[] = {'[', char('a' + drive - 1), '-', ']', '\0'};
    LRESULT result = SendMessage(hwnd, LB_INSERTSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(text));
    if (result == LB_ERR || result == LB_ERRSPACE) return result;
  }
  return 0;
}

}  // namespace

LRESULT storeItem(ListBoxRecord& r, LPARAM value, int index, bool add) {
  HWND hwnd = r.window;
  const int appended = r.count;
  if (!add && (index < -1 || index > appended)) return LB_ERR;
  // Growth comes first, so no text is allocated for an item the table can't hold. Data of 0 means
  // failure.
  DWORD data = r.count < r.capacity || growTable(r) ? itemData(r, value, add) : 0;
  if (data == 0) {
    if (!add) notify(r, WORD(LBN_ERRSPACE));
    return LB_ERRSPACE;
  }
  setItem(r, appended, ListItem{0, 0, LOWORD(data), HIWORD(data), uint16_t(appended)});
  // Raised before the measuring below, since textWidth refuses an index at or past the count.
  ++r.count;
  if (!ownerDrawn(r) && (r.style & WS_HSCROLL)) {
    SHORT width = SHORT(LOWORD(textWidth(hwnd, r, appended, nullptr)));
    if (width > r.horizontalExtent) setHorizontalExtent(hwnd, r, width);
  }
  int position = appended;
  if (add && (r.style & LBS_SORT) && r.count > 1) position = sortedPosition(r, appended);
  else if (!add && index != -1) position = index;
  if (position == appended) {
    followAppend(hwnd, r, appended);
    return appended;
  }
  // Copied out first, because the move writes over the slot it stands in.
  ListItem item = itemAt(r, appended);
  moveItems(r, position, appended - 1, 1, add);
  item.insertIndex = uint16_t(position);
  setItem(r, position, item);
  // Keeps the current item on the same entry: 4 becomes 5 after an add at 2, and -1 stays -1.
  if (add && r.current >= position) ++r.current;
  updateVerticalRange(hwnd, r);
  repaintAll(hwnd, r);
  return position;
}

LRESULT deleteItem(ListBoxRecord& r, UINT index) {
  if (index >= r.count) return LB_ERR;
  ListItem item = itemAt(r, int(index));
  if (item.data() == kPinnedItem) return 0;
  releaseItem(r, int(index), item);
  moveItems(r, int(index) + 1, r.count - 1, -1, false);
  setItem(r, r.count - 1, ListItem{});
  --r.count;
  HWND hwnd = r.window;
  updateVerticalRange(hwnd, r);
  if (r.count == 0) {
    if (r.style & WS_HSCROLL) SetScrollRange(hwnd, SB_HORZ, 0, 0, TRUE);
    r.horizontalPos = r.horizontalMax = 0;
  }
  if (singleSelection(r) && r.current == SHORT(index)) r.current = -1;
  // Indices past the end would point at no item.
  if (r.current >= r.count) r.current = -1;
  if (r.anchor >= r.count) r.anchor = -1;
  if (r.caret >= r.count) r.caret = r.count > 0 ? SHORT(r.count - 1) : 0;
  repaintAll(hwnd, r);
  return r.count;
}

void releaseItems(ListBoxRecord& r) {
  if (!ownerDrawn(r)) return;  // the texts go with the heap
  for (UINT i = 0; i < r.count; ++i) releaseItem(r, int(i), itemAt(r, int(i)));
}

void resetContent(ListBoxRecord& r) {
  HWND hwnd = r.window;
  releaseItems(r);
  resetTextHeap(r.heap);
  // The new table is obtained before the old one is freed. If that fails, the old one is zeroed
  // over its full capacity and kept, so the list still has a table.
  HGLOBAL table = KXMEMALLOC(0, kTableStep * sizeof(ListItem), kSharedBlockFlags);
  if (table != 0) {
    KXMEMFREE(r.items);
    r.items = table;
    r.capacity = kTableStep;
  } else {
    auto* old = static_cast<ListItem*>(KXMEMLOCK(r.items));
    if (old != nullptr) memset(old, 0, size_t(r.capacity) * sizeof(ListItem));
    KXMEMUNLOCK(r.items);
  }
  r.count = 0;
  r.top = r.caret = r.horizontalExtent = r.horizontalPos = r.horizontalMax = r.verticalMax = 0;
  r.current = r.anchor = r.doubleClickX = r.doubleClickItem = -1;
  for (int bar : {SB_VERT, SB_HORZ})
    if (r.style & (bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL)) {
      SetScrollPos(hwnd, bar, 0, FALSE);
      SetScrollRange(hwnd, bar, 0, 0, TRUE);
    }
  repaintAll(hwnd, r);
}

LRESULT findItem(ListBoxRecord& r, int start, LPARAM value, bool ignoreCase) {
  if (start < 0) start = 0;
  if (!ownerDrawn(r) && value == 0) return LB_ERR;
  LPCSTR searched = reinterpret_cast<LPCSTR>(value);
  for (int i = start; i < r.count; ++i) {
    DWORD data = itemAt(r, i).data();
    if (ownerDrawn(r)) {
      COMPAREITEMSTRUCT compare{ODT_LISTBOX, r.id, r.window, 0, DWORD(value), 0, data};
      if (SendMessage(r.parent, WM_COMPAREITEM, r.id, reinterpret_cast<LPARAM>(&compare)) == 0) return i;
      continue;
    }
    LockedText text(r.heap, data);
    if (!text) continue;
    SHORT n = SHORT(std::min(strlen(searched), strlen(text.get())));
    if ((ignoreCase ? STRNICMP(searched, text.get(), n) : STRNCMP(searched, text.get(), n)) == 0) return i;
  }
  return LB_ERR;
}

// A null buffer asks for the length alone, which is how LB_GETTEXTLEN uses it; the terminator is
// not counted.
LRESULT textOf(const ListBoxRecord& r, UINT index, LPSTR buffer) {
  if (ownerDrawn(r) || index >= r.count) return LB_ERR;
  LockedText text(r.heap, itemAt(r, int(index)).data());
  if (!text) return LB_ERR;
  if (buffer != nullptr) copyToCallerBuffer(buffer, text.get());
  return LRESULT(strlen(text.get()));
}

LRESULT textWidth(HWND hwnd, ListBoxRecord& r, int index, LPCSTR given) {
  if (ownerDrawn(r)) return -2;
  bool ofItem = index >= 0 && index < r.count;
  if (!ofItem && given == nullptr) return -2;
  // The lock lasts to the end of the function, so the text stays in place while it is measured.
  LockedText item(r.heap, ofItem ? itemAt(r, index).data() : 0);
  LPCSTR text = ofItem ? item.get() : given;
  if (text == nullptr) return -2;
  HDC dc = GetDC(hwnd);
  HGDIOBJ old = r.font != 0 ? SelectObject(dc, r.font) : 0;
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  int width = 0;
  if (r.style & LBS_USETABSTOPS) {
    int16_t space = 0;
    GetCharWidth(dc, ' ', ' ', &space);
    int step = r.tabSpacing * space;
    for (const char* c = text; *c != '\0'; ++c) {
      if (*c == '\t') {
        // Goes to the next stop past the current width. With a spacing of 2 and a space 4 wide the
        // step is 8: 10 goes to 16, and 16 to 24. A step of 0 would divide by zero, so tabs then
        // add nothing.
        if (step > 0) width = (width / step + 1) * step;
        continue;
      }
      int16_t one = 0;
      GetCharWidth(dc, BYTE(*c), BYTE(*c), &one);
      width += one;
    }
  } else {
    width = LOWORD(GetTextExtent(dc, text, int(strlen(text))));
  }
  if (old != 0) SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  return MAKELONG(width, tm.tmHeight + tm.tmExternalLeading);
}

LRESULT listDirectory(HWND hwnd, ListBoxRecord& r, WORD attributes, LPCSTR given) {
  char spec[kLongestSpec + 1] = "";
  if (given != nullptr) STRNNCPY(spec, given, sizeof spec);
  // Drops the top three bits, the drives bit among them, so drives are tested in attributes below.
  const WORD search = attributes & 0x1FFF;
  const bool files = hasWildcard(spec);
  bool ran = false;
  LRESULT ended = 0;
  if (files && (search & DDL_DIRECTORY)) {
    ran = true;
    ended = listFound(hwnd, DDL_DIRECTORY | kExclusiveAttributes, spec, true, LB_ADDSTRING);
  }
  if (attributes & DDL_DRIVES) {
    ran = true;
    ended = listDrives(hwnd);
  }
  if (files) {
    ran = true;
    // Directories belong to the first pass, so their bit is taken out here.
    ended = listFound(hwnd, search & ~DDL_DIRECTORY, spec, false, LB_INSERTSTRING);
  }
  if (!ran) return LB_ERR;
  // The messages sent above changed this same record, so the count includes the new names and the
  // result is the last item's index.
  return ended != 0 ? ended : LRESULT(r.count) - 1;
}

}  // namespace pltdll::listbox
