// What the files of the tree window "PltTree" share: its state, found by its window, and the
// painting, hit test and icon operations the window procedure calls.
#pragma once

#include <string>
#include <vector>

#include "plcustom_internal.h"
#include "tree_data.h"
#include "tree_layout.h"

namespace plcustom::tree {

// Window words holding drawing objects (the rest of the state lies in TreeWindow).
constexpr int kWordBoxBrush = 0;
constexpr int kWordFont = 2;
constexpr int kWordBackground = 6;
constexpr int kWordCustomBrush = 14;
constexpr int kWordShadow = 22;
constexpr int kWindowBytes = 24;

// Style bits (low word).
constexpr WORD kStyleMask = 0x3;
constexpr WORD kStraightLines = 0x4;
constexpr WORD kDoubleFrame = 0x8;
constexpr WORD kRoundRect = 0x10;
constexpr WORD kCustomColours = 0x20;
constexpr WORD kExpandAll = 0x40;
constexpr WORD kEmptyTree = 0x80;

constexpr int16_t kAngleLines = 83, kStraightLineStyle = 84;
constexpr int16_t kSingleFrame = 85, kDoubleFrameStyle = 86;
constexpr int16_t kRectangleNodes = 87, kRoundNodes = 88;
constexpr int16_t kSelected = 100, kNormal = 101;
constexpr int16_t kIndentedText = 102, kRecords = 103;
constexpr int16_t kIconBitmaps = 104, kIconBrushes = 105;

constexpr WORD kClickCode = 0x68;
constexpr WORD kDoubleClickCode = 0x69;

// A private copy of a bitmap table cell, both pictures stretched to the character height.
struct BitmapCell {
  HBITMAP first = 0, second = 0;
  int16_t type = 0;
};

struct TreeWindow {
  int16_t style = kTopDown;
  int16_t lineStyle = kAngleLines, frameStyle = kSingleFrame, nodeStyle = kRectangleNodes;
  bool customColours = false, emptyTree = false, expandAll = false;
  Metrics m;
  int verticalRange = 1, horizontalRange = 1, verticalPosition = 0, horizontalPosition = 0;
  int currentSelection = 0;  // an item number
  int16_t sourceKind = kIndentedText;
  int16_t iconKind = 0;
  int iconCount = 0;
  std::string lastFile;
  std::vector<BYTE> records;  // the window's own copy (records source)
  std::vector<Node> nodes;
  std::string texts;            // node texts, NUL-terminated, at the nodes' keys (indented text)
  std::vector<int> textWidths;  // measured with the current font; -1 not yet
  std::vector<NodeRect> rects;
  BoxView view;
  int pressed = 0, selectedNode = 0;  // node numbers
  HBRUSH highlight = 0;
  HGLOBAL brushTable = 0, bitmapTable = 0;
  std::vector<BitmapCell> cells;
  HBRUSH madeBackground = 0;
};

TreeWindow* treeOf(HWND window);

inline bool boxStyle(const TreeWindow& t) { return t.style != kListNode; }
inline bool collapsedWithChildren(const Node& n) { return n.expanded == 0 && n.hiddenChild != 0; }
// A node's text (indented text: from the node texts; records: the record's text).
const char* nodeText(const TreeWindow& t, int index);
// A node's type: the record's type field with records, 0 with indented text.
int16_t nodeType(const TreeWindow& t, int index);
// The node index (0-based) that shows an item, or -1.
int nodeOfItem(const TreeWindow& t, int item);
// The item a node shows.
int itemOfNode(const TreeWindow& t, int index);

// Offsets added to a node's rectangles when drawing and hit testing.
struct Offset {
  int32_t x = 0, y = 0;
};
Offset drawOffset(const TreeWindow& t);
Box moved(const Box& b, Offset offset);

// Painting (WM_PAINT), one node's redraw after a change, the mouse press, and the icons.
void paintTree(HWND window, TreeWindow* t);
void redrawNode(HWND window, TreeWindow* t, int index);
void pressAt(HWND window, TreeWindow* t, int x, int y);
void TREEMAKEICONCOPIES(TreeWindow* t);
void deleteIconCopies(TreeWindow* t);
LRESULT drawIcon(HWND window, TreeWindow* t, int item, HBITMAP bitmap, HBITMAP collapsedBitmap);

// PLTREESETFONT: WM_SETFONT's work, answering -1 for a failed layout instead of going away.
LRESULT setTreeFont(HWND window, HFONT font, bool redraw);

}  // namespace plcustom::tree
