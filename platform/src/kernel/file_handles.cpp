// DOS file handles: the handle table, the _l* and _h* calls, DOS create, and the last DOS error.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <mutex>

#include "kernel/dos_internal.h"

namespace platform::dos {
namespace {

thread_local UINT lastError = 0;

// Handles start at 5 as DOS's did (0-4 were the standard devices).
constexpr int kFirstHandle = 5;
constexpr size_t kMaxHandles = 0x7FFF - kFirstHandle;

struct HandleTable {
  std::recursive_mutex mutex;
  std::vector<std::unique_ptr<OpenFileEntry>> slots;
};

HandleTable& handles() {
  static HandleTable table;
  return table;
}

HFILE registerEntry(std::unique_ptr<OpenFileEntry> entry) {
  HandleTable& table = handles();
  std::lock_guard<std::recursive_mutex> lock(table.mutex);
  size_t index = 0;
  while (index < table.slots.size() && table.slots[index]) ++index;
  if (index == table.slots.size()) {
    if (index >= kMaxHandles) {
      close(entry->fd);
      return failHandle(ERROR_TOO_MANY_OPEN_FILES);
    }
    table.slots.emplace_back();
  }
  table.slots[index] = std::move(entry);
  return HFILE(index + kFirstHandle);
}

// Reads or writes `count` bytes through `file`; `done` receives the bytes moved.
UINT transfer(HFILE file, void* buffer, const void* source, size_t count, size_t& done) {
  done = 0;
  return withFile(file, [&](OpenFileEntry& entry) -> UINT {
    bool writing = source != nullptr;
    if (writing ? entry.access == READ : entry.access == WRITE) return fail(ERROR_ACCESS_DENIED);
    if (count > 0 && !(writing ? source : buffer)) return fail(ERROR_INVALID_PARAMETER);
    if (writing && count == 0) {
      // DOS function 40h with no bytes sets the file's size to the current position.
      if (ftruncate(entry.fd, entry.position) != 0) return fail(errorFromErrno(errno));
      return 0;
    }
    if (count > 0 && !entry.exclusive && lockedByOther(entry.fd, entry.position, count)) {
      return fail(ERROR_LOCK_VIOLATION);
    }
    while (done < count) {
      off_t at = entry.position + off_t(done);
      ssize_t moved = writing ? pwrite(entry.fd, static_cast<const char*>(source) + done, count - done, at)
                              : pread(entry.fd, static_cast<char*>(buffer) + done, count - done, at);
      if (moved < 0 && errno == EINTR) continue;
      if (moved < 0) {
        entry.position += off_t(done);
        // A full disk ends a write short, as DOS reports it; other failures are errors.
        if (writing && errno == ENOSPC) return 0;
        return fail(errorFromErrno(errno));
      }
      if (moved == 0) break;
      done += size_t(moved);
    }
    entry.position += off_t(done);
    return 0;
  });
}

}  // namespace

UINT fail(UINT error) {
  lastError = error;
  return error;
}

HFILE failHandle(UINT error) {
  lastError = error;
  return HFILE_ERROR;
}

UINT errorFromErrno(int err) {
  switch (err) {
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EEXIST:
    case ENOTEMPTY: return ERROR_ACCESS_DENIED;
    case EROFS: return ERROR_WRITE_PROTECT;
    case EBADF: return ERROR_INVALID_HANDLE;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EXDEV: return ERROR_NOT_SAME_DEVICE;
    case ENOSPC: return ERROR_HANDLE_DISK_FULL;
    case EAGAIN: return ERROR_LOCK_VIOLATION;
    case ENAMETOOLONG: return ERROR_PATH_NOT_FOUND;
    default: return ERROR_ACCESS_DENIED;
  }
}

UINT withFileEntry(HFILE file, UINT (*fn)(OpenFileEntry&, void*), void* context) {
  HandleTable& table = handles();
  std::lock_guard<std::recursive_mutex> lock(table.mutex);
  long index = long(file) - kFirstHandle;
  if (index < 0 || size_t(index) >= table.slots.size() || !table.slots[size_t(index)]) {
    return fail(ERROR_INVALID_HANDLE);
  }
  return fn(*table.slots[size_t(index)], context);
}

HFILE openResolved(const ResolvedPath& resolved, int mode, bool create, bool truncate,
                   bool exclusiveCreate, UINT attribute) {
  int access = mode & 0x03;
  int share = mode & 0x70;
  if (access == 3 || share > OF_SHARE_DENY_NONE) return failHandle(ERROR_INVALID_ACCESS);
  struct stat info;
  bool exists = stat(resolved.host.c_str(), &info) == 0;
  if (exists && S_ISDIR(info.st_mode)) return failHandle(ERROR_ACCESS_DENIED);
  if (exists && exclusiveCreate) return failHandle(ERROR_FILE_EXISTS);
  if (!exists && !create) return failHandle(ERROR_FILE_NOT_FOUND);
  // Read-only is the owner's write permission, also for a user the host would let write.
  if (exists && (create || access != READ) && !(info.st_mode & S_IWUSR)) {
    return failHandle(ERROR_ACCESS_DENIED);
  }

  int flags = O_CLOEXEC | (create ? O_CREAT : 0) | (exclusiveCreate ? O_EXCL : 0);
  // The host descriptor is opened for reading and writing where the file allows it, so that
  // share modes and region locks can be placed; the DOS access mode is checked by the calls.
  int fd = open(resolved.host.c_str(), flags | O_RDWR, 0666);
  bool readable = true;
  bool writable = true;
  if (fd < 0 && (errno == EACCES || errno == EROFS || errno == ETXTBSY) && !create) {
    if (access == READ) {
      fd = open(resolved.host.c_str(), flags | O_RDONLY);
      writable = false;
    } else if (access == WRITE) {
      fd = open(resolved.host.c_str(), flags | O_WRONLY);
      readable = false;
    }
  }
  if (fd < 0) return failHandle(errno == EEXIST ? ERROR_FILE_EXISTS : errorFromErrno(errno));
  if (UINT error = acquireShareMode(fd, readable, access, share)) {
    close(fd);
    return failHandle(error);
  }
  if (create && truncate && ftruncate(fd, 0) != 0) {
    UINT error = errorFromErrno(errno);
    close(fd);
    return failHandle(error);
  }
  if (create && attribute & (DOS_ATTR_READONLY | DOS_ATTR_HIDDEN | DOS_ATTR_SYSTEM)) {
    // The attribute is set at once; this handle stays writable, as the creating handle in DOS.
    std::string name = resolved.host.substr(resolved.host.rfind('/') + 1);
    storeAttributes(resolved.host, name, BYTE(attribute | DOS_ATTR_ARCHIVE));
  }
  auto entry = std::make_unique<OpenFileEntry>();
  entry->fd = fd;
  entry->access = access;
  entry->canLockExclusive = writable;
  entry->exclusive = readable && share == OF_SHARE_EXCLUSIVE;
  return registerEntry(std::move(entry));
}

HFILE openHandle(const char* path, int mode, bool create, bool truncate, bool exclusiveCreate,
                 UINT attribute) {
  ResolvedPath resolved;
  if (resolveDosPath(path, resolved) != 0) return HFILE_ERROR;
  return openResolved(resolved, mode, create, truncate, exclusiveCreate, attribute);
}

}  // namespace platform::dos

