// The text viewer: its line store (a table of lengths and offsets into one growing text block),
// the layout of title, fixed and scrolling lines and frozen columns, painting, scrolling, and the
// search with its one-time highlight.
#include "pltdll/text_viewer.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "base/caller_buffer.h"
#include "base/drawing.h"
#include "base/startup.h"
#include "base/window_block.h"
#include "gdi.h"
#include "kernel.h"
#include "user.h"

namespace {

// Keeps one record per window and runs the viewer control from it. VIEWPROC handles creation,
// destruction, focus, keys and VIEWTEXT_SCROLLTO itself and passes other messages to `dispatch`,
// which changes the record and then asks for scroll bars or a repaint. Keys and VIEWTEXT_SCROLLTO
// are turned into scroll messages, so they all end in `scroll`. Painting, searching and measuring
// fetch text through `lineText`, which hides whether the window stores its lines or asks its
// parent. The record must exist first, so `create` runs on WM_CREATE, and the new top and offset
// must be stored before a repaint is forced.
constexpr WORD kGotFocus = 2, kLostFocus = 1;
constexpr WORD kTableStep = 100;
constexpr DWORD kBufferStep = 2048;
constexpr size_t kMostSearch = 100;
constexpr size_t kEntrySize = 6;  // length (16 bits), offset (32 bits)
// Marks a colour slot as unset; painting then takes the system colour in its place.
constexpr COLORREF kDefault = 0xFFFFFFFF;
enum Colour { kBackground, kText, kTitle, kFixed, kFrozen, kHighlightText, kHighlightBack };

struct ViewTextRecord {
  HFONT font;
  DWORD virtualMode;
  WORD lineHeight, charWidth;
  WORD clientWidth, clientHeight;
  // Index of the first scrolling line shown, counted from the very first line, so with 2 titles
  // and 1 fixed line it rests at 3 and not at 0.
  SHORT top;
  // Text column drawn just right of the frozen columns. It is counted from the start of the line,
  // so its resting value is `frozen`.
  SHORT offset;
  ViewTextColors colours;
  // `count` includes the title and fixed lines, which are simply the first lines of the text.
  WORD count, titles, fixed;
  WORD longest, frozen;
  WORD tableCapacity;
  // `bufferUsed` is where the next text goes. Deleting a line does not lower it; only `freeLines`
  // gives the space back.
  DWORD bufferCapacity, bufferUsed;
  HGLOBAL table, buffer, copy;
  WORD searchFlags;
  char search[kMostSearch + 1];
  // Set while a hit waits to be highlighted; the paint that reaches the found line clears it.
  WORD pending;
  // The last hit, from which a continued search goes on. A `foundLine` of -1 means there is none.
  SHORT foundLine, foundColumn;
};

struct RecordLock : pltdll::WindowBlockLock<ViewTextRecord> {
  explicit RecordLock(HWND hwnd) : WindowBlockLock(hwnd, 0) {}
};

void notify(HWND hwnd, WORD code) {
  // The handle goes in the low word and the code in the high word, the 16-bit packing of
  // WM_COMMAND.
  pltdll::SENDTOSELFANDPARENT(hwnd, WM_COMMAND, GetWindowWord(hwnd, GWW_ID), MAKELONG(hwnd, code));
}

LONG style(HWND hwnd) { return GetWindowLong(hwnd, GWL_STYLE); }

// Entries are packed bytes, low byte first, with no alignment: a length of 3003 (0x0BBB) is stored
// as BB 0B. Reading and writing must go through these three functions.
WORD entryLength(const BYTE* e) { return WORD(e[0] | e[1] << 8); }
DWORD entryOffset(const BYTE* e) { return DWORD(e[2]) | DWORD(e[3]) << 8 | DWORD(e[4]) << 16 | DWORD(e[5]) << 24; }
void putEntry(BYTE* e, WORD length, DWORD offset) {
  e[0] = BYTE(length), e[1] = BYTE(length >> 8);
  for (int i = 0; i < 4; ++i) e[2 + i] = BYTE(offset >> (8 * i));
}

// ---- Derived values ----
int titleAndFixed(const ViewTextRecord& r) { return r.titles + r.fixed; }
// Whole lines only. The divisor is held at 1 or more so that a record not yet measured cannot
// divide by zero.
int visibleLines(const ViewTextRecord& r) { return r.clientHeight / std::max<int>(r.lineHeight, 1); }
int visibleScrollingLines(const ViewTextRecord& r) { return std::max(0, visibleLines(r) - titleAndFixed(r)); }
int columnsShown(const ViewTextRecord& r) { return r.clientWidth / std::max<int>(r.charWidth, 1); }
int visibleColumns(const ViewTextRecord& r) { return std::max(0, columnsShown(r) - r.frozen); }
int maximumTop(const ViewTextRecord& r) { return std::max(0, std::max<int>(r.top, r.count + titleAndFixed(r) - visibleLines(r))); }
// The same rule for columns: frozen columns take room from the view, so they add to the furthest
// offset. It is likewise never below the current offset.
int maximumOffset(const ViewTextRecord& r) { return std::max(0, std::max<int>(r.offset, r.longest + r.frozen - columnsShown(r))); }

void setScrollBars(HWND hwnd, const ViewTextRecord& r) {
  LONG s = style(hwnd);
  if (!(s & kViewTextKeepVerticalBar)) {
    // The range starts at the standing lines and not at 0, so a thumb position is directly a line
    // index.
    SetScrollRange(hwnd, SB_VERT, titleAndFixed(r), maximumTop(r), FALSE);
    SetScrollPos(hwnd, SB_VERT, r.top, TRUE);
  }
  if (!(s & kViewTextKeepHorizontalBar)) {
    SetScrollRange(hwnd, SB_HORZ, r.frozen, maximumOffset(r), FALSE);
    SetScrollPos(hwnd, SB_HORZ, r.offset, TRUE);
  }
}

// ---- The line store ----

// The text of line `index`: from the text block, or in virtual mode from the parent through the
// line copy buffer (at most the longest length is taken). Empty outside the lines.
std::string lineText(HWND hwnd, ViewTextRecord& r, int index) {
  // Callers rely on this check: bad indexes give empty text, which the search and the length query
  // take without a test of their own.
  if (index < 0 || index >= r.count) return {};
  if (r.virtualMode) {
    platform::LockedBlock<char> copy(r.copy);
    if (!copy) return {};
    // The copy block holds `longest` + 1 bytes, so the parent may write at most `longest`
    // characters and a terminator. Clearing it first makes an unanswered request read as an empty
    // line.
    memset(copy.get(), 0, size_t(r.longest) + 1);
    VirtualLineRequest request{WORD(index), copy.get()};
    pltdll::SENDTOSELFANDPARENT(hwnd, VIEWTEXT_GETLINEREQUEST, 0, reinterpret_cast<LPARAM>(&request));
    return std::string(copy.get(), strnlen(copy.get(), r.longest));
  }
  platform::LockedBlock<BYTE> table(r.table);
  platform::LockedBlock<char> buffer(r.buffer);
  if (!table || !buffer) return {};
  const BYTE* e = table.get() + size_t(index) * kEntrySize;
  return std::string(buffer.get() + entryOffset(e), entryLength(e));
}

// Leaves the copy block alone; `destroy` frees that one. Zeroing the capacities makes the next
// added line allocate afresh.
void freeLines(ViewTextRecord& r) {
  for (HGLOBAL* h : {&r.table, &r.buffer})
    if (*h != 0) GlobalFree(*h), *h = 0;
  r.count = r.longest = r.tableCapacity = 0;
  r.bufferCapacity = r.bufferUsed = 0;
}

// Grows (or makes) a block to `size` bytes; false when it cannot be had.
bool grow(HGLOBAL& block, DWORD size) {
  // On failure the old block and its handle stay valid, so the caller still owns what it had. The
  // block may move, so no lock on it may be held across this call.
  HGLOBAL h = block == 0 ? GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size) : GlobalReAlloc(block, size, GMEM_MOVEABLE | GMEM_ZEROINIT);
  if (h == 0) return false;
  block = h;
  return true;
}

