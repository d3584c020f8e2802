// The directory list's tree: node fields, the visible and full orders, expanding, collapsing,
// sorting and finding nodes by path.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/window_block.h"
#include "directories/dir_list_internal.h"
#include "directories/disk_tree.h"
#include "gdi.h"
#include "kernel.h"
#include "pltdll/colour_objects.h"
#include "pltdll/sort.h"
#include "user.h"

namespace pltdll::dirlist {

using namespace pltdll::disk;

// ---- Node fields ----
WORD field16(HGLOBAL n, int at) {
  // A block that cannot be locked reads as 0, which also means "no node" in the link fields, so
  // walks through the tree simply end there.
  platform::LockedBlock<BYTE> b(n);
  return b ? get16(b.get(), at) : 0;
}
BYTE field8(HGLOBAL n, int at) {
  platform::LockedBlock<BYTE> b(n);
  return b ? b.get()[at] : 0;
}
void setField8(HGLOBAL n, int at, BYTE v) {
  platform::LockedBlock<BYTE> b(n);
  // The write is dropped without notice when the block cannot be locked.
  if (b) b.get()[at] = v;
}
void setField16(HGLOBAL n, int at, WORD v) {
  platform::LockedBlock<BYTE> b(n);
  if (b) put16(b.get(), at, v);
}

// The item text: the name, or name "." extension.
std::string itemName(HGLOBAL n) {
  platform::LockedBlock<BYTE> b(n);
  if (!b) return {};
  const char* name = reinterpret_cast<const char*>(b.get() + dirnode::kName);
  const char* extension = reinterpret_cast<const char*>(b.get() + dirnode::kExtension);
  // Both lengths are bounded by the fields, so a name that fills its field needs no terminator.
  // README with the extension TXT gives README.TXT.
  std::string text(name, strnlen(name, 9));
  if (extension[0] != '\0') text += "." + std::string(extension, strnlen(extension, 3));
  return text;
}

// ---- Orders ----

// The node after n: its first subdirectory when it is open (visible order) or has any (full
// order), else the next sibling of n or of its nearest ancestor that has one.
HGLOBAL after(HGLOBAL n, bool full) {
  // State 0 means no subdirectories, 1 open and 2 closed. The full order therefore goes into
  // closed nodes too, while the visible order enters only open ones.
  int state = stateOf(n);
  if ((full ? state != 0 : state == 1) && firstChild(n) != 0) return firstChild(n);
  // The climb starts at n itself, so its own sibling comes before those of its ancestors. Reaching
  // the top without finding one means n was the last node.
  for (HGLOBAL at = n; at != 0; at = parentOf(at))
    if (next(at) != 0) return next(at);
  return 0;
}

// The reverse of after in visible order. A first child is preceded by its parent; any other node
// is preceded by the last visible line under its previous sibling. The root gives 0.
HGLOBAL before(HGLOBAL n) {
  HGLOBAL p = previous(n);
  if (p == 0) return parentOf(n);
  for (;;) {
    while (next(p) != 0) p = next(p);
    // A closed or childless node is the lowest visible line of its branch; an open one is followed
    // down to its last child by the next round.
    if (stateOf(p) != 1 || firstChild(p) == 0) return p;
    p = firstChild(p);
  }
}

// The node `steps` lines after (or before, negative) n in visible order, stopping at the ends.
HGLOBAL walk(HGLOBAL n, int steps) {
  for (; steps > 0 && n != 0; --steps) {
    HGLOBAL a = after(n, false);
    // At either end the last node reached is kept, so a page step near the end lands on the last
    // line rather than on nothing.
    if (a == 0) break;
    n = a;
  }
  for (; steps < 0 && n != 0; ++steps) {
    HGLOBAL b = before(n);
    if (b == 0) break;
    n = b;
  }
  return n;
}

// Counts lines from the root, so the cost grows with the position. The result is -1 for a node
// hidden inside a closed branch as well as for one not in the tree.
int visibleIndex(const DirListRecord& r, HGLOBAL node) {
  int i = 0;
  for (HGLOBAL n = r.root; n != 0; n = after(n, false), ++i)
    if (n == node) return i;
  return -1;
}

// Counts closed branches too, so the index of a node does not change when branches are opened or
// closed.
int fullIndex(const DirListRecord& r, HGLOBAL node) {
  int i = 0;
  for (HGLOBAL n = r.root; n != 0; n = after(n, true), ++i)
    if (n == node) return i;
  return -1;
}

// The inverse of fullIndex. An index below 0 or past the last node gives 0.
HGLOBAL atFullIndex(const DirListRecord& r, int index) {
  HGLOBAL n = r.root;
  for (int i = 0; n != 0 && i < index; ++i) n = after(n, true);
  return index < 0 ? 0 : n;
}

// ---- Expanding, collapsing, sorting ----

void expand(HGLOBAL node, bool allLevels) {
  // A node without subdirectories must keep state 0, or it would be drawn with a sign and a stem
  // leading nowhere.
  if (stateOf(node) == 0) return;
  if (allLevels)
    for (HGLOBAL c = firstChild(node); c != 0; c = next(c)) expand(c, true);
  setField8(node, dirnode::kState, 1);
}

// Open descendants are closed as well, so opening the node again by one level shows just its
// direct children.
void collapse(HGLOBAL node) {
  if (stateOf(node) != 1) return;
  for (HGLOBAL c = firstChild(node); c != 0; c = next(c)) collapse(c);
  setField8(node, dirnode::kState, 2);
}

namespace {

DWORD sortKey = 16;  // handed to DIRLISTCOMPARE for one sort
// The comparison function receives only two element pointers, so the key and direction reach it
// through these shared variables. They must stay unchanged while a sort runs.
bool sortDescending = false;

}  // namespace

// When several sort bits are set the first one tested here wins, and without any the name is the
// key.
DWORD keyOfStyle(LONG style) {
  if (style & kDirListSortName) return 16;
  if (style & kDirListSortDisk) return 8;
  if (style & kDirListSortDate) return 32;
  if (style & kDirListSortExtension) return 64;
  if (style & kDirListSortSize) return 256;
  return 16;
}

// Copies the sibling chain into an array, sorts the handles and rebuilds the links from the new
// order. The nodes themselves do not move, so handles kept elsewhere still refer to the same
// directories.
void sortChildren(HGLOBAL node) {
  std::vector<WORD> children;
  for (HGLOBAL c = firstChild(node); c != 0; c = next(c)) children.push_back(c);
  if (children.size() > 1) {
    QUICKSORT(children.data(), UINT(children.size()), sizeof(WORD), DIRLISTCOMPARE);
    setField16(node, dirnode::kFirstChild, children.front());
    // The first child gets previous 0 and the last gets next 0, the values at which the walks
    // stop.
    for (size_t i = 0; i < children.size(); ++i) {
      setField16(children[i], dirnode::kPrevious, i > 0 ? children[i - 1] : 0);
      setField16(children[i], dirnode::kNext, i + 1 < children.size() ? children[i + 1] : 0);
    }
  }
  // Runs even for an only child, whose own children may still need sorting.
  for (WORD c : children) sortChildren(c);
}

void sortTree(DirListRecord& r) {
  if (r.root == 0) return;
  // Key and direction have to be set before the first comparison.
  sortKey = r.sortKey;
  sortDescending = r.descending != 0;
  sortChildren(r.root);
}

// Takes one component off the path and recurses for the rest. For \DOS\UTIL it finds DOS among the
// children, then looks for UTIL under it. Case does not matter, and a trailing backslash is
// accepted.
HGLOBAL findPath(HGLOBAL under, const char* path) {
  if (*path == '\\') ++path;
  const char* slash = strchr(path, '\\');
  size_t length = slash != nullptr ? size_t(slash - path) : strlen(path);
  // An empty path, or a component longer than a name can be, matches nothing.
  if (length == 0 || length > kMostComponent) return 0;
  std::string component(path, length);
  for (HGLOBAL c = firstChild(under); c != 0; c = next(c)) {
    if (lstrcmpi(itemName(c).c_str(), component.c_str()) != 0) continue;
    if (slash == nullptr || slash[1] == '\0') return c;
    // When the rest of the path is not found here, the search goes on with the next sibling.
    if (HGLOBAL found = findPath(c, slash + 1)) return found;
  }
  return 0;
}

std::string pathOf(HGLOBAL node) {
  // DIRNODEPATH cuts its result to this size, terminator included.
  char buffer[DOS_MAX_PATH] = "";
  DIRNODEPATH(buffer, node);
  return buffer;
}

// Copies a node's 64 bytes into a caller's buffer, cut to the block the layer knows there.
}  // namespace pltdll::dirlist

