// NDX index files: the header page, creating, opening, flushing and closing, the path of page
// buffers (one per tree level), the optional memory image, and the key order.
//
// Header page (page 0): root page (4), next free page (4), reserved (4), key length (2), keys per
// page (2), key type (2: 0 character, 1 double), entry length (2), reserved (4), key expression
// from byte 24. Node pages: key count (4), then entries of child page (4), record number (4) and
// key; an interior node has one unkeyed entry more than its count.
#include <algorithm>
#include <cstring>
#include <new>

#include "dbkit_internal.h"
#include "kernel/locked_block.h"

namespace dbkit {
namespace {

constexpr size_t kExpressionAt = 24;
constexpr size_t kMaxExpressionCreate = 449;

bool rootIsSound(DWORD root, DWORD nextFree) {
  return root >= 1 && root < nextFree && uint64_t{nextFree} * kPageSize <= kMaxOffset;
}

// Checks the header values read from a file of `fileBytes`: key and entry lengths that fit a page,
// a page that holds at least two entries, a root inside the pages in use, and pages in use that
// the file holds (new pages are taken from the next free one on).
bool headerIsSound(const NdxHandleRecord& h, uint64_t fileBytes) {
  if (h.keyType == 1 && h.keyLength != 8) return false;
  if (h.keyLength < 1 || h.keyLength > 100) return false;
  if (h.entryLength < h.keyLength + 8) return false;
  if (h.keysPerPage < 2 || 4 + DWORD{h.keysPerPage} * h.entryLength > kPageSize) return false;
  return rootIsSound(h.root, h.nextFree) && uint64_t{h.nextFree} * kPageSize <= fileBytes;
}

}  // namespace

bool pageIsLeaf(const BYTE* page) { return getLE32(page + 4) == 0; }

DWORD pageEntries(const BYTE* page) {
  DWORD n = pageCount(page);
  return pageIsLeaf(page) ? n : n + 1;
}

double keyToDouble(const BYTE* key) {
  uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | key[i];
  double value;
  memcpy(&value, &bits, sizeof value);
  return value;
}

void doubleToKey(double value, BYTE* key) {
  uint64_t bits;
  memcpy(&bits, &value, sizeof bits);
  for (int i = 0; i < 8; ++i) key[i] = static_cast<BYTE>(bits >> (8 * i));
}

int compareKeys(const NdxHandleRecord& h, const BYTE* a, const BYTE* b) {
  if (h.keyType == 0) return memcmp(a, b, h.keyLength);
  double x = keyToDouble(a), y = keyToDouble(b);
  return x < y ? -1 : x > y ? 1 : 0;
}

int compareEntry(const NdxHandleRecord& h, const BYTE* key, DWORD recno, const BYTE* entryKeyBytes,
                 DWORD entryRecno) {
  int c = compareKeys(h, key, entryKeyBytes);
  if (c != 0) return c;
  uint64_t a = recno == 0 ? UINT64_MAX : recno;
  uint64_t b = entryRecno == 0 ? UINT64_MAX : entryRecno;
  return a < b ? -1 : a > b ? 1 : 0;
}

const BYTE* pageData(const NdxHandleRecord& h, int level) {
  const NdxPathEntry& e = h.path[level];
  if (h.imageMode()) return h.imageData + e.imageOffset;
  if (e.kept) return e.kept;
  return e.buffer ? e.buffer->data() : nullptr;
}

BYTE* changingPage(NdxHandleRecord& h, int level) {
  NdxPathEntry& e = h.path[level];
  if (h.imageMode()) return h.imageData + e.imageOffset;
  if (e.kept) {
    memcpy(e.buffer->data(), e.kept, kPageSize);
    e.kept = nullptr;
  }
  return e.buffer ? e.buffer->data() : nullptr;
}

void markChanged(NdxHandleRecord& h, int level) {
  if (h.imageMode()) {
    h.imageState = kImageChanged;
    return;
  }
  changingPage(h, level);  // what changes is the level's own copy
  h.path[level].flags |= kPageChanged;
}

namespace {

// Pages written together at most.
constexpr DWORD kPagesPerWrite = 64;

bool keepsPages(const NdxHandleRecord& h) { return !h.shared() && !h.imageMode(); }

// Gives up the copies of the file's pages the store keeps (the changes stay); a level reading
// one in place takes its own copy first.
void forgetCopies(NdxHandleRecord& h) {
  for (int level = 1; level <= h.deepest; ++level) {
    if (h.path[level].kept) changingPage(h, level);
  }
  h.pages.forgetCopies();
}

// Keeps a copy of a page as the file holds it; when the store is full, the copies kept before
// are given up, and with only changes kept the copy is not kept.
void rememberPage(NdxHandleRecord& h, DWORD page, const BYTE* bytes) {
  if (!keepsPages(h)) return;
  if (h.pages.noRoomFor(page)) forgetCopies(h);
  if (!h.pages.noRoomFor(page)) h.pages.keep(page, bytes, false);
}

bool seekAndWrite(NdxHandleRecord& h, DWORD page, const BYTE* bytes, DWORD count, bool* seekFailed) {
  *seekFailed = !seekTo(h.file, uint64_t{page} * kPageSize);
  return !*seekFailed && writeAll(h.file, bytes, count * kPageSize);
}

// Writes `count` pages from `page` on, which take the place of what was kept for them (a failed
// write leaves the file's pages unknown); DBKIT_OK or the failure with the detail given.
UINT writeNow(NdxHandleRecord& h, DWORD page, const BYTE* bytes, DWORD count, UINT seekDetail, UINT writeDetail) {
  for (DWORD i = 0; i < count; ++i) h.pages.forget(page + i);
  bool seekFailed = false;
  if (!seekAndWrite(h, page, bytes, count, &seekFailed)) {
    return seekFailed ? fail(seekDetail, DBKIT_FAILED) : fail(writeDetail, DBKIT_WRITE);
  }
  for (DWORD i = 0; i < count; ++i) rememberPage(h, page + i, bytes + i * kPageSize);
  return DBKIT_OK;
}

// Writes the changed pages kept from page `from` up to (not including) `to`, in order and runs of
// consecutive pages together; they stay kept as the file's pages. A page whose write fails stays
// kept as a change.
UINT writeChangedPages(NdxHandleRecord& h, DWORD from, DWORD to, UINT seekDetail, UINT writeDetail) {
  std::vector<DWORD> pages;
  std::vector<BYTE> run;
  try {
    pages = h.pages.changedPages();
    pages.erase(std::remove_if(pages.begin(), pages.end(), [&](DWORD p) { return p < from || p >= to; }),
                pages.end());
    run.resize(size_t{kPagesPerWrite} * kPageSize);
  } catch (...) {
    return fail(writeDetail, DBKIT_WRITE);
  }
  for (size_t first = 0; first < pages.size();) {
    DWORD count = 0;
    while (first + count < pages.size() && pages[first + count] == pages[first] + count && count < kPagesPerWrite) {
      memcpy(run.data() + size_t{count} * kPageSize, h.pages.find(pages[first + count]), kPageSize);
      ++count;
    }
    bool seekFailed = false;
    if (!seekAndWrite(h, pages[first], run.data(), count, &seekFailed)) {
      return seekFailed ? fail(seekDetail, DBKIT_FAILED) : fail(writeDetail, DBKIT_WRITE);
    }
    for (DWORD i = 0; i < count; ++i) h.pages.markWritten(pages[first + i]);
    first += count;
  }
  return DBKIT_OK;
}

// Keeps `bytes` as a change of `page` the file does not hold yet. A full store keeps it all the
// same and is marked filled: the index is written when the operation ends, never in the middle of
// a change, so that the pages the file holds always make one whole index. False without memory.
bool keepChange(NdxHandleRecord& h, DWORD page, const BYTE* bytes) {
  if (h.pages.noRoomFor(page)) h.storeFilled = true;
  return h.pages.keep(page, bytes, true);
}

// A changed page leaving the path: an exclusive handle keeps it until the index is flushed (its
// file is no one else's); any other handle writes it now.
UINT setAsideChangedPage(NdxHandleRecord& h, int level, UINT seekDetail, UINT writeDetail) {
  NdxPathEntry& e = h.path[level];
  if (!keepsPages(h) || !keepChange(h, e.page, e.buffer->data())) return writePage(h, level, seekDetail, writeDetail);
  e.flags = kPageLoaded;
  return DBKIT_OK;
}

// When a key operation ends, an exclusive handle puts the changed pages of its path into the
// store, so that dropping the path after a later failure loses none of the changes made before.
// A page the store cannot take for want of memory stays changed on its level.
void keepPathChanges(NdxHandleRecord& h) {
  if (!keepsPages(h)) return;
  for (int level = 1; level <= h.deepest; ++level) {
    NdxPathEntry& e = h.path[level];
    if ((e.flags & kPageChanged) && keepChange(h, e.page, e.buffer->data())) e.flags = kPageLoaded;
  }
}

// Writes the changes to the pages from `from` up to (not including) `to`: those kept, then the
// path's changed pages from the deepest level up.
UINT writeChangesBetween(NdxHandleRecord& h, DWORD from, DWORD to) {
  if (h.pages.holdsChanges()) {
    UINT r = writeChangedPages(h, from, to, 2801, 2802);
    if (r != DBKIT_OK) return r;
  }
  for (int level = h.deepest; level >= 1; --level) {
    const NdxPathEntry& e = h.path[level];
    if ((e.flags & kPageChanged) && e.page >= from && e.page < to) {
      UINT r = writePage(h, level, 2801, 2802);
      if (r != DBKIT_OK) return r;
    }
  }
  return DBKIT_OK;
}

// Writes the image's bytes from `from` up to (not including) `to`.
UINT writeImageBetween(NdxHandleRecord& h, DWORD from, DWORD to) {
  if (from >= to) return DBKIT_OK;
  if (!seekTo(h.file, from)) return fail(2804, DBKIT_FAILED);
  if (!writeAll(h.file, h.imageData + from, to - from)) return fail(2805, DBKIT_WRITE);
  return DBKIT_OK;
}

// The memory image is written as the pages are: those the index on disk does not use, the other
// pages, and the header page last.
UINT flushImage(NdxHandleRecord& h) {
  if (h.imageState != kImageChanged) return DBKIT_OK;
  putLE32(h.imageData, h.root);
  putLE32(h.imageData + 4, h.nextFree);
  const DWORD end = static_cast<DWORD>(std::min<uint64_t>(uint64_t{h.nextFree} * kPageSize, h.imageBytes));
  const DWORD unused = static_cast<DWORD>(
      std::clamp<uint64_t>(uint64_t{h.nextFreeOnDisk} * kPageSize, kPageSize, std::max(end, kPageSize)));
  UINT r = writeImageBetween(h, unused, end);
  if (r == DBKIT_OK) r = writeImageBetween(h, kPageSize, unused);
  if (r == DBKIT_OK) r = writeImageBetween(h, 0, std::min(end, kPageSize));
  if (r != DBKIT_OK) return r;
  h.rootOnDisk = h.root;
  h.nextFreeOnDisk = h.nextFree;
  h.imageState = kImageUnchanged;
  return DBKIT_OK;
}

}  // namespace

bool readPage(NdxHandleRecord& h, DWORD page, BYTE* out, bool* seekFailed) {
  *seekFailed = false;
  if (keepsPages(h)) {
    if (const BYTE* kept = h.pages.find(page)) {
      memcpy(out, kept, kPageSize);
      return true;
    }
  }
  if (!seekTo(h.file, uint64_t{page} * kPageSize)) {
    *seekFailed = true;
    return false;
  }
  if (!readExact(h.file, out, kPageSize)) return false;
  rememberPage(h, page, out);
  return true;
}

UINT putPages(NdxHandleRecord& h, DWORD page, const BYTE* bytes, DWORD count, UINT seekDetail, UINT writeDetail) {
  if (!keepsPages(h) || h.readOnly) return writeNow(h, page, bytes, count, seekDetail, writeDetail);
  for (DWORD i = 0; i < count; ++i) {
    if (keepChange(h, page + i, bytes + i * kPageSize)) continue;
    UINT r = writeNow(h, page + i, bytes + i * kPageSize, 1, seekDetail, writeDetail);  // no memory
    if (r != DBKIT_OK) return r;
  }
  return DBKIT_OK;
}

UINT writePage(NdxHandleRecord& h, int level, UINT seekDetail, UINT writeDetail) {
  NdxPathEntry& e = h.path[level];
  UINT r = writeNow(h, e.page, e.buffer->data(), 1, seekDetail, writeDetail);
  if (r == DBKIT_OK) e.flags = kPageLoaded;
  return r;
}

UINT loadPage(NdxHandleRecord& h, int level, DWORD page) {
  if (level < 1 || level > kMaxLevels) return fail(2707, DBKIT_FAILED);
  // Page numbers come from the file: only pages in use can be loaded.
  if (page < 1 || page >= h.nextFree) return fail(2706, DBKIT_FAILED);
  NdxPathEntry& e = h.path[level];
  if (h.imageMode()) {
    if (e.page != page) {
      if (uint64_t{page + 1} * kPageSize > h.imageBytes) return fail(2706, DBKIT_FAILED);
      e.page = page;
      e.imageOffset = page * kPageSize;
      e.position = 1;
    }
  } else if (e.page != page || h.shared() || !(e.flags & kPageLoaded)) {
    if (e.flags & kPageChanged) {
      UINT r = setAsideChangedPage(h, level, 2701, 2702);
      if (r != DBKIT_OK) return r;
    }
    // Removals can lift a subtree by a level, so another level may still hold this page from an
    // earlier operation: its changes are written first and its copy is given up.
    for (int other = 1; other <= h.deepest; ++other) {
      NdxPathEntry& o = h.path[other];
      if (other == level || o.page != page) continue;
      if (o.flags & kPageChanged) {
        UINT r = setAsideChangedPage(h, other, 2701, 2702);
        if (r != DBKIT_OK) return r;
      }
      o.page = 0;
      o.flags = 0;
      o.kept = nullptr;
    }
    if (!e.buffer) {
      e.buffer.reset(new (std::nothrow) std::array<BYTE, kPageSize>());
      if (!e.buffer) return fail(2703, DBKIT_MEMORY);
    }
    e.page = 0;
    e.flags = 0;
    e.kept = keepsPages(h) ? h.pages.find(page) : nullptr;
    bool seekFailed = false;
    if (e.kept) {
      // The page's entries are read next: in a large index their lines are rarely in the cache,
      // and are fetched together rather than one after another.
      for (DWORD at = 64; at < kPageSize; at += 64) __builtin_prefetch(e.kept + at);
    } else if (!readPage(h, page, e.buffer->data(), &seekFailed)) {
      return fail(seekFailed ? 2704 : 2705, DBKIT_FAILED);
    }
    e.page = page;
    e.position = 1;
    e.flags = kPageLoaded;
  }
  const BYTE* data = pageData(h, level);
  DWORD entries = pageEntries(data);
  if (entries > h.keysPerPage) {
    e.page = 0;
    e.flags = 0;
    e.kept = nullptr;
    return fail(2706, DBKIT_FAILED);
  }
  if (level > h.deepest) h.deepest = level;
  return DBKIT_OK;
}

UINT flushIndex(NdxHandleRecord& h) {
  if (h.imageMode()) return flushImage(h);
  // Pages from the next free page on disk are no part of the index the header on disk describes:
  // a file that cannot grow fails there, before a page of that index is overwritten.
  UINT r = writeChangesBetween(h, h.nextFreeOnDisk, UINT32_MAX);
  if (r == DBKIT_OK) r = writeChangesBetween(h, 0, h.nextFreeOnDisk);
  if (r != DBKIT_OK) return r;
  if (h.root != h.rootOnDisk || h.nextFree != h.nextFreeOnDisk) {
    BYTE bytes[8];
    putLE32(bytes, h.root);
    putLE32(bytes + 4, h.nextFree);
    if (!seekTo(h.file, 0) || !writeAll(h.file, bytes, 8)) return fail(2803, DBKIT_WRITE);
    h.rootOnDisk = h.root;
    h.nextFreeOnDisk = h.nextFree;
  }
  if (h.storeFilled) {
    // Everything kept is the file's now: the store starts again from empty.
    forgetCopies(h);
    h.storeFilled = false;
  }
  return DBKIT_OK;
}

UINT writeFilledStore(NdxHandleRecord& h) { return h.storeFilled && keepsPages(h) ? flushIndex(h) : DBKIT_OK; }

void dropPath(NdxHandleRecord& h) {
  for (int level = kMaxLevels; level >= 1; --level) {
    NdxPathEntry& e = h.path[level];
    e.page = 0;
    e.position = 0;
    e.flags = 0;
    e.imageOffset = 0;
    e.kept = nullptr;
    e.buffer.reset();
  }
  h.pages.forgetCopies();
  h.deepest = 0;
  h.cursorLevel = 0;
  h.cursor = Cursor::BeforeFirst;
}

UINT freshenIndex(NdxHandleRecord& h) {
  if (!h.shared()) return DBKIT_OK;
  if ((h.lockBits & kIndexLocked) && !(h.lockBits & kIndexRootStale)) return DBKIT_OK;
  BYTE bytes[8];
  bool read = seekTo(h.file, 0) && readExact(h.file, bytes, 8) &&
              rootIsSound(getLE32(bytes), getLE32(bytes + 4));
  if (!read) {
    if (h.lockBits & kIndexLocked) {
      if (lockRegion(h.file, 0, kWholeFileLength, DB_UNLOCK, 8092) != DBKIT_OK) {
        h.lockBits = kIndexUnlockedBits;
        return fail(8093, DBKIT_FAILED);
      }
      h.lockBits = kIndexUnlockedBits;
      return fail(8094, DBKIT_FAILED);
    }
    return fail(8091, DBKIT_FAILED);
  }
  h.root = h.rootOnDisk = getLE32(bytes);
  h.nextFree = h.nextFreeOnDisk = getLE32(bytes + 4);
  if (h.lockBits & kIndexLocked) h.lockBits &= static_cast<BYTE>(~kIndexRootStale);
  return DBKIT_OK;
}

UINT beginKeyOperation(WORD handle, NdxHandleRecord** out, bool* locked) {
  *locked = false;
  NdxHandleRecord* h = findNdx(handle);
  if (!h) return fail(1590, DBKIT_FAILED);
  *out = h;
  if (h->automatic()) {
    UINT r = lockIndex(*h, lockModeSetting());
    if (r != DBKIT_OK) return r;
    *locked = true;
  }
  UINT r = freshenIndex(*h);
  // A failed freshen of a locked index has unlocked it already.
  if (r != DBKIT_OK && !(h->lockBits & kIndexLocked)) *locked = false;
  return r;
}

UINT endKeyOperation(NdxHandleRecord& h, UINT result, bool locked, bool flushShared) {
  const bool failed = result == DBKIT_FAILED || result == DBKIT_WRITE;
  if (failed && !h.imageMode()) dropPath(h);
  if (!failed) {
    keepPathChanges(h);
    UINT r = h.storeFilled ? flushIndex(h) : DBKIT_OK;
    if (r != DBKIT_OK) {
      result = r;
      dropPath(h);
    }
  }
  if (result == DBKIT_OK && flushShared && h.shared()) {
    result = flushIndex(h);
    if (result != DBKIT_OK && !h.imageMode()) dropPath(h);
  }
  if (locked) {
    UINT saved = lastDetail();
    UINT r = lockIndex(h, DB_UNLOCK);
    if (result == DBKIT_OK || result == DBKIT_NEXT_GREATER) {
      if (r != DBKIT_OK) result = r;
    } else {
      setDetail(saved);
    }
  }
  return result;
}

}  // namespace dbkit

