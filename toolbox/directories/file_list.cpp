// The file list: its file table (owned or lent), the list box child rebuilt for every change of
// contents, columns, sort or filter, item ordering and drawing, the wildcard filter and marks.
#include "pltdll/file_list.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

#include "base/caller_buffer.h"
#include "base/drawing.h"
#include "base/startup.h"
#include "base/window_block.h"
#include "directories/disk_tree.h"
#include "gdi.h"
#include "kernel.h"
#include "pltdll/colour_objects.h"
#include "pltdll/dir_list.h"
#include "user.h"
#include "user/controls.h"
#include "user/dialog.h"

namespace {

using namespace pltdll::disk;

// Each child that build creates gets this id, so GetDlgItem finds the current list box even though
// its window handle changes with every rebuild. Fetch the child afresh after a build instead of
// keeping its handle.
constexpr WORD kChildId = 1;
// An item value that can't be a table index, because the entry count is a WORD and so at most
// 65535. Lookups turn it into -1, drawing skips it and compare places it last in either direction.
constexpr DWORD kLastItem = 9999999;
constexpr COLORREF kMarkColour = RGB(255, 0, 0);
// Longest single pattern that MATCHFILEPATTERNS keeps; further characters of that pattern are read
// but dropped.
constexpr size_t kMostPattern = 80;
// These values index both the caller's colour array and kDefaults, so the order of all three must
// stay in step.
enum Colour { kBackground, kText, kUnused, kProgramFace, kProgramOutline, kProgramTitle, kDocumentFace, kDocumentOutline, kDocumentCorner };
const COLORREF kDefaults[9] = {kDefaultColour,    kDefaultColour, RGB(192, 192, 192), RGB(192, 192, 192), RGB(0, 0, 0),
                               RGB(0, 255, 255), RGB(192, 192, 192), RGB(0, 0, 0),     RGB(255, 255, 255)};

// One record per file list window, holding everything build and drawItem need. Messages change the
// record first and then rebuild or invalidate the child, which asks back through WM_COMPAREITEM
// and WM_DRAWITEM. When borrowed is nonzero the table belongs to someone else and must not be
// freed here; markedCount has to follow every change of a mark in the table.
struct FileListRecord {
  FileListColors colours;
  HGLOBAL table, filter;
  WORD borrowed, count, markedCount;
  DWORD columns;
  WORD descending;
  DWORD sortKey;
  HBRUSH background;
  HPEN textPen;
  HBRUSH unused, programFace;
  HPEN programOutline;
  HBRUSH programTitle, documentFace;
  HPEN documentOutline;
  HBRUSH documentCorner;
  HPEN markPen;
};

struct RecordLock : pltdll::WindowBlockLock<FileListRecord> {
  explicit RecordLock(HWND hwnd) : WindowBlockLock(hwnd, 0) {}
};

// Set by REGISTERFILELISTCLASS and needed by FILELISTBOXPROC, which passes on to it whatever it
// does not handle itself.
WNDPROC systemListBox = nullptr;

LONG styleOf(HWND hwnd) { return GetWindowLong(hwnd, GWL_STYLE); }
bool withMarks(HWND hwnd) { return (styleOf(hwnd) & kFileListMarks) != 0; }

// The first style bit found in this order wins, and no bit at all means sorting by name. Of the
// results, 1 keeps table order, 2 is name, 4 date, 8 size and 16 extension; compare relies on
// these numbers.
DWORD keyOf(LONG bits) {
  if (bits & kFileListSortName) return 2;
  if (bits & kFileListSortDisk) return 1;
  if (bits & kFileListSortDate) return 4;
  if (bits & kFileListSortSize) return 8;
  if (bits & kFileListSortExtension) return 16;
  return 2;
}

// ---- Entries ----

struct Entry {
  std::string name, extension;
  LONG size;
  WORD date, time;
  BYTE attribute;
  WORD mark;
  // The dot appears only with an extension: README alone stays README, while README and TXT give
  // README.TXT.
  std::string fullName() const { return extension.empty() ? name : name + "." + extension; }
};

// Copies one table entry out, so the result stays usable after the table is unlocked. It fails for
// an index at or past count, which lets callers use it as a loop condition; a negative index cast
// to DWORD becomes huge and fails too.
bool entryAt(const FileListRecord& r, DWORD index, Entry& e) {
  if (index >= r.count) return false;
  platform::LockedBlock<BYTE> t(r.table);
  if (!t) return false;
  const BYTE* p = t.get() + size_t(index) * fileentry::kSize_;
  // A name that fills all 8 bytes has no terminator, so the length is capped at the field width;
  // the extension is capped at 3 in the same way.
  e.name.assign(reinterpret_cast<const char*>(p + fileentry::kName), strnlen(reinterpret_cast<const char*>(p + fileentry::kName), 8));
  e.extension.assign(reinterpret_cast<const char*>(p + fileentry::kExtension),
                     strnlen(reinterpret_cast<const char*>(p + fileentry::kExtension), 3));
  e.size = LONG(get32(p, fileentry::kSize));
  e.date = get16(p, fileentry::kDate);
  e.time = get16(p, fileentry::kTime);
  e.attribute = p[fileentry::kAttribute];
  e.mark = get16(p, fileentry::kMark);
  return true;
}

// Writes into the table itself, so marks in a borrowed table are seen by its owner as well. It
// leaves markedCount alone; the caller has to adjust it.
void setMark(FileListRecord& r, DWORD index, WORD mark) {
  platform::LockedBlock<BYTE> t(r.table);
  if (t && index < r.count) put16(t.get() + size_t(index) * fileentry::kSize_, fileentry::kMark, mark);
}

// The entry index of a list item, or -1.
LONG itemEntry(HWND hwnd, LRESULT item) {
  // LB_GETCURSEL gives a negative value when nothing is selected, and this turns it into -1 for
  // selectedEntry.
  if (item < 0) return -1;
  LRESULT data = SendMessage(GetDlgItem(hwnd, kChildId), LB_GETITEMDATA, WPARAM(item), 0);
  return data == LB_ERR || DWORD(data) == kLastItem ? -1 : LONG(data);
}

LONG selectedEntry(HWND hwnd) { return itemEntry(hwnd, SendMessage(GetDlgItem(hwnd, kChildId), LB_GETCURSEL, 0, 0)); }

// ---- Building the list ----

std::string filterText(const FileListRecord& r) {
  platform::LockedBlock<char> f(r.filter);
  return f ? std::string(f.get()) : std::string();
}

// Measures the same stock font that build gives the child, so column widths and item heights fit
// the drawn text. The height is optional; pass null to skip it.
int fontMaxWidth(HWND hwnd, int* height) {
  HDC dc = GetDC(hwnd);
  HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FIXED_FONT));
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  // The DC must get its former font back before it is released.
  SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  if (height != nullptr) *height = tm.tmHeight;
  return tm.tmMaxCharWidth;
}