bool storeLine(ViewTextRecord& r, int position, const char* text) {
  // Cuts longer text at 65534 characters, so the length fits the entry's 16 bits.
  size_t length = strnlen(text, 0xFFFE);
  if (r.count == 0xFFFF) return false;
  if (r.count == r.tableCapacity) {
    if (!grow(r.table, DWORD(r.tableCapacity + kTableStep) * kEntrySize)) return false;
    r.tableCapacity = WORD(r.tableCapacity + kTableStep);
  }
  // A position outside the lines, such as the -1 sent for an append, means the end.
  if (position < 0 || position > r.count) position = r.count;
  // Grows by the step or by the whole line, whichever is larger. From an empty store, a line of
  // 3003 characters takes 3004 bytes; a following one of 50 finds no room and adds 2048, making
  // 5052.
  if (r.bufferCapacity - r.bufferUsed < length + 1) {
    DWORD more = std::max<DWORD>(DWORD(length) + 1, kBufferStep);
    if (!grow(r.buffer, r.bufferCapacity + more)) return false;
    r.bufferCapacity += more;
  }
  // Keeps the copy block large enough for the longest line and its terminator.
  if (length > r.longest && !grow(r.copy, DWORD(length) + 1)) return false;
  {
    // Locked only now, after all growing is done, because growing may move the blocks.
    platform::LockedBlock<BYTE> table(r.table);
    platform::LockedBlock<char> buffer(r.buffer);
    if (!table || !buffer) return false;
    BYTE* at = table.get() + size_t(position) * kEntrySize;
    // Only table entries move to make room. The text itself is always put at the end of the block,
    // whatever the line's position, so offsets need not follow line order.
    memmove(at + kEntrySize, at, size_t(r.count - position) * kEntrySize);
    putEntry(at, WORD(length), r.bufferUsed);
    memcpy(buffer.get() + r.bufferUsed, text, length);
    buffer.get()[r.bufferUsed + length] = '\0';
  }
  r.bufferUsed += DWORD(length) + 1;
  ++r.count;
  r.longest = std::max<WORD>(r.longest, WORD(length));
  return true;
}