using namespace dbkit;

PLT_API UINT DBICREAT(LPCSTR name, LPCSTR expression, UINT keyLength, UINT type) {
  char letter = static_cast<char>(type & 0xDF);
  if (letter != 'C' && letter != 'D' && letter != 'N') return fail(1301, DBKIT_FAILED);
  if (letter != 'C') keyLength = 8;
  if (keyLength == 0 || keyLength > 100) return fail(1302, DBKIT_FAILED);
  size_t size = expression ? strnlen(expression, kMaxExpressionCreate + 1) : 0;
  if (size == 0 || size > kMaxExpressionCreate) return fail(1304, DBKIT_BAD_EXPRESSION);
  std::array<BYTE, 2 * kPageSize> bytes{};
  putLE32(&bytes[0], 1);
  putLE32(&bytes[4], 2);
  putLE16(&bytes[12], static_cast<WORD>(keyLength));
  putLE16(&bytes[14], static_cast<WORD>(504 / (keyLength + 8)));
  putLE16(&bytes[16], letter == 'C' ? 0 : 1);
  putLE16(&bytes[18], static_cast<WORD>(keyLength + 8));
  memcpy(&bytes[kExpressionAt], expression, size);
  return createFileWith(name, bytes.data(), bytes.size(), 1305, 1306);
}

