// Locks and sharing: the region lock primitive over DOS region locks, the lock operations on data,
// index and memo files, and the switch between automatic and explicit locking.
#include "dbkit_internal.h"

namespace dbkit {
namespace {

// These are retries after the first attempt: DB_LOCK tries up to 11 times with 10 waits between.
constexpr int kLockRetries = 10;
constexpr DWORD kRetryWait = 1000;

bool validMode(UINT mode) { return mode <= DB_TEST; }

}  // namespace

// Record 1 starts right after the header, and numbers below 1 are treated as 1. With a header of
// 97 bytes and records of 21, record 3 starts at 97 + 2 * 21 = 139. The 64-bit product keeps large
// record numbers from wrapping.
uint64_t recordOffset(const DbfHandleRecord& h, LONG recno) {
  return h.headerLength + uint64_t(recno > 0 ? recno - 1 : 0) * h.recordLength;
}

// Common path for every lock, unlock and test here. It moves the file position, so callers must
// seek again before reading or writing. A nonzero seekDetail reports a failed seek as DBKIT_FAILED
// with that detail; zero reports it as a refused lock.
UINT lockRegion(HFILE file, uint64_t offset, uint64_t length, UINT mode, UINT seekDetail) {
  if (!validMode(mode)) return fail(8201, DBKIT_FAILED);
  if (!seekTo(file, offset)) return fail(seekDetail ? seekDetail : 8203, seekDetail ? DBKIT_FAILED : DBKIT_LOCK_REFUSED);
  // The length must be checked before it is narrowed to a DWORD, or a region too long for 32 bits
  // would be cut to a shorter one.
  if (length == 0 || length > 0xFFFFFFFFull) return fail(8203, DBKIT_LOCK_REFUSED);
  const DWORD at = static_cast<DWORD>(offset);
  const DWORD bytes = static_cast<DWORD>(length);
  switch (mode) {
    case DB_UNLOCK:
      return DosUnlockRegion(file, at, bytes) == 0 ? DBKIT_OK : fail(8203, DBKIT_LOCK_REFUSED);
    case DB_TLOCK:
      return DosLockRegion(file, at, bytes) == 0 ? DBKIT_OK : fail(8203, DBKIT_LOCK_REFUSED);
    case DB_LOCK:
      for (int attempt = 0;; ++attempt) {
        UINT error = DosLockRegion(file, at, bytes);
        if (error == 0) return DBKIT_OK;
        // Only a lock violation is worth waiting for, since another holder may let go. Any other
        // error ends the loop at once.
        if (error != ERROR_LOCK_VIOLATION || attempt == kLockRetries) return fail(8203, DBKIT_LOCK_REFUSED);
        PltSleep(kRetryWait);
      }
    default:  // DB_TEST
      // A test tries the lock itself. Failure to get it returns DBKIT_OK, meaning the region is
      // held, while a free region is unlocked at once and answered with DBKIT_TEST_FREE.
      if (DosLockRegion(file, at, bytes) != 0) return DBKIT_OK;
      DosUnlockRegion(file, at, bytes);
      return fail(8202, DBKIT_TEST_FREE);
  }
}

UINT HeldRegion::acquire() {
  UINT r = lockRegion(file_, offset_, length_, lockModeSetting(), 0);
  held_ = r == DBKIT_OK;
  return r;
}

UINT HeldRegion::release() {
  if (!held_) return DBKIT_OK;
  // Cleared before the unlock, so that a failed unlock is reported once and the destructor does
  // not try it again.
  held_ = false;
  return lockRegion(file_, offset_, length_, DB_UNLOCK, 0);
}

HeldRegion::~HeldRegion() {
  if (!held_) return;
  // The destructor may run while a caller is returning an error. Saving the detail code keeps a
  // failed unlock from replacing the code that explains that error.
  UINT saved = lastDetail();
  release();
  setDetail(saved);
}

// Carries on after a failed unlock and returns the first failure. The lock fields are cleared
// regardless, so afterwards the handle counts as holding no record or file lock. The count lock is
// touched only when countRegionToo is set.
UINT releaseDbfLocks(DbfHandleRecord& h, bool countRegionToo) {
  UINT result = DBKIT_OK;
  auto keep = [&](UINT r) {
    if (result == DBKIT_OK) result = r;
  };
  if (countRegionToo && (h.lockBits & kLockCountHeld)) {
    keep(lockRegion(h.file, kCountOffset, kCountLength, DB_UNLOCK, 0));
    h.lockBits &= static_cast<BYTE>(~kLockCountHeld);
  }
  // recordLock holds the first locked record when positive, -1 for a whole-file lock and 0 for
  // none. The length comes from lockedRecords, because an unlock must name the same region as the
  // lock.
  if (h.recordLock > 0) {
    keep(lockRegion(h.file, recordOffset(h, h.recordLock), uint64_t{h.lockedRecords} * h.recordLength,
                    DB_UNLOCK, 0));
  } else if (h.recordLock == -1) {
    keep(lockRegion(h.file, 0, kWholeFileLength, DB_UNLOCK, 0));
  }
  h.recordLock = 0;
  h.lockedRecords = 0;
  h.lockBits &= static_cast<BYTE>(~kLockRecordHeld);
  return result;
}

UINT lockIndex(NdxHandleRecord& h, UINT mode) {
  UINT r = lockRegion(h.file, 0, kWholeFileLength, mode, 8080);
  if (r != DBKIT_OK) return r;
  // Unlocking replaces all the bits, not just kIndexLocked, while locking adds to them. A test
  // leaves them alone because it keeps no lock.
  if (mode == DB_UNLOCK) h.lockBits = kIndexUnlockedBits;
  else if (mode != DB_TEST) h.lockBits |= kIndexLocked;
  return r;
}

}  // namespace dbkit