// Appends or inserts a line; when memory fails every line goes and the answer is false.
bool addLine(ViewTextRecord& r, int position, const char* text) {
  // A null text is refused without touching the stored lines, unlike a failed store, which empties
  // them.
  if (text == nullptr) return false;
  if (storeLine(r, position, text)) return true;
  freeLines(r);
  return false;
}

bool deleteLine(ViewTextRecord& r, int index) {
  if (r.virtualMode || index < 0 || index >= r.count) return false;
  WORD length;
  {
    platform::LockedBlock<BYTE> table(r.table);
    if (!table) return false;
    BYTE* at = table.get() + size_t(index) * kEntrySize;
    length = entryLength(at);
    // Closes the gap in the table; the line's text stays in the block, unreferenced.
    memmove(at, at + kEntrySize, size_t(r.count - index - 1) * kEntrySize);
  }
  --r.count;
  // Only the loss of a longest line can change the maximum, so the full scan is made just then.
  // With lines of 3003 and 50, deleting the first brings `longest` down to 50.
  if (length >= r.longest) {
    r.longest = 0;
    platform::LockedBlock<BYTE> table(r.table);
    for (int i = 0; table && i < r.count; ++i) r.longest = std::max(r.longest, entryLength(table.get() + size_t(i) * kEntrySize));
  }
  return true;
}

// ---- Painting ----

class PaintColours {
 public:
  PaintColours(HDC dc, const ViewTextRecord& r) : dc_(dc), r_(r) {
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    defaultText_ = GetTextColor(dc);
    if (r.colours.colours[kBackground] != kDefault) SetBkColor(dc, r.colours.colours[kBackground]);
    background_ = GetBkColor(dc);
  }
  void text(Colour which) {
    COLORREF c = r_.colours.colours[which];
    SetTextColor(dc_, c != kDefault ? c : defaultText_);
    // The background is set again each time because `highlight` replaces it.
    SetBkColor(dc_, background_);
  }
  void highlight() {
    COLORREF t = r_.colours.colours[kHighlightText], b = r_.colours.colours[kHighlightBack];
    SetTextColor(dc_, t != kDefault ? t : GetSysColor(COLOR_HIGHLIGHTTEXT));
    SetBkColor(dc_, b != kDefault ? b : GetSysColor(COLOR_HIGHLIGHT));
  }

 private:
  HDC dc_;
  const ViewTextRecord& r_;
  COLORREF defaultText_, background_;
};

// The frozen part of a line in `frozenColour` (when there is one), then the text from the offset.
void drawLine(HDC dc, const ViewTextRecord& r, PaintColours& colours, const std::string& text, int y, Colour textColour,
              Colour frozenColour) {
  // One column more than fits, so that a partly visible column at the right edge is drawn too.
  int most = columnsShown(r) + 1;
  int frozen = std::min<int>(r.frozen, int(text.size()));
  if (frozen > 0) {
    colours.text(frozenColour);
    TextOut(dc, 0, y, text.data(), frozen);
  }
  if (r.offset < int(text.size())) {
    colours.text(textColour);
    // The text restarts at the offset beside the frozen part. With 4 frozen columns and an offset
    // of 6, columns 0 to 3 stand at the left and column 6 is drawn in the fifth place.
    TextOut(dc, r.frozen * r.charWidth, y, text.data() + r.offset, std::min<int>(int(text.size()) - r.offset, most));
  }
}

