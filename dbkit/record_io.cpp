// Record operations of DBF handles: reading, appending and inserting, changing in place, tagging,
// untagging and removing records, through the record buffer.
#include <cstring>

#include "dbkit_internal.h"

namespace dbkit {
namespace {

// Carries out the record calls on an open DBF handle, working in the single record buffer that the
// handle owns. The handle's state says what the buffered records are waiting for, so a call that
// does not fit the current batch flushes it before starting its own. Without automatic locking,
// puts and in-place changes stay in the buffer until a flush, while a removal is written at once.
// With automatic locking a change is locked, written and unlocked within one call, except that a
// lock left by DBGETUPD is taken over and ended by the next change.
bool holds(const DbfHandleRecord& h, DWORD rec) {
  return h.recordsInBuffer && rec >= h.firstInBuffer && rec < h.firstInBuffer + h.recordsInBuffer;
}

enum class Change { Rewrite, Delete, Recall };

// Settles the record count, locks the record if locking is automatic, brings it into the buffer
// and edits it there. `source` is read for Rewrite alone and must supply recordLength - 1 bytes.
UINT changeRecord(WORD handle, LONG recno, Change change, LPCSTR source) {
  DbfHandleRecord* h = findDbf(handle);
  if (!h) return fail(390, DBKIT_FAILED);
  const bool automatic = h->automatic();
  const bool held = automatic && (h->lockBits & kLockRecordHeld);
  DWORD count = h->recordCount;
  if (held) {
    // The held lock covers one record, so any other number is refused here, before failChange
    // exists, and the lock stays held.
    if (recno != h->recordLock) return fail(701, DBKIT_RANGE);
  } else if (automatic) {
    HeldRegion countLock(h->file, kCountOffset, kCountLength);
    UINT r = countLock.acquire();
    if (r != DBKIT_OK) return r;
    r = effectiveCount(*h, &count);
    if (r != DBKIT_OK) return r;
  } else {
    UINT r = effectiveCount(*h, &count);
    if (r != DBKIT_OK) return r;
  }
  if (recno < 1 || static_cast<DWORD>(recno) > count) return fail(702, DBKIT_RANGE);
  const DWORD rec = static_cast<DWORD>(recno);
  const uint64_t lockAt = recordOffset(*h, recno);
  // In automatic locking the record is locked before it is loaded, so the change is made to the
  // record as it stands in the file and no other station's change is written over.
  if (automatic && !held) {
    UINT r = lockRegion(h->file, lockAt, h->recordLength, lockModeSetting(), 0);
    if (r != DBKIT_OK) return r;
  }
  // Also clears the held-record fields, whichever call took the lock, so a change after DBGETUPD
  // ends that hold.
  auto releaseRecord = [&]() -> UINT {
    if (!automatic) return DBKIT_OK;
    UINT r = lockRegion(h->file, lockAt, h->recordLength, DB_UNLOCK, 0);
    h->lockBits &= static_cast<BYTE>(~kLockRecordHeld);
    h->recordLock = 0;
    h->lockedRecords = 0;
    return r;
  };
  // Dropping the buffer keeps a failed change from being flushed later. The detail code is read
  // before unlocking, which may set its own; a `detail` of 0 keeps the one the flush left.
  auto failChange = [&](UINT detail, UINT result) {
    h->emptyBuffer();
    UINT saved = detail ? detail : lastDetail();
    releaseRecord();
    return fail(saved, result);
  };
  bool insideBatch = false;
  switch (h->state()) {
    case kModeClean: case kModeAppend: case kModeInsert: case kModeUpdate:
      if (!automatic && holds(*h, rec)) {
        insideBatch = h->state() == kModeAppend || h->state() == kModeInsert;
        break;
      }
      // loadRun empties the buffer, so pending records must reach the file first.
      if ((h->mode & kModePending) && h->recordsInBuffer && flushBuffer(*h) != DBKIT_OK) {
        return failChange(0, DBKIT_WRITE);
      }
      if (loadRun(*h, rec, rec) != RunLoad::Loaded) return failChange(703, DBKIT_FAILED);
      break;
    case kModeRemove:
      if (h->recordsInBuffer && flushBuffer(*h) != DBKIT_OK) return failChange(0, DBKIT_WRITE);
      if (loadRun(*h, rec, rec) != RunLoad::Loaded) return failChange(704, DBKIT_FAILED);
      break;
    default:
      return failChange(705, DBKIT_FAILED);
  }
  BYTE* record = h->bufferData + uint64_t{rec - h->firstInBuffer} * h->recordLength;
  switch (change) {
    case Change::Rewrite:
      record[0] = ' ';
      memcpy(record + 1, source, h->recordLength - 1u);
      break;
    case Change::Delete: record[0] = '*'; break;
    case Change::Recall: record[0] = ' '; break;
  }
  // Records of an unflushed append or insert are not in the file yet, so their batch keeps its
  // state. With 10 records counted and 11 to 13 buffered, changing 12 must still end in an append
  // of three; as an update the count would stay 10.
  if (!insideBatch) h->setState(kModeUpdate);
  if (automatic) {
    if (flushBuffer(*h) != DBKIT_OK) return failChange(0, DBKIT_WRITE);
    return releaseRecord();
  }
  return DBKIT_OK;
}

}  // namespace
}  // namespace dbkit