// Replaces the child instead of updating it, because the multicolumn style is fixed at creation
// and LBS_SORT orders items only as they are added. The caller must have stored the new columns,
// sort key, direction and filter in the record beforehand. The selection is lost with the old
// child.
void build(HWND hwnd, FileListRecord& r) {
  HWND old = GetDlgItem(hwnd, kChildId);
  if (old != 0) DestroyWindow(old);
  RECT c;
  GetClientRect(hwnd, &c);
  // Owner drawing without LBS_HASSTRINGS makes the list box store the LB_ADDSTRING value as item
  // data, here the entry index. With LBS_SORT it then asks the parent through WM_COMPAREITEM where
  // each item belongs.
  LONG style = WS_CHILD | WS_VISIBLE | WS_HSCROLL | LBS_NOTIFY | LBS_SORT | LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT |
               LBS_WANTKEYBOARDINPUT;
  if (r.columns & kFileListColumns) style |= LBS_MULTICOLUMN;
  HWND child = CreateWindow("FileListBox", "", style, 0, 0, c.right, c.bottom, hwnd, HMENU(kChildId), 0, nullptr);
  if (child == 0) return;
  SendMessage(child, WM_SETFONT, WPARAM(GetStockObject(SYSTEM_FIXED_FONT)), 0);
  if (r.columns & kFileListColumns) {
    // Counts the characters itemText produces: 8 for the name, a space and 3 for the extension
    // make 12, and the size adds a space and 8 digits for 21. Date adds 2 + 8, time 2 + 6 and
    // attributes 2 + 4, so all columns together need 45. One more character separates the columns,
    // and 22 pixels hold the picture.
    int n = (r.columns & kFileListSize) ? 21 : 12;
    if (r.columns & kFileListDate) n += 10;
    if (r.columns & kFileListTime) n += 8;
    if (r.columns & kFileListAttributes) n += 6;
    int width = (n + 1) * fontMaxWidth(hwnd, nullptr) + ((styleOf(hwnd) & kFileListNoPictures) ? 0 : 22);
    SendMessage(child, LB_SETCOLUMNWIDTH, WPARAM(width), 0);
  }
  // Painting is held back while items go in, so the list is drawn once at the end and not after
  // each insertion.
  SendMessage(child, WM_SETREDRAW, 0, 0);
  std::string filter = filterText(r);
  Entry e;
  // Only entries whose full name passes the filter become items, so item positions and entry
  // indexes differ; itemEntry translates between them.
  for (DWORD i = 0; i < r.count; ++i)
    if (entryAt(r, i, e) && (filter.empty() || MATCHFILEPATTERNS(e.fullName().c_str(), filter.c_str())))
      SendMessage(child, LB_ADDSTRING, 0, LPARAM(i));
  SendMessage(child, WM_SETREDRAW, 1, 0);
  InvalidateRect(child, nullptr, FALSE);
  UpdateWindow(child);
}