bool bandMeets(const RECT& paint, int y, int height) { return y < paint.bottom && y + height > paint.top; }

void paint(HWND hwnd, ViewTextRecord& r) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (r.count > 0) {
    HGDIOBJ oldFont = SelectObject(dc, r.font);
    PaintColours colours(dc, r);
    const int h = r.lineHeight, w = r.charWidth;
    for (int i = 0; i < r.titles; ++i) {
      int y = i * h;
      if (i >= r.count || !bandMeets(ps.rcPaint, y, h)) continue;
      std::string text = lineText(hwnd, r, i);
      // Centred on whole characters: 15 characters of 8 pixels in a width of 300 start at 150 - 7
      // * 8 = 94. A title too wide gives a negative start and is drawn from the left edge. Titles
      // ignore the horizontal offset.
      int x = r.clientWidth / 2 - int(text.size() / 2) * w;
      colours.text(kTitle);
      TextOut(dc, x > 0 ? x : 0, y, text.data(), std::min<int>(int(text.size()), columnsShown(r) + 1));
    }
    for (int i = 0; i < r.fixed; ++i) {
      int line = r.titles + i, y = line * h;
      if (line >= r.count || !bandMeets(ps.rcPaint, y, h)) continue;
      // Fixed lines stand still vertically but follow the horizontal offset, as the scrolling
      // lines do.
      drawLine(dc, r, colours, lineText(hwnd, r, line), y, kFixed, kFixed);
    }
    int last = std::min<int>(r.count, visibleLines(r) + r.top - titleAndFixed(r) + 1);
    for (int line = r.top, y = titleAndFixed(r) * h; line < last; ++line, y += h) {
      if (!bandMeets(ps.rcPaint, y, h)) continue;
      std::string text = lineText(hwnd, r, line);
      if (!text.empty()) drawLine(dc, r, colours, text, y, kText, kFrozen);
      // Reached only for lines within the area being painted, so a highlight stays pending until
      // its line is really drawn. A later repaint of that line shows it plain.
      if (r.pending && line == r.foundLine) {
        size_t length = strlen(r.search);
        if (size_t(r.foundColumn) < text.size()) {
          colours.highlight();
          TextOut(dc, (r.frozen + r.foundColumn - r.offset) * w, y, text.data() + r.foundColumn,
                  int(std::min(length, text.size() - size_t(r.foundColumn))));
        }
        r.pending = 0;
      }
    }
    SelectObject(dc, oldFont);
  }
  EndPaint(hwnd, &ps);
}

// ---- Scrolling ----

// Moves the shown content by whole lines and columns: the scrolling band alone when titles, fixed
// lines or frozen columns stand still, else the whole window.
void moveContent(HWND hwnd, const ViewTextRecord& r, int columns, int lines) {
  // Content moves against the view: going down by lines shifts the pixels up.
  int dx = -columns * r.charWidth, dy = -lines * r.lineHeight;
  bool both = columns != 0 && lines != 0;
  // Fixed lines do not count for a horizontal move, since they move along with it; titles and
  // frozen columns do.
  bool standing = both ? titleAndFixed(r) > 0 || r.frozen > 0 : lines != 0 ? titleAndFixed(r) > 0 : r.frozen > 0 || r.titles > 0;
  if (!standing) {
    ScrollWindow(hwnd, dx, dy, nullptr, nullptr);
    return;
  }
  if (both) {
    InvalidateRect(hwnd, nullptr, TRUE);
    return;
  }
  RECT band = {0, 0, SHORT(r.clientWidth), SHORT(r.clientHeight)};
  // A vertical move spares the titles and fixed lines; a horizontal one spares the titles and the
  // frozen columns.
  if (lines != 0) band.top = SHORT(titleAndFixed(r) * r.lineHeight);
  else band.left = SHORT(r.frozen * r.charWidth), band.top = SHORT(r.titles * r.lineHeight);
  HDC dc = GetDC(hwnd);
  ScrollDC(dc, dx, dy, &band, &band, 0, nullptr);
  ReleaseDC(hwnd, dc);
  InvalidateRect(hwnd, &band, TRUE);
}

