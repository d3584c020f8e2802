// DBT memo files: 512-byte blocks, block 0 holding the next free block number; every memo is
// appended at the next free block and ends with two 0x1A bytes. Line breaks are stored as
// 0x8D 0x0A, and long lines are wrapped at the memo line width when written.
#include <algorithm>
#include <array>
#include <cstring>

#include "dbkit_internal.h"

namespace dbkit {
namespace {

// Creates, opens and closes memo files and moves memo text between the caller's buffers and the
// file. A ten-character field ties a record to its memo: DBPUTM puts the start block number into
// it and DBGETM parses it back. The handle carries the next free block twice, as known in memory
// and as the header last held it. Shared handles reread the header before storing a memo and
// rewrite it after, while exclusive ones leave the rewrite to DBMCLOSE.
constexpr DWORD kBlock = 512;
constexpr BYTE kEnd = 0x1A;
constexpr BYTE kSoftReturn = 0x8D;
constexpr BYTE kLineFeed = 0x0A;
constexpr size_t kFieldWidth = 10;

// Masking the high bit makes 0x0D 0x0A and 0x8D 0x0A the same break, so text read back from a memo
// can be stored again unchanged in this respect. Reads p[1], so p must not point at the
// terminator.
bool isLineBreak(const BYTE* p) { return (p[0] & 0x7F) == 0x0D && (p[1] & 0x7F) == kLineFeed; }

// The whole memo file, held for one operation in automatic locking.
class MemoLock {
 public:
  explicit MemoLock(DbtHandleRecord& h) : automatic_(h.automatic()), region_(h.file, 0, kWholeFileLength) {}
  UINT acquire() { return automatic_ ? region_.acquire() : DBKIT_OK; }
  UINT release() { return region_.release(); }

 private:
  bool automatic_;
  HeldRegion region_;
};

UINT readNextFree(DbtHandleRecord& h, UINT seekDetail, UINT readDetail) {
  BYTE bytes[4];
  if (!seekTo(h.file, 0)) return fail(seekDetail, DBKIT_FAILED);
  // Block 0 is the header: a next free block below 1 would have the next memo written over it.
  if (!readExact(h.file, bytes, 4) || getLE32(bytes) < 1) return fail(readDetail, DBKIT_FAILED);
  h.nextFree = h.nextFreeOnDisk = getLE32(bytes);
  return DBKIT_OK;
}

// nextFreeOnDisk moves only after the write succeeds; until then the two numbers differ and
// DBMCLOSE tries the write again.
bool writeNextFree(DbtHandleRecord& h) {
  BYTE bytes[4];
  putLE32(bytes, h.nextFree);
  if (!seekTo(h.file, 0) || !writeAll(h.file, bytes, 4)) return false;
  h.nextFreeOnDisk = h.nextFree;
  return true;
}

// The largest number of memo bytes DBGETM may copy into `text`: the memo buffer setting, and no
// more than the global block holding `text` has room for (the setting is module-wide and another
// caller may have raised it after this caller sized its buffer).
DWORD readLimit(LPSTR text) {
  DWORD limit = memoBufferSetting();
  DWORD far = PointerToFar(text);
  if (far) {
    DWORD room = FarBytesAvailable(far);
    if (room == 0) return 0;
    // One byte is kept back for the terminating zero: with room for 100 bytes the limit is 99, and
    // text[99] is still inside the block.
    limit = std::min(limit, room - 1);
  }
  return limit;
}

}  // namespace
}  // namespace dbkit

using namespace dbkit;

PLT_API UINT DBMCREAT(LPCSTR name) {
  // One byte longer than the header block: the extra 0x1A lies at the start of block 1, the first
  // free block, where the first memo overwrites it.
  std::array<BYTE, kBlock + 1> bytes{};
  putLE32(bytes.data(), 1);
  bytes[kBlock] = kEnd;
  return createFileWith(name, bytes.data(), bytes.size(), 4001, 4002);
}

