// The list box's state record, its item table and the helpers its message files share.
#pragma once

#include <cstdint>

#include "kernel.h"
#include "pltdll/list_box.h"
#include "user.h"
#include "user/controls.h"

namespace pltdll::listbox {

// One entry of the item table: 8 bytes.
struct ListItem {
  uint8_t selected;
  uint8_t spare;
  uint16_t dataLow, dataHigh;  // the text's heap reference, or an owner-drawn list's value
  uint16_t insertIndex;        // the position it was appended at
  DWORD data() const { return MAKELONG(dataLow, dataHigh); }
};
static_assert(sizeof(ListItem) == 8);

constexpr UINT kTableStep = 200;

// State word and paint word bits.
constexpr WORD kStateSelected = 0x0001, kStateDisabled = 0x0004, kStateFocus = 0x0010;
constexpr WORD kPaintText = 0x0001, kPaintInvert = 0x0002, kPaintFocus = 0x0004, kPaintFocusFirst = 0x0008;
// A press the list makes up from a key.
constexpr WPARAM kMadeUpPress = 0x1000;
// The low word of a scroll that a key made.
constexpr WORD kKeyScroll = 0xFFFF;

// The record: a moveable, zero-filled, shareable global block whose handle is window word 0.
struct ListBoxRecord {
  HINSTANCE instance;
  HWND parent;
  HWND window;
  WORD id;
  HGLOBAL items;
  RECT client;
  SHORT current, anchor, caret, top;
  LONG style;
  SHORT verticalMax, horizontalPos, horizontalMax;
  WORD typeAhead;
  SHORT visible;
  WORD count, capacity;
  SHORT itemHeight, charWidth, horizontalExtent;
  WORD state, paint;
  HFONT font;
  SHORT columnWidth, doubleClickX, mouseDownY, doubleClickItem, tabSpacing;
  HLOCAL heap;
  WORD capture, shift, control;
};

inline bool ownerDrawn(const ListBoxRecord& r) { return (r.style & LBS_OWNERDRAWFIXED) != 0; }
inline bool extendedSelection(const ListBoxRecord& r) { return (r.style & LBS_EXTENDEDSEL) != 0; }
inline bool multipleSelection(const ListBoxRecord& r) {
  return !extendedSelection(r) && (r.style & LBS_MULTIPLESEL) != 0;
}
inline bool singleSelection(const ListBoxRecord& r) { return (r.style & (LBS_EXTENDEDSEL | LBS_MULTIPLESEL)) == 0; }
inline int lineHeight(const ListBoxRecord& r) { return r.itemHeight > 0 ? r.itemHeight : 1; }
// Items shown on the lines: the lesser of the visible lines and the count.
inline int shownLines(const ListBoxRecord& r) { return r.visible < r.count ? r.visible : r.count; }

// Items of the table, each read or written under a lock of its own, so that nothing holds the
// table while a message goes to the parent.
ListItem itemAt(const ListBoxRecord& r, int index);
void setItem(const ListBoxRecord& r, int index, const ListItem& item);
void setSelected(const ListBoxRecord& r, int index, uint8_t value);
inline bool isSelected(const ListBoxRecord& r, int index) { return itemAt(r, index).selected != 0; }

// Posts a notification to the parent when the style has LBS_NOTIFY.
void notify(const ListBoxRecord& r, WORD code);

// Items (list_box_items.cpp).
LRESULT storeItem(ListBoxRecord& r, LPARAM value, int index, bool add);
LRESULT deleteItem(ListBoxRecord& r, UINT index);
void resetContent(ListBoxRecord& r);
void releaseItems(ListBoxRecord& r);
LRESULT findItem(ListBoxRecord& r, int start, LPARAM value, bool ignoreCase);
LRESULT textOf(const ListBoxRecord& r, UINT index, LPSTR buffer);
LRESULT listDirectory(HWND hwnd, ListBoxRecord& r, WORD attributes, LPCSTR spec);
// The width of an item's text (or of `text`) in the list's font, and the line height.
LRESULT textWidth(HWND hwnd, ListBoxRecord& r, int index, LPCSTR text);

// Selection (list_box_select.cpp).
LRESULT setCurrentSelection(HWND hwnd, ListBoxRecord& r, int index);
void press(HWND hwnd, ListBoxRecord& r, WPARAM flags, int y);
void keyDown(HWND hwnd, ListBoxRecord& r, WPARAM key);
void character(HWND hwnd, ListBoxRecord& r, WPARAM key);
void doubleClick(ListBoxRecord& r, UINT message, LPARAM lParam);
void dragTo(HWND hwnd, ListBoxRecord& r, int y);

// View (list_box_view.cpp).
void paint(HWND hwnd, ListBoxRecord& r);
LRESULT scrollVertically(HWND hwnd, ListBoxRecord& r, WORD code, SHORT thumb, bool byKey);
LRESULT scrollHorizontally(HWND hwnd, ListBoxRecord& r, WORD code, SHORT thumb);
void sizeTo(HWND hwnd, ListBoxRecord& r, int width, int height);
LRESULT setFont(HWND hwnd, ListBoxRecord& r, HFONT font);
// Character width and item height from the record's font (0: the system font).
void takeFontMetrics(HWND hwnd, ListBoxRecord& r);
LRESULT setHorizontalExtent(HWND hwnd, ListBoxRecord& r, int extent);
LRESULT setTopIndex(HWND hwnd, ListBoxRecord& r, int index);
// Keeps the vertical maximum (and the scroll bar with WS_VSCROLL) in step with the count.
void updateVerticalRange(HWND hwnd, ListBoxRecord& r);
// Repaints one line fully (erased), at once; nothing for a line out of view.
void repaintLine(HWND hwnd, ListBoxRecord& r, int index);
// Repaints the whole list, erased, at once.
void repaintAll(HWND hwnd, ListBoxRecord& r);
// Draws the XOR focus frame on the caret line once more (shows or hides it).
void toggleFocusFrame(HWND hwnd, ListBoxRecord& r);
RECT lineRect(const ListBoxRecord& r, int index);
bool lineVisible(const ListBoxRecord& r, int index);

}  // namespace pltdll::listbox
