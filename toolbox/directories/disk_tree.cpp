// Scanning drives and directories into DriveEntry, DirNode and FileEntry blocks, their paths, and
// freeing a tree. A directory reached again through a symbolic link (one of its own ancestors) is
// not descended into, so a link loop cannot make the scan recurse forever.
#include "directories/disk_tree.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "kernel.h"
#include "kernel/locked_block.h"
#include "pltdll/dos.h"

namespace {

using namespace pltdll::disk;

// The zero fill matters: links not yet set read as "none", and names copied without a terminator
// still end in a zero.
constexpr UINT kBlockFlags = GMEM_MOVEABLE | GMEM_ZEROINIT;
constexpr WORD kTableStep = 10;

// A block locked for the guard's life.
using Locked = platform::LockedBlock<BYTE>;

// Splits a found 8.3 name at its point into the 9-byte name and 4-byte extension fields.
void splitName(const char* found, BYTE* name, BYTE* extension) {
  // Copies at most 8 and 3 characters and writes no terminator, so both fields must be zero
  // beforehand. README.TXT becomes README and TXT.
  const char* point = strchr(found, '.');
  size_t length = point != nullptr ? size_t(point - found) : strlen(found);
  memcpy(name, found, std::min<size_t>(length, 8));
  if (point != nullptr) memcpy(extension, point + 1, std::min<size_t>(strlen(point + 1), 3));
}

std::string withBackslash(std::string path) {
  if (path.empty() || path.back() != '\\') path += '\\';
  return path;
}

// The host directory of a DOS path, resolved through links; empty when it cannot be had.
std::string canonicalHost(const std::string& dosPath) {
  char host[1024];
  if (DosToHostPath(dosPath.c_str(), host, sizeof host) != 0) return {};
  std::error_code error;
  // With an error code passed in, canonical returns an empty path instead of throwing, which gives
  // the empty result promised above.
  return std::filesystem::canonical(host, error).string();
}

// The DOS search of a scan level into a transfer area of its own; the previous one comes back.
class Search {
 public:
  // Scans are nested, one Search per directory level. Each remembers the transfer area it found
  // and restores it when it ends, so the level above gets its own back.
  Search() : previous_(SYSGETDTA()) {}
  ~Search() { SYSSETDTA(previous_); }
  Search(const Search&) = delete;
  Search& operator=(const Search&) = delete;
  bool first(const std::string& pattern, WORD attributes) {
    // Makes this object's record the current transfer area before the call, whatever was set in
    // between.
    SYSSETDTA(record_);
    return SYSFINDFIRST(attributes, pattern.c_str(), record_) == 0;
  }
  bool next() {
    SYSSETDTA(record_);
    return SYSFINDNEXT(record_) == 0;
  }
  const char* name() const { return reinterpret_cast<const char*>(record_ + DOS_FIND_NAME); }
  BYTE attribute() const { return record_[DOS_FIND_ATTRIB]; }
  WORD time() const { return get16(record_, DOS_FIND_TIME); }
  WORD date() const { return get16(record_, DOS_FIND_DATE); }
  DWORD size() const { return get32(record_, DOS_FIND_SIZE); }

 private:
  BYTE record_[DOS_FIND_RECORD_SIZE] = {};
  LPBYTE previous_;
};

// Adds the node's own direct totals to its subtree totals.
void addOwnTotals(BYTE* n) {
  put16(n, dirnode::kSubtreeFiles, WORD(get16(n, dirnode::kSubtreeFiles) + get16(n, dirnode::kFiles)));
  put32(n, dirnode::kSubtreeSize, get32(n, dirnode::kSubtreeSize) + get32(n, dirnode::kSize));
}

// The state shared by all levels of one drive scan. The directory count leaves out the root, which
// the caller creates.
struct TreeScan {
  WORD directories = 0;
  SCANPROGRESSPROC progress;
  std::vector<std::string> ancestors;  // host directories from the root down

