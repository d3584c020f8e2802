// PLTDLL file search: find handles, recursive enumeration, DOS pattern matching, disk space and
// nested directory creation.
#include <cstring>
#include <string>

#include "base/files.h"
#include "base/strings.h"
#include "kernel.h"
#include "kernel/locked_block.h"
#include "pltdll/dos.h"

namespace {

// Copies the entry of a find record to the caller's name and attribute outputs.
void reportEntry(const BYTE* record, LPSTR name, LPWORD attribute) {
  // 13 bytes hold an 8.3 name: 8 characters, the point, 3 more and the closing zero. The caller's
  // buffer needs that much room.
  STRNNCPY(name, reinterpret_cast<LPCSTR>(record + DOS_FIND_NAME), 13);
  *attribute = record[DOS_FIND_ATTRIB];
}

// Runs `call` on the library's own local heap.
template <typename Call>
auto onLibraryHeap(Call call) {
  // The caller's heap is put back after the call, so handles made or freed inside `call` belong to
  // the library's heap and not to the caller's.
  UINT previous = PltSetLocalHeap(0);
  auto result = call();
  PltSetLocalHeap(previous);
  return result;
}

// One part (name or extension) of a DOS pattern against the same part of a name.
bool matchPart(const std::string& pattern, const std::string& name) {
  size_t n = 0;
  for (char p : pattern) {
    // Whatever follows a star in the same part is ignored: "A*B" matches every part that begins
    // with A.
    if (p == '*') return true;
    if (p == '?') {
      if (n < name.size()) ++n;
      continue;
    }
    if (n >= name.size() || name[n] != p) return false;
    ++n;
  }
  // Characters left over in the name are a mismatch: pattern "AB" refuses ABC.
  return n == name.size();
}

// Splits at the first point and cuts both parts to 8.3 length, so longer text compares by its
// first 8 and 3 characters.
void splitName(const std::string& text, std::string& base, std::string& extension, bool& hasPoint) {
  size_t point = text.find('.');
  hasPoint = point != std::string::npos;
  base = text.substr(0, hasPoint ? point : text.size());
  extension = hasPoint ? text.substr(point + 1) : std::string();
  if (base.size() > 8) base.resize(8);
  if (extension.size() > 3) extension.resize(3);
}

// One instance is shared by all levels of the recursion; `stopped` is how a 0 from the callback
// deep down ends the levels above.
struct Enumeration {
  ENUMFILESPROC callback;
  WORD user1;
  WORD user2;
  bool stopped = false;
};

// Enumerates one directory; answers the last callback result made in it (1 when none).
SHORT enumerateDirectory(Enumeration& run, std::string directory, std::string pattern, WORD attributes) {
  STRUPR(directory.data());
  STRUPR(pattern.data());
  bool recurse = (attributes & DOS_ATTR_DIRECTORY) != 0;
  // When recursing, the search takes every entry, because a subdirectory's own name need not match
  // the pattern. The pattern is applied further down.
  std::string spec = directory + "\\" + (recurse ? "*.*" : pattern);
  BYTE record[DOS_FIND_RECORD_SIZE] = {};
  UINT found = SYSFINDFIRST(attributes, spec.c_str(), record);
  while (found == 0 && record[DOS_FIND_NAME] == '.') found = SYSFINDNEXT(record);
  SHORT last = 1;
  for (; found == 0 && !run.stopped; found = SYSFINDNEXT(record)) {
    std::string name(reinterpret_cast<const char*>(record + DOS_FIND_NAME), strnlen(reinterpret_cast<const char*>(record + DOS_FIND_NAME), 13));
    std::string path = directory + "\\" + name;
    if (recurse) {
      // Entries below a path are reported before the path itself. The nested result is dropped;
      // only `run.stopped` carries upwards.
      enumerateDirectory(run, path, pattern, attributes);
      if (run.stopped) break;
    }
    // SYSFILESPEC upper-cases both arguments in place, so it gets a copy of the pattern. `path`
    // was built before and is not touched by it.
    std::string patternCopy = pattern;
    if (!SYSFILESPEC(patternCopy.data(), name.data())) continue;
    BYTE entry[DOS_FIND_RECORD_SIZE];
    // The callback gets a copy, so that nothing it writes there can disturb the record SYSFINDNEXT
    // continues from.
    std::memcpy(entry, record, sizeof entry);
    last = run.callback(entry, path.data(), run.user1, run.user2);
    if (last == 0) run.stopped = true;
  }
  return last;
}

}  // namespace

