// The drive list: its drive table, the owner-drawn child, the pictures of the drive kinds, and
// the child's notifications turned into the control's own.
#include "pltdll/drive_list.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/drawing.h"
#include "base/startup.h"
#include "base/window_block.h"
#include "directories/disk_tree.h"
#include "gdi.h"
#include "kernel.h"
#include "kernel/locked_block.h"
#include "pltdll/colour_objects.h"
#include "user.h"
#include "user/controls.h"
#include "user/dialog.h"

namespace {

using namespace pltdll::disk;

// Also fixes the size of the handle array in BUILDDRIVETABLE, which stops at this count so as not
// to write past it.
constexpr int kMostDrives = 24;
// An item value that is no table index: it sorts behind all drives and is not drawn.
constexpr DWORD kLastItem = 9999999;
constexpr WORD kChildId = 1;
// The control's own notification codes.
constexpr WORD kGotFocus = 10, kLostFocus = 11, kSelectionChanged = 12, kDoubleClick = 13, kLeftChanged = 14;

// Kept in the window's block from create to destroy. It owns the drive table and the pens and
// brushes; savedSelection holds the child's selection from the moment it got the focus.
struct DriveListRecord {
  DriveListColors colours;
  HGLOBAL table;
  HBRUSH background;
  HPEN text;
  HBRUSH highlight, shadow, face;
  HPEN outline;
  HBRUSH lamp;
  SHORT savedSelection;
};

struct RecordLock : pltdll::WindowBlockLock<DriveListRecord> {
  explicit RecordLock(HWND hwnd) : WindowBlockLock(hwnd, 0) {}
};

// In the order of the colour array: background, text, highlight, shadow, face, outline and lamp.
// The first two stay at kDefaultColour, which drawItem takes to mean that the device context's
// colour is kept.
const COLORREF kDefaults[7] = {kDefaultColour, kDefaultColour, RGB(255, 255, 255), RGB(128, 128, 128),
                               RGB(192, 192, 192), RGB(0, 0, 0), RGB(255, 0, 0)};

// The last two arguments receive a pen and a brush, and each colour asks for just the one it is
// drawn with. It runs at creation and again after the colours are set, so the objects match the
// array.
void makeObjects(DriveListRecord& r) {
  COLORREF* c = r.colours.colours;
  MAKECOLOROBJECTS(&c[0], kDefaults[0], nullptr, &r.background);
  MAKECOLOROBJECTS(&c[1], kDefaults[1], &r.text, nullptr);
  MAKECOLOROBJECTS(&c[2], kDefaults[2], nullptr, &r.highlight);
  MAKECOLOROBJECTS(&c[3], kDefaults[3], nullptr, &r.shadow);
  MAKECOLOROBJECTS(&c[4], kDefaults[4], nullptr, &r.face);
  MAKECOLOROBJECTS(&c[5], kDefaults[5], &r.outline, nullptr);
  MAKECOLOROBJECTS(&c[6], kDefaults[6], nullptr, &r.lamp);
}

void deleteObjects(DriveListRecord& r) {
  for (HGDIOBJ o : {HGDIOBJ(r.background), HGDIOBJ(r.text), HGDIOBJ(r.highlight), HGDIOBJ(r.shadow), HGDIOBJ(r.face),
                    HGDIOBJ(r.outline), HGDIOBJ(r.lamp)})
    if (o != 0) DeleteObject(o);
}

// As with FillRect, the right and bottom edges are not painted, so right - left is the exact
// width.
void fill(HDC dc, int left, int top, int right, int bottom, HBRUSH brush) {
  RECT r = {SHORT(left), SHORT(top), SHORT(right), SHORT(bottom)};
  FillRect(dc, &r, brush);
}

void line(HDC dc, int x1, int y1, int x2, int y2) {
  MoveTo(dc, x1, y1);
  LineTo(dc, x2, y2);
}

// Draws a raised box: an outlined face, then one-pixel strips just inside the outline, light on
// the left and top, dark on the right and bottom. The shadow strips start a pixel further in, so
// the light corner stays whole.
void box(HDC dc, const DriveListRecord& r, int x, int y, int w, int h) {
  HGDIOBJ oldBrush = SelectObject(dc, r.face), oldPen = SelectObject(dc, r.outline);
  Rectangle(dc, x, y, x + w, y + h);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  fill(dc, x + 1, y + 1, x + 2, y + h - 1, r.highlight);
  fill(dc, x + 1, y + 1, x + w - 1, y + 2, r.highlight);
  fill(dc, x + w - 2, y + 2, x + w - 1, y + h - 2, r.shadow);
  fill(dc, x + 2, y + h - 2, x + w - 1, y + h - 1, r.shadow);
}

void drawPicture(HDC dc, const DriveListRecord& r, WORD kind, int x, int y, int h) {
  // The picture takes its size from the item height. With h = 16, the body height c is 12, the
  // width d is int(19.92) = 19 and the middle m lies at y + 8.
  int c = h - 4, d = int(std::trunc(c * 1.66)), m = y + 2 + c / 2;
  // The outline pen stays selected for the lines of all three pictures. The box function selects
  // it too and then puts back what it found, which is this pen.
  HGDIOBJ oldPen = SelectObject(dc, r.outline);
  if (kind == kDriveNetwork) {
    // This body is smaller than the others, leaving room at the bottom for the two lines below it,
    // the lower of them a pixel longer at each end.
    box(dc, r, x + 2, y + 2, d - 4, h - 5);
    line(dc, x + 5, m - 1, x + d - 5, m - 1);
    line(dc, x + 5, m + 1, x + d - 5, m + 1);
    int f = y + h - 3;
    line(dc, x + 1, f - 1, x + d - 1, f - 1);
    line(dc, x, f, x + d, f);
    fill(dc, x + 6, f - 4, x + 8, f - 2, r.lamp);
  } else if (kind == kDriveRemovable) {
    box(dc, r, x, y + 2, d, c);
    // Centres a block 7 pixels wide: with d = 19 it covers x + 6 to x + 12, around the middle at x
    // + 9. The line drawn next passes through it as the slot.
    int s = x + d / 2 - 3;
    fill(dc, s, m - 2, s + 7, m + 3, r.shadow);
    line(dc, x + 3, m, x + d - 3, m);
    fill(dc, x + 3, y + 5, x + 6, y + 6, r.lamp);
  } else {
    box(dc, r, x, y + 2, d, c);
    line(dc, x + 3, m - 1, x + d - 3, m - 1);
    line(dc, x + 3, m + 1, x + d - 3, m + 1);
    fill(dc, x + 4, y + 2 + c - 4, x + 6, y + 2 + c - 2, r.lamp);
  }
  SelectObject(dc, oldPen);
}

// The entry at `index` of the table: its name and kind; false outside the table.
bool driveAt(HGLOBAL table, DWORD index, char* name, WORD* kind) {
  // Follows three blocks: the table holds an array handle and a count, the array holds entry
  // handles, and the entry holds the name and kind. Each lock is released before the next block is
  // locked.
  platform::LockedBlock<BYTE> tableLock(table);
  BYTE* t = tableLock.get();
  if (t == nullptr) return false;
  HGLOBAL array = get16(t, 0);
  WORD count = get16(t, 2);
  tableLock.unlock();
  // The index is checked before the array is touched. The false result is also what ends the loop
  // in selectLetter.
  if (index >= count) return false;
  platform::LockedBlock<BYTE> arrayLock(array);
  BYTE* a = arrayLock.get();
  // Handles are 2 bytes wide, so entry 3 is at byte 6.
  HGLOBAL entry = get16(a, int(index) * 2);
  arrayLock.unlock();
  platform::LockedBlock<BYTE> entryLock(entry);
  BYTE* e = entryLock.get();
  if (e == nullptr) return false;
  // Copies the letter, the colon and the terminator, so the caller's buffer needs 3 bytes.
  memcpy(name, e + driveentry::kName, 3);
  *kind = get16(e, driveentry::kKind);
  return true;
}

WORD driveCount(HGLOBAL table) {
  platform::LockedBlock<BYTE> tableLock(table);
  BYTE* t = tableLock.get();
  // A table that could not be built counts as empty.
  if (t == nullptr) return 0;
  WORD count = get16(t, 2);
  return count;
}

void drawItem(HWND hwnd, const DriveListRecord& r, const DRAWITEMSTRUCT& item) {
  HDC dc = item.hDC;
  // DrawFocusRect inverts pixels, so the same call both shows and removes the rectangle. Drawing
  // the item as well would upset that pairing, hence the early return.
  if (item.itemAction & ODA_FOCUS) {
    DrawFocusRect(dc, &item.rcItem);
    return;
  }
  char name[3];
  WORD kind;
  // The item data is an index into the drive table. An item that has no drive there is left
  // undrawn.
  if (item.itemData == kLastItem || !driveAt(r.table, item.itemData, name, &kind)) return;
  COLORREF oldText = GetTextColor(dc), oldBack = GetBkColor(dc);
  if (item.itemState & ODS_SELECTED) {
    SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
  } else {
    if (r.colours.colours[0] != kDefaultColour) SetBkColor(dc, r.colours.colours[0]);
    if (r.colours.colours[1] != kDefaultColour) SetTextColor(dc, r.colours.colours[1]);
  }
  // Taken from the device context after the colours are settled, so one fill serves the selected,
  // the custom and the default case.
  HBRUSH back = CreateSolidBrush(GetBkColor(dc));
  FillRect(dc, &item.rcItem, back);
  DeleteObject(back);
  int oldMode = SetBkMode(dc, TRANSPARENT);
  int h = item.rcItem.bottom - item.rcItem.top;
  if (GetWindowLong(hwnd, GWL_STYLE) & kDriveListNamesOnly) {
    TextOut(dc, item.rcItem.left, item.rcItem.top, name, 2);
  } else {
    drawPicture(dc, r, kind, item.rcItem.left + 3, item.rcItem.top, h);
    // The offset is the picture's width plus 6. With h = 16 the text starts at 25, while the
    // picture covers 3 to 22, which leaves a gap of 3 pixels.
    TextOut(dc, item.rcItem.left + int(std::trunc((h - 4) * 1.66)) + 6, item.rcItem.top, name, 2);
  }
  SetBkMode(dc, oldMode);
  SetTextColor(dc, oldText);
  SetBkColor(dc, oldBack);
}

// The child is a list box or a combo box, whose messages have different numbers, so each message
// sent to it is chosen by this test.
bool listBoxChild(HWND hwnd) { return (GetWindowLong(hwnd, GWL_STYLE) & kDriveListListBox) != 0; }

LRESULT childSelection(HWND hwnd) {
  HWND child = GetDlgItem(hwnd, kChildId);
  // Gives the position in the child, or a negative value when nothing is selected.
  return SendMessage(child, listBoxChild(hwnd) ? LB_GETCURSEL : CB_GETCURSEL, 0, 0);
}

void notify(HWND hwnd, WORD code) {
  // Sent in the form of an ordinary control notification: the control's id in wParam, its window
  // in the low word of lParam and the code in the high word.
  pltdll::SENDTOSELFANDPARENT(hwnd, WM_COMMAND, GetWindowWord(hwnd, GWW_ID), MAKELONG(hwnd, code));
}

// The child's notification turned into the control's own, when it passes them on.
void childNotified(HWND hwnd, DriveListRecord& r, WORD code) {
  LONG style = GetWindowLong(hwnd, GWL_STYLE);
  bool list = (style & kDriveListListBox) != 0;
  // A combo box child passes its notifications on only when the style asks for it; a list box
  // child always does.
  if (!list && !(style & kDriveListPassCombo)) return;
  // For a list box with the same style bit, a cancelled selection is treated like gaining the
  // focus.
  bool gotFocus = list ? code == LBN_SETFOCUS || ((style & kDriveListPassCombo) && code == LBN_SELCANCEL) : code == CBN_SETFOCUS;
  bool lostFocus = list ? code == LBN_KILLFOCUS : code == CBN_KILLFOCUS;
  if (code == 1) {  // LBN_SELCHANGE and CBN_SELCHANGE
    notify(hwnd, kSelectionChanged);
  } else if (gotFocus) {
    // Remembered so that the selection can be compared when the focus leaves.
    r.savedSelection = SHORT(childSelection(hwnd));
    notify(hwnd, kGotFocus);
  } else if (lostFocus) {
    // The change is reported before the loss of focus, so a receiver knows of it by the time the
    // control is left.
    if (childSelection(hwnd) != r.savedSelection) notify(hwnd, kLeftChanged);
    notify(hwnd, kLostFocus);
  } else if (list && code == LBN_DBLCLK && childSelection(hwnd) >= 0) {
    // Reached only with a selected item, so a double click on an empty area gives no notification.
    notify(hwnd, kDoubleClick);
  }
}

// Returning -1 makes window creation fail. The record and the drive table must be ready before the
// child gets its items, because the sorted, owner-drawn child sends its comparison and drawing
// messages back to this control.
LRESULT create(HWND hwnd, const CREATESTRUCT& cs) {
  if (!pltdll::allocateWindowBlock<DriveListRecord>(hwnd)) return -1;
  RecordLock r(hwnd);
  // Starts with no colour chosen; makeObjects then pairs each entry with its default.
  for (COLORREF& c : r->colours.colours) c = kDefaultColour;
  makeObjects(*r);
  // The low three style bits select the kinds of drive to include.
  r->table = BUILDDRIVETABLE(WORD(cs.style & 0x07));
  bool list = (cs.style & kDriveListListBox) != 0;
  RECT client;
  GetClientRect(hwnd, &client);
  // The child keeps no strings: it is owner-drawn, and the value passed when adding an item
  // becomes its data. The sort style then orders the items through WM_COMPAREITEM.
  HWND child = list ? CreateWindow("ListBox", "", WS_CHILD | WS_VISIBLE | WS_HSCROLL | LBS_NOTIFY | LBS_SORT | LBS_OWNERDRAWFIXED |
                                                       LBS_NOINTEGRALHEIGHT | LBS_WANTKEYBOARDINPUT,
                                   0, 0, client.right, client.bottom, hwnd, HMENU(kChildId), cs.hInstance, nullptr)
                    : CreateWindow("ComboBox", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_SORT,
                                   0, 0, client.right, client.bottom, hwnd, HMENU(kChildId), cs.hInstance, nullptr);
  WORD count = driveCount(r->table);
  for (WORD i = 0; i < count; ++i) {
    if (i + 1 == count) SendMessage(child, WM_SETREDRAW, 1, 0);
    // The item's value is its index in the drive table, which driveAt later turns back into a name
    // and kind.
    SendMessage(child, list ? LB_ADDSTRING : CB_ADDSTRING, 0, LPARAM(i));
  }
  return 0;
}

void destroy(HWND hwnd) {
  {
    // The lock must end before the window block is freed, hence the inner scope. A window whose
    // block was never allocated has nothing to release.
    RecordLock r(hwnd);
    if (!r) return;
    FREEDRIVETABLE(r->table);
    deleteObjects(*r);
  }
  pltdll::freeWindowBlock(hwnd, 0);
}

// Uses the table index directly as the position in the child, which holds because WM_COMPAREITEM
// sorts by that same index. The comparison is exact and the table holds capitals, so a small
// letter finds nothing; without a match the selection stays as it was.
void selectLetter(HWND hwnd, const DriveListRecord& r, char letter) {
  char name[3];
  WORD kind;
  for (DWORD i = 0; driveAt(r.table, i, name, &kind); ++i)
    if (name[0] == letter) {
      SendMessage(GetDlgItem(hwnd, kChildId), listBoxChild(hwnd) ? LB_SETCURSEL : CB_SETCURSEL, WPARAM(i), 0);
      return;
    }
}

// Handles a message with the record at hand. Cases that return have dealt with it; those that
// break reach the end, where handled is cleared to have the message processed further.
LRESULT dispatch(HWND hwnd, DriveListRecord& r, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
  HWND child = GetDlgItem(hwnd, kChildId);
  switch (message) {
    case kDriveListCount: return driveCount(r.table);
    case kDriveListSelected: {
      LRESULT selected = childSelection(hwnd);
      if (selected < 0) return 0;
      // Asks for the item's data rather than using its position, since the data is the table
      // index.
      DWORD index = DWORD(SendMessage(child, listBoxChild(hwnd) ? LB_GETITEMDATA : CB_GETITEMDATA, WPARAM(selected), 0));
      char name[3];
      WORD kind;
      // The result is the drive letter as a number, or 0 when nothing usable is selected.
      return driveAt(r.table, index, name, &kind) ? BYTE(name[0]) : 0;
    }
    case kDriveListSelect: selectLetter(hwnd, r, char(wParam)); return 0;
    case kDriveListSetColours:
      // With lParam 0 the colours stay and only the objects are made again.
      if (lParam != 0) r.colours = *reinterpret_cast<const DriveListColors*>(lParam);
      makeObjects(r);
      InvalidateRect(child, nullptr, TRUE);
      return 1;
    case kDriveListGetColours:
      if (lParam != 0) *reinterpret_cast<DriveListColors*>(lParam) = r.colours;
      return 1;
    // The child is kept as large as the control. The coordinates are signed 16-bit values, hence
    // the casts.
    case WM_SIZE: MoveWindow(child, 0, 0, SHORT(LOWORD(lParam)), SHORT(HIWORD(lParam)), TRUE); return 0;
    case WM_SETFOCUS: SetFocus(child); return 0;
    // The child draws with the font, so it gets the message first; the control's further
    // processing still follows.
    case WM_SETFONT: SendMessage(child, WM_SETFONT, wParam, lParam); break;
    // The child answers for its own keys, so a dialog treats the control as it would the child.
    case WM_GETDLGCODE: return SendMessage(child, WM_GETDLGCODE, wParam, lParam);
    // Claims the background is erased, so nothing is painted behind the child.
    case WM_ERASEBKGND: return 1;
    case WM_NCHITTEST: {
      RECT below;
      GetWindowRect(child, &below);
      // A closed combo box can be lower than the control around it. Clicks beneath it are passed
      // through to the window underneath.
      if (SHORT(HIWORD(lParam)) >= below.bottom) return HTTRANSPARENT;
      break;
    }
    case WM_CTLCOLOR: {
      if (r.colours.colours[0] != kDefaultColour) SetBkColor(HDC(wParam), r.colours.colours[0]);
      // The parent still decides on the brush; only the background colour is set here beforehand.
      return SendMessage(GetParent(hwnd), WM_CTLCOLOR, wParam, lParam);
    }
    case WM_MEASUREITEM: {
      HDC dc = GetDC(child);
      HFONT font = HFONT(SendMessage(child, WM_GETFONT, 0, 0));
      // A child without a font of its own returns 0, and the font already in the device context is
      // measured instead.
      HGDIOBJ old = font != 0 ? SelectObject(dc, font) : 0;
      TEXTMETRIC tm{};
      GetTextMetrics(dc, &tm);
      if (old != 0) SelectObject(dc, old);
      ReleaseDC(child, dc);
      reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = UINT(tm.tmHeight);
      return 1;
    }
    case WM_COMPAREITEM: {
      auto* c = reinterpret_cast<const COMPAREITEMSTRUCT*>(lParam);
      // The special item goes behind all drives. The others are ordered by table index, which is
      // letter order since the table is built from A upwards.
      if (c->itemData1 == kLastItem) return 1;
      if (c->itemData2 == kLastItem) return -1;
      return c->itemData1 > c->itemData2 ? 1 : -1;
    }
    case WM_DRAWITEM: drawItem(hwnd, r, *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)); return 1;
    case WM_COMMAND:
      // Only the child's notifications are translated; commands from anywhere else are dropped.
      if (HWND(LOWORD(lParam)) == child) childNotified(hwnd, r, HIWORD(lParam));
      return 0;
    default: break;
  }
  handled = false;
  return 0;
}

}  // namespace