LRESULT scroll(HWND hwnd, ViewTextRecord& r, bool vertical, int code, int thumb) {
  int position = vertical ? r.top : r.offset;
  int low = vertical ? titleAndFixed(r) : r.frozen;
  int high = vertical ? maximumTop(r) : maximumOffset(r);
  // A page is the scrolling part alone: 10 lines with 3 standing page by 7, from top 3 to 10.
  int page = vertical ? visibleLines(r) - titleAndFixed(r) : visibleColumns(r);
  int target = position;
  switch (code) {
    case SB_LINEUP: if (position > low) target = position - 1; break;
    case SB_LINEDOWN: if (position < high) target = position + 1; break;
    case SB_PAGEUP: target = std::max(low, position - page); break;
    case SB_PAGEDOWN: target = std::min(high, position + page); break;
    case SB_TOP: target = low; break;
    case SB_BOTTOM: target = high; break;
    case SB_THUMBPOSITION:
    // `std::clamp` needs ordered bounds, and a text narrower than the window can leave `high`
    // below `low`.
    case SB_THUMBTRACK: target = std::clamp(thumb, low, std::max(low, high)); break;
    default: return 0;
  }
  int change = target - position;
  if (change == 0) return 0;
  // Stored before the move, because UpdateWindow paints at once from the record.
  if (vertical) r.top = SHORT(target);
  else r.offset = SHORT(target);
  moveContent(hwnd, r, vertical ? 0 : change, vertical ? change : 0);
  UpdateWindow(hwnd);
  LONG s = style(hwnd);
  if (vertical && !(s & kViewTextKeepVerticalBar)) SetScrollPos(hwnd, SB_VERT, r.top, TRUE);
  if (!vertical && !(s & kViewTextKeepHorizontalBar)) SetScrollPos(hwnd, SB_HORZ, r.offset, TRUE);
  return 0;
}

// ---- Search ----

std::string upper(std::string text) {
  // The cast matters: `toupper` is undefined for negative char values. Lengths do not change, so
  // columns found in the result hold for the original text.
  for (char& c : text) c = char(toupper(static_cast<unsigned char>(c)));
  return text;
}

void showHit(HWND hwnd, ViewTextRecord& r) {
  int top = r.top, offset = r.offset;
  if (r.foundLine < r.top || r.foundLine >= r.top + visibleScrollingLines(r)) top = std::min(int(r.foundLine), maximumTop(r));
  // A hit within the frozen columns is in view already and causes no sideways move.
  if (r.foundColumn >= r.frozen && (r.foundColumn < r.offset || r.foundColumn >= r.offset + visibleColumns(r)))
    offset = std::min(int(r.foundColumn), maximumOffset(r));
  // Must be set before the window is updated below, or that paint would leave out the highlight.
  r.pending = 1;
  int lines = top - r.top, columns = offset - r.offset;
  r.top = SHORT(top);
  r.offset = SHORT(offset);
  if (lines == 0 && columns == 0) InvalidateRect(hwnd, nullptr, FALSE);
  else moveContent(hwnd, r, columns, lines);
  UpdateWindow(hwnd);
  setScrollBars(hwnd, r);
}

// The column of the search text in `line` from `from` on (or, searching backward on the start
// line, the last one left of `before`); -1 for none. A whole-word search takes only the first
// occurrence and passes the line over when that one stands inside a word.
int findIn(const std::string& line, const std::string& what, size_t from, size_t before, bool wholeWord) {
  // The leftmost occurrence is the only candidate, and it must end no later than `before`.
  size_t at = line.find(what, from);
  if (at == std::string::npos || at + what.size() > before) return -1;
  if (wholeWord) {
    // Only a blank or an end of the line bounds a word, so "cat," is no whole "cat". In
    // "concatenate cat" the first occurrence, at column 3, follows a letter, and the line is
    // passed over despite the free word at column 12.
    bool leftFree = at == 0 || line[at - 1] == ' ';
    size_t end = at + what.size();
    bool rightFree = end >= line.size() || line[end] == ' ';
    if (!leftFree || !rightFree) return -1;
  }
  return int(at);
}