  // Builds the children of node and recurses into each. The depth passed in is the one the
  // children get, so the root is scanned with 1. False means memory ran out; the nodes built so
  // far stay linked and can be freed through the root.
  bool scan(HGLOBAL node, const std::string& path, int depth) {
    if (progress != nullptr) progress(path.c_str());
    std::string host = canonicalHost(path);
    // Pushed even when empty, so that the pop at the end always matches.
    ancestors.push_back(host);
    Search search;
    HGLOBAL previous = 0;
    bool ok = true;
    for (bool found = search.first(withBackslash(path) + "*.*", 0x10); found && ok; found = search.next()) {
      // The attribute 0x10 adds directories to a DOS search but does not leave out plain files, so
      // those are dropped here, together with names that begin with a point.
      if (!(search.attribute() & 0x10) || search.name()[0] == '.') continue;
      std::string childPath = withBackslash(path) + search.name();
      std::string childHost = canonicalHost(childPath);
      // If C:\A\B links back to C:\A, its host path equals the one pushed for A and it is left
      // out. An empty host path is not compared, since it could match an ancestor that was not
      // resolved either.
      if (!childHost.empty() && std::find(ancestors.begin(), ancestors.end(), childHost) != ancestors.end()) continue;
      // The path and its terminator must fit in DOS_MAX_PATH. A directory too deep for that is
      // left out without failing the scan.
      if (childPath.size() + 1 >= DOS_MAX_PATH) continue;
      HGLOBAL child = GlobalAlloc(kBlockFlags, dirnode::kSize_);
      if (child == 0) {
        ok = false;
        break;
      }
      ++directories;
      {
        // These locks end with the inner block, so none is held while the scan goes deeper.
        Locked c(child), parent(node);
        splitName(search.name(), c.get() + dirnode::kName, c.get() + dirnode::kExtension);
        put16(c.get(), dirnode::kDate, search.date());
        put16(c.get(), dirnode::kTime, search.time());
        c.get()[dirnode::kAttribute] = search.attribute();
        c.get()[dirnode::kDepth] = BYTE(depth);
        // The parent's count is raised only after the child's scan, so here it equals the number
        // of earlier siblings: 0 for the first, 1 for the second.
        put16(c.get(), dirnode::kPosition, get16(parent.get(), dirnode::kSubdirectories));
        put16(c.get(), dirnode::kParent, node);
        put16(c.get(), dirnode::kPrevious, previous);
        if (previous == 0) put16(parent.get(), dirnode::kFirstChild, child);
      }
      if (previous != 0) {
        Locked p(previous);
        put16(p.get(), dirnode::kNext, child);
      }
      previous = child;
      ok = scan(child, childPath, depth + 1);
      Locked c(child), parent(node);
      // The child's subtree totals are complete only after its own scan, so they are added on
      // here.
      put16(parent.get(), dirnode::kSubtreeFiles,
            WORD(get16(parent.get(), dirnode::kSubtreeFiles) + get16(c.get(), dirnode::kSubtreeFiles)));
      put32(parent.get(), dirnode::kSubtreeSize, get32(parent.get(), dirnode::kSubtreeSize) + get32(c.get(), dirnode::kSubtreeSize));
      put16(parent.get(), dirnode::kSubdirectories, WORD(get16(parent.get(), dirnode::kSubdirectories) + 1));
    }
    Locked n(node);
    // Directories with children start closed, so at first only the root is visible in a list.
    n.get()[dirnode::kState] = get16(n.get(), dirnode::kFirstChild) != 0 ? 2 : 0;
    addOwnTotals(n.get());
    // Removing the entry limits the loop check to real ancestors; two siblings leading to the same
    // place are both scanned.
    ancestors.pop_back();
    return ok;
  }
};

// Recurses for children but loops over siblings, so the stack grows with the depth of the tree and
// not with the width of a directory.
void freeChain(HGLOBAL node) {
  while (node != 0) {
    HGLOBAL child, table, next;
    {
      // The links are read and the lock released before the block is freed, as nothing can be read
      // from it afterwards.
      Locked n(node);
      if (!n) return;
      child = get16(n.get(), dirnode::kFirstChild);
      table = get16(n.get(), dirnode::kFileTable);
      next = get16(n.get(), dirnode::kNext);
    }
    freeChain(child);
    if (table != 0) GlobalFree(table);
    GlobalFree(node);
    node = next;
  }
}

}  // namespace

// Accepts either letter case and returns a drive entry owning the whole directory tree, or 0 for
// an unsupported drive type or a lack of memory. The caller releases it with FREEDRIVEENTRY.
PLT_API HGLOBAL SCANDRIVE(char letter, SCANPROGRESSPROC progress) {
  if (letter >= 'a' && letter <= 'z') letter = char(letter - 'a' + 'A');
  if (letter < 'A' || letter > 'Z') return 0;
  // This GetDriveType takes a drive number, with 0 for A.
  UINT type = GetDriveType(letter - 'A');
  WORD kind = type == DRIVE_FIXED ? kDriveFixed : type == DRIVE_REMOTE ? kDriveNetwork : type == DRIVE_REMOVABLE ? kDriveRemovable : 0xFFFF;
  if (kind == 0xFFFF) return 0;
  HGLOBAL drive = GlobalAlloc(kBlockFlags, driveentry::kSize_);
  HGLOBAL root = GlobalAlloc(kBlockFlags, dirnode::kSize_);
  if (drive == 0 || root == 0) {
    if (drive != 0) GlobalFree(drive);
    if (root != 0) GlobalFree(root);
    return 0;
  }
  char name[3];
  snprintf(name, sizeof name, "%c:", letter);
  {
    Locked d(drive), r(root);
    memcpy(d.get() + driveentry::kName, name, 3);
    put16(d.get(), driveentry::kKind, kind);
    // Linking the root before the scan lets FREEDRIVEENTRY release a half-built tree when the scan
    // fails.
    put16(d.get(), driveentry::kRoot, root);
    memcpy(r.get() + dirnode::kName, name, 2);
    // The root's name carries its own backslash, C:\, which keeps withBackslash from adding
    // another when paths are joined.
    r.get()[dirnode::kName + 2] = '\\';
    r.get()[dirnode::kAttribute] = 0x10;
  }
  TreeScan tree{0, progress, {}};
  bool ok = tree.scan(root, std::string(name) + "\\", 1);
  {
    Locked d(drive);
    put16(d.get(), driveentry::kDirectories, tree.directories);
  }
  if (!ok) {
    FREEDRIVEENTRY(drive);
    return 0;
  }
  return drive;
}