using namespace dbkit;

PLT_API UINT DBLOCKD(WORD handle, UINT mode) {
  DbfHandleRecord* h = findDbf(handle);
  if (!h) return fail(390, DBKIT_FAILED);
  if (!h->shared()) return fail(8051, DBKIT_FAILED);
  // Under automatic locking the caller may only test.
  if (h->automatic() && mode != DB_TEST) return fail(8052, DBKIT_FAILED);
  // A test skips these state checks, and so does an invalid mode, which lockRegion then refuses. A
  // file lock cannot be taken over a count or record lock of the same handle; those must be
  // released first.
  if (mode <= DB_TLOCK) {
    if (h->lockBits & kLockCountHeld) return fail(8053, DBKIT_COUNT_LOCKED);
    if (h->recordLock > 0) return fail(8054, DBKIT_RECORDS_LOCKED);
    if (mode != DB_UNLOCK && h->recordLock == -1) return fail(8055, DBKIT_LOCKED_ALREADY);
    if (mode == DB_UNLOCK && h->recordLock != -1) return fail(8056, DBKIT_NOT_LOCKED);
  }
  UINT r = lockRegion(h->file, 0, kWholeFileLength, mode, 8057);
  if (r == DBKIT_OK && mode <= DB_TLOCK) {
    if (mode == DB_UNLOCK) {
      h->recordLock = 0;
      // Once the lock is gone, other programs may change the records, so a clean buffer can no
      // longer be relied on. A buffer in any other state is kept.
      if (h->state() == kModeClean) h->emptyBuffer();
    } else {
      h->recordLock = -1;
    }
    // Set on locking as well as unlocking, because others could have appended before the lock was
    // gained and can do so again after it is released.
    h->lockBits |= kLockCountStale;
  }
  return r;
}

