// The record buffer of a DBF handle: allocation, the effective record count, reading runs of
// records, and the flush that moves append, insert, update and remove batches into the file.
#include <algorithm>
#include <cstring>
#include <vector>

#include "dbkit_internal.h"
#include "kernel/locked_block.h"

namespace dbkit {
namespace {

constexpr DWORD kMovePiece = 8192;

UINT writeCount(DbfHandleRecord& h) {
  BYTE bytes[4];
  putLE32(bytes, h.recordCount);
  if (!seekTo(h.file, 4)) return fail(1207, DBKIT_FAILED);
  if (!writeAll(h.file, bytes, 4)) return fail(1208, DBKIT_WRITE);
  return DBKIT_OK;
}

// Moves the `length` bytes of records at `from` by `shift` bytes: up (opening a gap, copied from
// the end backwards) or down (closing one, copied forwards), then writes the end-of-file mark after
// the moved records (so a file made elsewhere without the mark gets one) and seeks to `gapAt`.
// `base` is 1210 or 1220 for the detail codes: +0 no memory, +1 seek to read, +2 read, +3 seek to
// write, +4 write, +5 short read (the file holds less than its count says), +6 final seek.
UINT moveTail(HFILE file, uint64_t from, uint64_t length, int64_t shift, UINT base, uint64_t gapAt) {
  std::vector<BYTE> piece;
  try {
    piece.resize(kMovePiece);
  } catch (...) {
    return fail(base, DBKIT_MEMORY);
  }
  uint64_t done = 0;
  while (done < length) {
    DWORD n = static_cast<DWORD>(std::min<uint64_t>(kMovePiece, length - done));
    uint64_t at = shift > 0 ? from + length - done - n : from + done;
    if (!seekTo(file, at)) return fail(base + 1, DBKIT_FAILED);
    LONG got = readSome(file, piece.data(), n);
    if (got < 0) return fail(base + 2, DBKIT_FAILED);
    if (static_cast<DWORD>(got) != n) return fail(base + 5, DBKIT_FAILED);
    if (!seekTo(file, at + shift)) return fail(base + 3, DBKIT_FAILED);
    if (!writeAll(file, piece.data(), n)) return fail(base + 4, DBKIT_WRITE);
    done += n;
  }
  const BYTE mark = 0x1A;
  if (!seekTo(file, from + length + shift)) return fail(base + 3, DBKIT_FAILED);
  if (!writeAll(file, &mark, 1)) return fail(base + 4, DBKIT_WRITE);
  if (!seekTo(file, gapAt)) return fail(base + 6, DBKIT_FAILED);
  return DBKIT_OK;
}

// An append that failed part way is taken back: the file ends again after the counted records,
// with the end-of-file mark, so that no reader going by the file's size sees a part of the batch.
// (On a full disk the mark fits where the batch began; without it the file ends at the records.)
void cutAfterRecords(DbfHandleRecord& h) {
  const uint64_t end = h.headerLength + uint64_t{h.recordCount} * h.recordLength;
  const BYTE mark = 0x1A;
  if (!seekTo(h.file, end)) return;
  if (!writeAll(h.file, &mark, 1) && !seekTo(h.file, end)) return;
  _lwrite(h.file, nullptr, 0);  // no bytes: the file ends at the position
}

}  // namespace

UINT allocateBuffer(DbfHandleRecord& h, DWORD bytes) {
  if (h.callerOwnedBuffer) return DBKIT_OK;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
  // The buffer of our own stays locked for the handle's life: records are read and written through
  // the kept address across calls, and freeBuffer unlocks it before freeing.
  BYTE* data = block ? static_cast<BYTE*>(GlobalLock(block)) : nullptr;
  if (!data) {
    if (block) GlobalFree(block);
    return fail(3301, DBKIT_MEMORY);
  }
  freeBuffer(h);
  h.buffer = block;
  h.bufferData = data;
  h.bufferBytes = bytes;
  h.configuredBufferBytes = bytes;
  h.recordsPerBuffer = (bytes - 1) / h.recordLength;
  h.emptyBuffer();
  return DBKIT_OK;
}

DbfHandleRecord::~DbfHandleRecord() { freeBuffer(*this); }

void freeBuffer(DbfHandleRecord& h) {
  if (h.buffer && !h.callerOwnedBuffer) {
    GlobalUnlock(h.buffer);  // the lock allocateBuffer left for the buffer's life
    GlobalFree(h.buffer);
  }
  h.buffer = 0;
  h.bufferData = nullptr;
  h.callerOwnedBuffer = 0;
  h.recordsPerBuffer = 0;
  h.emptyBuffer();
}

UINT effectiveCount(DbfHandleRecord& h, DWORD* count) {
  if (h.lockBits & kLockCountStale) {
    BYTE bytes[4];
    if (!seekTo(h.file, 4)) return fail(1001, DBKIT_FAILED);
    if (!readExact(h.file, bytes, 4)) return fail(1002, DBKIT_FAILED);
    h.recordCount = getLE32(bytes);
    if (h.lockBits & kLockCountHeld) h.lockBits &= static_cast<BYTE>(~kLockCountStale);
  }
  switch (h.state()) {
    case kModeClean: case kModeUpdate: *count = h.recordCount; return DBKIT_OK;
    case kModeAppend: case kModeInsert: *count = h.recordCount + h.recordsInBuffer; return DBKIT_OK;
    case kModeRemove: *count = h.recordCount - h.recordsInBuffer; return DBKIT_OK;
    default: return fail(1003, DBKIT_FAILED);
  }
}

UINT flushBuffer(DbfHandleRecord& h) {
  if (h.recordsInBuffer == 0) return DBKIT_OK;
  const uint64_t length = h.recordLength;
  const uint64_t batch = uint64_t{h.recordsInBuffer} * length;
  const uint64_t records = h.headerLength;
  UINT r = DBKIT_OK;
  switch (h.state()) {
    case kModeAppend: {
      if (!seekTo(h.file, records + uint64_t{h.recordCount} * length)) return fail(1201, DBKIT_FAILED);
      h.bufferData[batch] = 0x1A;
      if (!writeAll(h.file, h.bufferData, static_cast<DWORD>(batch + 1))) {
        cutAfterRecords(h);
        return fail(1206, DBKIT_WRITE);
      }
      h.recordCount += h.recordsInBuffer;
      r = writeCount(h);
      if (r != DBKIT_OK) {
        // The count on disk is the old one: so are the records.
        h.recordCount -= h.recordsInBuffer;
        cutAfterRecords(h);
        return r;
      }
      break;
    }
    case kModeInsert: {
      uint64_t gap = records + uint64_t{h.firstInBuffer - 1} * length;
      uint64_t tail = uint64_t{h.recordCount - (h.firstInBuffer - 1)} * length;
      if (!seekTo(h.file, gap)) return fail(1202, DBKIT_FAILED);
      r = moveTail(h.file, gap, tail, static_cast<int64_t>(batch), 1210, gap);
      if (r != DBKIT_OK) return r;
      if (!writeAll(h.file, h.bufferData, static_cast<DWORD>(batch))) return fail(1206, DBKIT_WRITE);
      h.recordCount += h.recordsInBuffer;
      r = writeCount(h);
      break;
    }
    case kModeUpdate: {
      if (!seekTo(h.file, records + uint64_t{h.firstInBuffer - 1} * length)) return fail(1203, DBKIT_FAILED);
      if (!writeAll(h.file, h.bufferData, static_cast<DWORD>(batch))) return fail(1206, DBKIT_WRITE);
      break;
    }
    case kModeRemove: {
      uint64_t gap = records + uint64_t{h.firstInBuffer - 1} * length;
      uint64_t after = gap + batch;
      uint64_t last = h.firstInBuffer - 1 + h.recordsInBuffer;
      uint64_t tail = (uint64_t{h.recordCount} - last) * length;
      if (!seekTo(h.file, after)) return fail(1204, DBKIT_FAILED);
      r = moveTail(h.file, after, tail, -static_cast<int64_t>(batch), 1220, gap);
      if (r != DBKIT_OK) return r;
      h.recordCount -= h.recordsInBuffer;
      r = writeCount(h);
      break;
    }
    case kModeClean:
      if (h.shared()) h.emptyBuffer();
      return DBKIT_OK;
    default:
      return fail(1205, DBKIT_FAILED);
  }
  h.emptyBuffer();
  h.headerChanged = 1;
  return r;
}

RunLoad loadRun(DbfHandleRecord& h, DWORD first, DWORD needed) {
  h.emptyBuffer();
  if (!seekTo(h.file, h.headerLength + uint64_t{first - 1} * h.recordLength)) return RunLoad::SeekFailed;
  LONG got = readSome(h.file, h.bufferData, h.recordsPerBuffer * h.recordLength);
  // A file shorter than its count says cannot give the record: a read failure.
  if (got < 0 || static_cast<DWORD>(got) / h.recordLength <= needed - first) return RunLoad::ReadFailed;
  h.recordsInBuffer = static_cast<DWORD>(got) / h.recordLength;
  h.firstInBuffer = first;
  return RunLoad::Loaded;
}

UINT readRecord(DbfHandleRecord& h, LONG recno, LPSTR dest, LPBYTE deleted, bool backward,
                bool hold) {
  const bool automatic = h.automatic();
  DWORD count = 0;
  if (automatic) {
    if ((recno >= 1 && static_cast<DWORD>(recno) > h.recordCount) || h.recordCount == 0) {
      UINT r = lockRegion(h.file, kCountOffset, kCountLength, lockModeSetting(), 0);
      if (r != DBKIT_OK) return r;
      r = effectiveCount(h, &count);
      UINT saved = lastDetail();
      lockRegion(h.file, kCountOffset, kCountLength, DB_UNLOCK, 0);
      if (r != DBKIT_OK) return fail(saved, r);
    } else {
      count = h.recordCount;
    }
  } else {
    UINT r = effectiveCount(h, &count);
    if (r != DBKIT_OK) return r;
  }
  if (recno < 1 || static_cast<DWORD>(recno) > count) return fail(401, DBKIT_RANGE);
  DWORD rec = static_cast<DWORD>(recno);
  if (h.state() == kModeRemove && h.recordsInBuffer) {
    if (flushBuffer(h) != DBKIT_OK) {
      h.emptyBuffer();
      return DBKIT_WRITE;
    }
  }
  bool inBuffer = h.recordsInBuffer && rec >= h.firstInBuffer && rec < h.firstInBuffer + h.recordsInBuffer;
  if (automatic || !inBuffer) {
    if ((h.mode & kModePending) && h.recordsInBuffer && flushBuffer(h) != DBKIT_OK) {
      h.emptyBuffer();
      return DBKIT_WRITE;
    }
    h.setState(kModeClean);
    h.emptyBuffer();
    DWORD first = rec;
    if (backward) first = rec > h.recordsPerBuffer ? rec - h.recordsPerBuffer + 1 : 1;
    uint64_t lockAt = recordOffset(h, recno);
    if (automatic) {
      UINT r = lockRegion(h.file, lockAt, h.recordLength, lockModeSetting(), 0);
      if (r != DBKIT_OK) return r;
    }
    auto releaseLock = [&]() {
      if (automatic) lockRegion(h.file, lockAt, h.recordLength, DB_UNLOCK, 0);
    };
    RunLoad loaded = loadRun(h, first, rec);
    if (loaded != RunLoad::Loaded) {
      releaseLock();
      return fail(loaded == RunLoad::SeekFailed ? 402 : 403, DBKIT_FAILED);
    }
    if (automatic && !hold) releaseLock();
  }
  const BYTE* record = h.bufferData + uint64_t{rec - h.firstInBuffer} * h.recordLength;
  if (deleted) *deleted = record[0] != ' ' ? 1 : 0;
  if (dest) memcpy(dest, record + 1, h.recordLength - 1u);
  return DBKIT_OK;
}

}  // namespace dbkit