// Adds the files of one directory to the node's table. The caller passes the node's bytes, not its
// handle, and so must keep the block locked during the call.
PLT_API BOOL SCANDIRFILES(LPCSTR path, BYTE* node) {
  if (path == nullptr || node == nullptr) return 0;
  Search search;
  HGLOBAL table = get16(node, dirnode::kFileTable);
  WORD count = get16(node, dirnode::kFiles), capacity = count;
  BOOL ok = 1;
  // The attributes 0x07 bring in read-only, hidden and system files as well; directories are not
  // asked for.
  for (bool found = search.first(withBackslash(path) + "*.*", 0x07); found; found = search.next()) {
    if (search.name()[0] == '.') continue;
    // Capacity starts equal to the count, so the first file always makes the table grow. For a new
    // node that happens at 0, 10, 20 files and so on.
    if (count == capacity) {
      DWORD size = DWORD(count + kTableStep) * fileentry::kSize_;
      HGLOBAL grown = table == 0 ? GlobalAlloc(kBlockFlags, size) : GlobalReAlloc(table, size, kBlockFlags);
      if (grown == 0) {
        ok = 0;
        break;
      }
      table = grown;
      // Growing can return another handle, so the node is updated at once and never refers to the
      // old one.
      put16(node, dirnode::kFileTable, table);
      capacity = WORD(count + kTableStep);
    }
    // The lock lasts for one round only, so the table is unlocked whenever it has to grow.
    Locked t(table);
    BYTE* e = t.get() + size_t(count) * fileentry::kSize_;
    // splitName relies on the fields being zero.
    memset(e, 0, fileentry::kSize_);
    splitName(search.name(), e + fileentry::kName, e + fileentry::kExtension);
    put32(e, fileentry::kSize, search.size());
    put16(e, fileentry::kDate, search.date());
    put16(e, fileentry::kTime, search.time());
    e[fileentry::kAttribute] = search.attribute();
    ++count;
    put16(node, dirnode::kFiles, count);
    put32(node, dirnode::kSize, get32(node, dirnode::kSize) + search.size());
  }
  if (table != 0 && count > 0) {
    HGLOBAL trimmed = GlobalReAlloc(table, DWORD(count) * fileentry::kSize_, GMEM_MOVEABLE);
    // If trimming fails the node keeps the larger table with all its entries, but the call reports
    // failure.
    if (trimmed == 0) ok = 0;
    else put16(node, dirnode::kFileTable, trimmed);
  }
  addOwnTotals(node);
  return ok;
}

// Entries made by BUILDDRIVETABLE have no root; for them freeChain does nothing and only the entry
// is freed.
PLT_API void FREEDRIVEENTRY(HGLOBAL drive) {
  HGLOBAL root = 0;
  {
    Locked d(drive);
    if (!d) return;
    root = get16(d.get(), driveentry::kRoot);
  }
  freeChain(root);
  GlobalFree(drive);
}

PLT_API LPSTR DIRNODEPATH(LPSTR buffer, HGLOBAL node) {
  if (buffer == nullptr) return buffer;
  std::vector<std::string> parts;
  for (HGLOBAL at = node; at != 0;) {
    Locked n(at);
    if (!n) break;
    std::string part(reinterpret_cast<const char*>(n.get() + dirnode::kName), strnlen(reinterpret_cast<const char*>(n.get() + dirnode::kName), 8));
    const char* extension = reinterpret_cast<const char*>(n.get() + dirnode::kExtension);
    if (extension[0] != '\0') part += "." + std::string(extension, strnlen(extension, 3));
    parts.push_back(part);
    at = get16(n.get(), dirnode::kParent);
  }
  std::string path;
  for (auto part = parts.rbegin(); part != parts.rend(); ++part) path = path.empty() ? *part : withBackslash(path) + *part;
  path.resize(std::min<size_t>(path.size(), DOS_MAX_PATH - 1));
  memcpy(buffer, path.c_str(), path.size() + 1);
  return buffer;
}