using pltdll::dirlist::sortDescending;
using pltdll::dirlist::sortKey;
using pltdll::disk::get16;
using pltdll::disk::get32;

// Receives pointers to array elements, each a 16-bit node handle, and locks both nodes for the
// comparison.
PLT_API SHORT DIRLISTCOMPARE(LPCVOID a, LPCVOID b) {
  HGLOBAL na = *static_cast<const WORD*>(a), nb = *static_cast<const WORD*>(b);
  platform::LockedBlock<BYTE> x(na), y(nb);
  // A node that cannot be locked counts as equal, so it does not stop the sort.
  if (!x || !y) return 0;
  auto text = [](const BYTE* n, int at) { return reinterpret_cast<const char*>(n + at); };
  // Reduces a wide difference to -1, 0 or 1 before it becomes a SHORT. A difference of 40000 would
  // otherwise turn negative.
  auto sign = [](long long v) { return SHORT(v < 0 ? -1 : v > 0 ? 1 : 0); };
  SHORT c = 0;
  switch (sortKey) {
    // The position is the one the scan gave the node among its siblings, so this key brings back
    // the order found on disk.
    case 8: c = sign((long long)get16(x.get(), dirnode::kPosition) - get16(y.get(), dirnode::kPosition)); break;
    case 32:
      // A packed DOS date has the year in its highest bits, so comparing the numbers compares the
      // days. The time decides only between equal dates.
      c = sign((long long)get16(x.get(), dirnode::kDate) - get16(y.get(), dirnode::kDate));
      if (c == 0) c = sign((long long)get16(x.get(), dirnode::kTime) - get16(y.get(), dirnode::kTime));
      break;
    case 64:
      c = sign(lstrcmp(text(x.get(), dirnode::kExtension), text(y.get(), dirnode::kExtension)));
      if (c == 0) c = sign(lstrcmp(text(x.get(), dirnode::kName), text(y.get(), dirnode::kName)));
      break;
    // Compares the size of the files directly in each directory, not that of its whole subtree.
    case 256: c = sign((long long)LONG(get32(x.get(), dirnode::kSize)) - LONG(get32(y.get(), dirnode::kSize))); break;
    default:
      c = sign(lstrcmp(text(x.get(), dirnode::kName), text(y.get(), dirnode::kName)));
      if (c == 0) c = sign(lstrcmp(text(x.get(), dirnode::kExtension), text(y.get(), dirnode::kExtension)));
      break;
  }
  // The sign is turned for the whole result, so the second key of a tie is reversed too.
  return sortDescending ? SHORT(-c) : c;
}

