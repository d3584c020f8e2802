// "PltTree": the tree window. It shows an indented text (a file, or the sample when it is made)
// or records in one of three styles, selects a node on a mouse press, scrolls with its bars and
// keys, and tells its parent of presses and double clicks. Requests come as private messages,
// which the exported PLTREE* entries send (tree_api.cpp).
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

#include "tree_window.h"

#include "kernel/locked_block.h"






namespace {

using namespace plcustom;
using namespace plcustom::tree;

// Keeps one TreeWindow for each tree window and carries out the messages sent to it. A load turns
// its source into nodes, and finishLoad then resets the selection, lays the nodes out and
// repaints. The arrays nodes, rects and textWidths run in parallel and must change length
// together. A box layout can be refused, and each caller of layOutBoxes or relayout has to deal
// with that: a load drops the tree, an expansion is undone, and a size or font message destroys
// the window. After such a destruction the TreeWindow is gone.
constexpr UINT kSampleString = 10000;
constexpr int kSampleSize = 150;
constexpr size_t kLastFileLength = 79;
constexpr size_t kIndentedTextLength = 127;
constexpr LONG kLargestFile = 16 * 1024 * 1024;

// The map owns the states. Holding them by pointer keeps a TreeWindow at the same address while
// other windows come and go.
std::map<HWND, std::unique_ptr<TreeWindow>>& trees() {
  static std::map<HWND, std::unique_ptr<TreeWindow>> all;
  return all;
}

HFONT fontOf(HWND window) { return static_cast<HFONT>(GetWindowWord(window, kWordFont)); }

// A DC of the window with its font selected, released when it goes.
class FontDc {
 public:
  explicit FontDc(HWND window) : window_(window), dc_(GetDC(window)) {
    HFONT font = fontOf(window);
    // With no font set the DC keeps its default one, and the 0 kept here tells the destructor that
    // there is nothing to put back.
    old_ = font != 0 ? SelectObject(dc_, font) : 0;
  }
  ~FontDc() {
    if (old_ != 0) SelectObject(dc_, old_);
    ReleaseDC(window_, dc_);
  }
  FontDc(const FontDc&) = delete;
  FontDc& operator=(const FontDc&) = delete;
  HDC dc() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
  HGDIOBJ old_;
};

// `creation` is true only from create(). The scroll cell, the half width and the leading are taken
// then and stay, so a later font changes the character size but not the scroll unit of the box
// styles.
void measureFont(HWND window, TreeWindow* t, bool creation) {
  FontDc dc(window);
  TEXTMETRIC tm{};
  GetTextMetrics(dc.dc(), &tm);
  // The lower bound of 1 keeps an empty text metric from giving a zero size, which later steps
  // divide by.
  t->m.charWidth = std::max<int>(1, tm.tmAveCharWidth);
  t->m.charHeight = std::max<int>(1, tm.tmHeight);
  if (!creation) return;
  t->m.cellWidth = t->m.charWidth;
  t->m.cellHeight = t->m.charHeight;
  t->m.halfWidth = tm.tmAveCharWidth / 2;
  t->m.leading = tm.tmInternalLeading;
}

// The text widths of the nodes `wanted` marks, measured once per font.
void measureTexts(HWND window, TreeWindow* t, const std::vector<bool>& wanted) {
  // A width of -1 means not measured yet. Growing the array adds such entries and keeps the known
  // widths; a new font or text sets entries back to -1.
  t->textWidths.resize(t->nodes.size(), -1);
  FontDc dc(window);
  for (size_t i = 0; i < t->nodes.size(); ++i) {
    if (!wanted[i] || t->textWidths[i] >= 0) continue;
    const char* text = nodeText(*t, static_cast<int>(i));
    SIZE size{0, 0};
    GetTextExtentPoint(dc.dc(), text, static_cast<int>(std::strlen(text)), &size);
    t->textWidths[i] = size.cx;
  }
}

// The nodes the box layout places: those reached from node 1 by child and sibling links.
std::vector<bool> placedNodes(const std::vector<Node>& nodes) {
  std::vector<bool> placed(nodes.size(), false);
  std::vector<int> stack;
  if (!nodes.empty()) stack.push_back(0);
  while (!stack.empty()) {
    const int n = stack.back();
    stack.pop_back();
    // The mark is checked when a node is taken off the stack, so a node reached by two links is
    // handled once, and links that form a loop still come to an end.
    if (placed[n]) continue;
    placed[n] = true;
    // Links count from 1, and 0 or a number past the end leads nowhere. The explicit stack keeps a
    // deep tree from using up the call stack.
    for (int16_t link : {nodes[n].sibling, nodes[n].child})
      if (link >= 1 && static_cast<size_t>(link) <= nodes.size()) stack.push_back(link - 1);
  }
  return placed;
}

void setScrollBars(HWND window, TreeWindow* t) {
  // The ranges are set without redrawing; the position calls below redraw each bar once, when
  // range and position fit together.
  SetScrollRange(window, SB_VERT, 0, t->verticalRange, FALSE);
  SetScrollRange(window, SB_HORZ, 0, t->horizontalRange, FALSE);
  SetScrollPos(window, SB_VERT, t->verticalPosition, TRUE);
  SetScrollPos(window, SB_HORZ, t->horizontalPosition, TRUE);
}

// kAfterLoad starts with the scroll offsets cleared, kKeepView leaves them so that the view stays
// where it was.
enum class Placement { kAfterLoad, kKeepView };

// The box styles' layout; false when the tree is refused (it would leave the 16-bit coordinates).
bool layOutBoxes(HWND window, TreeWindow* t, Placement placement) {
  if (t->nodes.empty()) {
    t->rects.clear();
    return true;
  }
  const std::vector<bool> placed = placedNodes(t->nodes);
  // Widths have to be known before boxExtent is called. Nodes that are not placed are neither
  // measured nor given an extent.
  measureTexts(window, t, placed);
  const bool bitmaps = t->iconKind == kIconBitmaps;
  std::vector<Extent> extents(t->nodes.size());
  for (size_t i = 0; i < t->nodes.size(); ++i)
    if (placed[i]) extents[i] = boxExtent(t->style, t->textWidths[i], bitmaps, t->m);
  const std::vector<Extent> offsets = layoutBoxes(t->nodes, extents);
  // Returns before the view, the rectangles and the scroll figures are touched, so a refused
  // layout leaves the previous ones standing.
  if (offsets.empty()) return false;
  const ScrollFigures f =
      placement == Placement::kAfterLoad
          ? TREEPLACEAFTERLOAD(t->style, t->nodes, offsets, extents, bitmaps, t->m, &t->view, &t->rects)
          : placeKeepingView(t->style, t->nodes, offsets, extents, bitmaps, t->m, &t->view, &t->rects);
  t->verticalRange = f.verticalRange;
  t->horizontalRange = f.horizontalRange;
  t->verticalPosition = f.verticalPosition;
  t->horizontalPosition = f.horizontalPosition;
  setScrollBars(window, t);
  return true;
}

void layOutList(HWND window, TreeWindow* t) {
  std::vector<bool> shown(t->nodes.size(), false);
  // Marks the nodes the walk reaches, so that hidden ones are not measured until they are first
  // shown.
  walkShown(t->nodes, [&](int n, Step) { shown[n] = true; });
  measureTexts(window, t, shown);
  ListRows rows = LISTLAYOUT(t->nodes, t->textWidths, t->m);
  t->rects = std::move(rows.rects);
  t->verticalRange = rows.verticalRange;
  t->horizontalRange = rows.horizontalRange;
  // A collapse can make the range shorter than the present position, so the position is pulled
  // back: 30 with a new range of 12 becomes 12.
  t->verticalPosition = std::min(t->verticalPosition, t->verticalRange);
  t->horizontalPosition = std::min(t->horizontalPosition, t->horizontalRange);
  setScrollBars(window, t);
}

// The relayout after a size or font change, keeping the view.
bool relayout(HWND window, TreeWindow* t) {
  if (!boxStyle(*t)) {
    layOutList(window, t);
    return true;
  }
  // The anchors depend on the client size, so they are set before the layout that uses them. The
  // list needs none and cannot be refused.
  setAnchors(t->style, t->m, &t->view);
  return layOutBoxes(window, t, Placement::kKeepView);
}

void repaintNow(HWND window) {
  // Marking the whole client area makes UpdateWindow send WM_PAINT at once, so the new tree is on
  // screen when this returns.
  InvalidateRect(window, nullptr, TRUE);
  UpdateWindow(window);
}

// A layout that failed during a size or font change: the window tells so and goes away. The
// caller must not touch the window's state afterwards.
void failFatally(HWND window, LPCSTR caption) {
  MessageBox(parentOrOwner(window), "Fatal error generated !", caption, MB_OK | MB_ICONSTOP);
  DestroyWindow(window);
}

// Shows the hourglass for as long as the object lives, so every way out of a load, including a
// failure, brings the old cursor back.
class WaitCursor {
 public:
  WaitCursor() : previous_(SetCursor(LoadCursor(0, IDC_WAIT))) {}
  ~WaitCursor() { SetCursor(previous_); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  HCURSOR previous_;
};

bool readFile(LPCSTR name, std::string* text) { return readWholeFile(name, kLargestFile, text); }

// The steps every load ends with: fresh rectangles and selection, the layout, the repaint. A tree
// the box layout refuses is dropped (nothing shown) and the load fails with -1.
LRESULT finishLoad(HWND window, TreeWindow* t, bool redraw) {
  t->textWidths.assign(t->nodes.size(), -1);
  t->rects.assign(t->nodes.size(), NodeRect{});
  t->currentSelection = 0;
  t->selectedNode = 0;
  t->pressed = 0;
  LRESULT result = 1;
  if (!boxStyle(*t)) {
    // The list starts at the top by having its positions cleared here; for the box styles the
    // positions come back from the placement.
    t->verticalPosition = 0;
    t->horizontalPosition = 0;
    layOutList(window, t);
  } else if (!layOutBoxes(window, t, Placement::kAfterLoad)) {
    // All four are cleared together, which keeps the parallel arrays the same length for the paint
    // that follows.
    t->nodes.clear();
    t->texts.clear();
    t->textWidths.clear();
    t->rects.clear();
    result = -1;
  }
  // Set even after a refusal. Until the first load ends, this flag is what makes paintTree show
  // only the background when the style asks for an empty tree.
  t->emptyTree = false;
  if (redraw) repaintNow(window);
  return result;
}

// Each node's key is an offset into t->texts, where the build step collects the texts.
void buildFromIndentedText(TreeWindow* t, const std::string& text) {
  t->nodes = TREEBUILDNODES(normalizeText(text), t->expandAll, false, &t->texts);
}

void buildFromRecords(TreeWindow* t) {
  size_t lines = 0;
  // Records take a detour through indented text so that one builder serves both sources. Here a
  // node's key is the position of its record, and nodeText reads the text from the record, so
  // t->texts is not needed.
  const std::string text = recordsToIndent(t->records.data(), t->records.size() / kRecordSize, &lines);
  std::string unused;
  t->nodes = TREEBUILDNODES(text, t->expandAll, true, &unused);
  t->texts.clear();
}

LRESULT setNormalFile(HWND window, TreeWindow* t, bool redraw, LPCSTR name) {
  if (name == nullptr || name[0] == '\0') return 0;
  // Type icons need records, so once bitmaps or brushes are set an indented text is turned down.
  if (t->iconKind == kIconBitmaps || t->iconKind == kIconBrushes) return 0;
  const std::string wanted = std::string(name).substr(0, kLastFileLength);
  // Naming the file already shown counts as success and does not read it again, which also keeps
  // the selection and the expanded nodes.
  if (t->sourceKind == kIndentedText && wanted == t->lastFile) return 1;
  WaitCursor wait;
  std::string text;
  // The name is kept only once its file has loaded, so a failed load can be tried again.
  if (!readFile(name, &text)) return -1;
  // From here on the old tree is given up. Everything that can fail while reading lies above, so a
  // missing file leaves the shown tree as it is.
  t->sourceKind = kIndentedText;
  t->lastFile = wanted;
  t->records.clear();
  buildFromIndentedText(t, text);
  return finishLoad(window, t, redraw);
}

LRESULT setDataFile(HWND window, TreeWindow* t, bool redraw, LPCSTR name) {
  if (name == nullptr || name[0] == '\0') return 0;
  const std::string wanted = std::string(name).substr(0, kLastFileLength);
  if (t->sourceKind == kRecords && wanted == t->lastFile) return 1;
  WaitCursor wait;
  std::string text;
  if (!readFile(name, &text)) return -1;
  t->sourceKind = kRecords;
  t->lastFile = wanted;
  const std::string normal = normalizeText(text);
  // The records themselves are kept, not only the nodes, because texts, types and data are read
  // from and written to them later.
  t->records = parseRecordLines(normal.data(), normal.size());
  buildFromRecords(t);
  return finishLoad(window, t, redraw);
}

// Copies the caller's records field by field (texts cut to their widths); the block stays the caller's.
LRESULT setDataHandle(HWND window, TreeWindow* t, HGLOBAL block, bool redraw) {
  if (block == 0) return 0;
  platform::LockedBlock<const BYTE> locked(block);
  const BYTE* p = locked.get();
  if (p == nullptr) return -1;
  // Only whole records count; bytes left over at the end are ignored, and the number is capped at
  // kMostNodes.
  const size_t count = std::min<size_t>(GlobalSize(block) / kRecordSize, kMostNodes);
  t->sourceKind = kRecords;
  // No file is shown any more, so a later request for the same name must load it again.
  t->lastFile.clear();
  t->records.assign(p, p + count * kRecordSize);
  // The block is not needed after the copy, so it is unlocked before the longer work of building
  // and painting.
  locked.unlock();
  for (size_t i = 0; i < count; ++i) {
    BYTE* r = t->records.data() + i * kRecordSize;
    // The last byte of each text field is forced to zero, as the caller's fields may be filled to
    // the brim and are later read as C strings.
    r[kText + kTextWidth - 1] = 0;
    r[kData + kDataWidth - 1] = 0;
    r[kExtra + kExtraWidth - 1] = 0;
  }
  WaitCursor wait;
  buildFromRecords(t);
  return finishLoad(window, t, redraw);
}

// An item within 1..node count that a node shows: that node's index, else -1.
int shownItem(const TreeWindow& t, WPARAM item) {
  if (item < 1 || item > t.nodes.size()) return -1;
  return nodeOfItem(t, static_cast<int>(item));
}

LRESULT setCurrentSelection(HWND window, TreeWindow* t, WPARAM item, bool redraw) {
  const int n = shownItem(*t, item);
  if (n < 0) return 0;
  const int parent = t->nodes[n].parent;
  // A node under a collapsed parent is not on screen and cannot be selected. Looking at the direct
  // parent is enough after a collapse, because toggleNode collapses the expanded nodes further
  // down as well.
  if (n != 0 && parent >= 1 && static_cast<size_t>(parent) <= t->nodes.size() && t->nodes[parent - 1].expanded == 0) return 0;
  if (t->currentSelection != 0 && t->selectedNode >= 1 && static_cast<size_t>(t->selectedNode) <= t->nodes.size())
    t->nodes[t->selectedNode - 1].state = kNormal;
  // The selection is held in three places that must agree: the item number callers see, the state
  // that is drawn, and the node number counted from 1.
  t->currentSelection = static_cast<int>(item);
  t->nodes[n].state = kSelected;
  t->selectedNode = n + 1;
  if (redraw) repaintNow(window);
  return static_cast<LRESULT>(item);
}

void clearRecord(BYTE* record) { std::memset(record, 0, kRecordSize); }

LRESULT currentInfo(const TreeWindow& t, BYTE* record) {
  // Without a record to fill, this only reports the selected item.
  if (record == nullptr) return t.currentSelection;
  // In the list a press beside the rows clears currentSelection but keeps the highlight, so the
  // highlighted row is used to fill the record. The return value is still 0 then.
  int n = t.currentSelection != 0 ? nodeOfItem(t, t.currentSelection) : -1;
  if (n < 0 && !boxStyle(t) && t.selectedNode >= 1 && static_cast<size_t>(t.selectedNode) <= t.nodes.size())
    n = t.selectedNode - 1;
  // Clearing first means that a caller gets an all-zero record when nothing is selected, and that
  // the text copied below always ends in a zero.
  clearRecord(record);
  if (n < 0) return t.currentSelection;
  const Node& node = t.nodes[n];
  if (t.sourceKind == kRecords) {
    const size_t position = static_cast<size_t>(node.key);
    if ((position + 1) * kRecordSize <= t.records.size())
      std::memcpy(record, t.records.data() + position * kRecordSize, kRecordSize);
  } else {
    // An indented text has no records, so the numbers of the parent and the first child are put
    // into these two fields instead.
    ctl::putDword(record, kParent, static_cast<DWORD>(node.parent));
    ctl::putDword(record, kId, static_cast<DWORD>(node.child));
    std::strncpy(reinterpret_cast<char*>(record + kText), nodeText(t, n), kTextWidth - 1);
  }
  return t.currentSelection;
}

BYTE* recordOf(TreeWindow* t, int index) {
  const size_t position = static_cast<size_t>(t->nodes[index].key);
  // The whole record must lie inside the array: position 2 needs at least three records. Otherwise
  // the result is null, which the callers turn into a 0 answer.
  return (position + 1) * kRecordSize <= t->records.size() ? t->records.data() + position * kRecordSize : nullptr;
}

void copyText(char* to, const char* from, size_t width) {
  // Zeroing the field removes what is left of a longer old text, and copying at most width - 1
  // bytes keeps the last one as the terminator.
  std::memset(to, 0, width);
  std::strncpy(to, from, width - 1);
}

LRESULT getText(const TreeWindow& t, WPARAM item, char* buffer) {
  const int n = shownItem(t, item);
  if (n < 0 || buffer == nullptr) return 0;
  std::strcpy(buffer, nodeText(t, n));
  return static_cast<LRESULT>(item);
}

LRESULT getData(TreeWindow* t, WPARAM item, char* buffer) {
  // Only records have a data field, so for an indented text this takes the same path as an unknown
  // item.
  const int n = t->sourceKind == kRecords ? shownItem(*t, item) : -1;
  const BYTE* r = n >= 0 ? recordOf(t, n) : nullptr;
  if (buffer == nullptr) return 0;
  // The buffer is set to an empty string on failure, so the caller does not read old contents as
  // data.
  if (r == nullptr) {
    buffer[0] = '\0';
    return 0;
  }
  std::strncpy(buffer, reinterpret_cast<const char*>(r + kData), kDataWidth - 1);
  buffer[kDataWidth - 1] = '\0';
  return static_cast<LRESULT>(item);
}

LRESULT setText(HWND window, TreeWindow* t, WPARAM item, const char* text) {
  const int n = shownItem(*t, item);
  if (n < 0 || text == nullptr) return 0;
  if (t->sourceKind == kRecords) {
    BYTE* r = recordOf(t, n);
    if (r == nullptr) return 0;
    copyText(reinterpret_cast<char*>(r + kText), text, kTextWidth);
  } else {
    // The node's text moves to the end of the node texts, so a longer text has room.
    t->nodes[n].key = static_cast<int32_t>(t->texts.size());
    t->texts += std::string(text).substr(0, kIndentedTextLength);
    t->texts += '\0';
  }
  // The width is measured again at the next layout. Until then the node is redrawn in the box it
  // already has.
  if (static_cast<size_t>(n) < t->textWidths.size()) t->textWidths[n] = -1;
  redrawNode(window, t, n);
  return static_cast<LRESULT>(item);
}

LRESULT setData(HWND window, TreeWindow* t, WPARAM item, const char* text) {
  const int n = t->sourceKind == kRecords ? shownItem(*t, item) : -1;
  BYTE* r = n >= 0 && text != nullptr ? recordOf(t, n) : nullptr;
  if (r == nullptr) return 0;
  copyText(reinterpret_cast<char*>(r + kData), text, kDataWidth);
  redrawNode(window, t, n);
  return static_cast<LRESULT>(item);
}

LRESULT setType(HWND window, TreeWindow* t, WPARAM item, int16_t type) {
  const int n = t->sourceKind == kRecords ? shownItem(*t, item) : -1;
  BYTE* r = n >= 0 ? recordOf(t, n) : nullptr;
  if (r == nullptr) return 0;
  ctl::putWord(r, kType, static_cast<WORD>(type));
  // The type decides the bitmap or brush, so the node is redrawn at once.
  redrawNode(window, t, n);
  return type;
}

LRESULT expandNode(HWND window, TreeWindow* t, WPARAM item) {
  const int n = shownItem(*t, item);
  if (n < 0) return 0;
  WaitCursor wait;
  // A node that cannot be toggled, such as one without children, is no error: the item is returned
  // and nothing is repainted.
  if (!toggleNode(&t->nodes, n)) return static_cast<LRESULT>(item);
  if (!boxStyle(*t)) {
    layOutList(window, t);
    const int rowHeight = std::max(1, t->m.charHeight + 2 * t->m.leading);
    // Only the toggled row and those below it change, so the repaint starts there. With box.top at
    // 110, rows of 22 and position 2 the strip begins at 66; a row above the view gives a negative
    // value, which is raised to 0.
    const int top = t->rects[n].box.top - t->verticalPosition * rowHeight;
    RECT below{0, static_cast<int16_t>(std::clamp(top, 0, 32767)), static_cast<int16_t>(t->m.clientWidth),
               static_cast<int16_t>(t->m.clientHeight)};
    InvalidateRect(window, &below, TRUE);
    UpdateWindow(window);
    return static_cast<LRESULT>(item);
  }
  if (!layOutBoxes(window, t, Placement::kKeepView)) {
    // Too wide to place: the node goes back as it was, and so does the layout.
    toggleNode(&t->nodes, n);
    layOutBoxes(window, t, Placement::kKeepView);
    return -1;
  }
  repaintNow(window);
  return static_cast<LRESULT>(item);
}

LRESULT setFont(HWND window, TreeWindow* t, HFONT font, bool redraw, LPCSTR caption) {
  t->verticalPosition = 0;
  t->horizontalPosition = 0;
  // The font word has to be set before measuring, because FontDc selects the font it finds there.
  SetWindowWord(window, kWordFont, font);
  measureFont(window, t, false);
  t->textWidths.assign(t->nodes.size(), -1);
  if (!relayout(window, t)) {
    // With a caption, as for WM_SETFONT, a refused layout destroys the window, and `t` with it, so
    // nothing may follow but the return. Without one, as from setTreeFont, the window stays and
    // the caller gets -1.
    if (caption != nullptr) failFatally(window, caption);
    return -1;
  }
  // The bitmap copies are scaled to the character height and must be made again for the new font.
  if (t->iconKind == kIconBitmaps) TREEMAKEICONCOPIES(t);
  if (redraw) InvalidateRect(window, nullptr, TRUE);
  UpdateWindow(window);
  return 0;
}

LRESULT setBackground(HWND window, TreeWindow* t, bool redraw, COLORREF colour) {
  // Only a brush made here is deleted; the stock brushes set by create() are not kept in
  // madeBackground.
  if (t->madeBackground != 0) DeleteObject(t->madeBackground);
  t->madeBackground = CreateSolidBrush(colour);
  SetWindowWord(window, kWordBackground, t->madeBackground);
  // Both words share one brush, so boxes and background keep the same colour whichever of the two
  // a drawing function reads.
  SetWindowWord(window, kWordBoxBrush, t->madeBackground);
  if (redraw) repaintNow(window);
  return static_cast<LRESULT>(colour);
}

void scroll(HWND window, TreeWindow* t, bool vertical, WORD code, int thumb) {
  const int rowHeight = std::max(1, t->m.charHeight + 2 * t->m.leading);
  // The pixels that one scroll unit stands for: a row or a character in the list, a cell of the
  // creation font in the box styles.
  const int step = vertical ? (boxStyle(*t) ? t->m.cellHeight : rowHeight) : (boxStyle(*t) ? t->m.cellWidth : t->m.charWidth);
  int& position = vertical ? t->verticalPosition : t->horizontalPosition;
  const int range = vertical ? t->verticalRange : t->horizontalRange;
  const int page = std::max(1, t->m.clientHeight / std::max(1, step));
  int delta = 0;
  if (vertical) {
    switch (code) {
      case SB_LINEUP: delta = -1; break;
      case SB_LINEDOWN: delta = 1; break;
      case SB_PAGEUP: delta = -page; break;
      case SB_PAGEDOWN: delta = page; break;
      // Vertically the view follows the thumb while it is dragged; horizontally it moves only when
      // the thumb is let go.
      case SB_THUMBTRACK: delta = thumb - position; break;
      case SB_TOP: delta = -position; break;
      case SB_BOTTOM: delta = range - position; break;
      default: break;
    }
  } else {
    switch (code) {
      case SB_LINEUP: delta = -4; break;
      case SB_LINEDOWN: delta = 4; break;
      case SB_PAGEUP: delta = -16; break;
      case SB_PAGEDOWN: delta = 16; break;
      case SB_THUMBPOSITION: delta = thumb - position; break;
      default: break;
    }
  }
  // Keeps the new position within 0 and the range: a page of 10 upwards from position 2 becomes
  // -2. At either end this gives 0, and nothing is repainted.
  delta = std::clamp(delta, -position, range - position);
  if (delta == 0) return;
  // The box styles hold a separate pixel offset that must move along with the position: 3 units of
  // 16 pixels lower it by 48. The list needs no such step, as drawOffset uses its position
  // directly.
  if (boxStyle(*t)) (vertical ? t->view.verticalOffset : t->view.horizontalOffset) -= step * delta;
  position += delta;
  // A move past the whole client area (a long list's thumb) repaints rather than scrolls.
  const int pixels = step * delta;
  if (std::abs(pixels) >= (vertical ? t->m.clientHeight : t->m.clientWidth)) InvalidateRect(window, nullptr, TRUE);
  else if (vertical) ScrollWindow(window, 0, -pixels, nullptr, nullptr);
  else ScrollWindow(window, -pixels, 0, nullptr, nullptr);
  SetScrollPos(window, vertical ? SB_VERT : SB_HORZ, position, TRUE);
}

void keyDown(HWND window, TreeWindow* t, WPARAM key) {
  WORD code;
  switch (key) {
    case VK_PRIOR: case VK_LEFT: code = SB_PAGEUP; break;
    case VK_NEXT: case VK_RIGHT: code = SB_PAGEDOWN; break;
    case VK_END: code = SB_BOTTOM; break;
    case VK_HOME: code = SB_TOP; break;
    case VK_UP: code = SB_LINEUP; break;
    case VK_DOWN: code = SB_LINEDOWN; break;
    default: return;
  }
  // Every key scrolls vertically, so the left and right arrows act as page up and page down.
  scroll(window, t, true, code, 0);
}

LRESULT create(HWND window) {
  auto t = std::make_unique<TreeWindow>();
  const WORD style = classStyle(window);
  // A window of none of the three styles is drawn top-down.
  const WORD kind = style & kStyleMask;
  t->style = kind == 2 ? kLeftRight : kind == 3 ? kListNode : kTopDown;
  t->customColours = (style & kCustomColours) != 0;
  t->emptyTree = (style & kEmptyTree) != 0;
  t->expandAll = (style & kExpandAll) != 0;
  if (boxStyle(*t)) {
    t->lineStyle = (style & kStraightLines) != 0 ? kStraightLineStyle : kAngleLines;
    t->frameStyle = (style & kDoubleFrame) != 0 ? kDoubleFrameStyle : kSingleFrame;
    t->nodeStyle = (style & kRoundRect) != 0 ? kRoundNodes : kRectangleNodes;
    // Only the box styles draw shadows, so the list leaves this word unset. Stock objects are not
    // owned and need no deletion, unlike the highlight brush below.
    SetWindowWord(window, kWordShadow, GetStockObject(GRAY_BRUSH));
    SetWindowWord(window, kWordBackground, GetStockObject(LTGRAY_BRUSH));
  } else {
    SetWindowWord(window, kWordBackground, GetStockObject(WHITE_BRUSH));
    t->highlight = CreateSolidBrush(GetSysColor(COLOR_HIGHLIGHT));
  }
  SetWindowWord(window, kWordBoxBrush, GetStockObject(LTGRAY_BRUSH));
  // The font word is cleared before the measuring below, which therefore uses the DC's default
  // font.
  SetWindowWord(window, kWordFont, 0);
  measureFont(window, t.get(), true);
  char sample[kSampleSize] = {};
  LoadString(instance(), kSampleString, sample, sizeof sample);
  buildFromIndentedText(t.get(), sample);
  // The sample is not laid out yet: the rectangles stay empty until the first WM_SIZE brings the
  // client size and a relayout.
  t->rects.assign(t->nodes.size(), NodeRect{});
  t->textWidths.assign(t->nodes.size(), -1);
  RECT client;
  GetClientRect(window, &client);
  t->m.clientWidth = client.right;
  t->m.clientHeight = client.bottom;
  // The state is handed over last. A message that arrives earlier finds no tree for the window and
  // goes to DefWindowProc.
  trees()[window] = std::move(t);
  return 0;
}

void destroy(HWND window, TreeWindow* t) {
  if (t->madeBackground != 0) DeleteObject(t->madeBackground);
  if (t->highlight != 0) DeleteObject(t->highlight);
  deleteIconCopies(t);
  // Erasing the entry frees `t`, so this has to be the last step.
  trees().erase(window);
}

// WM_SIZE: a new client size and the relayout; false when the window destroyed itself.
void resize(HWND window, TreeWindow* t, LPARAM lParam) {
  const int width = static_cast<int16_t>(LOWORD(lParam)), height = static_cast<int16_t>(HIWORD(lParam));
  // A client smaller than one cell in both directions, as when the window is minimised, is ignored
  // and the old layout kept. One of 200 by 0 still counts as a new size.
  if (height / std::max(1, t->m.cellHeight) == 0 && width / std::max(1, t->m.cellWidth) == 0) return;
  t->m.clientWidth = width;
  t->m.clientHeight = height;
  // The shifts belong to the old client size and are cleared before the new layout.
  t->view.xShift = 0;
  t->view.yShift = 0;
  if (!relayout(window, t)) failFatally(window, "WM_SIZE");
}

}  // namespace

namespace plcustom::tree {

TreeWindow* treeOf(HWND window) {
  auto found = trees().find(window);
  return found != trees().end() ? found->second.get() : nullptr;
}

// The pointer leads into t.records or t.texts and holds only until these change. A key out of
// range gives an empty string, so the drawing code needs no check.
const char* nodeText(const TreeWindow& t, int index) {
  const Node& node = t.nodes[static_cast<size_t>(index)];
  if (t.sourceKind == kRecords) {
    const size_t position = static_cast<size_t>(node.key);
    if ((position + 1) * kRecordSize > t.records.size()) return "";
    return reinterpret_cast<const char*>(t.records.data() + position * kRecordSize + kText);
  }
  return static_cast<size_t>(node.key) < t.texts.size() ? t.texts.c_str() + node.key : "";
}

int16_t nodeType(const TreeWindow& t, int index) {
  if (t.sourceKind != kRecords) return 0;
  const size_t position = static_cast<size_t>(t.nodes[static_cast<size_t>(index)].key);
  if ((position + 1) * kRecordSize > t.records.size()) return 0;
  return static_cast<int16_t>(ctl::getWord(t.records.data(), static_cast<int>(position * kRecordSize + kType)));
}

int nodeOfItem(const TreeWindow& t, int item) {
  if (t.sourceKind != kRecords) return item >= 1 && static_cast<size_t>(item) <= t.nodes.size() ? item - 1 : -1;
  // Nodes stand in tree order while keys follow the records, so the node has to be searched for:
  // item 5 is the node with key 4, wherever it is. itemOfNode goes the other way by adding 1.
  for (size_t i = 0; i < t.nodes.size(); ++i)
    if (t.nodes[i].key == item - 1) return static_cast<int>(i);
  return -1;
}

LRESULT setTreeFont(HWND window, HFONT font, bool redraw) {
  TreeWindow* t = treeOf(window);
  return t != nullptr ? setFont(window, t, font, redraw, nullptr) : 0;
}

int itemOfNode(const TreeWindow& t, int index) {
  return t.sourceKind == kRecords ? t.nodes[static_cast<size_t>(index)].key + 1 : index + 1;
}

}  // namespace plcustom::tree

PLT_API LRESULT PLTTREEWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) return create(window);
  TreeWindow* t = treeOf(window);
  // Windows sends messages before WM_CREATE and after WM_DESTROY, when there is no state; they get
  // the default handling.
  if (t == nullptr) return DefWindowProc(window, message, wParam, lParam);
  // Some requests carry their redraw flag in wParam and others in the low word of lParam, so both
  // readings are prepared here.
  const bool redrawW = wParam != 0;
  const bool redrawL = LOWORD(lParam) != 0;
  switch (message) {
    case WM_DESTROY:
      destroy(window, t);
      return 0;
    case WM_SIZE:
      resize(window, t, lParam);
      return 0;
    case WM_PAINT:
      paintTree(window, t);
      return 0;
    case WM_SETFONT:
      // The window may have been destroyed by this call, so `t` must not be used after it. The
      // same goes for WM_SIZE above.
      setFont(window, t, static_cast<HFONT>(wParam), redrawL, "WM_SETFONT");
      return 0;
    case WM_GETFONT:
      return fontOf(window);
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_CTLCOLOR:
      return GetWindowWord(window, t->customColours ? kWordCustomBrush : kWordBoxBrush);
    case WM_ENABLE:
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    case WM_SETFOCUS:
      return 0;
    case WM_KEYDOWN:
      keyDown(window, t, wParam);
      return 0;
    case WM_VSCROLL:
    case WM_HSCROLL:
      scroll(window, t, message == WM_VSCROLL, static_cast<WORD>(wParam), static_cast<int16_t>(LOWORD(lParam)));
      return 0;
    case WM_LBUTTONDOWN:
      // The cast keeps the sign: with the mouse captured, a point left of or above the client area
      // has negative coordinates.
      pressAt(window, t, static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam)));
      // The parent is told after the selection has changed, so it can ask for the new one while it
      // handles the notice.
      notifyParent(window, kClickCode);
      SetFocus(window);
      return 0;
    case WM_LBUTTONDBLCLK:
      notifyParent(window, kDoubleClickCode);
      SetFocus(window);
      return 0;
    case WM_USER:
      return setDataHandle(window, t, static_cast<HGLOBAL>(wParam), redrawL);
    case WM_USER + 1:
      return setNormalFile(window, t, redrawW, reinterpret_cast<LPCSTR>(lParam));
    case WM_USER + 2:
      return expandNode(window, t, wParam);
    case WM_USER + 3:
      return setCurrentSelection(window, t, wParam, redrawL);
    case WM_USER + 4:
      return t->currentSelection;
    case WM_USER + 5:
      return currentInfo(*t, reinterpret_cast<BYTE*>(lParam));
    case WM_USER + 6:
      return getText(*t, wParam, reinterpret_cast<char*>(lParam));
    case WM_USER + 7:
      return setText(window, t, wParam, reinterpret_cast<const char*>(lParam));
    case WM_USER + 8:
      return getData(t, wParam, reinterpret_cast<char*>(lParam));
    case WM_USER + 9:
      return setData(window, t, wParam, reinterpret_cast<const char*>(lParam));
    case WM_USER + 10: {
      const int n = t->sourceKind == kRecords ? shownItem(*t, wParam) : -1;
      return n >= 0 ? nodeType(*t, n) : 0;
    }
    case WM_USER + 11:
      return setType(window, t, wParam, static_cast<int16_t>(LOWORD(lParam)));
    case WM_USER + 13:
      deleteIconCopies(t);
      t->iconKind = kIconBitmaps;
      t->iconCount = LOWORD(lParam);
      // The table's handle is kept and read again after each font change, so the caller's block
      // has to outlive this message. The brush table below is likewise used again whenever nodes
      // are painted.
      t->bitmapTable = static_cast<HGLOBAL>(wParam);
      TREEMAKEICONCOPIES(t);
      return 1;
    case WM_USER + 14:
      t->iconKind = kIconBrushes;
      t->iconCount = LOWORD(lParam);
      t->brushTable = static_cast<HGLOBAL>(wParam);
      return 1;
    case WM_USER + 15:
      // Sorts the caller's block in place; the tree on show does not change until that block is
      // loaded.
      return PLTREESORTDATA(window, static_cast<HGLOBAL>(wParam));
    case WM_USER + 16:
      return setBackground(window, t, redrawW, static_cast<COLORREF>(lParam));
    case WM_USER + 17:
      return setDataFile(window, t, redrawW, reinterpret_cast<LPCSTR>(lParam));
    case WM_USER + 18:
      return 0;
    case WM_USER + 19:
      // Two bitmap handles travel in one lParam: the normal one in the low word, the one for a
      // collapsed node in the high word.
      return drawIcon(window, t, static_cast<int>(wParam), static_cast<HBITMAP>(LOWORD(lParam)),
                      static_cast<HBITMAP>(HIWORD(lParam)));
    default:
      break;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