PLT_API LRESULT DRIVELISTPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Creation and destruction bypass the record dispatch, because the record does not exist before
  // the first and is gone after the second.
  if (message == WM_CREATE) return create(hwnd, *reinterpret_cast<const CREATESTRUCT*>(lParam));
  if (message == WM_DESTROY) {
    destroy(hwnd);
    return 0;
  }
  return pltdll::dispatchToRecord<DriveListRecord>(hwnd, message, wParam, lParam, dispatch);
}

PLT_API SHORT REGISTERDRIVELISTCLASS(HINSTANCE instance) {
  return pltdll::registerControlClass(instance, "kxDriveList", DRIVELISTPROC, pltdll::kControlClassStyle, 4) ? 1 : 0;
}

// Makes a 4-byte table block holding the handle of an array and a count; the array holds one
// handle per drive. The result is 0 when the first two blocks cannot be had, and FREEDRIVETABLE
// releases it.
PLT_API HGLOBAL BUILDDRIVETABLE(WORD kinds) {
  HGLOBAL table = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 4);
  HGLOBAL array = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kMostDrives * 2);
  if (table == 0 || array == 0) {
    if (table != 0) GlobalFree(table);
    if (array != 0) GlobalFree(array);
    return 0;
  }
  WORD count = 0;
  for (int drive = 0; drive < 26 && count < kMostDrives; ++drive) {
    UINT type = GetDriveType(drive);
    // Any other type is called removable here, which has no effect because the test below turns
    // such drives away.
    WORD kind = type == DRIVE_FIXED ? kDriveFixed : type == DRIVE_REMOTE ? kDriveNetwork : kDriveRemovable;
    bool wanted = (type == DRIVE_FIXED && (kinds & kDriveListFixed)) || (type == DRIVE_REMOTE && (kinds & kDriveListNetwork)) ||
                  (type == DRIVE_REMOVABLE && (kinds & kDriveListRemovable));
    if (!wanted) continue;
    HGLOBAL entry = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, driveentry::kSize_);
    // Running out of memory here gives a shorter but valid table, as the count covers only
    // finished entries.
    if (entry == 0) break;
    platform::LockedBlock<BYTE> entryLock(entry);
    BYTE* e = entryLock.get();
    // Drive 2 gives C: with its terminator, exactly 3 bytes. The root handle stays 0, so the entry
    // has no directory tree.
    snprintf(reinterpret_cast<char*>(e + driveentry::kName), 3, "%c:", 'A' + drive);
    put16(e, driveentry::kKind, kind);
    entryLock.unlock();
    platform::LockedBlock<BYTE> arrayLock(array);
    BYTE* a = arrayLock.get();
    put16(a, count * 2, entry);
    arrayLock.unlock();
    ++count;
  }
  platform::LockedBlock<BYTE> tableLock(table);
  BYTE* t = tableLock.get();
  put16(t, 0, array);
  put16(t, 2, count);
  return table;
}

// Frees from the inside out: the entries, then the array, then the table, since each block holds
// the only handles to the next. A table that cannot be locked, such as one never built, is left
// alone.
PLT_API void FREEDRIVETABLE(HGLOBAL table) {
  platform::LockedBlock<BYTE> tableLock(table);
  BYTE* t = tableLock.get();
  if (t == nullptr) return;
  HGLOBAL array = get16(t, 0);
  WORD count = get16(t, 2);
  // Both values are already copied, so the block can be unlocked here, well before it is freed.
  tableLock.unlock();
  platform::LockedBlock<BYTE> arrayLock(array);
  BYTE* a = arrayLock.get();
  for (WORD i = 0; a != nullptr && i < count; ++i) FREEDRIVEENTRY(get16(a, i * 2));
  arrayLock.unlock();
  GlobalFree(array);
  GlobalFree(table);
}