bool find(HWND hwnd, ViewTextRecord& r) {
  WORD flags = r.searchFlags;
  std::string what = r.search;
  if (what.empty()) return false;
  if (flags & kFindIgnoreCase) what = upper(what);
  // The start does not depend on the direction: without kFindContinue or kFindFromFirstLine it is
  // the last line, so a forward search then covers that line alone. kFindContinue wins over
  // kFindFromFirstLine.
  int start = (flags & kFindContinue) ? (r.foundLine == -1 ? r.top : r.foundLine) : (flags & kFindFromFirstLine) ? titleAndFixed(r) : r.count - 1;
  // An empty text would start at -1.
  if (start < 0) start = 0;
  bool forward = (flags & kFindForward) != 0;
  int end = forward ? r.count - 1 : titleAndFixed(r);
  for (int line = start; forward ? line <= end : line >= end; line += forward ? 1 : -1) {
    std::string text = lineText(hwnd, r, line);
    if (flags & kFindIgnoreCase) text = upper(text);
    size_t from = 0, before = std::string::npos;
    if ((flags & kFindContinue) && line == r.foundLine && r.foundColumn >= 0) {
      // One past the last hit: in "dog and dog" a hit at column 0 is followed by the one at column
      // 8.
      if (forward) from = size_t(r.foundColumn) + 1;
      else before = size_t(r.foundColumn);
    }
    int column = findIn(text, what, from, before, (flags & kFindWholeWord) != 0);
    if (column >= 0) {
      r.foundLine = SHORT(line);
      r.foundColumn = SHORT(column);
      showHit(hwnd, r);
      return true;
    }
  }
  // A failed search leaves the last hit and the view as they were.
  return false;
}

// ---- Messages ----

void measure(HWND hwnd, ViewTextRecord& r) {
  HDC dc = GetDC(hwnd);
  HGDIOBJ old = SelectObject(dc, r.font);
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  // At least 1, as these values divide the client size. The maximum width serves as the width of
  // every column, which is why WM_SETFONT turns proportional fonts away.
  r.lineHeight = WORD(std::max<int>(tm.tmHeight, 1));
  r.charWidth = WORD(std::max<int>(tm.tmMaxCharWidth, 1));
}

void relayout(HWND hwnd, ViewTextRecord& r) {
  r.top = SHORT(std::clamp<int>(r.top, 0, maximumTop(r)));
  r.offset = SHORT(std::clamp<int>(r.offset, 0, maximumOffset(r)));
  setScrollBars(hwnd, r);
  InvalidateRect(hwnd, nullptr, TRUE);
}

LRESULT create(HWND hwnd) {
  if (!pltdll::allocateWindowBlock<ViewTextRecord>(hwnd)) return -1;
  RecordLock r(hwnd);
  r->font = HFONT(GetStockObject(SYSTEM_FIXED_FONT));
  // Provisional size, replaced when WM_SIZE arrives.
  r->clientWidth = 640;
  r->clientHeight = 400;
  r->foundLine = -1;
  COLORREF window = GetSysColor(COLOR_WINDOW), text = GetSysColor(COLOR_WINDOWTEXT);
  r->colours = ViewTextColors{{window, text, text, text, text, GetSysColor(COLOR_HIGHLIGHTTEXT), GetSysColor(COLOR_HIGHLIGHT)}};
  measure(hwnd, *r);
  if (style(hwnd) & kViewTextVirtual) {
    r->virtualMode = 1;
    // The parent fills in the longest length, then the line count. If it does not answer, the
    // zeros make an empty viewer. It is asked only here, so both values stay for the life of the
    // window.
    WORD size[2] = {0, 0};
    pltdll::SENDTOSELFANDPARENT(hwnd, VIEWTEXT_QUERYSIZE, 0, reinterpret_cast<LPARAM>(size));
    r->longest = size[0];
    r->count = size[1];
    if (!grow(r->copy, DWORD(r->longest) + 1)) return -1;
  }
  return 0;
}

void destroy(HWND hwnd) {
  {
    // The inner block ends the lock before the window block is freed. Without a record, as when
    // its allocation failed, there is nothing to free.
    RecordLock r(hwnd);
    if (!r) return;
    freeLines(*r);
    if (r->copy != 0) GlobalFree(r->copy);
  }
  pltdll::freeWindowBlock(hwnd, 0);
}