PLT_API UINT DBMOPEN(LPCSTR name, UINT mode, LPWORD handleOut) {
  if (handleOut) *handleOut = 0;
  WORD handle = 0;
  DbtHandleRecord* h = newDbt(&handle);
  if (!h) return fail(4102, DBKIT_FAILED);
  h->mode = 1;
  const bool shared = (mode & DBKIT_OPEN_SHARED) != 0;
  auto abandon = [&](UINT result) {
    if (h->file != HFILE_ERROR) _lclose(h->file);
    freeDbt(handle);
    return result;
  };
  h->file = name ? openShared(name, mode, &h->identity) : HFILE_ERROR;
  if (h->file == HFILE_ERROR) return abandon(fail(4103, DBKIT_FAILED));
  if (shared) {
    UINT r = lockRegion(h->file, 0, 4, lockModeSetting(), 0);
    if (r != DBKIT_OK) return abandon(r);
  }
  UINT r = readNextFree(*h, 4104, 4104);
  if (shared) {
    // Unlocking can replace the failure detail, so the detail from reading the header is put back
    // unless the unlock itself is the failure being reported.
    UINT saved = lastDetail();
    UINT unlocked = lockRegion(h->file, 0, 4, DB_UNLOCK, 0);
    if (r == DBKIT_OK && unlocked != DBKIT_OK) r = unlocked;
    else setDetail(saved);
  }
  if (r != DBKIT_OK) return abandon(r);
  h->mode = static_cast<BYTE>(1 | (shared ? kModeShared | kModeAuto : 0));
  if (handleOut) *handleOut = handle;
  return DBKIT_OK;
}

// Every step runs even when an earlier one failed, so the file is closed and the handle freed in
// any case. The first failure decides the result, and its detail is set last so that later calls
// cannot hide it.
PLT_API UINT DBMCLOSE(WORD handle) {
  DbtHandleRecord* h = findDbt(handle);
  if (!h) return fail(4290, DBKIT_FAILED);
  UINT result = DBKIT_OK, detail = 0;
  if (h->nextFree != h->nextFreeOnDisk && !writeNextFree(*h)) {
    result = DBKIT_WRITE;
    detail = 4201;
  }
  if (h->locked && lockRegion(h->file, 0, kWholeFileLength, DB_UNLOCK, 0) != DBKIT_OK && result == DBKIT_OK) {
    result = DBKIT_FAILED;
    detail = 4202;
  }
  if (_lclose(h->file) != 0 && result == DBKIT_OK) {
    result = DBKIT_FAILED;
    detail = 4203;
  }
  freeDbt(handle);
  if (result != DBKIT_OK) setDetail(detail);
  return result;
}

PLT_API UINT DBGETM(WORD handle, LPCSTR field, LPSTR text) {
  DbtHandleRecord* h = findDbt(handle);
  if (!h) return fail(4290, DBKIT_FAILED);
  uint64_t block = 0;
  // Spaces are skipped wherever they stand, so a right-aligned "        12" gives block 12. Ten
  // digits can exceed 32 bits, hence the 64-bit number.
  for (size_t i = 0; i < kFieldWidth; ++i) {
    if (field[i] == ' ') continue;
    if (field[i] < '0' || field[i] > '9') return fail(4301, DBKIT_FAILED);
    block = block * 10 + static_cast<uint64_t>(field[i] - '0');
  }
  const DWORD limit = readLimit(text);
  MemoLock lock(*h);
  UINT r = lock.acquire();
  if (r != DBKIT_OK) return r;
  if (!seekTo(h->file, block * kBlock)) return fail(4302, DBKIT_FAILED);
  std::array<BYTE, kBlock> piece;
  DWORD copied = 0;
  bool end = false;
  while (!end) {
    LONG got = readSome(h->file, piece.data(), kBlock);
    if (got < 0) {
      text[copied] = 0;
      return fail(4304, DBKIT_FAILED);
    }
    for (LONG i = 0; i < got; ++i) {
      if (piece[static_cast<size_t>(i)] == kEnd) {
        end = true;
        break;
      }
      if (copied >= limit) {
        text[copied] = 0;
        return fail(4305, DBKIT_FAILED);
      }
      text[copied++] = static_cast<CHAR>(piece[static_cast<size_t>(i)]);
      // Reaching the limit already counts as too long: with a limit of 99 a memo of 98 bytes
      // succeeds, and the 99th byte ends the read with 4305 and the text cut there. The check
      // before the copy covers a limit of 0.
      if (copied >= limit) {
        text[copied] = 0;
        return fail(4305, DBKIT_FAILED);
      }
    }
    // A short read means the end of the file, which ends a memo that has no 0x1A.
    if (got < static_cast<LONG>(kBlock)) end = true;
  }
  text[copied] = 0;
  return lock.release();
}

