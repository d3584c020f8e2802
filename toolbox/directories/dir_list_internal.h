// The directory list's record and the routines its window procedure, its tree walks and its
// painting share.
#pragma once

#include <string>

#include "base/window_block.h"
#include "directories/disk_tree.h"
#include "gdi.h"
#include "kernel/locked_block.h"
#include "pltdll/colour_objects.h"
#include "pltdll/dir_list.h"

namespace pltdll::dirlist {

constexpr int kIndent = 26;
constexpr COLORREF kMarkColour = RGB(255, 0, 0);
constexpr size_t kMostComponent = 12;
enum Colour { kBackground, kText, kLines, kShadow, kFace, kOutline };
const COLORREF kDefaults[6] = {kDefaultColour, kDefaultColour, kDefaultColour, RGB(192, 192, 192), RGB(255, 255, 0), RGB(0, 0, 0)};

struct DirListRecord {
  DirListColors colours;
  HGLOBAL tree, root, current, top;
  DWORD sortKey;
  WORD descending;
  WORD lineHeight, indent, pageLines, pageColumns, visibleCount, widest, charWidth;
  SHORT topIndex, currentIndex, horizontal;
  WORD startMode;
  HFONT font;
  WORD capturing;
  HBRUSH background;
  HPEN textPen, linePen;
  HBRUSH shadow, face;
  HPEN outline;
};

struct RecordLock : WindowBlockLock<DirListRecord> {
  explicit RecordLock(HWND hwnd) : WindowBlockLock(hwnd, 0) {}
};


// Node fields, read and written through the node's lock.
WORD field16(HGLOBAL n, int at);
BYTE field8(HGLOBAL n, int at);
void setField8(HGLOBAL n, int at, BYTE v);
void setField16(HGLOBAL n, int at, WORD v);
inline HGLOBAL next(HGLOBAL n) { return field16(n, dirnode::kNext); }
inline HGLOBAL previous(HGLOBAL n) { return field16(n, dirnode::kPrevious); }
inline HGLOBAL firstChild(HGLOBAL n) { return field16(n, dirnode::kFirstChild); }
inline HGLOBAL parentOf(HGLOBAL n) { return field16(n, dirnode::kParent); }
inline int depthOf(HGLOBAL n) { return field8(n, dirnode::kDepth); }
inline int stateOf(HGLOBAL n) { return field8(n, dirnode::kState); }
inline bool marked(HGLOBAL n) { return field16(n, dirnode::kMark) != 0; }
// The item text: the name, or name "." extension.
std::string itemName(HGLOBAL n);

// The node after n in visible order (full: in full tree order), before n in visible order, and
// `steps` lines on (or back) from n, stopping at the ends.
HGLOBAL after(HGLOBAL n, bool full);
HGLOBAL before(HGLOBAL n);
HGLOBAL walk(HGLOBAL n, int steps);
int visibleIndex(const DirListRecord& r, HGLOBAL node);
int fullIndex(const DirListRecord& r, HGLOBAL node);
HGLOBAL atFullIndex(const DirListRecord& r, int index);

void expand(HGLOBAL node, bool allLevels);
void collapse(HGLOBAL node);
DWORD keyOfStyle(LONG style);
void sortTree(DirListRecord& r);
// A node found by a path relative to the drive's root (WINDOWS\SYSTEM), 0 for none.
HGLOBAL findPath(HGLOBAL under, const char* path);
std::string pathOf(HGLOBAL node);

// Metrics of the font, the pages and the outline.
int textWidth(HWND hwnd, const DirListRecord& r, const std::string& text);
void measureFont(HWND hwnd, DirListRecord& r);
void pageSizes(HWND hwnd, DirListRecord& r);
void setRanges(HWND hwnd, const DirListRecord& r);
// The visible count and the widest item over the visible lines, and both scroll ranges.
void recount(HWND hwnd, DirListRecord& r);

struct Geometry {
  int depth, x0, y, left, right, mid;
};
Geometry geometry(HWND hwnd, const DirListRecord& r, HGLOBAL node, int index);
enum class Mode { kNormal, kSelected, kPlain };
void redrawItem(HWND hwnd, const DirListRecord& r, HGLOBAL node, int index, Mode mode);
void paint(HWND hwnd, DirListRecord& r);

}  // namespace pltdll::dirlist