// ---- Ordering and drawing ----

SHORT sign(long long v) { return SHORT(v < 0 ? -1 : v > 0 ? 1 : 0); }

// Answers WM_COMPAREITEM with a negative, zero or positive result. Table order (key 1) returns
// before the direction is looked at, so descending has no effect on it.
LRESULT compare(const FileListRecord& r, const COMPAREITEMSTRUCT& c) {
  if (c.itemData1 == kLastItem) return 1;
  if (c.itemData2 == kLastItem) return -1;
  if (r.sortKey == 1) return c.itemData1 > c.itemData2 ? 1 : -1;
  Entry a, b;
  if (!entryAt(r, c.itemData1, a) || !entryAt(r, c.itemData2, b)) return 0;
  SHORT result = 0;
  switch (r.sortKey) {
    case 4:
      // Packed dates compare correctly as plain numbers because the year sits in the highest bits,
      // then month, then day. Equal dates fall back to the time.
      result = sign((long long)a.date - b.date);
      if (result == 0) result = sign((long long)a.time - b.time);
      break;
    // Widening to long long before subtracting keeps a large difference from overflowing a LONG
    // and flipping the sign.
    case 8: result = sign((long long)a.size - b.size); break;
    case 16:
      result = sign(lstrcmp(a.extension.c_str(), b.extension.c_str()));
      if (result == 0) result = sign(lstrcmp(a.name.c_str(), b.name.c_str()));
      break;
    default:
      result = sign(lstrcmp(a.name.c_str(), b.name.c_str()));
      if (result == 0) result = sign(lstrcmp(a.extension.c_str(), b.extension.c_str()));
      break;
  }
  // The direction reverses the tie-breaking field along with the main one.
  return r.descending ? -result : result;
}

// Every field has a fixed width, so columns line up in the fixed font. README, TXT and 1234 give
// "README   TXT     1234", 21 characters. A change of width here must be matched by the character
// counts in build.
std::string itemText(const FileListRecord& r, const Entry& e) {
  char buffer[96];
  snprintf(buffer, sizeof buffer, "%-8s %-3s", e.name.c_str(), e.extension.c_str());
  std::string text = buffer;
  if (r.columns & kFileListSize) {
    snprintf(buffer, sizeof buffer, " %8ld", long(e.size));
    text += buffer;
  }
  if (r.columns & kFileListDate) {
    FORMATFILEDATE(buffer, e.date);
    text += "  " + std::string(buffer);
  }
  if (r.columns & kFileListTime) {
    FORMATFILETIME(buffer, e.time);
    text += "  " + std::string(buffer);
  }
  if (r.columns & kFileListAttributes) {
    // Each attribute has its own position, and a dot stands for one that is not set: 0x21 gives
    // "R..A".
    char a[5] = "....";
    if (e.attribute & 0x01) a[0] = 'R';
    if (e.attribute & 0x02) a[1] = 'H';
    if (e.attribute & 0x04) a[2] = 'S';
    if (e.attribute & 0x20) a[3] = 'A';
    text += "  " + std::string(a);
  }
  return text;
}

bool isProgram(const std::string& extension) {
  for (const char* p : {"EXE", "COM", "PIF", "BAT"})
    if (lstrcmpi(extension.c_str(), p) == 0) return true;
  return false;
}

// Draws a 16 pixel wide picture in a row of height h: a small window with a title bar for
// programs, a page with a folded corner for other files.
void drawPicture(HDC dc, const FileListRecord& r, bool program, int x, int y, int h) {
  const int w = 16;
  using pltdll::pointAt;
  if (program) {
    HGDIOBJ oldBrush = SelectObject(dc, r.programFace), oldPen = SelectObject(dc, r.programOutline);
    Rectangle(dc, x, y + 2, x + w, y + h - 2);
    // The divider lies a quarter of the way down the box: with h = 16 it is at y + 2 + 3 = y + 5.
    int t = y + 2 + (h - 4) / 4;
    MoveTo(dc, x, t);
    LineTo(dc, x + w, t);
    // The record's brush and pen must not stay selected in the DC, since they are deleted when the
    // window goes away.
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    // FillRect leaves out the right and bottom edges, so starting one pixel inside the box keeps
    // both the outline and the divider visible.
    RECT title = {int16_t(x + 1), int16_t(y + 3), int16_t(x + w - 1), int16_t(t)};
    FillRect(dc, &title, r.programTitle);
    return;
  }
  // The fold starts about halfway across and down. With h = 16, e is x + 2 + 6 = x + 8 and g is y
  // + 2 + 5 = y + 7. Both outlines repeat their first point at the end to close the shape.
  int e = x + 2 + int((w - 4) * 0.55), g = y + 2 + int((h - 4) * 0.45);
  POINT page[] = {pointAt(x + 2, y + 2),         pointAt(e, y + 2),         pointAt(e, g),        pointAt(x + w - 3, g),
                  pointAt(x + w - 3, y + h - 3), pointAt(x + 2, y + h - 3), pointAt(x + 2, y + 2)};
  POINT corner[] = {pointAt(e, y + 2), pointAt(x + w - 3, g), pointAt(e, g), pointAt(e, y + 2)};
  FILLPOLYGON(dc, page, 7, r.documentFace, r.documentOutline);
  FILLPOLYGON(dc, corner, 4, r.documentCorner, r.documentOutline);
}