using namespace dbkit;

PLT_API UINT DBGETR(WORD handle, LONG recno, LPSTR dest, LPBYTE deleted) {
  DbfHandleRecord* h = findDbf(handle);
  if (!h) return fail(390, DBKIT_FAILED);
  return readRecord(*h, recno, dest, deleted, false, false);
}

// Reads a record and keeps its lock for the change that follows. A handle holds one such lock at a
// time.
PLT_API UINT DBGETUPD(WORD handle, LONG recno, LPSTR dest, LPBYTE deleted) {
  DbfHandleRecord* h = findDbf(handle);
  if (!h) return fail(390, DBKIT_FAILED);
  if (!h->shared()) return fail(8026, DBKIT_FAILED);
  if (!h->automatic()) return fail(8027, DBKIT_FAILED);
  if (h->lockBits & kLockRecordHeld) return fail(8028, DBKIT_LOCKED_ALREADY);
  UINT r = readRecord(*h, recno, dest, deleted, false, true);
  if (r == DBKIT_OK) {
    h->lockBits |= kLockRecordHeld;
    h->recordLock = recno;
    h->lockedRecords = 1;
  }
  return r;
}

PLT_API UINT DBPUTR(WORD handle, LONG recno, LPCSTR source) {
  DbfHandleRecord* h = findDbf(handle);
  if (!h) return fail(390, DBKIT_FAILED);
  const bool automatic = h->automatic();
  HeldRegion countLock(h->file, kCountOffset, kCountLength);
  if (automatic) {
    UINT r = countLock.acquire();
    if (r != DBKIT_OK) return r;
  }
  DWORD count = 0;
  UINT r = effectiveCount(*h, &count);
  if (r != DBKIT_OK) return r;
  if (recno == DBKIT_APPEND) {
    // The number is taken while the count region is locked in automatic mode, so stations that
    // lock it cannot be given the same one.
    recno = static_cast<LONG>(count + 1);
    setLastAppended(recno);
  }
  if (recno < 1 || static_cast<DWORD>(recno) > count + 1) return fail(501, DBKIT_RANGE);
  if (h->shared() && static_cast<DWORD>(recno) != count + 1) return fail(502, DBKIT_RANGE);
  const DWORD rec = static_cast<DWORD>(recno);
  bool startBatch = true;
  if (h->state() == kModeAppend || h->state() == kModeInsert) {
    // A batch grows only by its next number: with 11 to 13 buffered, 14 joins it, while 12 flushes
    // it and starts an insert.
    startBatch = rec != h->firstInBuffer + h->recordsInBuffer || h->recordsInBuffer == 0;
  }
  if (startBatch) {
    if ((h->mode & kModePending) && h->recordsInBuffer && flushBuffer(*h) != DBKIT_OK) {
      h->emptyBuffer();
      return DBKIT_WRITE;
    }
    h->firstInBuffer = rec;
    h->recordsInBuffer = 0;
  }
  BYTE* record = h->bufferData + uint64_t{h->recordsInBuffer} * h->recordLength;
  record[0] = ' ';
  memcpy(record + 1, source, h->recordLength - 1u);
  // recordCount leaves out the batch, so the test holds for the whole batch: with 10 in the file,
  // one that began at 11 stays an append when 14 arrives.
  h->setState(h->firstInBuffer == h->recordCount + 1 ? kModeAppend : kModeInsert);
  h->recordsInBuffer++;
  if (h->recordsInBuffer >= h->recordsPerBuffer || automatic) {
    if (flushBuffer(*h) != DBKIT_OK) {
      h->emptyBuffer();
      return DBKIT_WRITE;
    }
  }
  return countLock.release();
}

PLT_API UINT DBUPDR(WORD handle, LONG recno, LPCSTR source) {
  return changeRecord(handle, recno, Change::Rewrite, source);
}
PLT_API UINT DBDELETE(WORD handle, LONG recno) {
  return changeRecord(handle, recno, Change::Delete, nullptr);
}
PLT_API UINT DBRECALL(WORD handle, LONG recno) {
  return changeRecord(handle, recno, Change::Recall, nullptr);
}

PLT_API UINT DBRMVR(WORD handle, LONG recno) {
  DbfHandleRecord* h = findDbf(handle);
  if (!h) return fail(390, DBKIT_FAILED);
  if (h->shared()) return fail(601, DBKIT_FAILED);
  DWORD count = 0;
  UINT r = effectiveCount(*h, &count);
  if (r != DBKIT_OK) return r;
  if (recno < 1 || static_cast<DWORD>(recno) > count) return fail(602, DBKIT_RANGE);
  if ((h->mode & kModePending) && h->recordsInBuffer && flushBuffer(*h) != DBKIT_OK) {
    h->emptyBuffer();
    return DBKIT_WRITE;
  }
  // A removal needs no record data; the two fields only tell flushBuffer which range to close up.
  h->firstInBuffer = static_cast<DWORD>(recno);
  h->recordsInBuffer = 1;
  h->setState(kModeRemove);
  r = flushBuffer(*h);
  h->emptyBuffer();
  h->setState(kModeClean);
  return r == DBKIT_OK ? DBKIT_OK : DBKIT_WRITE;
}