PLT_API UINT DBIOPEN(LPCSTR name, UINT mode, LPWORD handleOut) {
  if (handleOut) *handleOut = 0;
  WORD handle = 0;
  NdxHandleRecord* h = newNdx(&handle);
  if (!h) return fail(1402, DBKIT_FAILED);
  h->mode = 1;
  const bool shared = (mode & DBKIT_OPEN_SHARED) != 0;
  bool locked = false;
  auto abandon = [&](UINT detail, UINT result) {
    UINT saved = detail ? detail : lastDetail();
    if (locked) lockRegion(h->file, 0, kWholeFileLength, DB_UNLOCK, 0);
    if (h->file != HFILE_ERROR) _lclose(h->file);
    freeNdx(handle);
    return fail(saved, result);
  };
  h->file = name ? openShared(name, mode, &h->identity) : HFILE_ERROR;
  if (h->file == HFILE_ERROR) return abandon(1403, DBKIT_FAILED);
  if (shared) {
    UINT r = lockRegion(h->file, 0, kWholeFileLength, lockModeSetting(), 0);
    if (r != DBKIT_OK) return abandon(0, r);
    locked = true;
  }
  std::array<BYTE, kPageSize> header;
  if (!seekTo(h->file, 0) || !readExact(h->file, header.data(), kPageSize)) return abandon(1404, DBKIT_FAILED);
  const LONG fileBytes = _llseek(h->file, 0, 2);
  if (fileBytes < 0) return abandon(1404, DBKIT_FAILED);
  h->mode = static_cast<BYTE>(1 | (shared ? kModeShared : 0));
  h->readOnly = (mode & 0x06) == DBKIT_OPEN_READ_ONLY;
  h->root = h->rootOnDisk = getLE32(&header[0]);
  h->nextFree = h->nextFreeOnDisk = getLE32(&header[4]);
  h->keyLength = header[12];
  h->keysPerPage = header[14];
  h->keyType = header[16];
  h->entryLength = header[18];
  if (h->keyType > 1) return abandon(1405, DBKIT_BAD_INDEX);
  if (!headerIsSound(*h, static_cast<uint64_t>(fileBytes))) return abandon(1407, DBKIT_BAD_INDEX);
  h->lockBits = kIndexUnlockedBits;
  dropPath(*h);
  try {
    h->currentKey.assign(h->keyLength + 1u, 0);
  } catch (...) {
    return abandon(1406, DBKIT_MEMORY);
  }
  if (shared) {
    locked = false;
    lockRegion(h->file, 0, kWholeFileLength, DB_UNLOCK, 0);
    h->mode |= kModeAuto;
  }
  if (handleOut) *handleOut = handle;
  return DBKIT_OK;
}