void drawItem(HWND hwnd, const FileListRecord& r, const DRAWITEMSTRUCT& item) {
  HDC dc = item.hDC;
  // DrawFocusRect inverts pixels, so a second call on the same rectangle removes the first. A
  // focus change therefore needs no repaint of the row.
  if (item.itemAction & ODA_FOCUS) {
    DrawFocusRect(dc, &item.rcItem);
    return;
  }
  Entry e;
  if (item.itemData == kLastItem || !entryAt(r, item.itemData, e)) return;
  LONG style = styleOf(hwnd);
  bool marks = (style & kFileListMarks) != 0;
  COLORREF oldText = GetTextColor(dc), oldBack = GetBkColor(dc);
  // Selection takes precedence over the mark colour, so a marked row under the highlight is
  // recognised by its check mark alone. A colour left at kDefaultColour keeps what the DC arrived
  // with.
  if (item.itemState & ODS_SELECTED) {
    SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
  } else if (marks && e.mark) {
    SetTextColor(dc, kMarkColour);
  } else {
    if (r.colours.colours[kBackground] != kDefaultColour) SetBkColor(dc, r.colours.colours[kBackground]);
    if (r.colours.colours[kText] != kDefaultColour) SetTextColor(dc, r.colours.colours[kText]);
  }
  // The brush follows the background colour just chosen, so the same fill serves selected and
  // plain rows. It also covers old content, which is why rows can be invalidated without erasing.
  HBRUSH back = CreateSolidBrush(GetBkColor(dc));
  FillRect(dc, &item.rcItem, back);
  DeleteObject(back);
  int oldMode = SetBkMode(dc, TRANSPARENT);
  int left = item.rcItem.left, top = item.rcItem.top, h = item.rcItem.bottom - item.rcItem.top;
  int shift = 0;
  if (marks) {
    // The 11 pixels are reserved on unmarked rows too, so text does not move when a mark is
    // toggled.
    shift = 11;
    if (e.mark) DRAWCHECKMARK(dc, r.markPen, kMarkColour, left + 3, top, 8, h);
  }
  std::string text = itemText(r, e);
  if (style & kFileListNoPictures) {
    TextOut(dc, left + shift, top, text.c_str(), int(text.size()));
  } else {
    drawPicture(dc, r, isProgram(e.extension), left + shift + 3, top, h);
    // The text offset of 22 is 3 pixels of margin, the 16 pixel picture and 3 more pixels.
    TextOut(dc, left + shift + 22, top, text.c_str(), int(text.size()));
  }
  SetBkMode(dc, oldMode);
  SetTextColor(dc, oldText);
  SetBkColor(dc, oldBack);
}

// ---- Messages ----

void notify(HWND hwnd, WORD code) {
  pltdll::SENDTOSELFANDPARENT(hwnd, WM_COMMAND, GetWindowWord(hwnd, GWW_ID), MAKELONG(hwnd, code));
}

// Colours used for lines get a pen and those used for areas get a brush. The mark pen has a fixed
// colour, so it is created once and kept when the colours change.
void makeObjects(FileListRecord& r) {
  COLORREF* c = r.colours.colours;
  MAKECOLOROBJECTS(&c[kBackground], kDefaults[kBackground], nullptr, &r.background);
  MAKECOLOROBJECTS(&c[kText], kDefaults[kText], &r.textPen, nullptr);
  MAKECOLOROBJECTS(&c[kUnused], kDefaults[kUnused], nullptr, &r.unused);
  MAKECOLOROBJECTS(&c[kProgramFace], kDefaults[kProgramFace], nullptr, &r.programFace);
  MAKECOLOROBJECTS(&c[kProgramOutline], kDefaults[kProgramOutline], &r.programOutline, nullptr);
  MAKECOLOROBJECTS(&c[kProgramTitle], kDefaults[kProgramTitle], nullptr, &r.programTitle);
  MAKECOLOROBJECTS(&c[kDocumentFace], kDefaults[kDocumentFace], nullptr, &r.documentFace);
  MAKECOLOROBJECTS(&c[kDocumentOutline], kDefaults[kDocumentOutline], &r.documentOutline, nullptr);
  MAKECOLOROBJECTS(&c[kDocumentCorner], kDefaults[kDocumentCorner], nullptr, &r.documentCorner);
  if (r.markPen == 0) r.markPen = CreatePen(PS_SOLID, 1, kMarkColour);
}