namespace {
// Serves DBLOCKSZ, and DBLOCKR when its record number is 0 or less.
UINT lockCountRegion(DbfHandleRecord& h, UINT mode) {
  if (!h.shared()) return fail(8151, DBKIT_FAILED);
  if (h.automatic() && mode != DB_TEST) return fail(8152, DBKIT_FAILED);
  if (mode == DB_UNLOCK && !(h.lockBits & kLockCountHeld)) return fail(8161, DBKIT_NOT_LOCKED);
  // A whole-file lock already covers the count region, so a separate lock on it is refused.
  if (mode <= DB_TLOCK && h.recordLock == -1) return fail(8162, DBKIT_FILE_LOCKED);
  if ((mode == DB_LOCK || mode == DB_TLOCK) && (h.lockBits & kLockCountHeld)) {
    return fail(8163, DBKIT_LOCKED_ALREADY);
  }
  UINT r = lockRegion(h.file, kCountOffset, kCountLength, mode, 8164);
  if (r == DBKIT_OK && mode <= DB_TLOCK) {
    h.lockBits |= kLockCountStale;
    if (mode == DB_UNLOCK) h.lockBits &= static_cast<BYTE>(~kLockCountHeld);
    else h.lockBits |= kLockCountHeld;
  }
  return r;
}
}  // namespace

PLT_API UINT DBLOCKSZ(WORD handle, UINT mode) {
  DbfHandleRecord* h = findDbf(handle);
  if (!h) return fail(390, DBKIT_FAILED);
  return lockCountRegion(*h, mode);
}

PLT_API UINT DBLOCKR(WORD handle, LONG recno, LONG count, UINT mode) {
  DbfHandleRecord* h = findDbf(handle);
  if (!h) return fail(390, DBKIT_FAILED);
  if (recno <= 0) return lockCountRegion(*h, mode);
  if (!h->shared()) return fail(8126, DBKIT_FAILED);
  // Unlocking stays allowed under automatic locking, so that a record lock kept by DBGETUPD can be
  // given up without a change.
  if (h->automatic() && (mode == DB_LOCK || mode == DB_TLOCK)) return fail(8127, DBKIT_FAILED);
  // A count of 0 or less gives length 0, which lockRegion refuses, so no empty range is ever
  // recorded as locked.
  const uint64_t length = uint64_t(count > 0 ? count : 0) * h->recordLength;
  switch (mode) {
    case DB_UNLOCK: {
      if (h->recordLock == -1) return fail(8185, DBKIT_FILE_LOCKED);
      if (h->recordLock == 0) return fail(8186, DBKIT_NOT_LOCKED);
      // Releases the range stored when the lock was taken and ignores the caller's recno and
      // count. After locking 3 records from record 5, an unlock naming record 1 still frees
      // records 5 to 7.
      UINT r = lockRegion(h->file, recordOffset(*h, h->recordLock),
                          uint64_t{h->lockedRecords} * h->recordLength, DB_UNLOCK, 8187);
      if (r == DBKIT_OK) {
        h->recordLock = 0;
        h->lockedRecords = 0;
        h->lockBits &= static_cast<BYTE>(~kLockRecordHeld);
        if (h->state() == kModeClean) h->emptyBuffer();
      }
      return r;
    }
    case DB_LOCK:
    case DB_TLOCK: {
      if (h->recordLock == -1) return fail(8175, DBKIT_FILE_LOCKED);
      // A handle holds one range of records at a time; the next lock needs an unlock first.
      if (h->recordLock > 0) return fail(8176, DBKIT_LOCKED_ALREADY);
      UINT r = lockRegion(h->file, recordOffset(*h, recno), length, mode, 8177);
      if (r == DBKIT_OK) {
        h->recordLock = recno;
        h->lockedRecords = static_cast<DWORD>(count);
      }
      return r;
    }
    case DB_TEST:
      return lockRegion(h->file, recordOffset(*h, recno), length, DB_TEST, 8128);
    default:
      return fail(8129, DBKIT_FAILED);
  }
}

