// Internal interfaces shared by the DOS facilities of the kernel (drives, paths, names, files,
// locks, find, profiles). Everything here is in code page 1252 unless it says "host", which means
// bytes of a Linux path (UTF-8 by convention).
#pragma once

#include <cstdint>
#include <ctime>
#include <sys/types.h>
#include <string>
#include <vector>

#include "kernel/file.h"
#include "kernel/path.h"

namespace platform::dos {

// ---- last error (file_handles.cpp) ----------------------------------------------------------
// Records `error` for DosGetLastError and returns it, so failures read `return fail(3);`.
UINT fail(UINT error);
// Records `error` and returns HFILE_ERROR.
HFILE failHandle(UINT error);
// The DOS error for a host errno value.
UINT errorFromErrno(int err);

// ---- names (dos_names.cpp) ------------------------------------------------------------------
// Code page 1252 case folding of one byte.
char upper(char c);
std::string upperString(const std::string& text);
bool equalNoCase(const std::string& a, const std::string& b);
// True when `name` (code page 1252, upper-cased already or not) is a valid DOS 8.3 name.
bool isShortName(const std::string& name);
// Host name bytes (UTF-8) as code page 1252; false when some character has no 1252 form (it is
// then '?' in `ansi`).
bool hostToAnsi(const std::string& host, std::string& ansi);
// Code page 1252 as host bytes (UTF-8).
std::string ansiToHost(const std::string& ansi);

// One entry of a host directory with the DOS names it is shown under.
struct DirEntry {
  std::string host;       // the host name
  std::string ansi;       // the host name in code page 1252 ('?' where it has no such form)
  std::string shortName;  // the 8.3 name (an alias when needed), upper case: find results
  std::string pathName;   // the name in DOS paths: the upper-cased name itself, or the 8.3 alias
                          // when no code page 1252 form exists or the upper case clashes
};
// Lists `hostDir` (without "." and ".."), in byte order of the host names, with names given as
// path.h describes. False when the directory cannot be read.
bool listDirectory(const std::string& hostDir, std::vector<DirEntry>& entries);
// The entry of `entries` that `name` denotes: an exact host name, a name equal without regard to
// case, or a short name. Null when none.
const DirEntry* findEntry(const std::vector<DirEntry>& entries, const std::string& name);

// The 11-character blank-padded form (8 + 3) of a name or pattern, '*' expanded to '?'.
std::string fcbForm(const std::string& name);
// 8.3 pattern matching on the fcb forms.
bool matchFcb(const std::string& patternFcb, const std::string& nameFcb);
bool hasWildcards(const std::string& name);
// Copies `text` with its NUL into `buffer` of `size` bytes; 0, or 111 (recorded) when it does not fit.
UINT copyOut(const std::string& text, char* buffer, UINT size);

// ---- drives (drives.cpp) --------------------------------------------------------------------
// The host root directory of drive `drive` (0 = A), "" when unmapped.
std::string driveRoot(int drive);
// The Windows directory on the host (created on first use).
std::string windowsDirHost();
// The volume label of drive `drive` (0 = A) as a find record names it, "" when there is none.
std::string volumeLabelEntry(int drive);

// ---- paths (path_resolve.cpp) ---------------------------------------------------------------
// A DOS path split into its drive and folded components (no ".", no "..").
struct DosPath {
  int drive = 0;                        // 0 = A
  std::vector<std::string> components;  // as written (code page 1252)
};
// Parses `path` against the current drive and directory. `wildcardsInLast` lets the last
// component hold '*' and '?'. Returns 0, 15 or 3.
UINT parseDosPath(const char* path, bool wildcardsInLast, DosPath& out);
// `name` inside host directory `dir`.
std::string joinHost(const std::string& dir, const std::string& name);
// The qualified DOS text "C:\A\B" of `path` (components upper-cased).
std::string dosText(const DosPath& path);

// A parsed path resolved on the host.
struct ResolvedPath {
  std::string host;      // host path of the whole path
  std::string dos;       // qualified DOS path, existing components by their path names
  std::string shortDos;  // the same with every existing component as its 8.3 name
  bool exists = false;   // the last component exists
};
// Resolves every component; only the last may be missing. Returns 0, 15 or 3.
UINT resolvePath(const DosPath& path, ResolvedPath& out);
// parseDosPath + resolvePath.
UINT resolveDosPath(const char* path, ResolvedPath& out);
// The host directory of a parsed path without its last component (must exist). Returns 0, 15, 3.
UINT resolveParent(const DosPath& path, std::string& hostDir);

// ---- current drive and directory (current_dir.cpp) ------------------------------------------
int currentDrive();
// The current directory components of `drive` (0 = A), as short names.
std::vector<std::string> currentDirOf(int drive);
// Resets every drive's current directory to its root (after a remap).
void resetCurrentDir(int drive);

// ---- dates (file_info.cpp) ------------------------------------------------------------------
// Local-time DOS date and time words of a host time.
void packDosTime(time_t when, WORD& date, WORD& time);
// The host time of DOS date and time words; false for an impossible date or time.
bool unpackDosTime(WORD date, WORD time, time_t& when);
// DOS attributes of a host file (from its mode, its name and its extended attribute).
BYTE hostAttributes(const std::string& hostPath, const std::string& name, mode_t mode);
// Stores the hidden, system and archive bits in the file's extended attribute and the read-only
// bit in its permissions. Returns 0 or 5 (the file system keeps no extended attributes and the
// bits differ from what the name and mode imply).
UINT storeAttributes(const std::string& hostPath, const std::string& name, BYTE attributes);

// ---- open files (file_handles.cpp) ----------------------------------------------------------
struct OpenFileEntry {
  int fd = -1;
  int access = 0;                // READ, WRITE, READ_WRITE
  bool canLockExclusive = true;  // the host descriptor is writable
  // Opened readable with OF_SHARE_EXCLUSIVE: no other handle can be open on the file, so no other
  // handle's region lock can stand in the way of a transfer.
  bool exclusive = false;
  // The DOS file pointer. Transfers go through pread and pwrite at it, so the host descriptor's
  // own offset is never used.
  off_t position = 0;
  std::vector<std::pair<uint64_t, uint64_t>> regions;  // locked [offset, offset + length)
};
// Opens `path` with DOS access and share bits; `create` creates (or truncates with `truncate`),
// `exclusiveCreate` fails with 80 on an existing file; `attribute` applies to a created file.
// Returns the handle or HFILE_ERROR with the last error set.
HFILE openHandle(const char* path, int mode, bool create, bool truncate, bool exclusiveCreate,
                 UINT attribute);
// The same for a path resolved already.
HFILE openResolved(const ResolvedPath& resolved, int mode, bool create, bool truncate,
                   bool exclusiveCreate, UINT attribute);
// Runs `fn` on the entry of `file` under the table's lock; returns 6 for a bad handle, else fn's.
UINT withFileEntry(HFILE file, UINT (*fn)(OpenFileEntry&, void*), void* context);
template <typename Fn>
UINT withFile(HFILE file, Fn fn) {
  return withFileEntry(
      file, [](OpenFileEntry& entry, void* ctx) { return (*static_cast<Fn*>(ctx))(entry); }, &fn);
}

// ---- share modes (region_locks.cpp) ---------------------------------------------------------
// Takes the share-mode markers of a new open on `fd`; 0 or 32 (nothing held on failure).
UINT acquireShareMode(int fd, bool readable, int access, int share);
// True when another handle holds a region lock on some byte of [start, start + length).
bool lockedByOther(int fd, off_t start, size_t length);

}  // namespace platform::dos