// Ctrl swaps the axis of the page, Home and End keys: Home goes to the first column, Ctrl+Home to
// the first line. Returns -1 for keys it does not use, which the caller hands to DefWindowProc.
LRESULT keyDown(HWND hwnd, WPARAM key) {
  bool ctrl = GetKeyState(VK_CONTROL) < 0;
  UINT message = 0;
  int code = 0;
  switch (key) {
    case VK_PRIOR: message = ctrl ? WM_HSCROLL : WM_VSCROLL, code = SB_PAGEUP; break;
    case VK_NEXT: message = ctrl ? WM_HSCROLL : WM_VSCROLL, code = SB_PAGEDOWN; break;
    case VK_HOME: message = ctrl ? WM_VSCROLL : WM_HSCROLL, code = SB_TOP; break;
    case VK_END: message = ctrl ? WM_VSCROLL : WM_HSCROLL, code = SB_BOTTOM; break;
    case VK_UP: message = WM_VSCROLL, code = SB_LINEUP; break;
    case VK_DOWN: message = WM_VSCROLL, code = SB_LINEDOWN; break;
    case VK_LEFT: message = WM_HSCROLL, code = SB_LINEUP; break;
    case VK_RIGHT: message = WM_HSCROLL, code = SB_LINEDOWN; break;
    default: return -1;
  }
  SendMessage(hwnd, message, WPARAM(code), 0);
  return 0;
}

LRESULT dispatch(HWND hwnd, ViewTextRecord& r, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
  switch (message) {
    case VIEWTEXT_ADDLINE:
    case VIEWTEXT_INSERTLINE: {
      if (r.virtualMode) return 0;
      bool added = addLine(r, message == VIEWTEXT_ADDLINE ? -1 : int(SHORT(wParam)), reinterpret_cast<const char*>(lParam));
      // A nonzero wParam repaints at once. With 0 only the scroll bars follow, so a caller adding
      // many lines can finish with one VIEWTEXT_RELAYOUT.
      if (message == VIEWTEXT_ADDLINE && wParam != 0) relayout(hwnd, r);
      else setScrollBars(hwnd, r);
      return added;
    }
    case VIEWTEXT_RESET:
      // In virtual mode the count and longest length are the parent's answer and must survive a
      // reset.
      if (!r.virtualMode) freeLines(r);
      r.titles = r.fixed = r.frozen = 0;
      r.top = r.offset = 0;
      r.pending = 0;
      r.foundLine = r.foundColumn = -1;
      setScrollBars(hwnd, r);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 1;
    case VIEWTEXT_DELETELINE: {
      bool deleted = deleteLine(r, int(SHORT(wParam)));
      if (deleted && lParam != 0) relayout(hwnd, r);
      return deleted;
    }
    case VIEWTEXT_GETCOUNT: return r.count;
    case VIEWTEXT_GETLINE: {
      char* out = reinterpret_cast<char*>(lParam);
      int index = int(SHORT(wParam));
      if (out == nullptr || index < 0 || index >= r.count) return 0;
      pltdll::copyToCallerBuffer(out, lineText(hwnd, r, index).c_str());
      return 1;
    }
    case VIEWTEXT_GETLINELENGTH: return LRESULT(lineText(hwnd, r, int(SHORT(wParam))).size());
    case VIEWTEXT_GETTOP: return r.top;
    case VIEWTEXT_SELECT: {
      int index = int(SHORT(wParam)), column = LOWORD(lParam), length = HIWORD(lParam);
      if (index < 0 || index >= r.count) return 0;
      std::string text = lineText(hwnd, r, index);
      std::string part = size_t(column) < text.size() ? text.substr(size_t(column), size_t(std::min<int>(length, kMostSearch))) : "";
      // The selected text, at most 100 characters, replaces the search text, so the paint
      // highlights it and VIEWTEXT_FINDNEXT goes on from it.
      memcpy(r.search, part.c_str(), part.size() + 1);
      r.foundLine = SHORT(index);
      r.foundColumn = SHORT(column);
      showHit(hwnd, r);
      return 0;
    }
    case VIEWTEXT_RELAYOUT: relayout(hwnd, r); return 1;
    case VIEWTEXT_FIND: {
      const char* text = reinterpret_cast<const char*>(lParam);
      if (text == nullptr) return 0;
      r.searchFlags = WORD(wParam);
      size_t n = strnlen(text, kMostSearch);
      memcpy(r.search, text, n);
      r.search[n] = '\0';
      return find(hwnd, r);
    }
    // The flag stays in the record until the next VIEWTEXT_FIND stores new flags.
    case VIEWTEXT_FINDNEXT: r.searchFlags |= kFindContinue; return find(hwnd, r);
    case VIEWTEXT_SETFIXEDLINES:
      r.fixed = WORD(wParam);
      // Back to the first scrolling line, as the number of standing lines has changed. No repaint
      // is asked for; VIEWTEXT_RELAYOUT does that.
      r.top = SHORT(titleAndFixed(r));
      setScrollBars(hwnd, r);
      return 1;
    case VIEWTEXT_SETTITLELINES:
      r.titles = WORD(wParam);
      r.top = SHORT(std::min<int>(r.count, r.titles) + r.fixed);
      setScrollBars(hwnd, r);
      return 1;
    case VIEWTEXT_SETFROZENCOLUMNS:
      r.frozen = WORD(wParam);
      // The offset can rest no lower than the frozen columns, or they would appear twice.
      r.offset = SHORT(r.frozen);
      setScrollBars(hwnd, r);
      return 1;
    case VIEWTEXT_SETCOLORS:
      if (lParam != 0) memcpy(&r.colours, reinterpret_cast<const void*>(lParam), sizeof r.colours);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 1;
    case VIEWTEXT_GETCOLORS:
      if (lParam != 0) memcpy(reinterpret_cast<void*>(lParam), &r.colours, sizeof r.colours);
      return 1;
    case WM_SIZE: {
      r.clientWidth = LOWORD(lParam);
      r.clientHeight = HIWORD(lParam);
      // Worked out afresh because `maximumTop` never falls below the current top. When 103 lines
      // with 3 standing grow from 10 to 20 visible lines, a top of 96 goes back to 103 + 3 - 20 =
      // 86.
      int lastTop = r.count + titleAndFixed(r) - visibleLines(r);
      if (r.top > lastTop) r.top = SHORT(std::max(titleAndFixed(r), lastTop));
      int lastOffset = r.longest + r.frozen - columnsShown(r);
      if (r.offset > lastOffset) r.offset = SHORT(std::max<int>(r.frozen, lastOffset));
      setScrollBars(hwnd, r);
      return 0;
    }
    case WM_PAINT: paint(hwnd, r); return 0;
    case WM_ERASEBKGND: {
      COLORREF back = r.colours.colours[kBackground];
      // Leaving the switch by `break` reports the message as unhandled.
      if (back == kDefault) break;
      RECT client;
      GetClientRect(hwnd, &client);
      HBRUSH brush = CreateSolidBrush(back);
      FillRect(HDC(wParam), &client, brush);
      DeleteObject(brush);
      return 1;
    }
    case WM_SETFONT: {
      HFONT font = HFONT(wParam);
      LOGFONT lf{};
      // Columns are placed by multiplying with one character width, so a missing, unreadable or
      // proportional font gives way to the system fixed font. The record keeps only the handle and
      // never deletes it.
      if (font == 0 || GetObject(font, sizeof lf, &lf) == 0 || (lf.lfPitchAndFamily & 3) == VARIABLE_PITCH)
        font = HFONT(GetStockObject(SYSTEM_FIXED_FONT));
      r.font = font;
      measure(hwnd, r);
      if (lParam != 0) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    case WM_GETFONT: return r.font;
    // Makes a dialog pass the arrow keys on to the viewer instead of moving the focus.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_VSCROLL:
    case WM_HSCROLL: return scroll(hwnd, r, message == WM_VSCROLL, int(wParam), SHORT(LOWORD(lParam)));
    default: break;
  }
  handled = false;
  return 0;
}

}  // namespace

