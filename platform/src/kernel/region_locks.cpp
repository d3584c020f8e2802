// DOS region locks and share modes over host open-file-description locks (F_OFD_SETLK).
//
// An OFD lock belongs to the open file description, which the layer never duplicates: so it
// belongs to one DOS handle, conflicts with every other handle (same process or not), and goes away
// only when that handle is closed.
//
// Share modes are kept as read locks on four marker bytes far beyond any DOS offset (DOS offsets
// and lengths are 32-bit, so region locks never reach them): "open for reading", "open for
// writing", "denies reading", "denies writing". A new open places its own markers first and then
// looks for other handles' markers that conflict; on a conflict it takes its markers back and
// fails. Two opens racing each other may then both fail, never both succeed.
#include <fcntl.h>

#include <algorithm>
#include <cerrno>

#include "kernel/dos_internal.h"

namespace platform::dos {
namespace {

constexpr off_t kShareMarkers = off_t(1) << 62;
enum Marker { kOpenRead, kOpenWrite, kDenyRead, kDenyWrite, kMarkerCount };

bool setLock(int fd, short type, off_t start, off_t length) {
  struct flock lock = {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = start;
  lock.l_len = length;
  return fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// True when another open file description holds a lock on the marker.
bool heldByOther(int fd, Marker marker) {
  struct flock lock = {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = kShareMarkers + marker;
  lock.l_len = 1;
  if (fcntl(fd, F_OFD_GETLK, &lock) != 0) return false;
  return lock.l_type != F_UNLCK;
}

}  // namespace

bool lockedByOther(int fd, off_t start, size_t length) {
  if (start < 0 || start >= kShareMarkers) return false;
  struct flock lock = {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = start;
  lock.l_len = off_t(std::min<size_t>(length, size_t(kShareMarkers - start)));
  if (fcntl(fd, F_OFD_GETLK, &lock) != 0) return false;
  return lock.l_type != F_UNLCK;
}

UINT acquireShareMode(int fd, bool readable, int access, int share) {
  // Read locks need a readable descriptor; a write-only file (no read permission) takes part in
  // region locks but not in share modes.
  if (!readable) return 0;
  bool wantsRead = access != WRITE;
  bool wantsWrite = access != READ;
  bool deniesRead = share == OF_SHARE_DENY_READ || share == OF_SHARE_EXCLUSIVE;
  bool deniesWrite = share == OF_SHARE_DENY_WRITE || share == OF_SHARE_EXCLUSIVE;
  const bool mine[kMarkerCount] = {wantsRead, wantsWrite, deniesRead, deniesWrite};
  for (int marker = 0; marker < kMarkerCount; ++marker) {
    if (mine[marker] && !setLock(fd, F_RDLCK, kShareMarkers + marker, 1)) {
      setLock(fd, F_UNLCK, kShareMarkers, kMarkerCount);
      return fail(ERROR_SHARING_VIOLATION);
    }
  }
  bool conflict = (wantsRead && heldByOther(fd, kDenyRead)) ||
                  (wantsWrite && heldByOther(fd, kDenyWrite)) ||
                  (deniesRead && heldByOther(fd, kOpenRead)) ||
                  (deniesWrite && heldByOther(fd, kOpenWrite));
  if (conflict) {
    setLock(fd, F_UNLCK, kShareMarkers, kMarkerCount);
    return fail(ERROR_SHARING_VIOLATION);
  }
  return 0;
}

}  // namespace platform::dos

using namespace platform::dos;

PLT_API UINT DosLockRegion(HFILE file, DWORD offset, DWORD length) {
  if (length == 0) return fail(ERROR_INVALID_PARAMETER);
  return withFile(file, [&](OpenFileEntry& entry) -> UINT {
    uint64_t start = offset;
    uint64_t end = start + length;
    for (const auto& [heldStart, heldEnd] : entry.regions) {
      if (start < heldEnd && heldStart < end) return fail(ERROR_LOCK_VIOLATION);
    }
    // A descriptor that cannot write can only hold a read lock, which still excludes every
    // writable handle's lock.
    short type = entry.canLockExclusive ? F_WRLCK : F_RDLCK;
    if (!setLock(entry.fd, type, off_t(start), off_t(length))) {
      return fail(errno == EAGAIN || errno == EACCES ? ERROR_LOCK_VIOLATION : errorFromErrno(errno));
    }
    entry.regions.emplace_back(start, end);
    return 0;
  });
}

PLT_API UINT DosUnlockRegion(HFILE file, DWORD offset, DWORD length) {
  return withFile(file, [&](OpenFileEntry& entry) -> UINT {
    uint64_t start = offset;
    uint64_t end = start + length;
    for (auto held = entry.regions.begin(); held != entry.regions.end(); ++held) {
      if (held->first == start && held->second == end) {
        setLock(entry.fd, F_UNLCK, off_t(start), off_t(length));
        entry.regions.erase(held);
        return 0;
      }
    }
    return fail(ERROR_LOCK_VIOLATION);
  });
}
