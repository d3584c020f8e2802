// EDIT: single- and multi-line edit controls. The text is kept as Windows keeps it (lines of a
// multi-line control end in CR LF); lines wrap at the control's width unless ES_AUTOHSCROLL is set.
// Undo swaps the text with the one before the last change, so a second undo redoes it.
#include <algorithm>
#include <cstring>
#include <vector>

#include "controls/control_util.h"
#include "kernel/locked_block.h"
#include "user/kept_state.h"

namespace controls {

namespace {

// Runs the EDIT window class on one EditState per window, which editProc looks up by handle for
// each message. Typing, pasting, cutting and EM_REPLACESEL meet in replaceSelection, which saves
// the undo copy, edits the text, lays out the lines again and then lets changed() notify the
// parent and repaint. Caret moves go through setSelection and refresh, which scroll the caret into
// view. Drawing, hit testing and the line messages read the line table, so relayout must follow a
// change of text, font or width before they run. Notifications run the parent's code, which may
// destroy the window, hence the IsWindow checks.
constexpr size_t kDefaultLimit = 30000;
constexpr size_t kMaxLimit = 0xFFFE;

// One displayed row, as an index and a length into EditState::text. A wrapped row ends where the
// next one starts; a row ended by CR LF lies two characters before the next start.
struct Line {
  size_t start = 0;
  size_t length = 0;  // without the line break
};

struct EditState {
  std::string text;
  // Both are indexes into text, and either may be the larger: the anchor stays put while the caret
  // moves. Equal values mean that nothing is selected.
  size_t anchor = 0, caret = 0;
  size_t limit = kDefaultLimit;
  bool modified = false;
  char passwordChar = 0;
  bool canUndo = false;
  std::string undoText;
  size_t undoAnchor = 0, undoCaret = 0;
  // firstLine is an index into lines, the row shown at the top; xOffset is the distance in pixels
  // that the text is shifted to the left.
  int firstLine = 0;
  int xOffset = 0;
  bool focused = false;
  bool tracking = false;
  bool customRect = false;
  // Used only while customRect is set; otherwise formatRect works the rectangle out from the
  // client area.
  RECT format{};
  // Derived from text by relayout, which leaves at least one entry even for empty text. Code that
  // reads lines[0] or clamps to size() - 1 relies on that.
  std::vector<Line> lines;
  // The scroll bars asked for at creation: hiding a one-line text's bar clears its style bit, and
  // the bar comes back when the text grows.
  DWORD scrollBars = 0;
};

EditState& State(HWND hwnd) { return user::stateOf<EditState>(hwnd); }

bool multi(HWND hwnd) { return windowStyle(hwnd) & ES_MULTILINE; }
size_t selStart(const EditState& s) { return std::min(s.anchor, s.caret); }
size_t selEnd(const EditState& s) { return std::max(s.anchor, s.caret); }

// The text as shown: the password character stands for every character.
std::string Shown(const EditState& s, const Line& l) {
  if (s.passwordChar) return std::string(l.length, s.passwordChar);
  return s.text.substr(l.start, l.length);
}

// A single-line control with a 100 by 20 client area gets (2, 1, 98, 20); a multi-line one gets
// (1, 0, 99, 20).
RECT formatRect(HWND hwnd, const EditState& s) {
  if (s.customRect) return s.format;
  RECT rc;
  GetClientRect(hwnd, &rc);
  int margin = multi(hwnd) ? 1 : 2;
  return makeRect(rc.left + margin, rc.top + (multi(hwnd) ? 0 : 1), rc.right - margin, rc.bottom);
}

// Splits the text into display lines: at CR LF, and at the width when the lines wrap.
void relayout(HWND hwnd, EditState& s) {
  s.lines.clear();
  if (!multi(hwnd)) {
    s.lines.push_back({0, s.text.size()});
    return;
  }
  bool wrap = !(windowStyle(hwnd) & ES_AUTOHSCROLL);
  RECT fr = formatRect(hwnd, s);
  // At least one pixel, so that a control narrower than its margins still has a usable width to
  // wrap at.
  int width = std::max(1, fr.right - fr.left);
  HDC dc = GetDC(hwnd);
  HGDIOBJ old = selectFont(hwnd, dc);
  size_t pos = 0;
  for (;;) {
    size_t eol = s.text.find("\r\n", pos);
    size_t end = eol == std::string::npos ? s.text.size() : eol;
    size_t start = pos;
    while (wrap && end > start && textWidth(dc, s.text, start, end - start) > width) {
      // Break after the last blank that still fits, or inside a word too long for a line.
      size_t fit = start + 1;
      while (fit < end && textWidth(dc, s.text, start, fit + 1 - start) <= width) ++fit;
      size_t brk = fit;
      // The blank stays on the row it ends. With room for 10 equal characters, "one two three" has
      // fit = 10, the search back finds the blank at index 7, and the rows become {0, 8} and {8,
      // 5}.
      for (size_t i = fit; i > start; --i)
        if (s.text[i - 1] == ' ') {
          brk = i;
          break;
        }
      s.lines.push_back({start, brk - start});
      start = brk;
    }
    s.lines.push_back({start, end - start});
    if (eol == std::string::npos) break;
    pos = eol + 2;
  }
  SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
}

// Searches from the last row back, so an index on a wrap boundary belongs to the later row. For
// "ab\r\ncd" the rows start at 0 and 4: indexes 0 to 3 give row 0, index 4 gives row 1.
int lineOf(const EditState& s, size_t index) {
  for (size_t i = s.lines.size(); i-- > 0;)
    if (index >= s.lines[i].start) return static_cast<int>(i);
  return 0;
}

// Counts whole rows only, but answers at least 1 so that paging and caret scrolling still move in
// a very low box.
int visibleLines(HWND hwnd, const EditState& s) {
  RECT fr = formatRect(hwnd, s);
  return std::max(1, (fr.bottom - fr.top) / lineHeight(hwnd));
}

int lineX(HWND hwnd, HDC dc, const EditState& s, int line) {
  RECT fr = formatRect(hwnd, s);
  // The low two style bits hold the alignment: ES_LEFT, ES_CENTER or ES_RIGHT.
  DWORD align = windowStyle(hwnd) & 3;
  if (align == ES_LEFT) return fr.left - s.xOffset;
  int w = textWidth(dc, Shown(s, s.lines[line]), 0, s.lines[line].length);
  // With a width of 96 and a 40-pixel row, room is 56: centred text starts 28 pixels in,
  // right-aligned text 56. A row wider than the rectangle makes room negative and starts left of
  // it.
  int room = fr.right - fr.left - w;
  return fr.left - s.xOffset + (align == ES_CENTER ? room / 2 : room);
}

POINT charPos(HWND hwnd, const EditState& s, size_t index) {
  HDC dc = GetDC(hwnd);
  HGDIOBJ old = selectFont(hwnd, dc);
  int line = lineOf(s, index);
  const Line& l = s.lines[line];
  // The minimum keeps an index that falls within the row's line break at the end of the visible
  // text.
  int x = lineX(hwnd, dc, s, line) + textWidth(dc, Shown(s, l), 0, std::min(index - l.start, l.length));
  SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  RECT fr = formatRect(hwnd, s);
  return POINT{static_cast<int16_t>(x), static_cast<int16_t>(fr.top + (line - s.firstLine) * lineHeight(hwnd))};
}

size_t charAt(HWND hwnd, const EditState& s, int x, int y) {
  RECT fr = formatRect(hwnd, s);
  int h = lineHeight(hwnd);
  // A point above the rectangle means the row before the first visible one, so dragging upwards
  // scrolls by a row; the clamp keeps the result inside the table.
  int line = s.firstLine + (y < fr.top ? -1 : (y - fr.top) / h);
  line = std::clamp(line, 0, static_cast<int>(s.lines.size()) - 1);
  const Line& l = s.lines[line];
  HDC dc = GetDC(hwnd);
  HGDIOBJ old = selectFont(hwnd, dc);
  int left = lineX(hwnd, dc, s, line);
  std::string shown = Shown(s, l);
  size_t best = 0;
  int prev = 0;
  for (size_t i = 1; i <= l.length; ++i) {
    int w = textWidth(dc, shown, 0, i);
    // The caret goes to the nearer side of a character. With 10-pixel characters, 14 pixels in
    // passes the first midpoint, 5, but not the second, 15, and so gives index 1.
    if (x - left >= (prev + w) / 2) best = i;
    prev = w;
  }
  SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  return l.start + best;
}

void updateScrollBars(HWND hwnd, const EditState& s) {
  if (s.scrollBars & WS_VSCROLL) {
    // The range ends at the last row's index, the same bound scroll() clamps to, so the last row
    // can be brought to the top. The range is set without a redraw because SetScrollPos redraws
    // the bar next.
    SetScrollRange(hwnd, SB_VERT, 0, std::max(0, static_cast<int>(s.lines.size()) - 1), FALSE);
    SetScrollPos(hwnd, SB_VERT, s.firstLine, TRUE);
  }
}

// A horizontal bar is shown only when the box keeps room for a whole line of text above it: a box
// one line high shows its text, and scrolls it with the caret, without the bar.
void fitHorizontalBar(HWND hwnd, const EditState& s) {
  if (!(s.scrollBars & WS_HSCROLL)) return;
  RECT client;
  GetClientRect(hwnd, &client);
  // The bar lies over the border's inner line.
  int taken = GetSystemMetrics(SM_CYHSCROLL) - ((windowStyle(hwnd) & WS_BORDER) ? 1 : 0);
  bool shown = (windowStyle(hwnd) & WS_HSCROLL) != 0;
  int withoutBar = client.bottom + (shown ? taken : 0);
  bool wanted = withoutBar - taken >= lineHeight(hwnd);
  if (wanted != shown) ShowScrollBar(hwnd, SB_HORZ, wanted);
}

void placeCaret(HWND hwnd, const EditState& s) {
  // Without the focus the caret belongs to some other window, and SetCaretPos would move that one.
  if (!s.focused) return;
  POINT p = charPos(hwnd, s, s.caret);
  SetCaretPos(p.x, p.y);
}

// Scrolls so that the caret is visible; answers the scroll notifications to send.
void showCaretPosition(HWND hwnd, EditState& s) {
  int line = lineOf(s, s.caret);
  int visible = visibleLines(hwnd, s);
  if (line < s.firstLine) s.firstLine = line;
  else if (line >= s.firstLine + visible) s.firstLine = line - visible + 1;
  RECT fr = formatRect(hwnd, s);
  POINT p = charPos(hwnd, s, s.caret);
  int width = fr.right - fr.left;
  // Scrolls a quarter of the width further than needed, so that typing at the edge does not scroll
  // on each character. With a width of 100, fr.right 102 and the caret at 110, xOffset grows by 34
  // and the caret lands at 76.
  if (p.x >= fr.right) s.xOffset += p.x - fr.right + 1 + width / 4;
  else if (p.x < fr.left) s.xOffset = std::max(0, s.xOffset - (fr.left - p.x) - width / 4);
  updateScrollBars(hwnd, s);
}

// The rows must be up to date before this is called, since the caret's place is found through
// them.
void refresh(HWND hwnd) {
  InvalidateRect(hwnd, nullptr, TRUE);
  EditState& s = State(hwnd);
  showCaretPosition(hwnd, s);
  placeCaret(hwnd, s);
}

// Whether the text fits a control that does not scroll in that direction.
bool fits(HWND hwnd, EditState& s) {
  DWORD style = windowStyle(hwnd);
  if (!multi(hwnd)) {
    if (style & ES_AUTOHSCROLL) return true;
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = selectFont(hwnd, dc);
    int w = textWidth(dc, Shown(s, s.lines[0]), 0, s.text.size());
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    RECT fr = formatRect(hwnd, s);
    return w <= fr.right - fr.left;
  }
  if (style & (ES_AUTOVSCROLL | WS_VSCROLL)) return true;
  return static_cast<int>(s.lines.size()) <= visibleLines(hwnd, s);
}

// Keeps one level only: each change overwrites the copy of the one before.
void saveUndo(EditState& s) {
  s.undoText = s.text;
  s.undoAnchor = s.anchor;
  s.undoCaret = s.caret;
  s.canUndo = true;
}

// EN_UPDATE goes out before the new text is drawn and EN_CHANGE after UpdateWindow has drawn it.
// The parent may destroy the control while it handles the first, so the window is checked before
// its state is touched again.
void changed(HWND hwnd) {
  notify(hwnd, EN_UPDATE);
  if (!IsWindow(hwnd)) return;
  refresh(hwnd);
  UpdateWindow(hwnd);
  notify(hwnd, EN_CHANGE);
}

// Replaces the selection with text (case-converted, cut at a line break in a single-line control,
// cut at the limit); EN_MAXTEXT when something did not fit. Answers whether the text changed.
bool replaceSelection(HWND hwnd, std::string insert) {
  EditState& s = State(hwnd);
  DWORD style = windowStyle(hwnd);
  if (!multi(hwnd)) {
    size_t brk = insert.find_first_of("\r\n");
    if (brk != std::string::npos) insert.resize(brk);
  }
  if (style & ES_UPPERCASE) AnsiUpperBuff(insert.data(), static_cast<UINT>(insert.size()));
  if (style & ES_LOWERCASE) AnsiLowerBuff(insert.data(), static_cast<UINT>(insert.size()));
  size_t start = selStart(s), end = selEnd(s);
  // Room is counted as if the selection were already gone: with a limit of 10, 8 characters and 3
  // of them selected, 5 may be inserted. The comparison comes first because the sizes are
  // unsigned, and a text longer than its limit would otherwise wrap round to a huge room.
  size_t room = s.limit > s.text.size() - (end - start) ? s.limit - (s.text.size() - (end - start)) : 0;
  bool truncated = insert.size() > room;
  if (truncated) {
    insert.resize(room);
    if (insert.size() >= 1 && insert.back() == '\r') insert.pop_back();  // never half a line break
  }
  // Nothing to insert and nothing selected is no change, so the undo copy and the modified flag
  // stay as they are.
  if (insert.empty() && start == end) {
    if (truncated) notify(hwnd, EN_MAXTEXT);
    return false;
  }
  // Whether the new text fits is known only after it has been laid out, so the whole state is
  // copied first. Putting it back also restores the earlier undo copy and the rows.
  EditState before = s;
  saveUndo(s);
  s.text.replace(start, end - start, insert);
  s.anchor = s.caret = start + insert.size();
  relayout(hwnd, s);
  if (!fits(hwnd, s)) {
    s = before;
    notify(hwnd, EN_MAXTEXT);
    return false;
  }
  s.modified = true;
  if (truncated) notify(hwnd, EN_MAXTEXT);
  // The EN_MAXTEXT handler may have destroyed the window; s is not used after that notification.
  if (IsWindow(hwnd)) changed(hwnd);
  return true;
}

bool readOnly(HWND hwnd) { return windowStyle(hwnd) & ES_READONLY; }

void setSelection(HWND hwnd, size_t anchor, size_t caret) {
  EditState& s = State(hwnd);
  // Clamping lets EM_SETSEL pass 0xFFFF as the end to select through to the end of the text.
  s.anchor = std::min(anchor, s.text.size());
  s.caret = std::min(caret, s.text.size());
  // Never inside a line break.
  for (size_t* p : {&s.anchor, &s.caret})
    if (*p > 0 && *p < s.text.size() && s.text[*p - 1] == '\r' && s.text[*p] == '\n') --*p;
  refresh(hwnd);
}

std::string selectedText(const EditState& s) { return s.text.substr(selStart(s), selEnd(s) - selStart(s)); }

void copyToClipboard(HWND hwnd) {
  EditState& s = State(hwnd);
  // A password control never puts its text on the clipboard, and an empty selection leaves the
  // clipboard's present content alone.
  if (s.passwordChar || selStart(s) == selEnd(s)) return;
  std::string text = selectedText(s);
  if (!OpenClipboard(hwnd)) return;
  EmptyClipboard();
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<DWORD>(text.size() + 1));
  if (platform::LockedBlock<char> p(h); p) {
    std::copy(text.begin(), text.end(), p.get());
    p[text.size()] = '\0';
    // The block is unlocked before SetClipboardData, which hands it over to the clipboard; the
    // control must not use or free it afterwards.
    p.unlock();
    SetClipboardData(CF_TEXT, h);
  }
  CloseClipboard();
}

void paste(HWND hwnd) {
  if (readOnly(hwnd) || !OpenClipboard(hwnd)) return;
  std::string text;
  if (HGLOBAL h = GetClipboardData(CF_TEXT)) {
    platform::LockedBlock<const char> p(h);
    // GlobalSize bounds the search for the terminator, so a block without one is not read past its
    // end.
    if (p) text.assign(p.get(), strnlen(p.get(), GlobalSize(h)));
  }
  // Closed before the text goes in, because replaceSelection notifies the parent, whose code may
  // want to open the clipboard itself.
  CloseClipboard();
  replaceSelection(hwnd, text);
}

void undo(HWND hwnd) {
  EditState& s = State(hwnd);
  if (!s.canUndo) return;
  // Swapping and leaving canUndo set is what turns the next undo into a redo.
  std::swap(s.text, s.undoText);
  std::swap(s.anchor, s.undoAnchor);
  std::swap(s.caret, s.undoCaret);
  s.modified = true;
  relayout(hwnd, s);
  changed(hwnd);
}

// Steps over CR LF as one character, as nextChar does, so the caret does not stop between the two.
// In "ab\r\ncd" index 4 goes back to 2.
size_t prevChar(const EditState& s, size_t i) {
  if (i == 0) return 0;
  if (i >= 2 && s.text[i - 2] == '\r' && s.text[i - 1] == '\n') return i - 2;
  return i - 1;
}
size_t nextChar(const EditState& s, size_t i) {
  if (i >= s.text.size()) return s.text.size();
  if (s.text[i] == '\r' && i + 1 < s.text.size() && s.text[i + 1] == '\n') return i + 2;
  return i + 1;
}
bool wordChar(char c) { return c != ' ' && c != '\t' && c != '\r' && c != '\n'; }
// Skips blanks first and the word after them, so it stops at the start of a word: in "ab  cd"
// index 6 gives 4, and 4 gives 0. nextWord goes the other way round, from 0 to 4.
size_t prevWord(const EditState& s, size_t i) {
  while (i > 0 && !wordChar(s.text[i - 1])) --i;
  while (i > 0 && wordChar(s.text[i - 1])) --i;
  return i;
}
size_t nextWord(const EditState& s, size_t i) {
  while (i < s.text.size() && wordChar(s.text[i])) ++i;
  while (i < s.text.size() && !wordChar(s.text[i])) ++i;
  return i;
}

void deleteChar(HWND hwnd, bool forward) {
  EditState& s = State(hwnd);
  if (selStart(s) == selEnd(s)) {
    size_t other = forward ? nextChar(s, s.caret) : prevChar(s, s.caret);
    if (other == s.caret) return;
    // Selects the character to delete, so that replaceSelection removes it with the usual undo,
    // layout and notifications. At either end of the text nothing is selected and no message is
    // sent.
    s.anchor = other;
  }
  replaceSelection(hwnd, "");
}

// Arrow, Home, End, Page keys: the new caret position, or npos when the key is not a movement.
size_t Movement(HWND hwnd, EditState& s, WPARAM key, bool ctrl) {
  int line = lineOf(s, s.caret);
  const Line& l = s.lines[line];
  // Hit-tests the caret's present x on another row. No column is remembered, so passing through a
  // short row moves the caret left for the rows after it.
  auto lineMove = [&](int delta) {
    int target = std::clamp(line + delta, 0, static_cast<int>(s.lines.size()) - 1);
    POINT p = charPos(hwnd, s, s.caret);
    RECT fr = formatRect(hwnd, s);
    return charAt(hwnd, s, p.x, fr.top + (target - s.firstLine) * lineHeight(hwnd));
  };
  switch (key) {
    case VK_LEFT: return ctrl ? prevWord(s, s.caret) : prevChar(s, s.caret);
    case VK_RIGHT: return ctrl ? nextWord(s, s.caret) : nextChar(s, s.caret);
    // In a single-line control Up and Down act as Left and Right, while the Page keys are no
    // movement.
    case VK_UP: return multi(hwnd) ? lineMove(-1) : prevChar(s, s.caret);
    case VK_DOWN: return multi(hwnd) ? lineMove(1) : nextChar(s, s.caret);
    case VK_PRIOR: return multi(hwnd) ? lineMove(-visibleLines(hwnd, s)) : std::string::npos;
    case VK_NEXT: return multi(hwnd) ? lineMove(visibleLines(hwnd, s)) : std::string::npos;
    case VK_HOME: return ctrl ? 0 : l.start;
    case VK_END: return ctrl ? s.text.size() : l.start + l.length;
    default: return std::string::npos;
  }
}

void keyDown(HWND hwnd, WPARAM key) {
  EditState& s = State(hwnd);
  bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
  if (key == VK_DELETE) {
    if (readOnly(hwnd)) return;
    // Shift+Delete, Shift+Insert and Ctrl+Insert go through messages, so that a subclassed window
    // procedure sees them like any other cut, paste or copy.
    if (shift) SendMessage(hwnd, WM_CUT, 0, 0);
    else deleteChar(hwnd, true);
    return;
  }
  if (key == VK_INSERT) {
    if (shift) SendMessage(hwnd, WM_PASTE, 0, 0);
    else if (ctrl) SendMessage(hwnd, WM_COPY, 0, 0);
    return;
  }
  size_t to = Movement(hwnd, s, key, ctrl);
  if (to == std::string::npos) return;
  // Left or Right without Shift first drops the selection to its near edge: with 3 to 7 selected,
  // Left goes to 3 and Right to 7, wherever the caret was.
  if (!shift && selStart(s) != selEnd(s) && (key == VK_LEFT || key == VK_RIGHT) && !ctrl)
    to = key == VK_LEFT ? selStart(s) : selEnd(s);
  setSelection(hwnd, shift ? s.anchor : to, to);
}

void Char(HWND hwnd, WPARAM ch) {
  // Ctrl+C, Ctrl+V, Ctrl+X and Ctrl+Z arrive as these control characters. They come before the
  // read-only test, so that copying still works there without a beep.
  switch (ch) {
    case 0x03: SendMessage(hwnd, WM_COPY, 0, 0); return;
    case 0x16: SendMessage(hwnd, WM_PASTE, 0, 0); return;
    case 0x18: SendMessage(hwnd, WM_CUT, 0, 0); return;
    case 0x1A: SendMessage(hwnd, WM_UNDO, 0, 0); return;
    default: break;
  }
  if (readOnly(hwnd)) {
    MessageBeep(0);
    return;
  }
  if (ch == VK_BACK) {
    deleteChar(hwnd, false);
    return;
  }
  if (ch == '\r' || ch == '\n') {
    if (multi(hwnd)) replaceSelection(hwnd, "\r\n");
    return;
  }
  if (ch == '\t') {
    if (multi(hwnd)) replaceSelection(hwnd, "\t");
    return;
  }
  // Drops the remaining control characters, which would otherwise enter the text.
  if (ch < 0x20) return;
  replaceSelection(hwnd, std::string(1, static_cast<char>(ch)));
}

void paint(HWND hwnd, HDC hdc) {
  EditState& s = State(hwnd);
  RECT rc;
  GetClientRect(hwnd, &rc);
  HBRUSH brush = controlBrush(hwnd, hdc, CTLCOLOR_EDIT);
  FillRect(hdc, &rc, brush);
  HGDIOBJ old = selectFont(hwnd, hdc);
  RECT fr = formatRect(hwnd, s);
  IntersectClipRect(hdc, fr.left, fr.top, fr.right, fr.bottom);
  if (!IsWindowEnabled(hwnd)) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
  // Read after controlBrush and the disabled colour, so that each highlighted run can put back the
  // colours the parent chose.
  COLORREF text = GetTextColor(hdc), back = GetBkColor(hdc);
  bool showSel = s.focused || (windowStyle(hwnd) & ES_NOHIDESEL);
  size_t ss = selStart(s), se = selEnd(s);
  int h = lineHeight(hwnd);
  // One row more than fits whole, so that a row cut by the bottom edge is drawn too; the clip
  // region trims it.
  int last = std::min(static_cast<int>(s.lines.size()), s.firstLine + visibleLines(hwnd, s) + 1);
  for (int i = std::max(0, s.firstLine); i < last; ++i) {
    const Line& l = s.lines[i];
    std::string shown = Shown(s, l);
    int x = lineX(hwnd, hdc, s, i), y = fr.top + (i - s.firstLine) * h;
    // Clamps the selection to this row. With 3 to 12 selected, a row of 5 characters starting at
    // 10 gets a = 0 and b = 2; a row outside the selection gets a equal to b and no highlight.
    size_t a = std::clamp(ss, l.start, l.start + l.length) - l.start;
    size_t b = std::clamp(se, l.start, l.start + l.length) - l.start;
    if (!showSel) a = b = 0;
    SetBkMode(hdc, TRANSPARENT);
    TextOut(hdc, x, y, shown.c_str(), static_cast<int>(shown.size()));
    if (b > a) {
      SetBkMode(hdc, OPAQUE);
      SetBkColor(hdc, GetSysColor(COLOR_HIGHLIGHT));
      SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
      TextOut(hdc, x + textWidth(hdc, shown, 0, a), y, shown.c_str() + a, static_cast<int>(b - a));
      SetTextColor(hdc, text);
      SetBkColor(hdc, back);
    }
  }
  SelectObject(hdc, old);
}

// Moves the view but not the caret, which may end up outside it. EN_VSCROLL is sent only when the
// first row really changes.
void scroll(HWND hwnd, WPARAM code, int thumb) {
  EditState& s = State(hwnd);
  int visible = visibleLines(hwnd, s), count = static_cast<int>(s.lines.size());
  int first = s.firstLine;
  switch (code) {
    case SB_LINEUP: first--; break;
    case SB_LINEDOWN: first++; break;
    case SB_PAGEUP: first -= visible; break;
    case SB_PAGEDOWN: first += visible; break;
    case SB_TOP: first = 0; break;
    case SB_BOTTOM: first = count - 1; break;
    case SB_THUMBPOSITION: case SB_THUMBTRACK: first = thumb; break;
    default: return;
  }
  first = std::clamp(first, 0, std::max(0, count - 1));
  if (first == s.firstLine) return;
  s.firstLine = first;
  updateScrollBars(hwnd, s);
  InvalidateRect(hwnd, nullptr, TRUE);
  placeCaret(hwnd, s);
  notify(hwnd, EN_VSCROLL);
}

// WM_HSCROLL from the control's own horizontal scroll bar: by a character, half the width, or to a
// pixel position.
void scrollSideways(HWND hwnd, WPARAM code, int thumb) {
  EditState& s = State(hwnd);
  RECT fr = formatRect(hwnd, s);
  int width = std::max(1, fr.right - fr.left);
  // The low word of the dialog base units is the average character width of the system font, not
  // of the control's own font.
  int step = std::max(1, static_cast<int>(LOWORD(GetDialogBaseUnits())));
  int x = s.xOffset;
  switch (code) {
    case SB_LINELEFT: x -= step; break;
    case SB_LINERIGHT: x += step; break;
    case SB_PAGELEFT: x -= width / 2; break;
    case SB_PAGERIGHT: x += width / 2; break;
    case SB_LEFT: x = 0; break;
    case SB_THUMBPOSITION: case SB_THUMBTRACK: x = thumb; break;
    default: return;
  }
  x = std::max(0, x);
  if (x == s.xOffset) return;
  s.xOffset = x;
  if (windowStyle(hwnd) & WS_HSCROLL) SetScrollPos(hwnd, SB_HORZ, x, TRUE);
  InvalidateRect(hwnd, nullptr, TRUE);
  placeCaret(hwnd, s);
  notify(hwnd, EN_HSCROLL);
}

// For -1 it counts the unselected characters on the rows the selection touches: with 2 to 4
// selected in "abcdef", 2 before and 2 after give 4.
int lineLengthAt(const EditState& s, WPARAM wParam) {
  if (static_cast<int16_t>(wParam) >= 0) return static_cast<int>(s.lines[lineOf(s, std::min<size_t>(wParam, s.text.size()))].length);
  size_t ss = selStart(s), se = selEnd(s);
  const Line& first = s.lines[lineOf(s, ss)];
  const Line& last = s.lines[lineOf(s, se)];
  if (ss == se) return static_cast<int>(first.length);
  return static_cast<int>((ss - first.start) + (last.start + last.length - se));
}

LRESULT editProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT fontResult;
  if (handleFontMessage(hwnd, message, wParam, lParam, &fontResult)) {
    if (message == WM_SETFONT) {
      // The new font is already stored, and it changes the line height, the wrapping and the
      // caret's size, so all three are worked out again before the repaint.
      fitHorizontalBar(hwnd, State(hwnd));
      relayout(hwnd, State(hwnd));
      if (State(hwnd).focused) {
        CreateCaret(hwnd, 0, 1, lineHeight(hwnd));
        ShowCaret(hwnd);
      }
      refresh(hwnd);
    }
    return fontResult;
  }
  switch (message) {
    case WM_CREATE: {
      EditState& s = State(hwnd);
      s = EditState{};
      // Taken before fitHorizontalBar, which can clear the style bit that records the request.
      s.scrollBars = windowStyle(hwnd) & (WS_VSCROLL | WS_HSCROLL);
      const CREATESTRUCT* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
      if ((windowStyle(hwnd) & ES_PASSWORD) && !multi(hwnd)) s.passwordChar = '*';
      if (cs->lpszName) s.text = cs->lpszName;
      if (!multi(hwnd)) {
        size_t brk = s.text.find_first_of("\r\n");
        if (brk != std::string::npos) s.text.resize(brk);
      }
      fitHorizontalBar(hwnd, s);
      // Lays out directly and does not call changed(), so the parent gets no EN_UPDATE or
      // EN_CHANGE for the initial text.
      relayout(hwnd, s);
      updateScrollBars(hwnd, s);
      return 0;
    }
    case WM_NCDESTROY:
      user::dropState(hwnd);
      break;
    case WM_SIZE:
      fitHorizontalBar(hwnd, State(hwnd));
      relayout(hwnd, State(hwnd));
      refresh(hwnd);
      return 0;
    case WM_GETDLGCODE: {
      LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
      const MSG* m = reinterpret_cast<const MSG*>(lParam);
      // Return, and the character it gives, belong to a multi-line edit that wants them.
      bool returnKey = m && ((m->message == WM_KEYDOWN && m->wParam == VK_RETURN) || (m->message == WM_CHAR && m->wParam == '\r'));
      if (returnKey && multi(hwnd) && (windowStyle(hwnd) & ES_WANTRETURN)) code |= DLGC_WANTALLKEYS;
      return code;
    }
    case WM_SETTEXT: {
      EditState& s = State(hwnd);
      s.text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
      if (!multi(hwnd)) {
        size_t brk = s.text.find_first_of("\r\n");
        if (brk != std::string::npos) s.text.resize(brk);
      }
      if (s.text.size() > s.limit) s.text.resize(s.limit);
      s.anchor = s.caret = 0;
      s.firstLine = s.xOffset = 0;
      s.modified = false;
      // The older text must not come back over one set by the program, so there is nothing to undo
      // after WM_SETTEXT.
      s.canUndo = false;
      relayout(hwnd, s);
      changed(hwnd);
      return TRUE;
    }
    case WM_GETTEXT: {
      const EditState& s = State(hwnd);
      if (!lParam || wParam == 0) return 0;
      // One place is kept for the terminator: 10 characters into a buffer of 5 copy 4 and answer
      // 4.
      size_t n = std::min(s.text.size(), static_cast<size_t>(wParam) - 1);
      char* out = reinterpret_cast<char*>(lParam);
      std::copy_n(s.text.data(), n, out);
      out[n] = '\0';
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(State(hwnd).text.size());
    case WM_PAINT:
      return paintWith(hwnd, paint);
    case WM_ERASEBKGND:
      // Claims the background as erased, because paint() fills the whole client area itself.
      return 1;
    case WM_SETFOCUS: {
      EditState& s = State(hwnd);
      // Set before placeCaret, which does nothing without the focus.
      s.focused = true;
      CreateCaret(hwnd, 0, 1, lineHeight(hwnd));
      placeCaret(hwnd, s);
      ShowCaret(hwnd);
      InvalidateRect(hwnd, nullptr, TRUE);
      notify(hwnd, EN_SETFOCUS);
      return 0;
    }
    case WM_KILLFOCUS: {
      State(hwnd).focused = false;
      DestroyCaret();
      InvalidateRect(hwnd, nullptr, TRUE);
      notify(hwnd, EN_KILLFOCUS);
      return 0;
    }
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_LBUTTONDOWN: {
      if (GetFocus() != hwnd) SetFocus(hwnd);
      // SetFocus sends EN_SETFOCUS to the parent, which may destroy the control before the click
      // is handled.
      if (!IsWindow(hwnd)) return 0;
      EditState& s = State(hwnd);
      size_t at = charAt(hwnd, s, static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam)));
      setSelection(hwnd, (wParam & MK_SHIFT) ? s.anchor : at, at);
      s.tracking = true;
      // The capture keeps mouse moves coming when the pointer leaves the control, so that a drag
      // can go on selecting beyond its edges.
      SetCapture(hwnd);
      return 0;
    }
    case WM_MOUSEMOVE: {
      EditState& s = State(hwnd);
      if (!s.tracking) return 0;
      size_t at = charAt(hwnd, s, static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam)));
      if (at != s.caret) setSelection(hwnd, s.anchor, at);
      return 0;
    }
    case WM_LBUTTONUP:
    case WM_CANCELMODE:
      if (State(hwnd).tracking) {
        State(hwnd).tracking = false;
        if (GetCapture() == hwnd) ReleaseCapture();
      }
      return 0;
    case WM_LBUTTONDBLCLK: {
      EditState& s = State(hwnd);
      size_t at = charAt(hwnd, s, static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam)));
      size_t from = at, to = at;
      while (from > 0 && wordChar(s.text[from - 1])) --from;
      while (to < s.text.size() && wordChar(s.text[to])) ++to;
      setSelection(hwnd, from, to);
      return 0;
    }
    case WM_KEYDOWN:
      keyDown(hwnd, wParam);
      return 0;
    case WM_CHAR:
      Char(hwnd, wParam);
      return 0;
    case WM_SYSKEYDOWN:
      if (wParam == VK_BACK) {  // Alt+Backspace undoes
        undo(hwnd);
        return 0;
      }
      break;
    case WM_VSCROLL:
      scroll(hwnd, wParam, static_cast<int16_t>(LOWORD(lParam)));
      return 0;
    case WM_HSCROLL:
      scrollSideways(hwnd, wParam, static_cast<int16_t>(LOWORD(lParam)));
      return 0;
    case WM_CUT:
      if (readOnly(hwnd) || State(hwnd).passwordChar) return 0;
      copyToClipboard(hwnd);
      replaceSelection(hwnd, "");
      return 0;
    case WM_COPY:
      copyToClipboard(hwnd);
      return 0;
    case WM_PASTE:
      paste(hwnd);
      return 0;
    case WM_CLEAR:
      if (!readOnly(hwnd)) replaceSelection(hwnd, "");
      return 0;
    case WM_UNDO:
    case EM_UNDO:
      undo(hwnd);
      return TRUE;
    case EM_CANUNDO:
      return State(hwnd).canUndo;
    case EM_EMPTYUNDOBUFFER:
      State(hwnd).canUndo = false;
      return 0;
    case EM_GETSEL: {
      const EditState& s = State(hwnd);
      return MAKELRESULT(selStart(s), selEnd(s));
    }
    case EM_SETSEL: {
      const EditState& s = State(hwnd);
      WORD start = LOWORD(lParam), end = HIWORD(lParam);
      // 0xFFFF cannot be a position within the largest limit, 0xFFFE, which leaves it free as a
      // marker.
      if (start == 0xFFFF) setSelection(hwnd, s.caret, s.caret);  // removes the selection
      else setSelection(hwnd, start, end);
      return TRUE;
    }
    case EM_REPLACESEL:
      replaceSelection(hwnd, lParam ? reinterpret_cast<LPCSTR>(lParam) : "");
      return 0;
    case EM_GETMODIFY:
      return State(hwnd).modified;
    case EM_SETMODIFY:
      State(hwnd).modified = wParam != 0;
      return 0;
    case EM_LIMITTEXT: {
      EditState& s = State(hwnd);
      s.limit = wParam == 0 ? kMaxLimit : std::min<size_t>(wParam, kMaxLimit);
      return 0;
    }
    case EM_SETREADONLY: {
      DWORD style = windowStyle(hwnd);
      // The style bit is the only record of this state; readOnly() reads it back on each use.
      SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>(wParam ? style | ES_READONLY : style & ~ES_READONLY));
      return TRUE;
    }
    case EM_GETLINECOUNT:
      return static_cast<LRESULT>(State(hwnd).lines.size());
    case EM_LINEINDEX: {
      const EditState& s = State(hwnd);
      int line = static_cast<int16_t>(wParam);
      if (line < 0) line = lineOf(s, s.caret);
      if (line >= static_cast<int>(s.lines.size())) return -1;
      return static_cast<LRESULT>(s.lines[line].start);
    }
    case EM_LINELENGTH:
      return lineLengthAt(State(hwnd), wParam);
    case EM_LINEFROMCHAR: {
      const EditState& s = State(hwnd);
      int16_t index = static_cast<int16_t>(wParam);
      return lineOf(s, index < 0 ? selStart(s) : std::min<size_t>(static_cast<WORD>(index), s.text.size()));
    }
    case EM_GETLINE: {
      const EditState& s = State(hwnd);
      char* out = reinterpret_cast<char*>(lParam);
      if (!out) return 0;
      // The caller passes the buffer's size in its first two bytes, low byte first: 0x50, 0x01
      // means 336. It must be read before the copy overwrites it, and no terminator is added.
      size_t room = static_cast<BYTE>(out[0]) | (static_cast<BYTE>(out[1]) << 8);
      size_t line = multi(hwnd) ? wParam : 0;
      if (line >= s.lines.size()) return 0;
      size_t n = std::min(room, s.lines[line].length);
      std::copy_n(s.text.data() + s.lines[line].start, n, out);
      return static_cast<LRESULT>(n);
    }
    case EM_GETRECT: {
      if (lParam) *reinterpret_cast<RECT*>(lParam) = formatRect(hwnd, State(hwnd));
      return 0;
    }
    case EM_SETRECT:
    case EM_SETRECTNP: {
      EditState& s = State(hwnd);
      if (!lParam) return 0;
      s.format = *reinterpret_cast<const RECT*>(lParam);
      s.customRect = true;
      relayout(hwnd, s);
      // EM_SETRECTNP differs only here: the rows are laid out again, but nothing is repainted.
      if (message == EM_SETRECT) refresh(hwnd);
      return 0;
    }
    case EM_LINESCROLL: {
      EditState& s = State(hwnd);
      if (!multi(hwnd)) return FALSE;
      int lines = static_cast<int16_t>(LOWORD(lParam));
      // Reuses the thumb case to go to an absolute row, which brings its clamping, scroll-bar
      // update and notification along.
      scroll(hwnd, SB_THUMBPOSITION, s.firstLine + lines);
      return TRUE;
    }
    case EM_GETFIRSTVISIBLELINE:
      return State(hwnd).firstLine;
    case EM_SETPASSWORDCHAR:
      if (!multi(hwnd)) {
        State(hwnd).passwordChar = static_cast<char>(wParam);
        refresh(hwnd);
      }
      return 0;
    case EM_GETPASSWORDCHAR:
      return static_cast<BYTE>(State(hwnd).passwordChar);
    default:
      break;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

void registerEdit() { registerControlClass("EDIT", editProc, IDC_IBEAM); }

}  // namespace controls