PLT_API LRESULT VIEWPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      if (create(hwnd) != 0) {
        // `create` can fail after the record was made, so what it allocated is released before -1
        // makes the window creation fail.
        destroy(hwnd);
        return -1;
      }
      return 0;
    case WM_DESTROY: destroy(hwnd); return 0;
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      notify(hwnd, message == WM_SETFOCUS ? kGotFocus : kLostFocus);
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_MOUSEACTIVATE: SetFocus(hwnd); return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_KEYDOWN:
      if (keyDown(hwnd, wParam) == 0) return 0;
      return DefWindowProc(hwnd, message, wParam, lParam);
    // Takes the same path as a dragged thumb, so the line is held within the scroll range: 0 goes
    // to the first scrolling line.
    case VIEWTEXT_SCROLLTO: return SendMessage(hwnd, WM_VSCROLL, SB_THUMBPOSITION, MAKELONG(WORD(wParam), 0));
    default: break;
  }
  return pltdll::dispatchToRecord<ViewTextRecord>(hwnd, message, wParam, lParam, dispatch);
}

PLT_API SHORT REGISTERVIEWTEXTCLASS(HINSTANCE instance, LPCSTR className) {
  if (!pltdll::registerControlClass(instance, className, VIEWPROC, pltdll::kControlClassStyle, 4)) return 0;
  return 1;
}