PLT_API HLOCAL FILEFINDFIRST(LPSTR name, LPWORD attribute, LPCSTR spec, WORD attributes) {
  // The search starts on the stack, so a pattern without a match costs no heap block.
  BYTE record[DOS_FIND_RECORD_SIZE] = {};
  if (SYSFINDFIRST(attributes, spec, record) != 0) return 0;
  // This block becomes the search handle. FILEFINDNEXT frees it when the entries run out; until
  // then it stays allocated.
  HLOCAL search = onLibraryHeap([] { return LocalAlloc(LMEM_MOVEABLE, DOS_FIND_RECORD_SIZE); });
  if (search == 0) return 0;
  onLibraryHeap([&] { return std::memcpy(platform::LockedLocalBlock<>(search).get(), record, sizeof record); });
  reportEntry(record, name, attribute);
  return search;
}

PLT_API HLOCAL FILEFINDNEXT(LPSTR name, LPWORD attribute, HLOCAL search) {
  if (search == 0) return 0;
  return onLibraryHeap([&]() -> HLOCAL {
    platform::LockedLocalBlock<BYTE> record(search);
    if (!record) return 0;
    bool found = SYSFINDNEXT(record.get()) == 0;
    if (found) reportEntry(record.get(), name, attribute);
    // The block must be unlocked before LocalFree, and the whole step runs inside onLibraryHeap
    // because the handle belongs to that heap.
    record.unlock();
    if (found) return search;
    // After this the caller's handle is dead; the answer 0 tells it so. While entries remain, the
    // same handle is answered again.
    LocalFree(search);
    return 0;
  });
}

PLT_API SHORT ENUMFILES(LPCSTR spec, WORD attributes, ENUMFILESPROC callback, WORD user1, WORD user2) {
  std::string text = spec;
  size_t separator = text.find_last_of("\\/:");
  std::string directory = separator == std::string::npos ? "." : text.substr(0, separator);
  // "C:*.TXT" searches "C:.", the drive's current directory. Without the point, the added
  // backslash would turn it into the root.
  if (separator != std::string::npos && text[separator] == ':') directory = text.substr(0, separator + 1) + ".";
  std::string pattern = separator == std::string::npos ? text : text.substr(separator + 1);
  Enumeration run{callback, user1, user2};
  SHORT last = enumerateDirectory(run, directory, pattern, attributes);
  // A stop in a subdirectory has to be reported as 0 here, since the outer level's own last result
  // may be non-zero.
  return run.stopped ? 0 : last;
}

PLT_API BOOL SYSFILESPEC(LPSTR pattern, LPSTR name) {
  STRUPR(pattern);
  STRUPR(name);
  std::string patternBase, patternExtension, nameBase, nameExtension;
  bool patternPoint = false, namePoint = false;
  splitName(pattern, patternBase, patternExtension, patternPoint);
  splitName(name, nameBase, nameExtension, namePoint);
  // A point is needed in both or in neither: "*" does not match A.TXT, and "*.*" does not match
  // README.
  if (patternPoint != namePoint) return 0;
  return matchPart(patternBase, nameBase) && (!patternPoint || matchPart(patternExtension, nameExtension));
}

namespace {
LONG diskBytes(WORD drive, bool freeOnly) {
  DiskInfoRecord info{};
  if (!SYSDISKINFO(drive, &info)) return -1;
  DWORD clusters = freeOnly ? info.freeClusters : info.totalClusters;
  // The first factor is widened so that the product is formed in 32 bits: 512 bytes, 64 sectors
  // and 65535 clusters give 2147450880, just within a LONG.
  return static_cast<LONG>(static_cast<DWORD>(info.bytesPerSector) * info.sectorsPerCluster * clusters);
}
}  // namespace

PLT_API LONG SYSDISKBYTESFREE(WORD drive) { return diskBytes(drive, true); }
PLT_API LONG SYSDISKBYTESTOTAL(WORD drive) { return diskBytes(drive, false); }

PLT_API BOOL FULLMKDIR(LPCSTR path) {
  std::string text = path;
  // The drive and leading separators are skipped, so no attempt is made to create "C:" or the
  // root.
  size_t start = (text.size() >= 2 && text[1] == ':') ? 2 : 0;
  while (start < text.size() && (text[start] == '\\' || text[start] == '/')) ++start;
  for (size_t i = start; i < text.size(); ++i) {
    // Results are ignored because parents may exist already; only the final call decides the
    // answer. "C:\A\B\C" tries C:\A, then C:\A\B, then the whole path.
    if (text[i] == '\\' || text[i] == '/') DosMakeDir(text.substr(0, i).c_str());
  }
  return DosMakeDir(path) == 0;
}