// Frees the table only if this list owns it; a borrowed handle is just forgotten. The borrowed
// flag is read here, so it must still describe the old table when this runs.
void releaseTable(FileListRecord& r) {
  if (r.table != 0 && !r.borrowed) GlobalFree(r.table);
  r.table = 0;
  r.count = r.markedCount = 0;
}

// The entry whose full name is `name` exactly; -1 for none.
LONG findName(const FileListRecord& r, const char* name) {
  Entry e;
  for (DWORD i = 0; name != nullptr && entryAt(r, i, e); ++i)
    if (e.fullName() == name) return LONG(i);
  return -1;
}

// Searches the items because sorting and filtering separate positions from entry indexes. An entry
// hidden by the filter leaves the selection as it was.
void selectEntry(HWND hwnd, LONG entry) {
  HWND child = GetDlgItem(hwnd, kChildId);
  LRESULT items = SendMessage(child, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < items; ++i)
    if (itemEntry(hwnd, i) == entry) {
      SendMessage(child, LB_SETCURSEL, WPARAM(i), 0);
      return;
    }
}

// Returns the entry index, or -1 if there is no such entry. A zero buffer asks for the index
// alone; otherwise the name takes at most 8 + 1 + 3 characters plus the terminator.
LRESULT copyName(const FileListRecord& r, LONG entry, LPARAM buffer) {
  Entry e;
  if (entry < 0 || !entryAt(r, DWORD(entry), e)) return -1;
  if (buffer != 0) pltdll::copyToCallerBuffer(reinterpret_cast<char*>(buffer), e.fullName().c_str());
  return entry;
}

LRESULT create(HWND hwnd, const CREATESTRUCT& cs) {
  // The block has to exist before it can be locked, and returning -1 makes window creation fail.
  if (!pltdll::allocateWindowBlock<FileListRecord>(hwnd)) return -1;
  RecordLock r(hwnd);
  for (COLORREF& c : r->colours.colours) c = kDefaultColour;
  makeObjects(*r);
  // Columns and sort settings must be in place before build, which reads them for the child's
  // style and width.
  r->columns = DWORD(cs.style & kFileListColumnFlags);
  r->descending = (cs.style & kFileListDescending) != 0;
  r->sortKey = keyOf(cs.style);
  build(hwnd, *r);
  return 0;
}

void destroy(HWND hwnd) {
  {
    // The inner scope ends the lock before freeWindowBlock releases the memory it refers to.
    RecordLock r(hwnd);
    if (!r) return;
    if (r->filter != 0) GlobalFree(r->filter);
    releaseTable(*r);
    for (HGDIOBJ o : {HGDIOBJ(r->background), HGDIOBJ(r->textPen), HGDIOBJ(r->unused), HGDIOBJ(r->programFace),
                      HGDIOBJ(r->programOutline), HGDIOBJ(r->programTitle), HGDIOBJ(r->documentFace),
                      HGDIOBJ(r->documentOutline), HGDIOBJ(r->documentCorner), HGDIOBJ(r->markPen)})
      if (o != 0) DeleteObject(o);
  }
  pltdll::freeWindowBlock(hwnd, 0);
}

// Shared by the space bar and the double click: flips the mark of the selected entry, then moves
// the selection one item down so that repeated presses walk through the list.
void toggleSelected(HWND hwnd, FileListRecord& r) {
  HWND child = GetDlgItem(hwnd, kChildId);
  LRESULT item = SendMessage(child, LB_GETCURSEL, 0, 0);
  LONG entry = itemEntry(hwnd, item);
  Entry e;
  if (entry < 0 || !entryAt(r, DWORD(entry), e)) return;
  WORD mark = e.mark ? 0 : 1;
  setMark(r, DWORD(entry), mark);
  r.markedCount = WORD(mark ? r.markedCount + 1 : r.markedCount - 1);
  // Sent while the toggled entry is still selected, so a receiver that asks for the selected name
  // gets that entry.
  notify(hwnd, kFileListMarkToggled);
  LRESULT items = SendMessage(child, LB_GETCOUNT, 0, 0);
  SendMessage(child, LB_SETCURSEL, WPARAM(-1), 0);
  // On the last item the selection stays put: with 5 items and item 4 selected, the smaller of 5
  // and 4 is 4.
  SendMessage(child, LB_SETCURSEL, WPARAM(std::min<LRESULT>(item + 1, items - 1)), 0);
  RECT itemRect;
  // The toggled row is repainted explicitly because its mark changed in the table, which the list
  // box knows nothing about.
  SendMessage(child, LB_GETITEMRECT, WPARAM(item), reinterpret_cast<LPARAM>(&itemRect));
  InvalidateRect(child, &itemRect, FALSE);
}