PLT_API UINT DBPUTM(WORD handle, LPCSTR textIn, LPSTR field) {
  DbtHandleRecord* h = findDbt(handle);
  if (!h) return fail(4290, DBKIT_FAILED);
  const BYTE* text = reinterpret_cast<const BYTE*>(textIn);
  MemoLock lock(*h);
  UINT r = lock.acquire();
  if (r != DBKIT_OK) return r;
  if (h->shared()) {
    // Another user may have appended memos since the last call; a stale number would put this memo
    // over theirs.
    r = readNextFree(*h, 4401, 4402);
    if (r != DBKIT_OK) return r;
  }
  // The field stays blank for an empty text and after a failed write; the block number goes in
  // only once the whole memo is written.
  memset(field, ' ', kFieldWidth);
  if (text[0] == 0 || text[0] == kEnd) return lock.release();
  const DWORD start = h->nextFree;
  if (!seekTo(h->file, uint64_t{start} * kBlock)) return fail(4403, DBKIT_FAILED);

  std::array<BYTE, kBlock> block;
  size_t used = 0;
  uint64_t stored = 0;
  bool writeFailed = false;
  // Collects bytes and writes each full block. `used` returns to 0 even when the write fails, so
  // later calls stay inside the buffer.
  auto put = [&](BYTE b) {
    block[used++] = b;
    ++stored;
    if (used == kBlock) {
      if (!writeAll(h->file, block.data(), kBlock)) writeFailed = true;
      used = 0;
    }
  };
  const DWORD limit = memoBufferSetting();
  const UINT width = memoWidthSetting();
  DWORD taken = 0;
  UINT column = 0;
  size_t i = 0;
  // `taken` counts bytes of the caller's text, not the breaks added by wrapping. A single 0x1A
  // inside the text is copied; only two in a row end it.
  while (text[i] && !(text[i] == kEnd && text[i + 1] == kEnd) && taken < limit && !writeFailed) {
    if (text[i + 1] && isLineBreak(&text[i])) {
      put(kSoftReturn);
      put(kLineFeed);
      i += 2;
      taken += 2;
      column = 0;
      continue;
    }
    put(text[i++]);
    ++taken;
    // No break is added where the text has its own next, which would leave an empty line. With
    // width 4, "abcdef" is stored as "abcd", a break, "ef".
    if (++column == width && !(text[i] && text[i + 1] && isLineBreak(&text[i]))) {
      put(kSoftReturn);
      put(kLineFeed);
      column = 0;
    }
  }
  put(kEnd);
  put(kEnd);
  if (!writeFailed && used && !writeAll(h->file, block.data(), static_cast<DWORD>(used))) writeFailed = true;
  if (writeFailed) return fail(4407, DBKIT_WRITE);
  char digits[16];
  snprintf(digits, sizeof digits, "%10u", static_cast<unsigned>(start));
  // Takes the last ten characters, right-aligned: block 7 becomes nine spaces and "7".
  memcpy(field, digits + strlen(digits) - kFieldWidth, kFieldWidth);
  // Rounds up to whole blocks, with both end marks counted: 513 bytes from block 5 take two
  // blocks, so the next free one is 7.
  h->nextFree = static_cast<DWORD>(start + (stored + kBlock - 1) / kBlock);
  if (h->shared() && !writeNextFree(*h)) return fail(4408, DBKIT_WRITE);
  return lock.release();
}