PLT_API UINT DBICLOSE(WORD handle) {
  NdxHandleRecord* h = findNdx(handle);
  if (!h) return fail(1590, DBKIT_FAILED);
  UINT result = DBKIT_OK, detail = 0;
  if (!h->automatic() && flushIndex(*h) != DBKIT_OK) {
    result = DBKIT_WRITE;
    detail = lastDetail();
  }
  dropPath(*h);
  if (h->lockBits & kIndexLocked) {
    UINT r = lockRegion(h->file, 0, kWholeFileLength, DB_UNLOCK, 0);
    if (result == DBKIT_OK && r != DBKIT_OK) {
      result = r;
      detail = lastDetail();
    }
  }
  if (_lclose(h->file) != 0 && result == DBKIT_OK) {
    result = DBKIT_FAILED;
    detail = 1501;
  }
  h->mode = 0;
  freeNdx(handle);
  if (result != DBKIT_OK) setDetail(detail);
  return result;
}

PLT_API UINT DBIFLSH(WORD handle) {
  NdxHandleRecord* h = findNdx(handle);
  if (!h) return fail(1590, DBKIT_FAILED);
  UINT r = flushIndex(*h);
  return r == DBKIT_OK ? r : DBKIT_WRITE;
}

PLT_API UINT DBNDXSIZ(WORD handle, LPDWORD bytes) {
  NdxHandleRecord* h = findNdx(handle);
  if (!h) return fail(1590, DBKIT_FAILED);
  if (bytes) *bytes = h->nextFree * kPageSize;
  return DBKIT_OK;
}