// A case that returns leaves handled untouched. One that breaks out of the switch reaches the end,
// where the flag is cleared to report the message as not dealt with.
LRESULT dispatch(HWND hwnd, FileListRecord& r, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
  bool marks = withMarks(hwnd);
  switch (message) {
    case kFileListShowNode: {
      const BYTE* node = reinterpret_cast<const BYTE*>(lParam);
      if (node == nullptr) return 0;
      HGLOBAL table = get16(node, dirnode::kFileTable);
      // Showing the same table again must not free it. A different one is released first, while
      // the borrowed flag still belongs to the old table.
      if (table != r.table) releaseTable(r);
      r.table = table;
      r.count = table != 0 ? get16(node, dirnode::kFiles) : 0;
      r.borrowed = WORD(wParam != 0);
      r.markedCount = 0;
      Entry e;
      // The table may arrive with marks already set, so the count is taken from its entries.
      for (DWORD i = 0; entryAt(r, i, e); ++i) r.markedCount = WORD(r.markedCount + (e.mark != 0));
      build(hwnd, r);
      return 1;
    }
    case kFileListScan: {
      const char* path = reinterpret_cast<const char*>(lParam);
      if (path == nullptr) return 0;
      HCURSOR old = SetCursor(LoadCursor(0, IDC_WAIT));
      // The node is only a local carrier for the table handle and file count. After a successful
      // scan, wParam 0 hands the table over to this list as its owner; after a failed one, a
      // partly built table is freed here.
      BYTE node[dirnode::kSize_] = {};
      BOOL scanned = SCANDIRFILES(path, node);
      SetCursor(old);
      if (scanned) SendMessage(hwnd, kFileListShowNode, 0, reinterpret_cast<LPARAM>(node));
      else if (HGLOBAL partial = get16(node, dirnode::kFileTable)) GlobalFree(partial);
      return 0;
    }
    case kFileListSetColumns: r.columns = DWORD(lParam) & kFileListColumnFlags; build(hwnd, r); return 1;
    case kFileListSort: r.sortKey = keyOf(LONG(lParam)); build(hwnd, r); return 1;
    case kFileListDirection: r.descending = wParam != 0; build(hwnd, r); return 1;
    // A zero lParam keeps the current colours and only renews the objects. The child is erased as
    // well, since the area below the items also takes the background colour.
    case kFileListSetColours:
      if (lParam != 0) memcpy(&r.colours, reinterpret_cast<const void*>(lParam), sizeof r.colours);
      makeObjects(r);
      InvalidateRect(GetDlgItem(hwnd, kChildId), nullptr, TRUE);
      return 1;
    case kFileListGetColours:
      if (lParam != 0) memcpy(reinterpret_cast<void*>(lParam), &r.colours, sizeof r.colours);
      return 1;
    case kFileListCount: return r.count;
    case kFileListName:
    case kFileListSelectedName:
      // With marks, this steps through the marked entries: wParam is the previous index, or -1 to
      // start. With entries 2 and 5 marked, -1 gives 2, 2 gives 5 and 5 gives -1. Without marks
      // the selected entry is returned.
      if (marks && message == kFileListName) {
        Entry e;
        for (LONG i = LONG(SHORT(wParam)) + 1; entryAt(r, DWORD(i), e); ++i)
          if (e.mark) return copyName(r, i, lParam);
        return -1;
      }
      return copyName(r, selectedEntry(hwnd), lParam);
    case kFileListFindName:
    case kFileListSelectName: {
      // The search covers the whole table, so an entry hidden by the filter can still be marked by
      // name.
      LONG entry = findName(r, reinterpret_cast<const char*>(lParam));
      if (entry < 0) return 0;
      if (marks && message == kFileListFindName) {
        Entry e;
        entryAt(r, DWORD(entry), e);
        WORD mark = wParam != 0 ? 1 : 0;
        // The count moves only when the mark really changes, so marking the same entry twice
        // counts it once.
        if (e.mark != mark) r.markedCount = WORD(mark ? r.markedCount + 1 : r.markedCount - 1);
        setMark(r, DWORD(entry), mark);
        InvalidateRect(GetDlgItem(hwnd, kChildId), nullptr, FALSE);
      } else {
        selectEntry(hwnd, entry);
      }
      return 0;
    }
    case kFileListFilter: {
      // The old filter is dropped in every case; a null or empty text therefore removes filtering
      // and shows all entries.
      if (r.filter != 0) GlobalFree(r.filter);
      r.filter = 0;
      const char* text = reinterpret_cast<const char*>(lParam);
      if (text != nullptr && *text != '\0') {
        size_t length = strlen(text);
        r.filter = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, DWORD(length + 1));
        platform::LockedBlock<char> f(r.filter);
        if (f) memcpy(f.get(), text, length + 1);
      }
      build(hwnd, r);
      return 0;
    }
    // Without marks, the selection counts as the single marked file.
    case kFileListMarked: return marks ? r.markedCount : selectedEntry(hwnd) >= 0 ? 1 : 0;
    case kFileListMarkAll:
      if (marks && r.table != 0) {
        // Entries hidden by the filter are marked too, which is why markedCount becomes the full
        // count.
        for (DWORD i = 0; i < r.count; ++i) setMark(r, i, wParam != 0 ? 1 : 0);
        r.markedCount = wParam != 0 ? r.count : 0;
        InvalidateRect(GetDlgItem(hwnd, kChildId), nullptr, FALSE);
      }
      return 0;
    case kFileListMarkOf: {
      // Without marks the index in wParam is ignored, and the answer tells only whether something
      // is selected.
      if (!marks) return selectedEntry(hwnd) >= 0 ? 1 : -1;
      Entry e;
      return entryAt(r, DWORD(SHORT(wParam)), e) && SHORT(wParam) >= 0 ? LRESULT(e.mark) : -1;
    }
    case WM_SIZE:
      MoveWindow(GetDlgItem(hwnd, kChildId), 0, 0, SHORT(LOWORD(lParam)), SHORT(HIWORD(lParam)), TRUE);
      return 0;
    case WM_SETFOCUS: SetFocus(GetDlgItem(hwnd, kChildId)); return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_CTLCOLOR:
      // With the default colour the message is left unhandled. Otherwise the returned brush stays
      // the record's property, so it is not created anew for each request.
      if (r.colours.colours[kBackground] == kDefaultColour) break;
      SetBkColor(HDC(wParam), r.colours.colours[kBackground]);
      return r.background;
    // Asked while build is creating the child, so the answer depends on the font alone and not on
    // the child window.
    case WM_MEASUREITEM: {
      int height = 0;
      fontMaxWidth(hwnd, &height);
      reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = UINT(height);
      return 1;
    }
    case WM_COMPAREITEM: return compare(r, *reinterpret_cast<const COMPAREITEMSTRUCT*>(lParam));
    case WM_DRAWITEM: drawItem(hwnd, r, *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)); return 1;
    case WM_KEYDOWN:
      // FILELISTBOXPROC sends Tab and Ctrl with Left or Right up to this window. Tab travels on to
      // the parent; other keys end here.
      if (wParam == VK_TAB) SendMessage(GetParent(hwnd), message, wParam, lParam);
      return 0;
    case WM_COMMAND:
      // Commands from any window but the current child are left unhandled.
      if (HWND(LOWORD(lParam)) != GetDlgItem(hwnd, kChildId)) break;
      switch (HIWORD(lParam)) {
        case LBN_SETFOCUS: notify(hwnd, kFileListGotFocus); break;
        case LBN_KILLFOCUS: notify(hwnd, kFileListLostFocus); break;
        case LBN_SELCHANGE: notify(hwnd, kFileListChanged); break;
        case LBN_DBLCLK:
          // A double click with no entry selected is ignored. With marks, toggleSelected runs
          // first, so the selection may already be on the next item when the double-click
          // notification goes out.
          if (selectedEntry(hwnd) < 0) break;
          if (marks) toggleSelected(hwnd, r);
          notify(hwnd, kFileListDoubleClick);
          break;
        default: break;
      }
      return 0;
    default: break;
  }
  handled = false;
  return 0;
}

}  // namespace