using namespace dbkit;

PLT_API UINT DBSIZE(WORD handle, LPDWORD count) {
  DbfHandleRecord* h = findDbf(handle);
  if (!h) return fail(390, DBKIT_FAILED);
  DWORD n = 0;
  if (!h->automatic()) {
    UINT r = effectiveCount(*h, &n);
    if (r == DBKIT_OK && count) *count = n;
    return r;
  }
  UINT r = lockRegion(h->file, kCountOffset, kCountLength, lockModeSetting(), 0);
  if (r != DBKIT_OK) return r;
  UINT counted = effectiveCount(*h, &n);
  UINT saved = lastDetail();
  UINT released = lockRegion(h->file, kCountOffset, kCountLength, DB_UNLOCK, 0);
  if (counted != DBKIT_OK) return fail(saved, counted);
  if (count) *count = n;
  return released;
}

PLT_API UINT DBFLUSH(WORD handle) {
  DbfHandleRecord* h = findDbf(handle);
  if (!h) return fail(390, DBKIT_FAILED);
  UINT r = flushBuffer(*h);
  if (r != DBKIT_OK) h->emptyBuffer();
  return r;
}

PLT_API UINT DBDBFBUF(WORD handle, DWORD size, HGLOBAL block) {
  DbfHandleRecord* h = findDbf(handle);
  if (!h) return fail(390, DBKIT_FAILED);
  if (h->automatic()) return fail(901, DBKIT_FAILED);
  if (size <= h->recordLength) return fail(902, DBKIT_FAILED);
  // The block must really hold `size` bytes, or the buffer would run past it.
  // The address stays valid once unlocked; the block is the caller's to lock and free.
  BYTE* data = GlobalSize(block) >= size ? platform::LockedBlock<BYTE>(block).get() : nullptr;
  if (!data) return fail(903, DBKIT_FAILED);
  freeBuffer(*h);
  h->buffer = block;
  h->bufferData = data;
  h->bufferBytes = size;
  h->configuredBufferBytes = size;
  h->recordsPerBuffer = (size - 1) / h->recordLength;
  h->emptyBuffer();
  h->callerOwnedBuffer = 1;
  return DBKIT_OK;
}