PLT_API UINT DBLOCKI(WORD handle, UINT mode) {
  NdxHandleRecord* h = findNdx(handle);
  if (!h) return fail(1590, DBKIT_FAILED);
  if (!h->shared()) return fail(8076, DBKIT_FAILED);
  if (h->automatic() && mode != DB_TEST) return fail(8077, DBKIT_FAILED);
  if (mode == DB_UNLOCK && !(h->lockBits & kIndexLocked)) return fail(8078, DBKIT_NOT_LOCKED);
  if ((mode == DB_LOCK || mode == DB_TLOCK) && (h->lockBits & kIndexLocked)) {
    return fail(8079, DBKIT_LOCKED_ALREADY);
  }
  // lockIndex also updates the lock bits that the checks above read.
  return lockIndex(*h, mode);
}

PLT_API UINT DBLOCKM(WORD handle, UINT mode) {
  DbtHandleRecord* h = findDbt(handle);
  if (!h) return fail(4290, DBKIT_FAILED);
  if (!h->shared()) return fail(8101, DBKIT_FAILED);
  if (h->automatic() && mode != DB_TEST) return fail(8102, DBKIT_FAILED);
  if (mode == DB_UNLOCK && !h->locked) return fail(8103, DBKIT_NOT_LOCKED);
  if ((mode == DB_LOCK || mode == DB_TLOCK) && h->locked) return fail(8104, DBKIT_LOCKED_ALREADY);
  UINT r = lockRegion(h->file, 0, kWholeFileLength, mode, 8105);
  // A successful test must not change the flag, since it leaves nothing locked.
  if (r == DBKIT_OK && mode <= DB_TLOCK) h->locked = mode == DB_UNLOCK ? 0 : 1;
  return r;
}

PLT_API UINT DBLKMTD(UINT kind, WORD handle, UINT method) {
  if (method > DB_MANLK) return fail(8001, DBKIT_FAILED);
  if (kind > 2) return fail(8005, DBKIT_FAILED);
  const BYTE wanted = method == DB_AUTOLK ? kModeAuto : 0;
  auto setMethod = [&](BYTE& mode) { mode = static_cast<BYTE>((mode & ~kModeAuto) | wanted); };
  if (kind == 1) {
    NdxHandleRecord* h = findNdx(handle);
    if (!h || !h->shared()) return fail(8003, DBKIT_FAILED);
    setMethod(h->mode);
    return DBKIT_OK;
  }
  if (kind == 2) {
    DbtHandleRecord* h = findDbt(handle);
    if (!h || !h->shared()) return fail(8004, DBKIT_FAILED);
    setMethod(h->mode);
    return DBKIT_OK;
  }
  DbfHandleRecord* h = findDbf(handle);
  if (!h || !h->shared()) return fail(8002, DBKIT_FAILED);
  // Asking for the method already in force returns early, leaving buffer and locks untouched.
  if ((h->mode & kModeAuto) == wanted) return DBKIT_OK;
  // Pending records must be written while their lock is still held, so the flush comes before the
  // release.
  UINT r = flushBuffer(*h);
  if (r != DBKIT_OK) return r;
  // Passing false leaves a count lock in place.
  r = releaseDbfLocks(*h, false);
  if (r != DBKIT_OK) return r;
  // Automatic locking asks for room for one record plus one byte: with records of 100 bytes, 101
  // bytes give (101 - 1) / 100 = 1 record per buffer. Explicit locking goes back to the configured
  // size.
  DWORD bytes = wanted ? DWORD{h->recordLength} + 1 : h->configuredBufferBytes;
  r = allocateBuffer(*h, bytes);
  if (r != DBKIT_OK) return r;
  h->recordsPerBuffer = (h->bufferBytes - 1) / h->recordLength;
  h->emptyBuffer();
  // Switched last, so that a failed flush, unlock or allocation leaves the old method in force.
  setMethod(h->mode);
  return DBKIT_OK;
}