// Compares character by character without regard to case; '?' accepts any one character. A star in
// the name part skips to the next dot: for README.TXT and *.TXT both sides continue at ".TXT" and
// match.
PLT_API BOOL MATCHWILDCARD(LPCSTR fileName, LPCSTR pattern) {
  if (fileName == nullptr || pattern == nullptr) return 0;
  const char* n = fileName;
  const char* p = pattern;
  bool result = true;
  while (*p != '\0' && result && *n != '\0') {
    if (*p == '*') {
      const char* point = strchr(n + 1, '.');
      if (*n != '.' && point != nullptr) {
        n = point;
        ++p;
        continue;
      }
      // With no later dot to skip to, the last pattern character decides at once. A.BAT matches
      // *.B* and README matches *.*, but README does not match *.TXT.
      return pattern[strlen(pattern) - 1] == '*';
    }
    // The casts matter because toupper is undefined for negative char values, which accented
    // letters can have.
    if (*p != '?' && toupper(static_cast<unsigned char>(*p)) != toupper(static_cast<unsigned char>(*n))) result = false;
    ++p;
    ++n;
  }
  // Once the name is used up, only stars may remain: AB matches AB* but not ABC.
  for (; *p != '\0'; ++p)
    if (*p != '*') return 0;
  return result;
}