PLT_API UINT DBNDXBUF(WORD handle, DWORD size, HGLOBAL block) {
  NdxHandleRecord* h = findNdx(handle);
  if (!h) return fail(1590, DBKIT_FAILED);
  if (h->automatic()) return fail(911, DBKIT_FAILED);
  DWORD rounded = size / kPageSize * kPageSize;
  if (size != 0 && uint64_t{rounded} < uint64_t{h->nextFree} * kPageSize) return fail(912, DBKIT_FAILED);
  BYTE* data = nullptr;
  if (size != 0) {
    // The block must really hold the size given. Its address stays valid once unlocked; the block
    // is the caller's to lock and free.
    data = GlobalSize(block) >= size ? platform::LockedBlock<BYTE>(block).get() : nullptr;
    if (!data) return fail(912, DBKIT_FAILED);
  }
  // Pages changed in page mode reach the file before the image is read from it.
  if (size != 0 && !h->imageMode() && flushIndex(*h) != DBKIT_OK) return DBKIT_WRITE;
  dropPath(*h);
  h->image = 0;
  h->imageData = nullptr;
  h->imageBytes = 0;
  if (size == 0) return DBKIT_OK;
  DWORD bytes = h->nextFree * kPageSize;
  if (!seekTo(h->file, 0)) return fail(913, DBKIT_FAILED);
  if (!readExact(h->file, data, bytes)) return fail(914, DBKIT_FAILED);
  h->image = block;
  h->imageData = data;
  h->imageBytes = rounded;
  h->imageState = kImageUnchanged;
  return DBKIT_OK;
}
