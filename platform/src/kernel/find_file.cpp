// Find first / find next over the 43-byte DOS find record.
//
// The record's 21 reserved bytes carry the whole search, as DOS kept it there:
//   0      signature 'F' (a record DosFindFirst never filled is refused)
//   1      drive (0 = A)
//   2..12  the pattern in its 11-character form
//   13     the attribute mask asked for
//   14..15 index of the next directory entry to look at (0xFFFF: the search is over)
//   16..19 number of the directory in the layer's table of searched directories
//   20     1 when the directory is a drive's root (no "." and ".." entries)
// Entries are visited in byte order of their host names, after "." and "..".
#include <sys/stat.h>

#include <cstring>
#include <map>
#include <mutex>

#include "kernel/dos_internal.h"

namespace platform::dos {
namespace {

constexpr BYTE kSignature = 'F';
constexpr WORD kSearchOver = 0xFFFF;
constexpr BYTE kSpecialBits = DOS_ATTR_HIDDEN | DOS_ATTR_SYSTEM | DOS_ATTR_DIRECTORY;

// Directories searched so far, numbered, so a record can name one in four bytes.
struct SearchedDirectories {
  std::mutex mutex;
  std::vector<std::string> paths;
  std::map<std::string, DWORD> numbers;

  DWORD numberOf(const std::string& host) {
    std::lock_guard<std::mutex> lock(mutex);
    auto found = numbers.find(host);
    if (found != numbers.end()) return found->second;
    paths.push_back(host);
    return numbers[host] = DWORD(paths.size() - 1);
  }

  bool pathOf(DWORD number, std::string& host) {
    std::lock_guard<std::mutex> lock(mutex);
    if (number >= paths.size()) return false;
    host = paths[number];
    return true;
  }
};

SearchedDirectories& searched() {
  static SearchedDirectories table;
  return table;
}

void putWord(LPBYTE at, WORD value) {
  at[0] = LOBYTE(value);
  at[1] = HIBYTE(value);
}

WORD getWord(const BYTE* at) {
  return WORD(at[0] | (at[1] << 8));
}

void putDword(LPBYTE at, DWORD value) {
  putWord(at, LOWORD(value));
  putWord(at + 2, HIWORD(value));
}

DWORD getDword(const BYTE* at) {
  return DWORD(getWord(at)) | (DWORD(getWord(at + 2)) << 16);
}

void writeEntry(LPBYTE record, BYTE attributes, const struct stat& info, const std::string& name) {
  WORD date, time;
  packDosTime(info.st_mtime, date, time);
  record[DOS_FIND_ATTRIB] = attributes;
  putWord(record + DOS_FIND_TIME, time);
  putWord(record + DOS_FIND_DATE, date);
  uint64_t size = S_ISDIR(info.st_mode) ? 0 : uint64_t(info.st_size);
  putDword(record + DOS_FIND_SIZE, DWORD(std::min<uint64_t>(size, 0xFFFFFFFF)));
  memset(record + DOS_FIND_NAME, 0, 13);
  memcpy(record + DOS_FIND_NAME, name.data(), std::min<size_t>(name.size(), 12));
}

// Continues the search held in `record` from its stored index. 0, or 18 at the end.
UINT searchOn(LPBYTE record) {
  std::string dir;
  WORD index = getWord(record + 14);
  if (record[0] != kSignature || index == kSearchOver || !searched().pathOf(getDword(record + 16), dir)) {
    return fail(ERROR_NO_MORE_FILES);
  }
  std::string pattern(reinterpret_cast<const char*>(record + 2), 11);
  BYTE wanted = record[13];
  bool root = record[20] == 1;
  std::vector<DirEntry> entries;
  if (!listDirectory(dir, entries)) return fail(ERROR_NO_MORE_FILES);
  size_t specials = root ? 0 : 2;
  for (size_t i = index; i < entries.size() + specials; ++i) {
    std::string name = i < specials ? std::string(i + 1, '.') : entries[i - specials].shortName;
    if (!matchFcb(pattern, fcbForm(name))) continue;
    std::string host = i == 0 && specials ? dir
                       : i == 1 && specials ? joinHost(dir, "..")
                                            : joinHost(dir, entries[i - specials].host);
    struct stat info;
    if (stat(host.c_str(), &info) != 0) continue;
    std::string hostName = i < specials ? name : entries[i - specials].host;
    BYTE attributes = hostAttributes(host, hostName, info.st_mode);
    if (attributes & kSpecialBits & ~wanted) continue;
    writeEntry(record, attributes, info, name);
    putWord(record + 14, i + 1 >= kSearchOver ? kSearchOver : WORD(i + 1));
    return 0;
  }
  putWord(record + 14, kSearchOver);
  return fail(ERROR_NO_MORE_FILES);
}

// A search for the volume label alone: the label of the spec's drive when it matches.
UINT findLabel(const DosPath& spec, const std::string& patternFcb, LPBYTE record) {
  std::string label = volumeLabelEntry(spec.drive);
  if (label.empty() || !matchFcb(patternFcb, fcbForm(label))) return fail(ERROR_NO_MORE_FILES);
  std::string root = driveRoot(spec.drive);
  struct stat info;
  if (stat(root.c_str(), &info) != 0) return fail(ERROR_NO_MORE_FILES);
  record[0] = kSignature;
  putWord(record + 14, kSearchOver);
  writeEntry(record, DOS_ATTR_VOLUME, info, label);
  return 0;
}

}  // namespace
}  // namespace platform::dos

using namespace platform::dos;

PLT_API UINT DosFindFirst(LPCSTR spec, UINT attributes, LPBYTE record) {
  if (!record) return fail(ERROR_INVALID_PARAMETER);
  memset(record, 0, DOS_FIND_RECORD_SIZE);
  DosPath parsed;
  if (UINT error = parseDosPath(spec, true, parsed)) return error;
  if (parsed.components.empty()) return fail(ERROR_NO_MORE_FILES);
  std::string pattern = parsed.components.back();
  std::string dir;
  if (UINT error = resolveParent(parsed, dir)) return error;
  std::string patternFcb = fcbForm(pattern);
  if ((attributes & 0xFF) == DOS_ATTR_VOLUME) return findLabel(parsed, patternFcb, record);
  if (!hasWildcards(pattern)) {
    // A name without wildcards may be a long host name: search for its short name instead.
    std::vector<DirEntry> entries;
    if (listDirectory(dir, entries)) {
      if (const DirEntry* entry = findEntry(entries, pattern)) patternFcb = fcbForm(entry->shortName);
    }
  }
  record[0] = kSignature;
  record[1] = BYTE(parsed.drive);
  memcpy(record + 2, patternFcb.data(), 11);
  record[13] = BYTE(attributes);
  putWord(record + 14, 0);
  putDword(record + 16, searched().numberOf(dir));
  record[20] = parsed.components.size() == 1 ? 1 : 0;
  return searchOn(record);
}

PLT_API UINT DosFindNext(LPBYTE record) {
  if (!record) return fail(ERROR_INVALID_PARAMETER);
  return searchOn(record);
}

PLT_API void DosReadFindRecord(const BYTE* record, DOSFINDDATA* data) {
  data->attrib = record[DOS_FIND_ATTRIB];
  data->wr_time = getWord(record + DOS_FIND_TIME);
  data->wr_date = getWord(record + DOS_FIND_DATE);
  data->size = getDword(record + DOS_FIND_SIZE);
  memcpy(data->name, record + DOS_FIND_NAME, 13);
  data->name[12] = '\0';
}