// Patterns are separated by spaces or commas, and one match is enough, as in "*.EXE, *.COM". An
// empty list matches nothing, so build checks for an empty filter before calling.
PLT_API BOOL MATCHFILEPATTERNS(LPCSTR fileName, LPCSTR patterns) {
  if (fileName == nullptr || patterns == nullptr) return 0;
  const char* at = patterns;
  while (*at != '\0') {
    while (*at == ' ' || *at == ',') ++at;
    std::string pattern;
    while (*at != '\0' && *at != ',' && *at != ' ') {
      if (pattern.size() < kMostPattern) pattern += *at;
      ++at;
    }
    // Trailing separators leave an empty pattern, which is skipped.
    if (!pattern.empty() && MATCHWILDCARD(fileName, pattern.c_str())) return 1;
  }
  return 0;
}

// Unpacks day from bits 0 to 4, month from bits 5 to 8 and years since 1980 from bit 9 up: 0x5A21
// gives day 1, month 1 and 1980 + 45, written as 01/01/25. The buffer needs 9 bytes.
PLT_API void FORMATFILEDATE(LPSTR buffer, WORD dosDate) {
  if (buffer == nullptr) return;
  int month = (dosDate >> 5) & 0x0F, day = dosDate & 0x1F, year = (dosDate >> 9) + 1980;
  snprintf(buffer, 9, "%02d/%02d/%02d", month, day, year >= 2000 ? year - 2000 : year - 1900);
}

// Hours come from bit 11 up and minutes from bits 5 to 10; the low bits are ignored. 0x68A0 is
// hour 13, minute 5, written as 01:05p. The buffer needs 7 bytes.
PLT_API void FORMATFILETIME(LPSTR buffer, WORD dosTime) {
  if (buffer == nullptr) return;
  int hour = dosTime >> 11, minute = (dosTime >> 5) & 0x3F;
  // The suffix is chosen before the hour is reduced to the 12-hour form; midnight becomes 12 with
  // a and noon stays 12 with p.
  char suffix = hour >= 12 ? 'p' : 'a';
  if (hour > 12) hour -= 12;
  if (hour == 0) hour = 12;
  snprintf(buffer, 7, "%02d:%02d%c", hour, minute, suffix);
}

// Returns 0 for a list without marks or without a record. A result of 1 does not promise a change,
// since nothing may be selected.
PLT_API BOOL TOGGLEFILEMARK(HWND window) {
  if (!withMarks(window)) return 0;
  RecordLock r(window);
  if (!r) return 0;
  toggleSelected(window, *r);
  return 1;
}

// Creation and destruction bypass the record dispatch: before WM_CREATE there is no record to
// lock, and destroy has to unlock it before freeing it.
PLT_API LRESULT FILELISTPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) return create(hwnd, *reinterpret_cast<const CREATESTRUCT*>(lParam));
  if (message == WM_DESTROY) {
    destroy(hwnd);
    return 0;
  }
  return pltdll::dispatchToRecord<FileListRecord>(hwnd, message, wParam, lParam, dispatch);
}

PLT_API LRESULT FILELISTBOXPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // A negative GetKeyState means the key is down, so plain Left and Right still reach the list
  // box.
  if (message == WM_KEYDOWN && (wParam == VK_TAB || ((wParam == VK_LEFT || wParam == VK_RIGHT) && GetKeyState(VK_CONTROL) < 0)))
    return SendMessage(GetParent(hwnd), message, wParam, lParam);
  // The space never reaches the system list box, even when the list has no marks.
  if (message == WM_CHAR && wParam == ' ') {
    TOGGLEFILEMARK(GetParent(hwnd));
    return 0;
  }
  return CallWindowProc(systemListBox, hwnd, message, wParam, lParam);
}

// Both classes are needed before a file list can be created, because build makes its child from
// FileListBox. The second call also fills in systemListBox. The result is 0 if either registration
// fails.
PLT_API SHORT REGISTERFILELISTCLASS(HINSTANCE instance) {
  if (!pltdll::registerControlClass(instance, "kxFileList", FILELISTPROC, pltdll::kControlClassStyle, 4)) return 0;
  return pltdll::registerSubclassOf(instance, "ListBox", "FileListBox", FILELISTBOXPROC, &systemListBox) != 0;
}