using namespace platform::dos;

PLT_API UINT DosGetLastError() {
  return lastError;
}

PLT_API void DosSetLastError(UINT error) {
  lastError = error;
}

PLT_API HFILE _lopen(LPCSTR path, int mode) {
  return openHandle(path, mode, false, false, false, 0);
}

PLT_API HFILE _lcreat(LPCSTR path, int attribute) {
  return openHandle(path, READ_WRITE, true, true, false, UINT(attribute));
}

PLT_API HFILE DosCreateFile(LPCSTR path, UINT attribute, BOOL failIfExists) {
  return openHandle(path, READ_WRITE, true, !failIfExists, failIfExists, attribute);
}

PLT_API UINT _lread(HFILE file, LPVOID buffer, UINT count) {
  size_t done;
  if (transfer(file, buffer, nullptr, count, done) != 0) return UINT(HFILE_ERROR);
  return UINT(done);
}

PLT_API UINT _lwrite(HFILE file, LPCVOID buffer, UINT count) {
  size_t done;
  if (transfer(file, nullptr, buffer ? buffer : "", count, done) != 0) return UINT(HFILE_ERROR);
  return UINT(done);
}

PLT_API LONG _hread(HFILE file, LPVOID buffer, LONG count) {
  size_t done;
  if (count < 0) return failHandle(ERROR_INVALID_PARAMETER);
  if (transfer(file, buffer, nullptr, size_t(count), done) != 0) return HFILE_ERROR;
  return LONG(done);
}

PLT_API LONG _hwrite(HFILE file, LPCVOID buffer, LONG count) {
  size_t done;
  if (count < 0) return failHandle(ERROR_INVALID_PARAMETER);
  if (transfer(file, nullptr, buffer ? buffer : "", size_t(count), done) != 0) return HFILE_ERROR;
  return LONG(done);
}

PLT_API LONG _llseek(HFILE file, LONG offset, int origin) {
  LONG result = HFILE_ERROR;
  withFile(file, [&](OpenFileEntry& entry) -> UINT {
    if (origin < 0 || origin > 2) return fail(ERROR_INVALID_FUNCTION);
    off_t base = 0;
    if (origin == 1) base = entry.position;
    if (origin == 2) {
      struct stat info;
      if (fstat(entry.fd, &info) != 0) return fail(errorFromErrno(errno));
      base = info.st_size;
    }
    // A position before the start is refused and leaves the pointer; one past 2 GB is taken
    // but reported as an error, as the host seek did.
    off_t position = base + off_t(offset);
    if (position < 0) return fail(ERROR_INVALID_PARAMETER);
    entry.position = position;
    if (position > 0x7FFFFFFF) return fail(ERROR_INVALID_PARAMETER);
    result = LONG(position);
    return 0;
  });
  return result;
}

PLT_API HFILE _lclose(HFILE file) {
  HandleTable& table = handles();
  std::lock_guard<std::recursive_mutex> lock(table.mutex);
  long index = long(file) - kFirstHandle;
  if (index < 0 || size_t(index) >= table.slots.size() || !table.slots[size_t(index)]) {
    return failHandle(ERROR_INVALID_HANDLE);
  }
  // Closing the only descriptor of the open file description releases its locks and share mode.
  close(table.slots[size_t(index)]->fd);
  table.slots[size_t(index)].reset();
  return 0;
}
