// File dates and times (DOS packed words), attributes, and the DOS name operations: delete,
// rename, make and remove directory.
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "kernel/dos_internal.h"

namespace platform::dos {
namespace {

// Translates between DOS dates, attribute bits and paths and what the host file system keeps.
// Functions that take a path resolve it to a host name first and then make one or more POSIX calls
// on it; those that take a handle run inside withFile. The attribute byte comes from two places:
// directory and read-only follow the host mode, while hidden, system and archive live in a
// one-byte extended attribute, or are implied by name and type when that byte cannot be read.
const char kAttributeName[] = "user.dos.attrib";
constexpr BYTE kKeptBits = DOS_ATTR_HIDDEN | DOS_ATTR_SYSTEM | DOS_ATTR_ARCHIVE;

// Stands in for the stored byte: a regular ".profile" counts as hidden and archive, a directory
// "SRC" as neither.
BYTE impliedBits(const std::string& name, mode_t mode) {
  BYTE bits = 0;
  if (!name.empty() && name[0] == '.' && name != "." && name != "..") bits |= DOS_ATTR_HIDDEN;
  if (S_ISREG(mode)) bits |= DOS_ATTR_ARCHIVE;
  return bits;
}

std::string lastComponent(const std::string& host) {
  // Without a slash, rfind gives npos and npos + 1 wraps to 0, so the whole string comes back.
  return host.substr(host.rfind('/') + 1);
}

// Resolves a DOS path to an existing entry: 0 with its status, else 2 or 3.
UINT existing(LPCSTR path, ResolvedPath& resolved, struct stat& info) {
  if (UINT error = resolveDosPath(path, resolved)) return error;
  // stat follows symbolic links, so `info` describes the target, and a dangling link counts as not
  // found.
  if (!resolved.exists || stat(resolved.host.c_str(), &info) != 0) {
    return fail(ERROR_FILE_NOT_FOUND);
  }
  return 0;
}

// True when the resolved directory is the current directory of its drive.
bool isCurrentDirectory(const ResolvedPath& resolved) {
  int drive = resolved.dos[0] - 'A';
  std::string current = std::string(1, resolved.dos[0]) + ":\\";
  std::vector<std::string> parts = currentDirOf(drive);
  // No separator goes before the first part because the drive prefix already ends in one: parts A
  // and B on drive C give C:\A\B, and no parts give C:\.
  for (size_t i = 0; i < parts.size(); ++i) current += (i ? "\\" : "") + parts[i];
  return equalNoCase(current, resolved.dos);
}

}  // namespace

void packDosTime(time_t when, WORD& date, WORD& time) {
  struct tm local;
  localtime_r(&when, &local);
  int year = local.tm_year + 1900;
  if (year < 1980) {
    // Dates before the DOS epoch become 1 January 1980, midnight.
    date = (0 << 9) | (1 << 5) | 1;
    time = 0;
    return;
  }
  // The year has seven bits, so 1980 + 127 is the last that fits; month, day and time stay as they
  // are.
  if (year > 2107) year = 2107;
  // For example 24 August 1995 packs as 15, 8 and 24, giving 0x1F18.
  date = WORD(((year - 1980) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
  // Seconds are kept in steps of two, so 13:45:31 packs as 0x6DAF and reads back as 13:45:30.
  time = WORD((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
}

bool unpackDosTime(WORD date, WORD time, time_t& when) {
  struct tm local = {};
  local.tm_year = 80 + (date >> 9);
  local.tm_mon = ((date >> 5) & 0x0F) - 1;
  local.tm_mday = date & 0x1F;
  local.tm_hour = time >> 11;
  local.tm_min = (time >> 5) & 0x3F;
  local.tm_sec = (time & 0x1F) * 2;
  // A negative value lets mktime work out whether summer time applied on that date.
  local.tm_isdst = -1;
  // The bit fields can hold more than a real date or time, such as month 0, minute 63 or second
  // 62. A date word of 0 is refused here.
  if (local.tm_mon < 0 || local.tm_mon > 11 || local.tm_mday < 1 || local.tm_hour > 23 ||
      local.tm_min > 59 || local.tm_sec > 59) {
    return false;
  }
  // mktime normalises its argument in place, so the requested day and month are kept for
  // comparison. `when` is written even if the result is then false.
  struct tm check = local;
  when = mktime(&local);
  // mktime moves a 31 February into March: such a date does not exist.
  return when != time_t(-1) && local.tm_mday == check.tm_mday && local.tm_mon == check.tm_mon;
}

BYTE hostAttributes(const std::string& hostPath, const std::string& name, mode_t mode) {
  BYTE attributes = S_ISDIR(mode) ? DOS_ATTR_DIRECTORY : 0;
  if (!S_ISDIR(mode) && !(mode & S_IWUSR)) attributes |= DOS_ATTR_READONLY;
  BYTE stored;
  // Only a value of exactly one byte counts. It replaces the implied bits entirely, so a stored 0
  // makes ".profile" visible.
  if (getxattr(hostPath.c_str(), kAttributeName, &stored, 1) == 1) {
    attributes |= stored & kKeptBits;
  } else {
    attributes |= impliedBits(name, mode);
  }
  return attributes;
}

UINT storeAttributes(const std::string& hostPath, const std::string& name, BYTE attributes) {
  struct stat info;
  if (stat(hostPath.c_str(), &info) != 0) return fail(errorFromErrno(errno));
  // Directories keep their mode, so a read-only request on one has no effect.
  if (!S_ISDIR(info.st_mode)) {
    mode_t mode = info.st_mode & 07777;
    // Read-only takes write permission from everyone; clearing it gives write permission back to
    // the owner alone.
    mode = (attributes & DOS_ATTR_READONLY) ? mode & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH)
                                            : mode | S_IWUSR;
    if (chmod(hostPath.c_str(), mode) != 0) return fail(errorFromErrno(errno));
  }
  BYTE kept = attributes & kKeptBits;
  // A failed store is an error only when the wanted bits differ from the implied ones: on a
  // regular file "notes", archive alone still succeeds but hidden does not.
  if (setxattr(hostPath.c_str(), kAttributeName, &kept, 1, 0) != 0 &&
      kept != impliedBits(name, info.st_mode)) {
    return fail(ERROR_ACCESS_DENIED);
  }
  return 0;
}

}  // namespace platform::dos

using namespace platform::dos;

PLT_API UINT DosGetFileTime(HFILE file, LPWORD date, LPWORD time) {
  return withFile(file, [&](OpenFileEntry& entry) -> UINT {
    struct stat info;
    if (fstat(entry.fd, &info) != 0) return fail(ERROR_INVALID_HANDLE);
    WORD d, t;
    packDosTime(info.st_mtime, d, t);
    // Either pointer may be null when the caller wants just one of the words.
    if (date) *date = d;
    if (time) *time = t;
    return 0;
  });
}

PLT_API UINT DosSetFileTime(HFILE file, WORD date, WORD time) {
  return withFile(file, [&](OpenFileEntry& entry) -> UINT {
    time_t when;
    if (!unpackDosTime(date, time, when)) return fail(ERROR_INVALID_DATA);
    struct timespec times[2];
    times[0].tv_sec = 0;
    // Leaves the access time untouched, as only the modification time is being set.
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = when;
    times[1].tv_nsec = 0;
    if (futimens(entry.fd, times) != 0) return fail(errorFromErrno(errno));
    return 0;
  });
}

PLT_API UINT DosGetFileAttr(LPCSTR path, LPWORD attributes) {
  ResolvedPath resolved;
  struct stat info;
  if (UINT error = existing(path, resolved, info)) return error;
  if (attributes) *attributes = hostAttributes(resolved.host, lastComponent(resolved.host), info.st_mode);
  return 0;
}

PLT_API UINT DosSetFileAttr(LPCSTR path, WORD attributes) {
  // Refused before the path is looked at, so a missing file also gives access denied here. The
  // mask covers bits 6 to 15, so the later cast to BYTE loses nothing.
  if (attributes & (DOS_ATTR_VOLUME | DOS_ATTR_DIRECTORY | 0xFFC0)) return fail(ERROR_ACCESS_DENIED);
  ResolvedPath resolved;
  struct stat info;
  if (UINT error = existing(path, resolved, info)) return error;
  return storeAttributes(resolved.host, lastComponent(resolved.host), BYTE(attributes));
}

PLT_API UINT DosDelete(LPCSTR path) {
  ResolvedPath resolved;
  struct stat info;
  if (UINT error = existing(path, resolved, info)) return error;
  // unlink checks the containing directory's permissions, not the file's own, so the read-only
  // rule has to be applied here.
  if (S_ISDIR(info.st_mode) || !(info.st_mode & S_IWUSR)) return fail(ERROR_ACCESS_DENIED);
  if (unlink(resolved.host.c_str()) != 0) return fail(errorFromErrno(errno));
  return 0;
}

PLT_API UINT DosRename(LPCSTR oldPath, LPCSTR newPath) {
  ResolvedPath from;
  struct stat info;
  if (UINT error = existing(oldPath, from, info)) return error;
  DosPath target;
  if (UINT error = parseDosPath(newPath, false, target)) return error;
  // A rename never moves an entry to another drive.
  if (target.drive != from.dos[0] - 'A') return fail(ERROR_NOT_SAME_DEVICE);
  ResolvedPath to;
  if (UINT error = resolvePath(target, to)) return error;
  // POSIX rename would silently replace an existing file.
  if (to.exists) return fail(ERROR_ACCESS_DENIED);
  std::string parent;
  // Called for its error alone; `parent` is not used afterwards.
  if (UINT error = resolveParent(target, parent)) return error;
  if (rename(from.host.c_str(), to.host.c_str()) != 0) return fail(errorFromErrno(errno));
  return 0;
}

PLT_API UINT DosMakeDir(LPCSTR path) {
  DosPath parsed;
  if (UINT error = parseDosPath(path, false, parsed)) return error;
  // No components means the drive's root, which cannot be created.
  if (parsed.components.empty()) return fail(ERROR_ACCESS_DENIED);
  std::string parent;
  if (UINT error = resolveParent(parsed, parent)) return error;
  ResolvedPath resolved;
  if (UINT error = resolvePath(parsed, resolved)) return error;
  if (resolved.exists) return fail(ERROR_ACCESS_DENIED);
  if (mkdir(resolved.host.c_str(), 0777) != 0) return fail(errorFromErrno(errno));
  return 0;
}

PLT_API UINT DosRemoveDir(LPCSTR path) {
  ResolvedPath resolved;
  struct stat info;
  // Each of these failures, a plain file included, reports path not found, whereas existing()
  // would answer file not found.
  if (resolveDosPath(path, resolved) != 0 || !resolved.exists ||
      stat(resolved.host.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    return fail(ERROR_PATH_NOT_FOUND);
  }
  // The host's rmdir knows nothing of the current directory kept for each drive.
  if (isCurrentDirectory(resolved)) return fail(ERROR_CURRENT_DIRECTORY);
  if (rmdir(resolved.host.c_str()) != 0) return fail(errorFromErrno(errno));
  return 0;
}
